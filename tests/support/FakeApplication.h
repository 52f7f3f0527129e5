/*
 * Stands in for the application by answering each getter from a public field and by recording what
 * the engine asks for in lists and counters. Requests are mostly only noted: a test that wants one
 * to take effect changes the matching field itself. Activity and minimizing are the exception,
 * since their setters write the fields that `IsActive` reads.
 */
#pragma once

#include "engine/core/ApplicationServices.h"
#include "tests/support/FakeSystemIntegration.h"

#include <vector>

namespace nf::test
{

/// The application, for as long as it lives, in tests of the layers below it: it answers from its public fields.
class CFakeApplication : public core::CApplicationServices
{
public:
    // What the test sets.
    CFakeSystemIntegration System;
    // Points at this object's own `System` until a test swaps it. `OnWindowMessage` dereferences
    // it, so it must not be null when a message arrives.
    core::CSystemIntegration* Integration = &System;
    core::CSettings* Settings = nullptr; ///< To be set by a test whose subject reads settings.
    graphics::CRenderer* Renderer = nullptr;
    gui::CWindowManager* WindowManager = nullptr;
    gui::CBaseWindow* TopmostWindow = nullptr;
    int32_t DebugLevel = 0;
    std::u16string ProductName;
    std::u16string WindowTitle;
    std::u16string UserDataFolder = u".";
    bool Active = true;
    bool Minimized = false;
    bool ReplayPlaying = false;
    // The order is fullscreen, 32-bit, width, height: a window of 1024 by 768. `WindowSize` is
    // separate, so a test that changes one has to change the other too if they should agree.
    core::ScreenMode Mode{false, true, 1024, 768};
    Point WindowSize{1024, 768};

    // What the engine did.
    std::vector<core::ScreenMode> ScreenModeRequests;
    std::vector<bool> ModeChangeRequests;
    std::vector<core::WindowMessageRecord> Messages;
    std::vector<std::pair<int32_t, bool>> PlatformOptions;
    int UpdateCount = 0;
    int RenderCount = 0;

    // The fields already hold their defaults here, so the getters can answer as soon as the object
    // is published.
    CFakeApplication() { Publish(); }

    core::CSettings* GetSettings() const override { return Settings; }
    int32_t GetDebugLevel() const override { return DebugLevel; }
    const std::u16string& GetProductName() const override { return ProductName; }
    const std::u16string& GetWindowTitle() const override { return WindowTitle; }
    const std::u16string& GetUserDataFolder() const override { return UserDataFolder; }

    core::CSystemIntegration* GetSystemIntegration() const override { return Integration; }
    graphics::CRenderer* GetRenderer() const override { return Renderer; }
    gui::CWindowManager* GetWindowManager() const override { return WindowManager; }
    gui::CBaseWindow* GetTopmostWindow() const override { return TopmostWindow; }

    // Minimizing hides activity without clearing `Active`: after `SetMinimized(true)` this is
    // false, and `SetMinimized(false)` brings back the earlier state.
    bool IsActive() const override { return Active && !Minimized; }
    bool IsReplayPlaying() const override { return ReplayPlaying; }
    void SetPlatformOption(int32_t option, bool value) override { PlatformOptions.emplace_back(option, value); }

    core::ScreenMode GetScreenMode() const override { return Mode; }
    void RequestModeChange(bool is32Bit) override { ModeChangeRequests.push_back(is32Bit); }

    void GetWindowSize(int32_t& width, int32_t& height) const override
    {
        width = WindowSize.X;
        height = WindowSize.Y;
    }

    // Reports success but leaves `Mode` and `WindowSize` alone, so `GetScreenMode` still gives the
    // old mode afterwards.
    bool SetScreenMode(bool fullscreen, bool is32Bit, int32_t width, int32_t height) override
    {
        ScreenModeRequests.push_back({fullscreen, is32Bit, width, height});
        return true;
    }

    void UpdateFrame() override { ++UpdateCount; }
    void RenderFrame() override { ++RenderCount; }
    // Stores a copy of the record, so tests can look at it after the pump has moved on.
    void OnWindowMessage() override { Messages.push_back(*Integration->GetCurrentMessage()); }
    void SetApplicationActive(bool active) override { Active = active; }
    void SetMinimized(bool minimized) override { Minimized = minimized; }
};

} // namespace nf::test
