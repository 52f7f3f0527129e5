#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace nf::misc
{
class CClip;
}

namespace qe
{
class CBinaryReader;
class CBinaryWriter;
class CLevel;
class CSceneObject;
} // namespace qe

namespace game
{

/// What the player carries on the mouse pointer: an item from the inventory bar or a scene object taken by a
/// script. It only points into the current level and owns nothing.
class CHeldItem final : public IHeldItem
{
public:
    static constexpr uint32_t kStateSize = 2 * sizeof(nf::Name);

    CHeldItem() = default;
    CHeldItem(const CHeldItem&) = delete;
    CHeldItem& operator=(const CHeldItem&) = delete;

    /// Holds `object`, drawn as `visualSource` (for a group its child "__inv"), releasing what was held. With `hide`
    /// the object leaves the scene until the release. Only image and clip visuals can be held: another kind, or a
    /// group without "__inv", changes nothing.
    void Take(qe::CSceneObject* object, qe::CSceneObject* visualSource, bool hide) override;
    /// `Take` of the object as its own visual, with the system cursor hidden; custom cursors are switched on while
    /// it is held when the profile has them off.
    void TakeHidingCursor(qe::CSceneObject* object, bool hide);
    /// Shows a hidden object again and empties the pointer.
    void Release() override;
    /// Empties the pointer without showing the object again, when it is the one held (by path).
    bool ReleaseIfHolding(const qe::CSceneObject* object) override;

    bool IsEmpty() const override { return m_Object == nullptr; }
    qe::CSceneObject* GetObject() const override { return m_Object; }
    qe::CSceneObject* GetVisual() const { return m_Visual; }
    /// Empty when nothing is held.
    nf::Name GetObjectPath() const override;
    bool HidObject() const { return m_HidObject; }
    bool ForcedCustomCursors() const { return m_ForcedCustomCursors; }

    void Update();
    /// At the pointer, which never leaves the game area.
    void Draw(nf::graphics::CRenderer& renderer);
    /// The pointer in logical coordinates: the system's cursor in the client area, clamped to the game area.
    static nf::Point GetPointerPosition(const nf::graphics::CRenderer& renderer);

    /// The paths of a held object that the take hid and of its visual; empty names otherwise.
    void SaveState(qe::CBinaryWriter& writer) const;
    /// Takes and releases a saved object at once, so that it shows in the scene again. False when the level lacks
    /// it or the record is damaged.
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level);

private:
    /// Every field but the scale.
    void Forget();

    qe::CSceneObject* m_Object = nullptr;
    qe::CSceneObject* m_Visual = nullptr;
    nf::misc::CClip* m_Clip = nullptr;
    nf::graphics::CTextureHandle* m_Image = nullptr;
    float m_Scale = 1.0f;
    bool m_HidObject = false;
    bool m_ForcedCustomCursors = false;
};

} // namespace game
