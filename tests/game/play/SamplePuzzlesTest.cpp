#include "engine/anim/ClipDeclarations.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GuiDescription.h"
#include "game/minigames/BookMinigame.h"
#include "game/minigames/ClockMinigame.h"
#include "game/minigames/Minigames.h"
#include "game/minigames/MusicBoxGame.h"
#include "game/minigames/PierParcelGame.h"
#include "game/play/GameMinigames.h"
#include "game/play/Minigame.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ScriptBlocks.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/play/GameTest.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <filesystem>

// The sample's first four puzzles played on the game window with the game's own minigames: the book, the music box,
// the clock and the hall's parcel, each to its note or item, with pictures at the start and once solved.
namespace game::test
{
namespace
{

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;

constexpr uint32_t kGlow = 0xFFFFD27A;
constexpr uint32_t kInk = 0xFF0E1522;
constexpr uint32_t kMantelHand = 0xFF2A1C12;
// Indexed by cap number from 0, the same number that GetSlotCap returns.
constexpr uint32_t kCapColors[4] = {0xFFB8473F, 0xFF3F8A8A, 0xFFE0A23C, 0xFF7A4FA0};

/// Whether any pixel of the area is near the colour.
bool Shows(const nf::test::Frame& frame, const nf::Rect& area, uint32_t color, int tolerance = 24)
{
    // The area is cut to the frame, with its right and bottom edges excluded. An area wholly
    // outside the frame gives false, so a check that a colour is absent also passes there.
    for (int y = std::max(area.Y, 0); y < std::min<int>(area.Y + area.Height, static_cast<int>(frame.Height)); ++y)
    {
        for (int x = std::max(area.X, 0); x < std::min<int>(area.X + area.Width, static_cast<int>(frame.Width)); ++x)
        {
            if (nf::test::IsNearColor(frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), color, tolerance))
                return true;
        }
    }
    return false;
}

nf::Rect Around(nf::Point point, int half)
{
    // The square has an even side and reaches one pixel less to the right and down: around (100,
    // 50) with half 2, Shows scans x 98 to 101 and y 48 to 51.
    return {point.X - half, point.Y - half, 2 * half, 2 * half};
}

class SamplePuzzles : public CGameTestOf<nf::test::CGuiPictureTest>
{
protected:
    SamplePuzzles()
    {
        // Later reads use paths relative to the working folder, such as properties/sounds.xml, so
        // the copy comes before any load. The copy does not overwrite: a file that already exists
        // there makes it throw.
        for (const char* folder : {"properties", "images", "clips"})
            fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
        EXPECT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
        // Takes the declarations as its input, so they must have been loaded just before.
        nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
        EXPECT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
        nf::graphics::CStringTable::Instance().Load();
        m_Quest.Load();
        qe::CQuestScriptDescription::Instance().Load();
        LoadGuiDescription();
        RegisterMinigameClasses();
        RegisterGameMinigames();
        // Fills m_Minigames. The screen, the cutscenes and the other parts in m_Parts are fakes
        // that the tests set or read directly, while the minigames are the game's own.
        UseFakePartsWithGameMinigames(m_Parts, m_Minigames);
    }

    /// A new game, past what the level does at its start, in that main scene.
    void Begin(const char* scene)
    {
        // The asserts below leave this helper alone, not the calling test, so after a failed start
        // the test goes on and may report further failures.
        StartGame();
        // The opening cutscene and the dialog over the letter end.
        m_Parts.Cutscenes->Finish();
        // Two frames let the end of the cutscene take effect before the dialog is closed.
        Advance(16);
        Advance(16);
        m_Parts.Screen->Replica.Close();
        ASSERT_TRUE(Settle());
        m_Game->CloseModal();
        m_Game->OpenSceneByName(scene);
        ASSERT_TRUE(Settle());
        Advance(16);
        ASSERT_EQ(TopName(), scene);
        // Throws away what the start recorded, so that the tests' journal checks see their own
        // clicks alone.
        TakeJournal();
    }

    // The minigame whose block has that name, or null when there is none or it is of another
    // class. The tests also use the null to see that a solved puzzle has been removed.
    template <typename Game>
    Game* Find(std::string_view block) const
    {
        for (uint32_t index = 0; index < m_Minigames->GetCount(); ++index)
        {
            CMinigame* minigame = m_Minigames->GetMinigame(index);
            // A minigame may have no block, so that is tested before the name.
            if (minigame->GetBlock() && minigame->GetBlock()->GetName() == block)
                return dynamic_cast<Game*>(minigame);
        }
        return nullptr;
    }

    /// Where the top view shows an object's position.
    nf::Point Seen(const std::string& path)
    {
        const qe::CSceneObject* object = Object(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object)
            return {};
        // Uses the top view, so the object's scene must be the one on top for the point to mean
        // anything. The fractions are cut off.
        const nf::Vector2 screen = m_Game->GetSceneStack().GetTopView().SceneToScreen(object->GetPosition());
        return {static_cast<int>(screen.X), static_cast<int>(screen.Y)};
    }

    /// A point of an area that nothing clickable in front of it takes, on the screen.
    nf::Point Free(const std::string& path)
    {
        qe::CSceneView& view = m_Game->GetSceneStack().GetTopView();
        qe::CScene* scene = view.GetScene();
        qe::CSceneObject* target = Object(path);
        EXPECT_TRUE(scene && target) << path;
        if (!scene || !target)
            return {};
        const nf::Point size = scene->GetSize();
        // Samples every fourth pixel of the scene from (2, 2), row by row: 2, 6, 10 and so on. A
        // clickable spot narrower than that can fall between the samples.
        for (int y = 2; y < size.Y; y += 4)
        {
            for (int x = 2; x < size.X; x += 4)
            {
                qe::CSceneObject* front = nullptr;
                // The first clickable object hit in list order counts as the one in front, so the
                // search stops there.
                for (const std::unique_ptr<qe::CSceneObject>& object : scene->GetObjects())
                {
                    if (object->IsClickable() && object->HitTest({x, y}))
                    {
                        front = object.get();
                        break;
                    }
                }
                // Covers both a point that another object takes and a point where nothing is hit,
                // as front is then null and target is not.
                if (front != target)
                    continue;
                const nf::Vector2 screen = view.SceneToScreen({static_cast<float>(x), static_cast<float>(y)});
                return {static_cast<int>(screen.X), static_cast<int>(screen.Y)};
            }
        }
        ADD_FAILURE() << "nothing of " << path << " can be clicked";
        return {};
    }

    /// A click, then the level's commands to their end and a frame.
    void Tap(nf::Point point)
    {
        // Tests call Click alone instead where they must look at a puzzle before the level has run
        // on, for instance right after the solving press.
        Click(point);
        EXPECT_TRUE(Settle());
        Advance(16);
    }

    /// Frames of 16 ms until the predicate holds; whether it did within the time.
    bool WaitFor(const std::function<bool()>& predicate, int limitMs = 10000)
    {
        // The predicate is tested before each frame, so one that already holds costs no time. The
        // default limit gives 625 frames.
        for (int elapsed = 0; elapsed < limitMs; elapsed += 16)
        {
            if (predicate())
                return true;
            Advance(16);
        }
        // The last frame was advanced after the last test in the loop, so its result is still
        // looked at here.
        return predicate();
    }

    /// The sounds the sample declares.
    static std::vector<std::string> DeclaredSounds()
    {
        std::vector<std::string> ids;
        for (const nf::sound::SoundDeclaration& sound :
             nf::sound::ParseSoundXml(nf::test::ReadFile("properties/sounds.xml")))
            ids.emplace_back(sound.Id.GetView());
        return ids;
    }

    /// The sounds played since the last call, each of which the sample must declare.
    std::vector<std::string> Played()
    {
        const std::vector<std::string> declared = DeclaredSounds();
        std::vector<std::string> played;
        // Taking the calls empties the record. That is why a bare call of this method can drop
        // earlier sounds, and still checks that they are declared.
        for (const nf::test::RecordedAudioCall& call : m_Calls.TakeCalls())
        {
            if (call.Operation != "play")
                continue;
            EXPECT_THAT(declared, Contains(call.Id)) << "played, not declared";
            played.push_back(call.Id);
        }
        return played;
    }

    /// Frames of 16 ms.
    void Pass(int milliseconds)
    {
        // Rounds up to whole frames: 1100 ms becomes 69 frames, which is 1104 ms, and 640 ms is
        // exactly 40.
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 16)
            Advance(16);
    }

    std::string HintName(CMinigame& game) const
    {
        // The text "none" stands for a missing hint, so a failed comparison shows it instead of
        // reading through null.
        const qe::CSceneObject* hint = game.GetHintObject("");
        return hint ? std::string(hint->GetName()) : "none";
    }

    // Null until the constructor's body hands it over to be set. Find reads it without a test.
    CMinigameManager* m_Minigames = nullptr;
};

TEST_F(SamplePuzzles, TheBookOpensForSunWaveMoonMountainStarAndGivesItsNote)
{
    Begin("Bedroom");
    Tap(Free("Bedroom/to_book"));
    ASSERT_EQ(TopName(), "Bedroom_Closeup_Book");
    EXPECT_EQ(m_Game->GetSceneStack().GetMinisceneView(0).GetSceneRect(),
              nf::Rect(CBookMinigame::kSceneOrigin.X, CBookMinigame::kSceneOrigin.Y, 512, 512))
        << "where the book takes its clicks from";
    CBookMinigame* book = Find<CBookMinigame>("book_puzzle");
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->IsInert()) << "the scene has the objects the book takes by their order";
    EXPECT_EQ(HintName(*book), "symbol_3");
    const nf::test::Frame start = Draw();
    start.Keep("sample-book-start");
    // Proves that the glow colour is absent before the puzzle is touched, which gives the later
    // check for lit symbols its worth.
    EXPECT_FALSE(Shows(start, Around(Seen("Bedroom_Closeup_Book/symbol_3"), 20), kGlow, 30)) << "none lit";

    // A wrong start is released again: sun then moon, then the sun let go.
    Tap(Seen("Bedroom_Closeup_Book/symbol_3"));
    Tap(Seen("Bedroom_Closeup_Book/symbol_1"));
    // With symbols 3 and 1 pressed the code reads 310. Letting go of 3 brings it to 0 although 1
    // was not tapped again, so the whole attempt is dropped.
    EXPECT_EQ(book->GetCode(), 310);
    Tap(Seen("Bedroom_Closeup_Book/symbol_3"));
    EXPECT_EQ(book->GetCode(), 0);

    // Pairs of the symbol to press and the hint expected after it, which is the next symbol of the
    // solution. The hint before the first press was checked above as symbol_3.
    const std::pair<int, const char*> steps[] = {{3, "symbol_4"}, {4, "symbol_1"}, {1, "symbol_5"}, {5, "symbol_2"}};
    for (const auto& [symbol, hint] : steps)
    {
        Click(Seen("Bedroom_Closeup_Book/symbol_" + std::to_string(symbol)));
        // Symbol names count from 1, the pressed states from 0.
        EXPECT_TRUE(book->IsPressed(symbol - 1)) << symbol;
        EXPECT_EQ(HintName(*book), hint);
    }
    // The fifth press stands outside the loop because it solves the book and has no next hint. A
    // plain Click keeps the close-up open long enough to draw the lit symbols.
    Click(Seen("Bedroom_Closeup_Book/symbol_2"));
    EXPECT_EQ(book->GetCode(), CBookMinigame::kSolution);
    const nf::test::Frame solved = Draw();
    solved.Keep("sample-book-solved");
    for (int symbol = 1; symbol <= CBookMinigame::kSymbols; ++symbol)
    {
        EXPECT_TRUE(Shows(solved, Around(Seen("Bedroom_Closeup_Book/symbol_" + std::to_string(symbol)), 20), kGlow, 40))
            << "lit: " << symbol;
    }

    EXPECT_TRUE(WaitFor([&] { return TopName() == "Bedroom"; })) << "the book closes";
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_book notes"));
    EXPECT_EQ(Find<CBookMinigame>("book_puzzle"), nullptr) << "done and gone";
    // Nothing is compared here, but the sounds of the whole test are still checked against the
    // declared ones.
    Played();
}

TEST_F(SamplePuzzles, TheMusicBoxReplaysItsTuneTakesItBackAndEndsTheTutorial)
{
    Begin("Guestroom");
    // Must be set before the first click into the box, which is what makes the tutorial advance.
    m_Parts.Screen->Tutorial.Step = CMusicBoxGame::kTutorialStep;
    Tap(Free("Guestroom/to_musicbox"));
    ASSERT_EQ(TopName(), "Guestroom_Closeup_Musicbox");
    CMusicBoxGame* box = Find<CMusicBoxGame>("musicbox_puzzle");
    ASSERT_NE(box, nullptr);
    // Its areas lie where the screen shows the keys, as the music box tests the point that the screen received.
    const char* scene = "Guestroom_Closeup_Musicbox/";
    // Takes the object's scene position as a screen point without any conversion. The comparisons
    // that follow show that these points match where the keys are seen, so the taps below can rely
    // on them.
    const auto area = [&](const std::string& name) {
        const nf::Vector2 at = Object(scene + name)->GetPosition();
        return nf::Point(static_cast<int>(at.X), static_cast<int>(at.Y));
    };
    EXPECT_EQ(area("Replay_Button_Area"), Seen(std::string(scene) + "button_key"));
    for (int button = 1; button <= CMusicBoxGame::kButtons; ++button)
        EXPECT_EQ(area("Button_Area_" + std::to_string(button)), Seen(scene + ("button_" + std::to_string(button))));
    const nf::test::Frame start = Draw();
    start.Keep("sample-musicbox-start");
    // The tune can be read as well as heard: the staff shows its notes, each in the colour that its key wears.
    constexpr uint32_t kKeyColors[CMusicBoxGame::kButtons] = {0xFFB8473F, 0xFF3F8A8A, 0xFFD08A2C, 0xFF7A4FA0};
    // Key numbers from 1 in playing order. Note 2 is key 1, so its colour is kKeyColors[0].
    constexpr int kTune[CMusicBoxGame::kNotes] = {3, 1, 4, 2, 1, 4};
    for (int note = 1; note <= CMusicBoxGame::kNotes; ++note)
    {
        // The sampled spot lies 3 pixels left of the note object's position and 13 below it.
        const nf::Point head = Seen(scene + ("note_" + std::to_string(note))) + nf::Point(-3, 13);
        EXPECT_TRUE(Shows(start, Around(head, 8), kKeyColors[kTune[note - 1] - 1], 30)) << "on the staff: " << note;
    }
    for (int button = 1; button <= CMusicBoxGame::kButtons; ++button)
    {
        EXPECT_TRUE(
            Shows(start, Around(Seen(scene + ("button_" + std::to_string(button))), 14), kKeyColors[button - 1], 30))
            << "the key's colour: " << button;
    }

    // The winding key plays the tune while the six notes light up one after another.
    Played();
    // The sounds so far were dropped just before, so the melody must be the one sound this tap
    // adds.
    Tap(area("Replay_Button_Area"));
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_THAT(Played(), ElementsAre("musicbox_melody"));
    EXPECT_EQ(TakeJournal("tutorial advance"), std::vector<std::string>{"tutorial advance"})
        << "the first click into the box ends the tutorial";
    Pass(1100);
    const nf::test::Frame melody = Draw();
    melody.Keep("sample-musicbox-melody");
    EXPECT_TRUE(Shows(melody, Around(Seen(std::string(scene) + "note_1"), 12), 0xFF5A3A22, 30)) << "the first note lit";
    // The box has to be back in state 0 before the keys are tried.
    EXPECT_TRUE(WaitFor([&] { return box->GetState() == 0; }));

    // A wrong key lets the lit notes fade; then the tune played back completes it.
    Tap(area("Button_Area_3"));
    // The tune begins 3, 1, so 2 as the second key is wrong and sets the progress back to 0.
    Tap(area("Button_Area_2"));
    EXPECT_EQ(box->GetProgress(), 0);
    // Waits out the fade, so that the right tune starts from a resting box.
    EXPECT_TRUE(WaitFor([&] { return box->GetState() == 0; }));
    for (const int button : {3, 1, 4, 2, 1})
        Tap(area("Button_Area_" + std::to_string(button)));
    // The last key is clicked without settling, so that the full progress and the lit notes can be
    // seen before the close-up goes away.
    Click(area("Button_Area_4"));
    EXPECT_EQ(box->GetProgress(), CMusicBoxGame::kNotes);
    const nf::test::Frame solved = Draw();
    solved.Keep("sample-musicbox-solved");
    for (int note = 1; note <= CMusicBoxGame::kNotes; ++note)
    {
        EXPECT_TRUE(Shows(solved, Around(Seen(scene + ("note_" + std::to_string(note))), 12), 0xFF5A3A22, 30))
            << "lit: " << note;
    }
    // Eight sounds: 3 and 2 from the wrong attempt, then the six of the tune. The wrong key sounds
    // its own note too.
    EXPECT_THAT(Played(), ElementsAre("musicbox_note_3", "musicbox_note_2", "musicbox_note_3", "musicbox_note_1",
                                      "musicbox_note_4", "musicbox_note_2", "musicbox_note_1", "musicbox_note_4"));

    EXPECT_TRUE(TakeJournal("tutorial advance").empty()) << "only once";
    EXPECT_TRUE(WaitFor([&] { return TopName() == "Guestroom"; })) << "the close-up closes";
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_musicbox notes"));
    EXPECT_EQ(Find<CMusicBoxGame>("musicbox_puzzle"), nullptr);
    Played();
}

TEST_F(SamplePuzzles, TheClockAtTwentyFivePastThreeGivesTheKeyThatOpensTheHall)
{
    Begin("Gallery");
    Tap(Free("Gallery/to_hall"));
    EXPECT_EQ(TopName(), "Gallery") << "locked";
    // The mantel clock in the room tells the time that its puzzle starts at: its minute hand at twelve.
    const auto mantelHands = [&](const nf::test::Frame& frame) {
        // Two spots on a circle of about 14 pixels round the dial. Twelve is straight up; the
        // five, at 150 degrees, is 14 * 0.5 = 7 to the right and 14 * 0.87 = 12 down. The pair
        // says which of them the minute hand covers.
        const nf::Point dial = Seen("Gallery/mantel_dial_solved");
        return std::pair(Shows(frame, Around({dial.X, dial.Y - 14}, 2), kMantelHand, 30),
                         Shows(frame, Around({dial.X + 7, dial.Y + 12}, 2), kMantelHand, 30));
    };
    EXPECT_EQ(mantelHands(Draw()), std::pair(true, false)) << "the mantel clock at two";

    Tap(Free("Gallery/to_clock"));
    ASSERT_EQ(TopName(), "Gallery_Closeup_Clock");
    EXPECT_EQ(m_Game->GetSceneStack().GetMinisceneView(0).GetSceneRect(),
              nf::Rect(CClockMinigame::kSceneOrigin.X, CClockMinigame::kSceneOrigin.Y, 512, 512));
    CClockMinigame* clock = Find<CClockMinigame>("clock_puzzle");
    ASSERT_NE(clock, nullptr);
    // Thirty degrees an hour, so two o'clock is 60.
    EXPECT_FLOAT_EQ(clock->GetHourDegrees(), 60);
    const nf::test::Frame start = Draw();
    start.Keep("sample-clock-start");
    const nf::Point centre = Seen("Gallery_Closeup_Clock/hour");
    // About 70 pixels out at 60 degrees: 61 to the right and 35 up.
    EXPECT_TRUE(Shows(start, Around({centre.X + 60, centre.Y - 35}, 4), kInk, 30)) << "the hour hand at two";
    EXPECT_TRUE(Shows(start, Around({centre.X, centre.Y - 120}, 4), kInk, 30)) << "the minute hand at twelve";

    // Back once, then forward eighteen times: a net seventeen presses of five minutes from two o'clock.
    const nf::Point left = Seen("Gallery_Closeup_Clock/left");
    const nf::Point right = Seen("Gallery_Closeup_Clock/right");
    Tap(left);
    ASSERT_TRUE(WaitFor([&] { return clock->GetState() == 0; }));
    // One press is five minutes, 30 degrees of the minute hand, and the angle goes below zero
    // instead of wrapping to 330.
    EXPECT_FLOAT_EQ(clock->GetMinuteDegrees(), -30);
    // Eighteen forward less one back are 17 * 5 = 85 minutes, which takes 2:00 to 3:25.
    for (int press = 0; press < 18; ++press)
    {
        Tap(right);
        // Waits for state 1 to end, not for state 0 as above, because the press that solves the
        // clock need not lead back to 0.
        ASSERT_TRUE(WaitFor([&] { return clock->GetState() != 1; })) << press;
    }
    EXPECT_TRUE(WaitFor([&] { return Find<CClockMinigame>("clock_puzzle") == nullptr; }));
    ASSERT_TRUE(Settle());
    Pass(500);
    const nf::test::Frame solved = Draw();
    solved.Keep("sample-clock-solved");
    EXPECT_TRUE(Shows(solved, Around(Seen("Gallery_Closeup_Clock/Clock_Key_inv"), 30), 0xFFE0B25C, 30))
        << "the key behind the little door";
    EXPECT_TRUE(Shows(solved, Around({centre.X + 70, centre.Y + 10}, 6), kInk, 30)) << "the hour hand past three";

    Tap(Free("Gallery_Closeup_Clock/Clock_Key_inv"));
    EXPECT_THAT(TakeJournal("inventory"), ElementsAre("inventory add Clock_Key_inv fly"));
    EXPECT_TRUE(WaitFor([&] { return TopName() == "Gallery"; }));
    EXPECT_EQ(mantelHands(Draw()), std::pair(false, true)) << "the mantel clock at twenty-five past three";

    // The key is put in the player's hand directly, without a click in an inventory bar.
    m_Parts.Screen->Held.Object = Object("Gallery_Closeup_Clock/Clock_Key_inv");
    Tap(Free("Gallery/to_hall"));
    // Using the key spends it and unlocks the way, but does not walk through: the scene stays the
    // gallery until the next click.
    EXPECT_THAT(TakeJournal("inventory"), ElementsAre("inventory remove Clock_Key_inv"));
    EXPECT_EQ(TopName(), "Gallery");
    Tap(Free("Gallery/to_hall"));
    EXPECT_EQ(TopName(), "Hall") << "unlocked";
    Played();
}

TEST_F(SamplePuzzles, TheHallsParcelOpensWithItsCapsInTheirLocksNiches)
{
    Begin("Hall");
    CPierParcelGame* parcel = Find<CPierParcelGame>("parcel_puzzle");
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->GetSlotCount(), 16);
    EXPECT_EQ(parcel->GetCapCount(), 4);
    EXPECT_EQ(parcel->GetLockCount(), 2);
    EXPECT_FALSE(m_Log.Contains("has no object")) << m_Log.GetText();
    // The caps start in niches 7, 2, 5 and 4 of the top row.
    const int starts[] = {7, 2, 5, 4};
    for (int cap = 0; cap < 4; ++cap)
        EXPECT_EQ(parcel->GetSlotCap(starts[cap] - 1), cap);
    // No niche lies over a way out.
    for (int slot = 0; slot < CPierParcelGame::kMaxSlots; ++slot)
    {
        const nf::Vector2 at = CPierParcelGame::kSlotPositions[slot];
        for (const char* exit : {"Hall/to_gallery", "Hall/to_wintergarden", "Hall/to_alchlaboratory"})
            EXPECT_FALSE(Object(exit)->HitTest({static_cast<int>(at.X), static_cast<int>(at.Y)})) << slot << exit;
    }
    // A niche with a cap takes the pointer from the hall behind it, whose last tooltip goes with it.
    CPartsJournal::Instance().NoteFrames = true;
    // Empties the journal so that the tooltip entries come from the two pointer moves below.
    TakeJournal();
    MoveTo(Free("Hall/to_gallery"));
    EXPECT_THAT(TakeJournal("tooltip"), ElementsAre("tooltip Hall"));
    const nf::Vector2 niche = CPierParcelGame::kSlotPositions[starts[0] - 1];
    MoveTo({static_cast<int>(niche.X), static_cast<int>(niche.Y)});
    EXPECT_THAT(TakeJournal("tooltip"), ElementsAre("tooltip cleared"));
    // The journal is one shared instance, so the setting is put back before the checks that
    // follow.
    CPartsJournal::Instance().NoteFrames = false;

    const nf::test::Frame start = Draw();
    start.Keep("sample-parcel-start");
    for (int cap = 0; cap < 4; ++cap)
    {
        const nf::Vector2 at = CPierParcelGame::kSlotPositions[starts[cap] - 1];
        EXPECT_TRUE(Shows(start, Around({static_cast<int>(at.X), static_cast<int>(at.Y)}, 14), kCapColors[cap]))
            << "cap " << cap + 1;
    }

    constexpr uint32_t kSteel = 0xFF8496B8;
    // Spots 14 pixels above each lock's position. They are kept from the start so that the same
    // places can be checked for missing steel once the locks are open.
    const nf::Point shackles[] = {{Seen("Hall/lock_01").X, Seen("Hall/lock_01").Y - 14},
                                  {Seen("Hall/lock_02").X, Seen("Hall/lock_02").Y - 14}};
    for (const nf::Point& shackle : shackles)
        EXPECT_TRUE(Shows(start, Around(shackle, 8), kSteel)) << "locked";

    const auto slotPoint = [](int slot) {
        const nf::Vector2 at = CPierParcelGame::kSlotPositions[slot - 1];
        return nf::Point(static_cast<int>(at.X), static_cast<int>(at.Y));
    };
    // Takes niche numbers from 1. The first tap selects the cap, the second sends it off, and the
    // wait ends when the parcel rests or is solved.
    const auto move = [&](int from, int to) {
        Tap(slotPoint(from));
        EXPECT_EQ(parcel->GetSelectedSlot(), from - 1);
        Tap(slotPoint(to));
        EXPECT_TRUE(WaitFor([&] { return parcel->GetState() == 0 || parcel->IsSolved(); })) << from << " to " << to;
    };
    // Red and teal into niches 10 and 11 open the first lock; amber and violet into 14 and 15 the second.
    move(7, 10);
    move(2, 11);
    EXPECT_TRUE(parcel->IsLockOpen(0));
    EXPECT_TRUE(parcel->IsSlotLocked(9) && parcel->IsSlotLocked(10));
    // Looks for one sound among those of selecting and moving, and empties the record, so that the
    // exact list further down starts with the third cap.
    EXPECT_THAT(Played(), Contains("minigame_parcel_true"));
    move(5, 14);
    // The last cap is moved without the helper, whose wait would run past the moment to be drawn:
    // the cap still on its way.
    Tap(slotPoint(4));
    Tap(slotPoint(15));
    Pass(640);
    const nf::test::Frame moving = Draw();
    moving.Keep("sample-parcel-moving");
    // Two pairs of select and move, and no sound of an opened lock yet, as the fourth cap has not
    // arrived.
    EXPECT_THAT(Played(), ElementsAre("minigame_parcel_select", "minigame_parcel_move", "minigame_parcel_select",
                                      "minigame_parcel_move"));
    ASSERT_TRUE(WaitFor([&] { return parcel->GetState() == 4; }));
    Pass(1000);
    const nf::test::Frame solved = Draw();
    solved.Keep("sample-parcel-solved");
    for (const auto& [slot, cap] : {std::pair{10, 0}, {11, 1}, {14, 2}, {15, 3}})
        EXPECT_TRUE(Shows(solved, Around(slotPoint(slot), 14), kCapColors[cap])) << "cap " << cap + 1;
    EXPECT_TRUE(Shows(solved, Around(slotPoint(10), 40), 0xFF9AE07A, 40)) << "the niche's glow";
    for (const nf::Point& shackle : shackles)
        EXPECT_FALSE(Shows(solved, Around(shackle, 8), kSteel)) << "open";

    EXPECT_TRUE(WaitFor([&] { return Find<CPierParcelGame>("parcel_puzzle") == nullptr; }));
    ASSERT_TRUE(Settle());
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_parcel notes"));
    Played();
    // The cast to a reference throws when an object is not a clip, so a wrong type fails the test
    // as well.
    for (const char* clip :
         {"Hall/lock_01", "Hall/lock_02", "Hall/anim_01", "Hall/anim_02", "Hall/final_clip_cogwheels"})
        EXPECT_TRUE(dynamic_cast<qe::CClipObject&>(*Object(clip)).IsPlaying()) << clip;
}

TEST_F(SamplePuzzles, TheNotesHaveTheirClipsDrawingsAndStrings)
{
    for (const char* note : {"note_book", "note_musicbox", "note_parcel"})
    {
        SCOPED_TRACE(note);
        EXPECT_TRUE(nf::misc::CClipDeclarations::Instance().Find(note));
        EXPECT_NE(nf::graphics::CTextureManager::Instance().FindTexture(std::string(note) + "_drawing"), nullptr);
    }
    for (int id = 2350; id <= 2360; ++id)
    {
        const std::u16string text = nf::graphics::CStringTable::Instance().GetString(id);
        // A missing string is recognised by this phrase in the returned text, so a bare check for
        // an empty string would not notice it.
        EXPECT_EQ(text.find(u" is not found !"), std::u16string::npos) << id;
    }
}

/// Solves the stand-in of the block's minigame.
void SolveKit(nf::test::CQuestRunner& runner, std::string_view block)
{
    // Ends the first minigame with that block and returns at once. Without a match it records a
    // failure and lets the caller go on.
    for (const std::unique_ptr<nf::test::CKitMinigame>& kit : runner.GetMinigames())
    {
        if (kit->GetBlock() && kit->GetBlock()->GetName() == block)
            return kit->Skip();
    }
    ADD_FAILURE() << "no minigame for " << block;
}

// Every step of the puzzles' rewards rests on the blocks' saved state: each survives a reload.
TEST(SamplePuzzleRewards, EachStepOutlastsAReload)
{
    fs::copy(fs::path(NF_SAMPLE_FOLDER) / "clips", "clips", fs::copy_options::recursive);
    ASSERT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
    nf::test::CLogCapture log;
    RegisterGameCommands(); // without a game window: what they would show is not looked at here
    nf::test::CQuestRunner runner(nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/quest.xml"), {},
                                  nf::test::ListSampleMinigames());
    runner.Start();
    runner.Frame();
    ASSERT_TRUE(runner.Settle());
    const auto reload = [&runner] {
        // Commands still running are brought to their end before the reload, and a frame and
        // another settle let the reloaded level come to rest. A failed assert leaves this lambda,
        // not the test.
        ASSERT_TRUE(runner.Settle());
        ASSERT_TRUE(runner.Reload());
        runner.Frame();
        ASSERT_TRUE(runner.Settle());
    };

    for (const auto& [puzzle, reward] : {std::pair{"book_puzzle", "book_opened"},
                                         {"musicbox_puzzle", "musicbox_played"},
                                         {"parcel_puzzle", "parcel_opened"}})
    {
        SCOPED_TRACE(puzzle);
        // Bit 1 of a block's flags is read as done. It is checked as clear first, so that finding
        // it set after the reload proves the puzzle caused it.
        EXPECT_EQ(runner.GetFlags(reward) & 1, 0);
        SolveKit(runner, puzzle);
        reload();
        EXPECT_EQ(runner.GetFlags(puzzle) & 1, 1);
        EXPECT_EQ(runner.GetFlags(reward) & 1, 1);
    }

    runner.OpenScene("Gallery");
    runner.Frame();
    runner.Click("Gallery/to_hall");
    ASSERT_TRUE(runner.Settle());
    EXPECT_EQ(runner.GetShownScene()->GetName().GetView(), "Gallery") << "locked";
    runner.OpenScene("Gallery_Closeup_Clock");
    runner.Frame();
    SolveKit(runner, "clock_puzzle");
    reload();
    EXPECT_EQ(runner.GetFlags("clock_opened") & 1, 1);
    // The key counts as shown while flag 2 is not set, and this must still hold after the reload.
    EXPECT_FALSE(runner.GetLevel().FindObject(nf::Name("Gallery_Closeup_Clock/Clock_Key_inv"))->HasFlags(2))
        << "the key stays shown";
    EXPECT_TRUE(runner.Click("Gallery_Closeup_Clock/Clock_Key_inv"));
    reload();
    EXPECT_EQ(runner.GetFlags("take_clock_key") & 1, 1);
    runner.OpenScene("Gallery");
    runner.Frame();
    // With a second path the click uses that item on the object. As in the window test, this
    // unlocks the hall and a further plain click goes there.
    EXPECT_TRUE(runner.Click("Gallery/to_hall", "Gallery_Closeup_Clock/Clock_Key_inv"));
    reload();
    EXPECT_EQ(runner.GetFlags("unlock_hall") & 1, 1);
    EXPECT_TRUE(runner.Click("Gallery/to_hall"));
    ASSERT_TRUE(runner.Settle());
    ASSERT_NE(runner.GetShownScene(), nullptr);
    EXPECT_EQ(runner.GetShownScene()->GetName().GetView(), "Hall");
    // Looks at the log of the whole run, so an error from any of the steps or reloads above fails
    // here.
    EXPECT_FALSE(log.Contains("caption: Error")) << log.GetText();
}

} // namespace
} // namespace game::test
