#include "engine/core/Settings.h"

#include "engine/core/AsciiText.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsArena.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlParser.h"
#include "engine/core/XmlReader.h"
#include "platform/system/MappedFile.h"

#include <array>
#include <span>
#include <vector>

namespace nf::core
{
namespace
{

/// The order of pooled names, settled for most pairs by the first byte.
bool IsNameBefore(const PooledName& a, const PooledName& b)
{
    if (a == b)
        return false;
    const std::string_view first = a.GetView();
    const std::string_view second = b.GetView();
    if (!first.empty() && !second.empty() && first[0] != second[0])
        return static_cast<uint8_t>(first[0]) < static_cast<uint8_t>(second[0]);
    return first < second;
}

} // namespace

/// Builds the tree of one document into a root.
///
/// The groups live in an arena of the document's own. A group's children and named children are gathered on stacks
/// while its element is open and move into an array of exact size when it closes, and its attributes, which all come
/// before its first child, are sorted when the tag ends: no group grows an array one element at a time.
class CSettingsLoader
{
public:
    CSettingsLoader(CSettingsGroup& root, size_t documentSize)
        : m_Root(root), m_Arena(*CSettingsArena::Create(documentSize * 2))
    {
        m_Arena.AddRef(); // Until the loader is done; each group holds a reference too.
    }
    CSettingsLoader(const CSettingsLoader&) = delete;
    CSettingsLoader& operator=(const CSettingsLoader&) = delete;
    ~CSettingsLoader() { m_Arena.Release(); }

    bool Load(std::string_view document, XmlFault* fault)
    {
        // The walk of ParseXml with this loader compiled in: its calls cost a good part of a load through pointers.
        m_Document = document;
        const bool parsed = detail::WalkXml(document.data(), document.size(), *this, fault);
        // What was read before a fault stays, open elements included.
        AdoptAttributes();
        CloseGroupsFrom(0);
        m_Root.AdoptChildren(m_Children, m_NamedChildren);
        return parsed;
    }

    // The walk's handler. A frame's User is the element's group, or null for a <named_object>.

    void OnStart(XmlElementFrame* frames, int index)
    {
        XmlElementFrame& frame = frames[index];
        frame.User = nullptr;
        AdoptAttributes();
        CloseGroupsFrom(index);
        m_ObjectNames[index] = m_NoName;
        if (IsWrapper(frame.GetName(), "named_object"))
            return;

        // The enclosing group, the nearest open one, is the last on the stack: its children are the last gathered.
        SettingsGroupPtr group = CSettingsGroup::CreateInArena(m_Arena, GetName(frame.GetName()));
        frame.User = group.get();
        m_Open.push_back({group.get(), index, m_Children.size() + 1, m_NamedChildren.size()});
        if (index > 0 && !m_ObjectNames[index - 1].IsEmpty())
        {
            m_NamedChildren.push_back({m_ObjectNames[index - 1], group});
            ++m_Open.back().FirstNamedChild;
        }
        m_AttributeOwner = group.get();
        m_Children.push_back(std::move(group));
    }

    void OnAttribute(XmlElementFrame* frames, int index, XmlSpan name, XmlSpan value, bool /*utf8*/)
    {
        if (frames[index].User)
            m_Attributes.push_back({GetAttributeName(m_Attributes.size(), name.GetView()), FindValue(value.GetView())});
        else if (IsWrapper(name.GetView(), "name"))
            m_ObjectNames[index] = PooledName(value.GetView());
    }

    // The attributes are handed to their group at the next start or at the end, which leaves time to fetch the places
    // where their new values go.
    void OnAttributesDone(XmlElementFrame* /*frames*/, int /*index*/) {}
    // Element ends are seen at the next start or at the end of the document, and text is not kept.
    void OnEnd(XmlElementFrame* /*frames*/, int /*index*/) {}
    bool WantsText() const { return false; }
    void OnText(XmlElementFrame* /*frames*/, int /*index*/, bool /*utf8*/) {}

private:
    /// An element with a group that may still get children.
    struct OpenGroup
    {
        CSettingsGroup* Group;
        int FrameIndex;
        size_t FirstChild; ///< Where its children start on the stack of children.
        size_t FirstNamedChild;
    };

    /// Hands the attributes read to their group, sorted by name; of equal names the first read stays first.
    ///
    /// Elements of one kind tend to list the same names in the same order, so the order found for the last list is
    /// tried first.
    void AdoptAttributes()
    {
        if (m_Attributes.empty())
            return;
        for (const PendingValue& pending : m_PendingValues)
            m_Attributes[pending.Position].Value = &GetValue(pending.Text, pending.Hash);
        m_PendingValues.clear();
        const size_t count = m_Attributes.size();
        // Each name found at its place in the last list was counted as it was read.
        const bool sameNames = count == m_SortedNames.size() && m_NamesAsInLastList == count;
        m_NamesAsInLastList = 0;
        if (!sameNames)
        {
            m_SortedNames.clear();
            m_Order.clear();
            for (size_t i = 0; i < count; ++i)
            {
                m_SortedNames.push_back(m_Attributes[i].Name);
                // Insertion behind every name that does not come after this one keeps equal names in reading order.
                size_t at = m_Order.size();
                while (at > 0 && IsNameBefore(m_Attributes[i].Name, m_Attributes[m_Order[at - 1]].Name))
                    --at;
                m_Order.insert(m_Order.begin() + static_cast<ptrdiff_t>(at), static_cast<uint32_t>(i));
            }
        }
        m_AttributeOwner->AdoptAttributes(m_Attributes, m_Order);
        m_Attributes.clear();
    }

    /// Whether a text lies in the document; a decoded value lives only while its attribute is reported.
    bool IsInDocument(std::string_view text) const
    {
        const auto at = reinterpret_cast<uintptr_t>(text.data());
        const auto begin = reinterpret_cast<uintptr_t>(m_Document.data());
        return at >= begin && at - begin < m_Document.size();
    }

    /// Gives the groups of the elements that have ended, those at `index` and deeper, their children.
    void CloseGroupsFrom(int index)
    {
        while (!m_Open.empty() && m_Open.back().FrameIndex >= index)
        {
            const OpenGroup open = m_Open.back();
            m_Open.pop_back();
            if (open.FirstChild == m_Children.size())
                continue; // No children, and so no named ones.
            open.Group->AdoptChildren(std::span(m_Children).subspan(open.FirstChild),
                                      std::span(m_NamedChildren).subspan(open.FirstNamedChild));
            m_Children.resize(open.FirstChild);
            m_NamedChildren.resize(open.FirstNamedChild);
        }
    }

    /// The wrapper's names are read in any case, and mostly written in lower case.
    static bool IsWrapper(std::string_view name, std::string_view lowerCase)
    {
        return name.size() == lowerCase.size() && (name == lowerCase || EqualsNoCase(name, lowerCase));
    }

    /// The pooled name of the attribute at `position` of its element. Elements of one kind list the same names in the
    /// same order, so the name at that place in the last list read is tried first.
    const PooledName& GetAttributeName(size_t position, std::string_view text)
    {
        if (position < m_SortedNames.size() && detail::IsSameSettingsText(m_SortedNames[position].GetView(), text))
        {
            ++m_NamesAsInLastList;
            return m_SortedNames[position];
        }
        return GetName(text);
    }

    /// The pooled name; the few names of a document recur on every element, so the last ones are kept at hand. Each
    /// is kept with its hash, which settles most misses without reading the name.
    const PooledName& GetName(std::string_view text)
    {
        const uint64_t hash = detail::HashSettingsText(text);
        return FindRecent(
                   m_RecentNames, hash,
                   [&](const RecentName& recent) { return detail::IsSameSettingsTextOfHash(recent.Name.GetView(), text); },
                   [&] {
                       return RecentName{hash, PooledName(text)};
                   })
            .Name;
    }

    /// The interned value of the attribute being read with one more reference, which its attribute's group takes
    /// over; null when it is to be looked up in the pool when the attributes are handed over. The pool's tables are
    /// large, and the place of a text is fetched meanwhile.
    CSettingsStringPool::Entry* FindValue(std::string_view text)
    {
        const uint64_t hash = detail::HashSettingsText(text);
        if (CSettingsStringPool::Entry* recent = FindRecentValue(hash, text))
        {
            CSettingsStringPool::Instance().AddRef(*recent);
            return recent;
        }
        if (!IsInDocument(text))
            return &GetValue(text, hash);
        CSettingsStringPool::Instance().Prefetch(text.size(), hash);
        m_PendingValues.push_back({m_Attributes.size(), text, hash});
        return nullptr;
    }

    /// The value in the cache of recent ones, searched as FindRecent does; null when it is not there.
    CSettingsStringPool::Entry* FindRecentValue(uint64_t hash, std::string_view text) const
    {
        const auto holds = [&](const RecentValue& recent) {
            return recent.Hash == hash && recent.IsSet() && detail::IsSameSettingsTextOfHash(recent.Entry->first, text);
        };
        const RecentValue& first = m_RecentValues[hash & (m_RecentValues.size() - 1)];
        if (holds(first))
            return first.Entry;
        const RecentValue& second = m_RecentValues[(hash >> 32) & (m_RecentValues.size() - 1)];
        return holds(second) ? second.Entry : nullptr;
    }

    /// The interned value with one more reference, which its attribute's group takes over. Values recur as names do;
    /// nothing is released while a document loads, so no entry kept here can be collected.
    CSettingsStringPool::Entry& GetValue(std::string_view text, uint64_t hash)
    {
        bool interned = false;
        const RecentValue& recent = FindRecent(
            m_RecentValues, hash,
            // The entry is read for its reference anyway; its length settles most comparisons.
            [&](const RecentValue& each) { return detail::IsSameSettingsTextOfHash(each.Entry->first, text); },
            [&] {
                interned = true; // With the reference of this value, so the pool hashes nothing again.
                return RecentValue{hash, &CSettingsStringPool::Instance().InternReferenced(text, hash)};
            });
        if (!interned)
            CSettingsStringPool::Instance().AddRef(*recent.Entry);
        return *recent.Entry;
    }

    /// A cache of two places for each hash: what is not in the first may have been pushed on to its second.
    template <typename Recent, size_t Count, typename Matches, typename Make>
    static const Recent& FindRecent(std::array<Recent, Count>& cache, uint64_t hash, const Matches& matches,
                                    const Make& make)
    {
        static_assert((Count & (Count - 1)) == 0);
        Recent& first = cache[hash & (Count - 1)];
        if (first.Hash == hash && first.IsSet() && matches(first))
            return first;
        Recent& second = cache[(hash >> 32) & (Count - 1)];
        if (second.Hash == hash && second.IsSet() && matches(second))
            return second;
        Recent& pushedOn = cache[(first.Hash >> 32) & (Count - 1)];
        if (&pushedOn != &first)
            pushedOn = first;
        first = make();
        return first;
    }

    struct RecentName
    {
        uint64_t Hash = 0;
        PooledName Name;
        bool IsSet() const { return true; }
    };
    struct RecentValue
    {
        uint64_t Hash = 0;
        CSettingsStringPool::Entry* Entry = nullptr;
        bool IsSet() const { return Entry != nullptr; }
    };

    /// A value of the attributes read that is looked up in the pool when they are handed over.
    struct PendingValue
    {
        size_t Position; ///< In m_Attributes.
        std::string_view Text;
        uint64_t Hash;
    };

    CSettingsGroup& m_Root;
    CSettingsArena& m_Arena;
    std::string_view m_Document;
    std::vector<PendingValue> m_PendingValues;
    std::vector<OpenGroup> m_Open;
    std::vector<SettingsGroupPtr> m_Children;        ///< The children gathered for the open groups and the root.
    std::vector<SettingsNamedChild> m_NamedChildren; ///< The same for the named children.
    /// Of the element whose tag is being read; always handed on, since each holds a reference.
    std::vector<CSettingsGroup::CountedAttribute> m_Attributes;
    std::vector<PooledName> m_SortedNames;           ///< The names of the last list of attributes sorted...
    std::vector<uint32_t> m_Order;                   ///< ...and where each of its attributes goes.
    size_t m_NamesAsInLastList = 0; ///< How many names of the tag being read were found at their place in that list.
    CSettingsGroup* m_AttributeOwner = nullptr;
    std::array<PooledName, kXmlMaxDepth> m_ObjectNames; ///< For each open <named_object>, by depth.
    std::array<RecentName, 128> m_RecentNames;
    const PooledName m_NoName;
    std::array<RecentValue, 256> m_RecentValues;
};

namespace
{

void LogLoading(const std::string& path)
{
    LogDetail("core", "CSettings::LoadXml loading %s", path.c_str());
}

bool LogOutcome(const std::string& path, bool found, bool loaded, const XmlFault& fault, std::string* failure = nullptr)
{
    if (found && loaded)
        return true;
    const std::string why =
        found ? FormatText("%s at byte %zu", DescribeXmlFault(fault.Kind), fault.Offset) : "the file was not found";
    LogError("core", "CSettings::LoadXml failed on file %s: %s", path.c_str(), why.c_str());
    if (failure)
        *failure = why;
    return false;
}

} // namespace

bool CSettings::LoadXml(std::string_view path, std::string* failure)
{
    const std::string name(path);
    LogLoading(name);
    const CFileBlock file = CFileSystem::Instance().Read(name);
    XmlFault fault;
    return LogOutcome(name, bool(file), file && ParseXml(file.GetText(), &fault), fault, failure);
}

bool CSettings::LoadXml(std::u16string_view path)
{
    const std::string name = WideToUtf8(path);
    LogLoading(name);
    const platform::CMappedFile file(name);
    XmlFault fault;
    return LogOutcome(name, file.IsOpen(), file.IsOpen() && ParseXml(AsText(file.GetBytes()), &fault), fault);
}

bool CSettings::ParseXml(std::string_view document, XmlFault* fault)
{
    return CSettingsLoader(*this, document.size()).Load(document, fault);
}

int CSettings::LoadXmlFiles(std::u16string_view pattern, std::u16string_view fallback)
{
    std::vector<std::u16string> paths;
    ListFiles(paths, pattern);
    if (paths.empty())
        ListFiles(paths, fallback);
    for (const std::u16string& path : paths)
        LoadXml(WideToAnsi(path));
    return static_cast<int>(paths.size());
}

void CSettings::MergeXmlFiles(std::u16string_view pattern, std::u16string_view fallback, std::string_view groupName,
                              std::string_view elementName, bool patternFirst)
{
    if (!patternFirst)
        std::swap(pattern, fallback);
    CSettings documents;
    documents.LoadXmlFiles(pattern, fallback);

    const auto merged = std::make_shared<CSettingsGroup>(groupName);
    for (const SettingsGroupPtr& element : documents.GetChildren())
        if (element->HasName(elementName))
            element->CopyChildrenTo(*merged);
    AddChild(merged);
}

} // namespace nf::core
