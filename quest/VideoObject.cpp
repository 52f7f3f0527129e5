/*
 * Ties a video player to a scene object, so that a video record decides what is shown and the
 * object's own position, size, angle and colour decide how. Init copies the record and builds the
 * video flags from it; no player is made until Play runs, called directly or through OnSceneEnter
 * when the play bit is set. Update, HitTest and Draw all work on that player and do nothing
 * without one. The play bit outlives the player, and it is the only video flag that goes into a
 * saved state.
 */
#include "quest/VideoObject.h"

#include "quest/BinaryStream.h"

#include "engine/graphics/Renderer.h"
#include "engine/video/Video.h"

#include <cmath>

namespace qe
{

void CVideoObject::PlayerDeleter::operator()(nf::graphics::CVideo* player) const
{
    // The header only forward-declares CVideo, so the delete has to stand here, where the full
    // type is known and its destructor can run.
    delete player;
}

CVideoObject::CVideoObject(CScene* scene) : CSceneObject(scene) {}

CVideoObject::~CVideoObject() = default;

// The play bit is copied along with the other flags, so a clone of a playing video starts its own
// player at its next OnSceneEnter.
CVideoObject::CVideoObject(const CVideoObject& other)
    : CSceneObject(other), m_VideoFlags(other.m_VideoFlags), m_HasRecord(other.m_HasRecord), m_Record(other.m_Record),
      m_Position(other.m_Position), m_Size(other.m_Size), m_Angle(other.m_Angle), m_Color(other.m_Color)
{
}

void CVideoObject::Init(const QuestObjectView& record)
{
    SetDescription(record);
    m_Record = record.GetVideo();
    m_HasRecord = true;
    m_Position = m_Record.Position;
    m_Size = m_Record.Size;
    m_Angle = m_Record.Angle;
    m_Color = m_Record.Color;
    // The flags are built from nothing, so a second Init drops a play bit that was set meanwhile.
    // A record with an alpha video, Play and FlipV gives 1 | 2 | 8 = 11.
    m_VideoFlags = static_cast<uint16_t>((m_Record.AlphaVideoId.GetView().empty() ? 0 : VideoTranslucent) |
                                         (m_Record.Play ? VideoPlaying : 0) | (m_Record.FlipH ? VideoMirrorX : 0) |
                                         (m_Record.FlipV ? VideoMirrorY : 0));
}

void CVideoObject::Play(int /*unused*/)
{
    // Only a looping video gets the play bit here. A one-shot started by a call therefore does not
    // start again when the scene is next entered.
    if (IsLooping())
        m_VideoFlags |= VideoPlaying;
    // The old player goes first, so two never exist at once, and an object without a record ends
    // up with none.
    m_Player.reset();
    if (!m_HasRecord)
        return;
    const std::string video(m_Record.VideoId.GetView());
    if (m_VideoFlags & VideoTranslucent)
    {
        const std::string alpha(m_Record.AlphaVideoId.GetView());
        m_Player.reset(nf::graphics::CreateTranslucentVideo(video.c_str(), alpha.c_str()));
    }
    else
    {
        m_Player.reset(nf::graphics::CreateOpaqueVideo(video.c_str()));
    }
    // Creation can yield no player. The play bit then stays as it is, and the next OnSceneEnter
    // tries again if it is set.
    if (m_Player)
        m_Player->SetLoop(m_Record.Loop != 0);
}

void CVideoObject::Stop()
{
    // Unlike leaving the scene, this clears the play bit of a looping video too, so it stays off
    // when the scene is entered again.
    m_VideoFlags &= static_cast<uint16_t>(~VideoPlaying);
    m_Player.reset();
}

void CVideoObject::OnSceneEnter()
{
    if (m_VideoFlags & VideoPlaying)
        PlayFromStart();
}

void CVideoObject::OnSceneLeave()
{
    m_Player.reset();
    // A looping video keeps its bit and starts over on the next entry; a one-shot loses it even
    // when it was cut off halfway.
    if (!IsLooping())
        m_VideoFlags &= static_cast<uint16_t>(~VideoPlaying);
}

int CVideoObject::GetDuration() const
{
    // The limit keeps the cast from turning large values negative: 3000000000 becomes 2147483647.
    return m_Player ? static_cast<int>(std::min<uint32_t>(m_Player->GetDuration(), INT32_MAX)) : 0;
}

int CVideoObject::GetTime() const
{
    return m_Player ? static_cast<int>(std::min<uint32_t>(m_Player->GetTime(), INT32_MAX)) : 0;
}

uint32_t CVideoObject::GetSavedFlags() const
{
    // Object flags 0x0005 with the play bit set give 0x40000005.
    return GetFlags() | ((m_VideoFlags & VideoPlaying) ? kSavedPlaying : 0);
}

void CVideoObject::SaveState(CBinaryWriter& writer) const
{
    writer.WriteUInt64(GetGuid());
    writer.WriteInt(static_cast<int32_t>(GetSavedFlags()));
}

bool CVideoObject::LoadState(CBinaryReader& reader)
{
    // The order must match SaveState. Both values are read before the guid is compared, so a
    // mismatch still consumes the whole entry.
    const uint64_t guid = reader.ReadUInt64();
    const auto savedFlags = static_cast<uint32_t>(reader.ReadInt());
    return !reader.HasFailed() && LoadState(guid, savedFlags);
}

bool CVideoObject::LoadState(uint64_t guid, uint32_t savedFlags)
{
    if (guid != GetGuid())
        return false;
    if (savedFlags & kSavedPlaying)
        m_VideoFlags |= VideoPlaying;
    else
        m_VideoFlags &= static_cast<uint16_t>(~VideoPlaying);
    // The cast keeps the low 16 bits, so 0x40000005 gives object flags 5 and the saved play bit
    // does not reach them.
    ClearFlags(0xFFFF);
    SetFlags(static_cast<uint16_t>(savedFlags));
    return true;
}

void CVideoObject::Update()
{
    if (!m_Player)
        return;
    // An ended video lets its player go but keeps its play bit until the scene is left.
    if (!IsLooping() && m_Player->GetTime() >= m_Player->GetDuration())
        m_Player.reset();
    else
        m_Player->Update();
}

std::unique_ptr<CSceneObject> CVideoObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CVideoObject(*this));
}

bool CVideoObject::HitTest(const nf::Point& point) const
{
    if (!m_Player)
        return false;
    const float width = static_cast<float>(m_Player->GetWidth());
    const float height = static_cast<float>(m_Player->GetHeight());
    const nf::Vector2 d = ToSourcePoint(point, m_Position, m_Angle, m_Size, {width, height});
    // The ranges are half-open in frame pixels: in a frame 640 wide, 639.5 hits and 640 misses.
    return d.X >= 0 && d.X < width && d.Y >= 0 && d.Y < height;
}

void CVideoObject::Draw(nf::graphics::CRenderer& renderer)
{
    if (!m_Player)
        return;
    const float width = m_Size.X;
    const float height = m_Size.Y;
    if ((m_VideoFlags & (VideoMirrorX | VideoMirrorY)) != 0 || std::abs(m_Angle) >= kHalfDegree)
    {
        // The factors apply from left to right. The centre moves to the origin first, so that
        // mirroring and turning happen about it, and only then to m_Position. Mirrored in X at
        // width 200, the left edge goes from 0 to -100 and then to 100.
        const nf::Matrix3 transform = nf::Matrix3::MakeTranslation(-width / 2, -height / 2) *
                                      nf::Matrix3::MakeScale((m_VideoFlags & VideoMirrorX) ? -1.0f : 1.0f,
                                                             (m_VideoFlags & VideoMirrorY) ? -1.0f : 1.0f) *
                                      nf::Matrix3::MakeRotation(m_Angle) *
                                      nf::Matrix3::MakeTranslation(m_Position.X, m_Position.Y);
        renderer.PushTransform();
        renderer.MultiplyTransform(transform);
        m_Player->Render(renderer, 0, 0, width, height, m_Color);
        renderer.PopTransform();
        return;
    }
    // The position is the centre: X 400 with width 200 draws from 300.
    m_Player->Render(renderer, m_Position.X - width / 2, m_Position.Y - height / 2, width, height, m_Color);
}

} // namespace qe
