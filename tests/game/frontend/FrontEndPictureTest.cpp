/*
 * Draws the main menu and the dialogs over it into frames and checks a few telling pixels in some
 * of them. Each test starts the game through the base fixture, brings up what it wants to see by
 * clicks, ShowModal or passing time, and calls Draw. Draw renders the window, reads the pixels
 * back and keeps the frame under a name. Several tests check which dialog is topmost and draw its
 * frame without comparing any pixel.
 */
#include "engine/graphics/Renderer.h"
#include "engine/gui/ListWidget.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/ProfileWindows.h"
#include "game/frontend/SmallDialogs.h"
#include "tests/game/frontend/MenuTest.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace game::test
{
namespace
{

using namespace nf;

/// The menu and its dialogs as the player sees them.
class FrontEndPicture : public CMenuTest
{
protected:
    // Runs after the base fixture's constructor and before the test body, so the driver is chosen
    // before Start is called.
    FrontEndPicture() { nf::test::UseOffscreenDriver(); }

    nf::test::Frame Draw(const std::string& name)
    {
        graphics::CRenderer& renderer = *m_Game->GetRenderer();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this method has to
        // return a frame.
        EXPECT_TRUE(renderer.BeginScene());
        GetWindow()->RenderChild(renderer);
        nf::test::Frame frame = nf::test::Frame::ReadFrom(renderer);
        renderer.EndScene();
        frame.Keep(name);
        return frame;
    }

    /// How many pixels differ between two frames.
    static int CountChanges(const nf::test::Frame& first, const nf::test::Frame& second)
    {
        int changes = 0;
        // The first frame's size is the bound, so the second must hold at least as many pixels. A
        // pixel adds 1 however far its colours are apart.
        for (size_t index = 0; index < first.Pixels.size(); ++index)
            changes += first.Pixels[index] != second.Pixels[index];
        return changes;
    }
};

TEST_F(FrontEndPicture, TheMenuMovesAndHidesItsOtherBackground)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    const nf::test::Frame first = Draw("menu_start");
    Run(6000);
    const nf::test::Frame later = Draw("menu_later");
    EXPECT_GT(CountChanges(first, later), 5000) << "the clouds drift and the lamp pulses";
    // The night sky at the top, the darker band behind the buttons.
    EXPECT_LT(first.At(512, 4) & 0xFF, 0x40u);
}

TEST_F(FrontEndPicture, TheEasterEggShowsTheDawn)
{
    Start({{"aaaa0001", "qiwex82", ""}}, "current_profile_uid='aaaa0001'");
    const nf::test::Frame frame = Draw("menu_easter_egg");
    // Red is in bits 16 to 23: a pixel 0xFFC08040 gives 0xC0, which is 192 and passes the limit of
    // 0xA0, 160.
    const uint32_t low = frame.At(512, 500);
    EXPECT_GT((low >> 16) & 0xFF, 0xA0u) << "a warm sky low over the sea";
}

TEST_F(FrontEndPicture, TheFirstProfileDialogOverTheMenu)
{
    // With no stored profile the menu opens the dialog by itself, so no click is needed.
    Start();
    ASSERT_TRUE(dynamic_cast<CNewProfileWindow*>(GetTopmost()));
    Type(u"Mira");
    Draw("first_profile");
}

TEST_F(FrontEndPicture, TheListOfTenProfiles)
{
    // The uid takes the vector's size before the push, so Ann is prof0000 and Cy is prof0002, the
    // current profile below.
    std::vector<ProfileFile> ten;
    for (const char* name : {"Ann", "Bob", "Cy", "Dora", "Emil", "Fay", "Gus", "Hana", "Ivo", "Jun"})
        ten.push_back({"prof000" + std::to_string(ten.size()), name, ""});
    Start(ten, "current_profile_uid='prof0002'");
    Click("change_player_button");
    ASSERT_TRUE(dynamic_cast<CProfilesWindow*>(GetTopmost()));
    EXPECT_EQ(Find<gui::CListWidget>("profiles_list")->GetLineCount(), 10);
    Draw("profiles_ten");
}

TEST_F(FrontEndPicture, TheEditDialogRefusesANameInUse)
{
    Start({{"aaaa0001", "Ann", ""}, {"bbbb0002", "Bob", ""}}, "current_profile_uid='aaaa0001'");
    Click("change_player_button");
    Click("new");
    Type(u"Bob");
    Click("ok");
    // A refused name leaves the edit dialog topmost after "ok"; an accepted one would have closed
    // it.
    ASSERT_TRUE(dynamic_cast<CEditProfileWindow*>(GetTopmost()));
    Draw("edit_name_in_use");
}

TEST_F(FrontEndPicture, TheDeleteConfirmation)
{
    Start({{"aaaa0001", "Ann", ""}, {"bbbb0002", "Bob", ""}}, "current_profile_uid='bbbb0002'");
    Click("change_player_button");
    Click("delete");
    ASSERT_TRUE(dynamic_cast<CDeleteProfileWindow*>(GetTopmost()));
    Draw("delete_profile");
}

TEST_F(FrontEndPicture, TheSmallDialogsOverTheMenu)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    const nf::test::Frame menu = Draw("menu_alone");
    const std::pair<const char*, gui::WindowPtr> dialogs[] = {{"menu_difficulty", MakeRef<CDifficultyWindow>()},
                                                              {"menu_quit", MakeRef<CQuitWindow>()},
                                                              {"menu_tutorial", MakeRef<CTutorialModeWindow>()},
                                                              {"menu_tea", MakeRef<CTeaWindow>()}};
    for (const auto& [name, dialog] : dialogs)
    {
        SCOPED_TRACE(name);
        GetWindow()->ShowModal(dialog);
        Run(500);
        const nf::test::Frame frame = Draw(name);
        // The dialog covers the middle; the menu's corners show around it.
        EXPECT_NE(frame.At(512, 384), menu.At(512, 384));
        // The menu was drawn once, before the loop. By the fourth dialog 3 × 600 + 500 = 2300 ms
        // have passed, so this corner must be a spot that the animation leaves alone.
        EXPECT_EQ(frame.At(8, 8), menu.At(8, 8));
        dialog->AddFlags(gui::kWidgetClosed);
        Run(100);
    }
}

TEST_F(FrontEndPicture, ALogoAtFullAlphaAndFadingOverTheMenu)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'", /*withLogos=*/true);
    Run(250);
    const nf::test::Frame fading = Draw("logo_fading_in");
    // Brings the time to 1750 ms, still within the first logo's 4 s.
    Run(1500);
    const nf::test::Frame full = Draw("logo_full");
    const uint32_t centre = full.At(512, 384);
    EXPECT_NE(fading.At(512, 384), centre) << "the logo is brighter at full alpha";
    EXPECT_EQ(full.At(8, 8) & 0xFFFFFF, 0u) << "the splash covers the menu with black";
}

} // namespace
} // namespace game::test
