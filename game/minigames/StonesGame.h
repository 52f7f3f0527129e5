#pragma once

#include "engine/core/FixedString.h"
#include "game/play/Minigame.h"
#include "game/play/SkipButton.h"

#include <array>

namespace game
{

/// A sliding puzzle of 24 stones on 25 cells in rows of five, cell 12 empty at first. Stone 5 must reach cell 23,
/// stone 23 cell 5 and stone 7 cell 12; a sign fades in when one arrives and out when it leaves again.
class CStonesGame final : public CMinigame
{
public:
    static constexpr int kCells = 25;
    /// The number without a stone: its entry keeps the empty cell.
    static constexpr int kEmpty = 12;
    static constexpr float kDefaultMoveDuration = 250;
    static constexpr float kDefaultFadeDuration = 250;

    enum State : int32_t
    {
        Waiting = 0,
        Sliding = 1,
        FadingIn = 2,
        FadingOut = 3,
        Completing = 4,
    };
    enum Sign : int
    {
        White = 0,
        Yellow = 1,
        Black = 2,
    };

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view /*item*/) override { return nullptr; }
    void Skip() override;

    void Activate(qe::CSceneView& /*view*/) override {}
    void Deactivate() override {}
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override { m_SkipButton.Draw(renderer); }
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& /*point*/) override { return false; }
    void UpdateLayout() override {}
    void SaveState(qe::CBinaryWriter& /*writer*/) override {}
    bool LoadState(qe::CBinaryReader& /*reader*/) override { return true; }

    int GetState() const { return m_State; }
    bool IsSolved() const { return m_Solved; }
    /// The cell (1 to 25) of a stone; of number 12, the empty cell.
    int GetCell(int stone) const { return m_CellOf[stone - 1]; }
    nf::Point GetCellPosition(int cell) const { return m_CellPositions[cell - 1]; }
    qe::CSceneObject* GetStone(int stone) const { return m_Stones[stone - 1]; }
    qe::CSceneObject* GetSign(Sign sign) const { return m_Signs[sign]; }
    qe::CSceneObject* GetFadingSign() const { return m_FadingSign; }
    float GetMoveDuration() const { return m_MoveDuration; }
    float GetFadeDuration() const { return m_FadeDuration; }

private:
    struct Goal
    {
        int Stone;
        int Cell;
        Sign Shown;
    };
    /// In the order their arrivals are looked at.
    static constexpr std::array<Goal, 3> kGoals{{{5, 23, White}, {23, 5, Black}, {7, 12, Yellow}}};

    void ReadArguments();
    bool IsReached(const Goal& goal) const { return GetCell(goal.Stone) == goal.Cell; }
    static float Ease(float timer, float duration);

    qe::CSceneObject* m_MovingStone = nullptr;
    qe::CSceneObject* m_FadingSign = nullptr;
    std::array<qe::CSceneObject*, 3> m_Signs{};
    std::array<qe::CSceneObject*, kCells> m_Stones{};
    std::array<nf::Point, kCells> m_CellPositions{};
    std::array<int32_t, kCells> m_CellOf{};
    float m_Timer = 0;
    float m_MoveDuration = kDefaultMoveDuration;
    float m_FadeDuration = kDefaultFadeDuration;
    nf::Name m_MoveSound;
    nf::Name m_FadeSound;
    nf::Vector2 m_SlideStart;
    nf::Vector2 m_SlideOffset;
    CSkipButton m_SkipButton;
    bool m_Solved = false;
    int32_t m_State = Waiting;
};

} // namespace game
