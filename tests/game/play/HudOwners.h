#pragma once

#include "game/play/Credits.h"
#include "game/play/Map.h"
#include "game/play/MenuButton.h"
#include "game/play/Notepad.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::test
{

/// The game around the journal, the map, the credits and the menu button: it keeps a stack of screen states and
/// notes every call in `Calls`.
struct RecordingHudOwner final : INotepadOwner, IMapOwner, ICreditsOwner, IMenuButtonOwner
{
    int PushScreenState(int state) override
    {
        States.push_back(state);
        Calls.push_back("push " + std::to_string(state));
        return static_cast<int>(States.size());
    }
    void PopScreenState() override
    {
        if (!States.empty())
            States.pop_back();
        Calls.push_back("pop");
    }
    int GetScreenState() const override { return States.empty() ? 0 : States.back(); }
    std::string_view GetTopSceneName() const override { return Scene; }
    void OnTutorialNotepadOpened() override { Calls.push_back("tutorial opened"); }
    void OnTutorialNotepadTab() override { Calls.push_back("tutorial tab"); }
    void OnTutorialNotepadClosed() override { Calls.push_back("tutorial closed"); }
    void OpenMap() override { Calls.push_back("map"); }

    void CloseNotepad() override { Calls.push_back("close notepad"); }
    void OpenSceneByName(std::string_view scene) override { Calls.push_back("open " + std::string(scene)); }

    void CaptureGameState() override { Calls.push_back("capture"); }
    void ClearPause() override { Calls.push_back("clear pause"); }
    bool LoadGameInNewWindow() override
    {
        Calls.push_back(Loads ? "loaded" : "load failed");
        return Loads;
    }
    void ShowMainMenu() override { Calls.push_back("main menu"); }

    void OnMenuButton(const char* eventName) override { Calls.push_back(std::string("menu ") + eventName); }

    std::vector<int> States{1};
    std::vector<std::string> Calls;
    std::string Scene = "Bedroom";
    /// Whether the saved game loads after the credits.
    bool Loads = true;
};

/// A journal and its button, each made with the other.
struct JournalParts
{
    explicit JournalParts(INotepadOwner& owner) : Notepad(owner, Button), Button(owner, Notepad) {}

    CNotepad Notepad;
    CNotepadButton Button;
};

} // namespace game::test
