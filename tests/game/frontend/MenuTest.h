#pragma once

#include "engine/gui/BaseWindow.h"
#include "game/frontend/GameApplication.h"
#include "game/frontend/GameServices.h"
#include "tests/game/frontend/FrontEndFakes.h"
#include "tests/support/FakeSystemIntegration.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game::test
{

/// A game window that notes what the front end asks of it; it loads a saved game when told to.
class CLoadingGameWindow : public nf::gui::CBaseWindow, public IGameSession
{
public:
    CLoadingGameWindow(CallList& calls, bool loads) : m_Calls(calls), m_Loads(loads) {}

    nf::gui::CBaseWindow& GetWindow() override { return *this; }
    bool LoadGame() override { return Note("load", m_Loads); }
    bool StartNewGame() override { return Note("start new game", true); }
    void ShowCredits(bool) override { Note("credits", true); }
    bool SaveState() override { return Note("save state", true); }
    void WriteSaveFile() override { Note("write save file", true); }
    bool IsTutorialRunning() const override { return false; }
    void ClearTutorialNotepadFlag() override {}
    void ClearPause() override {}
    void OpenSceneByName(std::string_view) override {}
    void SetWorkshopScene(std::string_view) override {}

private:
    bool Note(const std::string& call, bool result)
    {
        m_Calls.push_back(call);
        return result;
    }

    CallList& m_Calls;
    bool m_Loads;
};

/// The game behind the front end's interface, registered while it lives. Its windows load a saved game when `Loads`.
class CLoadingGameServices final : public IGameServices
{
public:
    explicit CLoadingGameServices(CallList& calls) : m_Calls(calls) { SetGameServices(this); }
    CLoadingGameServices(const CLoadingGameServices&) = delete;
    CLoadingGameServices& operator=(const CLoadingGameServices&) = delete;
    ~CLoadingGameServices() { SetGameServices(nullptr); }

    nf::gui::WindowPtr CreateGameWindow() override
    {
        m_Calls.push_back("create window");
        const auto window = nf::MakeRef<CLoadingGameWindow>(m_Calls, Loads);
        m_Last = window.get();
        return window;
    }
    IGameSession* GetGameSession() override { return m_Last; }
    IGameSession* AsGameSession(nf::gui::CBaseWindow* window) override
    {
        return dynamic_cast<CLoadingGameWindow*>(window);
    }
    void RegisterCommandsAndMinigames() override { m_Calls.push_back("register"); }

    bool Loads = false;

private:
    CallList& m_Calls;
    CLoadingGameWindow* m_Last = nullptr;
};

/// A profile file in the saves folder.
struct ProfileFile
{
    std::string Uid;
    std::string Name;
    std::string Attributes; ///< More, as written in the file.
};

/// The game on the sample's content, with its own menu, on a fake desktop of 1024 x 768 in a window of that size.
/// The calls of the audio and of a game registered with `m_Calls` go to one list.
class CMenuTest : public testing::Test
{
protected:
    CMenuTest();

    /// Copies the sample, without its logos unless asked, writes the profiles and "settings.xml", and starts. Without
    /// logos the splash is over at the first frame.
    void Start(const std::vector<ProfileFile>& profiles = {}, const std::string& settings = "", bool withLogos = false,
               std::span<const char* const> commandLine = {});
    static std::string GetSavesFolder();

    /// Runs frames of 50 ms for so long.
    void Run(int milliseconds = 0);
    /// The window on the screen, and the last modal window over it.
    nf::gui::CBaseWindow* GetWindow() const;
    nf::gui::CBaseWindow* GetTopmost() const;
    /// A widget of the topmost window; fails the test when there is none.
    template <typename Widget = nf::gui::CWidget>
    Widget* Find(const char* id) const
    {
        auto* widget = dynamic_cast<Widget*>(GetTopmost()->FindChild(nf::Name(id), true).get());
        EXPECT_TRUE(widget) << id;
        return widget;
    }

    // Input through the fake desktop.
    void ClickAt(nf::Point point);
    /// The middle of a widget of the topmost window, then a frame.
    void Click(const char* id);
    void Type(std::u16string_view text);
    void PressKey(uint32_t virtualKey, bool withControl = false);

    /// What was asked of the audio, and of a game that notes its calls there, since the last call.
    CallList TakeCalls() { return std::exchange(m_Calls, {}); }

    nf::test::CLogCapture m_Log;
    nf::test::CManualClock m_Clock;
    nf::test::CFakeSystemIntegration m_System;
    CallList m_Calls;
    CFrontendAudioRecorder m_Audio{m_Calls};
    std::optional<CGameApplication> m_Game;
};

} // namespace game::test
