#include "engine/app/StandaloneApplicationLinux.h"

#include "engine/core/TextConversion.h"
#include "tests/engine/app/RunningApplication.h"
#include "tests/support/TestFiles.h"

#include <SDL.h>
#include <unistd.h>

namespace nf::core
{
namespace
{

TEST(StandaloneApplicationLinux, RunsTheApplicationInARealWindowUntilItIsClosed)
{
    test::WriteFile("game.xml", R"(<?xml version="1.0"?><settings window_title="Окно"/>)");
    graphics::CDirect3D::Instance().SetDriverFactory(platform::CreateSystemGraphicsDriver);
    CApplication app;
    app.SetSystemIntegration(std::make_unique<CStandaloneApplicationLinux>(false));
    app.GetRenderer()->SetSourceSize(1024, 768);
    app.SetFrameRate(200);
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.SetScreenMode(false, true, 512, 384));
    SDL_Window* const handle = app.GetSystemIntegration()->GetWindowHandle();
    const Uint32 id = SDL_GetWindowID(handle);
    EXPECT_STREQ(SDL_GetWindowTitle(handle), "Окно");

    ASSERT_TRUE(app.SetScreenMode(true, true, 0, 0));
    EXPECT_TRUE(SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN);
    ASSERT_TRUE(app.SetScreenMode(false, true, 512, 384));
    EXPECT_FALSE(SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(app.GetSystemIntegration()->GetClientRect(), Rect(0, 0, 512, 384));

    const auto window = MakeRef<test::CInputLogWindow>();
    app.SetWindow(window);
    app.UpdateFrame();
    SDL_Event click{SDL_MOUSEBUTTONDOWN};
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 50;
    SDL_Event quit{SDL_QUIT};
    SDL_PushEvent(&click);
    SDL_PushEvent(&quit);
    app.Run();
    EXPECT_THAT(window->Take(), testing::Contains("down 200 100 0 0"));

    app.Shutdown();
    EXPECT_FALSE(SDL_GetWindowFromID(id));
}

TEST(StandaloneApplicationLinux, SecondInstanceOfAProductWakesTheFirst)
{
    test::CFakeApplication app;
    CStandaloneApplicationLinux first(false), second(false);
    app.Integration = &first;
    EXPECT_TRUE(first.CheckSingleInstance() && second.CheckSingleInstance()) << "no product, no guard";

    app.ProductName = Utf8ToWide("integration-test-" + std::to_string(getpid()));
    ASSERT_TRUE(first.CheckSingleInstance() && first.SetupWindow(false, true, 64, 64));
    EXPECT_FALSE(second.CheckSingleInstance());
    for (int pass = 0; pass < 20; ++pass)
        first.RunPass();
    EXPECT_THAT(app.Messages, testing::Contains(testing::Field(&WindowMessageRecord::Message, platform::WM_WAKEUP)));

    first.Shutdown();
    EXPECT_TRUE(second.CheckSingleInstance());
}

TEST(StandaloneApplicationLinux, ClipboardKeepsWideText)
{
    CStandaloneApplicationLinux system(false);
    std::u16string text = u"stale";
    EXPECT_FALSE(system.GetClipboardText(text));
    EXPECT_TRUE(text.empty());

    ASSERT_TRUE(system.SetClipboardText(u"Ж😀"));
    EXPECT_TRUE(system.GetClipboardText(text));
    EXPECT_EQ(WideToUtf8(text), "Ж😀");
}

} // namespace
} // namespace nf::core
