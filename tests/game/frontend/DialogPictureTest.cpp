/*
 * Draws the front end's dialogs one at a time, keeps a picture of each and checks where it lies. A
 * test starts the application once through StartDrawing, then opens a dialog, calls Keep and
 * closes the dialog before the next one, because Keep measures whichever dialog is topmost.
 */
#include "engine/graphics/Renderer.h"
#include "game/frontend/SmallDialogs.h"
#include "tests/game/frontend/FrontEndTest.h"

namespace game
{
namespace
{

using namespace nf;

/// The dialogs of the sample, drawn by a real device over the plain window that stands in for the menu.
class DialogPictures : public test::CFrontEndTest
{
protected:
    void StartDrawing(Point desktop = {1024, 768})
    {
        nf::test::UseOffscreenDriver();
        Start(desktop, kScreenModeWindow);
    }

    /// Draws the application's window with its dialogs and keeps the picture. The dialog is opaque.
    void Keep(const std::string& name)
    {
        Frame(500); // Past the fades of the check marks.
        graphics::CRenderer& renderer = *m_Game->GetRenderer();
        ASSERT_TRUE(renderer.BeginScene());
        m_Game->GetWindow()->RenderChild(renderer);
        const nf::test::Frame frame = nf::test::Frame::ReadFrom(renderer);
        renderer.EndScene();
        frame.Keep(name);

        // The drawn area must match the dialog's rectangle exactly, so anything visible outside it
        // fails the test.
        const Rect drawn = frame.GetDrawnBounds();
        const auto* dialog = Topmost();
        const Point at(dialog->GetAbsolutePosition(true));
        const Point size(dialog->GetSize());
        EXPECT_EQ(drawn, Rect(at.X, at.Y, size.X, size.Y)) << name;
        // Equal margins left and right: a dialog 400 wide has to start at 312, as 1024 - 312 - 400
        // = 312.
        EXPECT_EQ(drawn.X, 1024 - drawn.X - drawn.Width) << name << " is centred";
    }
};

TEST_F(DialogPictures, OptionsOnAFourByThreeAndOnAWideDesktop)
{
    for (const Point desktop : {Point(1024, 768), Point(1920, 1080)})
    {
        SCOPED_TRACE(desktop.X);
        // The application starts only in the first pass. The second changes just the reported
        // desktop before a new options window is made, so Keep's width of 1024 holds for both.
        if (desktop.X == 1024)
            StartDrawing(desktop);
        m_System.DesktopResolution = desktop;
        Profiles().SetScreenMode(kScreenModeFull);
        const auto options = MakeRef<COptionsWindow>(false);
        Open(options);
        EXPECT_EQ(Control("preserve_aspect_ratio_checkbox").HasAnyFlag(gui::kWidgetHidden), desktop.X == 1024);
        Keep(desktop.X == 1024 ? "options_4by3" : "options_wide");
        Click("cancel_button");
    }
}

TEST_F(DialogPictures, TheSmallDialogs)
{
    StartDrawing();
    Open(MakeRef<CDifficultyWindow>());
    Keep("difficulty");
    Click("cancel_button");
    Open(MakeRef<CQuitWindow>());
    Keep("quit");
    Click("no");
    Open(MakeRef<CTutorialModeWindow>());
    Keep("tutorial");
    Click("no");
    Open(MakeRef<CTeaWindow>());
    Keep("tea");
    m_Host->CloseModal();
    Open(MakeRef<CCCorruptProfileDlg>());
    Keep("corrupt_profile");
}

TEST_F(DialogPictures, TheGenericDialogOfEachKind)
{
    StartDrawing();
    for (const auto kind : {CGenericDialog::Kind::Ok, CGenericDialog::Kind::OkCancel, CGenericDialog::Kind::YesNo})
    {
        // OkCancel goes without its first text, so the dialog is drawn both with and without one.
        const bool titled = kind != CGenericDialog::Kind::OkCancel;
        Open(MakeRef<CGenericDialog>(kind, titled ? std::optional<int32_t>(100) : std::nullopt, 101, nullptr, nullptr,
                                     nullptr));
        // The name carries the enumerator's number, so reordering Kind renames the pictures.
        Keep("generic_" + std::to_string(static_cast<int>(kind)));
        m_Host->CloseModal();
    }
}

} // namespace
} // namespace game
