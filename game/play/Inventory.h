#pragma once

#include "engine/anim/Clip.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <array>
#include <cstdint>

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace qe
{
class CBinaryReader;
class CBinaryWriter;
class CLevel;
class CSceneObject;
} // namespace qe

namespace game
{

/// One slot of the item bar.
struct InventoryCell
{
    int32_t X = 0; ///< Left edge in bar space: 100 + 110 x slot.
    int32_t Y = -10;
    qe::CSceneObject* Object = nullptr;
    qe::CSceneObject* Visual = nullptr; ///< The object, or a group's child "__inv".
    bool Flying = false;                ///< Still on its way to the bar: the cell does not draw it.
};

/// A newly taken item on its way from the scene into the bar, with a particle trail.
struct FlyEffect
{
    FlyEffect();

    nf::misc::CParticleEmitter Emitter;
    nf::Vector2 Position; ///< On the screen.
    qe::CSceneObject* Carried = nullptr;
};

/// The item bar at the bottom of the in-game screen: up to 20 taken scene objects, five shown at a time in a strip
/// that slides up while the pointer is near, scrolled by two buttons. A click on an item puts it on the pointer; new
/// items fly in from the scene. The bar points at the level's objects and owns none of them.
class CInventory final : public IInventory
{
public:
    static constexpr int kSlotCount = 20;
    static constexpr int kVisibleCount = 5;
    static constexpr int kCellPitch = 110;
    static constexpr int kEffectCount = 4;
    static constexpr int kPanelClosed = 90;
    static constexpr int kPanelOpen = 21;
    static constexpr int kPanelReference = 160;
    static constexpr int kScrollMs = 90;    ///< Scroll and removal tweens: 300 x 0.3.
    static constexpr int kScrollToMs = 150; ///< 300 x 0.5.
    static constexpr int kPanelMs = 300;
    static constexpr float kFlySpeed = 700; ///< Pixels per second.
    static constexpr int kCloseDelayMs = 100;
    /// The declared size of the saved record: a count and 20 paths.
    static constexpr uint32_t kStateSize = 1924;

    enum PanelState : int32_t
    {
        PanelOpen = 0,
        PanelClosed = 1,
        PanelClosing = 2,
        PanelOpening = 3,
    };

    enum RemovalMode : int32_t
    {
        RemovalIdle = 0,
        RemovalShiftRight = 1,
        RemovalShiftLeft = 2,
    };

    /// Loads the button, panel and lock images and clips (reporting what is missing) and the four trails. A cell
    /// clicked puts its item on `heldItem`; the flights start where the object shows in the top view of
    /// `sceneStack`; the tutorial hears of the bar's opening and closing.
    CInventory(IHeldItem& heldItem, ISceneStack& sceneStack, ITutorial& tutorial);
    CInventory(const CInventory&) = delete;
    CInventory& operator=(const CInventory&) = delete;

    /// Into the first free slot; with `fly` the object travels there from its place in the scene first.
    void AddItem(qe::CSceneObject* object, bool fly) override;
    /// False when the bar does not hold the object.
    bool RemoveItem(qe::CSceneObject* object) override;
    /// The object itself, or a group's child "__inv"; null for a group without one.
    qe::CSceneObject* GetVisual(qe::CSceneObject* object) const;
    int32_t GetCount() const { return m_Count; }
    /// Null for a free slot or one out of range.
    qe::CSceneObject* GetItem(int slot) const;
    /// The item under a screen point in a visible cell, or null.
    qe::CSceneObject* GetItemAt(const nf::Point& point) const;
    /// The screen centre of a visible cell; (-1, -1) for a slot that is not among the five visible ones.
    nf::Vector2 GetCellPosition(int slot) const;
    /// Starts scrolling the slot into view and returns its cell centre at the current scroll.
    nf::Vector2 ScrollToShow(int slot);
    void Open(bool keepOpen);
    void Close();
    /// True once after an item was added or removed.
    bool TakeChanged();

    /// Lays the bar out on the 1024 x 768 logical screen.
    void OnShow();
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    bool OnClick(const nf::Point& point);
    /// True while the pointer is in the bar's area, or when the move opened it or is on the lock.
    bool OnMouseMove(const nf::Point& point);
    /// Empty, at rest (each level start).
    void Reset();

    uint32_t GetStateSize() const { return kStateSize; }
    /// The count and the path of each item in slot order.
    void SaveState(qe::CBinaryWriter& writer) const;
    /// False, changing nothing, for a count outside 0..20, a damaged name or a path that the level lacks.
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel* level);

    /// The visible slot under a screen point, filled or not; -1 for none.
    int FindCellAt(const nf::Point& point) const;
    /// Puts back, swaps or replaces what the pointer holds with the slot's item.
    void TakeItem(int slot);
    bool IsInHoverArea(const nf::Point& point) const;
    void UpdateButtonFrames();
    /// An item's centre x in bar space, also while a removal shifts the items.
    int32_t GetItemX(int slot) const;
    /// The object's picture centred on a point: an image, a clip, or a group's "__inv" image.
    void DrawItem(nf::graphics::CRenderer& renderer, qe::CSceneObject* object, const nf::Vector2& centre) const;
    /// The effect to use for the next flight; a flight it still carries ends at once.
    FlyEffect& NextEffect();

    // State, for the screen and for tests.
    const InventoryCell& GetCell(int slot) const { return m_Cells.at(static_cast<size_t>(slot)); }
    const FlyEffect& GetEffect(int index) const { return m_Effects.at(static_cast<size_t>(index)); }
    int32_t GetNextEffectIndex() const { return m_NextEffect; }
    nf::Point GetOrigin() const { return m_Origin; }
    int32_t GetScrollOffset() const { return m_ScrollOffset; }
    int32_t GetFirstVisible() const { return m_FirstVisible; }
    const nf::Rect& GetLeftButton() const { return m_LeftButton; }
    const nf::Rect& GetRightButton() const { return m_RightButton; }
    const nf::Rect& GetLockRect() const { return m_Lock; }
    int32_t GetLeftButtonFrame() const { return m_LeftFrame; }
    int32_t GetRightButtonFrame() const { return m_RightFrame; }
    int32_t GetPanelState() const { return m_PanelState; }
    int32_t GetPanelOffset() const { return m_PanelOffset; }
    int32_t GetRemovalMode() const { return m_RemovalMode; }
    int32_t GetRemovedSlot() const { return m_RemovedSlot; }
    int32_t GetScrollToTarget() const { return m_ScrollToTarget; }
    int32_t GetCloseCountdown() const { return m_CloseCountdown; }
    bool IsKeepOpen() const { return m_KeepOpen; }
    bool IsLocked() const { return m_Locked; }

private:
    /// Whether one of the 20 cells holds the object.
    bool Holds(const qe::CSceneObject* object) const;
    /// The slot among the first count that holds the object stops flying.
    void Land(const qe::CSceneObject* object);
    void UpdateTweens(int32_t now);
    void UpdateEffects(int32_t frameMs);
    void DrawButton(nf::graphics::CRenderer& renderer, const nf::graphics::CTextureHandle* image, int32_t frameWidth,
                    int32_t frame, const nf::Rect& button) const;

    IHeldItem& m_HeldItem;
    ISceneStack& m_SceneStack;
    ITutorial& m_Tutorial;
    std::array<InventoryCell, kSlotCount> m_Cells;
    int32_t m_Count = 0;
    std::array<FlyEffect, kEffectCount> m_Effects;
    int32_t m_NextEffect = 0;
    nf::Point m_Origin;
    int32_t m_ScrollOffset = 0;
    nf::Rect m_LeftButton;
    nf::Rect m_RightButton;
    nf::Rect m_Lock;
    nf::graphics::CTextureHandle* m_LeftImage = nullptr;
    nf::graphics::CTextureHandle* m_RightImage = nullptr;
    int32_t m_LeftFrameWidth = 0;
    int32_t m_RightFrameWidth = 0;
    std::array<nf::misc::CClip, 2> m_LockClips; ///< [0] unlocked, [1] locked.
    nf::graphics::CTextureHandle* m_PanelImage = nullptr;
    bool m_Locked = false;
    bool m_KeepOpen = false;
    int32_t m_CloseCountdown = 0;
    int32_t m_FirstVisible = 0;

    // The animations.
    int32_t m_RemovedSlot = 0;
    int32_t m_ScrollToTarget = -1;
    int32_t m_PanelStart = 0;
    int32_t m_ScrollToStart = 0;
    int32_t m_RemovalStart = 0;
    int32_t m_ScrollStart = 0;
    int32_t m_RemovalX = 0;
    int32_t m_PanelOffset = kPanelClosed;
    int32_t m_ChangeMark = -1;
    int32_t m_ScrollTarget = 0;
    int32_t m_ScrollFrom = 0;
    int32_t m_ScrollDirection = 0; ///< 0 idle, 1 left, 2 right.
    int32_t m_RemovalMode = RemovalIdle;
    int32_t m_PanelFrom = kPanelClosed; ///< The offset an opening started from.

    int32_t m_LeftFrame = 0;
    int32_t m_RightFrame = 0;
    int32_t m_PanelState = PanelClosed;
    float m_Scale = 1.0f;
};

} // namespace game
