#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/PooledName.h"
#include "engine/core/SettingsString.h"
#include "engine/core/SettingsValues.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace nf::core
{

class CSettingsArena;
class CSettingsGroup;
class CSettingsLoader;
using SettingsGroupPtr = std::shared_ptr<CSettingsGroup>;

struct SettingsAttribute
{
    PooledName Name;
    CSettingsRefCountedConstString Value;
};

struct SettingsNamedChild
{
    PooledName ObjectName;
    SettingsGroupPtr Group;
};

namespace detail
{
/// A vector in the storage of its group: in the group's arena, or on the heap for a group outside any arena. The group
/// passes its arena to every call that may allocate.
template <typename T>
class CSettingsArray
{
public:
    CSettingsArray() = default;
    CSettingsArray(const CSettingsArray&) = delete;
    CSettingsArray& operator=(const CSettingsArray&) = delete;

    std::span<T> GetView() const { return {m_Data, m_Size}; }
    size_t GetSize() const { return m_Size; }
    T& operator[](size_t index) const { return m_Data[index]; }

    /// Moves `values` in at `index`.
    void Insert(CSettingsArena* arena, size_t index, std::span<T> values);
    /// Fills an empty array with `count` values, each made in its place by `make(storage, index)`.
    template <typename Make>
    void Gather(CSettingsArena* arena, size_t count, const Make& make);
    void Erase(size_t index);
    /// Destroys the elements and frees the storage.
    void Reset(CSettingsArena* arena);

private:
    T* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
};
} // namespace detail

/// One element of a settings tree: a name, attributes, and children of which some also have an object name.
///
/// A loaded document keeps its groups and their arrays in one arena of its own (CSettingsArena), which goes with the
/// last of them; other groups use the heap. Names are case-sensitive. Where a Find lookup gives null, its Get form
/// gives the shared empty group, so Get lookups can be chained. Recursive lookups go depth-first. Main thread only.
class CSettingsGroup
{
public:
    explicit CSettingsGroup(std::string_view name = {});
    CSettingsGroup(const CSettingsGroup&) = delete; // See CopyTo.
    CSettingsGroup& operator=(const CSettingsGroup&) = delete;
    ~CSettingsGroup();

    /// What the Get lookups give when they find nothing.
    static const CSettingsGroup& GetEmpty();

    const PooledName& GetName() const { return m_Name; }
    bool HasName(std::string_view name) const;
    const CSettingsGroup* GetParent() const { return m_Parent; }

    /// Appends a child, taking it from the parent it had.
    void AddChild(SettingsGroupPtr child, std::string_view objectName = {});
    void RemoveChild(const CSettingsGroup* child);
    /// Gives `target`, which lies outside this tree, this name and these attributes and appends copies of the children.
    void CopyTo(CSettingsGroup& target) const;
    /// Appends deep copies of the children, with their object names, to `target`.
    void CopyChildrenTo(CSettingsGroup& target) const;

    /// The children in document order.
    std::span<const SettingsGroupPtr> GetChildren() const { return m_Children.GetView(); }
    /// How many children have that element name; all of them for an empty name.
    int GetChildCount(std::string_view name = {}) const;

    const CSettingsGroup* FindChild(std::string_view name, bool recursive = false) const;
    CSettingsGroup* FindChild(std::string_view name, bool recursive = false);
    const CSettingsGroup& GetChild(std::string_view name, bool recursive = false) const;

    /// Looks up an object name; the recursive form descends through named children only.
    const CSettingsGroup* FindNamedChild(std::string_view objectName, bool recursive = false) const;
    const CSettingsGroup& GetNamedChild(std::string_view objectName, bool recursive = false) const;
    /// Whether a child was added under an object name.
    bool IsNamedChild(const CSettingsGroup& child) const;

    const CSettingsGroup* FindChildByAttribute(std::string_view name, std::string_view attribute,
                                               std::string_view value, bool recursive = false) const;
    const CSettingsGroup& GetChildByAttribute(std::string_view name, std::string_view attribute, std::string_view value,
                                              bool recursive = false) const;

    const CSettingsGroup* FindFirstChild() const;
    const CSettingsGroup& GetFirstChild() const;
    /// A group with an empty name has no siblings.
    const CSettingsGroup* FindNextSibling() const;
    const CSettingsGroup& GetNextSibling() const;

    /// Never replaces an attribute: of several with one name, lookups find the first added.
    void AddAttribute(std::string_view name, std::string_view value);
    const SettingsAttribute* FindAttribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
    /// The value, empty when there is no such attribute.
    const std::string& GetAttribute(std::string_view name) const;
    int GetAttributeCount() const { return static_cast<int>(m_Attributes.GetSize()); }
    /// The attributes in sorted order.
    std::span<const SettingsAttribute> GetAttributes() const { return m_Attributes.GetView(); }
    /// The names in sorted order; the empty name for an index out of range.
    const PooledName& GetAttributeName(int index) const;

    // The Get forms convert a missing attribute like an empty text.
    bool GetBool(std::string_view name) const { return ParseBool(GetAttribute(name)); }
    int32_t GetInt(std::string_view name) const { return ParseInt(GetAttribute(name)); }
    uint16_t GetUShort(std::string_view name) const { return ParseUShort(GetAttribute(name)); }
    float GetFloat(std::string_view name) const { return ParseFloat(GetAttribute(name)); }
    Color GetColor(std::string_view name) const { return ParseColor(GetAttribute(name)); }
    Vector2 GetVector2Attribute(std::string_view name) const { return ParseVector2(GetAttribute(name)); }
    std::string GetString(std::string_view name) const { return GetAttribute(name); }
    std::u16string GetWideString(std::string_view name) const;
    template <typename FixedStringType>
    void GetFixedString(std::string_view name, FixedStringType& value) const
    {
        value.Assign(GetAttribute(name));
    }

    // The Read forms leave `value` as it is when the attribute is missing, and tell whether it was there.
    bool ReadBool(std::string_view name, bool& value) const;
    bool ReadInt(std::string_view name, int32_t& value) const;
    bool ReadUShort(std::string_view name, uint16_t& value) const;
    bool ReadFloat(std::string_view name, float& value) const;
    bool ReadColor(std::string_view name, Color& value) const;
    bool ReadWideString(std::string_view name, std::u16string& value) const;

private:
    friend class CSettingsLoader;

    /// An attribute read by a loader, its value's reference counted already: a plain pair while the tag is read.
    struct CountedAttribute
    {
        PooledName Name;
        CSettingsStringPool::Entry* Value;
    };

    /// Gives an element of a loaded document to a loader.
    class ArenaKey
    {
        friend class CSettingsGroup;
        ArenaKey() = default;
    };

public:
    CSettingsGroup(ArenaKey, const PooledName& name, CSettingsArena& arena);

private:
    /// A group of a loaded document, in the document's arena.
    static SettingsGroupPtr CreateInArena(CSettingsArena& arena, const PooledName& name);
    /// Appends children that belong to no group yet; each named child must be among them.
    void AdoptChildren(std::span<SettingsGroupPtr> children, std::span<SettingsNamedChild> named);
    /// Takes attributes sorted by name, in the order of their addition where names are equal, into a group that has
    /// none yet: `order` lists the indexes of `attributes` in that order. Their references pass to the group.
    void AdoptAttributes(std::span<const CountedAttribute> attributes, std::span<const uint32_t> order);

    PooledName m_Name;
    CSettingsGroup* m_Parent = nullptr;
    size_t m_IndexInParent = 0;
    CSettingsArena* m_Arena = nullptr; ///< Null outside an arena; held by the block of this group.
    detail::CSettingsArray<SettingsGroupPtr> m_Children;
    detail::CSettingsArray<SettingsNamedChild> m_NamedChildren; // A subsequence of m_Children.
    detail::CSettingsArray<SettingsAttribute> m_Attributes;     // Sorted by name.
};

/// Stores the attribute's colour, transparent black when it is missing.
inline void ParseColorAttribute(const CSettingsGroup& group, Color& color, std::string_view name)
{
    color = group.GetColor(name);
}

} // namespace nf::core
