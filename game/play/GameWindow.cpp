#include "game/play/GameWindow.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TextConversion.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/WindowManager.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/ProfileManager.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"
#include "quest/Scene.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace game
{

using nf::Point;
using nf::core::CTimeManager;

namespace
{

CGameWindow* g_GameWindow = nullptr;

constexpr uint32_t kModalDimColour = 0x80000000;
/// The fade overlay reaches this far past the screen's right and bottom edges.
constexpr float kFadeOverhang = 400;
constexpr int kBusyTextFirst = 215;
constexpr int kBusyTextCount = 4;
/// The profile that sees the first and the last of the "kage" objects.
constexpr std::string_view kKageProfile = "qiwex82";

enum DeveloperKey : int32_t
{
    KeyStopCutscene = 10010,
    KeyCheats = 10015,
    KeyHintReady = 10016,
    KeyNextHiddenObject = 10017,
};

CProfileManager* Profiles()
{
    return CProfileManager::Instance();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

void PlayClick()
{
    nf::sound::CAudioManager::Instance().PlayInGroup("click", "sound");
}

void SetApplicationWindow(nf::gui::WindowPtr window)
{
    const nf::core::CApplicationServices* application = nf::core::CApplicationServices::Get();
    if (nf::gui::CWindowManager* manager = application ? application->GetWindowManager() : nullptr)
        manager->SetWindow(std::move(window));
}

} // namespace

CGameWindow* GetGameWindow()
{
    return g_GameWindow;
}

CGameWindow::CGameWindow(const qe::CQuestDescription* quest) : m_Quest(quest)
{
    g_GameWindow = this;
    LoadWindow(*this, "main_game_window");
    UpdateLayout();

    GameParts parts = MakeGameParts(*this);
    m_MinigameManager = std::move(parts.MinigameManager);
    m_CursorKinds = std::move(parts.CursorKinds);
    m_GameScreen = std::move(parts.GameScreen);
    m_CutscenePlayer = std::move(parts.CutscenePlayer);
    m_BackgroundSounds = std::move(parts.BackgroundSounds);
    m_Dialogs = std::move(parts.Dialogs);

    // Every part is required; a factory that leaves one out is wrong.
    assert(m_MinigameManager && m_CursorKinds && m_GameScreen && m_CutscenePlayer && m_BackgroundSounds && m_Dialogs);

    m_SavedGame = std::make_unique<CSavedGame>(*m_GameScreen, *m_MinigameManager);
    m_GameScreen->Init();
    m_CutscenePlayer->Stop();
    m_DeveloperMode = false;
}

CGameWindow::~CGameWindow()
{
    ReplaceLevel(nullptr);
    // The play path drops a window whose load failed while the quit path may still ask for the game window.
    if (g_GameWindow == this)
        g_GameWindow = nullptr;
}

// The frame.

void CGameWindow::Update()
{
    if (m_NewGamePending)
    {
        StartNewGame();
        m_NewGamePending = false;
    }
    if (!m_Started)
    {
        CWindow::Update();
        return;
    }
    if (m_LevelEnded && !WalkLevelEnd())
    {
        // A dialog whose button ended the level (the tea's choice) has closed itself meanwhile: it goes, or it would
        // take every click meant for the credits.
        CWindow::Update();
        return;
    }
    CWindow::Update();
    if (m_Dialogs->IsOptionsWindowOpen())
        return;
    if (!m_Level)
        return;

    ApplyVisibilityRules();
    m_Level->Update();
    if (m_GameScreen->GetScreenState() != ScreenState::Notepad)
        m_SceneStack.Update();
    if (!IsCutscenePlaying())
    {
        m_GameScreen->Update();
        m_MinigameManager->Update();
    }
    m_CutscenePlayer->Update();

    m_AutosaveCountdown -= CTimeManager::Instance().GetFrameDelta();
    // A command may have ended the level during the frame.
    const bool busy = IsLevelBusy();
    if (m_Level && !busy)
    {
        if (m_AutosaveCountdown < 1)
        {
            WriteSaveFile();
            m_AutosaveCountdown = kAutosaveMs;
        }
        if (m_LevelBusyLastFrame)
            RefreshHover();
    }
    m_LevelBusyLastFrame = busy;
    UpdateFades();
}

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

void CGameWindow::UpdateFades()
{
    const int32_t now = CTimeManager::Instance().GetTime();
    if (m_FadeDelay > 0)
    {
        m_FadeDelay -= CTimeManager::Instance().GetFrameDelta();
        if (m_FadeDelay <= 1)
        {
            m_FadeDelay = 0;
            m_FadeOutStart = now;
        }
    }
    if (m_FadeOutStart >= 0)
    {
        const int32_t elapsed = now - m_FadeOutStart;
        m_FadeAlpha = std::clamp(elapsed * 255 / kFadeMs, 0, 255);
        if (elapsed >= kFadeMs)
        {
            m_FadeOutStart = -1;
            m_FadeInStart = now;
            m_SceneStack.OpenSceneByName(m_PendingScene.GetView());
        }
    }
    else if (m_FadeInStart >= 0)
    {
        const int32_t elapsed = now - m_FadeInStart;
        m_FadeAlpha = std::clamp(static_cast<int32_t>((1 - static_cast<float>(elapsed) / kFadeMs) * 255), 0, 255);
        if (elapsed >= kFadeMs)
        {
            m_FadeAlpha = 0;
            m_FadeInStart = -1;
        }
    }
}

void CGameWindow::Render(nf::graphics::CRenderer& renderer)
{
    const Point screen = GetLogicalScreenSize();
    if (!m_Started || !m_Level)
    {
        CWindow::Render(renderer);
    }
    else if (IsCutscenePlaying())
    {
        CWindow::Render(renderer);
        m_CutscenePlayer->Render(renderer);
    }
    else
    {
        m_SceneStack.Draw(renderer);
        m_MinigameManager->Draw(renderer);
        m_GameScreen->Draw(renderer);
        if (GetModalWindow())
        {
            renderer.DrawQuad(nf::Quad(0, 0, static_cast<float>(screen.X), static_cast<float>(screen.Y)),
                              nf::Color(kModalDimColour));
        }
        CWindow::Render(renderer);
    }
    if (m_FadeAlpha > 0)
    {
        renderer.DrawQuad(
            nf::Quad(0, 0, static_cast<float>(screen.X) + kFadeOverhang, static_cast<float>(screen.Y) + kFadeOverhang),
            nf::Color(m_FadeAlpha, 0, 0, 0));
    }
}

void CGameWindow::OnShow()
{
    CWindow::OnShow();
    m_SceneStack.Relayout();
    m_GameScreen->OnShow();
}

// Input.

bool CGameWindow::OnMouseDown(const Point& point, nf::gui::MouseButton button, nf::gui::KeyModifiers modifiers,
                              bool broadcast)
{
    if (!broadcast)
        m_CutsceneTookClick = false;
    if (CBaseWindow::OnMouseDown(point, button, modifiers, broadcast))
        return true;
    if (broadcast || button != nf::gui::MouseButton::Left || IsFading())
        return false;
    m_CutsceneTookClick = m_CutscenePlayer->OnClick(point);
    if (m_CutsceneTookClick)
        return true;
    return HandleClick(point);
}

bool CGameWindow::OnMouseUp(const Point& point, nf::gui::MouseButton button, nf::gui::KeyModifiers modifiers,
                            bool broadcast)
{
    // The window is not dragged.
    return CBaseWindow::OnMouseUp(point, button, modifiers, broadcast);
}

bool CGameWindow::OnMouseDoubleClick(const Point& point, nf::gui::KeyModifiers modifiers, bool broadcast)
{
    if (IsFading())
        return false;
    if (CBaseWindow::OnMouseDoubleClick(point, modifiers, broadcast))
        return true;
    if (broadcast)
        return false;
    // The second click of a pair whose first the cutscene took, maybe its last skip, is the cutscene's too: it does
    // not also move on the first line spoken after it.
    if (std::exchange(m_CutsceneTookClick, false))
        return true;
    return HandleClick(point);
}

bool CGameWindow::HandleClick(const Point& point)
{
    if (IsCutscenePlaying())
        return true;
    if (m_GameScreen->OnClick(point))
        return true;
    if (m_LevelEnded || IsFading() || !m_Level)
        return false;
    if (!IsLevelBusy())
    {
        if (m_MinigameManager->OnClick(point))
            return true;
        const nf::Name item = GetHeldItemPath();
        if (m_SceneStack.OnClick(point, item.GetText()))
        {
            if (!IsLevelBusy())
                RefreshHover();
            ReleaseHeldItem();
            return true;
        }
    }
    IHeldItem& held = m_GameScreen->GetHeldItem();
    if (!held.IsEmpty())
    {
        m_GameScreen->GetBubbleHelp().ShowCentredById(kBusyTextFirst + std::rand() % kBusyTextCount);
        held.Release();
    }
    return false;
}

bool CGameWindow::OnMouseMove(const Point& point, nf::gui::KeyModifiers modifiers, bool broadcast)
{
    if (IsFading())
        return false;
    if (CBaseWindow::OnMouseMove(point, modifiers, broadcast))
        return true;
    if (broadcast)
        return false;
    if (m_CutscenePlayer->OnMouseMove(point))
        return true;
    // The screen's parts lie over the scene: what one of them takes, such as an item of the bar that it names or the
    // open journal, goes no further, and shows the pointer unless the part asked for another cursor.
    nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
    const int32_t cursor = cursors.GetCursor();
    cursors.SetCursor(nf::gui::kCursorPointer);
    if (m_GameScreen->OnMouseMove(point))
        return true;
    cursors.SetCursor(cursor);
    if (m_LevelEnded || !m_Level || IsLevelBusy())
        return false;
    ITooltip& tooltip = m_GameScreen->GetTooltip();
    if (m_MinigameManager->OnMouseMove(point))
    {
        // The scene under a puzzle sees no move, so the object last named there would stay named over the puzzle.
        tooltip.Clear();
        m_GameScreen->OnSceneHover(nullptr);
        return true;
    }
    const bool taken = m_SceneStack.OnMouseMove(point, GetHeldItemPath().GetText());
    m_GameScreen->OnSceneHover(m_SceneStack.GetTopView().GetScene());
    m_CursorKinds->Update(m_SceneStack.GetTopView());
    tooltip.SetFromScene(m_SceneStack.GetTopView());
    return taken;
}

bool CGameWindow::OnKeyDown(nf::gui::KeyCode key, nf::gui::KeyModifiers modifiers, int32_t extra, bool broadcast)
{
    if (CBaseWindow::OnKeyDown(key, modifiers, extra, broadcast))
        return true;
    const nf::core::CApplicationServices* application = nf::core::CApplicationServices::Get();
    if (broadcast || !m_DeveloperMode || !application || application->GetDebugLevel() == 0)
        return false;
    switch (static_cast<int32_t>(key))
    {
    case KeyStopCutscene:
        StopCutscene();
        return true;
    case KeyCheats:
        m_GameScreen->GetMap().RevealAll();
        m_CheatDisplay = !m_CheatDisplay;
        if (m_Level)
            m_Level->SetCheatsEnabled(m_CheatDisplay);
        return true;
    case KeyHintReady:
        m_GameScreen->GetHintButton().MakeReady();
        return true;
    case KeyNextHiddenObject:
        ClickNextHiddenObject();
        return true;
    default:
        return false;
    }
}

void CGameWindow::ClickNextHiddenObject()
{
    qe::CSceneView& view = m_SceneStack.GetTopView();
    const qe::CScene* scene = view.GetScene();
    if (!scene)
        return;
    std::vector<const qe::CGroupObject*> groups;
    for (const std::unique_ptr<qe::CSceneObject>& object : scene->GetObjects())
    {
        if (object->GetType() == qe::SceneObjectGroup && StartsWithNoCase(object->GetName(), "hog1_"))
            groups.push_back(static_cast<const qe::CGroupObject*>(object.get()));
    }
    if (groups.empty())
        return;
    // Each press takes the next group.
    const qe::CGroupObject& group = *groups[static_cast<size_t>(m_DeveloperObjectCounter) % groups.size()];
    ++m_DeveloperObjectCounter;
    std::vector<const qe::CSceneObject*> children;
    for (const std::unique_ptr<qe::CSceneObject>& child : group.GetChildren())
    {
        if (child->GetName().starts_with("object"))
            children.push_back(child.get());
    }
    // The screen column by column, until a point hits one of them.
    for (int x = 0; x < kScreenWidth && !children.empty(); ++x)
    {
        for (int y = 0; y < kScreenHeight; ++y)
        {
            const nf::Vector2 at = view.ScreenToScene({static_cast<float>(x), static_cast<float>(y)});
            const nf::Point scenePoint(static_cast<int>(at.X), static_cast<int>(at.Y));
            for (const qe::CSceneObject* child : children)
            {
                if (child->HitTest(scenePoint))
                {
                    HandleClick({x, y});
                    return;
                }
            }
        }
    }
}

void CGameWindow::OnEvent(const char* name, nf::gui::CBaseWidget* sender)
{
    if (!name || !sender || std::string_view(name) != "pressed" || sender->GetName().GetView() != "menu_button")
    {
        CWindow::OnEvent(name, sender);
        return;
    }
    PlayClick();
    OpenOptions();
    if (!m_LevelEnded)
        return;
    // The options were opened over a window that closes now: their open flag would hold the next game window.
    m_Dialogs->ClearOptionsWindowOpen();
    if (CProfileManager* profiles = Profiles())
        profiles->SaveAll();
    AddFlags(nf::gui::kWidgetClosed);
    if (nf::gui::WindowPtr menu = m_Dialogs->CreateMainMenuWindow())
        SetApplicationWindow(std::move(menu));
    else
        ReportMissing("main menu");
}

void CGameWindow::OnMenuButton(const char* name)
{
    if (!name || std::string_view(name) != "pressed")
        return;
    if (CProfileManager* profiles = Profiles())
        profiles->SaveAll();
    PlayClick();
    if (!m_LevelEnded)
    {
        OpenOptions();
        return;
    }
    if (nf::gui::WindowPtr menu = m_Dialogs->CreateMainMenuWindow())
        SetApplicationWindow(std::move(menu));
    else
        ReportMissing("main menu");
    AddFlags(nf::gui::kWidgetClosed);
}

// Scene changes and visibility.

void CGameWindow::OnSceneChanged()
{
    qe::CSceneView& top = m_SceneStack.GetTopView();
    m_CursorKinds->OnSceneChanged(top);
    m_MinigameManager->OnSceneOpened(top);
    m_GameScreen->OnSceneOpened(top);
    // A glow belongs to the scene it was shown in, however the player left it: the hidden-object scene's way back and
    // the map's travel open scenes without the command that hides it.
    m_GameScreen->GetHintButton().HideGlow();
    // The shadow view leaves and enters too: scripts and visit counts see every change twice.
    m_ShadowView.SetScene(top.GetScene());
    ApplyVisibilityRules();
    m_DeveloperObjectCounter = 0;
}

void CGameWindow::RefreshHover()
{
    m_SceneStack.OnMouseMove(nf::gui::CCursorManager::Instance().GetMousePosition(), GetHeldItemPath().GetText());
    m_GameScreen->OnSceneHover(m_SceneStack.GetTopView().GetScene());
    m_CursorKinds->Update(m_SceneStack.GetTopView());
    ApplyVisibilityRules();
}

void CGameWindow::ApplyVisibilityRules()
{
    if (qe::CScene* scene = m_SceneStack.GetTopView().GetScene())
        ApplyObjectVisibilityRules(*scene);
}

void ApplyObjectVisibilityRules(qe::CScene& scene)
{
    const CProfileManager* profiles = Profiles();
    const bool comfort = profiles && profiles->GetDifficulty() == 0;
    qe::CSceneObject* firstKage = nullptr;
    qe::CSceneObject* lastKage = nullptr;
    for (const std::unique_ptr<qe::CSceneObject>& object : scene.GetObjects())
    {
        const std::string_view name = object->GetName();
        if (StartsWithNoCase(name, "light_") || StartsWithNoCase(name, "HOG_"))
        {
            object->SetAlpha(comfort ? 100 : 0);
        }
        else if (name.starts_with("kage"))
        {
            object->SetAlpha(0);
            (firstKage ? lastKage : firstKage) = object.get();
        }
    }
    if (!profiles)
        return;
    std::string profile = nf::core::WideToUtf8(profiles->GetCurrentProfileName());
    profile.resize(std::min<size_t>(profile.size(), 8));
    if (profile != kKageProfile)
        return;
    for (qe::CSceneObject* object : {firstKage, lastKage})
    {
        if (object)
            object->SetAlpha(100);
    }
}

void CGameWindow::OnMinisceneClosed(std::string_view name)
{
    m_GameScreen->GetTutorial().OnSceneClosed(name);
}

void CGameWindow::OnViewRemoved()
{
    // The glows go out with the close-up; a hinted item keeps its place and the bar stays open until the button is
    // ready again.
    m_GameScreen->GetHintButton().HideGlow();
}

// Levels, credits and options.

bool CGameWindow::StartNewGame()
{
    m_Started = true;
    CProfileManager* profiles = Profiles();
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
    CProfileManager* profiles = Profiles();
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
    if (CProfileManager* profiles = Profiles())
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

// Cutscenes, dialogs and the tutorial.

void CGameWindow::PlayCutscene(const char* cutsceneId)
{
    m_CutscenePlayer->Play(cutsceneId ? cutsceneId : "");
}

bool CGameWindow::IsCutscenePlaying() const
{
    return m_CutscenePlayer->IsPlaying();
}

void CGameWindow::StopCutscene()
{
    m_CutscenePlayer->Stop();
}

void CGameWindow::ShowTutorialModeWindow()
{
    if (IsComfortMode())
        ShowModalOrReport(m_Dialogs->CreateTutorialModeWindow(), "tutorial-mode window");
}

void CGameWindow::ShowTeaWindow()
{
    ShowModalOrReport(m_Dialogs->CreateTeaWindow(), "tea window");
}

bool CGameWindow::IsComfortMode() const
{
    const CProfileManager* profiles = Profiles();
    return profiles && profiles->GetDifficulty() == 0;
}

void CGameWindow::AdvanceTutorial()
{
    m_GameScreen->GetTutorial().Advance();
}

std::string_view CGameWindow::GetLastClickedMinigameName() const
{
    return m_MinigameManager->GetLastClickedName();
}

int32_t CGameWindow::GetTutorialStep() const
{
    return m_GameScreen->GetTutorial().GetStep();
}

bool CGameWindow::IsTutorialRunning() const
{
    return m_GameScreen->GetTutorial().IsRunning();
}

void CGameWindow::ClearTutorialNotepadFlag()
{
    m_GameScreen->GetTutorial().ClearNotepadFlag();
}

void CGameWindow::ClearPause()
{
    m_Dialogs->ClearOptionsWindowOpen();
}

void CGameWindow::SetWorkshopScene(std::string_view name)
{
    m_GameScreen->GetMap().SetWorkshopScene(name);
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
    const CProfileManager* profiles = Profiles();
    if (m_SavedGame->IsSavingOff() || !m_SavedGame->IsCaptured() || !profiles || !GetSavedGamePath(*profiles, path))
        return;
    if (m_SavedGame->Write(path))
        ++m_SaveWriteCount;
}

// Helpers.

bool CGameWindow::IsLevelBusy() const
{
    return m_Level && m_Level->IsBusy();
}

nf::Name CGameWindow::GetHeldItemPath() const
{
    return m_GameScreen->GetHeldItem().GetObjectPath();
}

void CGameWindow::ReleaseHeldItem()
{
    m_GameScreen->GetHeldItem().Release();
}

void CGameWindow::ShowModalOrReport(nf::gui::WindowPtr window, const char* part)
{
    if (!window)
    {
        ReportMissing(part);
        return;
    }
    window->UpdateLayout();
    ShowModal(std::move(window));
}

void CGameWindow::ReportMissing(const char* part)
{
    if (!m_ReportedMissing.insert(part).second)
        return;
    nf::core::LogInfo("game", "The game goes on without its %s.", part);
}

} // namespace game
