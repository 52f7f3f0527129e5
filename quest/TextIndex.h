#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace qe
{

/// Texts to values in an open table of one array: a quest of thousands of scenes is indexed without an allocation per
/// entry, and a lookup reads one run of slots rather than a chain of nodes spread over the heap. Of several values
/// filed under one text the first stays. `None` is what a lookup of an unknown text gives and marks a free slot, so it
/// is never filed. The texts must outlive the index.
template <typename Value, Value None>
class CTextIndex
{
public:
    /// Room for `count` texts without growing.
    void Reserve(size_t count)
    {
        const size_t wanted = std::bit_ceil(std::max<size_t>(count * 2, 2));
        if (wanted > m_Slots.size())
            Grow(wanted);
    }

    /// Files `value` under `text` unless that text is filed already.
    void Add(std::string_view text, Value value)
    {
        assert(value != None);
        if ((m_Count + 1) * 2 > m_Slots.size())
            Grow(std::max<size_t>(m_Slots.size() * 2, 2));
        const uint64_t hash = Hash(text);
        Slot& slot = m_Slots[Probe(text, hash)];
        if (slot.Stored != None)
            return;
        slot = {hash, text, value};
        ++m_Count;
    }

    /// The value first filed under `text`, or `None`.
    Value Find(std::string_view text) const
    {
        return m_Slots.empty() ? None : m_Slots[Probe(text, Hash(text))].Stored;
    }

private:
    struct Slot
    {
        uint64_t Hash = 0;
        std::string_view Text;
        Value Stored = None;
    };

    static uint64_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

    /// The slot of the text, or the free slot where it would go.
    size_t Probe(std::string_view text, uint64_t hash) const
    {
        const size_t mask = m_Slots.size() - 1;
        size_t index = hash & mask;
        for (; m_Slots[index].Stored != None; index = (index + 1) & mask)
        {
            const Slot& slot = m_Slots[index];
            // Equal values of a document mostly share one stored text, which then need not be read.
            if (slot.Hash == hash && slot.Text.size() == text.size() &&
                (slot.Text.data() == text.data() || slot.Text == text))
                break;
        }
        return index;
    }

    void Grow(size_t slotCount)
    {
        std::vector<Slot> old(slotCount);
        old.swap(m_Slots);
        for (const Slot& filed : old)
        {
            if (filed.Stored != None)
                m_Slots[Probe(filed.Text, filed.Hash)] = filed;
        }
    }

    std::vector<Slot> m_Slots; ///< A power of two in size, at most half full.
    size_t m_Count = 0;
};

} // namespace qe
