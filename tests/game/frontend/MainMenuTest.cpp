/*
 * Tests the main menu as the player meets it: the logos at start-up, the choice of a profile, the
 * buttons and the background. Start takes the stored profiles, the attributes of the settings,
 * whether the logos are shown and the command line. Without logos a stored profile is current when
 * Start returns; with them that waits until the splash is over, so those tests let 8100 ms pass
 * first. Calls to the game and the audio gather in one list that TakeCalls empties, so a test
 * takes them once after Start to leave out those of the start-up.
 */
#include "game/frontend/MainMenuWindow.h"

#include "engine/gui/EditWidget.h"
#include "engine/gui/LabelWidget.h"
#include "game/frontend/Branch.h"
#include "game/frontend/MainMenuHook.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/ProfileManager.h"
#include "game/frontend/ProfileWindows.h"
#include "game/frontend/SmallDialogs.h"
#include "game/frontend/WindowPreviewer.h"
#include "sound/AudioManager.h"
#include "tests/game/frontend/MenuTest.h"
#include "tests/support/Printers.h"

#include <gmock/gmock.h>

namespace game::test
{
namespace
{

using namespace nf;
using namespace nf::gui;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kPreviewShowcase[] = {"game", "-widget_id", "showcase", "-widget_template", "dialog"};

class MainMenu : public CMenuTest
{
protected:
    // Null when another kind of window is shown. The helpers that go through it need the menu to
    // be there.
    CMainMenuWindow* GetMenu() const { return dynamic_cast<CMainMenuWindow*>(GetWindow()); }
    CProfileManager& Profiles() const { return *CProfileManager::Instance(); }
    std::u16string GetGreeting() const
    {
        // The cast to a reference throws when the widget is not a label, so a wrong type fails the
        // test at once.
        return dynamic_cast<CLabelWidget&>(*GetMenu()->FindChild(Name("welcome_label"), true)).GetText();
    }
    static float GetGroupVolume(const char* group)
    {
        return sound::CAudioManager::Instance().GetGroupVolume(Name(group));
    }
};

TEST_F(MainMenu, StartUpBuildsAFirstMenuThenTheOneWithTheSplash)
{
    Start({}, "", /*withLogos=*/true);
    EXPECT_THAT(TakeCalls(), ElementsAre("StopAll 0", "StopAll 0")) << "both menus were built";
    CMainMenuWindow* menu = GetMenu();
    ASSERT_TRUE(menu);
    // The menu that shows the splash takes the flag down, so menus made later open without it.
    EXPECT_FALSE(g_ShowLogoSplash);
    EXPECT_TRUE(menu->IsSplashRunning());
    const auto& children = menu->GetChildren();
    ASSERT_FALSE(children.empty());
    auto* splash = dynamic_cast<CBranch*>(children.front().get());
    ASSERT_TRUE(splash) << "the splash is in front of every other child";
    // The highest value of 32 bits, so no layer number can lie above the splash.
    EXPECT_EQ(splash->GetLayer(), 0xFFFFFFFFu);
    EXPECT_EQ(splash->GetSize(), Vector2(1024, 768));
    EXPECT_FALSE(g_ProfileChosen);
}

TEST_F(MainMenu, ThePreviewersArgumentsWin)
{
    Start({}, "", false, kPreviewShowcase);
    EXPECT_TRUE(dynamic_cast<CWindowPreviewer*>(GetWindow()));
    EXPECT_THAT(TakeCalls(), ElementsAre("StopAll 0")) << "only the first menu was built";
    EXPECT_TRUE(g_ShowLogoSplash) << "no menu took the flag";
}

TEST_F(MainMenu, WithoutAProfileTheSplashEndsInTheFirstProfileDialog)
{
    Start({}, "", /*withLogos=*/true);
    TakeCalls();
    EXPECT_FALSE(dynamic_cast<CNewProfileWindow*>(GetMenu()->GetModalWindow().get()));
    Run(8100); // Two logos of 4 s each.
    EXPECT_FALSE(GetMenu()->IsSplashRunning());
    auto* dialog = dynamic_cast<CNewProfileWindow*>(GetMenu()->GetModalWindow().get());
    ASSERT_TRUE(dialog);
    EXPECT_THAT(TakeCalls(), ElementsAre("play click in sound")) << "the dialog clicks as it opens";
    EXPECT_EQ(GetGreeting(), u"");
    EXPECT_FALSE(g_ProfileChosen);
    // The dialog offers a name. Typing replaces it: the profile below is "Mira" and not
    // "PlayerMira".
    EXPECT_EQ(Find<CEditWidget>("edit")->GetText(), u"Player");

    Type(u"Mira");
    Click("ok");
    EXPECT_FALSE(GetMenu()->GetModalWindow());
    ASSERT_EQ(Profiles().GetProfileCount(), 1u);
    EXPECT_EQ(Profiles().GetCurrentProfileName(), u"Mira");
    EXPECT_EQ(GetGreeting(), u"Mira");
    EXPECT_TRUE(g_ProfileChosen);
}

TEST_F(MainMenu, AfterTheSplashTheStoredProfileBecomesCurrentWithItsVolumes)
{
    // Bob is the second profile and has no music volume of his own, so a mix-up with Ann's values
    // would show.
    Start({{"aaaa0001", "Ann", "sound_vol='30' music_vol='20'"}, {"bbbb0002", "Bob", "sound_vol='55'"}},
          "current_profile_uid='bbbb0002'", /*withLogos=*/true);
    // The greeting already follows the stored uid, before the profile becomes current and its
    // volumes are applied.
    EXPECT_EQ(GetGreeting(), u"Bob");
    EXPECT_NE(GetGroupVolume("sound"), 55) << "not applied while the splash runs";
    EXPECT_FALSE(g_ProfileChosen);
    Run(8100);
    EXPECT_EQ(Profiles().GetCurrentProfileName(), u"Bob");
    EXPECT_EQ(GetGroupVolume("sound"), 55);
    // The default, since Bob's file gives none; Ann's would be 20.
    EXPECT_EQ(GetGroupVolume("music"), 70);
    EXPECT_TRUE(g_ProfileChosen);
    EXPECT_FALSE(GetMenu()->GetModalWindow());
}

TEST_F(MainMenu, AStoredUidThatMatchesNoneMakesTheFirstProfileCurrent)
{
    // A uid without a profile may not leave the player with none, and it may not bring up the
    // first profile dialog either, as one profile exists.
    Start({{"aaaa0001", "Ann", "sound_vol='30' music_vol='20'"}}, "current_profile_uid='zzzz9999'");
    EXPECT_EQ(Profiles().GetCurrentProfileName(), u"Ann");
    EXPECT_EQ(GetGroupVolume("sound"), 30);
    EXPECT_EQ(GetGroupVolume("music"), 20);
    EXPECT_EQ(GetGreeting(), u"Ann");
}

struct EasterEggCase
{
    std::string Name;
    bool On;
};

class MainMenuEasterEgg : public MainMenu, public testing::WithParamInterface<EasterEggCase>
{
};

TEST_P(MainMenuEasterEgg, TakesTheExactNameOnceAProfileIsChosen)
{
    // The logos give the test a moment in which the name is stored but no profile has been chosen.
    Start({{"aaaa0001", GetParam().Name, ""}}, "current_profile_uid='aaaa0001'", /*withLogos=*/true);
    EXPECT_FALSE(GetMenu()->IsEasterEggOn()) << "not before a profile is chosen";
    Run(8100);
    EXPECT_EQ(GetMenu()->IsEasterEggOn(), GetParam().On);
    EXPECT_EQ(GetMenu()->GetBackground().GetName(), GetParam().On ? "main_menu1" : "main_menu");
}

// The near misses are one letter longer, different in case and one letter shorter, so neither a
// prefix nor a comparison without case would pass. The index makes the test names, as in "Case0".
INSTANTIATE_TEST_SUITE_P(Names, MainMenuEasterEgg,
                         testing::Values(EasterEggCase{"qiwex82", true}, EasterEggCase{"qiwex82x", false},
                                         EasterEggCase{"Qiwex82", false}, EasterEggCase{"qiwex8", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MainMenu, TheEasterEggFollowsARenameInTheList)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    EXPECT_FALSE(GetMenu()->IsEasterEggOn());
    Click("change_player_button");
    Click("rename");
    Type(u"qiwex82");
    // The first "ok" closes the name dialog, the second the list of profiles. The menu is checked
    // after both.
    Click("ok");
    Click("ok");
    EXPECT_TRUE(GetMenu()->IsEasterEggOn());
}

TEST_F(MainMenu, PlayWithASavedGameOpensTheGameWindowWithoutAClick)
{
    // Declared before Start, so that this game stands behind the menu by the time Play is clicked.
    CLoadingGameServices game{m_Calls};
    // Makes the loading succeed; the next test leaves it out and gets the way to a new game.
    game.Loads = true;
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    TakeCalls();
    Click("play_button");
    EXPECT_THAT(TakeCalls(), ElementsAre("create window", "load"));
    EXPECT_TRUE(Profiles().GetStartFlag());
    EXPECT_EQ(GetWindow(), &game.GetGameSession()->GetWindow());
}

TEST_F(MainMenu, PlayWithoutASavedGameClicksAndAsksForTheDifficultyOfANewGame)
{
    CLoadingGameServices game{m_Calls};
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    CMainMenuWindow* menu = GetMenu();
    TakeCalls();
    Click("play_button");
    // The game window is created before loading is tried. When that fails the menu stays the shown
    // window, and just then the click is heard.
    EXPECT_THAT(TakeCalls(), ElementsAre("create window", "load", "play click in sound"));
    EXPECT_TRUE(Profiles().GetStartFlag());
    EXPECT_TRUE(dynamic_cast<CDifficultyWindow*>(GetTopmost()));
    EXPECT_EQ(GetWindow(), menu);

    Click("ok_button");
    // A second "create window" shows that the one from the failed attempt is not used again.
    EXPECT_THAT(TakeCalls(), ElementsAre("play click in sound", "create window", "start new game"));
    EXPECT_EQ(GetWindow(), &game.GetGameSession()->GetWindow()) << "a fresh game window";
}

TEST_F(MainMenu, PlayWithoutAGameOnlyLogs)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    CMainMenuWindow* menu = GetMenu();
    Click("play_button");
    EXPECT_EQ(GetWindow(), menu);
    EXPECT_TRUE(m_Log.Contains("There is no game to play"));
}

TEST_F(MainMenu, OptionsClicksAndOpensInItsMenuFormAndQuitAsksSilently)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    TakeCalls();
    Click("options_button");
    EXPECT_THAT(TakeCalls(), testing::Contains("play click in sound"));
    auto* options = dynamic_cast<COptionsWindow*>(GetTopmost());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->GetParent(), GetMenu());
    // The options have to be gone before the next click, which looks for the quit button in the
    // menu.
    GetMenu()->CloseModal();
    Run();

    Click("quit_button");
    // The list was last emptied before the options were closed, so closing them must not add a
    // call either.
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_TRUE(dynamic_cast<CQuitWindow*>(GetTopmost()));
}

TEST_F(MainMenu, TheWindowsThatLeadBackMakeThisMenu)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    const WindowPtr menu = CreateMainMenuWindow(/*playBackground=*/true);
    auto* created = dynamic_cast<CMainMenuWindow*>(menu.get());
    ASSERT_TRUE(created);
    EXPECT_FALSE(created->IsSplashRunning());
    // A copy of the position from before the menu is shown, to measure the drift against.
    const Vector2 start = created->GetBackground().FindLayer("far_cloud")->GetPosition();
    m_Game->SetWindow(menu);
    Run(2000);
    EXPECT_GT(created->GetBackground().FindLayer("far_cloud")->GetPosition().X, start.X + 40) << "it plays";
}

TEST_F(MainMenu, EnteringTheMenuStopsEverySound)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    TakeCalls();
    m_Game->SetWindow(MakeRef<CMainMenuWindow>());
    // Checked before any pass of the loop, so the sounds stop at once and not with the next frame.
    EXPECT_THAT(TakeCalls(), ElementsAre("StopAll 0"));
    Run();
    EXPECT_FALSE(GetMenu()->IsSplashRunning()) << "only the start-up's menu shows the splash";
}

TEST_F(MainMenu, TheBackgroundPlaysOnlyOnceTheSplashIsOver)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'", /*withLogos=*/true);
    // Asks for the menu anew on every call and returns a copy, so earlier positions do not change
    // with the layer.
    const auto layerPosition = [&](const char* layer) {
        return GetMenu()->GetBackground().FindLayer(layer)->GetPosition();
    };
    const Vector2 still = layerPosition("far_cloud");
    // Half of the splash, two logos of 4 s, has passed, and the cloud must not have moved at all.
    Run(4000);
    EXPECT_EQ(layerPosition("far_cloud"), still);
    // 4000 + 4100 = 8100 ms, just past the second logo, so the drift is measured from about where
    // it begins.
    Run(4100);
    const Vector2 start = layerPosition("far_cloud");
    Run(2000);
    EXPECT_GT(layerPosition("far_cloud").X, start.X + 40) << "the cloud drifts";
}

} // namespace
} // namespace game::test
