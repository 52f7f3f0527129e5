/*
 * Wraps an animation clip as a scene object: sets it up from a quest record, plays and stops it,
 * saves and restores it, and tests points against it. The play state lives in m_ClipFlags, which
 * decides whether Update advances the clip. Prepare runs on the first Update, Draw, restored state
 * or pixel hit test, so the clip's starting pose is settled before it is used.
 */
#include "quest/ClipObject.h"

#include "quest/BinaryStream.h"

#include "engine/anim/ClipObject.h"
#include "engine/anim/ClipRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qe
{

void CClipObject::Init(const QuestObjectView& record)
{
    SetDescription(record);
    const ClipRecord clip = record.GetClip();
    m_Clip.Load(clip.ClipId, true);
    m_ClipFlags = clip.UseAlpha ? ClipUseAlpha : 0;
    if (clip.Play)
        m_ClipFlags |= ClipPlaying;
    m_Clip.SetColor(clip.Color);
    m_Clip.SetPosition(clip.Position);
    m_Clip.SetSize(clip.Size);
    m_Clip.SetAngle(clip.Angle);
    if (clip.FlipH)
        m_Clip.AddFlipFlags(1);
    if (clip.FlipV)
        m_Clip.AddFlipFlags(2);
}

void CClipObject::Play()
{
    m_ClipFlags |= ClipPlaying;
    m_Clip.Stop();
    m_Clip.Seek(0);
    m_Clip.Play();
}

void CClipObject::Stop()
{
    m_ClipFlags &= static_cast<uint8_t>(~ClipPlaying);
    m_Clip.Stop();
}

void CClipObject::SetMuted(bool muted)
{
    if (muted != m_Clip.IsMuted())
        m_Clip.SetMuted(muted);
    m_Muted = muted;
}

int CClipObject::GetAnimationDuration() const
{
    // Layers with other play modes do not count: play-once layers of 800 and 1500 ms beside
    // another kind of 4000 ms give 1500.
    int64_t longest = -1;
    for (const nf::misc::anim::CClipObject* layer : m_Clip.GetLayers())
    {
        if (layer->GetPlayMode() == nf::misc::PlayOnce)
            longest = std::max(longest, layer->GetDuration());
    }
    return static_cast<int>(std::min<int64_t>(longest, std::numeric_limits<int>::max()));
}

void CClipObject::Prepare()
{
    m_ClipFlags |= ClipPrepared;
    const bool muted = m_Clip.IsMuted();
    // Muted before the jumps in time, so that sounds met on the way stay silent. They are stopped
    // before the old mute state returns, or they could be heard from then on.
    m_Clip.SetMuted(true);
    m_Clip.Seek(0);
    if (IsPlaying())
    {
        const int duration = GetAnimationDuration();
        if (duration > 0)
            m_Clip.SetTime(duration);
    }
    m_Clip.StopSounds();
    m_Clip.SetMuted(muted);
}

uint32_t CClipObject::GetSavedFlags() const
{
    // Bit 30 lies above the 16 bits that LoadState takes back as object flags, so the two cannot
    // mix: flags 0x0005 of a playing clip are saved as 0x40000005.
    return GetFlags() | (IsPlaying() ? kSavedPlaying : 0);
}

void CClipObject::SaveState(CBinaryWriter& writer) const
{
    writer.WriteUInt64(GetGuid());
    writer.WriteInt(static_cast<int32_t>(GetSavedFlags()));
}

bool CClipObject::LoadState(CBinaryReader& reader)
{
    // Both values are read before any check, so the reader has moved past them even when the guid
    // belongs to another object. A failed read leaves the object as it was.
    const uint64_t guid = reader.ReadUInt64();
    const auto savedFlags = static_cast<uint32_t>(reader.ReadInt());
    return !reader.HasFailed() && LoadState(guid, savedFlags);
}

bool CClipObject::LoadState(uint64_t guid, uint32_t savedFlags)
{
    if (guid != GetGuid())
        return false;
    // The play bit is restored ahead of Prepare, which reads it to choose between the start and
    // the end of the clip.
    if (savedFlags & kSavedPlaying)
        m_ClipFlags |= ClipPlaying;
    else
        m_ClipFlags &= static_cast<uint8_t>(~ClipPlaying);
    ClearFlags(0xFFFF);
    SetFlags(static_cast<uint16_t>(savedFlags));
    if (!IsPrepared())
        Prepare();
    return true;
}

void CClipObject::Update()
{
    if (!IsPrepared())
        Prepare();
    if (IsPlaying())
        m_Clip.Update();
}

void CClipObject::Draw(nf::graphics::CRenderer& renderer)
{
    if (!IsPrepared())
        Prepare();
    m_Clip.Render(renderer);
}

std::unique_ptr<CSceneObject> CClipObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CClipObject(*this));
}

bool CClipObject::HitTest(const nf::Point& point) const
{
    const nf::Vector2 size = m_Clip.GetSize();
    const nf::Vector2 declared = m_Clip.GetDeclaredSize();
    if (size.X == 0 || size.Y == 0 || declared.X == 0 || declared.Y == 0)
        return false;
    // Stretched to the truncated declared size, but bounded by the declared size itself.
    const nf::Vector2 source(std::trunc(declared.X), std::trunc(declared.Y));
    const nf::Vector2 d = ToSourcePoint(point, m_Clip.GetPosition(), m_Clip.GetAngle(), size, source);
    // Written as a negated test so that a NaN coordinate counts as a miss.
    if (!(d.X >= 0 && d.Y >= 0 && d.X < declared.X && d.Y < declared.Y))
        return false;
    if (!(m_ClipFlags & ClipUseAlpha))
        return true;
    // The first-use setup changes what the clip shows, so a hit test may run it.
    auto* self = const_cast<CClipObject*>(this);
    if (!IsPrepared())
        self->Prepare();
    return IsClipPixelHit(m_Clip, d);
}

} // namespace qe
