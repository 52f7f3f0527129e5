#pragma once

#include "game/play/Minigame.h"

namespace game
{

/// A clock whose hands two buttons turn by five minutes a press, in thirty steps; it starts at 2:00 and is solved
/// at 3:25.
class CClockMinigame final : public CMinigame
{
public:
    static constexpr nf::Point kSceneOrigin{256, 103};
    static constexpr int kStepsPerTurn = 30;
    static constexpr int32_t kCheck = 8;
    static constexpr std::string_view kTag = "ClockMinigame";
    /// The hands' angles that a saved game may hold, in degrees. Play keeps the hands between the two solutions: from
    /// 2:00, 17 turns forward (hour 102.5, minute 510) or 127 back (hour -257.5, minute -3810; these turns are not
    /// snapped, and the hour hand drifts by under 0.05 degrees a turn). The bounds allow one turn beyond each end and
    /// keep every turn's step large enough to move the float.
    static constexpr float kLowestHourDegrees = -270;
    static constexpr float kHighestHourDegrees = 105;
    static constexpr float kLowestMinuteDegrees = -3840;
    static constexpr float kHighestMinuteDegrees = 540;

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view /*item*/) override { return m_HintObject; }
    void Skip() override { Complete(); }

    void Activate(qe::CSceneView& view) override { m_View = &view; }
    void Deactivate() override { m_View = nullptr; }
    void Update() override;
    void Draw(nf::graphics::CRenderer& /*renderer*/) override {}
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& /*point*/) override { return m_View != nullptr; }
    void UpdateLayout() override {}
    void SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader) override;

    int GetState() const { return m_State; }
    /// A hand's angle in degrees, snapped to the 2.5 degree grid.
    float GetHourDegrees() const;
    float GetMinuteDegrees() const;

    static float ToRadians(float degrees);
    static float ToDegrees(float radians);
    /// A value just around a multiple of 2.5 (not below 0) becomes that multiple.
    static float SnapToGrid(float degrees);
    /// A value within 0.34 of a whole hour below 360 becomes that hour.
    static float SnapToHour(float degrees);

private:
    struct Hand
    {
        /// Null when the scene lacks the hand.
        qe::CSceneObject* Object = nullptr;
        /// The angle in radians, kept here as well: a hand that the scene lacks still turns, unseen, so that the
        /// clock can still be solved.
        float Angle = 0;
        float Start = 0;
        float Current = 0;
        float Step = 0;
        bool Turning = false;
        bool StartPending = true;
    };
    void ResetHands();
    void StepHand(Hand& hand);
    /// In radians: the object's, or the hand's own when the scene lacks it.
    static float GetAngle(const Hand& hand);
    static void SetAngle(Hand& hand, float radians);
    static float ReadDegrees(const Hand& hand);
    void SetButtonsAlpha(float alpha);

    int32_t m_Direction = 0;
    qe::CSceneObject* m_Right = nullptr;
    qe::CSceneObject* m_Left = nullptr;
    int32_t m_State = 0;
    Hand m_Hour;
    Hand m_Minute;
    bool m_Finished = false;
    qe::CSceneObject* m_HintObject = nullptr;
    qe::CSceneView* m_View = nullptr;
};

} // namespace game
