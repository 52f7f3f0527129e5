#include "game/play/GameWindow.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/AsciiText.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/WindowManager.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ProfileManager.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "sound/AudioManager.h"

#include <cstdlib>
#include <utility>
#include <vector>

// The game window's input: the mouse through the cutscene, the screen, the minigames and the scene stack in turn, the
// developer keys, and the in-game menu button.
namespace game
{

using nf::Point;

namespace
{

/// The texts of the bubble that says the held item is of no use there.
constexpr int kBusyTextFirst = 215;
constexpr int kBusyTextCount = 4;

enum DeveloperKey : int32_t
{
    KeyStopCutscene = 10010,
    KeyCheats = 10015,
    KeyHintReady = 10016,
    KeyNextHiddenObject = 10017,
};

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
        if (object->GetType() == qe::SceneObjectGroup && nf::EqualsNoCase(object->GetName().substr(0, 5), "hog1_"))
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
    if (CProfileManager* profiles = CProfileManager::Instance())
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
    if (CProfileManager* profiles = CProfileManager::Instance())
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

} // namespace game
