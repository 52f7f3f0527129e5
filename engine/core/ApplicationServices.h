#pragma once

#include <cstdint>
#include <string>

namespace nf::graphics
{
class CRenderer;
}

namespace nf::gui
{
class CBaseWindow;
class CWindowManager;
} // namespace nf::gui

namespace nf::core
{

class CSettings;
class CSystemIntegration;

/// How the picture is shown, and its size in pixels.
struct ScreenMode
{
    bool Fullscreen = false;
    bool Is32Bit = false;
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const ScreenMode&) const = default;
};

/// What the layers below the application object may ask of it. Main thread only.
class CApplicationServices
{
public:
    /// The application; null while there is none, as in tools and in tests of a single class.
    static CApplicationServices* Get() { return s_Instance; }
    /// The application's system integration; null while either is missing.
    static CSystemIntegration* FindSystemIntegration()
    {
        return s_Instance ? s_Instance->GetSystemIntegration() : nullptr;
    }

    CApplicationServices(const CApplicationServices&) = delete;
    CApplicationServices& operator=(const CApplicationServices&) = delete;

    virtual ~CApplicationServices()
    {
        if (s_Instance == this)
            s_Instance = nullptr;
    }

    // Configuration.

    /// The settings root: "game.xml", later the GUI description. Never null.
    virtual CSettings* GetSettings() const = 0;
    virtual int32_t GetDebugLevel() const = 0;
    /// Also the application's id for the single-instance guard.
    virtual const std::u16string& GetProductName() const = 0;
    virtual const std::u16string& GetWindowTitle() const = 0;
    /// Where the log, crash reports and saves go; without a closing '/'.
    virtual const std::u16string& GetUserDataFolder() const = 0;

    // The application's parts; each may be null.

    virtual CSystemIntegration* GetSystemIntegration() const = 0;
    virtual graphics::CRenderer* GetRenderer() const = 0;
    virtual gui::CWindowManager* GetWindowManager() const = 0;
    /// The innermost modal window of the current window, or that window itself.
    virtual gui::CBaseWindow* GetTopmostWindow() const = 0;

    // State.

    /// True while the application has the focus and is not minimised.
    virtual bool IsActive() const = 0;
    /// True while recorded input plays in place of the user's.
    virtual bool IsReplayPlaying() const = 0;
    virtual void SetPlatformOption(int32_t option, bool value) = 0;

    // Screen mode.

    /// The mode that the renderer is in.
    virtual ScreenMode GetScreenMode() const = 0;
    /// The size last asked for with `SetScreenMode`.
    virtual void GetWindowSize(int32_t& width, int32_t& height) const = 0;
    /// A width or height of 0 asks for full screen at the desktop's resolution. True when the mode changed.
    virtual bool SetScreenMode(bool fullscreen, bool is32Bit, int32_t width, int32_t height) = 0;
    /// Has the renderer set its mode up again, because the desktop changed.
    virtual void RequestModeChange(bool is32Bit) = 0;

    // Driven by the system integration.

    virtual void UpdateFrame() = 0;
    virtual void RenderFrame() = 0;
    /// Handles `CSystemIntegration::GetCurrentMessage`.
    virtual void OnWindowMessage() = 0;
    virtual void SetApplicationActive(bool active) = 0;
    virtual void SetMinimized(bool minimized) = 0;

protected:
    CApplicationServices() = default;

    /// Makes this object the one that `Get` returns until it is destroyed.
    void Publish() { s_Instance = this; }

private:
    static inline CApplicationServices* s_Instance = nullptr;
};

} // namespace nf::core
