/*
 * Drives the key-point animation of a layer. Load binds a record, whose key bytes are read in
 * place until CopyKeys makes a block of the layer's own. ApplyKeyPoints reads the clock, chooses
 * between a stopped pose, a single key and a walk over the keys, and sends the result through
 * ApplyKey to the setters of the derived layer. The last applied time tells the walk which keys
 * have already fired, so Seek, Play and Stop reset it. Sounds started on the way go into one list
 * shared by the layers and are found again by layer address.
 */
#include "engine/anim/ClipObject.h"

#include "engine/anim/PathObject.h"
#include "engine/core/TimeManager.h"
#include "sound/AudioManager.h"

#include <cmath>
#include <cstdlib>

namespace nf::misc::anim
{
namespace
{

constexpr float kWrapTolerance = 1.001f;
/// The most cycles of a looping layer that one application of its keys walks through.
constexpr int64_t kMaxWalkedCycles = 64;

/// The sounds that layers started and still track. Removing a pair moves the last one into its place.
struct TrackedSound
{
    // Serves as an identity and is not followed. The destructor removes the layer's pairs, so a
    // new layer at the same address does not inherit them.
    const CClipObject* Layer;
    sound::SoundHandle Handle;
};

std::vector<TrackedSound>& GetSoundList()
{
    // Never destroyed: layers held by objects that outlive it stop their sounds through it.
    static auto* sounds = new std::vector<TrackedSound>;
    return *sounds;
}

// Another pair may now sit at this index, so a loop that removes must look at the index again
// instead of stepping on.
void RemoveSoundAt(size_t index)
{
    std::vector<TrackedSound>& sounds = GetSoundList();
    sounds[index] = sounds.back();
    sounds.pop_back();
}

int32_t GetNow()
{
    return core::CTimeManager::Instance().GetTime();
}

/// One millisecond earlier, without wrapping around.
int32_t Before(int64_t time)
{
    return static_cast<int32_t>(std::clamp<int64_t>(time - 1, INT32_MIN, INT32_MAX));
}

/// A place along a path brought into 0..1: beyond 1 only its fraction counts, and a negative one counts from the end.
float WrapPlace(float value)
{
    float magnitude = std::abs(value);
    // The tolerance keeps an end of the path that rounding pushed just above 1 from jumping to the
    // start: 1.0005 stays, 1.25 becomes 0.25, and -0.25 gives 0.75.
    if (magnitude > kWrapTolerance)
        magnitude -= std::floor(magnitude);
    return value >= 0 ? magnitude : 1 - magnitude;
}

float Mix(float from, float to, float t)
{
    return from + (to - from) * t;
}

int16_t MixComponent(int16_t from, int16_t to, float t)
{
    return static_cast<int16_t>(Truncate(from + (to - from) * static_cast<double>(t)));
}

} // namespace

// Taking the present time as the offset makes the clock of a new layer read 0.
CClipObject::CClipObject() : m_StartOffset(GetNow())
{
    m_WorkKey.Tint = Color();
}

CClipObject::~CClipObject()
{
    // The derived part is already gone here, so this virtual call runs the version of this class.
    StopSounds();
}

bool CClipObject::HitTest(const Vector2& point) const
{
    return GetGeometry().GetWorldQuad().Contains(point.X, point.Y);
}

void CClipObject::Load(const ClipLayerRecord& record, LoadPathHelper& paths)
{
    // An own key block belongs to the former record; dropping it makes GetKey read the bytes of
    // the new one.
    m_OwnedKeys.clear();
    m_KeysOwned = false;
    StopSounds();

    m_Record = record;
    m_KeyData = record.GetKeyData();
    m_KeyCount = record.GetKeyCount();

    PlaceAt(record.GetPosition());
    SetQuad(record.GetQuad());
    SetAngle(record.GetAngle());
    SetColor(record.GetColor());
    SetAdditiveBlend(record.IsAdditive());
    SetFlip(record.GetFlip());

    m_UserFlags = record.GetUserFlags();
    m_Visible = record.GetVisible() != 0;
    // A mode or direction outside the known values is ignored and leaves the present one in place.
    if (const int mode = record.GetPlayMode(); mode >= PlayOnce && mode <= PlayPingPong)
        m_PlayMode = mode;
    if (const int direction = record.GetDirection(); direction == 0 || direction == 1)
        m_Direction = direction;
    if (const std::string_view path = record.GetPathName(); !path.empty())
        SetPath(paths.FindPath(path));
}

void CClipObject::PlaceAt(const Vector2& position)
{
    if (m_Record && m_Record.IsSnapped() && m_Path)
    {
        Vector2 offset;
        SetPosition(m_Path->PointAt(m_Path->NearestFraction(position, offset)));
    }
    else
        SetPosition(position);
}

// Clock

int32_t CClipObject::GetTime() const
{
    // The timer takes precedence once Pause or Stop has made one. Until then the clock is the
    // global time less the start offset, subtracted in 64 bits because the difference of two
    // 32-bit times may not fit.
    if (m_Timer)
        return m_Timer.GetTime();
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetNow()} - m_StartOffset, INT32_MIN, INT32_MAX));
}

int64_t CClipObject::GetDuration() const
{
    if (m_KeyCount == 0)
        return 0;
    const int64_t last = GetKey(m_KeyCount - 1).Time;
    return m_PlayMode == PlayPingPong ? 2 * last : last;
}

int32_t CClipObject::GetKeyTime() const
{
    if (m_KeyCount == 0)
        return 0;
    const int64_t last = GetKey(m_KeyCount - 1).Time;
    // A last key at or before 0 gives no timeline to map onto.
    if (last <= 0)
        return 0;
    const int64_t time = GetTime();
    const bool reverse = m_Direction == 1;
    switch (m_PlayMode)
    {
    case PlayOnce: {
        // A clock outside the timeline holds the nearer end.
        const int64_t clamped = std::clamp<int64_t>(time, 0, last);
        return static_cast<int32_t>(reverse ? last - clamped : clamped);
    }
    case PlayLoop: {
        // Adding the length before the second remainder keeps negative clocks in range: with a
        // last key at 1000, 2300 gives 300 and -200 gives 800.
        int64_t inCycle = ((time % last) + last) % last;
        // A completed cycle shows its end, not its start: 2000 gives 1000, and the clock must be
        // exactly 0 to give 0.
        if (time != 0 && inCycle == 0)
            inCycle = last;
        return static_cast<int32_t>(reverse ? last - inCycle : inCycle);
    }
    case PlayPingPong: {
        // One cycle runs there and back. With a last key at 1000, a clock of 1400 maps to 600, or
        // to 400 when the direction is reversed.
        int64_t inCycle = ((time % (2 * last)) + 2 * last) % (2 * last);
        if (time != 0 && inCycle == 0)
            inCycle = 2 * last;
        if (reverse)
            return static_cast<int32_t>(inCycle <= last ? last - inCycle : inCycle - last);
        return static_cast<int32_t>(inCycle <= last ? inCycle : 2 * last - inCycle);
    }
    default:
        return 0;
    }
}

void CClipObject::Seek(int time, bool apply, const ClipTransform& transform)
{
    if (m_KeyCount == 0)
        return;
    if (m_Timer)
        m_Timer.SetTime(time);
    else
        m_StartOffset = static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetNow()} - time, INT32_MIN, INT32_MAX));
    // One millisecond short of the target, so that the walk passes earlier keys silently but still
    // fires a key exactly at it. A seek to 500 leaves 499; a seek to 0 leaves -1, which also means
    // that nothing was applied.
    m_LastApplied = Before(GetTime());
    if (apply)
        ApplyKeyPoints(transform);
}

void CClipObject::SetTime(int time, bool apply, const ClipTransform& transform)
{
    if (m_KeyCount == 0)
        return;
    if (m_Timer)
        m_Timer.SetTime(time);
    else
        m_StartOffset = static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetNow()} - time, INT32_MIN, INT32_MAX));
    // The last applied time stays as it was, which is what lets the walk fire the keys jumped
    // over.
    if (apply)
        ApplyKeyPoints(transform);
}

void CClipObject::Play()
{
    if (m_State == Paused && HasTrackedSounds())
    {
        DropFinishedSounds();
        for (const TrackedSound& tracked : GetSoundList())
        {
            if (tracked.Layer == this)
                sound::CAudioManager::Instance().PauseSound(tracked.Handle, false);
        }
    }
    if (m_Timer && m_Timer->IsPaused())
        m_Timer->Pause(false);
    // Stepping back one millisecond lets the walk fire a key that lies exactly at the present
    // time, even if it was shown before the pause.
    m_LastApplied = Before(GetTime());
    m_State = Playing;
}

void CClipObject::Pause()
{
    if (HasTrackedSounds())
    {
        DropFinishedSounds();
        for (const TrackedSound& tracked : GetSoundList())
        {
            if (tracked.Layer == this)
                sound::CAudioManager::Instance().PauseSound(tracked.Handle, true);
        }
    }
    if (m_KeyCount == 0)
        return;
    if (!m_Timer)
    {
        // The time must be read before the timer is set, because GetTime switches to the timer as
        // soon as there is one. The new timer then goes on from the same time.
        const int32_t time = GetTime();
        m_Timer.Reset(core::CTimeManager::Instance().CreateTimer());
        m_Timer.SetTime(time);
    }
    if (!m_Timer->IsPaused())
        m_Timer->Pause(true);
    m_State = Paused;
}

void CClipObject::Stop()
{
    StopSounds();
    if (m_KeyCount == 0)
        return;
    // The start-offset clock follows the global time and cannot stand still, so a stopped layer
    // needs a timer.
    if (!m_Timer)
        m_Timer.Reset(core::CTimeManager::Instance().CreateTimer());
    m_Timer.SetTime(0);
    if (!m_Timer->IsPaused())
        m_Timer->Pause(true);
    m_LastApplied = -1;
    m_State = Stopped;
}

// Keys

ClipKeyPoint CClipObject::GetKey(int index) const
{
    // The index is not checked here: it must be at least 0 and below the key count. The result is
    // a copy, so changing it does not alter the layer's keys.
    if (m_KeysOwned)
        return m_OwnedKeys[index];
    return LoadLE<ClipKeyPoint>(m_KeyData + kClipKeyPointSize * index);
}

void CClipObject::CopyKeys()
{
    if (m_KeysOwned)
        return;
    m_OwnedKeys.resize(m_KeyCount);
    for (int i = 0; i < m_KeyCount; ++i)
        m_OwnedKeys[i] = GetKey(i);
    // Set after the loop, because GetKey must still read the record's bytes while the block is
    // being filled.
    m_KeysOwned = true;
}

ClipKeyPoint CClipObject::CapturePose() const
{
    // Time and interpolation keep their defaults, and so does the path place when the layer is not
    // snapped.
    ClipKeyPoint pose;
    if (m_Record && m_Record.IsSnapped() && m_Path)
    {
        Vector2 offset;
        pose.PathPlace = m_Path->NearestFraction(GetPosition(), offset);
    }
    pose.Position = GetPosition();
    pose.Shape = GetQuad();
    pose.Angle = GetAngle();
    pose.Tint = GetColor();
    pose.Flip = GetFlip();
    pose.ControlFlags = GetControlFlags();
    return pose;
}

std::string_view CClipObject::GetSoundNameAt(int32_t time) const
{
    for (int i = 0; m_Record && i < m_Record.GetSoundCount(); ++i)
    {
        if (const ClipTimedName sound = m_Record.GetSoundPoint(i); sound.Time == time)
            return sound.Name;
    }
    return {};
}

std::optional<ClipKeyPoint> CClipObject::FindKeyPoint(int32_t time) const
{
    for (int i = 0; i < m_KeyCount; ++i)
    {
        if (const ClipKeyPoint key = GetKey(i); key.Time == time)
            return key;
    }
    return std::nullopt;
}

// The pointer leads into the layer's own block, so it must not be kept across a Load, which clears
// that block.
ClipKeyPoint* CClipObject::FindKeyPointForWriting(int32_t time)
{
    if (!m_KeysOwned)
        return nullptr;
    for (ClipKeyPoint& key : m_OwnedKeys)
    {
        if (key.Time == time)
            return &key;
    }
    return nullptr;
}

// Needs at least one key. A looping walk divides by the duration and relies on each cycle adding
// running time; with two keys at the same time it would circle without getting any further.
// PlayOnce needs no cycle because its walk ends at the last key.
bool CClipObject::HasNoCycle() const
{
    if (m_PlayMode == PlayOnce)
        return false;
    const int32_t first = GetKey(0).Time;
    const int32_t last = GetKey(m_KeyCount - 1).Time;
    return last <= first || last <= 0;
}

int64_t CClipObject::GetCycleLength() const
{
    // The return from the last key to the first takes no running time, so a cycle is the distance
    // between them: keys at 200 and 1000 give 800, or 1600 in ping-pong mode.
    const int64_t pass = int64_t{GetKey(m_KeyCount - 1).Time} - GetKey(0).Time;
    return m_PlayMode == PlayPingPong ? 2 * pass : pass;
}

void CClipObject::ApplyKeyPoints(const ClipTransform& transform)
{
    if (m_KeyCount == 0)
        return;
    const int32_t now = GetTime();
    if (m_State == Stopped)
        ApplyStoppedPose(now, transform);
    else if (m_KeyCount == 1 || HasNoCycle())
    {
        // A single pose has nothing to move, so it is applied just while nothing counts as shown.
        // It goes in with key time 0, which fires the sound points and key events at 0.
        if (m_LastApplied == -1)
            ApplyKey(GetKey(0), 0, -1, transform);
    }
    else if (now < 0)
    {
        // Before the start of the timeline the layer holds the key that its walk starts from.
        ApplyKey(GetKey(m_Direction == 1 ? m_KeyCount - 1 : 0), std::nullopt, -1, transform);
    }
    else if (!WalkKeys(now, transform))
        return;
    // Stored last, since the walk needs the former value to tell which keys are new.
    m_LastApplied = now;
}

// Shows the pose at the clock without a key time, so a stopped layer starts no sound and reports
// no event.
void CClipObject::ApplyStoppedPose(int32_t now, const ClipTransform& transform)
{
    if (m_KeyCount == 1)
        return ApplyKey(GetKey(0), std::nullopt, -1, transform);
    const ClipKeyPoint last = GetKey(m_KeyCount - 1);
    if (now > last.Time)
    {
        // Mixing the last key with itself holds its pose past the end, but with control flags 0,
        // since 0.5 lies between the limits at which Interpolate takes over the flags of a key.
        Interpolate(last, last, 0.5f);
        return ApplyKey(m_WorkKey, std::nullopt, -1, transform);
    }
    // A time before the first key matches no pair and leaves the layer's pose untouched.
    for (int k = 0; k + 1 < m_KeyCount; ++k)
    {
        const ClipKeyPoint from = GetKey(k);
        const ClipKeyPoint to = GetKey(k + 1);
        if (from.Time <= now && now <= to.Time)
        {
            const int64_t span = int64_t{to.Time} - from.Time;
            // Two keys of one time show the later one.
            float t = 1;
            // Keys at 100 and 300 give 0.25 at time 150 when the earlier one interpolates, and 0
            // when it does not.
            if (span != 0)
                t = from.Interpolate == 1 ? static_cast<float>(double(now - int64_t{from.Time}) / double(span)) : 0;
            Interpolate(from, to, t);
            return ApplyKey(m_WorkKey, std::nullopt, -1, transform);
        }
    }
}

// Follows the keys in play order, expecting them sorted by time. Keys due up to the last applied
// time are passed silently, those due up to now are applied and fired, and the pose between the
// last two is mixed at the end. With keys at 0, 500 and 1000, last applied 400 and now 700, it
// passes 0, fires 500 and shows t 0.4 on the way to 1000.
bool CClipObject::WalkKeys(int32_t now, const ClipTransform& transform)
{
    int first = 0;
    int last = m_KeyCount - 1;
    int step = 1;
    if (m_Direction == 1)
    {
        std::swap(first, last);
        step = -1;
    }

    // The running time of the current key: the walk measures it from the key it starts at.
    int64_t running = 0;
    if (m_LastApplied != -1 && m_PlayMode != PlayOnce)
    {
        const int64_t duration = GetDuration();
        // Starts at the cycle that holds the last applied time instead of the first: with a
        // duration of 1000, 2300 gives 2000. The duration cannot be 0 here, because ApplyKeyPoints
        // keeps layers without a cycle out of the walk.
        running = (m_LastApplied / duration) * duration;
    }

    int current = first;
    bool advanced = false;
    const auto advance = [&] {
        if (current == last)
        {
            if (m_PlayMode == PlayLoop)
            {
                // The running time stays the same, so the last key of one cycle and the first key
                // of the next are due at the same moment.
                current = first;
                return true;
            }
            if (m_PlayMode != PlayPingPong)
                return false;
            // The ends trade places and the step below leaves the turning key at once, so that key
            // is not visited twice.
            std::swap(first, last);
            step = -step;
        }
        const int next = current + step;
        // Multiplying by the step keeps the advance positive in reverse: going from 1000 to 600
        // adds 400.
        running += (int64_t{GetKey(next).Time} - GetKey(current).Time) * step;
        current = next;
        advanced = true;
        return true;
    };

    // A walk over very many cycles, after a jump of the clock, would take a step per key of each. Skipping whole
    // cycles brings the walk back to the key it left, so only the last ones are walked and fire their keys.
    const int64_t cycle = m_PlayMode == PlayOnce ? 0 : GetCycleLength();
    const auto skipCycles = [&](int64_t target) {
        if (cycle <= 0)
            return;
        // With a cycle of 1000, a running time of 0 and a target of 100000, 100 cycles less the 64
        // kept leave 36 to skip, so the walk resumes at 36000.
        if (const int64_t skipped = (target - running) / cycle - kMaxWalkedCycles; skipped > 0)
            running += skipped * cycle;
    };

    skipCycles(m_LastApplied);
    while (running <= m_LastApplied)
    {
        // Running out of keys here means that PlayOnce had already shown its last key, so the pose
        // and the last applied time stay.
        if (!advance())
            return false;
    }
    skipCycles(now);
    while (running <= now)
    {
        const ClipKeyPoint key = GetKey(current);
        // The key time selects the sound points and events, while the running time, which is on
        // the scale of the clock, tells StartSound how long ago the key was due.
        ApplyKey(key, key.Time, running, transform);
        if (!advance())
            return true;
    }

    // The walk stops at the first key still ahead, so the pose lies between it and its predecessor
    // in play order. There is none to use if the walk never moved.
    const int previous = current - step;
    if (!advanced || previous < 0 || previous >= m_KeyCount)
        return true;
    const ClipKeyPoint from = GetKey(previous);
    const ClipKeyPoint to = GetKey(current);
    const int64_t span = std::abs(int64_t{to.Time} - from.Time);
    // The running time says when the current key is due; taking off the span gives the moment of
    // the previous one.
    const int64_t start = running - span;
    // The key being left decides about interpolation, which in reverse is the later one on the
    // timeline. If it does not interpolate, its pose stands from when it was passed.
    if (now != start && from.Interpolate == 1 && span > 0)
    {
        Interpolate(from, to, Clamp(static_cast<float>(double(now - start) / double(span)), 0.0f, 1.0f));
        ApplyKey(m_WorkKey, std::nullopt, -1, transform);
    }
    return true;
}

void CClipObject::Interpolate(const ClipKeyPoint& from, const ClipKeyPoint& to, float t)
{
    ClipKeyPoint& work = m_WorkKey;
    work.Position = from.Position + (to.Position - from.Position) * t;
    work.Angle = Mix(from.Angle, to.Angle, t);
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector2 a = from.Shape.GetCorner(corner);
        work.Shape.GetCorner(corner) = a + (to.Shape.GetCorner(corner) - a) * t;
    }
    if (m_Path)
        work.PathPlace = InterpolatePathPlace(from.PathPlace, to.PathPlace, t);
    work.Tint.R = MixComponent(from.Tint.R, to.Tint.R, t);
    work.Tint.G = MixComponent(from.Tint.G, to.Tint.G, t);
    work.Tint.B = MixComponent(from.Tint.B, to.Tint.B, t);
    work.Tint.A = MixComponent(from.Tint.A, to.Tint.A, t);
    // Flip and control flags cannot be mixed. Flip stays that of the first key until the very end,
    // while the control flags are 0 anywhere between the two keys.
    if (t > 0.999f)
    {
        work.Flip = to.Flip;
        work.ControlFlags = to.ControlFlags;
    }
    else
    {
        work.Flip = from.Flip;
        work.ControlFlags = t < 0.001f ? from.ControlFlags : 0;
    }
}

float CClipObject::InterpolatePathPlace(float from, float to, float t) const
{
    const float g = WrapPlace(from);
    const float h = WrapPlace(to);
    // An open path has no way round its ends, so the place moves straight between the two.
    // Interpolate calls this just when a path is set, which the dereference relies on.
    if (!m_Path->IsClosed())
        return g + (h - g) * t;
    // The short way round the loop; a tie goes backward.
    const float forward = h < g || h > kWrapTolerance ? (1 - g) + h : h - g;
    const float backward = h < 0 || g < h ? (1 - h) + g : g - h;
    // From 0.9 to 0.1 forward is 0.2 and backward 0.8, so t 0.75 reaches 1.05, which wraps to
    // 0.05. From 0.1 to 0.9 the shorter way is backward: -0.05 wraps to 0.95.
    return WrapPlace(backward <= forward ? g - backward * t : g + forward * t);
}

void CClipObject::ApplyKey(const ClipKeyPoint& key, std::optional<int32_t> keyTime, int64_t start,
                           const ClipTransform& transform)
{
    const bool onPath = m_Record && m_Record.IsSnapped() && m_Path;
    // On a path the key's own position is ignored in favour of its place there; either point then
    // goes through the transform.
    const Vector2 point = onPath ? m_Path->PointAt(key.PathPlace) : key.Position;
    SetPosition(transform.ApplyToPoint(point));
    SetQuad(transform.ApplyToQuad(key.Shape, key.Angle));
    SetAngle(transform.ApplyToAngle(key.Angle));
    SetColor(key.Tint);
    SetFlip(key.Flip);
    SetControlFlags(key.ControlFlags);
    // Mixed and held poses carry no key time and end here.
    if (!keyTime || !m_Record)
        return;

    // A muted layer does not start the sound at all, so unmuting later does not bring back one
    // whose key has passed.
    if (!m_Muted)
    {
        for (int i = 0; i < m_Record.GetSoundCount(); ++i)
        {
            const ClipTimedName sound = m_Record.GetSoundPoint(i);
            if (sound.Time == *keyTime && !sound.Name.empty())
            {
                StartSound(sound.Name, start);
                // One sound per key: the first named point at this time wins. Events below follow
                // the same rule.
                break;
            }
        }
    }
    if (m_Listener)
    {
        for (int i = 0; i < m_Record.GetEventCount(); ++i)
        {
            const ClipTimedName event = m_Record.GetKeyEvent(i);
            if (event.Time == *keyTime && !event.Name.empty())
            {
                // Reported after the pose is set, so the listener finds the layer as the key shows
                // it. The name is a temporary, and a listener that keeps it needs a copy.
                m_Listener->OnKeyEvent(Name(event.Name));
                break;
            }
        }
    }
}

// Sounds

void CClipObject::StartSound(std::string_view name, int64_t start)
{
    sound::CAudioManager& audio = sound::CAudioManager::Instance();
    const Name id(name);
    // A key due at 500 and reached at 700 is 200 late. A start of -1 means that lateness is
    // unknown, and the sound begins at its start.
    const int64_t elapsed = start == -1 ? 0 : GetTime() - start;
    const bool endless = audio.GetTypeRepeat(name) == sound::kRepeatForever;
    double duration = sound::kUnknownDuration;
    if (!endless)
    {
        // A sound that would have ended by now is not started.
        duration = audio.GetTypeDuration(name);
        if (duration != sound::kUnknownDuration && duration <= static_cast<double>(elapsed))
            return;
    }
    const sound::SoundHandle handle = audio.Play(id);
    if (handle == sound::kNoSound)
        return;
    // Some types have no known duration in advance, so the started sound is asked instead.
    if (duration == sound::kUnknownDuration)
        duration = audio.GetSoundDuration(handle);
    if (duration <= 0.001)
        return;
    // The check before playing could not judge a sound of unknown duration, so it is made up for
    // here.
    if (!endless && duration < static_cast<double>(elapsed))
    {
        audio.StopSound(handle, 0);
        return;
    }
    // An endless sound reached late goes on where its loop would be by now.
    const int64_t wholeDuration = std::max<int64_t>(1, static_cast<int64_t>(duration));
    // An endless sound of 300 reached 1000 late continues at 100, passed on as 0.1 seconds.
    if (const int64_t position = elapsed % wholeDuration; position != 0)
        audio.SeekSound(handle, static_cast<float>(position) / 1000.0f);
    GetSoundList().push_back({this, handle});
    DropFinishedSounds();
}

bool CClipObject::HasTrackedSounds() const
{
    for (const TrackedSound& tracked : GetSoundList())
    {
        if (tracked.Layer == this)
            return true;
    }
    return false;
}

void CClipObject::DropFinishedSounds()
{
    if (!HasTrackedSounds())
        return;
    const sound::CAudioManager& audio = sound::CAudioManager::Instance();
    std::vector<TrackedSound>& sounds = GetSoundList();
    for (size_t i = 0; i < sounds.size();)
    {
        // Pairs of other layers are left alone even when their sounds have ended; they go when
        // their own layer checks.
        if (sounds[i].Layer == this && !audio.IsPlaying(sounds[i].Handle))
            RemoveSoundAt(i);
        else
            ++i;
    }
}

void CClipObject::SetMuted(bool muted)
{
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    DropFinishedSounds();
    for (const TrackedSound& tracked : GetSoundList())
    {
        if (tracked.Layer != this)
            continue;
        sound::CAudioManager& audio = sound::CAudioManager::Instance();
        // Muting lowers the volume instead of stopping, so a running sound keeps its place and
        // returns at the volume of its type.
        audio.SetSoundVolume(tracked.Handle, muted ? 0 : audio.GetSoundTypeVolume(tracked.Handle), 0, 0);
    }
}

void CClipObject::StopSounds()
{
    DropFinishedSounds();
    std::vector<TrackedSound>& sounds = GetSoundList();
    for (size_t i = 0; i < sounds.size();)
    {
        if (sounds[i].Layer == this)
        {
            sound::CAudioManager::Instance().StopSound(sounds[i].Handle, 0);
            RemoveSoundAt(i);
        }
        else
            ++i;
    }
}

// The list is not cleaned first, so a handle here may belong to a sound that has just ended.
std::vector<sound::SoundHandle> CClipObject::GetTrackedSounds() const
{
    std::vector<sound::SoundHandle> handles;
    for (const TrackedSound& tracked : GetSoundList())
    {
        if (tracked.Layer == this)
            handles.push_back(tracked.Handle);
    }
    return handles;
}

} // namespace nf::misc::anim
