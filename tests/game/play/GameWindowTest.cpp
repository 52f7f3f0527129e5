/*
 * Runs the whole game window over a small quest written by the fixture and checks how it passes
 * frames, clicks, moves and keys on to its parts. The parts note their calls in a shared journal
 * and the quest's commands leave marks; taking either empties it, so tests take it before a step
 * to see that step alone. Many tests make a second window to load what the first one wrote, with
 * the profile and the files on disk as the link between the two. A saved game is first captured by
 * SaveState and then written by WriteSaveFile.
 */
#include "game/play/GameWindow.h"

#include "engine/core/TextConversion.h"
#include "engine/gui/CursorManager.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/SmallDialogs.h"
#include "game/play/CursorKinds.h"
#include "game/play/CutscenePlayer.h"
#include "game/play/Minigame.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/play/GameTest.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game::test
{
namespace
{

using testing::AnyOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The names probe how the rules match: "light_" and "hog_" count in either case but need the
// underscore, which "Lighthouse" lacks, while "kage" counts in small letters only, so "Kage4" is
// left alone.
const char* const kVisibilityObjects[] = {"light_lamp", "LIGHT_candle", "Lighthouse", "HOG_star", "hog_chest",
                                          "kage1",      "kage2",        "kage3",      "Kage4"};

/// Level "one": the room (a door that marks, a shelf whose click waits for "busy", the objects of the visibility
/// rules) and the hall; level "two": the yard.
class GameWindow : public CGameTest
{
protected:
    // The tests click at fixed points that depend on these areas: (150, 150) hits the door, (350,
    // 150) the shelf. The cup lies in a group, and the action block belongs to the group and not
    // to the cup. The rule objects stand in a row at the bottom, at x 10, 20 and so on to 90, away
    // from those points.
    GameWindow()
    {
        std::string objects = Area("door", {100, 100, 100, 100}) + Area("shelf", {300, 100, 100, 100}) +
                              "<group id=\"hog1_cup\" guid=\"RG\">" + Area("object_cup", {600, 300, 40, 40}) +
                              "</group>";
        int x = 0;
        for (const char* name : kVisibilityObjects)
            objects += Area(name, {x += 10, 700, 5, 5});
        LoadQuest(
            {{"one",
              {{"Room",
                "R1",
                qe::SceneStart,
                {1024, 768},
                objects,
                std::string("<action_block guid=\"RD\" id=\"RD\" object=\"door\"><correct_commands><mark v=\"door\"/>"
                            "</correct_commands><commands active_object=\"Room/shelf\"><mark v=\"shelf on door\"/>"
                            "</commands></action_block>") +
                    "<action_block guid=\"RS\" id=\"RS\" object=\"shelf\"><correct_commands>"
                    "<wait v=\"busy\"/></correct_commands></action_block>"
                    "<action_block guid=\"RC\" id=\"RC\" object=\"hog1_cup\"><correct_commands><mark v=\"cup\"/>"
                    "</correct_commands></action_block>"
                    "<scene_event_block guid=\"RL\" id=\"RL\" event=\"close\"><commands><mark v=\"left room\"/>"
                    "</commands></scene_event_block>"},
               {"Hall", "H1", 0, {1024, 768}, Area("exit", {0, 0, 50, 50}), ""},
               {"Closeup", "C1", qe::SceneMini, {200, 200}, "", ""}}},
             {"two", {{"Yard", "Y1", qe::SceneStart, {1024, 768}, Area("gate", {0, 0, 50, 50}), ""}}}});
    }

    // The shelf's command waits for "busy", so the level stays busy until EndBusy releases it. A
    // failed assertion in here leaves only this helper, and the test that called it goes on.
    void StartBusy()
    {
        Click({350, 150});
        ASSERT_TRUE(m_Game->GetLevel()->IsBusy());
    }
    void EndBusy()
    {
        nf::test::CProbeJournal::Instance().Release("busy");
        ASSERT_TRUE(Settle());
    }
    /// Removes the saved game and its backup, so that a load finds none.
    void ForgetTheSave()
    {
        std::u16string path;
        ASSERT_TRUE(GetSavedGamePath(*m_Profiles, path));
        // Both files have to go, since a load falls back on the backup. Removing a file that does
        // not exist only returns false, so it does not matter which of the two are there.
        std::filesystem::remove(nf::core::WideToUtf8(path));
        std::filesystem::remove(nf::core::WideToUtf8(path + u".bp"));
    }

    /// The parts' updates of one frame.
    std::vector<std::string> FrameUpdates()
    {
        // Empties the journal first, so that entries from before the frame are not counted. Frame
        // entries are switched on for this one frame only, or they would fill the journals that
        // other checks compare entry by entry.
        TakeJournal();
        CPartsJournal::Instance().NoteFrames = true;
        Advance(16);
        CPartsJournal::Instance().NoteFrames = false;
        std::vector<std::string> updates;
        for (std::string& entry : TakeJournal())
        {
            // The credits note "credits resume" in a frame, which does not end in " update" and
            // has to be let through by name.
            if (entry.ends_with(" update") || entry == "credits resume")
                updates.push_back(std::move(entry));
        }
        return updates;
    }
};

TEST_F(GameWindow, ConstructionWiresThePartsAndPublishesTheWindow)
{
    CGameWindow& window = MakeWindow();
    EXPECT_EQ(GetGameWindow(), &window);
    // The matcher compares the whole journal in order: the screen is set up before the cutscenes
    // are stopped and shown only after that. The window is published but not started, and a GUI
    // description without its entry is logged and does not stop it.
    EXPECT_THAT(TakeJournal(), ElementsAre("cursor manager set", "screen init", "cutscene stop", "screen show"));
    EXPECT_FALSE(window.IsStarted());
    EXPECT_TRUE(m_Log.Contains("There is no window \"main_game_window\"."));
}

TEST_F(GameWindow, StartingANewGameOpensTheStartSceneAndSaves)
{
    MakeWindow();
    TakeJournal();
    ASSERT_TRUE(m_Game->StartNewGame());
    EXPECT_EQ(TopName(), "Room");
    // The new scene is told to the cursor, the minigames and the screen in this order, and the
    // save comes last, so that it captures a level whose start scene is already open.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("minigames clear", "screen level_start", "arrows load one", "cursor scene Room",
                            "minigames scene Room", "screen scene Room", "hint hide_glow", "screen save"));
    EXPECT_FALSE(m_Profiles->GetTutorialFlag());
    EXPECT_FALSE(m_Profiles->GetEndGameFlag());
    EXPECT_TRUE(m_Game->IsStateCaptured());
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 1);
}

TEST_F(GameWindow, AQuestCutOffStartsNoLevelSaysWhyOnceAndLeavesTheSavedGame)
{
    std::u16string path;
    ASSERT_TRUE(GetSavedGamePath(*m_Profiles, path));
    const std::string save = nf::core::WideToUtf8(path);
    nf::test::WriteFile(save, "the saved game of a whole quest");
    const std::string quest = nf::test::ReadFile("properties/quest.xml");
    // The text now ends in the middle of the first scene's tag, after "<scen", so the file names
    // its levels but holds no scene content.
    nf::test::WriteFile("properties/quest.xml", quest.substr(0, quest.find("<scene_content") + 5));
    m_Quest.Load();
    qe::CQuestScriptDescription::Instance().Load();

    MakeWindow();
    m_Log.Clear();
    EXPECT_FALSE(m_Game->StartNewGame());
    EXPECT_EQ(m_Game->GetLevel(), nullptr);
    EXPECT_EQ(m_Log.Count("There is no level to start: properties/quest.xml: the file is cut off at byte"), 1)
        << m_Log.GetText();
    // Neither a frame nor the write at quitting may touch the saved game: no level started, so
    // nothing was captured that could replace it.
    Advance(16);
    m_Game->WriteSaveFile(); // as when the game quits
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 0);
    EXPECT_EQ(nf::test::ReadFile(save), "the saved game of a whole quest");
}

// Each state is set, checked for one frame and undone, so the next one starts from plain play. The
// credits come last because the end of a level is not undone here.
TEST_F(GameWindow, RunsTheFrameInItsOrderForEachState)
{
    StartGame();
    using Updates = std::vector<std::string>;
    const Updates all{"screen update", "minigames update", "cutscene update"};
    EXPECT_EQ(FrameUpdates(), all);

    m_Parts.Dialogs->OptionsOpen = true; // the options stop everything after the window's own update
    EXPECT_THAT(FrameUpdates(), IsEmpty());
    m_Parts.Dialogs->OptionsOpen = false;

    m_Parts.Screen->PushScreenState(ScreenState::Notepad); // the scenes rest; the rest goes on
    EXPECT_EQ(FrameUpdates(), all);
    m_Parts.Screen->PopScreenState();

    m_Parts.Cutscenes->Playing = true; // neither the HUD nor the minigames
    EXPECT_THAT(FrameUpdates(), ElementsAre("cutscene update"));
    m_Parts.Cutscenes->Playing = false;

    StartBusy(); // a running command changes nothing of the order
    EXPECT_EQ(FrameUpdates(), all);
    EndBusy();

    m_Game->CompleteLevel(); // the credits: only they and the screen
    EXPECT_THAT(FrameUpdates(), ElementsAre("credits resume", "screen update"));
}

TEST_F(GameWindow, WhileTheNotepadIsOpenTheScenesRest)
{
    StartGame();
    // The number of objects shows whether the scene was updated, because a queued object joins the
    // list only then.
    const size_t objects = Top()->GetObjects().size();
    m_Parts.Screen->PushScreenState(ScreenState::Notepad);
    Top()->AddObject(Top()->NewAreaObject("").release()); // queued until the scene's next update
    Advance(16);
    EXPECT_EQ(Top()->GetObjects().size(), objects);
    m_Parts.Screen->PopScreenState();
    Advance(16);
    EXPECT_EQ(Top()->GetObjects().size(), objects + 1);
}

TEST_F(GameWindow, AReplacedLevelAndAClosedWindowLeaveTheirScenesWithoutTheHooks)
{
    StartGame();
    TakeMarks();
    // The room's close event would mark "left room". Replacing the level twice and then closing
    // the window both take the room away, yet neither may run that command; only a change of scene
    // on the stack does, as the last part shows.
    ASSERT_TRUE(m_Game->StartLevel(*m_Quest.GetLevelRecord(1)));
    EXPECT_EQ(TopName(), "Yard");
    ASSERT_TRUE(m_Game->StartLevel(*m_Quest.GetLevelRecord(0)));
    Advance(16);
    EXPECT_THAT(TakeMarks(), IsEmpty());
    // The window goes in three steps: the manager gets another window, its update carries out the
    // change, and the reset gives up the reference the test still holds.
    m_WindowManager.SetWindow(nf::MakeRef<nf::gui::CBaseWindow>());
    m_WindowManager.Update();
    m_Game.reset();
    EXPECT_THAT(TakeMarks(), IsEmpty());

    // Leaving by the scene stack runs them.
    StartGame();
    m_Game->GetSceneStack().OpenSceneByName("Hall");
    Advance(16);
    ASSERT_TRUE(Settle());
    EXPECT_THAT(TakeMarks(), Contains("left room"));
}

TEST_F(GameWindow, WithoutALevelOnlyTheWindowRuns)
{
    LoadQuest({});
    MakeWindow();
    EXPECT_FALSE(m_Game->StartNewGame());
    // The window counts as started although the new game failed. From here on a frame, a click, a
    // move and a draw all have to get by without a level.
    EXPECT_TRUE(m_Game->IsStarted());
    EXPECT_THAT(FrameUpdates(), IsEmpty());
    Click({100, 100});
    MoveTo({200, 200});
    Draw();
    EXPECT_FALSE(m_Game->LoadGame());
    // The level-end walk of a quest without levels opens the options once, not every frame.
    m_Profiles->SetEndGameFlag(true);
    m_Game->LoadGame();
    Advance(16);
    Advance(16);
    EXPECT_THAT(TakeJournal("dialogs"), ElementsAre("dialogs options"));
}

TEST_F(GameWindow, RoutesClicksThroughThePartsInOrder)
{
    StartGame();
    TakeJournal();
    // The point hits the door. With no part taking the click it passes the screen, then the
    // minigames, and ends in the scene, whose command leaves the mark.
    Click({150, 150});
    ASSERT_TRUE(Settle());
    EXPECT_THAT(TakeJournal("screen click"), ElementsAre("screen click 150 150"));
    EXPECT_THAT(TakeJournal("minigames click"), ElementsAre("minigames click 150 150"));
    EXPECT_THAT(TakeMarks(), ElementsAre("door"));

    m_Parts.Minigames->ClickArea = {100, 100, 100, 100}; // a minigame's click never reaches the scene
    Click({150, 150});
    EXPECT_THAT(TakeMarks(), IsEmpty());
    // The minigames' area is still set, so both would take this click; that the minigames note
    // nothing proves the screen is asked first.
    m_Parts.Screen->ClickArea = {100, 100, 100, 100}; // nor does the screen's
    TakeJournal();
    Click({150, 150});
    EXPECT_THAT(TakeJournal("minigames click"), IsEmpty());
}

TEST_F(GameWindow, RoutesMovesThroughThePartsInOrderAndStopsAtTheScreen)
{
    StartGame();
    // The strip covers y 600 to 768. The point (150, 650) lies in it, so the screen takes the
    // move, and neither the minigames nor the hover, cursor and tooltip steps follow.
    m_Parts.Screen->MoveArea = {0, 600, 1024, 168};
    const auto moveTo = [&](nf::Point point) {
        TakeJournal();
        CPartsJournal::Instance().NoteFrames = true;
        MoveTo(point);
        CPartsJournal::Instance().NoteFrames = false;
        return TakeJournal();
    };
    EXPECT_THAT(moveTo({150, 150}), ElementsAre("screen move 150 150", "minigames move 150 150", "screen hover Room",
                                                "cursor update Room", "tooltip Room"));
    EXPECT_THAT(moveTo({150, 650}), ElementsAre("screen move 150 650 taken"));
}

TEST_F(GameWindow, TheDeveloperKeysAnswerADeveloperAtADebugLevelOnly)
{
    StartGame();
    // Takes the journal before the key and again after it, so the result holds only what this key
    // caused.
    const auto press = [&](int32_t key) {
        TakeJournal();
        PressKey(static_cast<nf::gui::KeyCode>(key));
        return TakeJournal();
    };
    // Two conditions guard the keys, developer mode and a debug level above 0. They are met one
    // after the other, to show that the first alone is not enough.
    EXPECT_THAT(press(10016), IsEmpty()) << "no developer";
    m_Game->SetDeveloperMode(true);
    EXPECT_THAT(press(10016), IsEmpty()) << "debug level 0";
    m_Application.DebugLevel = 1;
    EXPECT_THAT(press(10016), ElementsAre("hint ready"));
    EXPECT_THAT(press(10015), ElementsAre("map reveal"));
    EXPECT_THAT(press(10010), ElementsAre("cutscene stop"));
    // A click where the hidden-object group's "object" child is first met, column by column.
    TakeMarks();
    // The click found by this key has to land on the cup, at x 600 to 640 and y 300 to 340. The
    // command of its group then runs, and Settle lets it finish before the marks are taken.
    press(10017);
    ASSERT_TRUE(Settle());
    EXPECT_THAT(TakeMarks(), ElementsAre("cup"));
}

TEST_F(GameWindow, AClickOnTheSceneReleasesTheHeldItem)
{
    StartGame();
    // The door has commands for the shelf as the active object, so "shelf on door" is marked in
    // place of the plain "door", and the item is released without a bubble.
    m_Parts.Screen->Held.Object = Object("Room/shelf");
    TakeJournal();
    Click({150, 150});
    EXPECT_THAT(TakeMarks(), ElementsAre("shelf on door"));
    EXPECT_THAT(TakeJournal("held"), ElementsAre("held release Room/shelf"));
    EXPECT_THAT(TakeJournal("bubble"), IsEmpty());

    // An item that nothing there takes is released with a word of the bubble.
    m_Parts.Screen->Held.Path = "Hall/exit";
    Click({150, 150});
    EXPECT_THAT(TakeJournal("held"), ElementsAre("held release Hall/exit"));
    EXPECT_EQ(TakeJournal("bubble").size(), 1u);
}

TEST_F(GameWindow, ABusyLevelAnswersAClickWithAHeldItemByABubble)
{
    StartGame();
    StartBusy();
    // The bubble's text may be any of four, 215 to 218, so one click would show little. Eight
    // tries check that each choice stays in that range. The item is set anew every time because
    // the click releases it.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        m_Parts.Screen->Held.Path = "Hall/exit";
        TakeJournal();
        Click({150, 150});
        const std::vector<std::string> journal = TakeJournal();
        // Has to stop the test when it fails, since the entries are read by index below.
        ASSERT_EQ(journal.size(), 3u);
        EXPECT_EQ(journal[0], "screen click 150 150");
        EXPECT_THAT(journal[1],
                    AnyOf("bubble centred 215", "bubble centred 216", "bubble centred 217", "bubble centred 218"));
        EXPECT_EQ(journal[2], "held release Hall/exit");
    }
    // Without an item the click only passes.
    Click({150, 150});
    EXPECT_THAT(TakeJournal(), ElementsAre("screen click 150 150"));
    // The only mark is that of the command still waiting: none of the nine clicks on the door ran
    // anything.
    EXPECT_THAT(TakeMarks(), ElementsAre("wait busy"));
}

TEST_F(GameWindow, ACutsceneTakesEveryClickAndTheLevelEndTheScenes)
{
    StartGame();
    m_Parts.Cutscenes->Playing = true;
    TakeJournal();
    Click({150, 150});
    // The double click leaves no entry at all: the cutscene answers the single click, and no part
    // hears of the double one.
    m_WindowManager.OnMouseDoubleClick({150, 150}, 0);
    EXPECT_THAT(TakeJournal(), ElementsAre("cutscene click 150 150"));
    m_Parts.Cutscenes->Playing = false;

    m_Game->CompleteLevel();
    TakeJournal();
    Click({150, 150});
    // After the end of a level the screen still hears clicks, but the minigames and the scene no
    // longer do.
    EXPECT_THAT(TakeJournal(), ElementsAre("screen click 150 150"));
    EXPECT_THAT(TakeMarks(), IsEmpty());
}

TEST_F(GameWindow, HidesAndShowsObjectsByDifficultyAndProfile)
{
    struct Case
    {
        std::u16string Profile;
        uint16_t Difficulty;
        std::vector<std::string> Visible; ///< With the alpha override 100; the others of the rules have 0.
    };
    // Difficulty 0 shows the "light_" and "hog_" objects and difficulty 1 hides them. Apart from
    // that, one profile name, matched whole and by case, shows kage1 and kage3; kage2 is hidden in
    // every case.
    const Case cases[] = {
        {u"player", 0, {"light_lamp", "LIGHT_candle", "HOG_star", "hog_chest"}},
        {u"player", 1, {}},
        {u"qiwex82", 1, {"kage1", "kage3"}},
        {u"qiwex82", 0, {"light_lamp", "LIGHT_candle", "HOG_star", "hog_chest", "kage1", "kage3"}},
        {u"qiwex82x", 1, {}}, // a longer name is not the same
        {u"Qiwex82", 1, {}},
    };
    for (const Case& rule : cases)
    {
        // The profile is set before the game starts, because the rules are applied with the
        // profile and difficulty found then.
        SetProfile(rule.Profile, rule.Difficulty);
        StartGame();
        std::vector<std::string> visible;
        for (const char* name : kVisibilityObjects)
        {
            const float alpha = Object(std::string("Room/") + name)->GetAlpha();
            if (alpha == 100)
            {
                visible.emplace_back(name);
            }
            else if (std::string_view(name) != "Lighthouse" && std::string_view(name) != "Kage4")
            {
                EXPECT_EQ(alpha, 0) << name;
            }
        }
        EXPECT_EQ(visible, rule.Visible) << rule.Difficulty;
        // An alpha of -1 means that no override was set: the rules neither show nor hide these
        // two.
        EXPECT_EQ(Object("Room/Lighthouse")->GetAlpha(), -1);
        EXPECT_EQ(Object("Room/Kage4")->GetAlpha(), -1);
    }
}

TEST_F(GameWindow, EverySceneChangeEntersAndLeavesTwice)
{
    StartGame();
    qe::CScene* room = Top();
    // One opening enters the scene once for each of the two views, so the count is already 2 and
    // stops there. That is why the second opening of the room still leaves it at 2.
    EXPECT_EQ(room->GetVisits(), 2u); // the main view and the shadow view
    m_Game->GetSceneStack().OpenSceneByName("Hall");
    EXPECT_EQ(Top()->GetVisits(), 2u);
    m_Game->GetSceneStack().OpenSceneByName("Room");
    EXPECT_EQ(room->GetVisits(), 2u); // counted up to "more often"
}

TEST_F(GameWindow, AutosavesEveryFifteenSecondsOfGameTimeWhileIdle)
{
    StartGame();
    ASSERT_EQ(m_Game->GetSaveWriteCount(), 1);
    // The loop makes 149 steps of 100 ms, 14900 ms in all, which is just short of the 15 seconds.
    // The two steps after it pass the limit, and one write follows.
    for (int elapsed = 16; elapsed < 14900; elapsed += 100)
        Advance(100);
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 1);
    Advance(100);
    Advance(100);
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 2);
    EXPECT_GT(m_Game->GetAutosaveCountdown(), 14000);

    // A running command holds the write back until it ends.
    StartBusy();
    // These 16 seconds are longer than the interval, so a write is due while the command still
    // waits. It is not dropped: it comes once EndBusy has let the command finish.
    for (int elapsed = 0; elapsed < 16000; elapsed += 100)
        Advance(100);
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 2);
    EndBusy();
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 3);
}

TEST_F(GameWindow, WritesNothingBeforeTheFirstCaptureOrWithoutAProfile)
{
    MakeWindow();
    m_Game->WriteSaveFile();
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 0);
    // Without a profile a new game still starts, but it writes no saved game.
    m_Profiles->SetCurrentProfile(nullptr);
    ASSERT_TRUE(m_Game->StartNewGame());
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 0);
}

TEST_F(GameWindow, TheGameWindowIsForgottenWhenItGoes)
{
    MakeWindow();
    ASSERT_TRUE(m_Game->StartNewGame());
    m_WindowManager.SetWindow(nf::MakeRef<nf::gui::CBaseWindow>());
    m_WindowManager.Update();
    m_Game.reset();
    EXPECT_EQ(GetGameWindow(), nullptr);

    // Each constructor publishes its own window, so the second replaces the first. A window that
    // goes clears the published pointer only if it is the one published.
    auto first = nf::MakeRef<CGameWindow>(&m_Quest);
    auto second = nf::MakeRef<CGameWindow>(&m_Quest);
    EXPECT_EQ(GetGameWindow(), second.get());
    first.reset(); // an older window leaves the newer one published
    EXPECT_EQ(GetGameWindow(), second.get());
}

TEST_F(GameWindow, TheLevelEndMovesToTheNextLevelThenTheCredits)
{
    StartGame();
    m_Profiles->SetEndGameFlag(true);
    // A load that finds no saved game still takes the level-end flag from the profile.
    ForgetTheSave();
    // The load reports failure, yet the level counts as ended. The next frame, not the load
    // itself, then moves on to level "two".
    EXPECT_FALSE(m_Game->LoadGame());
    ASSERT_TRUE(m_Game->IsLevelEnded());
    TakeJournal();
    Advance(16);
    EXPECT_FALSE(m_Game->IsLevelEnded());
    EXPECT_EQ(m_Game->GetLevel()->GetName().GetView(), "two");
    EXPECT_EQ(TopName(), "Yard");

    // The profile's flag is still up from before, so this load ends level "two" as well. No level
    // follows it, and the same step in the frame leads to the credits.
    ForgetTheSave();
    EXPECT_FALSE(m_Game->LoadGame());
    TakeJournal();
    Advance(16); // the last level: the credits
    EXPECT_THAT(TakeJournal(), ElementsAre("credits start menu", "screen push 6"));
    EXPECT_TRUE(m_Profiles->GetEndGameFlag());
    EXPECT_EQ(m_Parts.Screen->GetScreenState(), ScreenState::Credits);
}

TEST_F(GameWindow, ANextLevelThatCannotStartIsReportedAndTheLevelStaysEnded)
{
    // Level "bare" has no scene, so the step after "one" finds a next level but cannot start it.
    // That has to be told apart from having no next level, which would bring the credits.
    LoadQuest(
        {{"one", {{"Room", "R1", qe::SceneStart, {1024, 768}, Area("door", {100, 100, 100, 100}), ""}}}, {"bare", {}}});
    StartGame();
    m_Profiles->SetEndGameFlag(true);
    ForgetTheSave();
    EXPECT_FALSE(m_Game->LoadGame());
    ASSERT_TRUE(m_Game->IsLevelEnded());
    Advance(16);
    EXPECT_EQ(m_Log.Count("caption: Error\nmessage: Error while initializing the next level."), 1);
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_NE(m_Parts.Screen->GetScreenState(), ScreenState::Credits) << "not the end of the game";
}

TEST_F(GameWindow, LoadingResumesInTheSavedMainSceneAlone)
{
    StartGame();
    m_Game->GetSceneStack().OpenSceneByName("Hall");
    // The close-up is a mini scene on top of the hall. Only the main scene under it goes into the
    // saved game, so the load ends in the hall.
    m_Game->GetSceneStack().OpenSceneByName("Closeup"); // not kept
    ASSERT_TRUE(m_Game->SaveState());
    m_Game->WriteSaveFile();
    // With the flag up the load would resume in the credits, as the second half of the test shows.
    m_Profiles->SetEndGameFlag(false);

    MakeWindow();
    TakeJournal();
    ASSERT_TRUE(m_Game->LoadGame());
    EXPECT_TRUE(m_Game->IsStarted());
    EXPECT_FALSE(m_Game->IsLevelEnded());
    EXPECT_EQ(TopName(), "Hall");
    EXPECT_THAT(TakeJournal("screen load"), ElementsAre("screen load"));
    EXPECT_EQ(m_Parts.Screen->GetScreenState(), ScreenState::Scene);

    // A finished game resumes in the credits.
    m_Profiles->SetEndGameFlag(true);
    MakeWindow();
    ASSERT_TRUE(m_Game->LoadGame());
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_EQ(m_Parts.Screen->GetScreenState(), ScreenState::Credits);
}

TEST_F(GameWindow, LoadOrNewGameLoadsTheSavedGameOrStartsANewOneAtTheNextFrame)
{
    MakeWindow();
    // The load is tried at once, but a new game is only noted down and started by the next frame.
    // A load that succeeds must leave no such note, or the frame after it would put the room in
    // place of the hall.
    m_Game->LoadOrNewGame();
    EXPECT_EQ(m_Game->GetLevel(), nullptr) << "no saved game: the new game waits for the frame";
    Advance(16);
    EXPECT_EQ(TopName(), "Room");
    m_Game->GetSceneStack().OpenSceneByName("Hall");
    ASSERT_TRUE(m_Game->SaveState());
    m_Game->WriteSaveFile();

    MakeWindow();
    m_Game->LoadOrNewGame();
    EXPECT_EQ(TopName(), "Hall");
    Advance(16);
    EXPECT_EQ(TopName(), "Hall") << "a loaded game is not replaced";
}

TEST_F(GameWindow, TheEditorEntryStartsALevelAtASceneAndSavesNothing)
{
    MakeWindow();
    EXPECT_TRUE(m_Game->InitFromEditor("one", "Hall"));
    EXPECT_TRUE(m_Game->IsStarted());
    EXPECT_EQ(TopName(), "Hall");
    Advance(16);
    // A window started from the editor answers a capture with success but keeps nothing, so the
    // write after it has nothing to write and the player's saved game stays untouched.
    EXPECT_TRUE(m_Game->SaveState()) << "capturing reports success";
    m_Game->WriteSaveFile();
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 0);
    std::u16string path;
    ASSERT_TRUE(GetSavedGamePath(*m_Profiles, path));
    EXPECT_FALSE(std::filesystem::exists(nf::core::WideToUtf8(path)));

    // The first pair names a known level with an unknown scene, the second an unknown level. Both
    // are refused with the same message, which names level and scene.
    for (const auto& [level, scene] : {std::pair{"one", "Nowhere"}, std::pair{"three", "Room"}})
    {
        SCOPED_TRACE(level);
        MakeWindow();
        EXPECT_FALSE(m_Game->InitFromEditor(level, scene));
        EXPECT_TRUE(m_Log.Contains(std::string("caption: Error\nmessage: Can't start level '") + level +
                                   "' at scene '" + scene + "'."));
    }
}

TEST_F(GameWindow, ATutorialAtTheTableResumesWithTheTableOpen)
{
    LoadQuest({{"one",
                {{"Bedroom", "B1", qe::SceneStart, {1024, 768}, Area("bed", {0, 0, 50, 50}), ""},
                 {"Bedroom_Closeup_Table", "T1", qe::SceneMini, {494, 502}, "", ""}}}});
    StartGame();
    m_Game->WriteSaveFile();
    MakeWindow();
    // Set on the new window's screen before the load. The saved scene is the bedroom, since
    // close-ups are not kept, so it is the tutorial's step that opens the table again.
    m_Parts.Screen->Tutorial.Step = 2;
    ASSERT_TRUE(m_Game->LoadGame());
    EXPECT_EQ(TopName(), "Bedroom_Closeup_Table");
}

TEST_F(GameWindow, AResumedGameBacksUpOnlyTheFileThatLoadedWhole)
{
    StartGame();
    m_Game->GetSceneStack().OpenSceneByName("Hall");
    ASSERT_TRUE(m_Game->SaveState());
    // The start of the game wrote the room and this write adds the hall, so the saved game now
    // holds the hall and its backup the room.
    m_Game->WriteSaveFile();
    std::u16string path;
    ASSERT_TRUE(GetSavedGamePath(*m_Profiles, path));
    const std::string save = nf::core::WideToUtf8(path);
    const std::string backup = save + ".bp";
    const std::string loaded = nf::test::ReadFile(save);
    ASSERT_NE(nf::test::ReadFile(backup), loaded);

    // The file that loaded is the previous one of the first write.
    MakeWindow();
    ASSERT_TRUE(m_Game->LoadGame());
    m_Game->GetSceneStack().OpenSceneByName("Room");
    ASSERT_TRUE(m_Game->SaveState());
    // The hall's file loaded whole, so this write moves it to the backup and puts the room in its
    // place.
    m_Game->WriteSaveFile();
    EXPECT_EQ(nf::test::ReadFile(backup), loaded);

    // A file refused late: the game goes on from the backup, whose place the refused file never takes, not even
    // when the write of the file then fails (a folder in the way of its temporary file).
    const std::string good = nf::test::ReadFile(backup);
    std::string damaged = nf::test::ReadFile(save);
    // Flips one bit and keeps the length, so the damage does not show in the size of the file.
    damaged[204] ^= 1;
    nf::test::WriteFile(save, damaged);
    MakeWindow();
    ASSERT_TRUE(m_Game->LoadGame());
    ASSERT_TRUE(m_Game->SaveState());
    // A folder under the temporary file's name makes the write fail. The count stays 0 and the
    // backup keeps the hall, the only state that can still be loaded.
    ASSERT_TRUE(std::filesystem::create_directory(save + ".tmp"));
    m_Game->WriteSaveFile();
    EXPECT_EQ(m_Game->GetSaveWriteCount(), 0);
    EXPECT_EQ(nf::test::ReadFile(backup), good);
    MakeWindow();
    EXPECT_TRUE(m_Game->LoadGame()) << "the backup still loads";
}

TEST_F(GameWindow, CompletingALevelEndsTheGame)
{
    StartGame();
    TakeJournal();
    // Goes to the credits at once even though level "two" is still to come. The flag is set in the
    // profile too, so a later load finds the game finished.
    m_Game->CompleteLevel();
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_TRUE(m_Profiles->GetEndGameFlag());
    EXPECT_THAT(TakeJournal(), ElementsAre("credits start menu", "screen push 6"));
}

TEST_F(GameWindow, TheFinishedGamesFlagReachesTheProfileFileAtOnce)
{
    // Nothing quits the game here: what the file says is what a kill at this moment would leave.
    const auto profileFile = [this] {
        return nf::test::ReadFile("saves/" + std::string(m_Profiles->GetCurrentProfile()->Uid.GetText()) + ".prf");
    };
    StartGame();
    m_Game->CompleteLevel();
    EXPECT_THAT(profileFile(), testing::HasSubstr("endGame=\"true\""));

    // A new game after the finished one clears it on disk as well, once its own save is written.
    MakeWindow();
    ASSERT_TRUE(m_Game->StartNewGame());
    EXPECT_THAT(profileFile(), testing::HasSubstr("endGame=\"false\""));
}

TEST_F(GameWindow, ShowsTheCreditsInAFreshWindow)
{
    MakeWindow();
    TakeJournal();
    // No level was ever started in this window, so the frame and the draw have to work from the
    // credits alone. The state is pushed before the credits start, the other way round than at the
    // end of a level.
    m_Game->ShowCredits(true);
    EXPECT_TRUE(m_Game->IsStarted());
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_THAT(TakeJournal(), ElementsAre("screen push 6", "credits start resume"));
    EXPECT_THAT(FrameUpdates(), ElementsAre("credits resume", "screen update"));
    Draw();
}

TEST_F(GameWindow, AFadeDarkensOpensThePendingSceneAndBrightensWhileInputIsRefused)
{
    StartGame();
    // The screen is the first part to hear a click in play, so a journal without its entry means
    // that the window refused the click before any part saw it.
    const auto clickReachesTheScreen = [this] {
        TakeJournal();
        Click({150, 150});
        return !TakeJournal("screen click").empty();
    };
    const auto overlay = [this] {
        for (const nf::test::DrawnQuad& quad : Draw())
        {
            // Black over the whole screen (the renderer shifts it by half a pixel and clips it to the screen).
            if ((quad.Tint.ToArgb() & 0xFFFFFF) == 0 && quad.Bounds.X < 1 && quad.Bounds.Y < 1 &&
                quad.Bounds.Width >= 1024 && quad.Bounds.Height >= 768)
                return static_cast<int>(quad.Tint.A);
        }
        return 0;
    };
    m_Game->FadeToScene(100, "Hall");
    EXPECT_FALSE(clickReachesTheScreen()) << "refused while the fade waits";
    struct Step
    {
        // The time to advance in ms; the alpha and the top scene are those expected after it.
        int Ms;
        int32_t Alpha;
        const char* Top;
    };
    // The fade-out starts once the delay is used up, then 300 ms to black, the scene, and 300 ms back.
    for (const Step& step : {Step{50, 0, "Room"}, Step{50, 0, "Room"}, Step{150, 127, "Room"}, Step{150, 255, "Hall"},
                             Step{150, 127, "Hall"}})
    {
        SCOPED_TRACE(step.Alpha);
        Advance(step.Ms);
        EXPECT_EQ(m_Game->GetFadeAlpha(), step.Alpha);
        EXPECT_EQ(TopName(), step.Top);
        EXPECT_EQ(overlay(), step.Alpha);
    }
    EXPECT_FALSE(clickReachesTheScreen()) << "refused while fading";
    Advance(150);
    EXPECT_EQ(m_Game->GetFadeAlpha(), 0);
    EXPECT_EQ(overlay(), 0);
    EXPECT_TRUE(clickReachesTheScreen());
}

TEST_F(GameWindow, TheOptionsSaveAndPauseTheSounds)
{
    StartGame();
    // The start of the game has already written once, so the count is compared with what it was
    // before the options.
    const int writes = m_Game->GetSaveWriteCount();
    m_Calls.Take();
    m_Game->OpenOptions();
    EXPECT_EQ(m_Game->GetSaveWriteCount(), writes + 1);
    EXPECT_THAT(m_Calls.Take(), ElementsAre("pause_all"));
    ASSERT_TRUE(m_Game->GetModalWindow());
    EXPECT_EQ(m_Game->GetModalWindow()->GetName().GetView(), "options");
    // The dim goes over the scene, under the options.
    bool dimmed = false;
    for (const nf::test::DrawnQuad& quad : Draw())
        dimmed |= quad.Tint.ToArgb() == 0x80000000 && quad.Bounds.Width >= 1023;
    EXPECT_TRUE(dimmed);
}

TEST_F(GameWindow, TheMenuButtonOpensTheOptionsOrAfterTheEndTheMainMenu)
{
    StartGame();
    m_Calls.Take();
    m_Game->OnMenuButton("released");
    // Only "pressed" counts: two events, but one click sound and one options window.
    m_Game->OnMenuButton("pressed");
    EXPECT_THAT(m_Calls.TakePlayed(), ElementsAre("click"));
    EXPECT_THAT(TakeJournal("dialogs"), ElementsAre("dialogs options"));

    m_Game->CloseModal();
    // The journal's dialogs keep this flag until it is cleared, so it is put down by hand along
    // with the modal window.
    m_Parts.Dialogs->OptionsOpen = false;
    m_Game->CompleteLevel();
    m_Game->OnMenuButton("pressed");
    EXPECT_THAT(TakeJournal("dialogs"), ElementsAre("dialogs main_menu"));
    EXPECT_TRUE(m_Game->HasAnyFlag(nf::gui::kWidgetClosed));
}

TEST_F(GameWindow, TheMenuButtonWidgetAfterTheEndLeavesNoOptionsPauseBehind)
{
    StartGame();
    m_Game->CompleteLevel();
    const auto button = nf::MakeRef<nf::gui::CBaseWindow>(nf::Name("menu_button"));
    // The event comes in by the widget's name and opens the options first, even after the end. The
    // flag they raise has to be cleared before the main menu, because while it is up a frame stops
    // after the window's own update.
    m_Game->OnEvent("pressed", button.get());
    EXPECT_THAT(TakeJournal("dialogs"),
                ElementsAre("dialogs options", "dialogs clear_options_open", "dialogs main_menu"));
    EXPECT_FALSE(m_Parts.Dialogs->OptionsOpen);
    EXPECT_TRUE(m_Game->HasAnyFlag(nf::gui::kWidgetClosed));
}

TEST_F(GameWindow, TheTutorialModeWindowOnlyInComfortDifficulty)
{
    StartGame();
    // Difficulty 1 opens nothing; 0 is the one that gets the window.
    SetProfile(u"player", 1);
    m_Game->ShowTutorialModeWindow();
    EXPECT_FALSE(m_Game->GetModalWindow());
    SetProfile(u"player", 0);
    m_Game->ShowTutorialModeWindow();
    ASSERT_TRUE(m_Game->GetModalWindow());
    EXPECT_EQ(m_Game->GetModalWindow()->GetName().GetView(), "tutorial_mode");
}

TEST_F(GameWindow, OpensTheFrontEndsOwnDialogs)
{
    // Has to come before StartGame, since the window makes its parts when it is constructed.
    SetGamePartsFactory({}); // the game's own parts, as far as they exist
    StartGame();
    EXPECT_NE(dynamic_cast<CCursorKinds*>(&m_Game->GetCursorKinds()), nullptr);
    EXPECT_NE(dynamic_cast<CMinigameManager*>(&m_Game->GetMinigameManager()), nullptr);
    EXPECT_NE(dynamic_cast<CCutscenePlayer*>(&m_Game->GetCutscenePlayer()), nullptr);
    EXPECT_FALSE(m_Game->IsCutscenePlaying());
    m_Game->OpenOptions();
    ASSERT_TRUE(dynamic_cast<COptionsWindow*>(m_Game->GetModalWindow().get()));
    EXPECT_TRUE(g_OptionsWindowOpen);
    // Takes down the global flag that the open options had raised, so that the pause ends with
    // them.
    m_Game->ClearPause();
    EXPECT_FALSE(g_OptionsWindowOpen);
    m_Game->ShowTeaWindow();
    EXPECT_TRUE(dynamic_cast<CTeaWindow*>(m_Game->GetModalWindow().get()));
    m_Game->ShowTutorialModeWindow();
    EXPECT_TRUE(dynamic_cast<CTutorialModeWindow*>(m_Game->GetModalWindow().get()));
}

TEST_F(GameWindow, TheOptionsOpenedFromTheGameOfferTheMainMenu)
{
    nf::test::WriteFile("properties/gui.xml",
                        "<?xml version='1.0'?><GUI><window id='options_window' width='300' height='200'>"
                        "<button_widget id='main_menu_button' width='100' height='40'/></window></GUI>");
    // The description has to be loaded before the options window is made, as its button comes from
    // there.
    LoadGuiDescription();
    SetGamePartsFactory({});
    StartGame();
    m_Game->OpenOptions();
    const nf::gui::WindowPtr options = m_Game->GetModalWindow();
    ASSERT_TRUE(dynamic_cast<COptionsWindow*>(options.get()));
    const nf::gui::WidgetPtr button = options->FindChild("main_menu_button", true);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetFlags() & (nf::gui::kWidgetHidden | nf::gui::kWidgetDisabled), 0u)
        << "showing the options hides the button; the game window shows it again";
}

TEST_F(GameWindow, GoesOnWithoutTheFrontEndsWindowsAndSaysSoOnce)
{
    StartGame();
    m_Parts.Dialogs->MakesNone = true;
    // Each window is asked for twice, so that the count of 1 below shows the second failure
    // staying silent.
    m_Game->OpenOptions();
    m_Game->OpenOptions();
    m_Game->ShowTeaWindow();
    m_Game->ShowTeaWindow();
    EXPECT_FALSE(m_Game->GetModalWindow());
    // The options that were never made must not leave the game paused: the click still reaches the
    // door, and a frame and a draw still run.
    Click({150, 150});
    ASSERT_TRUE(Settle());
    Advance(16);
    Draw();
    EXPECT_THAT(TakeMarks(), ElementsAre("door"));
    EXPECT_EQ(m_Log.Count("The game goes on without its options window."), 1);
    EXPECT_EQ(m_Log.Count("The game goes on without its tea window."), 1);
}

} // namespace
} // namespace game::test
