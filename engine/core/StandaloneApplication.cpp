/*
 * Pumps messages and frames in one loop: a pass takes at most one message, lets HandleMessage
 * dispatch it, then updates and paints. Handlers share m_Message, reading their arguments from it
 * and leaving their answer in its Result. Quit and BreakLoop only set flags, which the loop tests
 * between steps.
 */
#include "engine/core/StandaloneApplication.h"

#include "engine/core/ApplicationServices.h"

#include <utility>

namespace nf::core
{

using namespace platform;

namespace
{
constexpr int32_t kPlatformOptionCount = 7;
constexpr LResult kHandled = 1;
constexpr WParam kTrueColorDepth = 32;
} // namespace

bool CStandaloneApplication::Init()
{
    if (CApplicationServices* application = CApplicationServices::Get())
    {
        for (int32_t option = 1; option <= kPlatformOptionCount; ++option)
            application->SetPlatformOption(option, false);
    }
    return true;
}

LResult CStandaloneApplication::DefaultProcessMessage()
{
    if (m_Message.Message == WM_SYSCOMMAND && m_Message.wParam == SC_RESTORE)
        RestoreWindow();
    return m_Message.Result = 0;
}

void CStandaloneApplication::PostMessage(uint32_t message, WParam wParam, LParam lParam)
{
    // Stamped with the time of the last message taken. As posted messages go before the system's,
    // taking this one leaves GetLastMessageTime unchanged.
    m_Posted.push_back({message, wParam, lParam, m_LastMessageTime});
}

void CStandaloneApplication::SetSystemCursor(const SystemCursor& cursor, bool apply)
{
    m_Cursor = cursor;
    if (apply)
        ShowCursor(true);
}

bool CStandaloneApplication::RunPass()
{
    if (const auto message = m_Quit ? std::nullopt : TakeMessage())
    {
        m_LastMessageTime = message->Time;
        HandleMessage(GetWindowHandle(), message->Message, message->wParam, message->lParam);
    }
    // Tested again because the handler may have called Quit; no frame follows then. BreakLoop, by
    // contrast, still lets the pass finish its frame.
    if (m_Quit)
        return false;
    OnIdle();
    OnPaint();
    return true;
}

LResult CStandaloneApplication::HandleMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    // Saves the record of a message whose handler led here, so that a nested call can put it back.
    const WindowMessageRecord outer = std::exchange(m_Message, {window, message, wParam, lParam, 0, true});
    // Before the window exists its handle is null, so a null window must not count as a match.
    if (window && window == GetWindowHandle())
        HandleMainWindowMessage();
    else
        DefaultProcessMessage();

    // Read before the outer record overwrites it. Without an outer message, the finished record
    // stays readable, with Handling false.
    const LResult result = m_Message.Result;
    m_Message.Handling = false;
    if (outer.Handling)
        m_Message = outer;
    return result;
}

int CStandaloneApplication::MessageLoop()
{
    // Never blocks: the frame update waits for the frame tick.
    while (!m_StopLoop && RunPass())
    {
    }
    // Cleared so that BreakLoop ends just the innermost loop and an enclosing one goes on. m_Quit
    // stays set and ends them all.
    m_StopLoop = false;
    return 0;
}

std::optional<QueuedMessage> CStandaloneApplication::TakeMessage()
{
    if (m_Posted.empty())
        return TakeSystemMessage();
    const QueuedMessage message = m_Posted.front();
    m_Posted.pop_front();
    return message;
}

void CStandaloneApplication::HandleMainWindowMessage()
{
    // Cases that return are fully answered here; those that break, and unlisted messages, reach
    // the application below.
    switch (m_Message.Message)
    {
    case WM_PAINT:
        OnPaint();
        return;
    case WM_ERASEBKGND:
    case WM_GETMINMAXINFO:
        m_Message.Result = kHandled;
        return;
    case WM_DISPLAYCHANGE:
        OnDisplayChange();
        m_Message.Result = kHandled;
        return;
    case WM_SETTINGCHANGE:
    case WM_DWMNCRENDERINGCHANGED:
        if (!OnDesktopSettingChange())
            break;
        m_Message.Result = kHandled;
        return;
    case WM_WAKEUP:
        RestoreWindow();
        RaiseWindow();
        break;
    }
    if (CApplicationServices* application = CApplicationServices::Get())
        application->OnWindowMessage();
}

void CStandaloneApplication::OnDisplayChange()
{
    CApplicationServices* application = CApplicationServices::Get();
    if (!application)
        return;
    const ScreenMode mode = application->GetScreenMode();
    const bool is32Bit = m_Message.wParam == kTrueColorDepth;
    // The message carries the width in the low word and the height in the high one: 0x04380780 is
    // 1920 by 1080.
    if (mode.Width == LowWord(m_Message.lParam) && mode.Height == HighWord(m_Message.lParam) && mode.Is32Bit == is32Bit)
        return; // Our own change of mode.
    SaveDisplayMode();
    application->RequestModeChange(is32Bit);
}

/// The work area or the window frame may have changed, which only concerns a window.
bool CStandaloneApplication::OnDesktopSettingChange()
{
    CApplicationServices* application = CApplicationServices::Get();
    // False sends the message on to OnWindowMessage instead.
    if (!application || application->GetScreenMode().Fullscreen)
        return false;
    application->RequestModeChange(application->GetScreenMode().Is32Bit);
    return true;
}

} // namespace nf::core
