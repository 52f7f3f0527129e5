/*
 * Plays the desktop from plain fields: window setup and copying succeed or fail as their flags
 * say, and system messages come from the `Incoming` queue in order.
 */
#include "tests/support/FakeSystemIntegration.h"

namespace nf::test
{

bool CFakeSystemIntegration::SetupWindow(bool fullscreen, bool is32Bit, int32_t width, int32_t height)
{
    // Noted even when the setup is to fail; `ClientSize` changes only on success.
    WindowSetups.push_back({fullscreen, is32Bit, width, height});
    if (SetupWindowSucceeds)
        ClientSize = {width, height};
    return SetupWindowSucceeds;
}

platform::WindowHandle CFakeSystemIntegration::GetWindowHandle() const
{
    // The address of a static is never null and is the same for every instance.
    static char window;
    return reinterpret_cast<platform::WindowHandle>(&window);
}

Rect CFakeSystemIntegration::ClientToWindowSize(Rect client) const
{
    return {client.X, client.Y, client.Width + FrameSize.X, client.Height + FrameSize.Y};
}

bool CFakeSystemIntegration::GetClipboardText(std::u16string& text)
{
    // An unset clipboard clears the text and returns false, while a set but empty one returns
    // true.
    text = Clipboard.value_or(u"");
    return Clipboard.has_value();
}

bool CFakeSystemIntegration::SetClipboardText(std::u16string_view text)
{
    if (CopySucceeds)
        Clipboard = text;
    return CopySucceeds;
}

std::optional<platform::QueuedMessage> CFakeSystemIntegration::TakeSystemMessage()
{
    if (Incoming.empty())
        return std::nullopt;
    const platform::QueuedMessage message = Incoming.front();
    Incoming.pop_front();
    return message;
}

} // namespace nf::test
