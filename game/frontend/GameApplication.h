#pragma once

#include "engine/app/Application.h"
#include "game/frontend/CommandLine.h"
#include "game/frontend/StatisticsOverlay.h"

#include <memory>

namespace qe
{
class CQuestDescription;
}

namespace game
{

/// The game's application object: what is loaded at start-up and in which order, and what is saved on quitting.
class CGameApplication : public nf::core::CApplication
{
public:
    explicit CGameApplication(CCommandLine commandLine);
    ~CGameApplication() override;

    /// Runs on the desktop unless it was given another system integration. False when the engine cannot start, gets
    /// no window, or game.xml names no company and product, so that nothing is known of the game; other missing
    /// content is only logged.
    bool Init() override;
    /// `Init` failed since game.xml names no company and product.
    bool IsContentMissing() const { return m_IsContentMissing; }

    void ShowFillrateBar() { m_StatisticsOverlay.ShowBar(); }
    /// Null before `Init` has loaded it.
    qe::CQuestDescription* GetQuestDescription() const { return m_QuestDescription.get(); }

protected:
    void OnQuitRequest() override;

private:
    void LoadResourceDeclarations();
    void ShowFirstWindow();
    void LoadQuest();

    const CCommandLine m_CommandLine;
    bool m_IsContentMissing = false;
    CStatisticsOverlay m_StatisticsOverlay{"cheatfont"};
    std::unique_ptr<qe::CQuestDescription> m_QuestDescription;
};

} // namespace game
