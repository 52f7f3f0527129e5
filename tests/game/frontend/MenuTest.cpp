/*
 * Drives a whole game through a fake desktop and a manual clock. Start lays out the files and
 * starts the application; the input methods then send window messages and run at least one frame,
 * so that a test can look at the effect. Start has to come first, because m_Game is empty until
 * then and both window getters go through it. Time moves only in Run.
 */
#include "tests/game/frontend/MenuTest.h"

#include "tests/game/frontend/SampleGame.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"

#include <filesystem>

namespace game::test
{

using namespace nf;
using namespace nf::platform;

namespace
{

const std::string kDeclaration = "<?xml version='1.0'?>";
constexpr int kFrameMs = 50;

} // namespace

CMenuTest::CMenuTest()
{
    nf::test::UseRecordingDriver();
    m_System.DesktopResolution = {1024, 768};
}

std::string CMenuTest::GetSavesFolder()
{
    // XDG_DATA_HOME must be set: getenv gives null otherwise, which can't be joined to a string.
    return std::getenv("XDG_DATA_HOME") + std::string("/nf/sample/saves");
}

void CMenuTest::Start(const std::vector<ProfileFile>& profiles, const std::string& settings, bool withLogos,
                      std::span<const char* const> commandLine)
{
    nf::test::CopySampleTo(".");
    if (!withLogos)
        std::filesystem::remove_all("branch");
    for (const ProfileFile& profile : profiles)
    {
        // Name and uid go in unescaped between single quotes, so an apostrophe or an ampersand in
        // them would break the XML.
        nf::test::WriteFile(GetSavesFolder() + "/" + profile.Uid + ".prf", kDeclaration + "<Profile name='" +
                                                                               profile.Name + "' uid='" + profile.Uid +
                                                                               "' " + profile.Attributes + "/>");
    }
    // `settings` must not give screen_mode again, as XML allows an attribute only once in an
    // element.
    nf::test::WriteFile(GetSavesFolder() + "/settings.xml",
                        kDeclaration + "<GameSettings screen_mode='0' " + settings + "/>");
    m_Game.emplace(CCommandLine(commandLine));
    m_Game->SetSystemIntegration(&m_System);
    ASSERT_TRUE(m_Game->Init());
    Run(100);
}

void CMenuTest::Run(int milliseconds)
{
    // The body runs before the test, so the default of 0 still gives one frame. A rest counts as a
    // whole frame: 120 ms takes three.
    do
    {
        m_Clock.Advance(kFrameMs);
        m_System.RunPass();
        milliseconds -= kFrameMs;
    } while (milliseconds > 0);
}

gui::CBaseWindow* CMenuTest::GetWindow() const
{
    return m_Game->GetWindow().get();
}

gui::CBaseWindow* CMenuTest::GetTopmost() const
{
    return m_Game->GetTopmostWindow();
}

void CMenuTest::ClickAt(Point point)
{
    m_System.Send(WM_MOUSEMOVE, 0, PackWords(point.X, point.Y));
    m_System.Send(WM_LBUTTONDOWN, MK_LBUTTON, PackWords(point.X, point.Y));
    m_System.Send(WM_LBUTTONUP, 0, PackWords(point.X, point.Y));
    Run();
}

void CMenuTest::Click(const char* id)
{
    const gui::CWidget* widget = Find(id);
    // A failed ASSERT only leaves this method; the calling test goes on.
    ASSERT_TRUE(widget);
    ClickAt(Point(widget->GetAbsolutePosition(true) + widget->GetSize() / 2));
}

void CMenuTest::Type(std::u16string_view text)
{
    for (const char16_t character : text)
        m_System.Send(WM_CHAR, character);
    Run();
}

void CMenuTest::PressKey(uint32_t virtualKey, bool withControl)
{
    // Control is marked as held around the two messages and gets no message of its own.
    if (withControl)
        m_System.HeldModifiers.insert(VK_CONTROL);
    m_System.Send(WM_KEYDOWN, virtualKey);
    m_System.Send(WM_KEYUP, virtualKey);
    m_System.HeldModifiers.erase(VK_CONTROL);
    Run();
}

} // namespace game::test
