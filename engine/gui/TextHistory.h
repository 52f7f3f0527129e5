#pragma once

#include <deque>
#include <string>

namespace nf::gui
{

/// The undo history of a text, as whole snapshots, one of which is the current one.
class TextHistory
{
public:
    /// `capacity` is the number of steps that can be undone.
    explicit TextHistory(size_t capacity) : m_Capacity(capacity) {}

    /// Makes the text the newest and current entry, in place of all that could have been redone. Does nothing when it
    /// is the current entry already.
    void Push(const std::u16string& text);

    bool CanUndo() const { return m_Position > 1; }
    bool CanRedo() const { return m_Position < m_Entries.size(); }
    /// Both return the entry that becomes current, and must be possible.
    const std::u16string& Undo();
    const std::u16string& Redo();

private:
    std::deque<std::u16string> m_Entries; ///< Oldest first.
    size_t m_Position = 0;                ///< The number of entries up to and including the current one.
    size_t m_Capacity;
};

} // namespace nf::gui
