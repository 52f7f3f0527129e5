/*
 * Routes updates, drawing, clicks and pointer moves of the in-game display to its parts, choosing
 * them by the current screen state. A click or move goes down a fixed order of parts and normally
 * stops at the first that takes it; true means that it is used up. Reports from the parts come
 * back through the private interfaces and go on to the tutorial, another part or the owning
 * window. OnSceneOpened has to follow each scene change, since the tooltip, arrows, sounds and
 * kept scene view depend on it. Saving and loading walk the parts in one shared order.
 */
#include "game/play/GameScreen.h"

#include "engine/core/Log.h"
#include "game/frontend/DialogSupport.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/MainMenuHook.h"
#include "game/play/GameWindow.h"
#include "game/play/Hog.h"
#include "game/play/Minigame.h"
#include "game/play/SceneStack.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/Scene.h"

namespace game
{

namespace
{

/// Inside the hint button, which fills the screen's bottom-right corner.
constexpr nf::Point kHintButtonPoint{977, 697};

/// Makes `window` the application's window at the next frame; false without one.
bool ShowWindow(const nf::gui::WindowPtr& window)
{
    if (!window)
        return false;
    SetApplicationWindow(window);
    return true;
}

} // namespace

// Members are built in the order the class declares them, not in the order of this list. The hint
// button comes first and gets references to the inventory, tutorial and notepad before those
// exist; the inventory gets the held item the same way. Such constructors may keep the references
// but must not call through them.
CGameScreen::CGameScreen(CGameWindow* owner, CSceneStack& sceneStack, IScreenAudio& audio)
    : m_HintButton(sceneStack, m_Inventory, m_Tutorial, m_Notepad, audio), m_Owner(owner), m_Bubble(*this),
      m_Inventory(m_HeldItem, sceneStack, m_Tutorial), m_Notepad(*this, m_NotepadButton), m_Map(*this),
      m_Tutorial(this), m_Credits(*this), m_MenuButton(*this), m_NotepadButton(*this, m_Notepad), m_Compass(m_Arrows),
      m_SceneSounds(audio), m_SceneStack(sceneStack)
{
}

CGameScreen::~CGameScreen() = default;

void CGameScreen::OnTutorialNotepadOpened()
{
    m_Tutorial.OnNotepadButton();
}

void CGameScreen::OnTutorialNotepadTab()
{
    m_Tutorial.OnNotepadTab();
}

void CGameScreen::OnTutorialNotepadClosed()
{
    m_Tutorial.OnNotepadClosed();
}

void CGameScreen::OpenMap()
{
    m_Map.Open();
}

void CGameScreen::CloseNotepad()
{
    m_Notepad.Close();
}

void CGameScreen::CaptureGameState()
{
    if (m_Owner)
        m_Owner->SaveState();
}

void CGameScreen::ClearPause()
{
    if (m_Owner)
        m_Owner->ClearPause();
}

// The new window is shown only after its session has loaded. When the services, the window or the
// session is absent, or loading fails, the result is false and the application's window stays as
// it was.
bool CGameScreen::LoadGameInNewWindow()
{
    IGameServices* services = GetGameServices();
    const nf::gui::WindowPtr window = services ? services->CreateGameWindow() : nullptr;
    IGameSession* session = services ? services->AsGameSession(window.get()) : nullptr;
    return session && session->LoadGame() && ShowWindow(window);
}

void CGameScreen::ShowMainMenu()
{
    if (!ShowWindow(CreateMainMenuWindow(/*playBackground=*/true)))
        nf::core::LogError("game", "There is no main menu to go back to after the credits.");
}

void CGameScreen::OnMenuButton(const char* eventName)
{
    if (m_Owner)
        m_Owner->OnMenuButton(eventName);
}

void CGameScreen::Init()
{
    m_Arrows.LoadClip();
    m_IdleTime.Reset();
}

void CGameScreen::OnLevelStart()
{
    m_HintButton.SetState(0);
    m_Inventory.Reset();
}

void CGameScreen::OnShow()
{
    m_Inventory.OnShow();
    m_HintButton.Layout();
}

// Null while no level is set. The stack hands out its top view by reference and so cannot say that
// there is none, which is why the level is asked for first.
qe::CSceneView* CGameScreen::GetTopView() const
{
    return m_SceneStack.GetLevel() ? &m_SceneStack.GetTopView() : nullptr;
}

// Empty without a level or a scene. The result points into the scene's own name, so use it at once
// and do not keep it past a scene change.
std::string_view CGameScreen::GetTopSceneName() const
{
    const qe::CSceneView* view = GetTopView();
    const qe::CScene* scene = view ? view->GetScene() : nullptr;
    return scene ? scene->GetName().GetView() : std::string_view{};
}

std::string_view CGameScreen::GetLastClickedMinigameName() const
{
    return m_Owner ? m_Owner->GetLastClickedMinigameName() : std::string_view{};
}

void CGameScreen::AddInventoryItem(qe::CSceneObject* item)
{
    m_Inventory.AddItem(item, /*fly=*/false);
}

void CGameScreen::OpenSceneByName(std::string_view name)
{
    m_SceneStack.OpenSceneByName(name);
}

int CGameScreen::PushScreenState(int state)
{
    return m_States.Push(state);
}

void CGameScreen::Update()
{
    // The state is read once, so a part that changes it during this update does not alter which
    // parts run until the next frame.
    const int state = GetScreenState();
    // The credits take over the whole display: no other part advances while they run.
    if (state == ScreenState::Credits)
    {
        m_Credits.Update();
        return;
    }
    m_HintButton.Update();
    m_TestButton.Update();
    m_HeldItem.Update();
    m_Tutorial.Update();
    if (state != ScreenState::Hog)
        m_Inventory.Update();
    m_Arrows.Update();
    // Either the open notepad or its button is updated, never both in one frame.
    if (state == ScreenState::Notepad)
        m_Notepad.Update();
    else
        m_NotepadButton.Update();
    m_Map.Update();
    m_Tooltip.Update();
    m_Replica.Update();
}

void CGameScreen::Draw(nf::graphics::CRenderer& renderer)
{
    // Later drawing covers earlier drawing: each state puts down its own parts first, and the
    // shared ones after the switch lie on top of them.
    switch (GetScreenState())
    {
    case ScreenState::Scene:
        m_Arrows.Draw(renderer);
        m_Inventory.Draw(renderer);
        m_Tooltip.Draw(renderer);
        m_NotepadButton.Draw(renderer);
        m_TestButton.Draw(renderer);
        break;
    case ScreenState::SceneNoTooltip:
        m_Arrows.Draw(renderer);
        m_Inventory.Draw(renderer);
        m_NotepadButton.Draw(renderer);
        m_TestButton.Draw(renderer);
        break;
    case ScreenState::Hog:
        m_Arrows.Draw(renderer);
        m_NotepadButton.Draw(renderer);
        break;
    case ScreenState::Notepad:
        m_Bubble.Draw(renderer);
        m_Notepad.Draw(renderer);
        m_HintButton.Draw(renderer);
        break;
    case ScreenState::Map:
        m_Map.Draw(renderer);
        break;
    case ScreenState::Credits:
        m_Credits.Draw(renderer);
        // Returns instead of breaking, so that no buttons, held item or tutorial are drawn over
        // the credits.
        return;
    default:
        break;
    }
    m_HintButton.Draw(renderer);
    m_MenuButton.Draw(renderer);
    m_HeldItem.Draw(renderer);
    m_Bubble.Draw(renderer);
    m_Tutorial.Draw(renderer);
    m_Replica.Draw(renderer);
}

bool CGameScreen::OnClick(const nf::Point& point)
{
    // Counts for every click, even one that the tutorial swallows or no part takes.
    m_IdleTime.Reset();
    const int state = GetScreenState();
    if (state == ScreenState::Scene && m_Replica.OnClick())
        return true;
    // In the hidden-object state the menu button is asked before the tutorial filter, so the
    // tutorial cannot block the way to the menu there.
    if (state == ScreenState::Hog && m_MenuButton.OnClick(point))
        return true;
    if (state == ScreenState::Credits)
        return m_Credits.OnClick(point);
    // A click the tutorial refuses is reported as taken; otherwise the caller would pass it on to
    // the scene.
    if (!m_Tutorial.FilterClick(point))
        return true;
    switch (state)
    {
    case ScreenState::Scene:
    case ScreenState::SceneNoTooltip:
        if (m_MenuButton.OnClick(point) || m_Bubble.OnClick(point) || m_HintButton.OnClick(point))
            return true;
        if (m_NotepadButton.OnClick(point))
        {
            // The help objects hidden are those of the view copied when the scene was opened.
            HideHelpObjects();
            return true;
        }
        if (m_Inventory.OnClick(point))
            return true;
        return m_TestButton.OnClick(point);
    case ScreenState::Hog:
        if (m_MenuButton.OnClick(point) || m_NotepadButton.OnClick(point) || m_Bubble.OnClick(point))
            return true;
        // While the lock is set the hint button is not even asked, and the click stays free for
        // the scene below.
        return !m_HogLocked && m_HintButton.OnClick(point);
    case ScreenState::Notepad:
        if (!m_MenuButton.OnClick(point) && !m_Bubble.OnClick(point))
            m_Notepad.OnClick(point);
        // Taken whether or not a part reacted, so a click beside the notepad's controls never
        // reaches the scene it covers. The map does the same.
        return true;
    case ScreenState::Map:
        if (!m_MenuButton.OnClick(point) && !m_Bubble.OnClick(point))
            m_Map.OnClick(point);
        return true;
    default:
        return false;
    }
}

bool CGameScreen::MoveInScene(const nf::Point& point)
{
    // The bubble hears of the move first and has no say in whether it is taken.
    m_Bubble.OnMouseMove(point);
    if (m_HintButton.OnMouseMove(point))
    {
        m_Tooltip.Clear();
        return true;
    }
    if (m_NotepadButton.OnMouseMove(point))
    {
        m_Tooltip.Clear();
        return true;
    }
    if (m_Inventory.OnMouseMove(point))
    {
        // Over the inventory the tooltip names the item under the pointer, while the two buttons
        // above clear it.
        m_Tooltip.SetObject(m_Inventory.GetItemAt(point));
        return true;
    }
    const qe::CSceneView* view = GetTopView();
    return m_Arrows.OnMouseMove(view ? view->GetScene() : nullptr, point);
}

bool CGameScreen::OnMouseMove(const nf::Point& point)
{
    const bool taken = RouteMouseMove(point);
    // A part of the screen has the pointer, so no exit of the scene lies under it.
    if (taken && ShowsArrows())
        m_Arrows.OnMouseMove(nullptr, point);
    return taken;
}

void CGameScreen::OnSceneHover(const qe::CScene* scene)
{
    // The arrows asked the scene before it had seen the move; what it found now is what they show.
    if (ShowsArrows())
        m_Arrows.OnMouseMove(scene, {});
}

// These are the three states in which Draw paints the arrows. A state added to one place needs
// adding to the other, or arrows would be drawn without following the pointer.
bool CGameScreen::ShowsArrows() const
{
    const int state = GetScreenState();
    return state == ScreenState::Scene || state == ScreenState::SceneNoTooltip || state == ScreenState::Hog;
}

bool CGameScreen::RouteMouseMove(const nf::Point& point)
{
    // Asked ahead of the state switch, so the menu button follows the pointer in every state, the
    // credits included.
    if (m_MenuButton.OnMouseMove(point))
        return true;
    m_Tutorial.OnMouseMove(point);
    const qe::CSceneView* view = GetTopView();
    const qe::CScene* topScene = view ? view->GetScene() : nullptr;
    switch (GetScreenState())
    {
    case ScreenState::Scene:
        m_Tooltip.SetPosition(point);
        if (m_Replica.OnMouseMove())
            return true;
        return MoveInScene(point);
    case ScreenState::SceneNoTooltip:
        return MoveInScene(point);
    case ScreenState::Hog:
        if (m_NotepadButton.OnMouseMove(point))
            return true;
        m_Arrows.OnMouseMove(topScene, point);
        m_Bubble.OnMouseMove(point);
        // False lets the scene below go on looking for objects under the pointer while the hint
        // button is locked.
        if (m_HogLocked)
            return false;
        if (m_HintButton.OnMouseMove(point))
            return true;
        m_Arrows.OnMouseMove(topScene, point);
        return false;
    case ScreenState::Notepad:
        m_Bubble.OnMouseMove(point);
        m_Notepad.OnMouseMove(point);
        return true;
    case ScreenState::Map:
        // A move closes a shown bubble as a click would.
        m_Bubble.OnClick(point);
        m_Map.OnMouseMove(point);
        return true;
    default:
        return false;
    }
}

void CGameScreen::OnSceneOpened(qe::CSceneView& view)
{
    // HideHelpObjects works on this copy, so without the refresh it would still act on the scene
    // opened before.
    m_SceneView.CopyFields(view);
    // What the pointer named belonged to the scene before; the next move names what lies under it now.
    m_Tooltip.Clear();
    m_Arrows.OnSceneOpened(view);
    const qe::CScene* scene = view.GetScene();
    m_SceneSounds.OnSceneOpened(scene ? scene->GetName().GetView() : std::string_view{});
}

// Goes through the normal routing, so it also restarts the idle time and can be stopped by the
// tutorial or the hidden-object lock. True means only that some part took the click: with the map
// or the notepad open, it is they who get it.
bool CGameScreen::PressHintButton()
{
    return OnClick(kHintButtonPoint);
}

void CGameScreen::HideHelpObjects()
{
    // The qualifier is needed: the plain name would find this member, which takes no argument, and
    // hide the free function.
    game::HideHelpObjects(m_SceneView);
}

uint32_t CGameScreen::GetStateSize() const
{
    return m_Inventory.GetStateSize() + m_HintButton.GetStateSize() + m_Notepad.GetStateSize() +
           m_NotepadButton.GetStateSize();
}

// The order of these calls is the layout of the data, and LoadState must read in the same order.
// The writer is checked once, after the last part.
bool CGameScreen::SaveState(qe::CBinaryWriter& writer)
{
    m_Inventory.SaveState(writer);
    m_HintButton.SaveState(writer);
    m_Notepad.SaveState(writer);
    m_NotepadButton.SaveState(writer);
    m_HeldItem.SaveState(writer);
    m_Map.SaveState(writer);
    m_Tutorial.SaveState(writer);
    return !writer.HasFailed();
}

bool CGameScreen::LoadState(qe::CBinaryReader& reader, qe::CLevel& level)
{
    // The chain stops at the first part that fails, and nothing here rolls back the parts already
    // read. The held item is read after the inventory, as it was written.
    const bool loaded = m_Inventory.LoadState(reader, &level) && m_HintButton.LoadState(reader) &&
                        m_Notepad.LoadState(reader) && m_NotepadButton.LoadState(reader) &&
                        m_HeldItem.LoadState(reader, level) && m_Map.LoadState(reader) && m_Tutorial.LoadState(reader);
    if (!loaded)
        return false;
    // Reached only when every part has loaded, so a failed load leaves the arrows alone.
    m_Arrows.LoadForLevel(level);
    return true;
}

// Clears the held item, the inventory and the hint button; the remaining parts are not touched.
void CGameScreen::DiscardLoadedState()
{
    m_HeldItem.Release();
    m_Inventory.Reset();
    m_HintButton.Reset();
}

} // namespace game
