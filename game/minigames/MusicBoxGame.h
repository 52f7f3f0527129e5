/*
 * Declares a minigame whose progress lives in a state number, a note counter and a few timers,
 * which clicks set and Update advances. Scene objects are held as raw pointers that Init looks up
 * by name; they may be null and are not deleted here. The skip button is the one thing that Draw
 * paints itself.
 */
#pragma once

#include "engine/core/FixedString.h"
#include "game/play/Minigame.h"
#include "game/play/SkipButton.h"

#include <array>

namespace game
{

/// A melody puzzle: the replay button plays a melody while six notes light up; the player repeats it on four
/// buttons in the order 3, 1, 4, 2, 1, 4.
class CMusicBoxGame final : public CMinigame
{
public:
    static constexpr int kButtons = 4;
    static constexpr int kNotes = 6;
    /// The tutorial's last step, which a click on the music box ends.
    static constexpr int kTutorialStep = 11;

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view item) override;
    qe::CSceneObject* GetCheatTarget() override { return GetHintObject({}); }
    void Skip() override;

    void Activate(qe::CSceneView& /*view*/) override {}
    void Deactivate() override {}
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override { m_SkipButton.Draw(renderer); }
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& /*point*/) override { return false; }
    void UpdateLayout() override {}
    // Nothing is written and LoadState reads nothing; the two must change together, or the reader
    // loses its place.
    void SaveState(qe::CBinaryWriter& /*writer*/) override {}
    bool LoadState(qe::CBinaryReader& /*reader*/) override { return true; }

    int GetState() const { return m_State; }
    // Right presses in a row, 0 to 6; a wrong press or a replay sets it back to 0.
    int GetProgress() const { return m_Progress; }
    bool IsSolved() const { return m_Solved; }
    float GetMelodyDuration() const { return m_MelodyDuration; }
    float GetFadeDuration() const { return m_FadeDuration; }
    float GetFinalDuration() const { return m_FinalDuration; }

private:
    void Fade(float& time, float duration, int nextState);

    std::array<qe::CSceneObject*, kButtons> m_ButtonAreas{};
    qe::CSceneObject* m_ReplayArea = nullptr;
    std::array<qe::CSceneObject*, kNotes> m_Notes{};
    std::array<qe::CSceneObject*, kButtons> m_Buttons{};
    qe::CSceneObject* m_Key = nullptr;
    std::array<nf::Name, kButtons> m_ButtonSounds;
    nf::Name m_Melody;
    float m_MelodyTime = 0;
    float m_MelodyDuration = 2000;
    float m_FadeTime = 0;
    float m_FadeDuration = 500;
    float m_FinalTime = 0;
    float m_ButtonTimer = 0;
    float m_FinalDuration = 500;
    int32_t m_Progress = 0;
    // Button numbers counted from 1, one for each note.
    std::array<int32_t, kNotes> m_Sequence{3, 1, 4, 2, 1, 4};
    CSkipButton m_SkipButton;
    qe::CSceneObject* m_HintObject = nullptr;
    // 0 waiting, 1 melody, 2 fading, 4 final fade, 5 completing.
    int32_t m_State = 0;
    bool m_Solved = false;
};

} // namespace game
