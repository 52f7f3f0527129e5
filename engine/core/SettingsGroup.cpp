/*
 * Keeps the nodes of a settings tree: children, attributes sorted by name, and the lookups on
 * both. Children stand in one array in document order, and a second array lists those with object
 * names in the same order; the destructor and the copying walk the two side by side and depend on
 * that. New children pass through AdoptChildren, which sets the parent and index that RemoveChild
 * and FindNextSibling rely on. Array storage comes from the group's arena, or from the heap when
 * m_Arena is null. Find lookups give null on failure, which the Get forms for groups turn into the
 * shared empty group.
 */
#include "engine/core/SettingsGroup.h"

#include "engine/core/SettingsArena.h"
#include "engine/core/TextConversion.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace nf::core
{
namespace
{

const CSettingsGroup& OrEmpty(const CSettingsGroup* group)
{
    return group ? *group : CSettingsGroup::GetEmpty();
}

// Tests a child before its descendants, and those before the next sibling. The parent itself is
// not tested.
template <typename Predicate>
const CSettingsGroup* FindDepthFirst(const CSettingsGroup& parent, bool recursive, const Predicate& matches)
{
    for (const SettingsGroupPtr& child : parent.GetChildren())
    {
        if (matches(*child))
            return child.get();
        if (const CSettingsGroup* found = recursive ? FindDepthFirst(*child, true, matches) : nullptr)
            return found;
    }
    return nullptr;
}

// The result tells whether the attribute exists, not whether its text was well formed: for a
// present attribute, `value` takes whatever the parser returns.
template <typename Value, typename Parser>
bool ReadIfPresent(const SettingsAttribute* attribute, Value& value, Parser parse)
{
    if (attribute)
        value = parse(attribute->Value.GetString());
    return attribute != nullptr;
}

} // namespace

namespace
{

void* AllocateArray(CSettingsArena* arena, size_t byteCount)
{
    return arena ? arena->Allocate(byteCount) : ::operator new(byteCount);
}

} // namespace

namespace detail
{

// Appends the values behind the old elements, then rotates them into place. The values must not
// lie in this array, since growing destroys the old elements before the values are read. They are
// left moved-from.
template <typename T>
void CSettingsArray<T>::Insert(CSettingsArena* arena, size_t index, std::span<T> values)
{
    assert(index <= m_Size);
    const size_t size = m_Size + values.size();
    // A full array of 4 that is given one more value grows to max(5, 8) = 8; an empty one given 3
    // takes exactly 3.
    if (size > m_Capacity)
    {
        // An empty array takes exactly what it is given, as a loaded element does.
        const size_t capacity = m_Size == 0 ? size : std::max<size_t>(size, m_Capacity * 2);
        assert(capacity <= UINT32_MAX);
        T* data = static_cast<T*>(AllocateArray(arena, capacity * sizeof(T)));
        std::uninitialized_move(m_Data, m_Data + m_Size, data);
        // Reset sets m_Size to zero, so the count is kept aside and stored again afterwards.
        const size_t count = m_Size;
        Reset(arena);
        m_Data = data;
        m_Size = static_cast<uint32_t>(count);
        m_Capacity = static_cast<uint32_t>(capacity);
    }
    std::uninitialized_move(values.begin(), values.end(), m_Data + m_Size);
    // With a, b, d and c inserted at index 2, the array holds a, b, d, c here and a, b, c, d after
    // the rotation. For an append the rotation changes nothing.
    std::rotate(m_Data + index, m_Data + m_Size, m_Data + size);
    m_Size = static_cast<uint32_t>(size);
}

// `make` must construct a value in the raw storage it is given. The members are set only once all
// values exist.
template <typename T>
template <typename Make>
void CSettingsArray<T>::Gather(CSettingsArena* arena, size_t count, const Make& make)
{
    assert(m_Size == 0);
    if (m_Data)
        Reset(arena); // The storage that an array emptied by erasures keeps.
    // Locals, so that no member is stored again for each value made.
    T* const data = static_cast<T*>(AllocateArray(arena, count * sizeof(T)));
    for (size_t i = 0; i < count; ++i)
        make(data + i, i);
    m_Data = data;
    m_Size = static_cast<uint32_t>(count);
    m_Capacity = m_Size;
}

template <typename T>
void CSettingsArray<T>::Erase(size_t index)
{
    assert(index < m_Size);
    // Shifts the later elements down by one, which leaves a moved-from element at the end to
    // destroy. The capacity stays for later insertions.
    std::move(m_Data + index + 1, m_Data + m_Size, m_Data + index);
    std::destroy_at(m_Data + --m_Size);
}

template <typename T>
void CSettingsArray<T>::Reset(CSettingsArena* arena)
{
    // The elements are destroyed in either case, since they may hold references. The memory is
    // freed here only on the heap; an arena keeps the block until the arena itself goes.
    std::destroy(m_Data, m_Data + m_Size);
    if (!arena)
        ::operator delete(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

// These make the member functions defined here available to other source files. Gather is a
// template of its own and is not covered: its use in AdoptAttributes instantiates it.
template class CSettingsArray<SettingsGroupPtr>;
template class CSettingsArray<SettingsNamedChild>;
template class CSettingsArray<SettingsAttribute>;

} // namespace detail

CSettingsGroup::CSettingsGroup(std::string_view name) : m_Name(name) {}

// Stores a plain pointer and takes no reference on the arena; the block made by CreateInArena
// holds that. The constructor is public so that allocate_shared can reach it, while the key keeps
// other callers out.
CSettingsGroup::CSettingsGroup(ArenaKey, const PooledName& name, CSettingsArena& arena) : m_Name(name), m_Arena(&arena)
{
}

CSettingsGroup::~CSettingsGroup()
{
    m_Attributes.Reset(m_Arena);
    // The named entries and the children go in one pass, so that each child is reached once. Every named child is
    // also a child, so a named entry's reference is never the last: releasing it just before its child's changes
    // nothing that can be seen. Others may hold the children for longer.
    const std::span<SettingsNamedChild> named = m_NamedChildren.GetView();
    size_t nextNamed = 0;
    for (SettingsGroupPtr& child : m_Children.GetView())
    {
        // One forward step is enough because the named entries follow the order of the children.
        // If the orders differed, entries would be passed over here.
        if (nextNamed < named.size() && named[nextNamed].Group == child)
            named[nextNamed++].Group.reset();
        // A child that is held elsewhere outlives this group and must not keep a pointer to it.
        child->m_Parent = nullptr;
        child.reset();
    }
    m_NamedChildren.Reset(m_Arena);
    m_Children.Reset(m_Arena);
}

SettingsGroupPtr CSettingsGroup::CreateInArena(CSettingsArena& arena, const PooledName& name)
{
    // The object and its counts share one block, whose allocation adds a reference to the arena.
    // That reference is released when the block is given back, after the destructor has finished
    // with the arrays.
    return std::allocate_shared<CSettingsGroup>(CSettingsArenaAllocator<CSettingsGroup>(arena), ArenaKey(), name,
                                                arena);
}

const CSettingsGroup& CSettingsGroup::GetEmpty()
{
    // Never deleted, so references to it stay valid even while static objects are being destroyed.
    static const CSettingsGroup* const empty = new CSettingsGroup;
    return *empty;
}

bool CSettingsGroup::HasName(std::string_view name) const
{
    return detail::IsSameSettingsText(m_Name.GetView(), name);
}

void CSettingsGroup::AddChild(SettingsGroupPtr child, std::string_view objectName)
{
    assert(child && child.get() != this);
    // The `child` parameter holds a reference, so the group survives leaving its old parent.
    // Adding a child again to the same parent moves it to the end and drops its former object
    // name.
    if (child->m_Parent)
        child->m_Parent->RemoveChild(child.get());
    SettingsNamedChild named{PooledName(objectName), child};
    AdoptChildren(std::span(&child, 1), objectName.empty() ? std::span<SettingsNamedChild>() : std::span(&named, 1));
}

// `named` must be in the same order as `children`, so that appending both keeps the named entries
// a subsequence. The pointers in both spans are moved out.
void CSettingsGroup::AdoptChildren(std::span<SettingsGroupPtr> children, std::span<SettingsNamedChild> named)
{
    for (size_t i = 0; i < children.size(); ++i)
    {
        assert(!children[i]->m_Parent);
        children[i]->m_Parent = this;
        // Set before Insert empties the span. With 3 children present, two new ones get the
        // indexes 3 and 4.
        children[i]->m_IndexInParent = m_Children.GetSize() + i;
    }
    m_NamedChildren.Insert(m_Arena, m_NamedChildren.GetSize(), named);
    m_Children.Insert(m_Arena, m_Children.GetSize(), children);
}

void CSettingsGroup::RemoveChild(const CSettingsGroup* child)
{
    if (!child || child->m_Parent != this)
        return;
    // Read first, because erasing the child's entry may release the last reference and destroy it.
    // `child` is not used after that.
    const size_t index = child->m_IndexInParent;
    const std::span<SettingsNamedChild> named = m_NamedChildren.GetView();
    const auto entry = std::find_if(named.begin(), named.end(),
                                    [child](const SettingsNamedChild& each) { return each.Group.get() == child; });
    if (entry != named.end())
        m_NamedChildren.Erase(entry - named.begin());
    m_Children[index]->m_Parent = nullptr;
    m_Children.Erase(index);
    // Later siblings have moved down: after index 1 of 4 is removed, the former 2 and 3 become 1
    // and 2.
    for (size_t i = index; i < m_Children.GetSize(); ++i)
        m_Children[i]->m_IndexInParent = i;
}

void CSettingsGroup::CopyTo(CSettingsGroup& target) const
{
    if (&target == this)
        return;
    target.m_Name = m_Name;
    // Insert moves from the span it is given, so it gets copies; passing this group's own
    // attributes would empty them. They are sorted already and can go in as one run.
    std::vector<SettingsAttribute> attributes(m_Attributes.GetView().begin(), m_Attributes.GetView().end());
    target.m_Attributes.Reset(target.m_Arena);
    target.m_Attributes.Insert(target.m_Arena, 0, attributes);
    CopyChildrenTo(target);
}

void CSettingsGroup::CopyChildrenTo(CSettingsGroup& target) const
{
    assert(&target != this);
    const std::span<const SettingsNamedChild> namedChildren = m_NamedChildren.GetView();
    auto named = namedChildren.begin();
    for (const SettingsGroupPtr& child : GetChildren())
    {
        std::string_view objectName;
        // The next named entry belongs to this child or to a later one, so a single pass pairs
        // them all.
        if (named != namedChildren.end() && named->Group == child)
            objectName = (named++)->ObjectName.GetView();
        // Copies are made on the heap even when the source lies in an arena, so they do not hold
        // the source's arena.
        auto copy = std::make_shared<CSettingsGroup>();
        child->CopyTo(*copy);
        target.AddChild(std::move(copy), objectName);
    }
}

// Each index may be listed once at most, because each listing takes over one counted reference. An
// order of 2, 0 puts attributes[2] first and attributes[0] second.
void CSettingsGroup::AdoptAttributes(std::span<const CountedAttribute> attributes, std::span<const uint32_t> order)
{
    assert(order.size() <= attributes.size());
    m_Attributes.Gather(m_Arena, order.size(), [&](SettingsAttribute* at, size_t index) {
        const CountedAttribute& attribute = attributes[order[index]];
        ::new (at) SettingsAttribute{
            // The tag makes the string take over the reference already counted instead of adding
            // another.
            attribute.Name,
            CSettingsRefCountedConstString(*attribute.Value, CSettingsRefCountedConstString::AdoptReference())};
    });
}

int CSettingsGroup::GetChildCount(std::string_view name) const
{
    // Direct children only; deeper descendants are not counted.
    const auto counts = [name](const SettingsGroupPtr& child) { return name.empty() || child->HasName(name); };
    const std::span<const SettingsGroupPtr> children = GetChildren();
    return static_cast<int>(std::count_if(children.begin(), children.end(), counts));
}

const CSettingsGroup* CSettingsGroup::FindChild(std::string_view name, bool recursive) const
{
    return FindDepthFirst(*this, recursive, [name](const CSettingsGroup& child) { return child.HasName(name); });
}

CSettingsGroup* CSettingsGroup::FindChild(std::string_view name, bool recursive)
{
    // The cast removes only the const that as_const added to reuse the other overload; the tree
    // holds its groups through non-const pointers.
    return const_cast<CSettingsGroup*>(std::as_const(*this).FindChild(name, recursive));
}

const CSettingsGroup& CSettingsGroup::GetChild(std::string_view name, bool recursive) const
{
    return OrEmpty(FindChild(name, recursive));
}

const CSettingsGroup* CSettingsGroup::FindNamedChild(std::string_view objectName, bool recursive) const
{
    for (const SettingsNamedChild& named : m_NamedChildren.GetView())
    {
        if (named.ObjectName == objectName)
            return named.Group.get();
        // A named group below an unnamed child is not reached, even when its object name matches.
        if (const CSettingsGroup* found = recursive ? named.Group->FindNamedChild(objectName, true) : nullptr)
            return found;
    }
    return nullptr;
}

bool CSettingsGroup::IsNamedChild(const CSettingsGroup& child) const
{
    const std::span<const SettingsNamedChild> named = m_NamedChildren.GetView();
    return std::any_of(named.begin(), named.end(),
                       [&](const SettingsNamedChild& each) { return each.Group.get() == &child; });
}

const CSettingsGroup& CSettingsGroup::GetNamedChild(std::string_view objectName, bool recursive) const
{
    return OrEmpty(FindNamedChild(objectName, recursive));
}

const CSettingsGroup* CSettingsGroup::FindChildByAttribute(std::string_view name, std::string_view attribute,
                                                           std::string_view value, bool recursive) const
{
    return FindDepthFirst(*this, recursive, [&](const CSettingsGroup& child) {
        const SettingsAttribute* found = child.HasName(name) ? child.FindAttribute(attribute) : nullptr;
        // A missing attribute does not match an empty `value`. Where a name occurs more than once,
        // only the first one added is compared.
        return found && found->Value == value;
    });
}

const CSettingsGroup& CSettingsGroup::GetChildByAttribute(std::string_view name, std::string_view attribute,
                                                          std::string_view value, bool recursive) const
{
    return OrEmpty(FindChildByAttribute(name, attribute, value, recursive));
}

const CSettingsGroup* CSettingsGroup::FindFirstChild() const
{
    return m_Children.GetSize() == 0 ? nullptr : m_Children[0].get();
}

const CSettingsGroup& CSettingsGroup::GetFirstChild() const
{
    return OrEmpty(FindFirstChild());
}

const CSettingsGroup* CSettingsGroup::FindNextSibling() const
{
    // The last child has no next one: with 3 children that is index 2, as 2 + 1 equals the size.
    if (m_Name.IsEmpty() || !m_Parent || m_IndexInParent + 1 == m_Parent->m_Children.GetSize())
        return nullptr;
    return m_Parent->m_Children[m_IndexInParent + 1].get();
}

const CSettingsGroup& CSettingsGroup::GetNextSibling() const
{
    return OrEmpty(FindNextSibling());
}

void CSettingsGroup::AddAttribute(std::string_view name, std::string_view value)
{
    SettingsAttribute added{PooledName(name), CSettingsRefCountedConstString(value)};
    // Finds the place behind all equal names, so the first added stays in front: adding b to a, b,
    // c gives index 2. The order of PooledName must agree with the byte order that FindAttribute
    // searches by.
    const auto staysBefore = [&added](const SettingsAttribute& other) { return !(added.Name < other.Name); };
    const std::span<SettingsAttribute> attributes = m_Attributes.GetView();
    const auto position = std::partition_point(attributes.begin(), attributes.end(), staysBefore);
    m_Attributes.Insert(m_Arena, position - attributes.begin(), std::span(&added, 1));
}

const SettingsAttribute* CSettingsGroup::FindAttribute(std::string_view name) const
{
    // The names of a group mostly differ in their first bytes: a loop finds the difference sooner than a call.
    const auto isBefore = [name](const SettingsAttribute& attribute) {
        const std::string_view other = attribute.Name.GetView();
        const size_t common = std::min(other.size(), name.size());
        for (size_t i = 0; i < common; ++i)
        {
            // Bytes compare as unsigned, so those from 0x80 up sort after ASCII whether or not
            // char is signed.
            if (other[i] != name[i])
                return static_cast<uint8_t>(other[i]) < static_cast<uint8_t>(name[i]);
        }
        // A name that is the beginning of another comes first, as "pos" before "position".
        return other.size() < name.size();
    };
    const std::span<const SettingsAttribute> attributes = m_Attributes.GetView();
    const auto found = std::partition_point(attributes.begin(), attributes.end(), isBefore);
    // The search stops at the first name not before the one wanted, which may be a different name
    // or the end, so equality is still tested.
    return found != attributes.end() && detail::IsSameSettingsText(found->Name.GetView(), name) ? &*found : nullptr;
}

const std::string& CSettingsGroup::GetAttribute(std::string_view name) const
{
    // Static, so that the reference returned for a missing attribute outlives the call.
    static const std::string empty;
    const SettingsAttribute* attribute = FindAttribute(name);
    return attribute ? attribute->Value.GetString() : empty;
}

const PooledName& CSettingsGroup::GetAttributeName(int index) const
{
    return index >= 0 && index < GetAttributeCount() ? m_Attributes[index].Name : GetEmpty().GetName();
}

std::u16string CSettingsGroup::GetWideString(std::string_view name) const
{
    return AnsiToWide(GetAttribute(name));
}

bool CSettingsGroup::ReadBool(std::string_view name, bool& value) const
{
    return ReadIfPresent(FindAttribute(name), value, ParseBool);
}

bool CSettingsGroup::ReadInt(std::string_view name, int32_t& value) const
{
    return ReadIfPresent(FindAttribute(name), value, ParseInt);
}

bool CSettingsGroup::ReadUShort(std::string_view name, uint16_t& value) const
{
    return ReadIfPresent(FindAttribute(name), value, ParseUShort);
}

bool CSettingsGroup::ReadFloat(std::string_view name, float& value) const
{
    return ReadIfPresent(FindAttribute(name), value, ParseFloat);
}

bool CSettingsGroup::ReadColor(std::string_view name, Color& value) const
{
    return ReadIfPresent(FindAttribute(name), value, ParseColor);
}

bool CSettingsGroup::ReadWideString(std::string_view name, std::u16string& value) const
{
    return ReadIfPresent(FindAttribute(name), value, AnsiToWide);
}

} // namespace nf::core
