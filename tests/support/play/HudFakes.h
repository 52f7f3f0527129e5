#pragma once

#include "game/play/HudLinks.h"
#include "quest/SceneView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Doubles of what the inventory and the hint button reach around them on the in-game screen.
namespace nf::test
{

/// Holds one object at a time, as the real held item does, and notes each call.
class CFakeHudHeldItem final : public game::IHudHeldItem
{
public:
    qe::CSceneObject* GetObject() const override { return m_Object; }
    /// "take <name>" (the previous object is released first, as "release <name>").
    void Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide) override;
    /// "release <name>"; nothing when nothing is held.
    void Release() override;

    qe::CSceneObject* GetVisual() const { return m_Visual; }
    /// The calls since the last `TakeJournal`.
    std::vector<std::string> TakeJournal() { return std::exchange(m_Journal, {}); }

private:
    qe::CSceneObject* m_Object = nullptr;
    qe::CSceneObject* m_Visual = nullptr;
    std::vector<std::string> m_Journal;
};

/// Views of 1024 x 768 that show the scenes pushed on it, fitted as the game's views are.
class CFakeHudSceneStack final : public game::IHudSceneStack
{
public:
    qe::CSceneView* GetTopView() const override { return m_Views.empty() ? nullptr : m_Views.back().get(); }
    /// Pops the scene's view when it is on top, else does nothing; notes "close <scene>".
    void CloseScene(qe::CScene* scene) override;

    /// A view of the scene on top; without the scenes' enter and leave hooks.
    qe::CSceneView& Push(qe::CScene* scene);
    size_t GetCount() const { return m_Views.size(); }
    std::vector<std::string> TakeJournal() { return std::exchange(m_Journal, {}); }

private:
    std::vector<std::unique_ptr<qe::CSceneView>> m_Views;
    std::vector<std::string> m_Journal;
};

/// The screen as the inventory and the hint button see it: the tutorial's flag and notices, and the notepad.
class CFakeHudOwner final : public game::IHudOwner
{
public:
    void SetTutorialInventoryOpen(bool open) override
    {
        InventoryOpen = open;
        ++InventoryFlagCalls;
    }
    void OnTutorialHintButton() override { ++HintButtonNotices; }
    bool IsNotepadOpen() const override { return NotepadOpen; }

    bool InventoryOpen = false;
    int InventoryFlagCalls = 0;
    int HintButtonNotices = 0;
    bool NotepadOpen = false;
};

/// The sounds that a part plays, as "group:sound".
class CHudSoundRecorder
{
public:
    game::HudSoundPlayer GetPlayer()
    {
        return [this](const Name& sound, const Name& group) {
            m_Sounds.push_back(std::string(group.GetView()) + ":" + std::string(sound.GetView()));
        };
    }
    std::vector<std::string> Take() { return std::exchange(m_Sounds, {}); }

private:
    std::vector<std::string> m_Sounds;
};

} // namespace nf::test
