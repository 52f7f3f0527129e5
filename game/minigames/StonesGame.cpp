/*
 * Runs a sliding puzzle in which a stone moves into the neighbouring empty cell and signs show
 * which goals are reached. OnClick records the move in m_CellOf at once, and Update then animates
 * it. Leaving a goal cell fades its sign out before the slide; reaching one fades its sign in
 * after the slide. The check for the whole solution sits at the end of that fade-in and leads to
 * Completing. New clicks wait until the state is Waiting again.
 */
#include "game/minigames/StonesGame.h"

#include "game/minigames/MinigameObjects.h"

#include "engine/core/TimeManager.h"
#include "quest/SceneObject.h"

#include <cmath>
#include <string>

namespace game
{

namespace
{

constexpr float kPi = 3.1415925f;
/// Cell 12 has no stone to take its place from: it lies this far right of cell 11.
constexpr int kEmptyCellOffset = 110;

/// A sign that a scene lacks counts as never shown, so that its goal still counts.
bool IsInvisible(const qe::CSceneObject* sign)
{
    return !sign || sign->GetAlpha() == 0;
}

} // namespace

// Eases from 0 to 1: a quarter of the time gives about 0.15, half gives 0.5. Past the duration the
// curve falls again, so callers cap the timer or set the result to 1 themselves.
float CStonesGame::Ease(float timer, float duration)
{
    return (std::sin((timer / duration - 0.5f) * kPi) + 1) / 2;
}

void CStonesGame::ReadArguments()
{
    bool move = false;
    bool fade = false;
    for (const auto& [name, value] : GetMinigameArguments(*this))
    {
        // The result is a position in this list of keys, so the cases have to follow its order.
        switch (MatchArgumentKey(name, {"move_duration", "fade_duration", "move_sound", "fade_sound"}))
        {
        case 0:
            m_MoveDuration = static_cast<float>(ParseIntArgument(value));
            move = true;
            break;
        case 1:
            m_FadeDuration = static_cast<float>(ParseIntArgument(value));
            fade = true;
            break;
        case 2:
            m_MoveSound.Assign(value);
            break;
        case 3:
            m_FadeSound.Assign(value);
            break;
        default:
            break;
        }
    }
    // Slides and fades divide by their durations.
    CheckDuration("The stones'", m_MoveDuration, move, kDefaultMoveDuration, "move_duration");
    CheckDuration("The stones'", m_FadeDuration, fade, kDefaultFadeDuration, "fade_duration");
}

// Stone n starts on cell n, and where the scene puts it becomes that cell's position. The stones
// must therefore still lie at their starting places when this runs.
void CStonesGame::Init()
{
    ReadArguments();
    m_Timer = 0;
    m_Signs[White] = FindSceneObject("sign_white");
    m_Signs[Yellow] = FindSceneObject("sign_yellow");
    m_Signs[Black] = FindSceneObject("sign_black");
    for (qe::CSceneObject* sign : m_Signs)
    {
        if (sign)
            sign->SetAlpha(0);
    }
    for (int number = 1; number <= kCells; ++number)
    {
        // The empty cell is tracked like a stone with the number kEmpty, so a move is a plain
        // exchange of two entries.
        m_CellOf[number - 1] = number;
        if (number == kEmpty)
            continue;
        qe::CSceneObject* stone = m_Stones[number - 1] = FindSceneObject("stone_" + std::to_string(number));
        if (!stone)
            continue;
        stone->SetAlpha(1);
        const nf::Vector2 at = stone->GetPosition();
        m_CellPositions[number - 1] = {nf::Truncate(at.X), nf::Truncate(at.Y)};
    }
    // Must follow the loop, which fills in the neighbour's position. With that neighbour at (400,
    // 300), the empty cell lies at (510, 300).
    m_CellPositions[kEmpty - 1] = {m_CellPositions[kEmpty - 2].X + kEmptyCellOffset, m_CellPositions[kEmpty - 2].Y};
}

void CStonesGame::Skip()
{
    m_Solved = true;
    Complete();
}

bool CStonesGame::OnClick(const nf::Point& point)
{
    if (m_Solved || m_State != Waiting)
        return false;
    if (m_SkipButton.HitTest(point))
    {
        Skip();
        return true;
    }
    // The first stone under the point decides: if it cannot move, the click ends there. With cell
    // 12 empty, a stone on cell 7 or 11 can move.
    for (int number = 1; number <= kCells; ++number)
    {
        qe::CSceneObject* stone = m_Stones[number - 1];
        if (!stone || !stone->HitTest(point))
            continue;
        const int cell = GetCell(number);
        const int empty = GetCell(kEmpty);
        // The numbers alone decide: the end of a row is not looked at, so cells 5 and 6 are neighbours.
        if (cell - 1 != empty && cell + 1 != empty && cell - 5 != empty && cell + 5 != empty)
            return false;
        m_MovingStone = stone;
        const nf::Point from = GetCellPosition(cell);
        const nf::Point to = GetCellPosition(empty);
        // The slide runs between stored cell positions rather than from where the stone is drawn,
        // so small errors do not add up over many moves.
        m_SlideStart = nf::Vector2(from);
        m_SlideOffset = nf::Vector2(to) - m_SlideStart;
        m_State = Sliding;
        m_Timer = 0;
        // The cell here is still the one the stone is leaving. If that was its goal, FadingOut
        // replaces Sliding, and Update starts the slide once the sign is gone.
        for (const Goal& goal : kGoals)
        {
            if (goal.Stone == number && goal.Cell == cell)
            {
                m_FadingSign = m_Signs[goal.Shown];
                m_State = FadingOut;
            }
        }
        // Both cells were read above, before this exchange. By the time the slide ends, the goals
        // are checked against the new arrangement.
        m_CellOf[number - 1] = empty;
        m_CellOf[kEmpty - 1] = cell;
        return false;
    }
    return false;
}

void CStonesGame::Update()
{
    if (m_Solved)
        return;
    m_SkipButton.Update();
    const float dt = static_cast<float>(nf::core::CTimeManager::Instance().GetFrameDelta());
    switch (m_State)
    {
    case Sliding: {
        if (m_Timer == 0)
            PlayNamedSound(m_MoveSound);
        m_Timer += dt;
        float f = Ease(m_Timer, m_MoveDuration);
        if (m_Timer > m_MoveDuration)
        {
            // The last step usually overshoots, so the stone is set exactly on its cell.
            f = 1;
            m_State = Waiting;
            for (const Goal& goal : kGoals)
            {
                // A goal whose sign already shows needs no second fade. A missing sign still
                // passes through FadingIn, because the solution is checked nowhere else.
                if (IsReached(goal) && IsInvisible(m_Signs[goal.Shown]))
                {
                    m_FadingSign = m_Signs[goal.Shown];
                    m_State = FadingIn;
                    // Without this reset the fade would begin part-way through, and its sound,
                    // which waits for a timer of 0, would not play.
                    m_Timer = 0;
                }
            }
        }
        if (m_MovingStone)
            m_MovingStone->SetPosition(m_SlideStart.X + m_SlideOffset.X * f, m_SlideStart.Y + m_SlideOffset.Y * f);
        return;
    }
    case FadingIn:
        if (m_Timer == 0)
            PlayNamedSound(m_FadeSound);
        m_Timer += dt;
        if (m_Timer > m_FadeDuration)
        {
            // Capping the timer brings the sign to full alpha in the last step.
            m_Timer = m_FadeDuration;
            m_State = Waiting;
            bool all = true;
            for (const Goal& goal : kGoals)
                all = all && IsReached(goal);
            if (all)
                m_State = Completing;
        }
        if (m_FadingSign)
            m_FadingSign->SetAlpha(Ease(m_Timer, m_FadeDuration));
        return;
    case FadingOut: {
        m_Timer += dt;
        float f = Ease(m_Timer, m_FadeDuration);
        if (m_Timer > m_FadeDuration)
        {
            f = 1;
            // The slide that was prepared in OnClick starts from 0 here, with its sound.
            m_Timer = 0;
            m_State = Sliding;
        }
        if (m_FadingSign)
            m_FadingSign->SetAlpha(1 - f);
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
