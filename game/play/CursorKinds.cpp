/*
 * Turns what a scene reports under the pointer into a cursor id and sets it in the shared cursor
 * manager. Update reads the hover code, object and target scene, and PickCursor maps them to an id
 * without changing any state. The constructor registers the table of kinds first, so that the
 * manager knows these ids.
 */
#include "game/play/CursorKinds.h"

#include "engine/gui/CursorManager.h"
#include "quest/HintTracker.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

#include <array>
#include <string_view>

namespace game
{

namespace
{

/// Exit areas that lead into a hidden-object scene or a close view look, rather than walk.
constexpr std::array<std::string_view, 3> kLookingExits = {"area_HOG", "Kotel_area", "polka_area"};
// Differs from the game's ids 0 to 3 and the engine's 100 and 101, so it cannot be taken for a
// cursor.
constexpr int32_t kUnchanged = -1;

} // namespace

nf::gui::CursorTable CCursorKinds::MakeCursorTable()
{
    struct Kind
    {
        int32_t Id;
        const char* Pointer;
        const char* Icon;
    };
    static constexpr Kind kKinds[] = {
        {kCursorExit, "gui_cursors_pointer_item", "gui_cursors_icon_gear"},
        {kCursorUseItem, "gui_cursors_pointer_gear", "gui_cursors_icon_gear_anim"},
        {kCursorLook, "gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
        {kCursorPuzzle, "gui_cursors_magnifier_puzzle", "gui_cursors_icon_puzzle"},
    };
    nf::gui::CursorTable table;
    for (const Kind& kind : kKinds)
        table.Add({kind.Id, nf::Name(kind.Pointer), nf::Name(kind.Icon), {}});
    return table;
}

CCursorKinds::CCursorKinds(const IMinigameManager& minigames) : m_Minigames(minigames)
{
    // The cursor manager is shared by the process, so a second instance must not add the same ids
    // again.
    static bool added = false;
    if (added)
        return;
    added = true;
    nf::gui::CCursorManager::Instance().AddCursors(MakeCursorTable());
}

int32_t CCursorKinds::PickCursor(int code, std::string_view objectName, const qe::CScene* target) const
{
    switch (code)
    {
    case qe::CHintTracker::HoverNothing:
        return nf::gui::kCursorPointer;
    case qe::CHintTracker::HoverOtherItem:
        return kCursorLook;
    case qe::CHintTracker::HoverHeldItem:
        return kCursorUseItem;
    case qe::CHintTracker::HoverNoItem:
        return nf::gui::kCursorHand;
    case qe::CHintTracker::HoverScene:
        // Only a full match counts: "area_HOG" gives the look cursor, while a longer name that
        // starts with it gives the exit cursor.
        for (const std::string_view name : kLookingExits)
        {
            if (objectName == name)
                return kCursorLook;
        }
        return kCursorExit;
    case qe::CHintTracker::HoverMiniscene:
        return m_Minigames.IsActiveMinigameScene(target) ? kCursorPuzzle : kCursorLook;
    default:
        return kUnchanged;
    }
}

void CCursorKinds::Update(qe::CSceneView& view)
{
    const qe::CScene* scene = view.GetScene();
    if (!scene)
        return;
    qe::CSceneObject* object = nullptr;
    const int code = scene->GetHoverObject(&object);
    // With no object the name is empty, which matches none of the looking exits.
    const int32_t cursor = PickCursor(code, object ? object->GetName() : std::string_view(), scene->GetHoverScene());
    // An unknown code leaves the cursor that was set before.
    if (cursor != kUnchanged)
        nf::gui::CCursorManager::Instance().SetCursor(cursor);
}

} // namespace game
