/*
 * Ties the engine together: it owns the settings, renderer and window manager, and connects them
 * to the platform through the system integration. That integration has to be set before Init,
 * which is followed by Load and Run. Each pass updates input replay, windows, time, sound and
 * textures in UpdateFrame and draws in RenderFrame. Window messages arrive in OnWindowMessage and
 * change the size, the activity or the state. Focus, minimizing and session lock are merged in
 * UpdateActiveState, which pauses and resumes time and sound.
 */
#include "engine/app/Application.h"

#include "engine/anim/ClipWidget.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TextConversion.h"
#include "engine/core/ThreadPool.h"
#include "engine/core/TimeManager.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputReplay.h"
#include "engine/app/ScreenModes.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/gui/WindowManager.h"
#include "engine/video/Flash.h"
#include "engine/video/FlashWidget.h"
#include "sound/AudioManager.h"

#include <cstdlib>
#include <ctime>

namespace nf::core
{

using namespace platform;
using gui::CCursorManager;

namespace
{
constexpr const char* kLogChannel = "app";
constexpr std::string_view kSettingsGroup = "settings";
// Holds an inactive application to at most 20 passes a second.
constexpr uint32_t kInactiveSleepMs = 50;
constexpr uint32_t kLetterboxColor = 0xFF000000;
} // namespace

CApplication* g_Application = nullptr;

// Life cycle.

CApplication::CApplication()
    : m_Settings(std::make_unique<CSettings>()), m_Declarations(std::make_unique<DeclarationGroup>()),
      m_Renderer(std::make_unique<graphics::CRenderer>()), m_WindowManager(std::make_unique<gui::CWindowManager>())
{
    m_Renderer->SetScreenMappingListener(
        [this](const RectF& viewport, const Vector2& scale) { m_WindowManager->SetScreenMapping(viewport, scale); });
    // The player captures nothing and looks the audio manager up on each call; the destructor
    // takes it out again.
    gui::SetGuiSoundPlayer([](const Name& sound) { GetAudioManager().Play(sound); });
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Set this early so that code called from the rest of the constructor can already reach the
    // application.
    g_Application = this;
    Publish();

    graphics::CStringTable::Instance().Load();
    // The settings come before the product, and the product before the data folder, whose path is
    // made from it.
    m_Settings->LoadXml("game.xml");
    const CSettingsGroup& settings = m_Settings->GetChild(kSettingsGroup);
    settings.ReadInt("debug", m_DebugLevel);
    m_Product = ProductInfo::Read(settings);

    OpenUserDataFolder();
    LogInfo(kLogChannel, "app created");
}

CApplication::~CApplication()
{
    // Named with its class, since a destructor no longer reaches overrides of derived classes.
    // After an earlier shutdown the call returns at once.
    CApplication::Shutdown();
    gui::SetGuiSoundPlayer(nullptr);
    g_Application = nullptr;
    LogInfo(kLogChannel, "app destroyed");
    // Comes last, so that the line above is flushed too.
    CLog::Instance().Flush();
}

void CApplication::OpenUserDataFolder()
{
    if (!m_Product.HasOwnDataFolder())
        return LogInfo(kLogChannel, "game.xml names no company and no product: no data folder, log file or dumps");
    m_UserDataFolder = m_Product.GetUserDataFolder();
    // A failure is logged and start-up goes on.
    if (!PathExists(m_UserDataFolder) && !CreateDirectoryTree(m_UserDataFolder))
        LogError(kLogChannel, "the data folder \"%s\" cannot be created", WideToUtf8(m_UserDataFolder).c_str());
    diag::SetCrashDumpFolder(m_UserDataFolder);
    CLog::Instance().Open(m_UserDataFolder + std::u16string(kLogFileName));
}

void CApplication::SetSystemIntegration(std::unique_ptr<CSystemIntegration> integration)
{
    // The raw pointer, which the rest of the class uses, is taken before the move empties the
    // argument; the owning one keeps the object alive.
    m_SystemIntegration = integration.get();
    m_OwnedIntegration = std::move(integration);
}

bool CApplication::Init()
{
    assert(m_SystemIntegration);
    LogInfo(kLogChannel, "app init...");
    m_Renderer->EnumerateDisplayModes();
    gui::RegisterWidgetCreators();
    gui::RegisterClipWidgetCreator();
    gui::RegisterFlashWidgetCreator();
    bool allOnDemand = true;
    m_Settings->GetChild(kSettingsGroup).ReadBool("all_on_demand", allOnDemand);

    // Asked before the integration is initialized, so a second instance gets no further. The flag
    // lets the caller tell this false from a failed start.
    m_IsSecondInstance = !m_SystemIntegration->CheckSingleInstance();
    if (m_IsSecondInstance)
        return false;
    if (!m_SystemIntegration->Init())
    {
        LogError(kLogChannel, "error in m_SystemIntegration->Init");
        return false;
    }

    GetTextureManager().SetAllOnDemand(allOnDemand);
    GetAudioManager().SetAllOnDemand(allOnDemand);
    mt::CThreadPool::Create();
    LogInfo(kLogChannel, "app init complete...");
    return true;
}

void CApplication::Load()
{
    LogInfo(kLogChannel, "loading...");
    m_State = State::Loading;
    DoLoad();
    // DoLoad may end in a shutdown. Overwriting that state would disarm the guard in Shutdown and
    // let it run a second time.
    if (m_State != State::ShuttingDown)
        m_State = State::Loaded;
    LogInfo(kLogChannel, "loading complete");
}

// Loads nothing itself; Load calls it between its two state changes.
void CApplication::DoLoad()
{
    LogDetail(kLogChannel, "CApplication::DoLoad() start");
    LogDetail(kLogChannel, "CApplication::DoLoad() end");
}

void CApplication::Run()
{
    m_SystemIntegration->Run();
}

void CApplication::Quit()
{
    OnQuitRequest();
    m_SystemIntegration->Quit();
}

void CApplication::Shutdown()
{
    // Shutdown can be reached from a frame and again from the destructor; only the first call does
    // the work.
    if (m_State == State::ShuttingDown)
        return;
    LogDetail(kLogChannel, "shutdown...");
    // Set before the teardown, so that a call coming back from one of the steps below ends at the
    // guard. m_IsShutDown marks the end instead, and from then on neither drawing nor message
    // handling takes place.
    m_State = State::ShuttingDown;
    // Windows go first, while the renderer and the platform they were shown with still exist; the
    // device resources go before the integration.
    m_WindowManager->Shutdown();
    m_Renderer->ReleaseDeviceResources(false);
    if (m_SystemIntegration)
    {
        // Frees the pointer from the clip area while the integration can still do so.
        m_SystemIntegration->ClipCursor(std::nullopt);
        m_SystemIntegration->Shutdown();
    }
    m_FrameTimer.Stop();
    mt::CThreadPool::Destroy();
    m_IsShutDown = true;
    LogInfo(kLogChannel, "shutdown complete...");
}

// The frame.

void CApplication::SetFrameRate(int32_t fps)
{
    m_FrameTimer.SetFrameRate(static_cast<uint32_t>(fps));
}

void CApplication::UpdateFrame()
{
    if (!IsActive())
    {
        mt::SleepMs(kInactiveSleepMs);
        // Loading continues without focus, if at a slower pace.
        if (!IsLoading())
            return;
    }

    m_FrameTimer.WaitForTick();
    // A frame that plays a replay, its last one too, takes the replay's step: the game then runs the same course
    // however long each frame really takes.
    CInputReplay& replay = CInputReplay::Instance();
    // Read before the replay's update, which may end it.
    const bool replaying = replay.IsPlaying();
    replay.Update(*m_WindowManager);
    m_FrameStatistics.Update(GetTimeManager().GetTime());
    m_WindowManager->Update();
    if (replaying)
        GetTimeManager().UpdateBy(CInputReplay::kFrameStepMs);
    else
        GetTimeManager().Update();
    GetAudioManager().Update();
    GetTextureManager().UpdateLoading();
    Update();
    ApplyCursorOverClientArea();

    // Acted on at the end of the frame, so that the managers used above are not torn down halfway
    // through it.
    if (m_ShutdownRequested)
    {
        Shutdown();
        m_SystemIntegration->Quit(); // Without a window, nothing else could end the loop.
    }
}

void CApplication::ApplyCursorOverClientArea()
{
    const Point pointer = m_SystemIntegration->ScreenToClient(m_SystemIntegration->GetCursorPosition());
    // Outside the client area the pointer's shape is left alone.
    if (m_SystemIntegration->GetClientRect().Contains(pointer.X, pointer.Y))
        CCursorManager::Instance().ApplyCursor();
}

void CApplication::RenderFrame()
{
    if (m_IsShutDown || m_Minimized)
        return;
    // Done before the scene begins, and also while the application is inactive, as that check
    // follows.
    m_Renderer->ApplyPendingModeChange();
    // When the scene cannot begin, the frame is skipped along with its EndScene.
    if (!m_ApplicationActive || !m_Renderer->BeginScene())
        return;

    Render(*m_Renderer);
    // The markers are drawn over the windows and the cursor over the markers. The letterbox comes
    // last, to cover what any of them left outside the logical screen.
    CInputReplay::Instance().DrawMarker(*m_Renderer);
    CInputRecorder::Instance().DrawMarker(*m_Renderer);
    CCursorManager::Instance().Render(*m_Renderer);
    DrawLetterbox();
    m_Renderer->EndScene();
}

void CApplication::Render(graphics::CRenderer& renderer)
{
    m_WindowManager->Render(renderer);
}

/// Covers whatever was drawn beyond the logical screen.
void CApplication::DrawLetterbox()
{
    const Vector2 source(m_Renderer->GetSourceSize());
    const RectF viewport = m_Renderer->GetViewportRect();
    const Color black(kLetterboxColor);
    if (viewport.X > 0)
    {
        // The viewport is in pixels but quads are drawn in logical units, hence the division. A
        // logical screen of 1024 x 768 on 1920 x 1080 has a scale of about 1.406 and a viewport
        // starting at 240, so each bar is about 170.7 units wide.
        const float bar = viewport.X / m_Renderer->GetAspectK().X;
        m_Renderer->DrawQuad(Quad(-bar, 0, bar, source.Y), black);
        m_Renderer->DrawQuad(Quad(source.X, 0, bar, source.Y), black);
    }
    else if (viewport.Y > 0)
    {
        const float bar = viewport.Y / m_Renderer->GetAspectK().Y;
        m_Renderer->DrawQuad(Quad(0, -bar, source.X, bar), black);
        m_Renderer->DrawQuad(Quad(0, source.Y, source.X, bar), black);
    }
}

// Windows.

void CApplication::SetWindow(gui::WindowPtr window)
{
    m_WindowManager->SetWindow(std::move(window));
}

gui::WindowPtr CApplication::GetWindow() const
{
    return m_WindowManager->GetWindow();
}

gui::CBaseWindow* CApplication::GetTopmostWindow() const
{
    const gui::WindowPtr window = GetWindow();
    // The raw pointer does not keep the window alive; it is for use at once, not for storing. Null
    // without a window.
    return window ? window->GetTopmostWindow().get() : nullptr;
}

// Screen mode.

bool CApplication::SetScreenMode(bool fullscreen, bool is32Bit, int32_t width, int32_t height)
{
    // Keeps the size as requested, not as granted; GetWindowSize returns this one and
    // GetScreenMode the real one.
    m_WindowSize = {width, height};
    OnScreenModeChanging(fullscreen, is32Bit, width, height);
    // Read before anything changes, for the comparison below.
    const ScreenMode previous = GetScreenMode();
    const ScreenMode mode = ResolveScreenMode({fullscreen, is32Bit, width, height});

    // The switch may take long, and its duration is not to count as game time. No path leaves
    // between this and the matching resume.
    GetTimeManager().Pause(true);
    if (previous.Fullscreen && !mode.Fullscreen)
        LeaveFullscreen(mode);
    // The mode in force is compared, as the display may grant something other than was asked. A
    // successful call that ends in the same mode thus returns false too.
    const bool changed = ApplyScreenMode(mode) && GetScreenMode() != previous;
    if (const ScreenMode granted = GetScreenMode(); changed)
        OnScreenModeChanged(granted.Fullscreen, granted.Is32Bit, granted.Width, granted.Height);
    GetTimeManager().Pause(false);

    m_Minimized = false;
    // Clearing the minimized flag may have made the application active, and the clip area has to
    // be worked out for the new scale.
    UpdateActiveState();
    UpdateCursorClip();
    LogInfo(kLogChannel, "change screen mode complete");
    return changed;
}

ScreenMode CApplication::ResolveScreenMode(ScreenMode request) const
{
    // A width or height of zero asks for the desktop's resolution, and gets it in 32-bit full
    // screen whatever the other fields say.
    if (request.Width == 0 || request.Height == 0)
    {
        const Point desktop = m_SystemIntegration->GetDesktopResolution();
        request = {true, true, desktop.X, desktop.Y};
    }
    if (request.Fullscreen)
        return ChooseFullscreenMode(request, m_Renderer->GetDisplayModes());
    // The fitted size may differ from the requested one, so the window's real client size is what
    // the mode carries on.
    const Rect client = FitWindowToWorkArea(request.Width, request.Height);
    return {false, request.Is32Bit, client.Width, client.Height};
}

/// The device lets go of the display before the window changes.
void CApplication::LeaveFullscreen(const ScreenMode& mode)
{
    m_Renderer->ReleaseDeviceResources(true);
    m_Renderer->GetDevice().OnBeforeReset();
    graphics::CDirect3D::Instance().CreateDevice(m_SystemIntegration->GetWindowHandle(), mode.Width, mode.Height,
                                                 false);
}

bool CApplication::ApplyScreenMode(const ScreenMode& mode)
{
    LogInfo(kLogChannel, "change screen mode...");
    if (!m_SystemIntegration->SetupWindow(mode.Fullscreen, mode.Is32Bit, mode.Width, mode.Height))
    {
        if (m_Renderer->IsFullscreen() && !mode.Fullscreen)
            m_Renderer->InitGraphics(); // The window is still full screen, so the device must be too.
        return false;
    }
    // The device takes the size that the window really got, which is why the window is set up
    // first.
    const Rect client = m_SystemIntegration->GetClientRect();
    if (!m_Renderer->SetDisplayMode(mode.Fullscreen, mode.Is32Bit, client.Width, client.Height))
        return false;
    LogInfo(kLogChannel, "screen mode changed");
    return true;
}

ScreenMode CApplication::GetScreenMode() const
{
    return {m_Renderer->IsFullscreen(), m_Renderer->Is32Bit(), static_cast<int32_t>(m_Renderer->GetWidth()),
            static_cast<int32_t>(m_Renderer->GetHeight())};
}

void CApplication::GetWindowSize(int32_t& width, int32_t& height) const
{
    width = m_WindowSize.X;
    height = m_WindowSize.Y;
}

void CApplication::RequestModeChange(bool is32Bit)
{
    m_Renderer->RequestModeChange(is32Bit);
}

Rect CApplication::FitWindowToWorkArea(int32_t width, int32_t height) const
{
    const Point size = FitClientSize(*m_SystemIntegration, {width, height}, m_Renderer->GetSourceSize());
    return {0, 0, size.X, size.Y};
}

/// The desktop has the last word on the window's size, and may speak it at any time. So it has in full screen, where
/// the display may change its resolution or the window its display.
void CApplication::FollowClientSize()
{
    const ScreenMode mode = GetScreenMode();
    const Rect client = m_SystemIntegration->GetClientRect();
    // No width means no mode is set yet. An unchanged size ends here as well, so the device is not
    // set again for nothing.
    if (mode.Width == 0 || client == Rect(0, 0, mode.Width, mode.Height))
        return;
    // Only the size follows the window; full screen and colour depth stay as they are.
    m_Renderer->SetDisplayMode(mode.Fullscreen, mode.Is32Bit, client.Width, client.Height);
    UpdateCursorClip();
}

void CApplication::SetCursorClip(bool on, const Rect& area)
{
    // Kept in logical units and converted anew whenever the window moves, changes its mode or
    // becomes active.
    m_CursorClip = on ? std::optional(area) : std::nullopt;
    if (on)
        UpdateCursorClip();
    else
        m_SystemIntegration->ClipCursor(std::nullopt);
}

void CApplication::UpdateCursorClip()
{
    // The pointer is not confined while the application is inactive; OnBecameActive calls again
    // and catches up.
    if (!m_CursorClip || !m_EffectivelyActive)
        return;
    const auto toScreen = [this](int32_t x, int32_t y) {
        // Logical units become client pixels and then screen pixels: at a scale of 1.5 and an
        // offset of (100, 0), the point (200, 100) is the client pixel (400, 150).
        const Vector2 scale = m_Renderer->GetAspectK();
        const Point pixel(Vector2(x * scale.X, y * scale.Y) + m_Renderer->GetAspectOffset());
        return Vector2(m_SystemIntegration->ClientToScreen(pixel));
    };
    const Rect& area = *m_CursorClip;
    m_SystemIntegration->ClipCursor(
        Rect::FromPoints(toScreen(area.X, area.Y), toScreen(area.X + area.Width, area.Y + area.Height)));
}

// Activity.

void CApplication::SetApplicationActive(bool active)
{
    m_ApplicationActive = active;
    UpdateActiveState();
}

void CApplication::SetMinimized(bool minimized)
{
    m_Minimized = minimized;
    UpdateActiveState();
}

void CApplication::UpdateActiveState()
{
    const bool active = IsActive() && !m_SessionLocked;
    // Several sources report the same change, such as a lost focus followed by minimizing. Only a
    // real change goes on, which keeps the pauses below in pairs.
    if (active == m_EffectivelyActive)
        return;
    m_EffectivelyActive = active;
    // Time keeps running when loading loses its focus. The state has to be tested here, before
    // OnBecameInactive may turn it into LoadingInBackground.
    if (active || m_State != State::Loading)
        GetTimeManager().Pause(!active);

    if (active)
        OnBecameActive();
    else
        OnBecameInactive();
    // Sounds count their pauses; as the state alternates, each pause from here gets exactly one resume.
    GetAudioManager().PauseAll(!active);
    graphics::CFlash::PauseAll(!active);
    OnActivate(active);
}

void CApplication::OnBecameActive()
{
    // Undoes the change made by OnBecameInactive, so that loading resumes in its ordinary state.
    if (m_State == State::LoadingInBackground)
        m_State = State::Loading;
    // Puts back the clip area that was lifted when activity was lost.
    UpdateCursorClip();
}

void CApplication::OnBecameInactive()
{
    // Only full-screen loading changes its state; in a window it remains Loading.
    if (m_State == State::Loading && m_Renderer->IsFullscreen())
        m_State = State::LoadingInBackground;
    // The button's release may go to another application, so a drag under way is ended here.
    m_WindowManager->ReleaseCapture();
    m_WindowManager->OnCaptureLost();
    m_SystemIntegration->ClipCursor(std::nullopt);
    // Gives the user a visible pointer while other applications are in front.
    m_SystemIntegration->ShowCursor(true);
}

// Window messages.

void CApplication::OnWindowMessage()
{
    // A reference to the integration's record, so a result written by a handler reaches it.
    WindowMessageRecord& message = *m_SystemIntegration->GetCurrentMessage();
    if (!m_IsShutDown)
    {
        // A message handled completely skips the default processing too; the others get it even
        // when the windows have seen them.
        if (HandleOwnMessage(message))
            return;
        if (IsActive())
            m_WindowManager->HandleMessage(message.Window, message.Message, message.wParam, message.lParam);
    }
    m_SystemIntegration->DefaultProcessMessage();
}

/// True when nobody else is to see the message.
bool CApplication::HandleOwnMessage(WindowMessageRecord& message)
{
    switch (message.Message)
    {
    case WM_MOVE:
        // The clip area is in screen coordinates, which change as the window moves.
        if (!m_Renderer->IsFullscreen())
            UpdateCursorClip();
        return false;
    case WM_SIZE:
        OnSize(message.wParam);
        // Maximizing is kept from the default processing, as OnSize has asked for the window to be
        // restored.
        return message.wParam == SIZE_MAXIMIZED;
    case WM_CLOSE:
    case WM_QUIT:
    case WM_ENDSESSION:
        Quit();
        // The default processing still sees the message after the quit request.
        return false;
    case WM_ACTIVATEAPP:
        SetApplicationActive(message.wParam != 0);
        return true;
    case WM_SETCURSOR:
        CCursorManager::Instance().OnSetCursor();
        return false;
    case WM_KEYDOWN:
        if (!IsReplayKey(message.wParam))
            return false;
        ToggleReplay();
        message.Result = 1;
        return true;
    case WM_SYSCOMMAND:
        // Swallows the window menu that Alt or F10 would open, which would otherwise take the
        // keyboard away from the game.
        return message.wParam == SC_KEYMENU;
    case WM_WTSSESSION_CHANGE:
        // A locked session counts as inactive even if the application has kept its focus.
        m_SessionLocked = message.wParam == WTS_SESSION_LOCK;
        UpdateActiveState();
        return true;
    default:
        return false;
    }
}

void CApplication::OnSize(WParam kind)
{
    // Posted rather than carried out here, so the window is restored after this message is done.
    if (kind == SIZE_MAXIMIZED)
        return m_SystemIntegration->PostMessage(WM_SYSCOMMAND, SC_RESTORE);

    const bool minimized = kind == SIZE_MINIMIZED;
    SetMinimized(minimized);
    // A minimized window has no useful client size to follow.
    if (!minimized)
        FollowClientSize();
}

bool CApplication::IsReplayKey(WParam key) const
{
    // Ctrl+Alt with P or F1; VK_MENU is the Alt key.
    return (key == 'P' || key == VK_F1) && m_SystemIntegration->IsModifierDown(VK_CONTROL) &&
           m_SystemIntegration->IsModifierDown(VK_MENU);
}

void CApplication::ToggleReplay()
{
    CInputReplay& replay = CInputReplay::Instance();
    // The same keys stop a running replay. Each start loads the file again, so a newly recorded
    // one is picked up.
    if (replay.IsPlaying())
        return replay.Stop();
    replay.Load(u"replay");
    replay.Start();
}

bool CApplication::IsReplayPlaying() const
{
    return CInputReplay::Instance().IsPlaying();
}

// The platform and the engine's singletons.

void CApplication::SetPlatformOption(int32_t option, bool value)
{
    // Before an integration is set, the option is dropped and not kept for later.
    if (m_SystemIntegration)
        m_SystemIntegration->SetPlatformOption(option, value);
}

bool CApplication::PlatformQuery(int32_t query)
{
    // Without an integration the answer is true for each query.
    return !m_SystemIntegration || m_SystemIntegration->PlatformQuery(query);
}

CTimeManager& CApplication::GetTimeManager()
{
    return CTimeManager::Instance();
}

graphics::CTextureManager& CApplication::GetTextureManager()
{
    return graphics::CTextureManager::Instance();
}

CFontManager& CApplication::GetFontManager()
{
    return CFontManager::Instance();
}

sound::CAudioManager& CApplication::GetAudioManager()
{
    return sound::CAudioManager::Instance();
}

} // namespace nf::core
