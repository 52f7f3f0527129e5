/*
 * Runs a jigsaw in which clicks and mouse moves feed a small state machine that Update advances by
 * frame time. OnClick picks a fragment into m_Held, OnMouseMove carries it, and the next OnClick
 * either drops it or snaps it to its target and starts a shine. Update plays the shine and then
 * frees m_Held; once no fragment is available, the state goes through FinalShine to Completing,
 * which reports the end. Init has to run before LoadState, because loading compares the stored
 * data with the scene objects that Init looks up. Those object pointers may be null and are tested
 * before use.
 */
#include "game/minigames/PortraitGame.h"

#include "game/minigames/MinigameObjects.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "quest/BinaryStream.h"
#include "quest/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{

namespace
{

// Init clears this bit on the effects, so that from then on their alpha alone decides what is seen
// of them.
constexpr uint16_t kHiddenFlag = 2;
constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;

float Distance(nf::Vector2 from, float x, float y)
{
    const float dx = from.X - x;
    const float dy = from.Y - y;
    return std::sqrt(dx * dx + dy * dy);
}

// The edges count as on the screen: (0, 0) and (1024, 768) both pass. A NaN coordinate fails the
// comparisons, which is how LoadState comes to refuse one for a fragment still to be placed.
bool IsOnScreen(float x, float y)
{
    return x >= 0 && x <= static_cast<float>(CPortraitGame::kScreenSize.X) && y >= 0 &&
           y <= static_cast<float>(CPortraitGame::kScreenSize.Y);
}

} // namespace

// Indexed by fragment number like m_Objects and m_Effects, so entry 0 is the place of
// "fragment_0". Reordering the entries would send fragments to each other's places.
const std::array<nf::Point, CPortraitGame::kFragments> CPortraitGame::kTargets{{
    {351, 538},
    {346, 279},
    {471, 236},
    {522, 368},
    {649, 278},
    {536, 539},
    {671, 519},
}};

float CPortraitGame::WrappedDegrees(float radians)
{
    // One remainder instead of repeated steps, which never end for huge angles.
    float wrapped = std::fmod(radians, kTwoPi);
    // fmod keeps the sign of its argument and stays within one turn, so a single correction is
    // enough. Three quarters of a turn, 4.712, becomes -1.571 here and is returned as -90 degrees.
    if (wrapped > kPi)
        wrapped -= kTwoPi;
    else if (wrapped <= -kPi)
        wrapped += kTwoPi;
    return wrapped * 180 / kPi;
}

void CPortraitGame::ReadArguments()
{
    // These flags record whether the scene supplied each duration, which CheckDuration is told
    // along with the value and the default.
    bool shine = false;
    bool finalShine = false;
    // Only exact names count here.
    for (const auto& [name, value] : GetMinigameArguments(*this))
    {
        if (name == "shine_duration")
        {
            m_ShineDuration = ParseFloatArgument(value);
            shine = true;
        }
        else if (name == "final_shine_duration")
        {
            m_FinalShineDuration = ParseFloatArgument(value);
            finalShine = true;
        }
        else if (name == "piece_sound")
        {
            m_PieceSound.Assign(value);
        }
        else if (name == "shine_sound")
        {
            m_ShineSound.Assign(value);
        }
    }
    // A shine divides by its duration.
    CheckDuration("The portrait's", m_ShineDuration, shine, kDefaultShineDuration, "shine_duration");
    CheckDuration("The portrait's", m_FinalShineDuration, finalShine, kDefaultFinalShineDuration,
                  "final_shine_duration");
}

// Resets play and looks up the scene's objects again. A fragment without an object can never be
// picked up, yet it stays available, so the lookups by name matter for the game to be finished by
// hand.
void CPortraitGame::Init()
{
    m_PlacedCount = 0;
    m_QuitObject = FindSceneObject("quit_b");
    m_HelpObject = FindSceneObject("help_b");
    ReadArguments();
    for (int index = 0; index < kFragments; ++index)
    {
        const std::string name = "fragment_" + std::to_string(index);
        m_Objects[index] = FindSceneChild(name, "object");
        m_Effects[index] = FindSceneChild(name, "effect");
        if (m_Effects[index])
        {
            m_Effects[index]->SetAlpha(0);
            m_Effects[index]->ClearFlags(kHiddenFlag);
        }
    }
    // The value -1 stands for an empty hand; any other value is used directly as an index into the
    // fragment arrays.
    m_Held = -1;
    m_Timer = 0;
    m_State = Playing;
    m_Available.fill(true);
    m_HintObject = m_Objects[0];
}

// Effects are blanked in case a shine was under way. Setting m_Solved also stops Update, so the
// Completing state cannot call Complete a second time.
void CPortraitGame::Skip()
{
    for (qe::CSceneObject* effect : m_Effects)
    {
        if (effect)
            effect->SetAlpha(0);
    }
    // Once: a second click on the button before the block ends must not report it again.
    m_Solved = true;
    Complete();
}

// The hint goes to the lowest-numbered fragment still available. With none left, it stays on the
// object it had.
void CPortraitGame::MoveHint()
{
    for (int index = 0; index < kFragments; ++index)
    {
        if (m_Available[index])
        {
            m_HintObject = m_Objects[index];
            return;
        }
    }
}

// The same click handler serves both halves of a move: with an empty hand it picks up, otherwise
// it drops or snaps. Clicks during a shine are refused because m_Held still names the shining
// fragment.
bool CPortraitGame::OnClick(const nf::Point& point)
{
    if (m_Solved || m_State == Shining || m_State == FinalShine || m_State == Completing)
        return false;
    if (m_SkipButton.HitTest(point))
    {
        Skip();
        return true;
    }
    if (m_Held == -1)
    {
        // Starting the search at the pick distance makes it the limit as well: a fragment exactly
        // 100 away is not taken. Of two equally near fragments, the lower number wins, since a
        // later one must be strictly nearer.
        float nearest = kPickDistance;
        for (int index = 0; index < kFragments; ++index)
        {
            if (!m_Available[index] || !m_Objects[index])
                continue;
            const float distance =
                Distance(m_Objects[index]->GetPosition(), static_cast<float>(point.X), static_cast<float>(point.Y));
            if (distance < nearest)
            {
                nearest = distance;
                m_Held = index;
            }
        }
        PlayNamedSound(m_PieceSound);
        return m_Held != -1;
    }

    qe::CSceneObject* object = m_Objects[m_Held];
    qe::CSceneObject* effect = m_Effects[m_Held];
    const nf::Point target = kTargets[m_Held];
    const float distance =
        object ? Distance(object->GetPosition(), static_cast<float>(target.X), static_cast<float>(target.Y)) : 0;
    const float degrees = object ? WrappedDegrees(object->GetAngle()) : 0;
    // The distance limit is exclusive and the angle limit inclusive. An angle of 0.4 radians is
    // about 22.9 degrees and passes, while 0.5 is about 28.6 and does not.
    if (distance < kSnapDistance && degrees <= kSnapDegrees)
    {
        PlayNamedSound(m_ShineSound);
        for (qe::CSceneObject* moved : {object, effect})
        {
            if (moved)
                moved->SetPosition(static_cast<float>(target.X), static_cast<float>(target.Y));
        }
        // OnMouseMove carries the object alone, so the effect has to be brought to the target here
        // before it can shine in the right place.
        if (effect)
            effect->SetAngle(0);
        m_Available[m_Held] = false;
        // Clearing m_Available keeps the pick loop from choosing this fragment again, so within
        // one game a fragment takes one slot of m_Placed and the seven slots suffice.
        m_Placed[m_PlacedCount++] = m_Held;
        // The timer is not reset here: Init and the end of each shine leave it at 0, and the new
        // shine counts on that.
        m_State = Shining;
        MoveHint();
        // None left to place, whether placed now or before a saved game was loaded (the placed list is not saved).
        if (std::none_of(m_Available.begin(), m_Available.end(), [](bool available) { return available; }))
            m_State = FinalShine;
        return true;
    }
    PlayNamedSound(m_PieceSound);
    m_Held = -1;
    return true;
}

// The object jumps so that its position equals the mouse position; no offset from the picking
// click is kept. OnClick later measures the snap distance from that same position.
bool CPortraitGame::OnMouseMove(const nf::Point& point)
{
    if (m_State == Shining || m_State == FinalShine || m_Held == -1)
        return false;
    if (qe::CSceneObject* object = m_Objects[m_Held])
        object->SetPosition(static_cast<float>(point.X), static_cast<float>(point.Y));
    return true;
}

// With a duration of 500 the alpha is 0 at time 0, 0.5 at 125, 1 at 250 and 0 again at 500. The
// duration must not be zero.
void CPortraitGame::Pulse(qe::CSceneObject* effect, float duration) const
{
    // One pulse over the duration: from 0 up to 1 and back.
    if (effect)
        effect->SetAlpha((std::sin((m_Timer / duration - 0.25f) * kTwoPi) + 1) / 2);
}

void CPortraitGame::Update()
{
    if (m_Solved)
        return;
    m_SkipButton.Update();
    const float dt = static_cast<float>(nf::core::CTimeManager::Instance().GetFrameDelta());
    switch (m_State)
    {
    case Shining: {
        m_Timer += dt;
        qe::CSceneObject* effect = m_Held >= 0 ? m_Effects[m_Held] : nullptr;
        Pulse(effect, m_ShineDuration);
        if (m_Timer >= m_ShineDuration)
        {
            m_Timer = 0;
            // The last step usually overshoots the duration, where the pulse is rising again: at
            // 516 of 500 it gives about 0.01. Setting 0 removes that remainder.
            if (effect)
                effect->SetAlpha(0);
            m_Held = -1;
            m_State = Playing;
        }
        return;
    }
    // The last fragment gets no shine of its own, because OnClick replaces Shining with this
    // state, in which all effects pulse on one timer.
    case FinalShine:
        m_Timer += dt;
        for (qe::CSceneObject* effect : m_Effects)
            Pulse(effect, m_FinalShineDuration);
        if (m_Timer >= m_FinalShineDuration)
        {
            m_Timer = 0;
            m_Held = -1;
            m_State = Completing;
        }
        return;
    case Completing:
        m_Solved = true;
        Complete();
        return;
    default:
        return;
    }
}

// Later entries are drawn over earlier ones. Missing objects stay in the list as null, and the
// quit and help buttons must remain the last two entries, because Draw finds the skip button's
// place by counting back from the end.
std::vector<qe::CSceneObject*> CPortraitGame::GetDrawOrder() const
{
    std::vector<qe::CSceneObject*> order;
    if (m_PlacedCount == kFragments)
    {
        for (int index = 0; index < kFragments; ++index)
        {
            order.push_back(m_Objects[index]);
            order.push_back(m_Effects[index]);
        }
    }
    else
    {
        // Placed fragments lie at the bottom in the order they were placed, loose ones above them
        // by number, and the held one on top with its effect.
        std::array<bool, kFragments> placed{};
        for (int slot = 0; slot < m_PlacedCount; ++slot)
        {
            order.push_back(m_Objects[m_Placed[slot]]);
            placed[m_Placed[slot]] = true;
        }
        for (int index = 0; index < kFragments; ++index)
        {
            if (!placed[index] && index != m_Held)
                order.push_back(m_Objects[index]);
        }
        if (m_Held >= 0)
        {
            order.push_back(m_Objects[m_Held]);
            order.push_back(m_Effects[m_Held]);
        }
    }
    order.push_back(m_QuitObject);
    order.push_back(m_HelpObject);
    return order;
}

void CPortraitGame::Draw(nf::graphics::CRenderer& renderer)
{
    // With nothing placed or held there are seven objects and two buttons, so the skip button is
    // drawn before index 7.
    std::vector<qe::CSceneObject*> order = GetDrawOrder();
    // The skip button goes between the fragments and the quit and help buttons.
    const size_t fragments = order.size() - 2;
    for (size_t index = 0; index < order.size(); ++index)
    {
        if (index == fragments)
            m_SkipButton.Draw(renderer);
        if (order[index])
            order[index]->Render(renderer);
    }
}

// LoadState reads the fields back in exactly this order, so the two must change together. The held
// fragment is not recorded as such: it is saved as available at its current position and comes
// back lying there.
void CPortraitGame::SaveState(qe::CBinaryWriter& writer)
{
    WriteRecordHeader(writer, kTag, kCheck);
    for (int index = 0; index < kFragments; ++index)
    {
        const qe::CSceneObject* object = m_Objects[index];
        const nf::Vector2 position = object ? object->GetPosition() : nf::Vector2();
        writer.WriteBool(m_Available[index]);
        writer.WriteFloat(position.X);
        writer.WriteFloat(position.Y);
        writer.WriteFloat(object ? object->GetAngle() : 0);
    }
}

// All fragments are read and checked before the first one is applied, so a refused record leaves
// the running game as it was.
bool CPortraitGame::LoadState(qe::CBinaryReader& reader)
{
    if (!ReadRecordHeader(reader, kTag, kCheck))
        return false;
    struct Fragment
    {
        bool Available;
        float X, Y, Angle;
    };
    std::array<Fragment, kFragments> fragments{};
    for (int index = 0; index < kFragments; ++index)
    {
        Fragment& fragment = fragments[index];
        fragment.Available = reader.ReadBool();
        fragment.X = reader.ReadFloat();
        fragment.Y = reader.ReadFloat();
        fragment.Angle = reader.ReadFloat();
        if (reader.HasFailed())
            return false;
        // A fragment still to be placed lies where play leaves it: on the screen, where the mouse carried it, or
        // where its scene put it. Anywhere else no click could pick it up (and far out, whole pixels are undefined).
        const qe::CSceneObject* object = m_Objects[index];
        // Loading puts fragments on whole pixels, so a start of 1100.7 is saved as 1100 the next
        // time. Comparing truncated values still recognises it as the start.
        const bool atStart = object && std::trunc(object->GetPosition().X) == std::trunc(fragment.X) &&
                             std::trunc(object->GetPosition().Y) == std::trunc(fragment.Y);
        if (!std::isfinite(fragment.Angle) || (fragment.Available && !IsOnScreen(fragment.X, fragment.Y) && !atStart))
        {
            nf::core::LogError("minigame", "The portrait refuses fragment %d at (%g, %g), turned by %g.", index,
                               fragment.X, fragment.Y, fragment.Angle);
            return false;
        }
    }
    for (int index = 0; index < kFragments; ++index)
    {
        const Fragment& fragment = fragments[index];
        m_Available[index] = fragment.Available;
        // A placed fragment lies on its target.
        const float x = fragment.Available ? std::trunc(fragment.X) : static_cast<float>(kTargets[index].X);
        const float y = fragment.Available ? std::trunc(fragment.Y) : static_cast<float>(kTargets[index].Y);
        // No play turns a fragment: its scene's angle is the only one it has, and one beyond 25 degrees would never
        // let it snap.
        const float angle = m_Objects[index] ? m_Objects[index]->GetAngle() : fragment.Angle;
        if (angle != fragment.Angle)
            nf::core::LogWarning("minigame", "The portrait keeps fragment %d at its scene's angle, not the stored %g.",
                                 index, fragment.Angle);
        for (qe::CSceneObject* placed : {m_Objects[index], m_Effects[index]})
        {
            if (!placed)
                continue;
            placed->SetPosition(x, y);
            placed->SetAngle(angle);
        }
    }
    MoveHint();
    // A game saved during the final shine has nothing left to place: shine again and finish.
    bool anyAvailable = false;
    for (const bool available : m_Available)
        anyAvailable = anyAvailable || available;
    // The state test keeps a shine that is already running from being restarted.
    if (!anyAvailable && m_State == Playing)
    {
        m_Held = -1;
        m_Timer = 0;
        m_State = FinalShine;
    }
    return true;
}

} // namespace game
