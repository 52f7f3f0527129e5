#include "engine/core/SettingsGroup.h"

#include "engine/core/TextConversion.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace nf::core
{
namespace
{

const CSettingsGroup& OrEmpty(const CSettingsGroup* group)
{
    return group ? *group : CSettingsGroup::GetEmpty();
}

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

template <typename Value, typename Parser>
bool ReadIfPresent(const SettingsAttribute* attribute, Value& value, Parser parse)
{
    if (attribute)
        value = parse(attribute->Value.GetString());
    return attribute != nullptr;
}

} // namespace

CSettingsGroup::CSettingsGroup(std::string_view name) : m_Name(name) {}

CSettingsGroup::~CSettingsGroup()
{
    // Others may hold the children for longer.
    for (const SettingsGroupPtr& child : m_Children)
        child->m_Parent = nullptr;
}

const CSettingsGroup& CSettingsGroup::GetEmpty()
{
    static const CSettingsGroup* const empty = new CSettingsGroup;
    return *empty;
}

bool CSettingsGroup::HasName(std::string_view name) const
{
    return m_Name == name;
}

void CSettingsGroup::AddChild(SettingsGroupPtr child, std::string_view objectName)
{
    assert(child && child.get() != this);
    if (child->m_Parent)
        child->m_Parent->RemoveChild(child.get());
    child->m_Parent = this;
    child->m_IndexInParent = m_Children.size();
    if (!objectName.empty())
        m_NamedChildren.push_back({PooledName(objectName), child});
    m_Children.push_back(std::move(child));
}

void CSettingsGroup::RemoveChild(const CSettingsGroup* child)
{
    if (!child || child->m_Parent != this)
        return;
    const size_t index = child->m_IndexInParent;
    std::erase_if(m_NamedChildren, [child](const SettingsNamedChild& named) { return named.Group.get() == child; });
    m_Children[index]->m_Parent = nullptr;
    m_Children.erase(m_Children.begin() + static_cast<ptrdiff_t>(index));
    for (size_t i = index; i < m_Children.size(); ++i)
        m_Children[i]->m_IndexInParent = i;
}

void CSettingsGroup::CopyTo(CSettingsGroup& target) const
{
    target.m_Name = m_Name;
    target.m_Attributes = m_Attributes;
    CopyChildrenTo(target);
}

void CSettingsGroup::CopyChildrenTo(CSettingsGroup& target) const
{
    assert(&target != this);
    auto named = m_NamedChildren.begin();
    for (const SettingsGroupPtr& child : m_Children)
    {
        std::string_view objectName;
        if (named != m_NamedChildren.end() && named->Group == child)
            objectName = (named++)->ObjectName.GetView();
        auto copy = std::make_shared<CSettingsGroup>();
        child->CopyTo(*copy);
        target.AddChild(std::move(copy), objectName);
    }
}

int CSettingsGroup::GetChildCount(std::string_view name) const
{
    const auto counts = [name](const SettingsGroupPtr& child) { return name.empty() || child->HasName(name); };
    return static_cast<int>(std::count_if(m_Children.begin(), m_Children.end(), counts));
}

const CSettingsGroup* CSettingsGroup::FindChild(std::string_view name, bool recursive) const
{
    return FindDepthFirst(*this, recursive, [name](const CSettingsGroup& child) { return child.HasName(name); });
}

CSettingsGroup* CSettingsGroup::FindChild(std::string_view name, bool recursive)
{
    return const_cast<CSettingsGroup*>(std::as_const(*this).FindChild(name, recursive));
}

const CSettingsGroup& CSettingsGroup::GetChild(std::string_view name, bool recursive) const
{
    return OrEmpty(FindChild(name, recursive));
}

const CSettingsGroup* CSettingsGroup::FindNamedChild(std::string_view objectName, bool recursive) const
{
    for (const SettingsNamedChild& named : m_NamedChildren)
    {
        if (named.ObjectName == objectName)
            return named.Group.get();
        if (const CSettingsGroup* found = recursive ? named.Group->FindNamedChild(objectName, true) : nullptr)
            return found;
    }
    return nullptr;
}

bool CSettingsGroup::IsNamedChild(const CSettingsGroup& child) const
{
    return std::any_of(m_NamedChildren.begin(), m_NamedChildren.end(),
                       [&](const SettingsNamedChild& named) { return named.Group.get() == &child; });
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
    return m_Children.empty() ? nullptr : m_Children.front().get();
}

const CSettingsGroup& CSettingsGroup::GetFirstChild() const
{
    return OrEmpty(FindFirstChild());
}

const CSettingsGroup* CSettingsGroup::FindNextSibling() const
{
    if (m_Name.IsEmpty() || !m_Parent || m_IndexInParent + 1 == m_Parent->m_Children.size())
        return nullptr;
    return m_Parent->m_Children[m_IndexInParent + 1].get();
}

const CSettingsGroup& CSettingsGroup::GetNextSibling() const
{
    return OrEmpty(FindNextSibling());
}

void CSettingsGroup::AddAttribute(std::string_view name, std::string_view value)
{
    const SettingsAttribute added{PooledName(name), CSettingsRefCountedConstString(value)};
    const auto staysBefore = [&added](const SettingsAttribute& other) { return !(added.Name < other.Name); };
    m_Attributes.insert(std::partition_point(m_Attributes.begin(), m_Attributes.end(), staysBefore), added);
}

const SettingsAttribute* CSettingsGroup::FindAttribute(std::string_view name) const
{
    const auto isBefore = [name](const SettingsAttribute& attribute) { return attribute.Name.GetView() < name; };
    const auto found = std::partition_point(m_Attributes.begin(), m_Attributes.end(), isBefore);
    return found != m_Attributes.end() && found->Name == name ? &*found : nullptr;
}

const std::string& CSettingsGroup::GetAttribute(std::string_view name) const
{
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
