/*
 * Turns the calls made of a game window's parts into lines of text in one process-wide journal,
 * which a test reads back in order. Ordinary calls go through Note, while those of every frame or
 * move go through NoteFrame and are dropped unless asked for. A few fakes also keep some state,
 * such as the held object, the screen-state stack or the playing flag, and their answers follow
 * from it. The functions at the end install a factory that builds a set of fakes for each window,
 * gives their ownership to the returned GameParts and leaves plain pointers for the test.
 */
#include "tests/support/play/FakeGameParts.h"

#include "engine/gui/BaseWindow.h"
#include "game/play/SceneSounds.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

#include <algorithm>

namespace game::test
{

namespace
{

std::string SceneOf(const qe::CSceneView& view)
{
    // A view without a scene is written as "null", so it can still be noted.
    return view.GetScene() ? std::string(view.GetScene()->GetName().GetView()) : "null";
}

std::string PointText(const nf::Point& point)
{
    return std::to_string(point.X) + " " + std::to_string(point.Y);
}

bool Contains(const nf::Rect& rect, const nf::Point& point)
{
    // The right and bottom edges are outside: X 10 with width 5 holds 10 to 14. A rectangle of
    // zero width or height holds no point.
    return point.X >= rect.X && point.Y >= rect.Y && point.X < rect.X + rect.Width && point.Y < rect.Y + rect.Height;
}

void NoteFrame(std::string entry)
{
    // The flag is looked at when the call happens, so setting it later does not bring back earlier
    // frames.
    if (CPartsJournal::Instance().NoteFrames)
        Note(std::move(entry));
}

nf::gui::WindowPtr MakeWindow(const char* id)
{
    // The id serves both as the journal text and as the name of the window.
    Note(std::string("dialogs ") + id);
    return nf::MakeRef<nf::gui::CBaseWindow>(nf::Name(id));
}

} // namespace

CPartsJournal& CPartsJournal::Instance()
{
    // Made at the first use and shared by every test of the process. Entries and the NoteFrames
    // flag stay until they are reset, and Clear empties the entries only.
    static CPartsJournal journal;
    return journal;
}

void CPartsJournal::Note(std::string entry)
{
    m_Entries.push_back(std::move(entry));
}

std::vector<std::string> CPartsJournal::Take(std::string_view prefix)
{
    std::vector<std::string> taken;
    std::vector<std::string> kept;
    // Both lists keep the order of the calls. With the prefix "map", "map reveal" is taken and
    // "screen show" stays; an empty prefix matches every entry.
    for (std::string& entry : m_Entries)
        (std::string_view(entry).starts_with(prefix) ? taken : kept).push_back(std::move(entry));
    // The loop has moved the strings out of m_Entries, so the list must be replaced by the kept
    // ones.
    m_Entries = std::move(kept);
    return taken;
}

void Note(std::string entry)
{
    CPartsJournal::Instance().Note(std::move(entry));
}

std::string NameOf(const qe::CSceneObject* object)
{
    return object ? std::string(object->GetName()) : "null";
}

// The screen's parts.

nf::Name CFakeHeldItem::GetObjectPath() const
{
    // A held object takes precedence over Path, which counts only while Object is null.
    return Object ? Object->GetPath() : nf::Name(Path);
}

void CFakeHeldItem::Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide)
{
    // The visual is only named in the journal; just the object is kept and, if asked, hidden.
    Note("held take " + NameOf(object) + " " + NameOf(visual) + (hide ? " hide" : ""));
    Object = object;
    if (hide && object)
        object->SetFlags(qe::ObjectHidden);
}

void CFakeHeldItem::Release()
{
    // Releasing an empty hand does nothing and leaves no entry.
    if (!Object && Path.empty())
        return;
    // The note has to come before the clearing below, which would empty the path it reports.
    Note("held release " + std::string(GetObjectPath().GetView()));
    // The object is shown again whether or not Take was the one to hide it.
    if (Object)
        Object->ClearFlags(qe::ObjectHidden);
    Object = nullptr;
    Path.clear();
}

bool CFakeHeldItem::ReleaseIfHolding(const qe::CSceneObject* object)
{
    // Every attempt is noted, also one that fails. A match leaves two entries, "held release_if"
    // and then the "held release" of Release.
    Note("held release_if " + NameOf(object));
    // Without the null check, a null argument would match an empty hand, whose Object is null too.
    if (!object || Object != object)
        return false;
    Release();
    return true;
}

void CFakeInventory::AddItem(qe::CSceneObject* object, bool fly)
{
    Note("inventory add " + NameOf(object) + (fly ? " fly" : ""));
    // Nothing is filtered here: an item added twice is listed twice, and a null is kept as well.
    Items.push_back(object);
}

bool CFakeInventory::RemoveItem(qe::CSceneObject* object)
{
    Note("inventory remove " + NameOf(object));
    const auto found = std::find(Items.begin(), Items.end(), object);
    if (found == Items.end())
        return false;
    // Only the first match goes, so an item added twice needs two removals.
    Items.erase(found);
    return true;
}

void CFakeBubbleHelp::ShowCentredById(int textId)
{
    Note("bubble centred " + std::to_string(textId));
}

void CFakeBubbleHelp::ShowAnchoredById(int textId, int x, int y)
{
    Note("bubble anchored " + std::to_string(textId) + " " + std::to_string(x) + " " + std::to_string(y));
}

void CFakeReplicaWindow::Start(std::string_view textIds, std::string_view portraits)
{
    Note("replica start " + std::string(textIds) + " | " + std::string(portraits));
    Shown = true;
}

void CFakeNotepad::AddNote(std::string_view clipName, std::string_view tabId)
{
    Note("notepad add " + std::string(clipName) + " " + std::string(tabId));
}

bool CFakeMap::MarkCurrent(std::string_view sceneName)
{
    Note("map mark " + std::string(sceneName));
    // A scene that the map does not show is noted above but not marked, and the caller gets false.
    if (!Places.contains(sceneName))
        return false;
    Current.insert(std::string(sceneName));
    return true;
}

void CFakeMap::ResetCurrent(bool reset)
{
    Note(std::string("map reset ") + (reset ? "true" : "false"));
    // A call with false is only noted; the marks stay.
    if (reset)
        Current.clear();
}

void CFakeMap::SetPictureWon(int index)
{
    Note("map won " + std::to_string(index));
}

void CFakeMap::SetWorkshopScene(std::string_view sceneName)
{
    Note("map workshop " + std::string(sceneName));
}

void CFakeMap::RevealAll()
{
    Note("map reveal");
}

void CFakeTutorial::OnItemTaken(std::string_view name)
{
    Note("tutorial taken " + std::string(name));
}

void CFakeTutorial::OnItemRemoved(std::string_view name)
{
    Note("tutorial removed " + std::string(name));
}

void CFakeTutorial::OnSceneOpened(std::string_view name)
{
    Note("tutorial opened " + std::string(name));
}

void CFakeTutorial::OnSceneClosed(std::string_view name)
{
    Note("tutorial closed " + std::string(name));
}

void CFakeTutorial::Advance()
{
    Note("tutorial advance");
    // GetStep returns this counter, so each advance is visible to the caller at once.
    ++Step;
}

void CFakeTutorial::ClearNotepadFlag()
{
    Note("tutorial clear_notepad");
}

void CFakeHintButton::HideGlow()
{
    Note("hint hide_glow");
}

void CFakeHintButton::MakeReady()
{
    Note("hint ready");
}

void CFakeCredits::Start(bool newGameFollows)
{
    Note(std::string("credits start ") + (newGameFollows ? "resume" : "menu"));
}

void CFakeCredits::Resume()
{
    NoteFrame("credits resume");
}

void CFakeNavigationArrows::LoadForLevel(const qe::CLevel& level)
{
    Note("arrows load " + std::string(level.GetName().GetView()));
}

void CFakeTooltip::SetFromScene(const qe::CSceneView& view)
{
    NoteFrame("tooltip " + SceneOf(view));
}

void CFakeTooltip::Clear()
{
    NoteFrame("tooltip cleared");
}

// The screen.

void CFakeGameScreen::Init()
{
    Note("screen init");
}

void CFakeGameScreen::OnLevelStart()
{
    Note("screen level_start");
}

void CFakeGameScreen::OnShow()
{
    Note("screen show");
}

void CFakeGameScreen::Update()
{
    NoteFrame("screen update");
}

void CFakeGameScreen::Draw(nf::graphics::CRenderer& /*renderer*/)
{
    NoteFrame("screen draw");
}

bool CFakeGameScreen::OnClick(const nf::Point& point)
{
    // A click outside is noted too, without " taken". With an area at 0 0 of 100 by 50, a click at
    // 100 10 gives "screen click 100 10" and false.
    const bool taken = Contains(ClickArea, point);
    Note("screen click " + PointText(point) + (taken ? " taken" : ""));
    return taken;
}

bool CFakeGameScreen::OnMouseMove(const nf::Point& point)
{
    const bool taken = Contains(MoveArea, point);
    // The answer depends on MoveArea alone; NoteFrames decides only whether the move is written
    // down.
    NoteFrame("screen move " + PointText(point) + (taken ? " taken" : ""));
    return taken;
}

void CFakeGameScreen::OnSceneHover(const qe::CScene* scene)
{
    NoteFrame("screen hover " + (scene ? std::string(scene->GetName().GetView()) : std::string("none")));
}

void CFakeGameScreen::OnSceneOpened(qe::CSceneView& view)
{
    Note("screen scene " + SceneOf(view));
}

int CFakeGameScreen::PushScreenState(int state)
{
    // A state that is already on top is not stacked a second time, though the call is still noted.
    if (state != GetScreenState())
        m_States.push_back(state);
    Note("screen push " + std::to_string(state));
    return state;
}

void CFakeGameScreen::PopScreenState()
{
    // The lowest entry is never removed, because GetScreenState reads the back of the list and
    // needs at least one.
    if (m_States.size() > 1)
        m_States.pop_back();
    Note("screen pop");
}

bool CFakeGameScreen::SaveState(qe::CBinaryWriter& writer)
{
    Note("screen save");
    // Only the top state is written; the states below it are not saved.
    writer.WriteInt(GetScreenState());
    return !writer.HasFailed();
}

bool CFakeGameScreen::LoadState(qe::CBinaryReader& reader, qe::CLevel& /*level*/)
{
    Note("screen load");
    const int32_t state = reader.ReadInt();
    // The value is checked for a failed read and for the range from Scene to Credits, but the
    // state stack is left as it was.
    return !reader.HasFailed() && state >= ScreenState::Scene && state <= ScreenState::Credits;
}

void CFakeGameScreen::DiscardLoadedState()
{
    Note("screen discard");
}

// The window's other parts.

void CFakeMinigameManager::Clear()
{
    Note("minigames clear");
}

void CFakeMinigameManager::OnSceneOpened(qe::CSceneView& view)
{
    Note("minigames scene " + SceneOf(view));
}

void CFakeMinigameManager::Update()
{
    NoteFrame("minigames update");
}

void CFakeMinigameManager::Draw(nf::graphics::CRenderer& /*renderer*/)
{
    NoteFrame("minigames draw");
}

bool CFakeMinigameManager::OnClick(const nf::Point& point)
{
    const bool taken = Contains(ClickArea, point);
    Note("minigames click " + PointText(point) + (taken ? " taken" : ""));
    return taken;
}

bool CFakeMinigameManager::OnMouseMove(const nf::Point& point)
{
    // Moves are never consumed here, unlike clicks, which ClickArea decides.
    NoteFrame("minigames move " + PointText(point));
    return false;
}

bool CFakeMinigameManager::SaveState(qe::CBinaryWriter& writer)
{
    writer.WriteInt(0);
    return !writer.HasFailed();
}

bool CFakeMinigameManager::LoadState(qe::CBinaryReader& reader, qe::CLevel& /*level*/)
{
    // Only the count of 0 that SaveState writes is accepted; any other count or a failed read
    // gives false.
    const int32_t count = reader.ReadInt();
    return !reader.HasFailed() && count == 0;
}

void CFakeMinigameManager::DiscardLoadedState() {}

CFakeCursorKinds::CFakeCursorKinds(const IMinigameManager& /*minigames*/)
{
    // The manager is not kept. The entry only proves that one was passed in.
    Note("cursor manager set");
}

void CFakeCursorKinds::Update(qe::CSceneView& view)
{
    NoteFrame("cursor update " + SceneOf(view));
}

void CFakeCursorKinds::OnSceneChanged(qe::CSceneView& view)
{
    Note("cursor scene " + SceneOf(view));
}

void CFakeCutscenePlayer::Play(std::string_view id)
{
    Note("cutscene play " + std::string(id));
    // An empty Known lets every id play. With only "intro" in it, Play("outro") is noted but sets
    // Playing to false, even if another cutscene was playing.
    Playing = Known.empty() || Known.contains(id);
}

void CFakeCutscenePlayer::Stop()
{
    Note("cutscene stop");
    // Finish ends the playing as well but leaves no entry, so a test can tell a natural end from a
    // stop.
    Playing = false;
}

void CFakeCutscenePlayer::Update()
{
    NoteFrame("cutscene update");
}

void CFakeCutscenePlayer::Render(nf::graphics::CRenderer& /*renderer*/)
{
    NoteFrame("cutscene render");
}

bool CFakeCutscenePlayer::OnClick(const nf::Point& point)
{
    // While a cutscene plays, each click is noted and consumed; otherwise it passes through
    // without a trace.
    if (Playing)
        Note("cutscene click " + PointText(point));
    return Playing;
}

bool CFakeCutscenePlayer::OnMouseMove(const nf::Point& /*point*/)
{
    return Playing;
}

nf::gui::WindowPtr CFakeDialogs::CreateOptionsWindow()
{
    // Returning here keeps both the open flag and the journal untouched when no window is made.
    if (MakesNone)
        return nullptr;
    // The flag stays set until ClearOptionsWindowOpen; nothing here clears it when the window goes
    // away.
    OptionsOpen = true;
    return MakeWindow("options");
}

nf::gui::WindowPtr CFakeDialogs::CreateTutorialModeWindow()
{
    return MakesNone ? nullptr : MakeWindow("tutorial_mode");
}

nf::gui::WindowPtr CFakeDialogs::CreateTeaWindow()
{
    return MakesNone ? nullptr : MakeWindow("tea");
}

nf::gui::WindowPtr CFakeDialogs::CreateMainMenuWindow()
{
    return MakesNone ? nullptr : MakeWindow("main_menu");
}

void CFakeDialogs::ClearOptionsWindowOpen()
{
    Note("dialogs clear_options_open");
    OptionsOpen = false;
}

namespace
{

/// The fakes of a new window, with the minigame manager that `makeMinigames` makes for its screen.
template <typename MakeMinigames>
GameParts MakeFakeParts(FakeParts& parts, MakeMinigames makeMinigames)
{
    GameParts made;
    auto screen = std::make_unique<CFakeGameScreen>();
    // The order matters: makeMinigames may link the manager to members of the screen, and the
    // cursor kinds take a reference to the manager.
    std::unique_ptr<IMinigameManager> minigames = makeMinigames(*screen);
    auto cursors = std::make_unique<CFakeCursorKinds>(*minigames);
    auto cutscenes = std::make_unique<CFakeCutscenePlayer>();
    auto dialogs = std::make_unique<CFakeDialogs>();
    // The plain pointers must be read before the moves below empty the owners. The cast gives null
    // when the manager is not the fake one. The whole struct is overwritten, so it describes the
    // newest window only.
    parts = {dynamic_cast<CFakeMinigameManager*>(minigames.get()), cursors.get(), screen.get(), cutscenes.get(),
             dialogs.get()};
    made.MinigameManager = std::move(minigames);
    made.CursorKinds = std::move(cursors);
    made.GameScreen = std::move(screen);
    made.CutscenePlayer = std::move(cutscenes);
    made.BackgroundSounds = std::make_unique<CFakeBackgroundSounds>();
    made.Dialogs = std::move(dialogs);
    return made;
}

} // namespace

std::unique_ptr<CMinigameManager> MakeGameMinigames(CFakeGameScreen& screen)
{
    return std::make_unique<CMinigameManager>(
        MinigameLinks{screen.HogScreen, screen.Tutorial, GetAudioManagerScreenAudio()});
}

void UseFakeParts(FakeParts& parts)
{
    // The factory keeps a reference to parts and runs for each new window, so parts must live as
    // long as windows can be made.
    SetGamePartsFactory([&parts](CGameWindow& /*window*/) {
        return MakeFakeParts(parts,
                             [](CFakeGameScreen& /*screen*/) { return std::make_unique<CFakeMinigameManager>(); });
    });
}

void UseFakePartsWithGameMinigames(FakeParts& parts, CMinigameManager*& minigames)
{
    SetGamePartsFactory([&parts, &minigames](CGameWindow& /*window*/) {
        return MakeFakeParts(parts, [&minigames](CFakeGameScreen& screen) {
            std::unique_ptr<CMinigameManager> real = MakeGameMinigames(screen);
            // The pointer is taken while its own type is still known, since MakeFakeParts holds
            // the manager through its interface. It does not own the manager, and each new window
            // replaces it.
            minigames = real.get();
            return real;
        });
    });
}

} // namespace game::test
