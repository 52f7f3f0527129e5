#include "engine/anim/ClipDeclarations.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GuiDescription.h"
#include "game/minigames/Minigames.h"
#include "game/minigames/PortraitGame.h"
#include "game/minigames/SafeGame.h"
#include "game/minigames/StonesGame.h"
#include "game/minigames/SwitchboardMinigame.h"
#include "game/minigames/TumbaMinigame.h"
#include "game/play/GameMinigames.h"
#include "game/play/Hog.h"
#include "quest/QuestScripts.h"
#include "quest/SceneObject.h"
#include "sound/SoundDeclarations.h"
#include "quest/ScriptBlocks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/play/GameTest.h"

#include <gmock/gmock.h>

#include <filesystem>

// The east wing of the sample on the game window, with the game's own minigames: each puzzle played to its solution
// as a player would, through clicks and moves on the screen, and what its solution opens.
namespace game::test
{
namespace
{

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;

/// Where the east wing's pieces lie, as the sample's quest places them.
nf::Point SafeButton(int button)
{
    // Even buttons stand above the board's columns, odd ones left of its rows.
    constexpr std::array<int, 14> kLine{3, 0, 2, 1, 1, 2, 0, 3, 4, 4, 5, 5, 6, 6};
    return button % 2 == 0 ? nf::Point(512 + (kLine[button] - 3) * 62, 136)
                           : nf::Point(264, 384 + (kLine[button] - 3) * 62);
}

nf::Point StoneCell(int cell)
{
    return {292 + 110 * ((cell - 1) % 5), 164 + 110 * ((cell - 1) / 5)};
}

nf::Point Switch(int index)
{
    return {190 + 80 * index, 610};
}

/// A point on ring `part` of the tomb's lock, right of its centre.
nf::Point Ring(int part)
{
    constexpr std::array<int, 4> kRadius{186, 136, 86, 20};
    return {512 + kRadius[part], 370};
}

/// The sample's content in the working folder, its quest loaded, the game's minigames registered and a game window
/// whose minigame manager is the game's own (the other parts stay fakes).
class SampleEastWing : public CGameTestOf<nf::test::CGuiPictureTest>
{
protected:
    SampleEastWing()
    {
        for (const char* folder : {"properties", "images", "clips", "videos", "fonts"})
            fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
        EXPECT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
        nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
        EXPECT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
        nf::graphics::CStringTable::Instance().Load();
        m_Quest.Load();
        qe::CQuestScriptDescription::Instance().Load();
        LoadGuiDescription();
        RegisterMinigameClasses();
        RegisterHog();
        RegisterGameMinigames();
        UseFakePartsWithGameMinigames(m_Parts, m_Minigames);
        StartGame();
        // The opening cutscene and the dialog over the letter end.
        m_Parts.Cutscenes->Finish();
        Advance(16);
        Advance(16);
        m_Parts.Screen->Replica.Close();
        EXPECT_TRUE(Settle());
        m_Game->CloseModal();
    }

    /// Frames until the scene's fade is over and the level idle.
    void Wait(int frames = 40)
    {
        for (int frame = 0; frame < frames; ++frame)
            Advance(16);
        EXPECT_TRUE(Settle());
    }

    void Enter(const std::string& scene)
    {
        m_Game->OpenSceneByName(scene);
        Wait();
        ASSERT_EQ(TopName(), scene);
    }

    /// The minigame of that block while the manager holds it, as its class.
    template <typename Game>
    Game* Find(std::string_view block)
    {
        CMinigameManager& manager = *m_Minigames;
        for (uint32_t index = 0; index < manager.GetCount(); ++index)
        {
            CMinigame* minigame = manager.GetMinigame(index);
            if (minigame->GetBlock() && minigame->GetBlock()->GetName() == block)
                return dynamic_cast<Game*>(minigame);
        }
        return nullptr;
    }

    /// Frames until the predicate holds; whether it did within `frames`.
    bool AdvanceUntil(const std::function<bool()>& predicate, int frames = 600)
    {
        for (int frame = 0; frame < frames && !predicate(); ++frame)
            Advance(16);
        return predicate();
    }

    bool IsBlockDone(const std::string& scene, std::string_view block)
    {
        const auto* scripts = dynamic_cast<const qe::CQuestScriptRuntime*>(m_Game->GetLevel()->GetScripts());
        if (!scripts)
            return false;
        for (const qe::CBlockBase* candidate : scripts->GetBlocks())
        {
            if (candidate->GetName() == block)
                return (candidate->GetFlags() & 1) != 0;
        }
        ADD_FAILURE() << "no block " << block << " in " << scene;
        return false;
    }

    /// Saves, and loads the saved game into a new window, as when the player comes back.
    void Reload()
    {
        ASSERT_TRUE(m_Game->SaveState());
        m_Game->WriteSaveFile();
        MakeWindow();
        ASSERT_TRUE(m_Game->LoadGame());
        Wait();
    }

    /// A point of the top scene's object that nothing in front of it takes; fails the test when there is none.
    nf::Point PointOf(const std::string& name)
    {
        qe::CSceneView& view = m_Game->GetSceneStack().GetTopView();
        qe::CScene* scene = view.GetScene();
        const qe::CSceneObject* target = scene ? scene->FindObject(nf::Name(name)) : nullptr;
        EXPECT_NE(target, nullptr) << name;
        if (!target)
            return {};
        const nf::Point size = scene->GetSize();
        for (int y = 2; y < size.Y; y += 4)
        {
            for (int x = 2; x < size.X; x += 4)
            {
                const qe::CSceneObject* front = nullptr;
                for (const std::unique_ptr<qe::CSceneObject>& object : scene->GetObjects())
                {
                    if (object->IsClickable() && object->HitTest({x, y}))
                    {
                        front = object.get();
                        break;
                    }
                }
                if (front == target)
                    return nf::Point(view.SceneToScreen(nf::Vector2(nf::Point(x, y))));
            }
        }
        ADD_FAILURE() << "nothing of " << name << " can be clicked";
        return {};
    }

    /// A click on a way out, through the window, and the fade into the next scene.
    void Leave(const std::string& area)
    {
        Click(PointOf(area));
        Wait();
    }

    /// A picture of the screen, kept for people to look at.
    nf::test::Frame Picture(const std::string& name)
    {
        nf::test::Frame frame = Draw();
        frame.Keep("sample_" + name);
        return frame;
    }

    CMinigameManager* m_Minigames = nullptr;
};

TEST_F(SampleEastWing, ThePortraitIsPutTogetherPieceByPieceAndItsNoteAdded)
{
    Enter("Wintergarden");
    auto* portrait = Find<CPortraitGame>("portrait");
    ASSERT_NE(portrait, nullptr) << "made at the level's start, active in its scene";
    EXPECT_FLOAT_EQ(portrait->GetShineDuration(), 500);
    const nf::test::Frame start = Picture("wintergarden_start");
    // The pieces lie round the empty frame, whose backing shows where they go.
    EXPECT_TRUE(nf::test::IsNearColor(start.At(512, 400), 0xFF2A2620, 40)) << "the empty backing";

    TakeJournal();
    for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
    {
        SCOPED_TRACE(fragment);
        const nf::Vector2 at = portrait->GetObject(fragment)->GetPosition();
        Click(nf::Point(at));
        ASSERT_EQ(portrait->GetHeld(), fragment);
        // Carried across the room, it is dropped on its place and snaps there.
        const nf::Point target = CPortraitGame::kTargets[fragment];
        MoveTo({(target.X + static_cast<int>(at.X)) / 2, (target.Y + static_cast<int>(at.Y)) / 2});
        Click({target.X + 6, target.Y - 5});
        EXPECT_FALSE(portrait->IsAvailable(fragment));
        EXPECT_EQ(portrait->GetObject(fragment)->GetPosition(), nf::Vector2(target));
        ASSERT_TRUE(AdvanceUntil([&] { return portrait->GetState() == 0 || portrait->GetState() >= 3; }));
    }
    ASSERT_TRUE(AdvanceUntil([&] { return portrait->GetState() == 5; }));
    const nf::test::Frame solved = Picture("wintergarden_solved");
    EXPECT_FALSE(nf::test::IsNearColor(solved.At(512, 400), 0xFF2A2620, 40)) << "the face covers the backing";
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(510, 330), 0xFFF0CDA8, 40)) << "the lady's face";

    Wait(4);
    EXPECT_EQ(Find<CPortraitGame>("portrait"), nullptr) << "done, and deleted";
    EXPECT_TRUE(IsBlockDone("Wintergarden", "portrait"));
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_portrait notes"));

    // Where the pieces lie is not saved; the mended portrait stays all the same.
    Reload();
    ASSERT_EQ(TopName(), "Wintergarden");
    const nf::test::Frame reloaded = Picture("wintergarden_reloaded");
    EXPECT_TRUE(nf::test::IsNearColor(reloaded.At(510, 330), 0xFFF0CDA8, 40)) << "the lady's face";
    EXPECT_EQ(reloaded.At(150, 260), solved.At(150, 260)) << "no piece lies where the first one did";
    EXPECT_EQ(Find<CPortraitGame>("portrait"), nullptr) << "solved for good";
    Leave("to_hall");
    EXPECT_EQ(TopName(), "Hall");
}

TEST_F(SampleEastWing, TheSafeOpensOnTheCrossAndThenTheWayToTheCorridor)
{
    Enter("Alchlaboratory");
    Leave("to_secretcorridor");
    EXPECT_EQ(TopName(), "Alchlaboratory") << "shut until the safe is open";

    auto* safe = Find<CSafeGame>("safe");
    ASSERT_NE(safe, nullptr);
    Picture("alchlaboratory_start");
    TakeJournal();
    // The two lines through the middle, corner to corner, make the upright cross of the portrait's pendant.
    for (const int button : {0, 7})
    {
        Click(SafeButton(button));
        ASSERT_EQ(safe->GetState(), 1) << "button " << button << " runs its wave";
        ASSERT_TRUE(AdvanceUntil([&] { return safe->GetState() != 1; }));
    }
    for (const int token : {0, 4, 8, 16, 20, 24, 3, 6, 9, 15, 18, 21})
        EXPECT_TRUE(safe->IsTurned(token)) << token;
    EXPECT_FALSE(safe->IsTurned(12)) << "turned twice";
    ASSERT_EQ(safe->GetState(), 2) << "the lights fade in";
    ASSERT_TRUE(AdvanceUntil([&] { return safe->GetState() == 4; }));
    Picture("alchlaboratory_solved");
    m_Calls.Take();
    Wait(60);
    EXPECT_TRUE(IsBlockDone("Alchlaboratory", "safe"));
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_safe notes"));

    // The safe stands open on its sketch, with a sound, and the iron door to the corridor has gone; so after a reload.
    EXPECT_THAT(m_Calls.TakePlayed(), Contains("safe_open"));
    const auto expectOpen = [this](const std::string& when) {
        const qe::CScene* laboratory = m_Game->GetLevel()->FindScene(nf::Name("Alchlaboratory"));
        ASSERT_NE(laboratory, nullptr);
        const qe::CSceneObject* open = laboratory->FindObject(nf::Name("safe_open"));
        const qe::CSceneObject* door = laboratory->FindObject(nf::Name("laboratory_door"));
        ASSERT_TRUE(open && door);
        EXPECT_TRUE(open->IsVisible()) << when;
        EXPECT_FALSE(door->IsVisible()) << when;
        const nf::test::Frame frame = Picture("alchlaboratory_open_" + when);
        EXPECT_TRUE(nf::test::IsNearColor(frame.At(214 + 380, 84 + 270), 0xFFEDE3C8, 40)) << "the sketch, " << when;
    };
    expectOpen("solved");
    Reload();
    expectOpen("reloaded");

    Leave("to_secretcorridor");
    EXPECT_EQ(TopName(), "Secretcorridor");
}

TEST_F(SampleEastWing, TheStonesComeHomeAndTheTortureRoomOpens)
{
    Enter("Secretcorridor");
    Leave("to_tortoreroom");
    EXPECT_EQ(TopName(), "Secretcorridor") << "shut until the stones are home";

    auto* stones = Find<CStonesGame>("stones");
    ASSERT_NE(stones, nullptr);
    const nf::test::Frame start = Picture("secretcorridor_start");
    EXPECT_TRUE(nf::test::IsNearColor(start.At(StoneCell(12).X, StoneCell(12).Y), 0xFF111114, 20)) << "empty";
    TakeJournal();
    for (const int cell : {11, 10, 5, 6, 11, 10, 15, 16, 11, 12, 17, 16, 21, 22, 23, 18,
                           17, 22, 23, 18, 13, 12, 17, 16, 11, 12, 7, 6, 11, 10, 5, 6})
    {
        Click(StoneCell(cell));
        ASSERT_NE(stones->GetState(), 0) << "cell " << cell << " cannot move";
        ASSERT_TRUE(AdvanceUntil([&] { return stones->GetState() == 0 || stones->GetState() == 4; }));
    }
    EXPECT_EQ(stones->GetCell(5), 23);
    EXPECT_EQ(stones->GetCell(23), 5);
    EXPECT_EQ(stones->GetCell(7), 12);
    const nf::test::Frame solved = Picture("secretcorridor_solved");
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(StoneCell(12).X, StoneCell(12).Y), 0xFFF2CF6A, 40)) << "the sun";
    Wait(4);
    EXPECT_TRUE(IsBlockDone("Secretcorridor", "stones"));
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_stones notes"));

    // Where the stones lie is not saved; the three that came home stay there all the same.
    Reload();
    ASSERT_EQ(TopName(), "Secretcorridor");
    const nf::test::Frame reloaded = Picture("secretcorridor_reloaded");
    EXPECT_TRUE(nf::test::IsNearColor(reloaded.At(StoneCell(12).X, StoneCell(12).Y), 0xFFF2CF6A, 40)) << "the sun";
    EXPECT_TRUE(nf::test::IsNearColor(reloaded.At(StoneCell(23).X, StoneCell(23).Y - 25), 0xFFF4EEDF, 40)) << "the star";
    EXPECT_TRUE(nf::test::IsNearColor(reloaded.At(StoneCell(7).X, StoneCell(7).Y), 0xFF111114, 20)) << "its bed, empty";

    Leave("to_tortoreroom");
    EXPECT_EQ(TopName(), "Tortoreroom");
}

TEST_F(SampleEastWing, TheSwitchboardLightsUpAndThenTheTeapotOffersTheTea)
{
    // The workshop's rooms lie off the corridor, whatever the stones.
    Enter("Secretcorridor");
    Leave("to_workshop");
    ASSERT_EQ(TopName(), "Workshop1");
    TakeJournal();
    Click(PointOf("teapot"));
    Wait(2);
    EXPECT_THAT(TakeJournal("dialogs"), testing::IsEmpty()) << "no tea before the switchboard is lit";
    EXPECT_THAT(TakeJournal("bubble"), ElementsAre("bubble centred 2418")) << "only the remark that it is cold";
    Leave("to_secretcorridor");
    ASSERT_EQ(TopName(), "Secretcorridor");
    Leave("to_workshop");
    ASSERT_EQ(TopName(), "Workshop1");

    Leave("to_workshop");
    ASSERT_EQ(TopName(), "Workshop");
    auto* board = Find<CSwitchboardMinigame>("switchboard");
    ASSERT_NE(board, nullptr);
    Picture("workshop_start");
    // The workshop bill of the stones' note: the first, fifth, sixth and seventh switch.
    for (const int index : {0, 4, 5, 6})
        Click(Switch(index));
    for (int lamp = 0; lamp < CSwitchboardMinigame::kLamps; ++lamp)
        EXPECT_TRUE(board->IsLampOn(lamp)) << lamp;
    const nf::test::Frame solved = Picture("workshop_solved");
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(380 + 130, 170 + 120), 0xFFFFF4C0, 40)) << "the middle lamp burns";
    // The thrown switches show their knobs down, the others up.
    for (int index = 0; index < CSwitchboardMinigame::kSwitches; ++index)
    {
        const bool thrown = index == 0 || index == 4 || index == 5 || index == 6;
        EXPECT_EQ(board->IsSwitchDown(index), thrown) << index;
        const nf::Point at = Switch(index);
        EXPECT_TRUE(nf::test::IsNearColor(solved.At(at.X, 610 + (thrown ? 20 : -20)), 0xFFB8473F, 40)) << index;
    }
    ASSERT_TRUE(AdvanceUntil([&] { return Find<CSwitchboardMinigame>("switchboard") == nullptr; }, 10));
    EXPECT_TRUE(IsBlockDone("Workshop", "switchboard"));
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_switchboard notes"));

    Leave("to_workshop1");
    ASSERT_EQ(TopName(), "Workshop1");
    Click(PointOf("teapot"));
    Wait(2);
    EXPECT_THAT(TakeJournal("dialogs"), ElementsAre("dialogs tea"));
    m_Game->CloseModal();
    // "Yes" leads to the bad end, which closes the game.
    TakeJournal();
    m_Game->OpenSceneByName("Bad_End");
    Wait();
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_THAT(TakeJournal("credits"), Contains("credits start menu"));
}

TEST_F(SampleEastWing, TheTumbaWakesWithTheSwitchboardAndItsOpeningEndsTheLevel)
{
    Enter("Tortoreroom");
    EXPECT_EQ(Find<CTumbaMinigame>("tumba"), nullptr) << "asleep until the switchboard is lit";
    const nf::test::Frame asleep = Picture("tortoreroom_asleep");

    Enter("Workshop");
    for (const int index : {1, 3, 4, 6, 7, 8})
        Click(Switch(index));
    ASSERT_TRUE(AdvanceUntil([&] { return IsBlockDone("Workshop", "switchboard"); }, 10));
    // The lock's start survives a reload: it is the block's saved state that wakes it.
    ASSERT_TRUE(m_Game->SaveState());
    m_Game->WriteSaveFile();
    MakeWindow();
    ASSERT_TRUE(m_Game->LoadGame());
    Wait();

    Enter("Tortoreroom");
    auto* tumba = Find<CTumbaMinigame>("tumba");
    ASSERT_NE(tumba, nullptr);
    const nf::test::Frame start = Picture("tortoreroom_start");
    EXPECT_EQ(asleep.At(Ring(0).X, Ring(0).Y), start.At(Ring(0).X, Ring(0).Y)) << "its rings were already at rest";
    TakeJournal();
    m_Calls.Take();
    for (const auto& [part, clicks] : {std::pair{0, 3}, {1, 1}, {2, 2}, {3, 3}})
    {
        for (int click = 0; click < clicks; ++click)
        {
            Click(Ring(part));
            ASSERT_EQ(tumba->GetState(), CTumbaMinigame::Turning) << part;
            ASSERT_TRUE(AdvanceUntil([&] { return tumba->GetState() != CTumbaMinigame::Turning; }, 100));
        }
    }
    for (int part = 0; part < CTumbaMinigame::kParts; ++part)
        EXPECT_EQ(tumba->GetRestingAngle(part) % 360, 0) << part;
    ASSERT_TRUE(AdvanceUntil([&] { return tumba->GetState() == CTumbaMinigame::Completing; }, 400));
    EXPECT_THAT(m_Calls.TakePlayed(), Contains("povorot"));
    const nf::test::Frame solved = Picture("tortoreroom_solved");
    // Every gem faces the gold mark at the top.
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(512, 370 - 186), 0xFFB8473F, 40));
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(512, 370 - 136), 0xFF4F8AC0, 40));

    Wait();
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_tumba notes"));
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_THAT(TakeJournal("credits"), Contains("credits start menu"));
    EXPECT_FALSE(m_Log.Contains("is not registered")) << m_Log.GetText();
}

TEST_F(SampleEastWing, EveryNoteSoundAndMusicThatItsPuzzlesNameIsThere)
{
    for (const std::string note : {"portrait", "safe", "stones", "switchboard", "tumba"})
    {
        SCOPED_TRACE(note);
        EXPECT_TRUE(nf::misc::CClipDeclarations::Instance().Find("note_" + note));
        EXPECT_NE(nf::graphics::CTextureManager::Instance().FindTexture("note_" + note + "_drawing"), nullptr);
    }
    for (int id = 2400; id <= 2418; ++id)
    {
        const std::u16string text = nf::graphics::CStringTable::Instance().GetString(id);
        EXPECT_EQ(text.find(u" is not found !"), std::u16string::npos) << id;
    }
    const std::vector<nf::sound::SoundDeclaration> sounds =
        nf::sound::ParseSoundXml(nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/sounds.xml"));
    for (const char* name : {"japan_music", "portrait_piece", "portrait_shine", "safe_move", "safe_fade", "stone_move",
                             "stone_sign", "lamp_on", "lamp_off", "win", "povorot", "click"})
    {
        const auto found = std::find_if(sounds.begin(), sounds.end(),
                                        [&](const nf::sound::SoundDeclaration& s) { return s.Id == nf::Name(name); });
        ASSERT_NE(found, sounds.end()) << name;
        EXPECT_TRUE(fs::exists(fs::path(NF_SAMPLE_FOLDER) / std::string(found->File.GetView()))) << name;
    }
}

} // namespace
} // namespace game::test
