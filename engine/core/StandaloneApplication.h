#pragma once

#include "engine/core/SystemIntegration.h"

#include <deque>

namespace nf::core
{

/// The part of a desktop system integration that is the same on every system: message pump and window procedure.
class CStandaloneApplication : public CSystemIntegration
{
public:
    bool Init() override;
    int Run() override { return MessageLoop(); }
    void Quit() override { m_Quit = true; }
    int RunLoop() override { return MessageLoop(); }
    void BreakLoop() override { m_StopLoop = true; }

    WindowMessageRecord* GetCurrentMessage() override { return &m_Message; }
    platform::LResult DefaultProcessMessage() override;
    void PostMessage(uint32_t message, platform::WParam wParam = 0, platform::LParam lParam = 0) override;
    uint32_t GetLastMessageTime() const override { return m_LastMessageTime; }

    void SetSystemCursor(const SystemCursor& cursor, bool apply) override;
    SystemCursor GetSystemCursor() const override { return m_Cursor; }
    void ShowCursor(bool show) override { m_CursorShown = show; }
    bool IsCursorShown() const override { return m_CursorShown; }

    /// One pass of the message loop: at most one message, then a frame. False once the program quits.
    bool RunPass();
    /// The window procedure: handles a message at once and returns its result. It may be re-entered.
    platform::LResult HandleMessage(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                                    platform::LParam lParam);

protected:
    /// The system's next message, without waiting for one.
    virtual std::optional<platform::QueuedMessage> TakeSystemMessage() = 0;
    /// Notes the desktop's resolution for `GetDesktopResolution`.
    virtual void SaveDisplayMode() = 0;
    /// Brings the main window back from being minimised or maximised.
    virtual void RestoreWindow() = 0;
    virtual void RaiseWindow() = 0;

private:
    int MessageLoop();
    std::optional<platform::QueuedMessage> TakeMessage();
    void HandleMainWindowMessage();
    void OnDisplayChange();
    bool OnDesktopSettingChange();

    std::deque<platform::QueuedMessage> m_Posted;
    WindowMessageRecord m_Message;
    uint32_t m_LastMessageTime = 0;
    SystemCursor m_Cursor;
    bool m_CursorShown = true;
    bool m_Quit = false;
    bool m_StopLoop = false;
};

} // namespace nf::core
