/*
 * Holds what all scene objects share: identity taken from a record, flags, tinted drawing, saved
 * state and the mapping of a point into source pixels. The record is kept by pointer and the name
 * is read from it on demand, so its data must outlive the object.
 */
#include "quest/SceneObject.h"

#include "engine/core/TimerGroup.h"
#include "engine/graphics/Renderer.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"

#include <cmath>

namespace qe
{

// Undoes the rotation about the centre, moves the origin to the top left corner, then scales. With
// centre (100, 50), no angle, drawn 40x20 and source 80x40, the point (110, 50) becomes (10, 0),
// then (30, 10), then (60, 20).
nf::Vector2 ToSourcePoint(const nf::Point& point, nf::Vector2 centre, float angle, nf::Vector2 drawn,
                          nf::Vector2 source)
{
    nf::Vector2 d = nf::Vector2(point) - centre;
    if (angle != 0 && std::abs(angle) > kHalfDegree)
    {
        const float cosine = std::cos(-angle);
        const float sine = std::sin(-angle);
        d = {d.X * cosine - d.Y * sine, d.Y * cosine + d.X * sine};
    }
    d += drawn / 2;
    // Compared as floats: the truncation of a size beyond the int range is undefined, and it cannot equal anyway.
    if (std::trunc(drawn.X) != source.X || std::trunc(drawn.Y) != source.Y)
        d = {d.X * (source.X / drawn.X), d.Y * (source.Y / drawn.Y)};
    return d;
}

void CSceneObject::SetDescription(const QuestObjectView& record)
{
    m_Record = record.GetData();
    m_Flags = static_cast<uint16_t>(record.GetFlags());
    m_Guid = record.GetGuid();
    const std::string_view name = record.GetName();
    m_NameLength = static_cast<uint16_t>(name.size());
    m_NameHash = record.GetNameHash();
}

std::string_view CSceneObject::GetName() const
{
    return m_Record ? QuestObjectView(m_Record).GetName() : std::string_view();
}

// An object without a record matches only the empty name.
bool CSceneObject::HasName(const nf::Name& name) const
{
    // As `QuestObjectView::HasName`, with the record's text read only when length and hash agree.
    if (!m_Record)
        return name.GetLength() == 0;
    return m_NameLength == name.GetLength() && m_NameHash == name.GetHash() && GetName() == name.GetView();
}

nf::Name CSceneObject::GetPath() const
{
    nf::Name path;
    if (m_Scene)
        path = m_Scene->GetName();
    path.Append("/");
    path.Append(GetName());
    return path;
}

int32_t CSceneObject::GetLevelClockIncrement() const
{
    const CLevel* level = m_Scene ? m_Scene->GetLevel() : nullptr;
    return level && level->GetClock() ? level->GetClock()->GetLastIncrement() : 0;
}

nf::Color GetAlphaOverrideColor(float alpha)
{
    // Clamped before it reaches the colour's int16: an override of 100 must draw opaque, not wrap around.
    const float scaled = alpha * 255.0f;
    // The negated test also turns NaN into 0. An alpha of 0.5 gives 127.5, truncated to 127.
    const int value = !(scaled > 0) ? 0 : scaled >= 255 ? 255 : static_cast<int>(scaled);
    return nf::Color(value, 255, 255, 255);
}

void CSceneObject::Render(nf::graphics::CRenderer& renderer)
{
    renderer.PushColor();
    // Any value above -1 counts as an override, so -0.5 draws fully transparent. Push and pop keep
    // the tint from reaching the next object.
    if (m_Alpha > -1)
        renderer.SetColor(renderer.GetColor() * GetAlphaOverrideColor(m_Alpha));
    Draw(renderer);
    renderer.PopColor();
}

std::map<std::string, CustomObjectCreator, std::less<>>& CustomObjectCreators()
{
    // Built on the first call, so creators can be registered during static initialisation.
    static std::map<std::string, CustomObjectCreator, std::less<>> creators;
    return creators;
}

void CSceneObject::SaveState(CBinaryWriter& writer) const
{
    // Eight bytes of guid and four of flags make the 12 of `GetStateSize`; `LoadState` reads them
    // in this order.
    writer.WriteUInt64(GetGuid());
    writer.WriteInt(m_Flags);
}

bool CSceneObject::LoadState(CBinaryReader& reader)
{
    const uint64_t guid = reader.ReadUInt64();
    const auto flags = static_cast<uint32_t>(reader.ReadInt());
    // On a mismatch the flags stay as they were, but the reader has already moved past both
    // values.
    if (reader.HasFailed() || guid != GetGuid())
        return false;
    m_Flags = static_cast<uint16_t>(flags & 0xFFFF);
    return true;
}

} // namespace qe
