#pragma once

#include "engine/app/Application.h"
#include "tests/support/FakeSystemIntegration.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/gui/InputLogWindow.h"

#include <gmock/gmock.h>

namespace nf::test
{

/// An application that writes down the calls of its hooks.
class CHookedApplication : public core::CApplication
{
public:
    std::function<void()> WhileLoading;

    std::vector<std::string> TakeHooks() { return std::exchange(m_Hooks, {}); }

private:
    void OnQuitRequest() override { m_Hooks.push_back("quit request"); }
    void OnActivate(bool active) override { m_Hooks.push_back(active ? "active" : "inactive"); }
    void DoLoad() override { WhileLoading(); }

    void OnScreenModeChanging(bool, bool, int32_t width, int32_t) override
    {
        m_Hooks.push_back("changing " + std::to_string(width));
    }

    void OnScreenModeChanged(bool, bool, int32_t width, int32_t) override
    {
        m_Hooks.push_back("changed " + std::to_string(width));
    }

    std::vector<std::string> m_Hooks;
};

/// The real application on a fake desktop and a recording device, showing a window of 1024 x 768.
class CRunningApplication : public testing::Test
{
protected:
    void SetUp() override
    {
        m_App.SetSystemIntegration(&m_System);
        m_App.GetRenderer()->SetSourceSize(1024, 768);
        ASSERT_TRUE(m_App.Init());
        ASSERT_TRUE(m_App.SetScreenMode(false, true, 1024, 768));
        m_App.SetWindow(m_Window);
        RunFrame(100);
        m_App.TakeHooks();
        m_Window->Take();
        m_Recording->Clear();
    }

    /// Lets time pass, then runs one pass of the message loop.
    void RunFrame(int milliseconds = 0)
    {
        m_Clock.Advance(milliseconds);
        m_System.RunPass();
    }

    CLogCapture m_Log;
    CManualClock m_Clock;
    std::shared_ptr<RenderRecording> m_Recording = UseRecordingDriver();
    CFakeSystemIntegration m_System;
    CHookedApplication m_App;
    boost::intrusive_ptr<CInputLogWindow> m_Window = MakeRef<CInputLogWindow>();
};

} // namespace nf::test
