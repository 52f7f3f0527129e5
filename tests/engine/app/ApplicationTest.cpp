/*
 * Drives the application object through its life, from reading its settings to shutting down, with
 * a fake system and a recording graphics driver in place of the real ones. The fixture tests send
 * window messages, run single frames with a chosen clock step, and then compare the window's event
 * log, the game time, the presented frames and the program's hooks. Send acts at once, while
 * PostMessage leaves a message for the next frame or loop. The tests that are built without the
 * fixture create their own application, because they check construction, a failing start or the
 * order of destruction.
 */
#include "engine/core/TextConversion.h"
#include "engine/core/ThreadPool.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/GuiSound.h"
#include "engine/video/Flash.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/engine/app/RunningApplication.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <filesystem>

namespace nf::core
{
namespace
{

using namespace platform;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::IsEmpty;

using Application = test::CRunningApplication;

int32_t GetGameTime()
{
    return CTimeManager::Instance().GetRootTime();
}

TEST(ApplicationStart, ReadsGameXmlThroughTheStringTableAndLogsIntoTheDataFolder)
{
    test::WriteFile("properties/strings.xml", R"(<?xml version="1.0"?><strings><s id="7">Лодка</s></strings>)");
    test::WriteFile("game.xml", R"(<?xml version="1.0"?><settings debug="2" company="Yard" product="$7"/>)");
    const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/Yard/Лодка";
    {
        // The inner scope destroys the application before the log is read, since the last lines
        // the test looks for are written during destruction.
        const CApplication app;
        EXPECT_EQ(g_Application, &app);
        EXPECT_EQ(app.GetDebugLevel(), 2);
        EXPECT_EQ(WideToUtf8(app.GetUserDataFolder()), folder);
    }
    EXPECT_THAT(test::ReadFile(folder + "/log.nflog"),
                ContainsRegex("app created.*shutdown\\.\\.\\..*shutdown complete.*app destroyed"));
    EXPECT_FALSE(g_Application || CApplicationServices::Get());
}

TEST(ApplicationStart, WritesNothingIntoTheSharedDataFolderWhenGameXmlNamesNoGame)
{
    const std::string root = getenv("XDG_DATA_HOME");
    for (const char* settings : {"", R"(<?xml version="1.0"?><settings debug="1"/>)"})
    {
        SCOPED_TRACE(settings);
        // An entry without text writes no game.xml, which covers a missing file; the other names
        // neither company nor product.
        if (*settings)
            test::WriteFile("game.xml", settings);
        {
            const CApplication app;
            EXPECT_THAT(app.GetUserDataFolder(), IsEmpty());
        }
        // Checked after the application is gone, so that a log written while closing would be
        // noticed too. The case with a product must come last because it does create a folder.
        EXPECT_TRUE(std::filesystem::is_empty(root));
    }

    // Without a company the product's folder lies directly in the data folder.
    test::WriteFile("game.xml", R"(<?xml version="1.0"?><settings product="Game"/>)");
    {
        const CApplication app;
        EXPECT_EQ(WideToUtf8(app.GetUserDataFolder()), root + "/Game");
    }
    EXPECT_THAT(test::ReadFile(root + "/Game/log.nflog"), testing::HasSubstr("app created"));
}

TEST(ApplicationStart, FailsSilentlyForASecondInstanceAndLoudlyForThePlatform)
{
    const test::CLogCapture log;
    test::UseRecordingDriver();
    // Declared before the application, which keeps a pointer to it, and so destroyed after it.
    test::CFakeSystemIntegration system;
    CApplication app;
    app.SetSystemIntegration(&system);

    // Both conditions fail here, yet no error is logged, so the check for another instance must
    // end Init before the platform is tried. With only the platform failing, the same call logs
    // its error.
    system.IsOnlyInstance = system.InitSucceeds = false;
    EXPECT_FALSE(app.Init());
    EXPECT_FALSE(log.Contains("[app][3]"));
    system.IsOnlyInstance = true;
    EXPECT_FALSE(app.Init());
    EXPECT_TRUE(log.Contains("[app][3]: error in m_SystemIntegration->Init"));
    // A failed start must not leave a thread pool behind.
    EXPECT_FALSE(mt::CThreadPool::Instance());
}

TEST_F(Application, FrameDeliversInputThenUpdatesWindowsBeforeTimeAdvances)
{
    const int32_t before = GetGameTime();
    // Runs while the window handles its events, and so shows that the click and the update still
    // see the old time; the 16 ms are added after them.
    m_Window->AfterEach = [&] { EXPECT_EQ(GetGameTime(), before); };
    m_System.PostMessage(WM_LBUTTONDOWN, 0, PackWords(3, 4));
    RunFrame(16);

    EXPECT_THAT(m_Window->Take(), ElementsAre("down 3 4 0 0", "update"));
    EXPECT_EQ(GetGameTime(), before + 16);
    EXPECT_EQ(m_Recording->PresentCount, 1);
}

TEST_F(Application, FrameAppliesTheCursorOnlyOverTheClientArea)
{
    gui::CCursorManager::Instance().SetCursor(gui::kCursorText);
    // The client area is 1024 wide, so 1024 is the first column outside it and 1023 the last one
    // inside.
    m_System.CursorPosition = {1024, 10};
    RunFrame();
    EXPECT_EQ(m_System.GetSystemCursor().Id, IDC_ARROW);
    m_System.CursorPosition = {1023, 10};
    RunFrame();
    EXPECT_EQ(m_System.GetSystemCursor().Id, IDC_IBEAM);
}

TEST_F(Application, LosingTheFocusLetsGoOfThePointerAndSkipsFramesAndTime)
{
    // Sets up everything that losing the focus has to undo: a clipped pointer, a hidden cursor and
    // a captured mouse. Take then empties the log, so that the press does not show up below.
    m_App.SetCursorClip(true, {0, 0, 100, 100});
    m_System.ShowCursor(false);
    m_System.Send(WM_LBUTTONDOWN);
    m_Window->Take();
    const int32_t before = GetGameTime();

    m_System.Send(WM_ACTIVATEAPP, 0);
    // WM_MOVE tells of a moved window, not of the pointer; the clip must stay released after it.
    // The key press must not reach the window either.
    m_System.Send(WM_MOVE);
    m_System.Send(WM_KEYDOWN, 'A');
    RunFrame(5000);
    EXPECT_THAT(m_Window->Take(), ElementsAre("capture lost"));
    EXPECT_EQ(m_Recording->PresentCount, 0);
    EXPECT_FALSE(m_System.MouseCaptured);
    EXPECT_FALSE(m_System.CursorClip);
    EXPECT_TRUE(m_System.IsCursorShown());

    m_System.Send(WM_ACTIVATEAPP, 1);
    RunFrame(16);
    // The 5000 ms spent without the focus are not caught up. The clip that was asked for earlier
    // comes back by itself.
    EXPECT_EQ(GetGameTime(), before + 16);
    EXPECT_TRUE(m_System.CursorClip);
    EXPECT_THAT(m_App.TakeHooks(), ElementsAre("inactive", "active"));
}

TEST_F(Application, OverlappingReasonsToRestPauseMediaOnce)
{
    const graphics::CFlash movie(u"", 0, 0, "");
    // Being minimised, inactive or locked are separate reasons to rest, and media go on only when
    // none is left. The count stays at 1 however many apply, so that a single resume is enough. In
    // the first half the focus returns while the window is still minimised, and only restoring it
    // brings the count to 0; in the second half the focus comes last. The hooks follow the focus
    // alone.
    const struct
    {
        uint32_t Message;
        WParam wParam;
        int Pauses;
    } steps[] = {
        {WM_SIZE, SIZE_MINIMIZED, 1},
        {WM_ACTIVATEAPP, 0, 1},
        {WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1},
        {WM_WTSSESSION_CHANGE, 5, 1},
        {WM_ACTIVATEAPP, 1, 1},
        {WM_SIZE, SIZE_RESTORED, 0},
        // Back from another workspace, the window is shown without getting the focus.
        {WM_ACTIVATEAPP, 0, 1},
        {WM_SIZE, SIZE_MINIMIZED, 1},
        {WM_SIZE, SIZE_RESTORED, 1},
        {WM_ACTIVATEAPP, 1, 0},
    };
    for (const auto& step : steps)
    {
        m_System.Send(step.Message, step.wParam);
        EXPECT_EQ(movie.GetPauseCount(), step.Pauses) << "step " << &step - steps;
    }
    EXPECT_THAT(m_App.TakeHooks(), ElementsAre("inactive", "active", "inactive", "active"));
}

class AudibleApplication : public Application
{
protected:
    // Renders twice and measures only the second part, because right after a change the first
    // still holds the fade. Every call moves the output on.
    bool IsHeard()
    {
        m_Output.Render(100); // The mixer eases a sound in and out.
        return test::GetLoudness(m_Output.Render(100)) > 0.01;
    }

    test::CLoopbackOutput m_Output;
};

TEST_F(AudibleApplication, PlaysGuiSoundsAndIsSilentWhileMinimised)
{
    test::WriteTone("hum.ogg", 2);
    const sound::SoundDeclaration hum{.File = "hum.ogg", .Id = "hum", .Group = "sound"};
    m_App.GetAudioManager().LoadDeclarations(sound::BuildSoundImage({&hum, 1}));

    gui::PlayGuiSound("hum");
    EXPECT_TRUE(IsHeard());
    m_System.Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_FALSE(IsHeard());
    // The sound was started only once, so hearing it again shows that minimising silences it
    // without ending it.
    m_System.Send(WM_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(IsHeard());
}

TEST_F(Application, LockedSessionStopsTimeButNotFrames)
{
    const int32_t before = GetGameTime();
    m_System.Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK);
    // Unlike an application without the focus, a locked one still presents its frame, but the 1000
    // ms do not count, not even after unlocking.
    RunFrame(1000);
    EXPECT_EQ(m_Recording->PresentCount, 1);
    EXPECT_EQ(GetGameTime(), before);

    m_System.Send(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK);
    RunFrame(16);
    EXPECT_EQ(GetGameTime(), before + 16);
}

TEST_F(Application, LoadingGoesOnInTheBackground)
{
    m_App.SetScreenMode(true, true, 0, 0);
    // Called from within Load. Losing the focus at this point changes the state but, unlike after
    // loading, frames still run and time still advances.
    m_App.WhileLoading = [this] {
        const int32_t before = GetGameTime();
        m_System.Send(WM_ACTIVATEAPP, 0);
        EXPECT_EQ(m_App.GetState(), CApplication::State::LoadingInBackground);
        RunFrame(16);
        EXPECT_EQ(GetGameTime(), before + 16);
        m_System.Send(WM_ACTIVATEAPP, 1);
        EXPECT_EQ(m_App.GetState(), CApplication::State::Loading);
    };
    m_App.Load();
    EXPECT_EQ(m_App.GetState(), CApplication::State::Loaded);
}

TEST_F(Application, MaximisedWindowIsRestored)
{
    // One maximise message must lead to exactly one restore, not to a repeated attempt.
    m_System.Send(WM_SIZE, SIZE_MAXIMIZED);
    RunFrame();
    EXPECT_EQ(m_System.RestoreCount, 1);
}

TEST_F(Application, ScreenModeChangeReportsRequestedAndFinalValues)
{
    // With the second argument false, the size and the window mode are not taken as asked: the
    // result is full screen at 1920 x 1080.
    EXPECT_TRUE(m_App.SetScreenMode(false, false, 0, 0));
    EXPECT_EQ(m_App.GetScreenMode(), (ScreenMode{true, true, 1920, 1080}));
    // A size that is refused is announced by "changing 333" but gets no "changed".
    EXPECT_FALSE(m_App.SetScreenMode(true, true, 333, 222));
    m_System.WorkArea = {0, 0, 1366, 735};
    EXPECT_TRUE(m_App.SetScreenMode(false, true, 1024, 768));

    // 1024 x 768 does not fit a work area 735 high, so it shrinks to 920 x 690, which keeps the
    // ratio of 4 to 3.
    EXPECT_EQ(m_System.WindowSetups.back(), (ScreenMode{false, true, 920, 690}));
    EXPECT_THAT(m_App.TakeHooks(),
                ElementsAre("changing 0", "changed 1920", "changing 333", "changing 1024", "changed 920"));

    // More room: the size that was asked for comes back, not the one that was granted.
    m_System.WorkArea = {0, 0, 1920, 1040};
    m_System.PostMessage(WM_SETTINGCHANGE);
    RunFrame();
    EXPECT_EQ(m_App.GetScreenMode(), (ScreenMode{false, true, 1024, 768}));
}

TEST_F(Application, FailedScreenModeChangeKeepsTheModeAndTimeRunning)
{
    const int32_t before = GetGameTime();
    m_System.SetupWindowSucceeds = false;
    EXPECT_FALSE(m_App.SetScreenMode(true, true, 0, 0));
    // After the failure a normal frame must still present and add its 16 ms.
    RunFrame(16);

    EXPECT_EQ(m_App.GetScreenMode(), (ScreenMode{false, true, 1024, 768}));
    EXPECT_EQ(GetGameTime(), before + 16);
    EXPECT_EQ(m_Recording->PresentCount, 1);
}

TEST_F(Application, InputAndCursorClipFollowASizeThatTheDesktopImposes)
{
    m_App.SetCursorClip(true, {0, 0, 1024, 768});
    m_System.ClientOrigin = {10, 20};
    for (const bool fullscreen : {false, true})
    {
        SCOPED_TRACE(fullscreen ? "full screen" : "window");
        m_App.SetScreenMode(fullscreen, true, 1920, 1080);
        // The picture of 1024 x 768 is halved to 512 x 384 to fit, which leaves 256 pixels on
        // either side. A click at (306, 100) therefore becomes ((306 - 256) x 2, 100 x 2) = (100,
        // 200). The clip starts at 256 plus the client origin (10, 20), so at (266, 20).
        m_System.ClientSize = {1024, 384};
        m_System.Send(WM_SIZE, SIZE_RESTORED);
        m_System.Send(WM_LBUTTONDOWN, 0, PackWords(306, 100));

        EXPECT_EQ(m_App.GetScreenMode(), (ScreenMode{fullscreen, true, 1024, 384}));
        EXPECT_THAT(m_Window->Take(), ElementsAre("down 100 200 0 0"));
        EXPECT_EQ(m_System.CursorClip, Rect(266, 20, 512, 384));
    }
}

TEST_F(Application, LetterboxBarsAreOpaqueBlackAndFillWhatTheSourceLeaves)
{
    // A client area of 768 x 768 scales the picture by 0.75 to 768 x 576; the 192 rows left over
    // make two bars of 96, the lower one starting at 672.
    const std::pair<Point, std::vector<RectF>> cases[] = {
        {{1024, 768}, {}},
        {{1024, 384}, {{0, 0, 256, 384}, {768, 0, 256, 384}}},
        {{768, 768}, {{0, 0, 768, 96}, {0, 672, 768, 96}}},
    };
    for (const auto& [size, bars] : cases)
    {
        m_App.SetScreenMode(false, true, size.X, size.Y);
        // Cleared after the mode change, so that the first recorded draw belongs to the frame
        // below.
        m_Recording->Clear();
        RunFrame();

        // Each bar is two triangles of three vertices; vertex 0 is its top left corner and vertex
        // 2 its bottom right.
        const size_t count = m_Recording->Draws.empty() ? 0 : m_Recording->Draws[0].Vertices.size() / 6;
        ASSERT_EQ(count, bars.size()) << size.X << "x" << size.Y;
        for (size_t i = 0; i < count; ++i)
        {
            const graphics::RenderVertex& topLeft = m_Recording->Draws[0].Vertices[i * 6];
            const graphics::RenderVertex& bottomRight = m_Recording->Draws[0].Vertices[i * 6 + 2];
            EXPECT_EQ(topLeft.Diffuse, 0xFF000000);
            // The device's pixel centres lie half a pixel up and left.
            EXPECT_NEAR(topLeft.X, bars[i].X, 1.01);
            EXPECT_NEAR(topLeft.Y, bars[i].Y, 1.01);
            EXPECT_NEAR(bottomRight.X, bars[i].X + bars[i].Width, 1.01);
            EXPECT_NEAR(bottomRight.Y, bars[i].Y + bars[i].Height, 1.01);
        }
    }
}

TEST_F(Application, ClosingAsksTheProgramAndEndsTheLoopWithoutAnotherFrame)
{
    m_System.PostMessage(WM_CLOSE);
    m_App.Run();
    EXPECT_THAT(m_App.TakeHooks(), ElementsAre("quit request"));
    EXPECT_THAT(m_Window->Take(), IsEmpty());
    // Closing only ends the loop; shutting down is a separate step.
    EXPECT_FALSE(m_App.IsShutDown());
}

TEST_F(Application, RequestedShutdownEndsTheLoopAndRunsOnce)
{
    // The mode change is still pending when the shutdown is requested, and must be dropped: no
    // "changing" hook may appear. The later Shutdown and WM_CLOSE must do nothing, neither
    // shutting down twice nor asking the program.
    m_App.RequestModeChange(true);
    m_App.RequestShutdown();
    m_App.Run();
    m_App.Shutdown();
    m_System.Send(WM_CLOSE);

    EXPECT_EQ(m_System.ShutdownCount, 1);
    EXPECT_THAT(m_App.TakeHooks(), IsEmpty());
    EXPECT_EQ(m_Recording->PresentCount, 0);
    EXPECT_FALSE(mt::CThreadPool::Instance());
}

TEST(ApplicationShutdown, WindowsAndDeviceGoBeforeTheMainWindow)
{
    // Looks at the application from inside the platform's shutdown, the moment at which the main
    // window goes. The application is still reachable then, but its window and the device must
    // already be released.
    struct CCheckingIntegration : test::CFakeSystemIntegration
    {
        void Shutdown() override
        {
            CFakeSystemIntegration::Shutdown();
            EXPECT_FALSE(g_Application->GetWindow());
            EXPECT_FALSE(graphics::CDirect3D::Instance().GetDevice());
        }
    } system;
    test::UseRecordingDriver();
    {
        CApplication app;
        app.SetSystemIntegration(&system);
        ASSERT_TRUE(app.Init() && app.SetScreenMode(false, true, 640, 480));
        // These references are declared after the application and so are dropped before it, which
        // leaves the application to release the last ones. The modal dialog makes sure that a
        // window with a child is taken down too.
        const auto window = MakeRef<gui::CBaseWindow>();
        const auto dialog = MakeRef<gui::CBaseWindow>();
        window->ShowModal(dialog);
        app.SetWindow(window);
        app.UpdateFrame();
        EXPECT_EQ(app.GetTopmostWindow(), dialog.get());
    }
    // Also proves that the override ran; without this its checks could be skipped unnoticed.
    EXPECT_EQ(system.ShutdownCount, 1);
}

} // namespace
} // namespace nf::core
