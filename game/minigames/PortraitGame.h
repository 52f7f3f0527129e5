#pragma once

#include "engine/core/FixedString.h"
#include "game/play/Minigame.h"
#include "game/play/SkipButton.h"

#include <array>

namespace game
{

/// A torn portrait: a click picks up the nearest of seven fragments, which then follows the mouse; a second click
/// drops it, and one dropped close to its own place, not turned too far, snaps there and shines. When all seven are
/// placed they shine together and the portrait is solved.
class CPortraitGame final : public CMinigame
{
public:
    static constexpr int kFragments = 7;
    static constexpr int32_t kCheck = 91;
    static constexpr std::string_view kTag = "PortraitMinigame";
    /// A click picks up a fragment nearer than this.
    static constexpr float kPickDistance = 100;
    /// A dropped fragment snaps when nearer than this to its place...
    static constexpr float kSnapDistance = 20;
    /// ... and turned by at most this many degrees; any negative angle passes.
    static constexpr float kSnapDegrees = 25;
    static constexpr float kDefaultShineDuration = 500;
    static constexpr float kDefaultFinalShineDuration = 1000;
    /// Where the mouse carries a fragment: the logical screen. A saved fragment still to be placed lies there, or
    /// where its scene put it.
    static constexpr nf::Point kScreenSize{1024, 768};
    static const std::array<nf::Point, kFragments> kTargets;

    enum State : int32_t
    {
        Playing = 0,
        Shining = 2,
        FinalShine = 3,
        Completing = 5,
    };

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view /*item*/) override { return m_HintObject; }
    void Skip() override;

    void Activate(qe::CSceneView& view) override { m_View = &view; }
    void Deactivate() override { m_View = nullptr; }
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override;
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    void UpdateLayout() override {}
    void SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader) override;

    /// A radian angle brought into (-pi, pi] with one remainder, in degrees.
    static float WrappedDegrees(float radians);

    int GetState() const { return m_State; }
    int GetHeld() const { return m_Held; }
    bool IsAvailable(int fragment) const { return m_Available[fragment]; }
    bool IsSolved() const { return m_Solved; }
    float GetShineDuration() const { return m_ShineDuration; }
    float GetFinalShineDuration() const { return m_FinalShineDuration; }
    int GetPlacedCount() const { return m_PlacedCount; }
    qe::CSceneObject* GetObject(int fragment) const { return m_Objects[fragment]; }
    qe::CSceneObject* GetEffect(int fragment) const { return m_Effects[fragment]; }
    /// The objects in the order `Draw` renders them, the skip button left out.
    std::vector<qe::CSceneObject*> GetDrawOrder() const;

private:
    void ReadArguments();
    void MoveHint();
    void Pulse(qe::CSceneObject* effect, float duration) const;

    CSkipButton m_SkipButton;
    float m_Timer = 0;
    float m_ShineDuration = kDefaultShineDuration;
    float m_FinalShineDuration = kDefaultFinalShineDuration;
    int32_t m_Held = -1;
    std::array<bool, kFragments> m_Available{};
    std::array<qe::CSceneObject*, kFragments> m_Objects{};
    std::array<qe::CSceneObject*, kFragments> m_Effects{};
    qe::CSceneObject* m_HintObject = nullptr;
    qe::CSceneView* m_View = nullptr;
    qe::CSceneObject* m_HelpObject = nullptr;
    qe::CSceneObject* m_QuitObject = nullptr;
    nf::Name m_PieceSound;
    nf::Name m_ShineSound;
    bool m_Solved = false;
    int32_t m_State = Playing;
    std::array<int32_t, kFragments> m_Placed{};
    int32_t m_PlacedCount = 0;
};

} // namespace game
