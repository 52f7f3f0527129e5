#pragma once

#include <optional>
#include <string>

namespace nf::platform
{

/// A position or a size in desktop pixels.
struct PixelPair
{
    int X = 0;
    int Y = 0;

    bool operator==(const PixelPair&) const = default;
};

/// The connection to the window system, open for as long as the object lives. Without one, every size is zero.
class CDesktop
{
public:
    CDesktop();
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;
    ~CDesktop();

    bool IsAvailable() const { return m_Available; }
    /// Why the last call into the window system failed.
    static std::string GetLastError();

    /// Both are of the main display.
    PixelPair GetResolution() const;
    PixelPair GetWorkAreaSize() const;

    /// UTF-8; nothing when the clipboard holds no text.
    std::optional<std::string> GetClipboardText() const;
    bool SetClipboardText(const std::string& text);

private:
    bool m_Available = false;
};

} // namespace nf::platform
