#pragma once

#include "game/play/Minigame.h"
#include "game/play/SkipButton.h"

#include <array>
#include <utility>
#include <vector>

namespace game
{

/// A lock of four rotating parts on a tomb. A click turns a part by 72 degrees, one degree per update, and three of
/// the parts drag a linked part along. When all four rest at 0 degrees every part spins a full turn and the lock
/// opens.
///
/// The scene's live objects 6 to 9, front first, are parts 0 to 3.
class CTumbaMinigame final : public CMinigame
{
public:
    static constexpr int kParts = 4;
    static constexpr size_t kFirstPartObject = 6;
    static constexpr size_t kObjectsNeeded = kFirstPartObject + kParts;
    static constexpr int32_t kCheck = 18;
    static constexpr std::string_view kTag = "TumbaMinigame";
    /// Updates between two turning sounds of the final spin.
    static constexpr int kSoundPeriod = 50;
    /// A part's angle read in degrees is bounded by this before it is truncated.
    static constexpr float kMaxStoredDegrees = 1e6f;
    static constexpr std::array<int32_t, kParts> kStartAngles{144, 288, 144, 216};

    /// 0 waiting, 1 a part turns, 2 final spin, 3 completing.
    enum State : int32_t
    {
        Waiting = 0,
        Turning = 1,
        Spinning = 2,
        Completing = 3,
    };

    static float ToRadians(float degrees);
    /// Degrees, with values close to a multiple of 72 (up to 360) snapped onto it.
    static float ToDegrees(float radians);

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view /*item*/) override { return m_HintObject; }
    /// The final spin, from where the parts are; ignored once it runs.
    void Skip() override;

    void Activate(qe::CSceneView& view) override { m_View = &view; }
    void Deactivate() override { m_View = nullptr; }
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override { m_SkipButton.Draw(renderer); }
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& /*point*/) override { return m_View != nullptr; }
    void UpdateLayout() override {}
    void SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader) override;

    int32_t GetState() const { return m_State; }
    bool IsSolved() const { return m_Solved; }
    /// The part's angle as shown, in snapped degrees; 0 without its object.
    float GetPartDegrees(int part) const;
    int32_t GetRestingAngle(int part) const { return m_Parts[part].Resting; }
    int32_t GetClickedPart() const { return m_ClickedPart; }
    /// A scene short of the parts leaves the lock without them; only the skip button ends it.
    bool IsInert() const { return m_Inert; }

private:
    struct Part
    {
        qe::CSceneObject* Object = nullptr;
        int32_t Step = 1;
        int32_t Resting = 0;
        int32_t TurningAngle = -1;
        bool IsTurning = false;
        std::vector<std::pair<int, int32_t>> Links;
    };
    struct Spin
    {
        qe::CSceneObject* Object = nullptr;
        int32_t Direction = -1;
        bool Active = true;
        bool FirstCall = true;
        float Angle = -1;
    };
    void StepPart(int part, int32_t step, bool clicked);
    void StepSpin(Spin& spin);
    void ShowDegrees(qe::CSceneObject* object, float degrees);
    int32_t ReadTruncated(const Part& part) const;

    CSkipButton m_SkipButton;
    qe::CSceneView* m_View = nullptr;
    qe::CSceneObject* m_HintObject = nullptr;
    int32_t m_ClickedPart = -1;
    int32_t m_SoundCounter = 0;
    std::array<Part, kParts> m_Parts;
    std::array<Spin, kParts> m_Spins;
    bool m_Solved = false;
    int32_t m_State = Waiting;
    bool m_Inert = false;
};

} // namespace game
