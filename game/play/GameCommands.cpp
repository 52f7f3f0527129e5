/*
 * Carries out the script commands that act on the game's window, its screen parts and its scene. A
 * registered factory builds a command object from a script record, and the constructor does the
 * work at once, so making a command is running it. One-step commands call SetFinished before
 * anything else, so that each early return leaves them finished; dialog and cut_scene wait in
 * Update until the screen or the window reports the end. The shared base copies the record's
 * values and reaches the screen's parts through the window, giving null without one.
 */
#include "game/play/GameCommands.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "game/play/GameWindow.h"
#include "quest/CommandRegistry.h"
#include "quest/Level.h"
#include "quest/Scene.h"

#include <array>
#include <limits>
#include <string>

namespace game
{

namespace
{

// The size of the value array; say_bubble, with a text id and two coordinates, fills it.
constexpr uint32_t kMaxArguments = 3;
constexpr int kMapPictureCount = 7;

/// The positional values of a command's record, as far as it has them.
struct Arguments
{
    // Count keeps the record's real number even when values are dropped: five values give Count 5
    // and three filled strings, so Has(3) is false. Values that the record lacks stay empty
    // strings.
    explicit Arguments(const qe::CommandNodeView& node) : Count(node.GetArgumentCount())
    {
        for (uint32_t index = 0; index < Count && index < kMaxArguments; ++index)
            Values[index] = std::string(node.GetArgumentValue(index));
    }

    uint32_t Count;
    std::array<std::string, kMaxArguments> Values;
};

/// A game command: the window it runs in, which is its context, and the screen's parts it acts on. Without a game
/// window for its context (a level made outside the game), a command acts on nothing but its scene.
class CGameCommand : public qe::CCommandBase
{
public:
    CGameCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CCommandBase(scene, context), m_Arguments(node)
    {
    }

protected:
    // Null both without a window and when the context's window is of another class, so callers
    // test one pointer for both cases.
    CGameWindow* Window() const { return dynamic_cast<CGameWindow*>(GetGameWindow()); }
    IGameScreen* Screen() const { return Window() ? &Window()->GetGameScreen() : nullptr; }
    template <typename Part>
    Part* Get(Part& (IGameScreen::*accessor)()) const
    {
        IGameScreen* screen = Screen();
        return screen ? &(screen->*accessor)() : nullptr;
    }
    ITutorial* Tutorial() const { return Get(&IGameScreen::GetTutorial); }
    // Searches just the command's own scene; a command without a scene finds nothing.
    qe::CSceneObject* FindInScene(const std::string& name) const
    {
        return GetScene() ? GetScene()->FindObject(nf::Name(name)) : nullptr;
    }

    // The index must be below kMaxArguments, as the array access is unchecked. A value the record
    // did not have reads as empty.
    const std::string& Value(uint32_t index) const { return m_Arguments.Values[index]; }
    // An exact match, not a minimum: extra values make a record as unfit as missing ones.
    bool Has(uint32_t count) const { return m_Arguments.Count == count; }

private:
    Arguments m_Arguments;
};

void ShowObjectNotFound(const std::string& name)
{
    nf::core::ShowMessageBoxFormat("Error", "Object not found '%s'.", name.c_str());
}

// Starts the character's lines and holds the command open until the replica window is gone. A
// record without exactly two values, or a context without a screen, finishes it in the
// constructor.
class CDialogCommand final : public CGameCommand
{
public:
    CDialogCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        IReplicaWindow* replica = Get(&IGameScreen::GetReplicaWindow);
        if (!Has(2) || !replica)
        {
            SetFinished();
            return;
        }
        // The record gives the portraits first and the text ids second, the reverse of Start's
        // parameters.
        replica->Start(Value(1), Value(0));
    }

    void Update() override
    {
        // The window fades in during the screen's update, after the scripts': the first look comes too early.
        if (!std::exchange(m_Looked, true))
            return;
        const IGameScreen* screen = Screen();
        // A screen that is no longer there also ends the command, so the wait cannot outlast it.
        if (!screen || !screen->IsReplicaShown())
            SetFinished();
    }

private:
    bool m_Looked = false;
};

// Moves an object of the command's scene into the inventory. The object is looked up first, so a
// wrong name shows a message and changes nothing.
class CTakeCommand final : public CGameCommand
{
public:
    CTakeCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (!Has(1))
            return;
        qe::CSceneObject* object = FindInScene(Value(0));
        if (!object)
        {
            ShowObjectNotFound(Value(0));
            return;
        }
        if (IInventory* inventory = Get(&IGameScreen::GetInventory))
            inventory->AddItem(object, true);
        if (ITutorial* tutorial = Tutorial())
            tutorial->OnItemTaken(object->GetName());
        // Hidden last, after the inventory and the tutorial have been given it. The object stays
        // in its scene and only gets the flag.
        object->SetFlags(qe::ObjectHidden);
    }
};

class CSayBubbleCommand final : public CGameCommand
{
public:
    CSayBubbleCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        // The record holds the text id, then x and y: values 12, 300 and 200 show text 12 anchored
        // at (300, 200).
        if (IBubbleHelp* bubble = Get(&IGameScreen::GetBubbleHelp); bubble && Has(3))
        {
            bubble->ShowAnchoredById(ParseCommandNumber(Value(0)), ParseCommandNumber(Value(1)),
                                     ParseCommandNumber(Value(2)));
        }
    }
};

class CSayCommand final : public CGameCommand
{
public:
    CSayCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (IBubbleHelp* bubble = Get(&IGameScreen::GetBubbleHelp); bubble && Has(1))
            bubble->ShowCentredById(ParseCommandNumber(Value(0)));
    }
};

class CAddNoteCommand final : public CGameCommand
{
public:
    CAddNoteCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (!Has(1))
            return;
        if (INotepad* notepad = Get(&IGameScreen::GetNotepad))
            notepad->AddNote(Value(0), "notes");
        // This one note also brings up the tutorial mode window, after the note itself has been
        // added. The test needs only the window and does not depend on the notepad.
        if (Value(0) == "note_castle" && Window())
            Window()->ShowTutorialModeWindow();
    }
};

class CHogToggleCommand final : public CGameCommand
{
public:
    CHogToggleCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        // One or two values are accepted, and the first names the object.
        if (!Has(1) && !Has(2))
            return;
        // The flag is flipped, not set, so running the command twice on an object brings back its
        // earlier state.
        if (qe::CSceneObject* object = FindObject(Value(0)))
            object->ToggleFlags(qe::ObjectInactive);
    }
};

// Starts a cutscene and stays unfinished while the window plays it. The constructor does not call
// SetFinished, unlike the one-step commands, because that would end the wait before it began.
class CCutSceneCommand final : public CGameCommand
{
public:
    CCutSceneCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        // Even a cutscene that plays nothing ends the command at its next update, not here.
        if (Window())
            Window()->PlayCutscene(Value(0).c_str());
    }

    void Update() override
    {
        // Without a game window nothing was started, so the first update finishes the command.
        if (!Window() || !Window()->IsCutscenePlaying())
            SetFinished();
    }
};

// Takes an object away from the player, wherever it is carried: the inventory is asked first, the
// pointer only if the inventory did not hold it. An object that is not found ends in the same
// warning as one that is in neither place.
class CRemoveCommand final : public CGameCommand
{
public:
    CRemoveCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (!Has(1))
            return;
        qe::CSceneObject* object = Find(Value(0));
        bool removed = false;
        if (object)
        {
            IInventory* inventory = Get(&IGameScreen::GetInventory);
            removed = inventory && inventory->RemoveItem(object);
            // The tutorial is told as soon as the object is found, whether or not the inventory
            // gave it up, and before the held item is asked to release it.
            if (ITutorial* tutorial = Tutorial())
                tutorial->OnItemRemoved(object->GetName());
            IHeldItem* held = Get(&IGameScreen::GetHeldItem);
            if (!removed)
                removed = held && held->ReleaseIfHolding(object);
        }
        if (!removed)
        {
            nf::core::ShowMessageBoxFormat(
                "Warning", "Remove command failed. Object '%s' is not in inventory or cursor.", Value(0).c_str());
        }
    }

private:
    // Accepts a plain object name or a scene and an object joined by a slash. The split is at the
    // first slash: "attic/key" looks for "key" in the scene "attic", and "a/b/c" for "b/c" in "a".
    // A missing level, scene or object gives null.
    qe::CSceneObject* Find(const std::string& value) const
    {
        const size_t slash = value.find('/');
        if (slash == std::string::npos)
            return FindObject(value);
        qe::CLevel* level = GetScene() ? GetScene()->GetLevel() : nullptr;
        qe::CScene* scene = level ? level->FindScene(nf::Name(std::string_view(value).substr(0, slash))) : nullptr;
        return scene ? scene->FindObject(nf::Name(std::string_view(value).substr(slash + 1))) : nullptr;
    }
};

class COpenSceneCommand final : public CGameCommand
{
public:
    COpenSceneCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (!Has(1) || !Window())
            return;
        const std::string& name = Value(0);
        // Scenes whose names start with "HOG_" leave the map's current place as it was. The
        // comparison is case-sensitive.
        if (!name.starts_with("HOG_"))
        {
            if (IMap* map = Get(&IGameScreen::GetMap))
            {
                // The first MarkCurrent tells whether the map has the scene, and that answer goes
                // to ResetCurrent. The second call marks the scene again after the reset.
                map->ResetCurrent(map->MarkCurrent(name));
                map->MarkCurrent(name);
            }
        }
        // The tutorial hears of the scene before the stack opens it, and the hint's glow is hidden
        // after that.
        if (ITutorial* tutorial = Tutorial())
            tutorial->OnSceneOpened(name);
        Window()->GetSceneStack().OpenSceneByName(name);
        if (IHintButton* hint = Get(&IGameScreen::GetHintButton))
            hint->HideGlow();
    }
};

class CCloseMinisceneCommand final : public CGameCommand
{
public:
    CCloseMinisceneCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (!Has(1) || !Window())
            return;
        // The tutorial is told first, while the stack has not yet been asked to close the scene.
        if (ITutorial* tutorial = Tutorial())
            tutorial->OnSceneClosed(Value(0));
        Window()->GetSceneStack().CloseSceneByName(Value(0));
    }
};

class CCompleteLevelCommand final : public CGameCommand
{
public:
    CCompleteLevelCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (Window())
            Window()->CompleteLevel();
    }
};

// Puts an object on the pointer. The second value names the object and the first the picture shown
// for it; an empty first value shows the object itself. Both are looked up before Take, so a wrong
// name leaves the held item alone.
class CTakeToCursorCommand final : public CGameCommand
{
public:
    CTakeToCursorCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (!Has(2))
            return;
        qe::CSceneObject* object = FindInScene(Value(1));
        if (!object)
        {
            ShowObjectNotFound(Value(1));
            return;
        }
        qe::CSceneObject* visual = object;
        if (!Value(0).empty())
        {
            visual = FindInScene(Value(0));
            if (!visual)
            {
                ShowObjectNotFound(Value(0));
                return;
            }
        }
        // The last argument hides the object in its scene while it is held.
        if (IHeldItem* held = Get(&IGameScreen::GetHeldItem))
            held->Take(object, visual, true);
    }
};

class CCloseCaptureCommand final : public CGameCommand
{
public:
    CCloseCaptureCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (!Has(1))
            return;
        const int index = ParseCommandNumber(Value(0));
        // Valid indices run from 0 to 6; 7 or -1 is logged and never reaches the map.
        if (index < 0 || index >= kMapPictureCount)
        {
            nf::core::LogWarning("game", "close_capture: there is no map picture %d.", index);
            return;
        }
        if (IMap* map = Get(&IGameScreen::GetMap))
            map->SetPictureWon(index);
    }
};

class CTeaCommand final : public CGameCommand
{
public:
    CTeaCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CGameCommand(node, scene, context)
    {
        SetFinished();
        if (Window())
            Window()->ShowTeaWindow();
    }
};

// Gives the registry one uniform way to build any command class. Command needs the three-parameter
// constructor and must derive from CCommandBase; since that constructor acts at once, the factory
// should be called only when the command is due.
template <typename Command>
qe::CommandFactory MakeFactory()
{
    return [](const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context) {
        return std::unique_ptr<qe::CCommandBase>(std::make_unique<Command>(node, scene, context));
    };
}

} // namespace

// Reads "-12" as -12 and "12abc" as 12. Leading spaces are not skipped, so " 5" gives 0.
int ParseCommandNumber(std::string_view text)
{
    size_t position = 0;
    bool negative = false;
    // The increment steps over the sign, whether plus or minus, so the loop starts at the first
    // digit.
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        negative = text[position++] == '-';
    int64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position)
    {
        // The range is checked after each digit, so the 64-bit value cannot overflow however long
        // the text is. "2147483648" stops here and returns the largest int; with a minus sign it
        // returns the smallest.
        value = value * 10 + (text[position] - '0');
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

// Taking the registry as a parameter lets a caller fill one other than the process's own.
void RegisterGameCommands(qe::CCommandRegistry& registry)
{
    registry.Register("dialog", MakeFactory<CDialogCommand>());
    registry.Register("take", MakeFactory<CTakeCommand>());
    registry.Register("say_bubble", MakeFactory<CSayBubbleCommand>());
    registry.Register("say", MakeFactory<CSayCommand>());
    registry.Register("add_note", MakeFactory<CAddNoteCommand>());
    registry.Register("hog_toggle", MakeFactory<CHogToggleCommand>());
    registry.Register("cut_scene", MakeFactory<CCutSceneCommand>());
    registry.Register("remove", MakeFactory<CRemoveCommand>());
    registry.Register("open_scene", MakeFactory<COpenSceneCommand>());
    registry.Register("close_miniscene", MakeFactory<CCloseMinisceneCommand>());
    registry.Register("complete_level", MakeFactory<CCompleteLevelCommand>());
    registry.Register("take_to_cursor", MakeFactory<CTakeToCursorCommand>());
    registry.Register("close_capture", MakeFactory<CCloseCaptureCommand>());
    registry.Register("tea", MakeFactory<CTeaCommand>());
}

void RegisterGameCommands()
{
    RegisterGameCommands(qe::CCommandRegistry::Instance());
}

} // namespace game
