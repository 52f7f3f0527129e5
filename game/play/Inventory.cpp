#include "game/play/Inventory.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ShortRect.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/CursorTable.h"
#include "game/frontend/GameSettings.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace game
{

namespace
{

using nf::Point;
using nf::Rect;
using nf::Vector2;

constexpr const char* kTrail = "04_03_wagon_steam03";
constexpr uint16_t kObjectHidden = 2;
constexpr int kEmissionHeld = nf::misc::ParticleEmissionHeld;
/// The scroll offset of the last window of five.
constexpr int32_t kMinScrollOffset = -(CInventory::kSlotCount - CInventory::kVisibleCount + 3) * CInventory::kCellPitch;
static_assert(kMinScrollOffset == -1980);

int32_t Now()
{
    return nf::core::CTimeManager::Instance().GetTime();
}

/// The ease of the tweens: sin of the time's share of a quarter turn, at most 1.
double Ease(int32_t elapsed, int32_t duration)
{
    return std::min(std::sin(elapsed * (std::numbers::pi / 2) / duration), 1.0);
}

int32_t Trunc(double value)
{
    return static_cast<int32_t>(value);
}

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

FlyEffect::FlyEffect() : Emitter(nf::core::CTimeManager::Instance().CreateTimer()) {}

CInventory::CInventory(IHeldItem& heldItem, ISceneStack& sceneStack, ITutorial& tutorial)
    : m_HeldItem(heldItem), m_SceneStack(sceneStack), m_Tutorial(tutorial)
{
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
    m_ChangeMark = 1;
    if (fly)
    {
        FlyEffect& effect = NextEffect();
        effect.Carried = object;
        object->ClearFlags(kObjectHidden);
        effect.Emitter.SetFlags(effect.Emitter.GetFlags() & ~kEmissionHeld);
        effect.Emitter.Restart();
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
    m_ChangeMark = slot;
    m_RemovedSlot = slot;
    --m_Count;
    m_RemovalMode =
        m_Count - m_FirstVisible < kVisibleCount && m_Count >= kVisibleCount ? RemovalShiftRight : RemovalShiftLeft;
    m_RemovalX = 0;
    m_RemovalStart = Now();
    return true;
}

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
    return slot >= 0 && slot < kSlotCount ? m_Cells[static_cast<size_t>(slot)].Object : nullptr;
}

qe::CSceneObject* CInventory::GetItemAt(const Point& point) const
{
    return GetItem(FindCellAt(point));
}

Vector2 CInventory::GetCellPosition(int slot) const
{
    if (slot < m_FirstVisible || slot >= m_FirstVisible + kVisibleCount || slot >= kSlotCount)
        return {-1, -1};
    const InventoryCell& cell = m_Cells[static_cast<size_t>(slot)];
    return Vector2(static_cast<float>(m_Origin.X + cell.X + 55 + m_ScrollOffset),
                   static_cast<float>(m_Origin.Y + cell.Y + 55));
}

Vector2 CInventory::ScrollToShow(int slot)
{
    m_ChangeMark = -1;
    if (slot < m_FirstVisible)
        m_ScrollToTarget = 0;
    else if (slot >= m_FirstVisible + kVisibleCount)
        m_ScrollToTarget = slot - (kVisibleCount - 1);
    m_ScrollToStart = Now();
    const int32_t x = slot >= 0 && slot < kSlotCount ? m_Cells[static_cast<size_t>(slot)].X : 100 + kCellPitch * slot;
    return Vector2(static_cast<float>(m_Origin.X + x + 55 + m_ScrollOffset), static_cast<float>(m_Origin.Y - 10 + 55));
}

void CInventory::Open(bool keepOpen)
{
    m_KeepOpen = keepOpen;
    if (m_PanelState == PanelOpen)
        return;
    m_PanelFrom = m_PanelOffset;
    m_PanelState = PanelOpening;
    m_PanelStart = Now();
}

void CInventory::Close()
{
    m_KeepOpen = false;
    if (m_PanelState == PanelClosed || m_Locked)
        return;
    m_PanelState = PanelClosing;
    m_PanelStart = Now();
}

bool CInventory::TakeChanged()
{
    if (m_ChangeMark == -1)
        return false;
    m_ChangeMark = -1;
    return true;
}

void CInventory::OnShow()
{
    m_Origin = Point(Trunc(kScreenWidth / 2.0 - 370 * m_Scale), Trunc(kScreenHeight - 105 * m_Scale));
    m_LeftButton = Rect(183, m_Origin.Y, 56, (m_LeftImage ? m_LeftImage->GetHeight() : 0) + 20);
    m_RightButton = Rect(793, m_Origin.Y, 56, (m_RightImage ? m_RightImage->GetHeight() : 0) + 20);
    const Vector2 lockSize = m_LockClips[1].GetSize();
    const int32_t width = Trunc(lockSize.X);
    const int32_t height = Trunc(lockSize.Y);
    // Below the visible screen: the pointer never reaches the lock.
    m_Lock = Rect((kScreenWidth - width) / 2 - 20, kScreenHeight - 160 + 515, width, height);
}

void CInventory::Update()
{
    const int32_t frameMs = nf::core::CTimeManager::Instance().GetFrameDelta();
    if (m_CloseCountdown > 0)
    {
        m_CloseCountdown -= frameMs;
        if (m_CloseCountdown <= 0)
            Close();
    }
    UpdateTweens(Now());
    UpdateEffects(frameMs);

    const Vector2 lockCentre(m_Lock.X + m_Lock.Width / 2.0f, m_Lock.Y + m_Lock.Height / 2.0f + m_PanelOffset);
    for (nf::misc::CClip& clip : m_LockClips)
        clip.SetPosition(lockCentre);
    if (m_Locked)
        m_LockClips[1].Update();
    for (int slot = 0; slot < m_Count; ++slot)
        m_Cells[static_cast<size_t>(slot)].Object->Update();
}

void CInventory::UpdateTweens(int32_t now)
{
    if (m_ScrollDirection != 0)
    {
        const int32_t t = now - m_ScrollStart;
        if (t >= kScrollMs)
        {
            m_ScrollOffset = m_ScrollTarget;
            m_ScrollDirection = 0;
        }
        else
        {
            m_ScrollOffset = m_ScrollFrom + Trunc((m_ScrollTarget - m_ScrollFrom) * Ease(t, kScrollMs));
        }
    }

    if (m_RemovalMode != RemovalIdle)
    {
        const int32_t t = now - m_RemovalStart;
        if (t >= kScrollMs)
        {
            if (m_RemovalMode == RemovalShiftRight)
            {
                if (m_ScrollOffset < 0)
                    m_ScrollOffset += kCellPitch;
                if (m_ScrollOffset >= 1)
                    m_ScrollOffset = 0;
                --m_FirstVisible;
            }
            m_RemovalMode = RemovalIdle;
            m_RemovalStart = 0;
            UpdateButtonFrames();
        }
        else
        {
            const double s = Ease(t, kScrollMs);
            if (m_RemovalMode == RemovalShiftLeft)
                m_RemovalX = m_RemovedSlot * kCellPitch + m_ScrollOffset - Trunc(kCellPitch * s);
            else
                m_RemovalX = (m_RemovedSlot + 2) * kCellPitch + m_ScrollOffset + Trunc(kCellPitch * s);
        }
    }

    if (m_ScrollToTarget != -1)
    {
        const int32_t t = now - m_ScrollToStart;
        if (t >= kScrollToMs)
        {
            m_FirstVisible = m_ScrollToTarget;
            // At rest the offset is exactly that of the first visible slot, whatever the last frame reached.
            m_ScrollOffset = -kCellPitch * m_FirstVisible;
            m_ScrollToTarget = -1;
            m_ScrollToStart = 0;
            UpdateButtonFrames();
        }
        else
        {
            m_ScrollOffset = -kCellPitch * m_FirstVisible + Trunc((m_FirstVisible - m_ScrollToTarget) * kCellPitch *
                                                                  std::sin(t * (std::numbers::pi / 2) / kScrollToMs));
        }
    }

    if (m_PanelState == PanelClosing || m_PanelState == PanelOpening)
    {
        const int32_t t = now - m_PanelStart;
        if (t >= kPanelMs)
        {
            m_PanelStart = 0;
            // The bar comes to rest fully out or fully in, also after a long frame.
            if (m_PanelState == PanelClosing)
            {
                m_PanelState = PanelClosed;
                m_PanelOffset = kPanelClosed;
            }
            else
            {
                m_PanelState = PanelOpen;
                m_PanelOffset = kPanelOpen;
            }
        }
        else
        {
            const double s = std::sin(t * (std::numbers::pi / 2) / kPanelMs);
            if (m_PanelState == PanelClosing)
            {
                m_PanelOffset = kPanelClosed - Trunc((kPanelClosed - 20) * (1 - s));
            }
            else
            {
                m_PanelOffset = m_PanelFrom - Trunc((kPanelReference - m_PanelFrom) * s);
                if (m_PanelOffset < kPanelOpen)
                {
                    m_PanelOffset = kPanelOpen;
                    m_PanelStart = now - kPanelMs;
                }
            }
        }
    }
}

void CInventory::UpdateEffects(int32_t frameMs)
{
    const Vector2 target(static_cast<float>((m_LeftButton.X + m_RightButton.X) / 2),
                         static_cast<float>(m_Origin.Y + 55));
    for (FlyEffect& effect : m_Effects)
    {
        if (!effect.Carried && effect.Emitter.GetParticleCount() == 0)
            continue;
        effect.Emitter.Update();
        if (!effect.Carried)
            continue;
        const float speed = frameMs / 1000.0f * kFlySpeed;
        const Vector2 d = target - effect.Position;
        const float squared = d.X * d.X + d.Y * d.Y;
        if (squared < speed * speed)
        {
            Land(effect.Carried);
            effect.Carried = nullptr;
            effect.Emitter.SetFlags(effect.Emitter.GetFlags() | kEmissionHeld);
            effect.Emitter.MoveTo(target);
        }
        else
        {
            const float length = std::sqrt(squared);
            effect.Position = effect.Position + Vector2(d.X / length * speed, d.Y / length * speed);
            effect.Emitter.MoveTo(effect.Position);
        }
    }
}

void CInventory::Land(const qe::CSceneObject* object)
{
    for (int slot = 0; slot < m_Count; ++slot)
    {
        InventoryCell& cell = m_Cells[static_cast<size_t>(slot)];
        if (cell.Object == object)
        {
            cell.Flying = false;
            return;
        }
    }
}

void CInventory::Draw(nf::graphics::CRenderer& renderer)
{
    const nf::Color white;
    if (m_PanelImage)
    {
        renderer.DrawFrameAt(m_PanelImage, 512.0f - m_PanelImage->GetWidth() / 2,
                             static_cast<float>(m_LeftButton.Y + m_PanelOffset - 20), 0, white);
    }
    for (FlyEffect& effect : m_Effects)
    {
        if (effect.Carried || effect.Emitter.GetParticleCount() > 0)
            effect.Emitter.Render(renderer);
        if (effect.Carried)
            DrawItem(renderer, effect.Carried, effect.Position);
    }

    {
        nf::graphics::RendererStateGuard guard(renderer);
        renderer.MultiplyTransform(
            nf::Matrix3::MakeScale(m_Scale, m_Scale) *
            nf::Matrix3::MakeTranslation(static_cast<float>(m_Origin.X), static_cast<float>(m_Origin.Y)));
        const int32_t clipX = m_LeftButton.X + m_LeftButton.Width - m_Origin.X;
        renderer.ClipToRect(nf::RectF(static_cast<float>(clipX), 0, static_cast<float>(650 - clipX),
                                      static_cast<float>(m_PanelOffset + 110)));
        const qe::CSceneObject* held = m_HeldItem.GetObject();
        for (int slot = 0; slot < m_Count; ++slot)
        {
            const InventoryCell& cell = m_Cells[static_cast<size_t>(slot)];
            if (cell.Flying)
                continue;
            const Vector2 centre(static_cast<float>(GetItemX(slot)), static_cast<float>(cell.Y + 55 + m_PanelOffset));
            if (cell.Object == held)
            {
                renderer.PushColor();
                renderer.SetColor(renderer.GetColor() * nf::Color(120, 255, 255, 255));
                DrawItem(renderer, cell.Object, centre);
                renderer.PopColor();
            }
            else
            {
                DrawItem(renderer, cell.Object, centre);
            }
        }
    }

    DrawButton(renderer, m_LeftImage, m_LeftFrameWidth, m_LeftFrame, m_LeftButton);
    DrawButton(renderer, m_RightImage, m_RightFrameWidth, m_RightFrame, m_RightButton);
    m_LockClips[m_Locked ? 1 : 0].Render(renderer);
}

void CInventory::DrawButton(nf::graphics::CRenderer& renderer, const nf::graphics::CTextureHandle* image,
                            int32_t frameWidth, int32_t frame, const Rect& button) const
{
    if (!image || frameWidth <= 0)
        return;
    const auto source = nf::graphics::ShortRect::FromRect(Rect(frame * frameWidth, 0, frameWidth, image->GetHeight()));
    renderer.DrawTexturePixelsAt(image, static_cast<float>(button.X), static_cast<float>(button.Y + m_PanelOffset + 4),
                                 source, nf::Color());
}

void CInventory::DrawItem(nf::graphics::CRenderer& renderer, qe::CSceneObject* object, const Vector2& centre) const
{
    if (!object)
        return;
    const auto drawImage = [&](const qe::CImageObject& image) {
        const nf::graphics::CTextureHandle* texture = image.GetTexture();
        if (!texture)
            return;
        renderer.DrawFrameAt(texture, centre.X - texture->GetWidth() / 2.0f, centre.Y - texture->GetHeight() / 2.0f,
                             image.GetCurrentFrame(), nf::Color());
    };
    switch (object->GetType())
    {
    case qe::SceneObjectImage:
        drawImage(*static_cast<const qe::CImageObject*>(object));
        break;
    case qe::SceneObjectClip: {
        nf::misc::CClip& clip = static_cast<qe::CClipObject*>(object)->GetClip();
        const Vector2 position = clip.GetPosition();
        clip.SetPosition(centre);
        clip.Render(renderer);
        clip.SetPosition(position);
        break;
    }
    case qe::SceneObjectGroup: {
        const qe::CSceneObject* visual = static_cast<qe::CGroupObject*>(object)->FindChild(nf::Name("__inv"));
        if (visual && visual->GetType() == qe::SceneObjectImage)
            drawImage(*static_cast<const qe::CImageObject*>(visual));
        break;
    }
    default:
        break;
    }
}

bool CInventory::OnClick(const Point& point)
{
    if (m_ScrollToTarget != -1 || m_RemovalMode != RemovalIdle || m_PanelState == PanelClosed)
        return false;
    if (m_LeftButton.Contains(point.X, point.Y))
    {
        if (m_FirstVisible <= 0)
        {
            m_FirstVisible = 0;
            return true;
        }
        m_LeftFrame = 2;
        m_ScrollStart = Now();
        if (m_ScrollOffset < 0)
        {
            m_ScrollFrom = m_ScrollOffset;
            m_ScrollTarget = std::min(m_ScrollOffset + kCellPitch, 0);
            m_ScrollDirection = 1;
            --m_FirstVisible;
        }
        return true;
    }
    if (m_RightButton.Contains(point.X, point.Y))
    {
        if (m_Count - m_FirstVisible <= kVisibleCount)
            return true;
        m_RightFrame = 2;
        m_ScrollStart = Now();
        if (m_ScrollOffset > kMinScrollOffset)
        {
            m_ScrollFrom = m_ScrollOffset;
            m_ScrollTarget = std::max(m_ScrollOffset - kCellPitch, kMinScrollOffset);
            m_ScrollDirection = 2;
            ++m_FirstVisible;
        }
        return true;
    }
    if (m_PanelState == PanelOpen && m_Lock.Contains(point.X, point.Y))
    {
        m_Locked = !m_Locked;
        nf::misc::CClip& clip = m_LockClips[m_Locked ? 1 : 0];
        clip.Stop();
        clip.Play();
        return true;
    }
    const int slot = FindCellAt(point);
    if (slot < 0)
        return false;
    TakeItem(slot);
    return true;
}

bool CInventory::OnMouseMove(const Point& point)
{
    const bool in = IsInHoverArea(point);
    if (!m_Locked)
    {
        if (m_PanelState == PanelOpen && !in && m_CloseCountdown <= 0)
        {
            if (!m_KeepOpen)
            {
                m_Tutorial.SetInventoryOpen(false);
                m_CloseCountdown = kCloseDelayMs;
            }
            return false;
        }
        if (in)
        {
            m_CloseCountdown = 0;
            if (m_PanelState != PanelOpen)
            {
                Open(false);
                return true;
            }
            m_Tutorial.SetInventoryOpen(true);
        }
    }
    nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
    if (m_PanelState == PanelOpen && m_Lock.Contains(point.X, point.Y))
    {
        cursors.SetCursor(nf::gui::kCursorHand);
        return true;
    }
    if (m_Count > kVisibleCount)
    {
        if (m_FirstVisible == 0)
            m_LeftFrame = 3;
        else if (m_LeftButton.Contains(point.X, point.Y))
        {
            m_LeftFrame = 1;
            cursors.SetCursor(nf::gui::kCursorHand);
        }
        else
            m_LeftFrame = 0;
        if (m_Count - m_FirstVisible == kVisibleCount)
            m_RightFrame = 3;
        else if (m_RightButton.Contains(point.X, point.Y))
        {
            m_RightFrame = 1;
            cursors.SetCursor(nf::gui::kCursorHand);
        }
        else
            m_RightFrame = 0;
    }
    else
    {
        m_LeftFrame = 3;
        m_RightFrame = 3;
    }
    return in;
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

void CInventory::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt(m_Count);
    for (int slot = 0; slot < m_Count; ++slot)
        WriteSavedName(writer, m_Cells[static_cast<size_t>(slot)].Object->GetPath().GetView());
}

bool CInventory::LoadState(qe::CBinaryReader& reader, qe::CLevel* level)
{
    const int32_t count = reader.ReadInt();
    if (reader.HasFailed() || count < 0 || count > kSlotCount)
    {
        nf::core::LogError("game", "The saved inventory holds %d items.", count);
        return false;
    }
    std::vector<std::pair<qe::CSceneObject*, qe::CSceneObject*>> items;
    for (int32_t index = 0; index < count; ++index)
    {
        const std::optional<nf::Name> path = ReadSavedName(reader);
        if (!path)
        {
            nf::core::LogError("game", "The saved inventory's item %d has a damaged name.", index);
            return false;
        }
        qe::CSceneObject* object = level ? level->FindObject(*path) : nullptr;
        if (!object)
        {
            nf::core::LogError("game", "The saved inventory's item '%s' is not in the level.", path->GetText());
            return false;
        }
        items.emplace_back(object, GetVisual(object));
    }
    Reset();
    for (size_t slot = 0; slot < items.size(); ++slot)
    {
        m_Cells[slot].Object = items[slot].first;
        m_Cells[slot].Visual = items[slot].second;
    }
    m_Count = count;
    return true;
}

int CInventory::FindCellAt(const Point& point) const
{
    const int32_t x = point.X - m_Origin.X;
    const int32_t y = point.Y - m_Origin.Y;
    if (y < 30 || y >= 110 * m_Scale || x < 0 || x >= 650 * m_Scale + 20)
        return -1;
    for (int slot = m_FirstVisible; slot < m_FirstVisible + kVisibleCount && slot < kSlotCount; ++slot)
    {
        const int32_t left = Trunc(m_Scale * (m_Cells[static_cast<size_t>(slot)].X + m_ScrollOffset));
        if (left > x)
            return -1;
        if (x < left + kCellPitch * m_Scale)
            return slot;
    }
    return -1;
}

void CInventory::TakeItem(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    qe::CSceneObject* held = m_HeldItem.GetObject();
    if (held && Holds(held))
        m_HeldItem.Release();
    const InventoryCell& cell = m_Cells[static_cast<size_t>(slot)];
    if (cell.Object && cell.Object != held)
        m_HeldItem.Take(cell.Object, cell.Visual, false);
}

bool CInventory::Holds(const qe::CSceneObject* object) const
{
    for (const InventoryCell& cell : m_Cells)
    {
        if (cell.Object == object)
            return true;
    }
    return false;
}

bool CInventory::IsInHoverArea(const Point& point) const
{
    const int32_t width = m_PanelImage ? m_PanelImage->GetWidth() : 0;
    const Point base(m_LeftButton.X, m_LeftButton.Y);
    switch (m_PanelState)
    {
    case PanelOpen:
    case PanelClosing:
        return Rect(base.X - 5, base.Y - 5, width + 10, kPanelReference + 10).Contains(point.X, point.Y);
    case PanelClosed:
        return Rect(base.X - 5, base.Y + kPanelReference - kPanelClosed - 5, width + 10, kPanelClosed + 10)
            .Contains(point.X, point.Y);
    default:
        return false;
    }
}

void CInventory::UpdateButtonFrames()
{
    if (m_Count <= kVisibleCount)
    {
        m_LeftFrame = 3;
        m_RightFrame = 3;
        return;
    }
    m_LeftFrame = m_FirstVisible == 0 ? 3 : 0;
    m_RightFrame = m_Count - m_FirstVisible == kVisibleCount ? 3 : 0;
}

int32_t CInventory::GetItemX(int slot) const
{
    const int32_t j = m_RemovedSlot;
    if (m_RemovalMode == RemovalShiftRight)
    {
        if (slot < j)
            return m_RemovalX - (j - slot) * kCellPitch - 220;
        return m_ScrollOffset + slot * kCellPitch + kCellPitch + 55;
    }
    if (m_RemovalMode == RemovalShiftLeft && slot >= j)
        return m_RemovalX + (slot - j) * kCellPitch + 220;
    return m_Cells[static_cast<size_t>(slot)].X + 55 + m_ScrollOffset;
}

FlyEffect& CInventory::NextEffect()
{
    FlyEffect& effect = m_Effects[static_cast<size_t>(m_NextEffect)];
    if (effect.Carried)
        Land(effect.Carried);
    m_NextEffect = (m_NextEffect + 1) % kEffectCount;
    return effect;
}

} // namespace game
