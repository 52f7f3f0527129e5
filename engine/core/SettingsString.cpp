#include "engine/core/SettingsString.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <tuple>
#include <utility>

namespace nf::core
{

constinit detail::SettingsStringPoolHolder detail::g_SettingsStringPool;

namespace
{

size_t CountBytes(std::string_view text)
{
    return text.size() + 1;
}

} // namespace

/// An entry and its flag, which lies in the tail padding of the entry: a node is no larger than an entry. Its hash is
/// kept in its slot only; the rare erasure computes it again.
struct CSettingsStringPool::Node : Entry
{
    explicit Node(std::string_view text) : Entry(std::piecewise_construct, std::forward_as_tuple(text), std::tuple(0u))
    {
    }
    bool Queued = false; ///< In the list of entries that a collection looks at.
};

namespace
{

constexpr size_t kNodesPerChunk = 256;

} // namespace

/// Room for a node, or, once it is collected, the link to the next free one.
union CSettingsStringPool::NodeStorage {
    NodeStorage* NextFree;
    alignas(Node) std::byte Bytes[sizeof(Node)];
};

CSettingsStringPool::~CSettingsStringPool()
{
    for (Texts& pool : m_Pools)
        for (const Texts::Slot& slot : pool.Slots)
            if (slot.Entry)
                slot.Entry->~Node();
}

CSettingsStringPool::Entry& CSettingsStringPool::Intern(std::string_view text, uint64_t hash, bool addRef)
{
    Texts& pool = GetSettingsStringPool(text);
    Texts::Slot* freeSlot = nullptr; // Where the text goes when the table need not grow first.
    if (!pool.Slots.empty())
    {
        const size_t mask = pool.Slots.size() - 1;
        size_t index = hash & mask;
        for (; pool.Slots[index].Entry; index = (index + 1) & mask)
        {
            const Texts::Slot& slot = pool.Slots[index];
            // The pools below sixteen bytes hold one length each, so below eight an equal hash is the same text.
            if (slot.Hash == hash && (text.size() < 8 || detail::IsSameSettingsText(slot.Entry->first, text)))
            {
                if (addRef)
                    AddRef(*slot.Entry);
                return *slot.Entry;
            }
        }
        freeSlot = &pool.Slots[index];
    }

    Node* node = MakeNode(text);
    if (addRef)
    {
        node->second = 1;
        m_ReferencedBytes += CountBytes(text);
    }
    else
    {
        Queue(*node); // A fresh entry is unreferenced until its first AddRef.
    }
    if ((pool.Count + 1) * 2 > pool.Slots.size())
    {
        std::vector<Texts::Slot> old(std::max<size_t>(16, pool.Slots.size() * 2));
        old.swap(pool.Slots);
        for (const Texts::Slot& slot : old)
            if (slot.Entry)
                Insert(pool, slot.Entry, slot.Hash);
        Insert(pool, node, hash);
    }
    else
    {
        *freeSlot = {node, hash};
    }
    ++pool.Count;
    m_TotalBytes += CountBytes(text);
    m_MayNeedCollection = true;
    return *node;
}

void CSettingsStringPool::OnUnreferenced(Entry& entry)
{
    m_ReferencedBytes -= CountBytes(entry.first);
    m_MayNeedCollection = true;
    Queue(static_cast<Node&>(entry));
}

CSettingsStringPool::Texts& CSettingsStringPool::GetSettingsStringPool(std::string_view text)
{
    return m_Pools[std::min(text.size(), kPoolCount - 1)];
}

void CSettingsStringPool::Insert(Texts& texts, Node* node, size_t hash)
{
    const size_t mask = texts.Slots.size() - 1;
    size_t index = hash & mask;
    while (texts.Slots[index].Entry)
        index = (index + 1) & mask;
    texts.Slots[index] = {node, hash};
}

CSettingsStringPool::Node* CSettingsStringPool::MakeNode(std::string_view text)
{
    static_assert(sizeof(Node) <= sizeof(NodeStorage) && alignof(Node) <= alignof(NodeStorage));
    static_assert(sizeof(Node) == sizeof(Entry));
    void* storage = m_FreeNodes;
    if (storage)
    {
        m_FreeNodes = static_cast<NodeStorage*>(storage)->NextFree;
    }
    else
    {
        if (m_UnusedInLastChunk == 0)
        {
            m_NodeChunks.emplace_back(new std::byte[kNodesPerChunk * sizeof(NodeStorage)]);
            m_UnusedInLastChunk = kNodesPerChunk;
        }
        storage = m_NodeChunks.back().get() + (kNodesPerChunk - m_UnusedInLastChunk--) * sizeof(NodeStorage);
    }
    return new (storage) Node(text);
}

void CSettingsStringPool::FreeNode(Node* node)
{
    node->~Node();
    auto* storage = new (node) NodeStorage;
    storage->NextFree = static_cast<NodeStorage*>(m_FreeNodes);
    m_FreeNodes = storage;
}

void CSettingsStringPool::Queue(Node& node)
{
    if (!std::exchange(node.Queued, true))
        m_Unreferenced.push_back(&node);
}

void CSettingsStringPool::Erase(Texts& texts, const Node* node, size_t hash)
{
    const size_t mask = texts.Slots.size() - 1;
    size_t hole = hash & mask;
    while (texts.Slots[hole].Entry != node)
        hole = (hole + 1) & mask;

    // Shift back every later entry of the run that may not lie behind the hole, so that no probe stops early.
    for (size_t next = (hole + 1) & mask; texts.Slots[next].Entry; next = (next + 1) & mask)
    {
        const size_t home = texts.Slots[next].Hash & mask;
        const bool staysBehindHole = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!staysBehindHole)
        {
            texts.Slots[hole] = texts.Slots[next];
            hole = next;
        }
    }
    texts.Slots[hole] = {};
    --texts.Count;
}

void CSettingsStringPool::Collect()
{
    LogDetail("core", "CSettingsRefCountedConstString strings gc start. bytes: %zu", m_TotalBytes);
    // Only the entries whose count fell to 0 since the last collection are looked at, not the whole pool.
    for (Node* node : m_Unreferenced)
    {
        node->Queued = false;
        if (node->second != 0)
            continue;
        Erase(GetSettingsStringPool(node->first), node, detail::HashSettingsText(node->first));
        FreeNode(node);
    }
    m_Unreferenced.clear(); // Its storage serves the next collection.
    m_TotalBytes = m_ReferencedBytes;
    m_MayNeedCollection = false;
    LogDetail("core", "CSettingsRefCountedConstString strings gc end. bytes: %zu", m_TotalBytes);
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(std::string_view text)
    : m_Entry(&CSettingsStringPool::Instance().InternSettingsString(text))
{
    CSettingsStringPool::Instance().AddRef(*m_Entry);
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other)
    : m_Entry(other.m_Entry)
{
    CSettingsStringPool::Instance().AddRef(*m_Entry);
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(const CSettingsRefCountedConstString& other)
{
    Reset(*other.m_Entry);
    return *this;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(std::string_view text)
{
    Reset(CSettingsStringPool::Instance().InternSettingsString(text));
    return *this;
}

void CSettingsRefCountedConstString::Reset(CSettingsStringPool::Entry& entry)
{
    // The new entry first: releasing may collect, and it could be the same one.
    CSettingsStringPool::Instance().AddRef(entry);
    if (CSettingsStringPool::Entry* old = std::exchange(m_Entry, &entry))
        CSettingsStringPool::Instance().Release(*old);
}

} // namespace nf::core
