/*
 * Runs a puzzle in which each button turns over a line of tokens, and the board is solved when the
 * turned tokens match a configured set. OnClick acts in the Waiting state alone: it starts a wave
 * through PressButton, or a reset through the coin slot, and Update then animates it by frame
 * time. m_Turned holds the settled side of each token and changes when an animation ends, not
 * while it runs. After a wave, CheckSolution compares the board with m_RightSequence and may lead
 * on to LightFade and Completing.
 */
#include "game/minigames/SafeGame.h"

#include "game/minigames/MinigameObjects.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "quest/SceneObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace game
{

namespace
{

// PressButton and the end of a wave toggle this bit on both images of a button, so the two toggles
// must stay paired or the button would remain pressed.
constexpr uint16_t kHiddenFlag = 2;
constexpr float kPi = 3.1415925f;

} // namespace

// Tokens are numbered row by row, in rows of 4 and 3 by turns, so a step of 4 follows one diagonal
// and a step of 3 the other. Button 0 gives 0, 4, 8, 12, 16, 20, 24; button 5 gives 2, 5, 8, 11,
// 14; button 9 gives 10, 13, 16, 19, 22. A valid button gives at least one token and none above
// 24.
std::vector<int32_t> CSafeGame::GetButtonLine(int button)
{
    if (button < 0 || button >= kButtons)
        return {};
    const bool even = button % 2 == 0;
    const int start = button < 8 ? button / 2 : (button - 8) * 3 + 7 + (button - 8) / 2;
    const int step = even ? 4 : 3;
    const int count = button < 8 ? (even ? 7 - button : button) : 5 - 2 * ((button - 8) / 2);
    std::vector<int32_t> line;
    for (int m = 0; m < count; ++m)
        line.push_back(start + step * m);
    return line;
}

void CSafeGame::ReadArguments()
{
    bool frame = false;
    bool pause = false;
    bool fade = false;
    for (const auto& [name, value] : GetMinigameArguments(*this))
    {
        // The case numbers are positions in this list of keys, so inserting or moving a key means
        // renumbering the cases.
        switch (MatchArgumentKey(
            name, {"frame_duration", "pause_duration", "fade_duration", "move_sound", "fade_sound", "right_sequence"}))
        {
        case 0:
            m_FrameDuration = static_cast<float>(ParseIntArgument(value));
            frame = true;
            break;
        case 1:
            m_PauseDuration = static_cast<float>(ParseIntArgument(value));
            pause = true;
            break;
        case 2:
            m_FadeDuration = static_cast<float>(ParseIntArgument(value));
            fade = true;
            break;
        case 3:
            m_MoveSound.Assign(value);
            break;
        case 4:
            m_FadeSound.Assign(value);
            break;
        case 5: {
            // Clearing first lets a repeated argument replace the earlier sequence instead of
            // adding to it.
            m_RightSequence.clear();
            const char* at = value.data();
            const char* end = value.data() + value.size();
            for (;;)
            {
                // from_chars does not skip leading white space itself, so without this loop the
                // list would end after its first number.
                while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
                    ++at;
                int32_t token = 0;
                const auto [next, error] = std::from_chars(at, end, token);
                // Nothing was consumed, so the text has ended or something other than a number
                // follows; the rest is dropped. The value "3 30 7 x 9" yields 3 and 7: 30 is out
                // of range and x stops the reading.
                if (next == at)
                    break;
                const char* number = at;
                at = next;
                // A number too large for 32 bits also arrives here, with its digits already
                // consumed, so the reading goes on behind it.
                if (error != std::errc() || token < 0 || token >= kTokens)
                {
                    // Not a token: it would index past them.
                    nf::core::LogWarning("minigame", "The safe ignores the token number \"%.*s\" of its solution.",
                                         static_cast<int>(next - number), number);
                    continue;
                }
                m_RightSequence.push_back(token);
            }
            break;
        }
        default:
            break;
        }
    }
    // The fade divides by its duration, and the waves are timed by the others.
    CheckDuration("The safe's", m_FrameDuration, frame, kDefaultFrameDuration, "frame_duration");
    CheckDuration("The safe's", m_PauseDuration, pause, kDefaultPauseDuration, "pause_duration");
    CheckDuration("The safe's", m_FadeDuration, fade, kDefaultFadeDuration, "fade_duration");
}

// Shows each token's front and hides its other sides, in step with m_Turned being false for all of
// them. The animations work out what to show from m_Turned, so the two must agree.
void CSafeGame::Init()
{
    ReadArguments();
    m_Timer = 0;
    for (int button = 0; button < kButtons; ++button)
    {
        const std::string group = "button_" + std::to_string(button);
        m_ButtonsUp[button] = FindSceneChild(group, "up");
        m_ButtonsDown[button] = FindSceneChild(group, "down");
        ShowSceneObject(m_ButtonsDown[button], false);
    }
    for (int index = 0; index < kTokens; ++index)
    {
        const std::string group = "circle_" + std::to_string(index);
        Token& token = m_Tokens[index];
        for (int side = 0; side < kSides; ++side)
        {
            token.Sides[side] = FindSceneChild(group, "state_" + std::to_string(side));
            ShowSceneObject(token.Sides[side], side == 0);
        }
        token.Light = FindSceneChild(group, "light");
        m_Turned[index] = false;
    }
    m_CoinSlot = FindSceneObject("coin_slot");
}

void CSafeGame::Skip()
{
    m_Solved = true;
    Complete();
}

// Refusing clicks outside Waiting protects m_Line, m_LastButton and the timer, which belong to the
// running animation. It holds for the skip button too.
bool CSafeGame::OnClick(const nf::Point& point)
{
    if (m_Solved || m_State != Waiting)
        return false;
    if (m_SkipButton.HitTest(point))
    {
        Skip();
        return true;
    }
    if (m_CoinSlot && m_CoinSlot->HitTest(point))
    {
        m_State = CoinSlot;
        // The turned tokens go back together, without the delays of a wave, so three frames are
        // enough: 240 at the default of 80.
        m_Duration = 3 * m_FrameDuration;
        m_Timer = 0;
        return false;
    }
    for (int button = 0; button < kButtons; ++button)
    {
        if (m_ButtonsUp[button] && m_ButtonsUp[button]->HitTest(point))
        {
            PressButton(button);
            return false;
        }
    }
    // Only the skip button ever takes a click.
    return false;
}

// Expects a button from 0 to 13: for another number the line would be empty and its size minus one
// would wrap around to a huge value.
void CSafeGame::PressButton(int button)
{
    for (qe::CSceneObject* image : {m_ButtonsUp[button], m_ButtonsDown[button]})
    {
        if (image)
            image->ToggleFlags(kHiddenFlag);
    }
    m_LastButton = button;
    m_Line = GetButtonLine(button);
    // The last token starts after one pause per token before it and then needs three frames. By
    // default the seven tokens of button 0 take 6 * 40 + 3 * 80 = 480.
    m_Duration = static_cast<float>(m_Line.size() - 1) * m_PauseDuration + 3 * m_FrameDuration;
    m_Timer = 0;
    m_State = Wave;
}

// Each token runs through the same five steps, delayed by its place in the line. By default the
// third starts at 80, shows its turning frames from 80, 160 and 240, and its other side from 320.
void CSafeGame::AnimateWave()
{
    for (size_t position = 0; position < m_Line.size(); ++position)
    {
        const int index = m_Line[position];
        const Token& token = m_Tokens[index];
        const float delay = static_cast<float>(position) * m_PauseDuration;
        // Numbered from the side the token shows now.
        const auto side = [&](int k) { return token.Sides[m_Turned[index] ? kSides - 1 - k : k]; };
        ShowSceneObject(side(0), m_Timer < delay);
        for (int k = 1; k <= 3; ++k)
        {
            const float from = delay + static_cast<float>(k - 1) * m_FrameDuration;
            ShowSceneObject(side(k), from <= m_Timer && m_Timer < from + m_FrameDuration);
        }
        ShowSceneObject(side(4), m_Timer >= delay + 3 * m_FrameDuration);
    }
}

// Tokens that already show their front are left alone. By default a turned one shows side 3 from
// 0, side 2 from 80, side 1 from 160 and the front from 240.
void CSafeGame::AnimateCoinSlot()
{
    for (int index = 0; index < kTokens; ++index)
    {
        if (!m_Turned[index])
            continue;
        const Token& token = m_Tokens[index];
        ShowSceneObject(token.Sides[4], false);
        for (int k = 1; k <= 3; ++k)
        {
            // State 3 first, state 1 last.
            const float from = static_cast<float>(3 - k) * m_FrameDuration;
            ShowSceneObject(token.Sides[k], from <= m_Timer && m_Timer < from + m_FrameDuration);
        }
        ShowSceneObject(token.Sides[0], m_Timer >= 3 * m_FrameDuration);
    }
}

bool CSafeGame::InRightSequence(int token) const
{
    return std::find(m_RightSequence.begin(), m_RightSequence.end(), token) != m_RightSequence.end();
}

// Compares sets: the order and repeats in the sequence make no difference, and one extra turned
// token is enough to fail.
void CSafeGame::CheckSolution()
{
    for (int token = 0; token < kTokens; ++token)
    {
        if (m_Turned[token] != InRightSequence(token))
            return;
    }
    for (const int32_t token : m_RightSequence)
    {
        if (qe::CSceneObject* light = m_Tokens[token].Light)
        {
            // The light is made fully transparent as it is unhidden, so that the fade can start
            // from nothing.
            light->ClearFlags(kHiddenFlag);
            light->SetAlpha(0);
        }
    }
    m_Timer = 0;
    m_State = LightFade;
}

void CSafeGame::Update()
{
    if (m_Solved)
        return;
    m_SkipButton.Update();
    const float dt = static_cast<float>(nf::core::CTimeManager::Instance().GetFrameDelta());
    switch (m_State)
    {
    case Wave:
        // A timer of 0 marks the first step of an animation, so the sound starts there. Whatever
        // starts one must therefore reset the timer.
        if (m_Timer == 0)
            PlayNamedSound(m_MoveSound);
        m_Timer += dt;
        AnimateWave();
        if (m_Timer > m_Duration)
        {
            // The tokens already show their new side, as the timer is past the last step; now
            // m_Turned catches up.
            for (const int32_t token : m_Line)
                m_Turned[token] = !m_Turned[token];
            for (qe::CSceneObject* image : {m_ButtonsUp[m_LastButton], m_ButtonsDown[m_LastButton]})
            {
                if (image)
                    image->ToggleFlags(kHiddenFlag);
            }
            // Waiting is set before the check, because CheckSolution replaces it with LightFade
            // when the board is right.
            m_State = Waiting;
            CheckSolution();
        }
        return;
    case CoinSlot:
        if (m_Timer == 0)
            PlayNamedSound(m_MoveSound);
        m_Timer += dt;
        AnimateCoinSlot();
        if (m_Timer > m_Duration)
        {
            m_Turned.fill(false);
            m_State = Waiting;
        }
        return;
    case LightFade: {
        if (m_Timer == 0)
            PlayNamedSound(m_FadeSound);
        // Capping the timer makes the last alpha exactly the peak of the curve, 1, instead of a
        // value past it. The cap is also why the end test below uses >= where the waves use >.
        m_Timer = std::min(m_Timer + dt, m_FadeDuration);
        const float alpha = (std::sin((m_Timer / m_FadeDuration - 0.5f) * kPi) + 1) / 2;
        for (const int32_t token : m_RightSequence)
        {
            if (qe::CSceneObject* light = m_Tokens[token].Light)
                light->SetAlpha(alpha);
        }
        if (m_Timer >= m_FadeDuration)
            m_State = Completing;
        return;
    }
    case Completing:
        m_Solved = true;
        Complete();
        return;
    default:
        return;
    }
}

} // namespace game
