/*
 * Drives the lock from a click on a part to the final spin. OnClick only marks a part and changes
 * the state; Update does the moving, with one StepPart per update until the part rests, and then
 * checks whether the lock is open. The final spin is entered from a solved lock or from Skip, and
 * the angle put into each Spin beforehand decides how far it goes. Parts and spins share the same
 * scene objects, which hold the shown angle in radians, while turns are counted in whole degrees.
 * Init must run before LoadState because it sets the start angles.
 */
#include "game/minigames/TumbaMinigame.h"

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "quest/BinaryStream.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
constexpr float kPi = 3.1415925f;
constexpr int32_t kTurn = 72;

void PlayTurnSound()
{
    nf::sound::CAudioManager::Instance().PlayInGroup(nf::Name("povorot"), nf::Name("sound"));
}

// 360 is left out because StepPart folds it to 0 before it asks.
bool IsRestingAngle(int32_t degrees)
{
    return degrees >= 0 && degrees < 360 && degrees % kTurn == 0;
}

/// The resting angles that play saves: the five positions, and 360 for a part that came to 0 turning up, whose next
/// turn starts from the angle it shows.
bool IsStoredRestingAngle(float degrees)
{
    // An exact comparison is enough, since saved angles are whole numbers written as floats. NaN
    // equals no mark and is refused.
    for (int32_t mark = 0; mark <= 360; mark += kTurn)
    {
        if (degrees == static_cast<float>(mark))
            return true;
    }
    return false;
}
} // namespace

float CTumbaMinigame::ToRadians(float degrees)
{
    return degrees * kPi / 180;
}

// The trip through radians can bring 144 back slightly too small. Truncated to 143, it would let
// the next upward turn stop after a single step, at 144; snapping within one degree prevents that.
float CTumbaMinigame::ToDegrees(float radians)
{
    const float degrees = radians * 180 / kPi;
    for (int mark = 0; mark <= 360; mark += kTurn)
    {
        if (static_cast<float>(mark) - 1 < degrees && degrees < static_cast<float>(mark) + 1)
            return static_cast<float>(mark);
    }
    return degrees;
}

float CTumbaMinigame::GetPartDegrees(int part) const
{
    const qe::CSceneObject* object = m_Parts[part].Object;
    return object ? ToDegrees(object->GetAngle()) : 0;
}

int32_t CTumbaMinigame::ReadTruncated(const Part& part) const
{
    // Bounded like a stored angle, so that the turn's integer steps cannot overflow.
    const double degrees = part.Object ? ToDegrees(part.Object->GetAngle()) : 0;
    return nf::Truncate(std::clamp<double>(degrees, -kMaxStoredDegrees, kMaxStoredDegrees));
}

void CTumbaMinigame::ShowDegrees(qe::CSceneObject* object, float degrees)
{
    if (object)
        object->SetAngle(ToRadians(degrees));
}

void CTumbaMinigame::Init()
{
    const auto objects = GetSceneObjects(kObjectsNeeded);
    m_Inert = objects.empty();
    m_SoundCounter = 0;
    m_ClickedPart = -1;
    // Own step, then the linked part and its step.
    static constexpr std::array<int32_t, kParts> kSteps{1, 1, -1, 1};
    // Part 1 drags part 3 backwards, and parts 2 and 3 both drag part 0 forwards; -1 means no
    // link. From the start angles the lock opens with three clicks on part 0, one on part 1, two
    // on part 2 and three on part 3: part 0 then goes from 144 through eight turns of 72 to 720, a
    // multiple of 360.
    static constexpr std::array<std::pair<int, int32_t>, kParts> kLinks{{{-1, 0}, {3, -1}, {0, 1}, {0, 1}}};
    for (int index = 0; index < kParts; ++index)
    {
        Part& part = m_Parts[index];
        part.Object = m_Inert ? nullptr : objects[kFirstPartObject + index].get();
        part.Step = kSteps[index];
        part.TurningAngle = -1;
        part.IsTurning = false;
        part.Links.clear();
        if (kLinks[index].first >= 0)
            part.Links.push_back(kLinks[index]);
        part.Resting = kStartAngles[index];
        ShowDegrees(part.Object, static_cast<float>(part.Resting));

        Spin& spin = m_Spins[index];
        spin.Object = part.Object;
        spin.Direction = index % 2 == 0 ? -1 : 1;
        spin.Active = true;
        spin.FirstCall = true;
        // -1 makes StepSpin read the angle from the object, which is how a skipped game spins from
        // where its parts stand.
        spin.Angle = -1;
    }
    m_Solved = false;
    m_State = Waiting;
    m_HintObject = nullptr;
}

void CTumbaMinigame::Skip()
{
    if (m_Solved || m_State == Spinning || m_State == Completing)
        return;
    // Without objects there is nothing to spin, so the skip completes at once.
    if (m_Inert)
    {
        m_Solved = true;
        Complete();
        return;
    }
    m_ClickedPart = -1;
    m_State = Spinning;
}

bool CTumbaMinigame::OnClick(const nf::Point& point)
{
    if (m_State != Spinning && m_SkipButton.HitTest(point))
    {
        Skip();
        return true;
    }
    // Parts take clicks only while the lock waits, so one turn ends before another begins.
    if (m_State != Waiting)
        return false;
    for (int index = 0; index < kParts; ++index)
    {
        Part& part = m_Parts[index];
        if (!part.Object || !part.Object->HitTest(point))
            continue;
        part.IsTurning = true;
        m_ClickedPart = index;
        m_State = Turning;
        PlayTurnSound();
        return true;
    }
    return false;
}

void CTumbaMinigame::StepPart(int index, int32_t step, bool clicked)
{
    Part& part = m_Parts[index];
    // -1 marks a part at rest. Resting keeps the angle the turn began from, so a save in the
    // middle of a turn stores that angle and not the one shown.
    if (part.TurningAngle == -1)
        part.Resting = part.TurningAngle = ReadTruncated(part);
    part.TurningAngle += step;
    ShowDegrees(part.Object, static_cast<float>(part.TurningAngle));
    if (clicked)
    {
        // Passing false stops the chain after one link: a click on part 1 moves part 3, but not
        // part 0, which part 3 would drag if clicked itself.
        for (const auto& [linked, linkStep] : part.Links)
            StepPart(linked, linkStep, false);
    }
    // The fold comes after the angle is shown, so a part that arrives at 360 keeps showing 360
    // while its count is 0. It also keeps the count off the -1 mark: one step down from 0 gives
    // -1, which becomes 359 here.
    if (part.TurningAngle >= 361)
        part.TurningAngle -= 360;
    else if (part.TurningAngle < 0)
        part.TurningAngle += 360;
    else if (part.TurningAngle == 360)
        part.TurningAngle = 0;
    // Steps of one degree meet each multiple of 72; a larger step could jump past it and keep the
    // part turning.
    if (IsRestingAngle(part.TurningAngle))
    {
        part.Resting = part.TurningAngle;
        part.TurningAngle = -1;
        part.IsTurning = false;
    }
}

void CTumbaMinigame::StepSpin(Spin& spin)
{
    bool move = true;
    if (spin.FirstCall || spin.Angle == -1)
    {
        spin.FirstCall = false;
        if (spin.Angle == -1)
            spin.Angle = spin.Object ? ToDegrees(spin.Object->GetAngle()) : 0;
        // The shorter way to upright: 144 goes down to 0 and 216 up to 360, each in 72 updates.
        spin.Direction = spin.Angle < 180 ? -1 : 1;
        // 2 and 358 are the values Update sets for a solved lock. The direction is reversed so
        // that the part takes the long way round, and the first call only shows the angle: 2 then
        // needs 179 more steps to reach 360.
        if (spin.Angle == 2)
        {
            spin.Direction = 1;
            move = false;
        }
        else if (spin.Angle == 358)
        {
            spin.Direction = -1;
            move = false;
        }
    }
    if (move)
        spin.Angle += static_cast<float>(2 * spin.Direction);
    // An odd angle would step over the end, as from 1 to -1. The clamp turns that into 0, so the
    // test for the end below is met.
    spin.Angle = std::clamp(spin.Angle, 0.0f, 360.0f);
    ShowDegrees(spin.Object, spin.Angle);
    if (spin.Angle == 0 || spin.Angle == 360)
    {
        spin.Active = false;
        spin.Angle = -1;
    }
}

void CTumbaMinigame::Update()
{
    m_SkipButton.Update();
    if (m_Solved)
        return;
    switch (m_State)
    {
    case Waiting: {
        if (m_Inert)
            return;
        bool open = true;
        for (const Part& part : m_Parts)
        {
            const int32_t degrees = ReadTruncated(part);
            open = open && (degrees == 0 || degrees == 360);
        }
        if (!open)
            return;
        // At 0 or 360 a spin would be over in its first step, so the parts are set two degrees
        // off, neighbours turning opposite ways.
        for (int index = 0; index < kParts; ++index)
            m_Spins[index].Angle = index % 2 == 0 ? 2.0f : 358.0f;
        m_State = Spinning;
        return;
    }
    case Turning:
        // The turn itself takes 72 updates; the one after it lands here and lets the lock wait for
        // clicks again.
        if (m_ClickedPart < 0 || !m_Parts[m_ClickedPart].IsTurning)
        {
            m_ClickedPart = -1;
            m_State = Waiting;
            return;
        }
        StepPart(m_ClickedPart, m_Parts[m_ClickedPart].Step, true);
        return;
    case Spinning: {
        // The sound starts in the first update of the spin and again every kSoundPeriod updates:
        // four times in the 180 updates after a solved lock.
        if (m_SoundCounter == 0)
            PlayTurnSound();
        if (++m_SoundCounter == kSoundPeriod)
            m_SoundCounter = 0;
        bool anyActive = false;
        for (Spin& spin : m_Spins)
        {
            if (spin.Active)
                StepSpin(spin);
            anyActive = anyActive || spin.Active;
        }
        if (!anyActive)
            m_State = Completing;
        return;
    }
    case Completing:
        m_HintObject = nullptr;
        m_Solved = true;
        Complete();
        return;
    default:
        return;
    }
}

void CTumbaMinigame::SaveState(qe::CBinaryWriter& writer)
{
    WriteRecordHeader(writer, kTag, kCheck);
    for (const Part& part : m_Parts)
        writer.WriteFloat(static_cast<float>(part.Resting));
}

bool CTumbaMinigame::LoadState(qe::CBinaryReader& reader)
{
    if (!ReadRecordHeader(reader, kTag, kCheck))
        return false;
    std::array<float, kParts> angles{};
    for (float& angle : angles)
        angle = reader.ReadFloat();
    if (reader.HasFailed())
        return false;
    for (const float angle : angles)
    {
        // Any other angle is not one that play saves: a turn from far away would take minutes to come to rest.
        if (!IsStoredRestingAngle(angle))
        {
            nf::core::LogError("minigame", "The tumba refuses a stored angle of %g degrees.", angle);
            return false;
        }
    }
    // Parts change only after the four angles have passed, so a refused record leaves the lock as
    // it was.
    for (int index = 0; index < kParts; ++index)
    {
        Part& part = m_Parts[index];
        part.Resting = nf::Truncate(angles[index]);
        ShowDegrees(part.Object, static_cast<float>(part.Resting));
    }
    return true;
}

} // namespace game
