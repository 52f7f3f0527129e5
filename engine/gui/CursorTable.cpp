/*
 * Appends cursor kinds up to the table's capacity; ids are not compared, so a duplicate takes up a
 * place too.
 */
#include "engine/gui/CursorTable.h"

#include "engine/core/Log.h"

namespace nf::gui
{

bool CursorTable::Add(const CursorDeclaration& declaration)
{
    if (m_Entries.size() == kCapacity)
    {
        core::LogError("gui", "cursor %d is refused: the table holds %zu cursors already", declaration.Id, kCapacity);
        return false;
    }
    m_Entries.push_back(declaration);
    return true;
}

} // namespace nf::gui
