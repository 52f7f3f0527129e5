/*
 * Replaces the game window, game services, audio and main menu with objects that append a line of
 * text to a shared CallList, so a test can check calls and their order across all of them. The
 * services, audio and menu fakes register themselves on construction and clear the registration on
 * destruction, so only one of each kind should live at a time. The list is held by reference and
 * must outlive them all.
 */
#pragma once

#include "engine/gui/BaseWindow.h"
#include "game/frontend/FrontendAudio.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/MainMenuHook.h"

#include <string>
#include <utility>
#include <vector>

// Stand-ins for what the front end's windows reach through their interfaces, all noting their calls in one list.
namespace game::test
{

using CallList = std::vector<std::string>;

/// A game window that does nothing but note what is asked of it.
class CFakeGameWindow final : public nf::gui::CBaseWindow, public IGameSession
{
public:
    explicit CFakeGameWindow(CallList& calls) : CBaseWindow("fake_game"), m_Calls(calls) {}

    // A test sets these two to choose the answers of LoadGame and IsTutorialRunning; the latter is
    // answered without a note in the list.
    bool LoadSucceeds = false;
    bool TutorialRunning = false;

    nf::gui::CBaseWindow& GetWindow() override { return *this; }
    // The comma operator notes the call first and then yields the result.
    bool LoadGame() override { return Note("LoadGame"), LoadSucceeds; }
    bool StartNewGame() override { return Note("StartNewGame"), true; }
    void ShowCredits(bool resume) override { Note(resume ? "ShowCredits resume" : "ShowCredits"); }
    bool SaveState() override { return Note("SaveState"), true; }
    void WriteSaveFile() override { Note("WriteSaveFile"); }
    bool IsTutorialRunning() const override { return TutorialRunning; }
    void ClearTutorialNotepadFlag() override { Note("ClearTutorialNotepadFlag"); }
    void ClearPause() override { Note("ClearPause"); }
    void OpenSceneByName(std::string_view name) override { Note("OpenSceneByName " + std::string(name)); }
    void SetWorkshopScene(std::string_view name) override { Note("SetWorkshopScene " + std::string(name)); }

private:
    void Note(std::string call) { m_Calls.push_back(std::move(call)); }

    CallList& m_Calls;
};

/// The game's services while it lives.
class CFakeGameServices final : public IGameServices
{
public:
    explicit CFakeGameServices(CallList& calls) : m_Calls(calls) { SetGameServices(this); }
    // A copy would clear the registration of the original when it was destroyed.
    CFakeGameServices(const CFakeGameServices&) = delete;
    CFakeGameServices& operator=(const CFakeGameServices&) = delete;
    virtual ~CFakeGameServices() { SetGameServices(nullptr); }

    // Each call makes a new window and keeps a reference, so earlier ones can still be examined
    // after the front end lets go of them.
    nf::gui::WindowPtr CreateGameWindow() override
    {
        m_Calls.push_back("CreateGameWindow");
        m_Windows.push_back(nf::MakeRef<CFakeGameWindow>(m_Calls));
        return m_Windows.back();
    }
    // Null until the first CreateGameWindow, then the latest window, even if it has been closed
    // since.
    IGameSession* GetGameSession() override { return m_Windows.empty() ? nullptr : m_Windows.back().get(); }
    IGameSession* AsGameSession(nf::gui::CBaseWindow* window) override
    {
        // Gives null for a null pointer and for a window of another type.
        return dynamic_cast<CFakeGameWindow*>(window);
    }
    void RegisterCommandsAndMinigames() override { m_Calls.push_back("RegisterCommandsAndMinigames"); }

    /// The game windows made so far, the last one being the game's.
    const std::vector<boost::intrusive_ptr<CFakeGameWindow>>& GetWindows() const { return m_Windows; }

private:
    CallList& m_Calls;
    std::vector<boost::intrusive_ptr<CFakeGameWindow>> m_Windows;
};

/// Notes the front end's calls of the audio manager while it lives.
class CFrontendAudioRecorder final : public IFrontendAudio
{
public:
    explicit CFrontendAudioRecorder(CallList& calls) : m_Calls(calls) { SetFrontendAudio(this); }
    CFrontendAudioRecorder(const CFrontendAudioRecorder&) = delete;
    CFrontendAudioRecorder& operator=(const CFrontendAudioRecorder&) = delete;
    virtual ~CFrontendAudioRecorder() { SetFrontendAudio(nullptr); }

    void PlayInGroup(const nf::Name& sound, const nf::Name& group) override
    {
        m_Calls.push_back("play " + std::string(sound.GetView()) + " in " + std::string(group.GetView()));
    }
    void PauseAll(bool pause) override { m_Calls.push_back(pause ? "PauseAll true" : "PauseAll false"); }
    // The fade is cut to whole milliseconds, so 499.9 is noted as "StopAll 499".
    void StopAll(float fadeMs) override { m_Calls.push_back("StopAll " + std::to_string(static_cast<int>(fadeMs))); }

private:
    CallList& m_Calls;
};

/// A main menu of nothing but a window, registered while it lives.
class CFakeMainMenus
{
public:
    explicit CFakeMainMenus(CallList& calls) : m_Calls(calls)
    {
        // The creator captures this object's address, so the object must not be copied and has to
        // withdraw the creator when it is destroyed.
        SetMainMenuCreator([this](bool playBackground) {
            m_Calls.push_back(playBackground ? "CreateMainMenuWindow playing" : "CreateMainMenuWindow");
            m_Menus.push_back(nf::MakeRef<nf::gui::CBaseWindow>("fake_main_menu"));
            return m_Menus.back();
        });
    }
    CFakeMainMenus(const CFakeMainMenus&) = delete;
    CFakeMainMenus& operator=(const CFakeMainMenus&) = delete;
    ~CFakeMainMenus() { SetMainMenuCreator({}); }

    const std::vector<nf::gui::WindowPtr>& GetMenus() const { return m_Menus; }

private:
    CallList& m_Calls;
    std::vector<nf::gui::WindowPtr> m_Menus;
};

} // namespace game::test
