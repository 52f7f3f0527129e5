/*
 * Works the options window with the mouse and checks where each setting ends up: in the profile
 * manager, in the audio groups or the renderer, and in the window setups asked of the fake system.
 * The order of sounds and calls is read from one recorded list, which TakeCalls empties, so a
 * check covers what happened since the list was last taken. The window is held in m_Options, so a
 * test can still look at it once it is hidden or covered by another.
 */
#include "game/frontend/OptionsWindow.h"

#include "engine/graphics/Renderer.h"
#include "engine/gui/ImageWidget.h"
#include "game/frontend/SmallDialogs.h"
#include "sound/AudioManager.h"
#include "tests/game/frontend/FrontEndTest.h"

namespace game
{
namespace
{

using namespace nf;
using nf::gui::CCheckboxWidget;
using nf::gui::CSliderWidget;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr core::ScreenMode kFullScreen1080{true, true, 1920, 1080};
// The window has this size whatever the desktop: the tests expect it on 1024 x 768 as well as on
// 1920 x 1080.
constexpr core::ScreenMode kWindow{false, true, 1024, 768};
const std::string kClick = "play click in sound";

// Group volumes run from 0 to 100, as in the profile, while a slider's value runs from 0 to 1.
float GroupVolume(const char* group)
{
    return sound::CAudioManager::Instance().GetGroupVolume(group);
}

long Count(const test::CallList& calls, const std::string& call)
{
    return std::count(calls.begin(), calls.end(), call);
}

// The quarter is taken in whole numbers, so a width that is slightly off still passes: 1026 / 4 is
// 256, and 256 * 3 is 768. A height gets no such leeway: 800 / 4 * 3 is 600, not 601.
TEST(OptionsDesktop, IsFourByThreeWhenAQuarterOfTheWidthTimesThreeIsTheHeight)
{
    struct Case
    {
        Point Desktop;
        bool FourByThree;
    };
    for (const Case& c : {Case{{1024, 768}, true}, Case{{1600, 1200}, true}, Case{{1280, 1024}, false},
                          Case{{1920, 1080}, false}, Case{{1026, 768}, true}, Case{{800, 601}, false}})
        EXPECT_EQ(IsDesktop4By3(c.Desktop), c.FourByThree) << c.Desktop.X << "x" << c.Desktop.Y;
    // This test has no fixture, so no game has set up a desktop to ask about.
    EXPECT_FALSE(IsDesktop4By3()) << "without a desktop";
}

class OptionsWindow : public test::CFrontEndTest
{
protected:
    COptionsWindow& OpenOptions(bool fromGame = false)
    {
        m_Options = MakeRef<COptionsWindow>(fromGame);
        return Open(m_Options);
    }

    // Gives the whole flag word and not just the hidden bit, so a comparison with kWidgetHidden or
    // 0 also proves that no other flag is set.
    gui::WidgetFlags AspectFlags() const { return Control("preserve_aspect_ratio_checkbox").GetFlags(); }

    /// Presses the thumb of the slider and moves it a pixel at a time until the volume has reached `volume`, then
    /// lets go. The clicks of the window on the way.
    long DragSlider(const Name& id, float volume)
    {
        auto& slider = Control<CSliderWidget>(id);
        // The thumb is found by its size: it is taken to be the narrowest child of the slider. Of
        // two equally narrow ones the first stays.
        const gui::CBaseWidget* thumb = nullptr;
        for (const gui::WidgetPtr& child : slider.GetChildren())
        {
            if (!thumb || child->GetSize().X < thumb->GetSize().X)
                thumb = child.get();
        }
        Point at = Middle(*thumb);
        MoveTo(at);
        Press(at);
        // `volume` is on the scale of 0 to 100 and the slider's value on that of 0 to 1, hence the
        // factor of 100.
        const int step = volume < slider.GetValue() * 100 ? -1 : 1;
        // Multiplying by the step keeps the difference negative until the target is reached, from
        // either side: on the way from 70 to 40 it starts at (70 - 40) * -1 = -30. A pixel may be
        // worth more than one unit, so the value can end a little past the target. The limit of
        // 1000 moves ends the loop when the target can't be reached.
        for (int moves = 0; moves < 1000 && (slider.GetValue() * 100 - volume) * static_cast<float>(step) < 0; ++moves)
        {
            at.X += step;
            MoveTo(at);
        }
        Release(at);
        Frame();
        // This takes the whole list, so clicks recorded before the drag count too unless the
        // caller has emptied it first.
        return Count(TakeCalls(), kClick);
    }

    boost::intrusive_ptr<COptionsWindow> m_Options;
};

TEST_F(OptionsWindow, ShowsTheProfilesValuesCentredAndSetsTheOpenFlagUntilOk)
{
    Start();
    // The values are set before the window is made, because it fills its controls from the profile
    // when it opens: 35 becomes a slider value of 0.35.
    Profiles().SetSoundVolume(35);
    Profiles().SetMusicVolume(80);
    Profiles().SetCustomCursors(false);
    EXPECT_FALSE(g_OptionsWindowOpen);
    OpenOptions();
    EXPECT_TRUE(g_OptionsWindowOpen);
    EXPECT_EQ(Topmost(), m_Options.get());

    EXPECT_FLOAT_EQ(Control<CSliderWidget>("sound_volume_slider").GetValue(), 0.35f);
    EXPECT_FLOAT_EQ(Control<CSliderWidget>("music_volume_slider").GetValue(), 0.8f);
    EXPECT_TRUE(Control<CCheckboxWidget>("full_screen_checkbox").IsChecked());
    EXPECT_FALSE(Control<CCheckboxWidget>("custom_cursor_checkbox").IsChecked());
    EXPECT_TRUE(Control<CCheckboxWidget>("preserve_aspect_ratio_checkbox").IsChecked());
    EXPECT_EQ(Control("main_menu_button").GetFlags(), gui::kWidgetHidden | gui::kWidgetDisabled);
    const Vector2 size = m_Options->GetSize();
    EXPECT_EQ(m_Options->GetPosition(), (Vector2(1024, 768) - size) / 2);
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "showing sets the controls without their events";

    Click("ok_button");
    EXPECT_FALSE(g_OptionsWindowOpen);
    EXPECT_EQ(Topmost(), m_Host.get());
    EXPECT_THAT(TakeCalls(), ElementsAre(kClick, "PauseAll false"));
}

TEST_F(OptionsWindow, TheAspectBoxIsNeverShownOnAFourByThreeDesktop)
{
    Start({1024, 768});
    OpenOptions();
    EXPECT_EQ(AspectFlags(), gui::kWidgetHidden);
    // Full screen is on at the start, so this click goes to the window and the next one back to
    // full screen, at the size of the desktop.
    Click("full_screen_checkbox");
    EXPECT_EQ(m_System.WindowSetups.back(), kWindow);
    EXPECT_EQ(AspectFlags(), gui::kWidgetHidden);
    Click("full_screen_checkbox");
    EXPECT_EQ(m_System.WindowSetups.back(), (core::ScreenMode{true, true, 1024, 768}));
    Frame();
    EXPECT_EQ(AspectFlags(), gui::kWidgetHidden);
}

TEST_F(OptionsWindow, OnAWideDesktopTheAspectBoxFollowsFullScreenAndUncheckingItAsksForTheWindowAtOnce)
{
    Start({1920, 1080});
    OpenOptions();
    EXPECT_EQ(AspectFlags(), 0u);

    // The count is kept to show that the click asks for exactly one setup; the last entry alone
    // would not reveal a repeated request.
    const size_t setups = m_System.WindowSetups.size();
    const Point box = Middle(Control("full_screen_checkbox"));
    MoveTo(box);
    Press(box);
    Release(box);
    // Before any frame: the window is asked for and the box is gone.
    ASSERT_EQ(m_System.WindowSetups.size(), setups + 1);
    EXPECT_EQ(m_System.WindowSetups.back(), kWindow);
    EXPECT_EQ(Profiles().GetScreenMode(), kScreenModeWindow);
    EXPECT_EQ(AspectFlags(), gui::kWidgetHidden);
    EXPECT_THAT(TakeCalls(), ElementsAre(kClick));
    Frame();
    EXPECT_EQ(AspectFlags(), gui::kWidgetHidden);

    Click("full_screen_checkbox");
    EXPECT_EQ(m_System.WindowSetups.back(), kFullScreen1080);
    EXPECT_EQ(AspectFlags(), 0u);

    // The aspect box itself only switches the renderer's flag.
    Click("preserve_aspect_ratio_checkbox");
    EXPECT_FALSE(m_Game->GetRenderer()->GetKeepAspect());
    EXPECT_EQ(m_System.WindowSetups.back(), kFullScreen1080);

    // Each frame looks at the desktop again while full screen is on.
    Control("preserve_aspect_ratio_checkbox").AddFlags(gui::kWidgetDisabled | gui::kWidgetClip);
    // The two flags just added must be gone after the frame, which shows that it sets the whole
    // flag word. 1600 / 4 * 3 is 1200, so this desktop is four by three and the box hides. On the
    // next one 1920 / 4 * 3 is 1440, not 1200, and the box comes back.
    m_System.DesktopResolution = {1600, 1200};
    Frame();
    EXPECT_EQ(AspectFlags(), gui::kWidgetHidden);
    m_System.DesktopResolution = {1920, 1200};
    Frame();
    EXPECT_EQ(AspectFlags(), 0u);
}

TEST_F(OptionsWindow, CancelPutsBackAllFiveValuesAndWritesNothing)
{
    Start({1920, 1080});
    OpenOptions();
    DragSlider("sound_volume_slider", 40);
    DragSlider("music_volume_slider", 25);
    Click("custom_cursor_checkbox");
    Click("preserve_aspect_ratio_checkbox");
    // This comes after the aspect box, because leaving full screen hides that box.
    Click("full_screen_checkbox");
    // The asserts prove that every change took effect at once, before Cancel; without them the
    // checks below could pass on values that had never moved. Both drags come down from 70 and may
    // overshoot, so the volumes are checked against an upper bound.
    ASSERT_LE(Profiles().GetSoundVolume(), 40);
    ASSERT_LE(Profiles().GetMusicVolume(), 25);
    EXPECT_FLOAT_EQ(GroupVolume("music"), Profiles().GetMusicVolume());
    ASSERT_FALSE(Profiles().GetCustomCursors());
    ASSERT_FALSE(m_Game->GetRenderer()->GetKeepAspect());
    ASSERT_EQ(m_System.WindowSetups.back(), kWindow);
    TakeCalls();

    Click("cancel_button");
    EXPECT_THAT(TakeCalls(), ElementsAre(kClick, "PauseAll false"));
    EXPECT_EQ(m_System.WindowSetups.back(), kFullScreen1080);
    EXPECT_EQ(Profiles().GetScreenMode(), kScreenModeFull);
    EXPECT_TRUE(Profiles().GetCustomCursors());
    EXPECT_TRUE(m_Game->GetRenderer()->GetKeepAspect());
    EXPECT_EQ(Profiles().GetSoundVolume(), 70);
    EXPECT_EQ(Profiles().GetMusicVolume(), 70);
    EXPECT_FLOAT_EQ(GroupVolume("sound"), 70);
    EXPECT_FLOAT_EQ(GroupVolume("music"), 70);
    EXPECT_FALSE(g_OptionsWindowOpen);
    EXPECT_EQ(Topmost(), m_Host.get());
    for (const auto& entry : std::filesystem::directory_iterator(GetSavesFolder()))
        EXPECT_EQ(entry.path().extension(), ".xml") << "no profile was written: " << entry.path();
}

TEST_F(OptionsWindow, OkKeepsTheChangesAndWritesTheProfiles)
{
    Start();
    OpenOptions();
    DragSlider("sound_volume_slider", 50);
    // Where the drag stops depends on what a pixel is worth, so the volume is read back and only
    // has to lie from 48 to 50. The later checks compare with this number.
    const uint16_t sound = Profiles().GetSoundVolume();
    ASSERT_LE(sound, 50);
    ASSERT_GE(sound, 48);
    EXPECT_FLOAT_EQ(GroupVolume("sound"), sound);
    Click("ok_button");

    const std::string file =
        GetSavesFolder() + "/" + std::string(Profiles().GetCurrentProfile()->Uid.GetText()) + ".prf";
    // The closing quote is part of the text looked for, so a saved 500 would not pass for 50.
    EXPECT_THAT(nf::test::ReadFile(file), testing::HasSubstr("sound_vol=\"" + std::to_string(sound) + "\""));
    EXPECT_EQ(Profiles().GetSoundVolume(), sound);
}

TEST_F(OptionsWindow, TheSliderClicksOnlyForTheSoundVolumeAndOnlyPastTenFromItsLastClick)
{
    struct Case
    {
        const char* Slider;
        float To;
        long MinClicks;
        long MaxClicks;
    };
    Start();
    // Each case starts from 70. The way down to 50 is 20 long: one click once the volume has moved
    // by more than ten, and perhaps a second near the end, depending on how the pixels fall. Up to
    // 76 it moves by only 6, so there is no click. The music slider stays silent even over a way
    // of 60.
    for (const Case& c : {Case{"sound_volume_slider", 50, 1, 2}, Case{"sound_volume_slider", 90, 1, 2},
                          Case{"sound_volume_slider", 76, 0, 0}, Case{"music_volume_slider", 10, 0, 0},
                          Case{"music_volume_slider", 100, 0, 0}})
    {
        SCOPED_TRACE(std::string(c.Slider) + " to " + std::to_string(c.To));
        // The volumes are put back before the window is made, so neither the last case's drag nor
        // its last click has a say in this one.
        Profiles().SetSoundVolume(70);
        Profiles().SetMusicVolume(70);
        OpenOptions();
        TakeCalls();
        const long clicks = DragSlider(c.Slider, c.To);
        EXPECT_GE(clicks, c.MinClicks);
        EXPECT_LE(clicks, c.MaxClicks);
        Click("cancel_button");
    }
}

TEST_F(OptionsWindow, TheMainMenuButtonSavesTheGameAndShowsAMenuWithItsBackgroundPlaying)
{
    Start();
    const gui::WindowPtr game = m_Services.CreateGameWindow();
    m_Game->SetWindow(game);
    Frame();
    // Both flags are set so that the button has something to clear. They are checked in the file
    // as well, which shows that the profile is written after they are cleared.
    Profiles().SetStartFlag(true);
    Profiles().SetMapFlag(true);
    m_Options = MakeRef<COptionsWindow>(/*fromGame=*/true);
    Open(m_Options, game.get());
    // Being opened from the game is not enough to show the button; it waits for
    // EnableMainMenuButton.
    EXPECT_EQ(Control("main_menu_button").GetFlags(), gui::kWidgetHidden | gui::kWidgetDisabled);
    m_Options->EnableMainMenuButton();
    EXPECT_EQ(Control("main_menu_button").GetFlags(), 0u);
    TakeCalls();

    Click("main_menu_button");
    // The order counts: the state of the game is saved before the menu that replaces its window is
    // made.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("ClearTutorialNotepadFlag", "SaveState", kClick, "CreateMainMenuWindow playing"));
    EXPECT_FALSE(g_OptionsWindowOpen);
    EXPECT_FALSE(Profiles().GetStartFlag());
    EXPECT_FALSE(Profiles().GetMapFlag());
    const std::string file =
        GetSavesFolder() + "/" + std::string(Profiles().GetCurrentProfile()->Uid.GetText()) + ".prf";
    EXPECT_THAT(nf::test::ReadFile(file), testing::HasSubstr(R"(Map="false" start="false")"));
    ASSERT_EQ(m_Menus.GetMenus().size(), 1u);
    EXPECT_EQ(m_Game->GetWindow(), m_Menus.GetMenus().front());
}

TEST_F(OptionsWindow, TheCreditsReplaceTheWindowAndKeepTheOpenFlag)
{
    Start();
    OpenOptions(/*fromGame=*/true);
    Click("show_credits_button");
    EXPECT_THAT(TakeCalls(), ElementsAre(kClick, "CreateGameWindow", "ShowCredits resume"));
    // The window is hidden and the open flag stays set, in contrast to OK, Cancel and the main
    // menu button, which clear it.
    EXPECT_EQ(m_Options->GetFlags(), gui::kWidgetHidden);
    EXPECT_TRUE(g_OptionsWindowOpen);
    ASSERT_EQ(m_Services.GetWindows().size(), 1u);
    EXPECT_EQ(m_Game->GetWindow().get(), m_Services.GetWindows().front().get());
}

TEST_F(OptionsWindow, TheDifficultyHidesTheOptionsUntilItIsAnsweredAndChangesOnlyTheDifficulty)
{
    Start();
    OpenOptions();
    Click("difficulty_button");
    EXPECT_EQ(m_Options->GetFlags(), gui::kWidgetHidden);
    ASSERT_TRUE(dynamic_cast<CDifficultyWindow*>(Topmost()));
    Click("challenge_checkbox");
    // This is the button of the difficulty window: the options are still open after it and come
    // back into view.
    Click("ok_button");
    EXPECT_EQ(Profiles().GetDifficulty(), 1);
    EXPECT_EQ(Topmost(), m_Options.get());
    EXPECT_EQ(m_Options->GetFlags(), 0u);
    EXPECT_TRUE(g_OptionsWindowOpen);
    // The three clicks are the difficulty button, the checkbox and OK. There is no
    // "CreateGameWindow" among them, and no "PauseAll false" as when the options close.
    EXPECT_THAT(TakeCalls(), ElementsAre(kClick, kClick, kClick)) << "no game is started";
    EXPECT_FLOAT_EQ(GroupVolume("sound"), 70);
}

} // namespace
} // namespace game
