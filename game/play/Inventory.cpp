/*
 * Keeps the collected objects in a row of cells, filled from slot 0 without gaps, so m_Count is
 * both the number of items and the first free slot. AddItem appends and may start a flight with a
 * particle trail; RemoveItem closes the gap and records what the sliding animation needs. The
 * cells refer to scene objects by pointer, so saving writes their paths and loading looks them up
 * in the level again. An item taken onto the pointer stays in its cell until RemoveItem is called.
 */
#include "game/play/Inventory.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

#include <vector>

namespace game
{

namespace
{

using nf::Point;
using nf::Vector2;

constexpr const char* kTrail = "04_03_wagon_steam03";
constexpr uint16_t kObjectHidden = 2;
constexpr int kEmissionHeld = nf::misc::ParticleEmissionHeld;

int32_t Now()
{
    return nf::core::CTimeManager::Instance().GetTime();
}

// Reports a missing texture and still returns null, so callers have to test the result before
// using it.
nf::graphics::CTextureHandle* LoadImage(const char* name)
{
    nf::graphics::CTextureHandle* image = nf::graphics::CTextureManager::Instance().FindTexture(name);
    if (!image)
        nf::core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", name);
    return image;
}

/// The length of "scene/object" before the record's 87 characters cut it.
size_t GetFullPathLength(const qe::CSceneObject& object)
{
    return (object.GetScene() ? object.GetScene()->GetName().GetLength() : 0) + 1 + object.GetName().size();
}

} // namespace

CInventory::CInventory(IHeldItem& heldItem, ISceneStack& sceneStack, ITutorial& tutorial)
    : m_HeldItem(heldItem), m_SceneStack(sceneStack), m_Tutorial(tutorial)
{
    // X belongs to the slot and not to the item: it is set here once, and adding, removing or
    // resetting items leaves it alone.
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_Cells[static_cast<size_t>(slot)].X = 100 + kCellPitch * slot;
    m_LeftImage = LoadImage("gui_button_left");
    m_RightImage = LoadImage("gui_button_right");
    m_LeftFrameWidth = m_LeftImage ? m_LeftImage->GetWidth() / 4 : 0;
    m_RightFrameWidth = m_RightImage ? m_RightImage->GetWidth() / 4 : 0;
    const char* lockClips[] = {"guifx_unlock", "guifx_lock"};
    for (size_t index = 0; index < m_LockClips.size(); ++index)
    {
        if (!m_LockClips[index].Load(lockClips[index], true))
            nf::core::ShowMessageBoxFormat("Error", "Can't load clip '%s'.", lockClips[index]);
    }
    m_PanelImage = LoadImage("gui_progress");
    bool trailMissing = false;
    for (FlyEffect& effect : m_Effects)
        trailMissing |= !effect.Emitter.Load(nf::Name(kTrail));
    if (trailMissing)
        nf::core::LogError("game", "The inventory's trail particles '%s' are not declared.", kTrail);
}

void CInventory::AddItem(qe::CSceneObject* object, bool fly)
{
    if (!object)
        return;
    if (m_Count >= kSlotCount)
    {
        nf::core::ShowMessageBox("Error", "No free cells left in inventory.");
        return;
    }
    // Only logged: the item is still added and can be used in play.
    if (GetFullPathLength(*object) > nf::Name::kMaxLength)
    {
        nf::core::LogError("game",
                           "The inventory item '%s' has a path of more than %zu characters: it cannot be saved.",
                           std::string(object->GetName()).c_str(), nf::Name::kMaxLength);
    }
    InventoryCell& cell = m_Cells[static_cast<size_t>(m_Count)];
    cell.Object = object;
    cell.Visual = GetVisual(object);
    cell.Flying = fly;
    // Any value but -1 tells TakeChanged that the contents changed.
    m_ChangeMark = 1;
    if (fly)
    {
        FlyEffect& effect = NextEffect();
        effect.Carried = object;
        // The object itself may be hidden in its scene, and has to be visible while it flies.
        object->ClearFlags(kObjectHidden);
        // The held flag is taken off before the restart, so that the trail emits again if the
        // emitter was stopped earlier.
        effect.Emitter.SetFlags(effect.Emitter.GetFlags() & ~kEmissionHeld);
        effect.Emitter.Restart();
        // Stays empty for other object types and for a group without a visual; the effect then
        // keeps the position it had.
        std::optional<Vector2> start;
        switch (object->GetType())
        {
        case qe::SceneObjectImage:
        case qe::SceneObjectClip:
            start = object->GetPosition();
            break;
        case qe::SceneObjectGroup:
            if (cell.Visual)
                start = cell.Visual->GetPosition();
            break;
        default:
            break;
        }
        if (start)
        {
            // Object positions are in scene coordinates and the trail's are on the screen. With no
            // view open the position is used unconverted.
            const qe::CSceneView* view = m_SceneStack.FindTopView();
            effect.Position = view ? view->SceneToScreen(*start) : *start;
        }
    }
    ++m_Count;
}

bool CInventory::RemoveItem(qe::CSceneObject* object)
{
    int slot = -1;
    for (int index = 0; index < m_Count; ++index)
    {
        if (m_Cells[static_cast<size_t>(index)].Object == object)
        {
            slot = index;
            break;
        }
    }
    if (slot < 0 || !object)
        return false;
    // Released before the cells change, so the pointer does not go on holding an item that has
    // left the bar.
    if (m_HeldItem.GetObject() == object)
        m_HeldItem.Release();
    // The items after the slot move down one by one; the last filled slot is emptied, also in a full bar.
    for (int index = slot; index + 1 < m_Count; ++index)
    {
        InventoryCell& to = m_Cells[static_cast<size_t>(index)];
        const InventoryCell& from = m_Cells[static_cast<size_t>(index + 1)];
        to.Object = from.Object;
        to.Visual = from.Visual;
        to.Flying = from.Flying;
    }
    InventoryCell& last = m_Cells[static_cast<size_t>(m_Count - 1)];
    last.Object = nullptr;
    last.Visual = nullptr;
    last.Flying = false;
    // The slot serves as the change mark too; slot 0 also counts, because only -1 means no change.
    m_ChangeMark = slot;
    m_RemovedSlot = slot;
    --m_Count;
    // Uses the count after the removal. If kVisibleCount were 7, going from 10 items to 9 with
    // m_FirstVisible at 3 leaves 6 from there on, so the row shifts right to fill the window; with
    // m_FirstVisible at 0 it shifts left.
    m_RemovalMode =
        m_Count - m_FirstVisible < kVisibleCount && m_Count >= kVisibleCount ? RemovalShiftRight : RemovalShiftLeft;
    m_RemovalX = 0;
    m_RemovalStart = Now();
    return true;
}

// What is drawn for an item: the object itself, or for a group its child "__inv". A group without
// that child gives null after a message, so a cell can hold an object and no visual.
qe::CSceneObject* CInventory::GetVisual(qe::CSceneObject* object) const
{
    if (!object || object->GetType() != qe::SceneObjectGroup)
        return object;
    qe::CSceneObject* visual = static_cast<qe::CGroupObject*>(object)->FindChild(nf::Name("__inv"));
    if (!visual)
    {
        nf::core::ShowMessageBoxFormat("Error", "__inv state is not found in group '%s'.",
                                       std::string(object->GetName()).c_str());
    }
    return visual;
}

qe::CSceneObject* CInventory::GetItem(int slot) const
{
    // Checked against all slots and not m_Count: an empty cell already gives null.
    return slot >= 0 && slot < kSlotCount ? m_Cells[static_cast<size_t>(slot)].Object : nullptr;
}

qe::CSceneObject* CInventory::GetItemAt(const Point& point) const
{
    return GetItem(FindCellAt(point));
}

// Reports a change once: reading it clears the mark until the next AddItem or RemoveItem.
bool CInventory::TakeChanged()
{
    if (m_ChangeMark == -1)
        return false;
    m_ChangeMark = -1;
    return true;
}

void CInventory::Reset()
{
    m_NextEffect = 0;
    m_ScrollOffset = 0;
    m_FirstVisible = 0;
    m_Count = 0;
    for (InventoryCell& cell : m_Cells)
    {
        cell.Object = nullptr;
        cell.Visual = nullptr;
        cell.Flying = false;
    }
    for (FlyEffect& effect : m_Effects)
        effect.Carried = nullptr;
}

// Writes the count, then one path per item in slot order, as LoadState reads them. Each slot below
// m_Count must hold an object, since its path is read without a test.
void CInventory::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt(m_Count);
    for (int slot = 0; slot < m_Count; ++slot)
        WriteSavedName(writer, m_Cells[static_cast<size_t>(slot)].Object->GetPath().GetView());
}

bool CInventory::LoadState(qe::CBinaryReader& reader, qe::CLevel* level)
{
    const int32_t count = reader.ReadInt();
    // The upper bound also keeps the later writes to m_Cells within the array.
    if (reader.HasFailed() || count < 0 || count > kSlotCount)
    {
        nf::core::LogError("game", "The saved inventory holds %d items.", count);
        return false;
    }
    // Everything is read and looked up here first, so a damaged name or an unknown object returns
    // false with the current inventory untouched.
    std::vector<std::pair<qe::CSceneObject*, qe::CSceneObject*>> items;
    for (int32_t index = 0; index < count; ++index)
    {
        const std::optional<nf::Name> path = ReadSavedName(reader);
        if (!path)
        {
            nf::core::LogError("game", "The saved inventory's item %d has a damaged name.", index);
            return false;
        }
        // Without a level the first item fails, while an empty saved inventory still loads.
        qe::CSceneObject* object = level ? level->FindObject(*path) : nullptr;
        if (!object)
        {
            nf::core::LogError("game", "The saved inventory's item '%s' is not in the level.", path->GetText());
            return false;
        }
        items.emplace_back(object, GetVisual(object));
    }
    // Also clears Flying, so loaded items sit in their cells at once, with no flight.
    Reset();
    for (size_t slot = 0; slot < items.size(); ++slot)
    {
        m_Cells[slot].Object = items[slot].first;
        m_Cells[slot].Visual = items[slot].second;
    }
    m_Count = count;
    return true;
}

void CInventory::TakeItem(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    // Remembered before the release, because the test below needs it: choosing the slot of the
    // held item puts it back and does not take it up again.
    qe::CSceneObject* held = m_HeldItem.GetObject();
    if (held && Holds(held))
        m_HeldItem.Release();
    const InventoryCell& cell = m_Cells[static_cast<size_t>(slot)];
    if (cell.Object && cell.Object != held)
        m_HeldItem.Take(cell.Object, cell.Visual, false);
}

// Looks through all cells, the empty ones included, so null would match an empty cell; TakeItem
// therefore tests for null first.
bool CInventory::Holds(const qe::CSceneObject* object) const
{
    for (const InventoryCell& cell : m_Cells)
    {
        if (cell.Object == object)
            return true;
    }
    return false;
}

} // namespace game
