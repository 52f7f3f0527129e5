#pragma once

#include "game/play/BubbleHelp.h"
#include "game/play/GameParts.h"
#include "game/play/SceneSounds.h"
#include "quest/SceneView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Doubles of what the inventory, the hint button and the bubble help reach around them on the in-game screen.
namespace nf::test
{

/// Holds one object at a time, as the real held item does, and notes each call.
class CFakeHudHeldItem final : public game::IHeldItem
{
public:
    bool IsEmpty() const override { return m_Object == nullptr; }
    qe::CSceneObject* GetObject() const override { return m_Object; }
    nf::Name GetObjectPath() const override;
    /// "take <name>" (the previous object is released first, as "release <name>").
    void Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide) override;
    /// "release <name>"; nothing when nothing is held.
    void Release() override;
    /// "forget <name>" when it is the one held.
    bool ReleaseIfHolding(const qe::CSceneObject* object) override;

    qe::CSceneObject* GetVisual() const { return m_Visual; }
    /// The calls since the last `TakeJournal`.
    std::vector<std::string> TakeJournal() { return std::exchange(m_Journal, {}); }

private:
    qe::CSceneObject* m_Object = nullptr;
    qe::CSceneObject* m_Visual = nullptr;
    std::vector<std::string> m_Journal;
};

/// Views of 1024 x 768 that show the scenes pushed on it, fitted as the game's views are.
class CFakeHudSceneStack final : public game::ISceneStack
{
public:
    qe::CSceneView* FindTopView() override { return m_Views.empty() ? nullptr : m_Views.back().get(); }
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

/// The top view that a bubble help converts its anchor by; none by default.
class CFakeTopView final : public game::ITopViewSource
{
public:
    explicit CFakeTopView(const qe::CSceneView* view = nullptr) : m_View(view) {}
    const qe::CSceneView* GetTopView() const override { return m_View; }

private:
    const qe::CSceneView* m_View;
};

/// The tutorial as the inventory and the hint button tell it: the bar's flag and the button's presses.
class CFakeHudTutorial final : public game::ITutorial
{
public:
    void OnItemTaken(std::string_view /*name*/) override {}
    void OnItemRemoved(std::string_view /*name*/) override {}
    void OnSceneOpened(std::string_view /*name*/) override {}
    void OnSceneClosed(std::string_view /*name*/) override {}
    void Advance() override {}
    bool IsRunning() const override { return false; }
    void ClearNotepadFlag() override {}
    int32_t GetStep() const override { return -1; }
    void SetInventoryOpen(bool open) override
    {
        InventoryOpen = open;
        ++InventoryFlagCalls;
    }
    void OnHintButton() override { ++HintButtonNotices; }

    bool InventoryOpen = false;
    int InventoryFlagCalls = 0;
    int HintButtonNotices = 0;
};

/// The notepad as the hint button asks it: whether it is open.
class CFakeHudNotepad final : public game::INotepad
{
public:
    void AddNote(std::string_view /*clipName*/, std::string_view /*tabId*/) override {}
    bool IsOpen() const override { return Open; }

    bool Open = false;
};

/// The sounds that a part plays, as "group:sound"; each has ended by the time it is asked about.
class CHudSoundRecorder final : public game::IScreenAudio
{
public:
    sound::SoundHandle PlayInGroup(const Name& id, const Name& group) override
    {
        m_Sounds.push_back(std::string(group.GetView()) + ":" + std::string(id.GetView()));
        return sound::kNoSound;
    }
    bool IsPlaying(sound::SoundHandle /*handle*/) const override { return false; }
    void StopSound(sound::SoundHandle /*handle*/, float /*fadeMs*/) override {}

    std::vector<std::string> Take() { return std::exchange(m_Sounds, {}); }

private:
    std::vector<std::string> m_Sounds;
};

} // namespace nf::test
