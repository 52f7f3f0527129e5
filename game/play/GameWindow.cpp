/*
 * Runs the game window: it builds the game's parts, advances and draws them in a fixed order each
 * frame, and passes events between the scene stack, the minigames and the display. Update first
 * settles a pending new game or a level's end, then moves the level, scenes, display and cutscene,
 * and last the autosave and the fades. An open options window halts all of that except the
 * window's own update. OnSceneChanged tells the parts of a new top scene, and RefreshHover replays
 * the pointer when the level stops being busy. Any step may end the level, so the level pointer is
 * tested again before use.
 */
#include "game/play/GameWindow.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/CursorManager.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/ProfileManager.h"
#include "quest/Level.h"
#include "quest/Scene.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

namespace game
{

using nf::Point;
using nf::core::CTimeManager;

namespace
{

// The window constructed last, or null. The pointer does not own it: the constructor sets it and
// the destructor clears it.
CGameWindow* g_GameWindow = nullptr;

constexpr uint32_t kModalDimColour = 0x80000000;
/// The fade overlay reaches this far past the screen's right and bottom edges.
constexpr float kFadeOverhang = 400;
/// The profile that sees the first and the last of the "kage" objects.
constexpr std::string_view kKageProfile = "qiwex82";

// May be null, so callers test the result before asking for a difficulty or a name.
CProfileManager* Profiles()
{
    return CProfileManager::Instance();
}

// The length test has to come first, because std::equal reads as many characters of the text as
// the prefix has. The casts keep tolower away from negative values, for which it is undefined. For
// example, "hog_key" matches the prefix "HOG_", while "HO" is too short.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

CGameWindow* GetGameWindow()
{
    return g_GameWindow;
}

CGameWindow::CGameWindow(const qe::CQuestDescription* quest) : m_Quest(quest)
{
    // Set before the layout is loaded and the parts are made, so code that runs during either
    // already finds this window through GetGameWindow.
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

    // Keeps working on the screen and the minigame manager, so it can be made only once both
    // exist.
    m_SavedGame = std::make_unique<CSavedGame>(*m_GameScreen, *m_MinigameManager);
    m_GameScreen->Init();
    m_CutscenePlayer->Stop();
    m_DeveloperMode = false;
}

CGameWindow::~CGameWindow()
{
    // The level goes while the parts are still alive; members are destroyed only after this body
    // ends.
    ReplaceLevel(nullptr);
    // The play path drops a window whose load failed while the quit path may still ask for the game window.
    if (g_GameWindow == this)
        g_GameWindow = nullptr;
}

// The frame.

void CGameWindow::Update()
{
    // A new game starts here, at the head of a frame, and not in the middle of the call that asked
    // for it.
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
    // With the options open the level, scenes, minigames, autosave countdown and fades all stand
    // still; only the window's own update above has run.
    if (m_Dialogs->IsOptionsWindowOpen())
        return;
    // The window's update just above may have ended the level.
    if (!m_Level)
        return;

    ApplyVisibilityRules();
    m_Level->Update();
    // The scenes stand still behind an open notepad, though the level itself goes on.
    if (m_GameScreen->GetScreenState() != ScreenState::Notepad)
        m_SceneStack.Update();
    // During a cutscene the display and the minigames wait, while the level and the scenes keep
    // running.
    if (!IsCutscenePlaying())
    {
        m_GameScreen->Update();
        m_MinigameManager->Update();
    }
    m_CutscenePlayer->Update();

    // The countdown runs on while the level is busy, but the save waits. If it reaches -500 in a
    // busy stretch, the file is written in the first free frame and a full interval starts from
    // there.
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
        // Things may have moved under a resting pointer while the level was busy, so the hover is
        // worked out anew in the first free frame.
        if (m_LevelBusyLastFrame)
            RefreshHover();
    }
    m_LevelBusyLastFrame = busy;
    UpdateFades();
}

// Runs a scene change through black in up to three phases: an optional delay, the fade-out and the
// fade-in. A start time of -1 means that the phase is not running, which leaves 0 usable as a real
// time. Halfway through either fade the alpha is 127.
void CGameWindow::UpdateFades()
{
    const int32_t now = CTimeManager::Instance().GetTime();
    if (m_FadeDelay > 0)
    {
        m_FadeDelay -= CTimeManager::Instance().GetFrameDelta();
        // With 20 ms of delay and frames of 16 ms, the first frame leaves 4 and the second -12,
        // which starts the fade-out at the present time with an alpha of 0.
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
            // The scene is swapped when the overlay is fully opaque, so the player does not see
            // the change. The fade-in takes over in the next frame, since it sits in the else
            // branch.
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
        // Drawn after the window's children, so the cutscene covers them.
        m_CutscenePlayer->Render(renderer);
    }
    else
    {
        m_SceneStack.Draw(renderer);
        m_MinigameManager->Draw(renderer);
        m_GameScreen->Draw(renderer);
        if (GetModalWindow())
        {
            // The dimming lies over the scene and the display but under the window's children
            // drawn next, so the dialog itself stays bright.
            renderer.DrawQuad(nf::Quad(0, 0, static_cast<float>(screen.X), static_cast<float>(screen.Y)),
                              nf::Color(kModalDimColour));
        }
        CWindow::Render(renderer);
    }
    // Comes last in every mode, so a fade darkens dialogs and cutscenes as well.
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
    // The new scene gets its alphas at once, without waiting for the next Update, so a frame drawn
    // in between already follows the rules.
    ApplyVisibilityRules();
    m_DeveloperObjectCounter = 0;
}

void CGameWindow::RefreshHover()
{
    // Replays the resting pointer as a move. The scene stack goes first, because the arrows and
    // the cursor then read what it found.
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

// Sets these alphas afresh on every call, and Update calls it each frame, so a value given to such
// an object elsewhere does not last. Without a profile manager the comfort objects are hidden too.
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
            // All of them are hidden here, and the first and last are remembered: the first match
            // fills firstKage and each later one overwrites lastKage. Of three objects the middle
            // one is forgotten; with a single one lastKage stays null.
            object->SetAlpha(0);
            (firstKage ? lastKage : firstKage) = object.get();
        }
    }
    if (!profiles)
        return;
    std::string profile = nf::core::WideToUtf8(profiles->GetCurrentProfileName());
    // Eight bytes are one more than the compared name has, so a longer name with the same
    // beginning still differs and does not match.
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

// Cutscenes, dialogs and the tutorial.

void CGameWindow::PlayCutscene(const char* cutsceneId)
{
    // A null id becomes an empty text, so the player is never handed a null pointer.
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

// Difficulty 0 is the comfort mode, the same test that the visibility rules use; without a profile
// manager it is off.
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

// Drops the dialogs' mark of an open options window, which is what holds Update back.
void CGameWindow::ClearPause()
{
    m_Dialogs->ClearOptionsWindowOpen();
}

void CGameWindow::SetWorkshopScene(std::string_view name)
{
    m_GameScreen->GetMap().SetWorkshopScene(name);
}

// Helpers.

bool CGameWindow::IsLevelBusy() const
{
    // Without a level the answer is false, so "not busy" alone does not prove that a level exists.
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
    // Laid out before it is handed over: the move leaves the local pointer empty.
    window->UpdateLayout();
    ShowModal(std::move(window));
}

void CGameWindow::ReportMissing(const char* part)
{
    // The insertion fails for a part already in the set, so each missing part is logged once per
    // window, however often it is asked for.
    if (!m_ReportedMissing.insert(part).second)
        return;
    nf::core::LogInfo("game", "The game goes on without its %s.", part);
}

} // namespace game
