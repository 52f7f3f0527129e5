#pragma once

#include "engine/gui/WindowManager.h"
#include "game/frontend/GameApplication.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/ProfileManager.h"
#include "tests/game/frontend/FrontEndFakes.h"
#include "tests/game/frontend/SampleGame.h"
#include "tests/support/FakeSystemIntegration.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game::test
{

/// The game on a fake desktop with the sample's content and a fake game behind the front end. The dialogs open over
/// a plain window that notes the events that reach it, and take their input through the window manager.
class CFrontEndTest : public testing::Test
{
protected:
    CFrontEndTest() { nf::test::UseRecordingDriver(); }
    ~CFrontEndTest() override { g_OptionsWindowOpen = false; }

    /// Starts in the screen mode that "settings.xml" gives, keeping the aspect ratio, with one current profile "Ada" of
    /// default settings.
    void Start(nf::Point desktop = {1920, 1080}, int32_t screenMode = kScreenModeFull)
    {
        nf::test::CopySampleTo(".");
        nf::test::WriteFile("game.xml", "<?xml version='1.0'?><settings company='Yard' product='Game'/>");
        nf::test::WriteFile(GetSavesFolder() + "/settings.xml", "<?xml version='1.0'?><GameSettings screen_mode='" +
                                                                    std::to_string(screenMode) +
                                                                    "' preserve_aspect_ratio='true'/>");
        m_System.DesktopResolution = desktop;
        m_Game.emplace(
            CCommandLine(std::vector<const char*>{"game", "-widget_id", "showcase", "-widget_template", "dialog"}));
        m_Game->SetSystemIntegration(&m_System);
        ASSERT_TRUE(m_Game->Init());

        Profiles().SetCurrentProfile(Profiles().CreateProfile(u"Ada"));
        Profiles().SetScreenMode(screenMode);
        m_Host = nf::MakeRef<nf::test::CEventWindow>();
        m_Game->SetWindow(m_Host);
        Frame();
        m_Calls.clear();
    }

    static CProfileManager& Profiles() { return *CProfileManager::Instance(); }

    static std::string GetSavesFolder() { return std::getenv("XDG_DATA_HOME") + std::string("/Yard/Game/saves"); }

    /// Lets time pass and runs a pass of the message loop with its frame. False once the loop has ended.
    bool Frame(int milliseconds = 16)
    {
        m_Clock.Advance(milliseconds);
        return m_System.RunPass();
    }

    /// Shows the dialog as the modal window of the host, or of the window given.
    template <typename Dialog>
    Dialog& Open(boost::intrusive_ptr<Dialog> dialog, nf::gui::CBaseWindow* owner = nullptr)
    {
        (owner ? *owner : *m_Host).ShowModal(dialog);
        Frame();
        return *dialog;
    }

    nf::gui::CWindowManager& Manager() const { return *m_Game->GetWindowManager(); }
    nf::gui::CBaseWindow* Topmost() const { return m_Game->GetTopmostWindow(); }

    /// A control of the topmost window; fails the test when there is none.
    template <typename Widget = nf::gui::CWidget>
    Widget& Control(const nf::Name& id) const
    {
        auto* widget = Topmost() ? dynamic_cast<Widget*>(Topmost()->FindChild(id, true).get()) : nullptr;
        if (!widget)
        {
            ADD_FAILURE() << "no control \"" << id.GetView() << "\" of that class in the topmost window";
            std::abort();
        }
        return *widget;
    }

    /// The middle of a control, on the logical screen.
    static nf::Point Middle(const nf::gui::CBaseWidget& widget)
    {
        return nf::Point(widget.GetAbsolutePosition(true) + widget.GetSize() / 2);
    }

    void MoveTo(nf::Point point) { Manager().OnMouseMove(point, 0); }
    void Press(nf::Point point) { Manager().OnMouseDown(point, nf::gui::MouseButton::Left, 0); }
    void Release(nf::Point point) { Manager().OnMouseUp(point, nf::gui::MouseButton::Left, 0); }

    /// Clicks the middle of a control of the topmost window, then runs a frame.
    void Click(const nf::Name& id)
    {
        const nf::Point at = Middle(Control(id));
        MoveTo(at);
        Press(at);
        Release(at);
        Frame();
    }

    /// The calls of the game, the menus and the audio since the last call.
    CallList TakeCalls() { return std::exchange(m_Calls, {}); }

    nf::test::CLogCapture m_Log;
    nf::test::CManualClock m_Clock;
    nf::test::CFakeSystemIntegration m_System;
    CallList m_Calls;
    CFakeGameServices m_Services{m_Calls};
    CFrontendAudioRecorder m_Audio{m_Calls};
    CFakeMainMenus m_Menus{m_Calls};
    std::optional<CGameApplication> m_Game;
    boost::intrusive_ptr<nf::test::CEventWindow> m_Host;
};

} // namespace game::test
