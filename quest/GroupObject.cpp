/*
 * Makes several scene objects behave as one by passing each operation on to the owned children.
 * Their order carries meaning: lookups and hit tests go from first to last, drawing goes
 * backwards, and the saved state relies on the same order when it is read. The typed lookups share
 * two templates, one that reports a miss in a message box and one that stays silent; both hand out
 * the level's fallback object on a miss. Children that are groups themselves make updating,
 * drawing, cloning and saving recursive.
 */
#include "quest/GroupObject.h"

#include "quest/BinaryStream.h"
#include "quest/Level.h"

namespace qe
{

// A deep copy: each child is cloned, so the two groups share no child.
CGroupObject::CGroupObject(const CGroupObject& other) : CSceneObject(other)
{
    m_Children.reserve(other.m_Children.size());
    for (const auto& child : other.m_Children)
        m_Children.push_back(child->Clone());
}

// Calling it again replaces the old children. A child that cannot be created is left out, so the
// group may hold fewer children than the record's count.
void CGroupObject::Init(const QuestObjectView& record, int depth)
{
    SetDescription(record);
    m_Children.clear();
    const uint32_t count = record.GetGroup().ChildCount;
    if (count == 0 || !GetScene())
        return;
    QuestObjectView cursor = record.GetFirstChild();
    for (uint32_t index = 0; index < count; ++index)
    {
        // The loop does not advance the cursor itself; it relies on `CreateObject` to leave it at
        // the next record. Children of a top-level group are created at depth 2.
        if (std::unique_ptr<CSceneObject> child = GetScene()->CreateObject(cursor, depth + 1))
            m_Children.push_back(std::move(child));
    }
}

// Hidden children are updated too; visibility matters in `Draw`.
void CGroupObject::Update()
{
    for (const auto& child : m_Children)
        child->Update();
}

bool CGroupObject::HitTest(const nf::Point& point) const
{
    for (const auto& child : m_Children)
    {
        if (child->IsClickable() && child->HitTest(point))
            return true;
    }
    return false;
}

std::unique_ptr<CSceneObject> CGroupObject::Clone() const
{
    // The copy constructor is protected, so `std::make_unique` could not call it.
    return std::unique_ptr<CSceneObject>(new CGroupObject(*this));
}

void CGroupObject::SetPosition(float x, float y)
{
    for (const auto& child : m_Children)
        child->SetPosition(x, y);
}

nf::Vector2 CGroupObject::GetPosition() const
{
    return m_Children.empty() ? nf::Vector2() : m_Children.front()->GetPosition();
}

nf::Vector2 CGroupObject::GetSize() const
{
    return m_Children.empty() ? nf::Vector2() : m_Children.front()->GetSize();
}

float CGroupObject::GetAngle() const
{
    return m_Children.empty() ? 0.0f : m_Children.front()->GetAngle();
}

void CGroupObject::SetSize(float width, float height)
{
    for (const auto& child : m_Children)
        child->SetSize(width, height);
}

void CGroupObject::SetAngle(float radians)
{
    for (const auto& child : m_Children)
        child->SetAngle(radians);
}

void CGroupObject::Draw(nf::graphics::CRenderer& renderer)
{
    // Going backwards paints the first child last, on top of the others.
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
    {
        if ((*child)->IsVisible())
            (*child)->Render(renderer);
    }
}

// Looks at direct children, not inside nested groups; of several with the same name the first is
// found.
CSceneObject* CGroupObject::FindChild(const nf::Name& name) const
{
    for (const auto& child : m_Children)
    {
        if (child->HasName(name))
            return child.get();
    }
    return nullptr;
}

CSceneObject* CGroupObject::FindClickableChild() const
{
    for (const auto& child : m_Children)
    {
        if (child->IsClickable())
            return child.get();
    }
    return nullptr;
}

namespace
{

// Checks the type of the first child with that name and no further: if an image and a clip share a
// name and the image comes first, a clip lookup misses. The cast relies on `type` belonging to
// `Object`, so callers must pass a matching pair.
template <typename Object>
Object* FindTypedChild(const CGroupObject& group, const nf::Name& name, int type, const char* kindWord,
                       Object* fallback)
{
    CSceneObject* child = group.FindChild(name);
    if (child && child->GetType() == type)
        return static_cast<Object*>(child);
    ShowMissingObjectBox(name, kindWord, group.GetName());
    return fallback;
}

template <typename Object>
bool TryFindTypedChild(const CGroupObject& group, const nf::Name& name, int type, Object* fallback,
                       CSceneObject** object)
{
    CSceneObject* child = group.FindChild(name);
    const bool found = child && child->GetType() == type;
    // On a miss the caller still gets the fallback, so the returned bool, not the pointer, tells
    // whether the child exists.
    if (object)
        *object = found ? child : fallback;
    return found;
}

// Null for a group without a scene; the lookups then have no fallback and give null on a miss.
const CFallbackObjects* GetFallbacks(const CGroupObject& group)
{
    return group.GetScene() ? GetLevelFallbacks(*group.GetScene()) : nullptr;
}

} // namespace

CImageObject* CGroupObject::FindImage(const nf::Name& name) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    // The conditional keeps the type `CImageObject*` even when it yields null, and `Object` is
    // deduced from it; a bare `nullptr` would not compile here.
    return FindTypedChild(*this, name, SceneObjectImage, "Image", fallbacks ? fallbacks->GetImage() : nullptr);
}

CClipObject* CGroupObject::FindClip(const nf::Name& name) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    return FindTypedChild(*this, name, SceneObjectClip, "Clip", fallbacks ? fallbacks->GetClip() : nullptr);
}

CVideoObject* CGroupObject::FindVideo(const nf::Name& name) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    return FindTypedChild(*this, name, SceneObjectVideo, "Video", fallbacks ? fallbacks->GetVideo() : nullptr);
}

CAreaObject* CGroupObject::FindArea(const nf::Name& name) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    return FindTypedChild(*this, name, SceneObjectArea, "Area", fallbacks ? fallbacks->GetArea() : nullptr);
}

bool CGroupObject::TryFindImage(const nf::Name& name, CSceneObject** object) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    return TryFindTypedChild(*this, name, SceneObjectImage, fallbacks ? fallbacks->GetImage() : nullptr, object);
}

bool CGroupObject::TryFindClip(const nf::Name& name, CSceneObject** object) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    return TryFindTypedChild(*this, name, SceneObjectClip, fallbacks ? fallbacks->GetClip() : nullptr, object);
}

bool CGroupObject::TryFindVideo(const nf::Name& name, CSceneObject** object) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    return TryFindTypedChild(*this, name, SceneObjectVideo, fallbacks ? fallbacks->GetVideo() : nullptr, object);
}

bool CGroupObject::TryFindArea(const nf::Name& name, CSceneObject** object) const
{
    const CFallbackObjects* fallbacks = GetFallbacks(*this);
    return TryFindTypedChild(*this, name, SceneObjectArea, fallbacks ? fallbacks->GetArea() : nullptr, object);
}

// `LoadState` reads in exactly this order, so the two must change together.
void CGroupObject::SaveState(CBinaryWriter& writer) const
{
    CSceneObject::SaveState(writer);
    writer.WriteInt(static_cast<int32_t>(m_Children.size()));
    for (const auto& child : m_Children)
        child->SaveState(writer);
}

bool CGroupObject::LoadState(CBinaryReader& reader)
{
    if (!CSceneObject::LoadState(reader))
        return false;
    const auto count = static_cast<uint32_t>(reader.ReadInt());
    // The state fits only a group with the same number of children. A negative count fails as
    // well: -1 becomes 4294967295.
    if (reader.HasFailed() || count != m_Children.size())
        return false;
    for (const auto& child : m_Children)
    {
        // A failure stops the reading here; the children before this one keep what they have
        // already loaded.
        if (!child->LoadState(reader))
            return false;
    }
    return true;
}

// A nested group adds its own 16 and its children's sizes: a group holding just one empty group
// gives 16 + 16 = 32.
uint32_t CGroupObject::GetStateSize() const
{
    uint32_t size = 16;
    for (const auto& child : m_Children)
        size += child->GetStateSize();
    return size;
}

} // namespace qe
