/*
 * Runs a repeat-the-melody puzzle as a state machine that Update advances frame by frame. Init
 * reads the arguments, finds the scene objects and starts in the waiting state, the one in which
 * OnClick accepts presses. A click on the replay area leads through the melody and a fade back to
 * waiting; a wrong button goes straight to that fade; the sixth right press in a row leads to the
 * final fade and then to Complete. Notes and buttons appear and vanish through their alpha.
 */
#include "game/minigames/MusicBoxGame.h"

#include "engine/core/TimeManager.h"
#include "game/minigames/MinigameObjects.h"
#include "game/play/GameParts.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"

#include <cmath>
#include <string>

namespace game
{

namespace
{

constexpr int kWaiting = 0;
constexpr int kMelody = 1;
constexpr int kFading = 2;
constexpr int kFinalFade = 4;
constexpr int kCompleting = 5;
constexpr uint16_t kHiddenFlag = 2;
constexpr float kButtonShowDelay = 200;

void SetAlpha(qe::CSceneObject* object, float alpha)
{
    if (object)
        object->SetAlpha(alpha);
}

void Play(const nf::Name& sound)
{
    nf::sound::CAudioManager::Instance().Play(sound);
}

} // namespace

void CMusicBoxGame::Init()
{
    m_MelodyDuration = 2000;
    m_FadeDuration = 500;
    m_FinalDuration = 500;
    for (const auto& [name, value] : GetMinigameArguments(*this))
    {
        // The case numbers are positions in this key list, so a key inserted in the middle shifts
        // the cases after it.
        switch (MatchArgumentKey(name, {"music_duration", "fade_duration", "final_duration", "button1_sound",
                                        "button2_sound", "button3_sound", "button4_sound", "melody"}))
        {
        case 0:
            m_MelodyDuration = static_cast<float>(ParseIntArgument(value));
            break;
        case 1:
            m_FadeDuration = static_cast<float>(ParseIntArgument(value));
            break;
        case 2:
            m_FinalDuration = static_cast<float>(ParseIntArgument(value));
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            // Matching again against the four button keys alone gives the array index directly:
            // "button3_sound" is case 5 above but 2 here.
            m_ButtonSounds[MatchArgumentKey(name, {"button1_sound", "button2_sound", "button3_sound", "button4_sound"})]
                .Assign(value);
            break;
        case 7:
            m_Melody.Assign(value);
            break;
        default:
            break;
        }
    }
    m_MelodyDuration = CheckPositive(*this, "music_duration", m_MelodyDuration, 2000);
    m_FadeDuration = CheckPositive(*this, "fade_duration", m_FadeDuration, 500);
    m_FinalDuration = CheckPositive(*this, "final_duration", m_FinalDuration, 500);
    m_MelodyTime = m_FadeTime = m_FinalTime = m_ButtonTimer = 0;
    m_Progress = 0;
    m_State = kWaiting;

    m_ReplayArea = FindSceneObject("Replay_Button_Area");
    m_HintObject = m_ReplayArea;
    for (int index = 0; index < kButtons; ++index)
        m_ButtonAreas[index] = FindSceneObject("Button_Area_" + std::to_string(index + 1));
    for (int index = 0; index < kNotes; ++index)
    {
        m_Notes[index] = FindSceneObject("note_" + std::to_string(index + 1));
        if (m_Notes[index])
        {
            m_Notes[index]->ClearFlags(kHiddenFlag);
            m_Notes[index]->SetAlpha(0);
        }
    }
    for (int index = 0; index < kButtons; ++index)
        m_Buttons[index] = FindSceneObject("button_" + std::to_string(index + 1));
    m_Key = FindSceneObject("button_key");
    for (qe::CSceneObject* object : {m_Buttons[0], m_Buttons[1], m_Buttons[2], m_Buttons[3], m_Key})
    {
        if (object)
        {
            object->ClearFlags(kHiddenFlag);
            object->SetAlpha(1);
        }
    }
    m_Sequence = {3, 1, 4, 2, 1, 4};
}

qe::CSceneObject* CMusicBoxGame::GetHintObject(std::string_view /*item*/)
{
    return m_Solved ? nullptr : m_ReplayArea;
}

void CMusicBoxGame::Skip()
{
    m_Solved = true;
    Complete();
}

// Advances whichever timer the caller passes and enters nextState once it is full, so one routine
// serves both fades. It leaves the timer full: whoever enters kFading must have set m_FadeTime to
// 0, or the fade ends at once.
void CMusicBoxGame::Fade(float& time, float duration, int nextState)
{
    const float dt = static_cast<float>(nf::core::CTimeManager::Instance().GetFrameDelta());
    time += dt;
    if (time >= duration)
    {
        time = duration;
        m_State = nextState;
    }
    // With a duration of 500 and a time of 125, the lit notes get alpha 0.75; the clamp above
    // makes the last step exactly 0.
    const float alpha = duration > 0 ? 1 - time / duration : 0;
    for (qe::CSceneObject* note : m_Notes)
    {
        // Unlit notes are passed over. Without this test a wrong press after two right ones would
        // flash the other four notes as well.
        if (note && note->GetAlpha() > 0)
            note->SetAlpha(alpha);
    }
}

void CMusicBoxGame::Update()
{
    if (m_Solved)
        return;
    const float dt = static_cast<float>(nf::core::CTimeManager::Instance().GetFrameDelta());
    if (m_ButtonTimer <= kButtonShowDelay)
        m_ButtonTimer += dt;
    // Hidden buttons and the key come back together. A second press within the delay restarts the
    // timer, so both buttons then wait for it.
    if (m_ButtonTimer > kButtonShowDelay)
    {
        for (qe::CSceneObject* object : {m_Key, m_Buttons[0], m_Buttons[1], m_Buttons[2], m_Buttons[3]})
            SetAlpha(object, 1);
    }
    switch (m_State)
    {
    case kMelody: {
        m_MelodyTime += dt;
        if (m_MelodyTime > m_MelodyDuration)
        {
            m_MelodyTime = m_MelodyDuration;
            m_State = kFading;
        }
        const float sixth = m_MelodyDuration / kNotes;
        // With a duration of 2000, a time of 500 gives floor(1.5), so note 1 is brightening and
        // has reached alpha 0.5. At the full 2000 the index is 6, past the last note, and the
        // check below skips it.
        const int note = sixth > 0 ? static_cast<int>(std::floor(m_MelodyTime * kNotes / m_MelodyDuration)) : kNotes;
        if (note >= 0 && note < kNotes)
            SetAlpha(m_Notes[note], (m_MelodyTime - static_cast<float>(note) * sixth) / sixth);
        break;
    }
    case kFading:
        Fade(m_FadeTime, m_FadeDuration, kWaiting);
        break;
    case kFinalFade:
        Fade(m_FinalTime, m_FinalDuration, kCompleting);
        break;
    case kCompleting:
        m_Solved = true;
        Complete();
        break;
    default:
        break;
    }
}

bool CMusicBoxGame::OnClick(const nf::Point& point)
{
    // The tutorial's last step waits for a click on the music box, wherever it lands.
    if (const MinigameLinks* links = GetLinks(); links && links->Tutorial.GetStep() == kTutorialStep)
        links->Tutorial.Advance();
    // Placed after the tutorial check, so a click during the melody or a fade still ends the
    // tutorial step although the puzzle ignores it.
    if (m_State != kWaiting)
        return false;
    if (m_SkipButton.HitTest(point))
    {
        Skip();
        return true;
    }
    if (m_ReplayArea && m_ReplayArea->HitTest(point))
    {
        Play(m_Melody);
        m_State = kMelody;
        // m_FadeTime is cleared already here because the melody later runs into kFading without
        // touching it.
        m_MelodyTime = m_FadeTime = m_ButtonTimer = 0;
        m_Progress = 0;
        for (qe::CSceneObject* note : m_Notes)
            SetAlpha(note, 0);
        SetAlpha(m_Key, 0);
        return false;
    }
    for (int index = 0; index < kButtons; ++index)
    {
        if (!m_ButtonAreas[index] || !m_ButtonAreas[index]->HitTest(point))
            continue;
        Play(m_ButtonSounds[index]);
        SetAlpha(m_Buttons[index], 0);
        m_ButtonTimer = 0;
        // Overlapping areas are each tested; once the melody is complete there is no note left to compare.
        if (m_Progress >= kNotes)
            continue;
        // The sequence counts buttons from 1: after two right presses m_Progress is 2 and button
        // 4, index 3, is expected.
        if (index + 1 == m_Sequence[m_Progress])
        {
            SetAlpha(m_Notes[m_Progress], 1);
            if (++m_Progress == kNotes)
                m_State = kFinalFade;
        }
        else
        {
            m_FadeTime = 0;
            m_State = kFading;
            m_Progress = 0;
        }
    }
    return false;
}

} // namespace game
