/*
 * Hands a saved game's minigame records to the manager and lets a failed stream fail the call.
 */
#include "game/play/MinigameRecords.h"

namespace game
{

bool CMinigameRecords::SaveState(qe::CBinaryWriter& writer)
{
    m_Manager.SaveState(writer);
    return !writer.HasFailed();
}

bool CMinigameRecords::LoadState(qe::CBinaryReader& reader, qe::CLevel& /*level*/)
{
    return m_Manager.LoadState(reader) && !reader.HasFailed();
}

} // namespace game
