/*
 * Runs the corner hint button as a cycle of three states: a click takes it from ready to applying,
 * and Update times that out into recharging and then back to ready. The search for a target runs
 * while the applying state is being entered, so a search that fails or ends at an exit leaves the
 * button ready and costs no recharge. The target and the inventory item are raw pointers kept
 * between frames; going back to ready clears them, and so does an inventory change while an item
 * is held. The state also picks which of four clips is drawn under the two glows.
 */
#include "game/play/HintButton.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/CursorTable.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ProfileManager.h"
#include "game/play/Inventory.h"
#include "game/play/SceneSounds.h"
#include "quest/BinaryStream.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

namespace game
{

namespace
{

constexpr uint32_t kMiniscene = 2;
// The constructor reads this table with the index it uses for m_StateClips, and GetClipIndex
// returns positions in it, so order and length must match both.
constexpr const char* kStateClipNames[] = {"hint_normal", "hint_normal_over", "hint_normal_apply",
                                           "hint_normal_refreshing"};

void LoadClip(nf::misc::CClip& clip, const char* name)
{
    if (!clip.Load(name, true))
        nf::core::ShowMessageBoxFormat("Error", "Can't load clip '%s'.", name);
}

/// Where the glow goes on the target, in scene coordinates.
nf::Vector2 GetGlowPoint(const qe::CSceneObject& target)
{
    if (target.GetType() != qe::SceneObjectGroup)
        return target.GetPosition();
    // A group glows at its clickable child; with no such child the glow falls back to a default
    // point.
    const qe::CSceneObject* child = static_cast<const qe::CGroupObject&>(target).FindClickableChild();
    return child ? child->GetPosition() : nf::Vector2();
}

} // namespace

// The five collaborators are kept as references, so they must outlive the button.
CHintButton::CHintButton(ISceneStack& sceneStack, CInventory& inventory, ITutorial& tutorial, const INotepad& notepad,
                         IScreenAudio& audio)
    : m_SceneStack(sceneStack), m_Inventory(inventory), m_Tutorial(tutorial), m_Notepad(notepad), m_Audio(audio)
{
    for (size_t index = 0; index < m_StateClips.size(); ++index)
        LoadClip(m_StateClips[index], kStateClipNames[index]);
    LoadClip(m_TargetGlow, "hint_glow");
    LoadClip(m_ItemGlow, "hint_glow");
}

void CHintButton::Layout()
{
    for (nf::misc::CClip& clip : m_StateClips)
    {
        // A clip's position is its centre. On the 1024 by 768 screen a clip of 100 by 120 goes to
        // (974, 708), which puts its edges on the screen's corner.
        const nf::Vector2 size = clip.GetDeclaredSize();
        clip.SetSize(size);
        clip.SetPosition(nf::Vector2(kScreenWidth - size.X / 2, kScreenHeight - size.Y / 2));
    }
    // The width leaves out the last 12 pixels at the right edge: x runs from 929 to 1012.
    m_Area = nf::Rect(kScreenWidth - 95, kScreenHeight - 122, 95 - 12, 122);
}

void CHintButton::SetState(int32_t state)
{
    // An exit also gives false, but its glow has been set by then: it shows while the button stays
    // ready for another click.
    if (state == StateApplying && !FindTarget())
        return;
    if (state == StateReady)
    {
        m_Inventory.Open(false);
        // Only a click sets this flag, so a level start or MakeReady with no click before it makes
        // no sound.
        if (m_HintAsked)
        {
            PlaySound("hint_done");
            m_HintAsked = false;
        }
        ClearTarget();
    }
    m_State = state;
    m_Elapsed = 0;
    RestartStateClip();
}

// Tries four searches in order and takes the first match: an object with an empty item path, an
// object for an inventory item, an exit with an empty path, an exit for an item. Within the
// inventory the lowest slot wins.
bool CHintButton::FindTarget()
{
    const int32_t itemCount = m_Inventory.GetCount();
    for (;;)
    {
        const qe::CSceneView* view = m_SceneStack.FindTopView();
        qe::CScene* scene = view ? view->GetScene() : nullptr;
        if (!scene || (scene->GetLevel() && scene->GetLevel()->IsBusy()))
            return false;

        qe::CSceneObject* target = scene->FindHintObject("", true);
        bool exit = false;
        for (int32_t slot = 0; !target && slot < itemCount; ++slot)
        {
            qe::CSceneObject* item = m_Inventory.GetItem(slot);
            if (!item)
                continue;
            const nf::Name path = item->GetPath();
            target = scene->FindHintObject(path.GetText(), true);
            if (target)
            {
                m_ItemSlot = slot;
                // Holding the item is what later makes ClearTarget close the inventory opened
                // here; the slot is kept so that Update can follow the cell.
                m_Inventory.Open(true);
                m_Item = item;
                m_ItemGlow.SetPosition(m_Inventory.ScrollToShow(slot));
                m_ItemGlow.Stop();
                m_ItemGlow.Play();
            }
        }
        // An exit counts only if the scene search succeeds and this scene also has an object to
        // click for it.
        const auto findExit = [&](const char* item) {
            int distance = 0;
            if (!scene->FindHintScene(item, &distance))
                return false;
            target = scene->FindHintObject(item, false);
            return target != nullptr;
        };
        if (!target)
            exit = findExit("");
        for (int32_t slot = 0; !target && slot < itemCount; ++slot)
        {
            qe::CSceneObject* item = m_Inventory.GetItem(slot);
            if (item)
                exit = findExit(item->GetPath().GetText());
        }

        if (!target)
        {
            // A miniscene with nothing to hint is closed and the search starts again on the scene
            // below; a scene without the flag ends it.
            if (!scene->HasFlag(kMiniscene))
                return false;
            m_SceneStack.CloseScene(scene);
            m_GlowHidden = false;
            const qe::CSceneView* below = m_SceneStack.FindTopView();
            // A miniscene that stays on top would be searched for ever.
            if (!below || below->GetScene() == scene)
                return false;
            continue;
        }

        const qe::CSceneView* top = m_SceneStack.FindTopView();
        // The target's glow is placed once, in screen coordinates; Update later moves only the
        // item's glow.
        const nf::Vector2 point = GetGlowPoint(*target);
        PlaySound("hint_use");
        m_Target = target;
        m_TargetGlow.SetPosition(top ? top->SceneToScreen(point) : point);
        m_TargetGlow.Stop();
        m_TargetGlow.Play();
        return !exit;
    }
}

void CHintButton::ClearTarget()
{
    m_Target = nullptr;
    if (m_Item)
    {
        m_Item = nullptr;
        m_Inventory.Close();
    }
}

void CHintButton::Update()
{
    const int32_t frameMs = nf::core::CTimeManager::Instance().GetFrameDelta();
    if (m_State == StateApplying)
    {
        m_Elapsed += frameMs;
        // With frames of 16 ms, 62 of them give 992 and the state stays; the 63rd gives 1008 and
        // recharging starts from zero.
        if (m_Elapsed > kApplyingMs)
            SetState(StateRecharging);
    }
    else if (m_State == StateRecharging)
    {
        m_Elapsed += frameMs;
        // Read anew each frame, so a change of difficulty acts on a recharge already running.
        const int32_t recharge = GetRechargeTime();
        // The clip is placed by the share of time spent: 15000 of 30000 ms seeks to 1700 of 3400.
        // Without the cast to double the integer division would give 0.
        if (m_Elapsed < recharge)
            m_StateClips[3].Seek(static_cast<int>(static_cast<double>(m_Elapsed) / recharge * kRechargeClipMs));
        else
            SetState(StateReady);
    }
    m_StateClips[static_cast<size_t>(GetClipIndex())].Update();

    if (m_Item)
    {
        // After a change the slot may no longer hold the item, so the whole hint is dropped,
        // target included. The inventory is not closed here, and the state runs on.
        if (m_Inventory.TakeChanged())
        {
            m_Target = nullptr;
            m_Item = nullptr;
            m_TargetGlow.Stop();
            m_ItemGlow.Stop();
        }
        else
        {
            m_ItemGlow.SetPosition(m_Inventory.GetCellPosition(m_ItemSlot));
            m_ItemGlow.Update();
        }
    }
    if (m_Target)
        m_TargetGlow.Update();
}

void CHintButton::Draw(nf::graphics::CRenderer& renderer)
{
    m_StateClips[static_cast<size_t>(GetClipIndex())].Render(renderer);
    // The button itself is drawn before this check, so only the glows disappear.
    if (m_GlowHidden || m_Notepad.IsOpen())
        return;
    if (m_Target)
        m_TargetGlow.Render(renderer);
    if (m_Item && m_ItemGlow.GetPosition().X > 0)
        m_ItemGlow.Render(renderer);
}

bool CHintButton::OnClick(const nf::Point& point)
{
    if (!m_Area.Contains(point.X, point.Y))
        return false;
    m_Tutorial.OnHintButton();
    // A click on a busy button is still consumed, and the tutorial has already heard of it.
    if (m_State != StateReady)
        return true;
    m_HintAsked = true;
    m_GlowHidden = false;
    SetState(StateApplying);
    return true;
}

bool CHintButton::OnMouseMove(const nf::Point& point)
{
    const bool hovered = m_Area.Contains(point.X, point.Y);
    const bool changed = hovered != m_Hovered;
    m_Hovered = hovered;
    // Hovering changes the clip in the ready state alone; a restart in another state would throw
    // back the clip that is playing.
    if (changed && m_State == StateReady)
        RestartStateClip();
    if (hovered)
        nf::gui::CCursorManager::Instance().SetCursor(nf::gui::kCursorHand);
    return hovered;
}

// Target, item and glow are not written, only how far the cycle has come.
void CHintButton::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt(m_State);
    writer.WriteInt(m_Elapsed);
}

bool CHintButton::LoadState(qe::CBinaryReader& reader)
{
    const int32_t state = reader.ReadInt();
    const int32_t elapsed = reader.ReadInt();
    // No state lasts longer than the longest recharge: a later time was never saved.
    if (reader.HasFailed() || state < StateReady || state > StateRecharging || elapsed < 0 || elapsed > kRechargeMs)
    {
        nf::core::LogError("game", "The saved hint button has state %d after %d ms.", state, elapsed);
        return false;
    }
    // Set directly, not through SetState, which would start a new search for a saved applying
    // state.
    m_State = state;
    m_Elapsed = elapsed;
    return true;
}

int CHintButton::GetClipIndex() const
{
    switch (m_State)
    {
    case StateReady:
        return m_Hovered ? 1 : 0;
    case StateApplying:
        return 2;
    case StateRecharging:
        return 3;
    default:
        return 0;
    }
}

int32_t CHintButton::GetRechargeTime()
{
    const CProfileManager* profiles = CProfileManager::Instance();
    // Difficulty 0 and a missing profile manager both give the short recharge.
    return profiles && profiles->GetDifficulty() != 0 ? kRechargeMs : kComfortRechargeMs;
}

void CHintButton::RestartStateClip()
{
    nf::misc::CClip& clip = m_StateClips[static_cast<size_t>(GetClipIndex())];
    clip.Stop();
    clip.Play();
}

void CHintButton::PlaySound(const char* sound) const
{
    m_Audio.PlayInGroup(nf::Name(sound), nf::Name("sound"));
}

} // namespace game
