#pragma once

#include "engine/core/ApplicationServices.h"
#include "engine/core/SystemIntegration.h"
#include "engine/app/FrameStatistics.h"
#include "engine/app/FrameTimer.h"
#include "engine/app/ProductInfo.h"
#include "engine/gui/BaseWindow.h"

#include <memory>
#include <optional>

namespace nf::graphics
{
class CTextureManager;
}

namespace nf::sound
{
class CAudioManager;
}

namespace nf::core
{

class CFontManager;
class CTimeManager;
struct DeclarationGroup;

/// The engine's application object: owns the renderer, the window manager and the settings, and drives every frame.
///
/// A program derives its own class from it and has one instance, on the main thread: construct, give it a system
/// integration, `Init`, `Run` if that succeeded, `Shutdown`.
class CApplication : public CApplicationServices
{
public:
    enum class State
    {
        Created,
        Loading,
        LoadingInBackground, ///< Deactivated in full screen while loading.
        Loaded,
        ShuttingDown,
    };

    /// Loads the string table and "game.xml", makes the per-user data folder and opens the log there. Where game.xml
    /// names neither company nor product, there is no data folder and the log stays on standard error.
    CApplication();
    ~CApplication() override;

    // Life cycle.

    /// Before `Init`. An integration that is only lent must live until `Shutdown` has run.
    void SetSystemIntegration(CSystemIntegration* integration) { m_SystemIntegration = integration; }
    void SetSystemIntegration(std::unique_ptr<CSystemIntegration> integration);

    /// False when the program already runs or the platform cannot start. The thread pool is created but not started.
    virtual bool Init();
    /// `Init` failed because the program already runs, and has woken that instance.
    bool IsSecondInstance() const { return m_IsSecondInstance; }
    /// Runs `DoLoad` in the loading state, in which frames go on while the application is inactive.
    void Load();
    /// The message loop; returns after `Quit`.
    void Run();
    void Quit();
    /// Runs once; later calls do nothing.
    virtual void Shutdown();
    /// Has the next frame update shut down and end the message loop.
    void RequestShutdown() { m_ShutdownRequested = true; }
    bool IsShutDown() const { return m_IsShutDown; }
    State GetState() const { return m_State; }

    // The frame.

    void SetFrameRate(int32_t fps);
    void UpdateFrame() final;
    void RenderFrame() final;
    void OnWindowMessage() override;

    // Windows.

    /// The window becomes the current screen at the next frame update.
    void SetWindow(gui::WindowPtr window);
    gui::WindowPtr GetWindow() const;
    gui::CBaseWindow* GetTopmostWindow() const final;

    // Screen mode.

    /// The first call creates the main window and the graphics device.
    bool SetScreenMode(bool fullscreen, bool is32Bit, int32_t width, int32_t height) final;
    ScreenMode GetScreenMode() const final;
    void GetWindowSize(int32_t& width, int32_t& height) const final;
    void RequestModeChange(bool is32Bit) final;
    /// The client area, at (0, 0), that a window asked for in this size gets on this desktop.
    Rect FitWindowToWorkArea(int32_t width, int32_t height) const;
    /// Confines the pointer to a rectangle of the logical screen for as long as the application is active.
    void SetCursorClip(bool on, const Rect& area);

    // Activity. Time and sound stand still while the application lacks the focus, is minimised or the session is
    // locked.

    bool IsActive() const final { return m_ApplicationActive && !m_Minimized; }
    void SetApplicationActive(bool active) final;
    void SetMinimized(bool minimized) final;
    bool IsReplayPlaying() const final;

    // The platform.

    void SetPlatformOption(int32_t option, bool value) final;
    bool PlatformQuery(int32_t query);

    // Parts and configuration.

    CSettings* GetSettings() const final { return m_Settings.get(); }
    DeclarationGroup* GetDeclarations() const { return m_Declarations.get(); }
    CSystemIntegration* GetSystemIntegration() const final { return m_SystemIntegration; }
    graphics::CRenderer* GetRenderer() const final { return m_Renderer.get(); }
    gui::CWindowManager* GetWindowManager() const final { return m_WindowManager.get(); }
    const CFrameStatistics& GetFrameStatistics() const { return m_FrameStatistics; }
    static CTimeManager& GetTimeManager();
    static graphics::CTextureManager& GetTextureManager();
    static CFontManager& GetFontManager();
    static sound::CAudioManager& GetAudioManager();

    int32_t GetDebugLevel() const final { return m_DebugLevel; }
    const std::u16string& GetProductName() const final { return m_Product.Product; }
    const std::u16string& GetWindowTitle() const final { return m_Product.WindowTitle; }
    /// Empty where game.xml names neither company nor product.
    const std::u16string& GetUserDataFolder() const final { return m_UserDataFolder; }

protected:
    // Hooks for the program.

    /// The last chance to save: `Quit` is about to end the message loop.
    virtual void OnQuitRequest() {}
    virtual void SpareHook4() {}
    /// With the final values, and only when the mode really changed.
    virtual void OnScreenModeChanged(bool /*fullscreen*/, bool /*is32Bit*/, int32_t /*width*/, int32_t /*height*/) {}
    /// With the requested values.
    virtual void OnScreenModeChanging(bool /*fullscreen*/, bool /*is32Bit*/, int32_t /*width*/, int32_t /*height*/) {}
    virtual void OnActivate(bool /*active*/) {}
    /// Draws the current window.
    virtual void Render(graphics::CRenderer& renderer);
    /// Once per frame, after the windows and the engine's systems.
    virtual void Update() {}
    virtual void DoLoad();

private:
    void OpenUserDataFolder();
    bool IsLoading() const { return m_State == State::Loading || m_State == State::LoadingInBackground; }
    void ApplyCursorOverClientArea();
    void DrawLetterbox();

    ScreenMode ResolveScreenMode(ScreenMode request) const;
    void LeaveFullscreen(const ScreenMode& mode);
    bool ApplyScreenMode(const ScreenMode& mode);
    void FollowClientSize();
    void UpdateCursorClip();

    void UpdateActiveState();
    void OnBecameActive();
    void OnBecameInactive();

    bool HandleOwnMessage(WindowMessageRecord& message);
    void OnSize(platform::WParam kind);
    bool IsReplayKey(platform::WParam key) const;
    void ToggleReplay();

    State m_State = State::Created;
    ProductInfo m_Product;
    int32_t m_DebugLevel = 0;
    std::u16string m_UserDataFolder;

    std::unique_ptr<CSettings> m_Settings;
    std::unique_ptr<DeclarationGroup> m_Declarations;
    std::unique_ptr<CSystemIntegration> m_OwnedIntegration;
    CSystemIntegration* m_SystemIntegration = nullptr;
    std::unique_ptr<graphics::CRenderer> m_Renderer;
    std::unique_ptr<gui::CWindowManager> m_WindowManager;
    CFrameTimer m_FrameTimer;
    CFrameStatistics m_FrameStatistics;

    bool m_IsSecondInstance = false;
    bool m_Minimized = false;
    bool m_ApplicationActive = true;
    bool m_SessionLocked = false;
    bool m_EffectivelyActive = true;
    bool m_ShutdownRequested = false;
    bool m_IsShutDown = false;
    std::optional<Rect> m_CursorClip;
    Point m_WindowSize{1024, 768};
};

/// The one application; null while there is none.
extern CApplication* g_Application;

} // namespace nf::core
