/*
 * Undo and redo only move the position over the stored snapshots; a push first cuts off what lies
 * beyond it.
 */
#include "engine/gui/TextHistory.h"

#include <cassert>

namespace nf::gui
{

void TextHistory::Push(const std::u16string& text)
{
    if (m_Position > 0 && m_Entries[m_Position - 1] == text)
        return;

    m_Entries.resize(m_Position);
    // Capacity 2 keeps 3 entries: the current text and 2 to undo.
    if (m_Entries.size() > m_Capacity)
        m_Entries.pop_front();
    m_Entries.push_back(text);
    m_Position = m_Entries.size();
}

const std::u16string& TextHistory::Undo()
{
    assert(CanUndo());
    --m_Position;
    return m_Entries[m_Position - 1];
}

const std::u16string& TextHistory::Redo()
{
    assert(CanRedo());
    return m_Entries[m_Position++];
}

} // namespace nf::gui
