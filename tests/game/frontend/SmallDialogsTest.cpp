/*
 * Checks the small dialogs of the front end (difficulty, quit, tutorial, tea, damaged profile,
 * generic, credits) by what they do to the profile, the opener and the game window. Each test
 * calls Start, opens a dialog over the host window or a fake game window, clicks, and compares the
 * calls recorded by the fakes. TakeCalls empties that record, so its place decides which calls a
 * check sees. Many tests hide the opener by hand first, to see that the closing dialog shows it
 * again. Some replace the GUI description or remove the game services to see how the dialogs
 * manage without them.
 */
#include "game/frontend/SmallDialogs.h"

#include "engine/core/TextConversion.h"
#include "game/frontend/GuiDescription.h"
#include "tests/game/frontend/FrontEndTest.h"

namespace game
{
namespace
{

using namespace nf;
using nf::gui::CCheckboxWidget;
using testing::ElementsAre;
using testing::IsEmpty;

// The record's entry for a button's click. Its presence or absence is part of what the tests fix,
// as not every dialog button makes a sound.
const std::string kClick = "play click in sound";

class SmallDialogs : public test::CFrontEndTest
{
protected:
    bool IsChecked(const Name& id) const { return Control<CCheckboxWidget>(id).IsChecked(); }

    // Reads the file and not the manager, so a changed value is found here only once the profile
    // has been saved.
    std::string ProfileFile() const
    {
        return nf::test::ReadFile(GetSavesFolder() + "/" + std::string(Profiles().GetCurrentProfile()->Uid.GetText()) +
                                  ".prf");
    }

    /// A fake game window as the application's window.
    test::CFakeGameWindow& ShowGameWindow()
    {
        // The frame comes before the record is emptied, so neither the window's creation nor its
        // first frame shows up in a test's own checks. The newest fake window is returned; the
        // services keep it.
        m_Game->SetWindow(m_Services.CreateGameWindow());
        Frame();
        TakeCalls();
        return *m_Services.GetWindows().back();
    }

    void QuitOverTheGame(bool tutorialRunning);

    // A counted reference, which keeps the options window usable while the test sends it events
    // directly.
    boost::intrusive_ptr<COptionsWindow> m_Options;
};

// Difficulty 1 is the challenge box and 0 the comfort box.
TEST_F(SmallDialogs, TheDifficultyAlwaysHasExactlyOneBoxChecked)
{
    Start();
    Profiles().SetDifficulty(1);
    Open(MakeRef<CDifficultyWindow>());
    EXPECT_FALSE(IsChecked("comfort_checkbox"));
    EXPECT_TRUE(IsChecked("challenge_checkbox"));
    EXPECT_THAT(TakeCalls(), IsEmpty());

    // Each box is clicked twice in a row. The second click lands on a box already checked and must
    // not clear it, or none would be left.
    for (const char* box : {"comfort_checkbox", "comfort_checkbox", "challenge_checkbox", "challenge_checkbox"})
    {
        SCOPED_TRACE(box);
        Click(box);
        EXPECT_EQ(IsChecked("comfort_checkbox"), std::string_view(box) == "comfort_checkbox");
        EXPECT_EQ(IsChecked("challenge_checkbox"), std::string_view(box) == "challenge_checkbox");
        EXPECT_THAT(TakeCalls(), ElementsAre(kClick));
    }
    // Chooses the other difficulty first, so that "cancel" has a change to throw away.
    Click("comfort_checkbox");
    Click("cancel_button");
    EXPECT_EQ(Topmost(), m_Host.get());
    EXPECT_EQ(Profiles().GetDifficulty(), 1) << "cancel keeps the difficulty";
}

TEST_F(SmallDialogs, TheDifficultyInItsNewGameFormStartsANewGameInAFreshGameWindow)
{
    Start();
    Profiles().SetDifficulty(1);
    const auto difficulty = MakeRef<CDifficultyWindow>();
    // In this form "ok" also starts the game, beyond storing the difficulty.
    difficulty->SetNewGameForm(true);
    Open(difficulty);
    Click("comfort_checkbox");
    TakeCalls();
    Click("ok_button");
    // The order matters: the window has to exist before the new game is started in it.
    EXPECT_THAT(TakeCalls(), ElementsAre(kClick, "CreateGameWindow", "StartNewGame"));
    EXPECT_EQ(Profiles().GetDifficulty(), 0);
    EXPECT_THAT(ProfileFile(), testing::HasSubstr(R"(difficulty="0")"));
    ASSERT_EQ(m_Services.GetWindows().size(), 1u);
    // The one window created must also be the application's window, not merely exist.
    EXPECT_EQ(m_Game->GetWindow().get(), m_Services.GetWindows().front().get());
}

TEST_F(SmallDialogs, QuitNoClosesAndShowsTheOpenerAgain)
{
    Start();
    Open(MakeRef<CQuitWindow>());
    // Opening the dialog does not hide the host in this test, so it is hidden by hand to make its
    // return visible.
    m_Host->AddFlags(gui::kWidgetHidden);
    Click("no");
    EXPECT_EQ(Topmost(), m_Host.get());
    EXPECT_FALSE(m_Host->HasAnyFlag(gui::kWidgetHidden));
    EXPECT_TRUE(Frame()) << "the game goes on";
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(SmallDialogs, QuitYesFromTheMenuSavesTheProfilesButNoGame)
{
    Start();
    // Set to true beforehand, so that the "false" found in the file must come from quitting.
    Profiles().SetStartFlag(true);
    Open(MakeRef<CQuitWindow>());
    // The steps of the click are made one by one, and the message pass that follows is asked
    // directly whether the loop has ended.
    const Point yes = Middle(Control("yes"));
    MoveTo(yes);
    Press(yes);
    Release(yes);
    EXPECT_FALSE(m_System.RunPass()) << "the message loop has ended";
    // An empty record means no click sound and, above all, no saved game, as no game window is
    // open.
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_THAT(ProfileFile(), testing::HasSubstr(R"(start="false")"));
    EXPECT_TRUE(std::filesystem::exists(GetSavesFolder() + "/settings.xml"));
}

/// With the options open over the game, the game window is still the application's window.
void SmallDialogs::QuitOverTheGame(bool tutorialRunning)
{
    // Both flags start as true, so a "false" in the file shows which ones quitting cleared. The
    // start flag is cleared either way. The map flag is cleared only when no tutorial runs.
    Start();
    test::CFakeGameWindow& game = ShowGameWindow();
    game.TutorialRunning = tutorialRunning;
    Profiles().SetStartFlag(true);
    Profiles().SetMapFlag(true);
    // Stacks the windows as in play: the options over the game, then the question over the
    // options. Quitting must still find the game beneath both.
    Open(MakeRef<COptionsWindow>(true), &game);
    Open(MakeRef<CQuitWindow>(), Topmost());
    TakeCalls();
    const Point yes = Middle(Control("yes"));
    MoveTo(yes);
    Press(yes);
    Release(yes);
    // The saved game is written once, and "yes" adds no click sound.
    EXPECT_THAT(TakeCalls(), ElementsAre("WriteSaveFile"));
    EXPECT_THAT(ProfileFile(),
                testing::HasSubstr(tutorialRunning ? R"(Map="true" start="false")" : R"(Map="false" start="false")"));
}

TEST_F(SmallDialogs, QuitYesOverTheGameWritesTheSavedGameAndClearsTheMapFlagOnceTheTutorialIsOver)
{
    QuitOverTheGame(/*tutorialRunning=*/false);
}

TEST_F(SmallDialogs, QuitYesOverTheGameKeepsTheMapFlagWhileTheTutorialRuns)
{
    QuitOverTheGame(/*tutorialRunning=*/true);
}

TEST_F(SmallDialogs, TheTutorialPromptSetsTheFlagOnlyOnYesAndShowsItsOpenerAgain)
{
    Start();
    for (const char* button : {"no", "yes"})
    {
        SCOPED_TRACE(button);
        // Reset in each round, so that the flag found after a click comes from that click alone.
        Profiles().SetTutorialFlag(false);
        const auto& prompt = Open(MakeRef<CTutorialModeWindow>());
        // Half the space left on the 1024 by 768 screen, so a prompt of 300 by 200 stands at (362,
        // 284).
        EXPECT_EQ(prompt.GetPosition(), (Vector2(1024, 768) - prompt.GetSize()) / 2);
        m_Host->AddFlags(gui::kWidgetHidden);
        Click(button);
        EXPECT_EQ(Profiles().GetTutorialFlag(), std::string_view(button) == "yes");
        EXPECT_THAT(TakeCalls(), ElementsAre(kClick));
        EXPECT_EQ(Topmost(), m_Host.get());
        EXPECT_FALSE(m_Host->HasAnyFlag(gui::kWidgetHidden));
    }
}

// Both answers close the dialog and show the game window again. They differ in the scene: "yes"
// opens the bad end, while "no" first makes Workshop1 the map's workshop and then opens it.
TEST_F(SmallDialogs, TheTeaOpensTheBadEndOrMakesTheWorkshopTheMapsAndOpensIt)
{
    struct Case
    {
        const char* Button;
        std::vector<std::string> Calls;
    };
    Start();
    test::CFakeGameWindow& game = ShowGameWindow();
    // The expected calls are in order, with the click sound after the scene calls.
    for (const Case& c : {Case{"yes", {"OpenSceneByName Bad_End", kClick}},
                          Case{"no", {"SetWorkshopScene Workshop1", "OpenSceneByName Workshop1", kClick}}})
    {
        SCOPED_TRACE(c.Button);
        game.AddFlags(gui::kWidgetHidden);
        Open(MakeRef<CTeaWindow>(), &game);
        Click(c.Button);
        EXPECT_EQ(TakeCalls(), c.Calls);
        EXPECT_EQ(Topmost(), &game);
        EXPECT_FALSE(game.HasAnyFlag(gui::kWidgetHidden));
    }
}

TEST_F(SmallDialogs, TheDamagedProfileDialogTellsItsOpener)
{
    Start();
    Open(MakeRef<CCCorruptProfileDlg>());
    // Drops the events that opening the dialog may have sent to the host, leaving only the answer
    // to compare.
    m_Host->TakeEvents();
    Click("ok_button");
    EXPECT_THAT(m_Host->TakeEvents(), ElementsAre("corrupt_dlg_ok"));
    EXPECT_EQ(Topmost(), m_Host.get());
}

TEST_F(SmallDialogs, TheDamagedProfileDialogIsLookedForOnlyAtTheTopOfTheGui)
{
    Start();
    // The window has the right id but lies inside another element, so the lookup at the top must
    // miss it. The dialog is still created, only without its button, and the log names the missing
    // window.
    nf::test::WriteFile("properties/gui.xml", "<?xml version='1.0'?><GUI><dialogs><window id='corrupt_dlg'>"
                                              "<button_widget id='ok_button'/></window></dialogs></GUI>");
    LoadGuiDescription();
    const auto dialog = MakeRef<CCCorruptProfileDlg>();
    EXPECT_FALSE(dialog->FindChild("ok_button", true));
    EXPECT_TRUE(m_Log.Contains("There is no window \"corrupt_dlg\"."));
}

TEST_F(SmallDialogs, WindowsWithoutTheirControlsUseWhatThereIs)
{
    Start();
    // Describes just two windows, each with nothing but an "ok_button". The other dialogs opened
    // below have no description at all.
    nf::test::WriteFile("properties/gui.xml",
                        "<?xml version='1.0'?><GUI><window id='options_window' width='300' height='200'>"
                        "<button_widget id='ok_button' width='100' height='40'/></window>"
                        "<window id='difficulty_window' width='300' height='200'>"
                        "<button_widget id='ok_button' width='100' height='40'/></window></GUI>");
    LoadGuiDescription();
    // Starts at 0 so that the 1 expected after "ok" is a real change.
    Profiles().SetDifficulty(0);

    Open(MakeRef<COptionsWindow>(false));
    m_Options = dynamic_cast<COptionsWindow*>(Topmost());
    ASSERT_TRUE(m_Options);
    m_Options->EnableMainMenuButton();
    // The window itself is given as the sender, which is neither a slider nor a check box, and the
    // controls these events concern are absent. Both calls must pass without harm.
    m_Options->OnEvent("value_changed", m_Options.get());
    m_Options->OnEvent("check_changed", m_Options.get());
    Click("ok_button");
    EXPECT_EQ(Topmost(), m_Host.get());
    EXPECT_FALSE(g_OptionsWindowOpen);

    Open(MakeRef<CDifficultyWindow>());
    Click("ok_button");
    EXPECT_EQ(Profiles().GetDifficulty(), 1) << "without a checked comfort box it is challenge";
    // The list holds a reference to each dialog for the whole loop. They are closed through the
    // host, since without a description there is no button to click.
    for (const gui::WindowPtr& dialog :
         {gui::WindowPtr(MakeRef<CQuitWindow>()), gui::WindowPtr(MakeRef<CTutorialModeWindow>()),
          gui::WindowPtr(MakeRef<CTeaWindow>()), gui::WindowPtr(MakeRef<CCCorruptProfileDlg>()),
          gui::WindowPtr(MakeRef<CGenericDialog>(CGenericDialog::Kind::YesNo, 1, 2, nullptr, nullptr, nullptr))})
    {
        Open(dialog);
        EXPECT_EQ(Topmost(), dialog.get());
        m_Host->CloseModal();
    }
}

TEST_F(SmallDialogs, AnEventWithoutANameIsNoEventAtAll)
{
    Start();
    for (const gui::WindowPtr& dialog :
         {gui::WindowPtr(MakeRef<COptionsWindow>(false)), gui::WindowPtr(MakeRef<CDifficultyWindow>()),
          gui::WindowPtr(MakeRef<CQuitWindow>()), gui::WindowPtr(MakeRef<CTutorialModeWindow>()),
          gui::WindowPtr(MakeRef<CTeaWindow>()), gui::WindowPtr(MakeRef<CCCorruptProfileDlg>()),
          gui::WindowPtr(MakeRef<CGenericDialog>(CGenericDialog::Kind::YesNo, 1, 2, nullptr, nullptr, nullptr))})
    {
        Open(dialog);
        TakeCalls();
        // Where a dialog has no "ok_button" the sender is null too, so both a missing name and a
        // missing sender are covered. The second call passes the dialog itself.
        dialog->OnEvent(nullptr, dialog->FindChild("ok_button", true).get());
        dialog->OnEvent(nullptr, dialog.get());
        EXPECT_EQ(Topmost(), dialog.get());
        EXPECT_THAT(TakeCalls(), IsEmpty());
        m_Host->CloseModal();
    }
}

TEST_F(SmallDialogs, TheGenericDialogKeepsTheButtonsOfItsKindInPlaceAndAnswersThroughItsCallbacks)
{
    struct Case
    {
        CGenericDialog::Kind Kind;
        std::vector<const char*> Buttons; ///< Positive first.
    };
    Start();
    for (const Case& c : {Case{CGenericDialog::Kind::Ok, {"ok_button"}},
                          Case{CGenericDialog::Kind::OkCancel, {"ok_button", "cancel_button"}},
                          Case{CGenericDialog::Kind::YesNo, {"yes_button", "no_button"}}})
    {
        // An answer closes the dialog, so each button gets a fresh one: one round for Ok and two
        // each for OkCancel and YesNo, five in all.
        for (size_t answer = 0; answer < c.Buttons.size(); ++answer)
        {
            SCOPED_TRACE(std::string(c.Buttons[answer]) + " of kind " + std::to_string(static_cast<int>(c.Kind)));
            int value = 0;
            std::vector<std::string> answers;
            // Builds a callback that notes which answer it stands for, whether the user pointer
            // came through unchanged, and, for kind Ok, that the dialog passed in is the right
            // one. It refers to locals of this round, so the dialog must answer within it.
            const auto note = [&](const char* which) {
                return [&answers, &value, which](CGenericDialog& dialog, void* user) {
                    answers.push_back(std::string(which) + (user == &value ? " with the value" : " without") +
                                      (dialog.GetKind() == CGenericDialog::Kind::Ok ? " of kind 0" : ""));
                };
            };
            // Only the first round of a kind has a title. Without one, the label must be missing
            // altogether and not just empty.
            const bool titled = answer == 0;
            const auto dialog = MakeRef<CGenericDialog>(c.Kind, titled ? std::optional<int32_t>(100) : std::nullopt,
                                                        101, note("positive"), note("negative"), &value);
            m_Host->AddFlags(gui::kWidgetHidden);
            Open(dialog);
            EXPECT_EQ(dialog->GetPosition(), (Vector2(1024, 768) - dialog->GetSize()) / 2);
            EXPECT_EQ(static_cast<bool>(dialog->FindChild("title_label", true)), titled);
            if (titled)
            {
                EXPECT_EQ(Control<gui::CLabelWidget>("title_label").GetText(), u"Widget showcase");
            }

            // Looks for all four buttons, so one left over from another kind is noticed. The ids
            // are tried with the positive one first, which matches the order in Buttons.
            std::vector<std::string> shown;
            for (const char* id : {"ok_button", "cancel_button", "yes_button", "no_button"})
            {
                if (dialog->FindChild(id, true))
                    shown.push_back(id);
            }
            EXPECT_EQ(shown, std::vector<std::string>(c.Buttons.begin(), c.Buttons.end()));
            const float width = dialog->GetSize().X;
            if (c.Buttons.size() == 1)
                EXPECT_FLOAT_EQ(Middle(Control(c.Buttons[0])).X - dialog->GetPosition().X, width / 2);
            else
            {
                const float left = Middle(Control(c.Buttons[0])).X - dialog->GetPosition().X;
                const float right = Middle(Control(c.Buttons[1])).X - dialog->GetPosition().X;
                // Two centres at equal distance from the edges add up to the width: in a dialog
                // 400 wide, 120 and 280 give 400. One unit is allowed for rounding.
                EXPECT_NEAR(left + right, width, 1) << "symmetric";
                EXPECT_LT(left, right);
            }

            Click(c.Buttons[answer]);
            const std::string expected = std::string(answer == 0 ? "positive" : "negative") + " with the value" +
                                         (c.Kind == CGenericDialog::Kind::Ok ? " of kind 0" : "");
            // Exactly one entry, so the other callback stayed silent and this one ran once.
            EXPECT_THAT(answers, ElementsAre(expected));
            EXPECT_TRUE(dialog->HasAnyFlag(gui::kWidgetClosed | gui::kWidgetDisabled));
            EXPECT_FALSE(m_Host->HasAnyFlag(gui::kWidgetHidden));
            EXPECT_EQ(Topmost(), m_Host.get());
        }
    }
}

TEST_F(SmallDialogs, TheCreditsWindowPutsAGameWindowInPlaceThatShowsThem)
{
    Start();
    // Creating the object does all the work. It is never opened, and the reference is dropped at
    // once.
    MakeRef<CCreditsWindow>(false);
    EXPECT_THAT(TakeCalls(), ElementsAre("CreateGameWindow", "ShowCredits"));
    Frame();
    EXPECT_EQ(m_Game->GetWindow().get(), m_Services.GetWindows().front().get());
}

TEST_F(SmallDialogs, WithoutAGameTheDialogsThatNeedOneOnlyLog)
{
    Start();
    // Taken away after the start, which leaves the front end running but with no game behind it.
    SetGameServices(nullptr);
    Open(MakeRef<CTeaWindow>());
    Click("yes");
    MakeRef<CCreditsWindow>(true);
    // The host is still the application's window: neither dialog put anything in its place, and
    // each left a message in the log.
    EXPECT_EQ(m_Game->GetWindow(), m_Host);
    EXPECT_TRUE(m_Log.Contains("There is no game window to open the bad end in."));
    EXPECT_TRUE(m_Log.Contains("There is no game to show the credits in."));
}

} // namespace
} // namespace game
