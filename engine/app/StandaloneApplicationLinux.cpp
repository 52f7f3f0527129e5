/*
 * Connects the application to the Linux desktop through the platform's desktop, window, message
 * queue and instance guard objects. The desktop connection is made with the object, while the main
 * window appears with the first successful `SetupWindow`, so methods that need the window check
 * for it first. Pointer positions cross between screen and client coordinates by way of the
 * window's client origin. `TakeSystemMessage` supplies messages and also does the regular upkeep
 * of mouse capture and frame size.
 */
#include "engine/app/StandaloneApplicationLinux.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"

#include <utility>

namespace nf::core
{

using namespace platform;

namespace
{

constexpr std::pair<std::u16string_view, SystemCursorId> kCursorNames[] = {
    {u"arrow", IDC_ARROW},
    {u"hand", IDC_HAND},
    {u"ibeam", IDC_IBEAM},
    {u"wait", IDC_WAIT},
};

// A known name wins over the numeric id; an empty or unknown name falls back to that id.
uint32_t GetCursorId(const SystemCursor& cursor)
{
    for (const auto& [name, id] : kCursorNames)
    {
        if (cursor.CursorName == name)
            return id;
    }
    return cursor.Id;
}

Point ToPoint(PixelPair pair)
{
    return {pair.X, pair.Y};
}

PixelPair ToPixels(Point point)
{
    return {point.X, point.Y};
}

} // namespace

CStandaloneApplicationLinux::CStandaloneApplicationLinux(bool resizable) : m_Resizable(resizable)
{
    // A constructor cannot return a failure, so it is only logged here, and `Init` then returns
    // false.
    if (!m_Desktop.IsAvailable())
        LogError("app", "no window system: %s", CDesktop::GetLastError().c_str());
    SaveDisplayMode();
}

bool CStandaloneApplicationLinux::Init()
{
    // The desktop is tested first, so the base class is not initialised without a window system.
    return m_Desktop.IsAvailable() && CStandaloneApplication::Init();
}

void CStandaloneApplicationLinux::Shutdown()
{
    // The window goes before the guard, so the instance is still marked as running while its
    // window exists.
    m_Window.reset();
    m_InstanceGuard.Release();
}

bool CStandaloneApplicationLinux::CheckSingleInstance()
{
    const CApplicationServices* application = CApplicationServices::Get();
    // Without a product name there is nothing to identify the instance by, so the check passes.
    if (!application || application->GetProductName().empty())
        return true;
    return m_InstanceGuard.Acquire(WideToUtf8(application->GetProductName()));
}

// The first call creates the window and later ones switch the mode of the existing one. The colour
// depth is not used.
bool CStandaloneApplicationLinux::SetupWindow(bool fullscreen, bool, int32_t width, int32_t height)
{
    bool succeeded = false;
    if (m_Window)
    {
        succeeded = m_Window->SetMode(fullscreen, {width, height});
    }
    else
    {
        const CApplicationServices* application = CApplicationServices::Get();
        const std::string title = application ? WideToUtf8(application->GetWindowTitle()) : std::string();
        // A failed creation leaves the pointer null, so the next call tries to create the window
        // again.
        m_Window = CMainWindow::Create(title, m_Resizable, fullscreen, {width, height});
        succeeded = m_Window != nullptr;
    }
    if (!succeeded)
        LogError("app", "the main window cannot be set up: %s", CDesktop::GetLastError().c_str());
    return succeeded;
}

Rect CStandaloneApplicationLinux::GetWorkArea() const
{
    const PixelPair size = m_Desktop.GetWorkAreaSize();
    return {0, 0, size.X, size.Y};
}

Rect CStandaloneApplicationLinux::GetClientRect() const
{
    const PixelPair size = m_Window ? m_Window->GetClientSize() : PixelPair();
    return {0, 0, size.X, size.Y};
}

Rect CStandaloneApplicationLinux::ClientToWindowSize(Rect client) const
{
    // Before the window exists the frame counts as zero, and the client size comes back unchanged.
    const PixelPair frame = m_Window ? m_Window->GetFrameSize() : PixelPair();
    return {client.X, client.Y, client.Width + frame.X, client.Height + frame.Y};
}

void CStandaloneApplicationLinux::SetCursorPosition(Point screen)
{
    if (m_Window)
        m_Window->SetPointerPosition(ToPixels(ScreenToClient(screen)));
}

Point CStandaloneApplicationLinux::GetCursorPosition() const
{
    return m_Window ? ClientToScreen(ToPoint(m_Window->GetPointerPosition())) : Point();
}

void CStandaloneApplicationLinux::ShowCursor(bool show)
{
    // The base class is told even when there is no window yet to show the pointer in.
    CStandaloneApplication::ShowCursor(show);
    if (!m_Window)
        return;
    if (show)
        m_Window->ShowPointer(GetCursorId(GetSystemCursor()));
    else
        m_Window->HidePointer();
}

void CStandaloneApplicationLinux::ClipCursor(std::optional<Rect> screenArea)
{
    if (!m_Window)
        return;
    // Only the corner needs converting: the two coordinate spaces differ by an offset, so the size
    // is the same in both.
    if (screenArea)
        m_Window->ConfinePointer(ToPixels(ScreenToClient({screenArea->X, screenArea->Y})),
                                 {screenArea->Width, screenArea->Height});
    else
        m_Window->FreePointer();
}

void CStandaloneApplicationLinux::SetMouseCapture(bool capture)
{
    if (m_Window)
        m_Window->SetCapture(capture);
}

bool CStandaloneApplicationLinux::GetClipboardText(std::u16string& text)
{
    const std::optional<std::string> utf8 = m_Desktop.GetClipboardText();
    // The output is overwritten in either case: on failure it becomes empty and the result is
    // false.
    text = Utf8ToWide(utf8.value_or(""));
    return utf8.has_value();
}

bool CStandaloneApplicationLinux::SetClipboardText(std::u16string_view text)
{
    return m_Desktop.SetClipboardText(WideToUtf8(text));
}

std::optional<QueuedMessage> CStandaloneApplicationLinux::TakeSystemMessage()
{
    // Wake requests wait for a free pass, so that no other process can starve the input with them.
    std::optional<QueuedMessage> message = m_Messages.Take();
    if (!message && m_InstanceGuard.TakeWakeRequest())
        message = {WM_WAKEUP, 0, 0, GetLastMessageTime()};
    // This runs on every call, with or without a message, so capture and frame changes are noticed
    // even when the queue is empty.
    if (m_Window)
    {
        m_Window->UpdateCapture();
        WatchFrameSize();
    }
    return message;
}

void CStandaloneApplicationLinux::SaveDisplayMode()
{
    m_DesktopResolution = ToPoint(m_Desktop.GetResolution());
}

void CStandaloneApplicationLinux::RestoreWindow()
{
    if (m_Window)
        m_Window->Restore();
}

void CStandaloneApplicationLinux::RaiseWindow()
{
    if (m_Window)
        m_Window->Raise();
}

/// The desktop tells a window's frame only once it has put one on; the window may then have to shrink to fit.
void CStandaloneApplicationLinux::WatchFrameSize()
{
    // The caller has checked that the window exists.
    const PixelPair frame = m_Window->GetFrameSize();
    // The exchange stores the new size and yields the old one, so each change posts one message
    // and an unchanged frame posts none.
    if (std::exchange(m_FrameSize, frame) != frame)
        PostMessage(WM_DWMNCRENDERINGCHANGED);
}

Point CStandaloneApplicationLinux::GetClientOrigin() const
{
    // Without a window the origin is zero, which makes screen and client coordinates the same.
    return m_Window ? ToPoint(m_Window->GetClientOrigin()) : Point();
}

} // namespace nf::core
