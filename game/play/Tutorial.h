#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace qe
{
class CBinaryReader;
class CBinaryWriter;
} // namespace qe

namespace game
{

/// What the tutorial asks of the in-game screen that holds it.
class ITutorialHost
{
public:
    virtual ~ITutorialHost() = default;

    /// The name of the scene of the scene stack's top view; empty without one.
    virtual std::string_view GetTopSceneName() const = 0;
    /// The name of the active minigame that was last offered a click; empty at first.
    virtual std::string_view GetLastClickedMinigameName() const = 0;
};

/// One of the tutorial's built-in steps.
struct TutorialStep
{
    nf::misc::CClip Arrow;
    nf::misc::CClip Help;
    bool Active = false;  ///< Its arrow and help are on.
    bool InScene = false; ///< The top scene is its scene.
    bool Reached = false; ///< Its goal was met early, or it is done.
    std::string_view Scene;
    nf::Rect Target;
};

/// Leads a new player through the first scenes in twelve fixed steps, each with an arrow and a help clip in its
/// scene, some limiting clicks to a target rectangle. Events of the game advance it. It runs only in comfort
/// difficulty, and is shown and filters clicks only while the current profile's tutorial flag is set. Main thread only.
class CTutorial final : public ITutorial
{
public:
    static constexpr int32_t kStepCount = 12;
    static constexpr int32_t kOff = -1;
    /// Past the last step: the next update turns the tutorial off.
    static constexpr int32_t kFinished = 12;
    static constexpr uint32_t kRecordSize = 172;

    /// The kinds of the last reported event.
    enum Event : int32_t
    {
        EventNone = 0,
        EventItemTaken = 1,
        EventSceneOpened = 2,
        EventSceneClosed = 3,
        EventItemRemoved = 4,
    };

    /// Null answers an empty top scene and no clicked minigame.
    explicit CTutorial(const ITutorialHost* host);
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    /// Every frame outside the credits.
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    /// Before anything else takes the click; false swallows it.
    bool FilterClick(const nf::Point& point);
    void OnMouseMove(const nf::Point& point);

    void OnItemTaken(std::string_view name) override;
    void OnItemRemoved(std::string_view name) override;
    void OnSceneOpened(std::string_view name) override;
    void OnSceneClosed(std::string_view name) override;
    void OnHintButton() override;
    void OnNotepadButton();
    void OnNotepadTab();
    void OnNotepadClosed() {}
    /// The music box's progress: one step on, whatever the step.
    void Advance() override;

    bool IsRunning() const override { return m_Step != 10; }
    void ClearNotepadFlag() override { m_NotepadOpened = false; }
    /// The inventory's open flag, kept in the record's first spare slot; nothing reads it.
    void SetInventoryOpen(bool open) override { m_InventoryOpen = open; }
    bool IsInventoryOpen() const { return m_InventoryOpen; }
    int32_t GetStep() const override { return m_Step; }

    /// The 172-byte record: int32 values only.
    void SaveState(qe::CBinaryWriter& writer) const;
    /// False, changing nothing, when the record is cut short. A step outside -1..12 loads as -1, an event of no kind
    /// as none.
    bool LoadState(qe::CBinaryReader& reader);

    const TutorialStep& GetStepData(int32_t index) const { return m_Steps.at(static_cast<size_t>(index)); }
    bool HasFreeClicks() const { return m_FreeClicks; }
    bool IsNotepadOpened() const { return m_NotepadOpened; }
    bool IsTabOpened() const { return m_TabOpened; }
    int32_t GetLastEvent() const { return m_LastEvent; }
    /// Whether Draw would show the current step's clips now.
    bool IsShown() const;

private:
    /// The current step, or null when the step is outside 0..11 (off, or finished until the next update).
    TutorialStep* GetCurrent();
    const TutorialStep* GetCurrent() const;
    /// The current step is done and `step` becomes current and active.
    void AdvanceTo(int32_t step);
    void ApplyRules();
    std::string_view GetTopScene() const;

    nf::graphics::CTextureHandle* m_ArrowImage = nullptr;
    bool m_InventoryOpen = false;
    const ITutorialHost* m_Host = nullptr;
    bool m_FreeClicks = false;
    int32_t m_LastEvent = EventNone;
    std::string m_ClosedScene;
    std::string m_OpenedScene;
    std::string m_TakenItem;
    std::string m_RemovedItem;
    bool m_NotepadOpened = false;
    bool m_TabOpened = false;
    bool m_SpareFlag2 = false;
    int32_t m_Step = 0;
    std::array<TutorialStep, kStepCount> m_Steps;
};

} // namespace game
