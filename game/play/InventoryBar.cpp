/*
 * Lays out the item bar, moves it with timed tweens, draws it and answers the pointer. Clicks and
 * pointer moves mostly just record a start time and a target; Update later turns these into two
 * offsets, m_ScrollOffset shifting the cells sideways and m_PanelOffset shifting the strip down,
 * which the drawing then reads. m_FirstVisible names the leftmost cell in view and has to agree
 * with the scroll offset at rest, -110 pixels for each slot. OnShow has to run before the rest,
 * because the origin and the button rectangles come from it.
 */
#include "game/play/Inventory.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ShortRect.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/CursorTable.h"
#include "game/frontend/GameSettings.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The item bar's layout, its scrolling and sliding, its drawing and the pointer over it.
namespace game
{

namespace
{

using nf::Point;
using nf::Rect;
using nf::Vector2;

/// The scroll offset of the last window of five.
constexpr int32_t kMinScrollOffset = -(CInventory::kSlotCount - CInventory::kVisibleCount + 3) * CInventory::kCellPitch;
// That is 18 cells of 110 pixels; the right button does not scroll past this offset.
static_assert(kMinScrollOffset == -1980);

int32_t Now()
{
    return nf::core::CTimeManager::Instance().GetTime();
}

/// The ease of the tweens: sin of the time's share of a quarter turn, at most 1.
double Ease(int32_t elapsed, int32_t duration)
{
    // Moves fast at first and slows towards the target: at 45 of 90 ms it gives the sine of 45
    // degrees, about 0.707. The duration must not be zero.
    return std::min(std::sin(elapsed * (std::numbers::pi / 2) / duration), 1.0);
}

int32_t Trunc(double value)
{
    // Cuts towards zero, so -77.8 becomes -77 and a tween does not pass its target in either
    // direction.
    return static_cast<int32_t>(value);
}

} // namespace

Vector2 CInventory::GetCellPosition(int slot) const
{
    // The last test keeps the index inside the array when the window reaches past slot 19. With
    // the origin at (142, 663) and no scroll, slot 0 has its centre at 142 + 100 + 55 = 297 and
    // 663 - 10 + 55 = 708.
    if (slot < m_FirstVisible || slot >= m_FirstVisible + kVisibleCount || slot >= kSlotCount)
        return {-1, -1};
    const InventoryCell& cell = m_Cells[static_cast<size_t>(slot)];
    return Vector2(static_cast<float>(m_Origin.X + cell.X + 55 + m_ScrollOffset),
                   static_cast<float>(m_Origin.Y + cell.Y + 55));
}

Vector2 CInventory::ScrollToShow(int slot)
{
    m_ChangeMark = -1;
    // A slot left of the window takes the bar back to its start; one right of it becomes the last
    // of the five, so slot 7 gives target 3 and the window 3 to 7. A slot in view leaves the
    // target alone, and no new scroll begins.
    if (slot < m_FirstVisible)
        m_ScrollToTarget = 0;
    else if (slot >= m_FirstVisible + kVisibleCount)
        m_ScrollToTarget = slot - (kVisibleCount - 1);
    m_ScrollToStart = Now();
    // A slot outside the array gets the place it would have by the same spacing, without touching
    // the array.
    const int32_t x = slot >= 0 && slot < kSlotCount ? m_Cells[static_cast<size_t>(slot)].X : 100 + kCellPitch * slot;
    return Vector2(static_cast<float>(m_Origin.X + x + 55 + m_ScrollOffset), static_cast<float>(m_Origin.Y - 10 + 55));
}

void CInventory::Open(bool keepOpen)
{
    // Stored before the early return, so a call on an open bar can still change whether it stays
    // out.
    m_KeepOpen = keepOpen;
    if (m_PanelState == PanelOpen)
        return;
    // An opening may interrupt a closing, so it starts from where the strip is now, not from 90.
    m_PanelFrom = m_PanelOffset;
    m_PanelState = PanelOpening;
    m_PanelStart = Now();
}

void CInventory::Close()
{
    // Cleared even when the lock or an already closed bar stops the rest.
    m_KeepOpen = false;
    if (m_PanelState == PanelClosed || m_Locked)
        return;
    m_PanelState = PanelClosing;
    m_PanelStart = Now();
}

void CInventory::OnShow()
{
    // With scale 1 on the 1024 x 768 screen this is 512 - 370 = 142 and 768 - 105 = 663.
    m_Origin = Point(Trunc(kScreenWidth / 2.0 - 370 * m_Scale), Trunc(kScreenHeight - 105 * m_Scale));
    // These rectangles stay put while the panel slides; DrawButton adds the offset itself. The 20
    // extra pixels of height take up most of the 25 by which an open bar draws its buttons lower.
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
        // The countdown may end below zero; it is only compared with zero by sign, so a negative
        // value also means that none is running. Closing ahead of the tweens lets the slide begin
        // in this frame.
        m_CloseCountdown -= frameMs;
        if (m_CloseCountdown <= 0)
            Close();
    }
    UpdateTweens(Now());
    UpdateEffects(frameMs);

    // Computed after the tweens, so that the lock follows this frame's panel offset.
    const Vector2 lockCentre(m_Lock.X + m_Lock.Width / 2.0f, m_Lock.Y + m_Lock.Height / 2.0f + m_PanelOffset);
    for (nf::misc::CClip& clip : m_LockClips)
        clip.SetPosition(lockCentre);
    if (m_Locked)
        m_LockClips[1].Update();
    // There is no null check: the first m_Count cells must be filled without gaps.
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
            // From 0 to -110 after 45 ms this is -110 x 0.707, cut to -77.
            m_ScrollOffset = m_ScrollFrom + Trunc((m_ScrollTarget - m_ScrollFrom) * Ease(t, kScrollMs));
        }
    }

    if (m_RemovalMode != RemovalIdle)
    {
        const int32_t t = now - m_RemovalStart;
        if (t >= kScrollMs)
        {
            // A shift to the right leaves the window one slot earlier, so the offset and the first
            // visible slot step back together: -330 and 3 become -220 and 2.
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
            // m_RemovalX is the moving base from which GetItemX places the sliding items; the
            // cells' own X values are not touched.
            const double s = Ease(t, kScrollMs);
            if (m_RemovalMode == RemovalShiftLeft)
                m_RemovalX = m_RemovedSlot * kCellPitch + m_ScrollOffset - Trunc(kCellPitch * s);
            else
                m_RemovalX = (m_RemovedSlot + 2) * kCellPitch + m_ScrollOffset + Trunc(kCellPitch * s);
        }
    }

    // Placed after the single-step scroll, so this offset wins when both run. m_FirstVisible keeps
    // the old slot until the end because the offset is computed from it: from slot 0 to 3, after
    // 75 ms, it is -330 x 0.707, cut to -233.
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
                // Runs from 20 to 90: after 100 ms the sine is 0.5 and the offset 90 - 35 = 55.
                m_PanelOffset = kPanelClosed - Trunc((kPanelClosed - 20) * (1 - s));
            }
            else
            {
                // The distance grows with the starting offset. From 90 it is 70 and takes the
                // whole 300 ms; from 55 it is 105, so the strip reaches its open place after about
                // 65 ms and is held there.
                m_PanelOffset = m_PanelFrom - Trunc((kPanelReference - m_PanelFrom) * s);
                if (m_PanelOffset < kPanelOpen)
                {
                    m_PanelOffset = kPanelOpen;
                    // Backdates the start so that the next update sees the full time elapsed and
                    // switches the state to PanelOpen.
                    m_PanelStart = now - kPanelMs;
                }
            }
        }
    }
}

// Paints from back to front: panel, flights, resting items, then the buttons and the lock. The
// flights are drawn outside the clipped block because they cross the scene.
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
        // A trail is drawn on after its item has landed, until the last particle is gone.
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
        // In bar space the visible strip runs from 183 + 56 - 142 = 97 to 650, which is 239 to 792
        // on the screen. Items that are half scrolled out are cut off at the buttons.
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
            // The item on the pointer keeps its cell and is drawn there tinted; push and pop keep
            // the tint from the items after it.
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
    // The frames lie side by side in the image: 0 at rest, 1 under the pointer, 2 clicked, 3
    // nothing to scroll to.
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
        // The clip belongs to the scene object, so its own position is put back after it was drawn
        // in the bar.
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
    // A running scroll-to or removal is still changing the slots under the pointer, so clicks are
    // refused until it ends.
    if (m_ScrollToTarget != -1 || m_RemovalMode != RemovalIdle || m_PanelState == PanelClosed)
        return false;
    if (m_LeftButton.Contains(point.X, point.Y))
    {
        // At the left end the click is still used up, so it does not fall through to the scene.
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
            // The window index changes at once, while the offset follows over the next 90 ms.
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
        // Toggled first, so the index below picks the clip of the new state.
        m_Locked = !m_Locked;
        nf::misc::CClip& clip = m_LockClips[m_Locked ? 1 : 0];
        clip.Stop();
        clip.Play();
        return true;
    }
    // Tested last, so the buttons win over a cell beneath them. The slot may be empty; TakeItem is
    // called for it as well.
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
        // Leaving an open bar starts the countdown once; further moves outside do not restart it,
        // and coming back in cancels it. A locked bar skips this whole block, so the pointer
        // neither opens nor closes it.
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
            // The hover test is false during an opening, so this is reached from a closed or
            // closing strip and does not restart a running opening.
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
        // The frames are set anew on each move that gets this far, which also ends the clicked
        // frame 2. An end of the row wins over hovering, so no hand cursor appears there.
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

int CInventory::FindCellAt(const Point& point) const
{
    const int32_t x = point.X - m_Origin.X;
    const int32_t y = point.Y - m_Origin.Y;
    // The five cells end at 100 + 5 x 110 = 650, and 20 more pixels are let through before the
    // loop decides.
    if (y < 30 || y >= 110 * m_Scale || x < 0 || x >= 650 * m_Scale + 20)
        return -1;
    for (int slot = m_FirstVisible; slot < m_FirstVisible + kVisibleCount && slot < kSlotCount; ++slot)
    {
        // The cells run from left to right, so once a left edge lies beyond the point no later
        // cell can match. Unscrolled, x = 250 passes slot 0 (100 to 209) and hits slot 1 (210 to
        // 319).
        const int32_t left = Trunc(m_Scale * (m_Cells[static_cast<size_t>(slot)].X + m_ScrollOffset));
        if (left > x)
            return -1;
        if (x < left + kCellPitch * m_Scale)
            return slot;
    }
    return -1;
}

bool CInventory::IsInHoverArea(const Point& point) const
{
    const int32_t width = m_PanelImage ? m_PanelImage->GetWidth() : 0;
    const Point base(m_LeftButton.X, m_LeftButton.Y);
    // The area grows once the bar is out. With the buttons at y 663 a closed bar reacts from 663 +
    // 70 - 5 = 728 down, an open or closing one from 658, so the pointer can move up to the items
    // without losing the bar.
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
    // Sets the frames without a pointer position, for changes of the window that come from a
    // finished tween and not from a mouse move.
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
    // Here the items before the gap slide and the later ones do not depend on m_RemovalX. The two
    // extra cells in m_RemovalX cancel the 220: for gap 3 and slot 1, 550 - 220 - 220 = 110, plus
    // the scroll offset and the slide.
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

} // namespace game
