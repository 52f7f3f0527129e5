#pragma once

#include "engine/core/FixedString.h"
#include "engine/gui/CursorTable.h"
#include "game/play/Minigame.h"
#include "game/play/SkipButton.h"

#include <array>

namespace game
{

/// A sorting puzzle on a parcel: caps travel between slots along a bar, and each lock opens when its two slots hold
/// its two caps. When every lock is open a cogwheel effect plays and the puzzle is solved.
class CPierParcelGame final : public CMinigame
{
public:
    static constexpr int kMaxSlots = 16;
    static constexpr int kMaxCaps = 8;
    static constexpr int kMaxLocks = 4;
    static constexpr int kTopRow = 8;
    static constexpr int32_t kSelectCursor = nf::gui::kCursorHand;

    ~CPierParcelGame() override;

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view /*item*/) override { return m_Solved ? nullptr : m_HintObject; }
    qe::CSceneObject* GetCheatTarget() override { return GetHintObject({}); }
    void Skip() override;

    void Activate(qe::CSceneView& /*view*/) override {}
    /// Leaving mid-move silences the moving sound.
    void Deactivate() override { StopMovingSound(); }
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override { m_SkipButton.Draw(renderer); }
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    void UpdateLayout() override {}
    void SaveState(qe::CBinaryWriter& /*writer*/) override {}
    bool LoadState(qe::CBinaryReader& /*reader*/) override { return true; }

    /// Back to the starting layout unless the final effect has begun or every lock is open. Nothing calls it.
    void Restart();
    /// Solved at once. Nothing calls it.
    void Solve();

    int GetState() const { return m_State; }
    int GetSelectedSlot() const { return m_SelectedSlot; }
    /// The cap in a slot (0-based), -1 when empty.
    int GetSlotCap(int slot) const { return m_Slots[slot].Cap; }
    bool IsSlotLocked(int slot) const { return m_Slots[slot].Locked; }
    bool IsLockOpen(int lock) const { return m_Locks[lock].Open; }
    int GetMovementPhase() const { return m_MovementPhase; }
    float GetPhaseDuration() const { return m_PhaseDuration; }
    bool IsSolved() const { return m_Solved; }
    int GetSlotCount() const { return m_SlotCount; }
    int GetCapCount() const { return m_CapCount; }
    int GetLockCount() const { return m_LockCount; }

    /// The fixed positions of the sixteen slots.
    static const std::array<nf::Vector2, kMaxSlots> kSlotPositions;

private:
    struct Slot
    {
        qe::CSceneObject* Object = nullptr;
        nf::Vector2 Position;
        int32_t Cap = -1;
        bool Locked = false;
        qe::CSceneObject* Target = nullptr;
        int32_t InitialCap = -1;
    };
    struct Lock
    {
        qe::CSceneObject* Object = nullptr;
        qe::CSceneObject* Animation = nullptr;
        qe::CSceneObject* AnimationStart = nullptr;
        std::array<int32_t, 2> Slots{-2, -2};
        std::array<int32_t, 2> Caps{-2, -2};
        bool Open = false;
    };

    void ReadArguments();
    void Select(int slot);
    void Move(int slot);
    void CheckLocks();
    void OpenLock(int lock);
    int FindSlotAt(const nf::Point& point) const;
    void StopMovingSound();

    CSkipButton m_SkipButton;
    bool m_Solved = false;
    int32_t m_SelectedSlot = -1;
    qe::CSceneObject* m_HintObject = nullptr;
    int32_t m_State = 0;
    std::array<Slot, kMaxSlots> m_Slots;
    int32_t m_SlotCount = 0;
    int32_t m_TopRow = kTopRow;
    std::array<qe::CSceneObject*, kMaxCaps> m_Caps{};
    int32_t m_CapCount = 0;
    std::array<Lock, kMaxLocks> m_Locks;
    int32_t m_LockCount = 0;
    qe::CSceneObject* m_SelectionClip = nullptr;
    qe::CSceneObject* m_FinalClip = nullptr;
    float m_PhaseTime = 0;
    float m_PhaseDuration = 0;
    int32_t m_OpeningLock = -1;
    bool m_AllOpen = false;
    float m_LockOpenTime = 500;
    float m_LockAnimationTime = 1000;
    float m_FinalEffectTime = 2000;
    float m_BarHeight = 222;
    int32_t m_MovementPhase = 0;
    nf::Vector2 m_From;
    nf::Vector2 m_Target;
    nf::Vector2 m_PhaseEnd;
    int32_t m_MovingCap = -1;
    float m_BarSpeed = 0.4f;
    float m_DownTime = 400;
    float m_UpTime = 400;
    nf::Name m_SelectSound{"minigame_parcel_select"};
    nf::Name m_MovingSound{"minigame_parcel_move"};
    nf::Name m_CorrectSound{"minigame_parcel_true"};
    int32_t m_MovingSoundHandle = -1;
    int32_t m_SelectionStartTime = 600;
};

} // namespace game
