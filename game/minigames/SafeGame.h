#pragma once

#include "engine/core/FixedString.h"
#include "game/play/Minigame.h"
#include "game/play/SkipButton.h"

#include <array>
#include <vector>

namespace game
{

/// The lock of a safe: 25 tokens on a diamond-shaped board and 14 buttons along its edges, each of which turns over
/// the tokens of one diagonal line in a wave. The safe opens when exactly the tokens of "right_sequence" show their
/// backs; the coin slot turns them all back.
class CSafeGame final : public CMinigame
{
public:
    static constexpr int kButtons = 14;
    static constexpr int kTokens = 25;
    /// A token's front, three turning frames and its back.
    static constexpr int kSides = 5;
    static constexpr float kDefaultFrameDuration = 80;
    static constexpr float kDefaultPauseDuration = 40;
    static constexpr float kDefaultFadeDuration = 500;

    enum State : int32_t
    {
        Waiting = 0,
        Wave = 1,
        LightFade = 2,
        CoinSlot = 3,
        Completing = 4,
    };

    /// The tokens that a button turns, in wave order.
    static std::vector<int32_t> GetButtonLine(int button);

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
    bool IsTurned(int token) const { return m_Turned[token]; }
    float GetDuration() const { return m_Duration; }
    float GetFrameDuration() const { return m_FrameDuration; }
    float GetPauseDuration() const { return m_PauseDuration; }
    float GetFadeDuration() const { return m_FadeDuration; }
    const std::vector<int32_t>& GetRightSequence() const { return m_RightSequence; }

private:
    struct Token
    {
        std::array<qe::CSceneObject*, kSides> Sides{};
        qe::CSceneObject* Light = nullptr;
    };

    void ReadArguments();
    void AnimateWave();
    void AnimateCoinSlot();
    void PressButton(int button);
    void CheckSolution();
    bool InRightSequence(int token) const;

    float m_Duration = 0;
    float m_Timer = 0;
    qe::CSceneObject* m_CoinSlot = nullptr;
    std::array<qe::CSceneObject*, kButtons> m_ButtonsUp{};
    std::array<qe::CSceneObject*, kButtons> m_ButtonsDown{};
    std::array<Token, kTokens> m_Tokens;
    float m_FrameDuration = kDefaultFrameDuration;
    float m_PauseDuration = kDefaultPauseDuration;
    float m_FadeDuration = kDefaultFadeDuration;
    std::array<bool, kTokens> m_Turned{};
    int32_t m_LastButton = -1;
    std::vector<int32_t> m_Line;
    std::vector<int32_t> m_RightSequence;
    nf::Name m_MoveSound;
    nf::Name m_FadeSound;
    CSkipButton m_SkipButton;
    bool m_Solved = false;
    int32_t m_State = Waiting;
};

} // namespace game
