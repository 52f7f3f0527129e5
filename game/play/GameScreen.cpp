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

// The scene, notepad and credits states are the interface's own constants.
constexpr int kStateSceneNoTooltip = 2;
constexpr int kStateHog = 3;
constexpr int kStateMap = 5;

/// Makes `window` the application's window at the next frame; false without one.
bool ShowWindow(const nf::gui::WindowPtr& window)
{
    if (!window)
        return false;
    SetApplicationWindow(window);
    return true;
}

} // namespace

/// The parts as the game window, the scene stack and the commands see them.
struct CGameScreen::Adapters
{
    struct HeldItem final : IHeldItem
    {
        explicit HeldItem(CHeldItem& part) : Part(part) {}
        bool IsEmpty() const override { return Part.IsEmpty(); }
        nf::Name GetObjectPath() const override { return Part.GetObjectPath(); }
        void Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide) override
        {
            Part.Take(object, visual, hide);
        }
        void Release() override { Part.Release(); }
        bool ReleaseIfHolding(qe::CSceneObject* object) override { return Part.ReleaseIfHolding(object); }
        CHeldItem& Part;
    };
    struct Inventory final : IInventory
    {
        explicit Inventory(CInventory& part) : Part(part) {}
        void AddItem(qe::CSceneObject* object, bool fly) override { Part.AddItem(object, fly); }
        bool RemoveItem(qe::CSceneObject* object) override { return Part.RemoveItem(object); }
        CInventory& Part;
    };
    struct BubbleHelp final : IBubbleHelp
    {
        explicit BubbleHelp(CBubbleHelp& part) : Part(part) {}
        void ShowCentredById(int textId) override { Part.ShowCentredById(textId); }
        void ShowAnchoredById(int textId, int x, int y) override { Part.ShowAnchoredById(textId, x, y); }
        CBubbleHelp& Part;
    };
    struct ReplicaWindow final : IReplicaWindow
    {
        explicit ReplicaWindow(CReplicaWindow& part) : Part(part) {}
        void Start(std::string_view textIds, std::string_view portraits) override { Part.Start(textIds, portraits); }
        CReplicaWindow& Part;
    };
    struct Notepad final : INotepad
    {
        explicit Notepad(CNotepad& part) : Part(part) {}
        void AddNote(std::string_view clipName, std::string_view tabId) override { Part.AddNote(clipName, tabId); }
        CNotepad& Part;
    };
    struct Map final : IMap
    {
        explicit Map(CMap& part) : Part(part) {}
        bool MarkCurrent(std::string_view sceneName) override { return Part.MarkCurrent(sceneName); }
        void ResetCurrent(bool reset) override { Part.ResetCurrent(reset); }
        void SetPictureWon(int index) override { Part.SetPictureWon(index); }
        void SetWorkshopScene(std::string_view sceneName) override { Part.SetWorkshopScene(sceneName); }
        CMap& Part;
    };
    struct Tutorial final : ITutorial
    {
        explicit Tutorial(CTutorial& part) : Part(part) {}
        void OnItemTaken(std::string_view name) override { Part.OnItemTaken(name); }
        void OnItemRemoved(std::string_view name) override { Part.OnItemRemoved(name); }
        void OnSceneOpened(std::string_view name) override { Part.OnSceneOpened(name); }
        void OnSceneClosed(std::string_view name) override { Part.OnSceneClosed(name); }
        void Advance() override { Part.Advance(); }
        bool IsRunning() const override { return Part.IsRunning(); }
        void ClearNotepadFlag() override { Part.ClearNotepadFlag(); }
        int32_t GetStep() const override { return Part.GetStep(); }
        CTutorial& Part;
    };
    struct HintButton final : IHintButton
    {
        explicit HintButton(CHintButton& part) : Part(part) {}
        void HideGlow() override { Part.HideGlow(); }
        void ClearTarget() override { Part.ClearTarget(); }
        CHintButton& Part;
    };
    struct Credits final : ICredits
    {
        explicit Credits(CCredits& part) : Part(part) {}
        void Start(bool newGameFollows) override { Part.Start(newGameFollows); }
        void Resume() override { Part.Resume(); }
        CCredits& Part;
    };
    struct NavigationArrows final : INavigationArrows
    {
        explicit NavigationArrows(CNavigationArrows& part) : Part(part) {}
        void LoadForLevel(const qe::CLevel& level) override { Part.LoadForLevel(level); }
        CNavigationArrows& Part;
    };
    struct Tooltip final : ITooltip
    {
        explicit Tooltip(CTooltip& part) : Part(part) {}
        void SetFromScene(const qe::CSceneView& view) override { Part.SetFromScene(view); }
        void Clear() override { Part.Clear(); }
        CTooltip& Part;
    };
    /// The screen as the hidden-object scene reaches it.
    struct HogScreen final : IHogScreen
    {
        explicit HogScreen(CGameScreen& screen) : Screen(screen) {}
        void PushScreenState(int32_t state) override { Screen.PushScreenState(state); }
        void PopScreenState() override { Screen.PopScreenState(); }
        void SetHogLocked(bool locked) override { Screen.SetHogLocked(locked); }
        void AddInventoryItem(qe::CSceneObject* item) override { Screen.m_Inventory.AddItem(item, /*fly=*/false); }
        void OpenSceneByName(std::string_view name) override
        {
            if (Screen.m_SceneStack)
                Screen.m_SceneStack->OpenSceneByName(name);
        }
        CGameScreen& Screen;
    };
    /// The scene stack as the inventory and the hint button reach it.
    struct SceneStack final : IHudSceneStack
    {
        qe::CSceneView* GetTopView() const override { return Stack ? &Stack->GetTopView() : nullptr; }
        void CloseScene(qe::CScene* scene) override
        {
            if (Stack)
                Stack->CloseScene(scene);
        }
        CSceneStack* Stack = nullptr;
    };

    explicit Adapters(CGameScreen& screen)
        : Held(screen.m_HeldItem), Items(screen.m_Inventory), Bubble(screen.m_Bubble), Replica(screen.m_Replica),
          Journal(screen.m_Notepad), Places(screen.m_Map), Lessons(screen.m_Tutorial), Hints(screen.m_HintButton),
          Closing(screen.m_Credits), Arrows(screen.m_Arrows), Names(screen.m_Tooltip), Hog(screen)
    {
    }

    HeldItem Held;
    Inventory Items;
    BubbleHelp Bubble;
    ReplicaWindow Replica;
    Notepad Journal;
    Map Places;
    Tutorial Lessons;
    HintButton Hints;
    Credits Closing;
    NavigationArrows Arrows;
    Tooltip Names;
    SceneStack Stack;
    HogScreen Hog;
};

CGameScreen::CGameScreen(CGameWindow* owner, IScreenAudio& audio)
    : m_Owner(owner), m_Notepad(MakeNotepadOwner(), nullptr), m_Tutorial(this), m_MenuButton([owner](const char* name) {
          if (owner)
              owner->OnMenuButton(name);
      }),
      m_NotepadButton(MakeNotepadOwner(), &m_Notepad), m_Compass(m_Arrows), m_SceneSounds(audio),
      m_Adapters(std::make_unique<Adapters>(*this))
{
    m_Notepad.SetButton(&m_NotepadButton);
    m_Map.SetOwner({[this] { PopScreenState(); }, [this] { m_Notepad.Close(); },
                    [this](std::string_view scene) {
                        if (m_SceneStack)
                            m_SceneStack->OpenSceneByName(scene);
                    }});
    m_Credits.SetOwner({[this] {
                            if (m_Owner)
                                m_Owner->SaveState();
                        },
                        [this] {
                            if (m_Owner)
                                m_Owner->ClearPause();
                        },
                        [] {
                            IGameServices* services = GetGameServices();
                            const nf::gui::WindowPtr window = services ? services->CreateGameWindow() : nullptr;
                            IGameSession* session = services ? services->AsGameSession(window.get()) : nullptr;
                            return session && session->LoadGame() && ShowWindow(window);
                        },
                        [] {
                            if (!ShowWindow(CreateMainMenuWindow(/*playBackground=*/true)))
                                nf::core::LogError("game", "There is no main menu to go back to after the credits.");
                        }});
}

CGameScreen::~CGameScreen() = default;

NotepadOwner CGameScreen::MakeNotepadOwner()
{
    NotepadOwner owner;
    owner.PushScreenState = [this](int state) { PushScreenState(state); };
    owner.PopScreenState = [this] { PopScreenState(); };
    owner.GetScreenState = [this] { return GetScreenState(); };
    owner.GetTopSceneName = [this] { return std::string(GetTopSceneName()); };
    owner.OnTutorialNotepadOpened = [this] { m_Tutorial.OnNotepadButton(); };
    owner.OnTutorialNotepadTab = [this] { m_Tutorial.OnNotepadTab(); };
    owner.OnTutorialNotepadClosed = [this] { m_Tutorial.OnNotepadClosed(); };
    owner.OpenMap = [this] { m_Map.Open(); };
    return owner;
}

void CGameScreen::Init(CSceneStack& sceneStack)
{
    m_SceneStack = &sceneStack;
    m_Adapters->Stack.Stack = &sceneStack;
    m_Inventory.Link(&m_HeldItem, &m_Adapters->Stack, this);
    m_HintButton.Link(&m_Adapters->Stack, &m_Inventory, this);
    m_Bubble.SetTopViewSource([this]() -> const qe::CSceneView* { return GetTopView(); });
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

qe::CSceneView* CGameScreen::GetTopView() const
{
    return m_SceneStack && m_SceneStack->GetLevel() ? &m_SceneStack->GetTopView() : nullptr;
}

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

IHogScreen& CGameScreen::GetHogScreen()
{
    return m_Adapters->Hog;
}

int CGameScreen::PushScreenState(int state)
{
    return m_States.Push(state);
}

void CGameScreen::Update()
{
    const int state = GetScreenState();
    if (state == kStateCredits)
    {
        m_Credits.Update();
        return;
    }
    m_HintButton.Update();
    m_TestButton.Update();
    m_HeldItem.Update();
    m_Tutorial.Update();
    if (state != kStateHog)
        m_Inventory.Update();
    m_Arrows.Update();
    if (state == kStateNotepad)
        m_Notepad.Update();
    else
        m_NotepadButton.Update();
    m_Map.Update();
    m_Tooltip.Update();
    m_Replica.Update();
}

void CGameScreen::Draw(nf::graphics::CRenderer& renderer)
{
    switch (GetScreenState())
    {
    case kStateScene:
        m_Arrows.Draw(renderer);
        m_Inventory.Draw(renderer);
        m_Tooltip.Draw(renderer);
        m_NotepadButton.Draw(renderer);
        m_TestButton.Draw(renderer);
        break;
    case kStateSceneNoTooltip:
        m_Arrows.Draw(renderer);
        m_Inventory.Draw(renderer);
        m_NotepadButton.Draw(renderer);
        m_TestButton.Draw(renderer);
        break;
    case kStateHog:
        m_Arrows.Draw(renderer);
        m_NotepadButton.Draw(renderer);
        break;
    case kStateNotepad:
        m_Bubble.Draw(renderer);
        m_Notepad.Draw(renderer);
        m_HintButton.Draw(renderer);
        break;
    case kStateMap:
        m_Map.Draw(renderer);
        break;
    case kStateCredits:
        m_Credits.Draw(renderer);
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
    m_IdleTime.Reset();
    const int state = GetScreenState();
    if (state == kStateScene && m_Replica.OnClick())
        return true;
    if (state == kStateHog && m_MenuButton.OnClick(point))
        return true;
    if (state == kStateCredits)
        return m_Credits.OnClick(point);
    if (!m_Tutorial.FilterClick(point))
        return true;
    switch (state)
    {
    case kStateScene:
    case kStateSceneNoTooltip:
        if (m_MenuButton.OnClick(point) || m_Bubble.OnClick(point) || m_HintButton.OnClick(point))
            return true;
        if (m_NotepadButton.OnClick(point))
        {
            HideHelpObjects();
            return true;
        }
        if (m_Inventory.OnClick(point))
            return true;
        return m_TestButton.OnClick(point);
    case kStateHog:
        if (m_MenuButton.OnClick(point) || m_NotepadButton.OnClick(point) || m_Bubble.OnClick(point))
            return true;
        return !m_HogLocked && m_HintButton.OnClick(point);
    case kStateNotepad:
        if (!m_MenuButton.OnClick(point) && !m_Bubble.OnClick(point))
            m_Notepad.OnClick(point);
        return true;
    case kStateMap:
        if (!m_MenuButton.OnClick(point) && !m_Bubble.OnClick(point))
            m_Map.OnClick(point);
        return true;
    default:
        return false;
    }
}

bool CGameScreen::MoveInScene(const nf::Point& point)
{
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
        m_Tooltip.SetObject(m_Inventory.GetItemAt(point));
        return true;
    }
    const qe::CSceneView* view = GetTopView();
    return m_Arrows.OnMouseMove(view ? view->GetScene() : nullptr, point);
}

bool CGameScreen::OnMouseMove(const nf::Point& point)
{
    if (m_MenuButton.OnMouseMove(point))
        return true;
    m_Tutorial.OnMouseMove(point);
    const qe::CSceneView* view = GetTopView();
    const qe::CScene* topScene = view ? view->GetScene() : nullptr;
    switch (GetScreenState())
    {
    case kStateScene:
        m_Tooltip.SetPosition(point);
        if (m_Replica.OnMouseMove())
            return true;
        return MoveInScene(point);
    case kStateSceneNoTooltip:
        return MoveInScene(point);
    case kStateHog:
        if (m_NotepadButton.OnMouseMove(point))
            return true;
        m_Arrows.OnMouseMove(topScene, point);
        m_Bubble.OnMouseMove(point);
        if (m_HogLocked)
            return false;
        if (m_HintButton.OnMouseMove(point))
            return true;
        m_Arrows.OnMouseMove(topScene, point);
        return false;
    case kStateNotepad:
        m_Bubble.OnMouseMove(point);
        m_Notepad.OnMouseMove(point);
        return true;
    case kStateMap:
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
    m_SceneView.CopyFields(view);
    // What the pointer named belonged to the scene before; the next move names what lies under it now.
    m_Tooltip.Clear();
    m_Arrows.OnSceneOpened(view);
    const qe::CScene* scene = view.GetScene();
    m_SceneSounds.OnSceneOpened(scene ? scene->GetName().GetView() : std::string_view{});
}

void CGameScreen::HideHelpObjects()
{
    game::HideHelpObjects(m_SceneView);
}

uint32_t CGameScreen::GetStateSize() const
{
    return m_Inventory.GetStateSize() + m_HintButton.GetStateSize() + m_Notepad.GetStateSize() +
           m_NotepadButton.GetStateSize();
}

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
    const bool loaded = m_Inventory.LoadState(reader, &level) && m_HintButton.LoadState(reader) &&
                        m_Notepad.LoadState(reader) && m_NotepadButton.LoadState(reader) &&
                        m_HeldItem.LoadState(reader, level) && m_Map.LoadState(reader) && m_Tutorial.LoadState(reader);
    if (!loaded)
        return false;
    m_Arrows.LoadForLevel(level);
    return true;
}

void CGameScreen::DiscardLoadedState()
{
    m_HeldItem.Release();
    m_Inventory.Reset();
    m_HintButton.Reset();
}

IHeldItem* CGameScreen::GetHeldItem()
{
    return &m_Adapters->Held;
}

IInventory* CGameScreen::GetInventory()
{
    return &m_Adapters->Items;
}

IBubbleHelp* CGameScreen::GetBubbleHelp()
{
    return &m_Adapters->Bubble;
}

IReplicaWindow* CGameScreen::GetReplicaWindow()
{
    return &m_Adapters->Replica;
}

INotepad* CGameScreen::GetNotepad()
{
    return &m_Adapters->Journal;
}

IMap* CGameScreen::GetMap()
{
    return &m_Adapters->Places;
}

ITutorial* CGameScreen::GetTutorial()
{
    return &m_Adapters->Lessons;
}

IHintButton* CGameScreen::GetHintButton()
{
    return &m_Adapters->Hints;
}

ICredits* CGameScreen::GetCredits()
{
    return &m_Adapters->Closing;
}

INavigationArrows* CGameScreen::GetNavigationArrows()
{
    return &m_Adapters->Arrows;
}

ITooltip* CGameScreen::GetTooltip()
{
    return &m_Adapters->Names;
}

} // namespace game
