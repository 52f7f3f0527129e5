#pragma once

#include "game/play/Minigame.h"
#include "game/play/SavedGame.h"

namespace game
{

/// The minigame manager as the saved game sees it.
class CMinigameRecords final : public IMinigameRecords
{
public:
    explicit CMinigameRecords(CMinigameManager& manager) : m_Manager(manager) {}

    uint32_t GetStateSize() const override { return m_Manager.GetStateSize(); }
    /// False when the records did not fit.
    bool SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level) override;
    /// The minigames that the refused level's scripts made point into that level: they go before it does.
    void DiscardLoadedState() override { m_Manager.Clear(); }
    void RemoveFinished() override { m_Manager.RemoveFinished(); }

private:
    CMinigameManager& m_Manager;
};

} // namespace game
