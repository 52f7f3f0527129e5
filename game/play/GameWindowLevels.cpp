#include "game/play/GameWindow.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "game/frontend/ProfileManager.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"
#include "quest/Scene.h"
#include "sound/AudioManager.h"

#include <optional>
#include <string>

// The game window's levels: a new game, a saved game loaded or written, the walk to the next level, the credits at
// the end, and the options.
namespace game
{

// Levels, credits and options.

bool CGameWindow::WalkLevelEnd()
{
    if (!m_Quest)
        return true;
    for (int index = 0;; ++index)
    {
        const std::optional<qe::QuestLevelView> record = m_Quest->GetLevelRecord(index);
        if (!record)
        {
            // Only a quest without levels has nothing to go on with: the options are the way out, opened once.
            if (index == 0 && !m_Dialogs->IsOptionsWindowOpen())
                OpenOptions();
            return index != 0;
        }
        if (m_GameScreen->GetScreenState() == ScreenState::Credits)
        {
            m_GameScreen->GetCredits().Resume();
            m_GameScreen->Update();
            return false;
        }
        if (!m_Level || record->GetName() != m_Level->GetName().GetView())
            continue;
        const std::optional<qe::QuestLevelView> next = m_Quest->GetLevelRecord(index + 1);
        if (!next)
        {
            EndGame();
            return false;
        }
        if (!StartLevel(*next))
        {
            nf::core::ShowMessageBoxFormat("Error", "Error while initializing the next level.");
            return false;
        }
        m_LevelEnded = false;
        return true;
    }
}

bool CGameWindow::StartNewGame()
{
    m_Started = true;
    CProfileManager* profiles = CProfileManager::Instance();
    if (profiles)
        profiles->SetTutorialFlag(false);
    const std::optional<qe::QuestLevelView> first =
        m_Quest && m_Quest->GetLevelCount() > 0 ? m_Quest->GetLevelRecord(0) : std::nullopt;
    if (!first)
    {
        // Nothing is started, so nothing is saved: a saved game of the player's stays as it was.
        const std::string why = !m_Quest                             ? "there is no quest"
                                : !m_Quest->GetLoadFailure().empty() ? m_Quest->GetLoadFailure()
                                                                     : "the quest has no level";
        nf::core::LogError("game", "There is no level to start: %s.", why.c_str());
        return false;
    }
    const bool wasEnded = profiles && profiles->GetEndGameFlag();
    if (profiles)
        profiles->SetEndGameFlag(false);
    const bool started = StartLevel(*first);
    // The new game's save is written: a profile file that still said the game was finished would resume it in the
    // credits.
    if (wasEnded)
        profiles->SaveAll();
    return started;
}

bool CGameWindow::StartLevel(const qe::QuestLevelView& record, std::string_view sceneName)
{
    m_MinigameManager->Clear();
    m_GameScreen->OnLevelStart();
    const std::string name(record.GetName());
    qe::CLevel* level = m_Quest ? m_Quest->CreateLevel(name.c_str(), this, &m_StateCapture) : nullptr;
    if (!level)
        return false;
    ReplaceLevel(level);
    m_SceneStack.SetLevel(m_Level.get(), this);
    m_GameScreen->GetNavigationArrows().LoadForLevel(*m_Level);
    qe::CScene* scene = sceneName.empty() ? m_Level->GetStartScene() : m_Level->FindScene(nf::Name(sceneName));
    if (!scene)
        return false;
    m_SavedGame->Allocate(*m_Level);
    m_SceneStack.OpenScene(scene);
    if (SaveState())
        WriteSaveFile();
    return true;
}

void CGameWindow::ReplaceLevel(qe::CLevel* level)
{
    // The views let go of the old level's scenes while it still lives, without the scenes' hooks.
    m_SceneStack.DropScenes();
    m_SceneStack.SetLevel(nullptr, this);
    m_ShadowView.SetSceneDirect(nullptr);
    m_Level.reset(level);
    m_LevelBusyLastFrame = false;
}

bool CGameWindow::LoadGame()
{
    m_Started = true;
    CProfileManager* profiles = CProfileManager::Instance();
    m_LevelEnded = !profiles || profiles->GetEndGameFlag();
    std::u16string path;
    if (!profiles || !GetSavedGamePath(*profiles, path))
        return false;
    std::optional<LoadedGame> loaded =
        LoadSavedGame(path, {m_Quest, this, &m_StateCapture, m_GameScreen.get(), m_MinigameManager.get()});
    if (!loaded)
        return false;
    if (m_LevelEnded)
        m_GameScreen->PushScreenState(ScreenState::Credits);
    ReplaceLevel(loaded->Level.release());
    m_SceneStack.SetLevel(m_Level.get(), this);
    m_SavedGame->Allocate(*m_Level);
    m_SavedGame->OnLoaded(*loaded);
    m_SceneStack.OpenScene(loaded->Scene);
    if (const std::string_view closeUp = GetTutorialResumeScene(m_GameScreen->GetTutorial().GetStep());
        !closeUp.empty())
        m_SceneStack.OpenSceneByName(closeUp);
    return true;
}

void CGameWindow::ShowCredits(bool resume)
{
    m_GameScreen->PushScreenState(ScreenState::Credits);
    m_LevelEnded = true;
    m_Started = true;
    m_GameScreen->GetCredits().Start(resume);
}

void CGameWindow::CompleteLevel()
{
    m_LevelEnded = true;
    EndGame();
}

void CGameWindow::EndGame()
{
    m_GameScreen->GetCredits().Start(false);
    m_GameScreen->PushScreenState(ScreenState::Credits);
    if (CProfileManager* profiles = CProfileManager::Instance())
    {
        // The saved game already resumes in the credits; the flag that says so must not wait for the quit.
        profiles->SetEndGameFlag(true);
        profiles->SaveAll();
    }
}

void CGameWindow::OpenOptions()
{
    if (m_Level)
    {
        m_Level->RequestSave();
        WriteSaveFile();
    }
    nf::sound::CAudioManager::Instance().PauseAll(true);
    const nf::gui::WindowPtr options = m_Dialogs->CreateOptionsWindow();
    ShowModalOrReport(options, "options window");
    if (options)
        m_Dialogs->EnableMainMenuButton(*options);
}

bool CGameWindow::InitFromEditor(std::string_view levelName, std::string_view sceneName)
{
    m_SavedGame->SetSavingOff(true);
    m_Started = true;
    const std::optional<qe::QuestLevelView> record =
        m_Quest ? qe::QuestLevels(m_Quest->GetImage()).Find(levelName) : std::nullopt;
    if (record && StartLevel(*record, sceneName))
        return true;
    nf::core::ShowMessageBoxFormat("Error", "Can't start level '%s' at scene '%s'.", std::string(levelName).c_str(),
                                   std::string(sceneName).c_str());
    return false;
}

void CGameWindow::LoadOrNewGame()
{
    if (!LoadGame())
        m_NewGamePending = true;
}

void CGameWindow::FadeToScene(int32_t delayMs, std::string_view sceneName)
{
    m_PendingScene = nf::Name(sceneName);
    m_FadeDelay = delayMs;
}

// The saved game.

bool CGameWindow::SaveState()
{
    const qe::CScene* main = m_SceneStack.GetMainView().GetScene();
    return m_SavedGame->Capture(m_Level.get(), main ? main->GetName() : nf::Name());
}

void CGameWindow::WriteSaveFile()
{
    std::u16string path;
    const CProfileManager* profiles = CProfileManager::Instance();
    if (m_SavedGame->IsSavingOff() || !m_SavedGame->IsCaptured() || !profiles || !GetSavedGamePath(*profiles, path))
        return;
    if (m_SavedGame->Write(path))
        ++m_SaveWriteCount;
}

} // namespace game
