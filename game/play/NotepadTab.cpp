/*
 * Gives a page its caption from the string table and a saved record made of its id alone, which
 * derived pages write and read ahead of their own data.
 */
#include "game/play/NotepadTab.h"

#include "engine/graphics/StringTable.h"
#include "game/play/NotepadSupport.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"

namespace game
{

using namespace nf;

CNotepadTab::CNotepadTab(std::string_view id, int captionTextId)
    : m_Caption(graphics::CStringTable::Instance().GetString(captionTextId)), m_Id(id)
{
}

CNotepadTab::~CNotepadTab() = default;

void CNotepadTab::SaveState(qe::CBinaryWriter& writer) const
{
    WriteSavedName(writer, m_Id.GetView());
}

bool CNotepadTab::LoadState(qe::CBinaryReader& reader)
{
    Name id;
    // The read comes first, so the reader moves on even when the ids differ.
    return notepad::ReadNameRecord(reader, id) && id.GetView() == m_Id.GetView();
}

} // namespace game
