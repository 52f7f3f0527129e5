#pragma once

#include "engine/core/Color.h"
#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "quest/QuestViews.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace nf::graphics
{
class CRenderer;
}

namespace qe
{

class CBinaryReader;
class CBinaryWriter;
class CScene;

/// What `CSceneObject::GetType` reports: not the kind codes of the records.
enum SceneObjectType : int
{
    SceneObjectArea = 0,
    SceneObjectGroup = 1,
    SceneObjectImage = 2,
    SceneObjectClip = 3,
    SceneObjectVideo = 4,
};

/// Below this angle, in radians, images are drawn and hit-tested as if not rotated.
constexpr float kHalfDegree = 0.008726389f;

/// A screen point in the pixels of a source drawn `drawn` wide and high, centred on `centre` and turned by `angle`.
/// The source is stretched only when the drawn size, truncated, differs from it; the result is not clamped.
nf::Vector2 ToSourcePoint(const nf::Point& point, nf::Vector2 centre, float angle, nf::Vector2 drawn,
                          nf::Vector2 source);

/// Everything a scene shows or lets the player click. Each object is made from one object record of the quest image
/// and reads its name from it in place; fallback objects have none. The guid, and the name's length and hash, are
/// kept in the object: a level's start reads them for every object, and the record is a cold line of a large image.
class CSceneObject
{
public:
    explicit CSceneObject(CScene* scene) : m_Scene(scene) {}
    CSceneObject& operator=(const CSceneObject&) = delete;
    virtual ~CSceneObject() = default;

    virtual void Update() = 0;
    /// The point is in scene coordinates.
    virtual bool HitTest(const nf::Point& point) const = 0;
    /// A `SceneObjectType`.
    virtual int GetType() const = 0;
    /// The same kind with the same state; records and textures are shared.
    virtual std::unique_ptr<CSceneObject> Clone() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual nf::Vector2 GetPosition() const = 0;
    virtual nf::Vector2 GetSize() const = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float radians) = 0;
    /// Runs before the scene's scripts see a click that hit the object; true takes it.
    virtual bool OnClick(const nf::Point& /*point*/) { return false; }
    virtual void Draw(nf::graphics::CRenderer& renderer) = 0;

    /// The object's part of the saved game: its guid and its flags as a u32.
    virtual void SaveState(CBinaryWriter& writer) const;
    /// False when the guid is not this object's.
    virtual bool LoadState(CBinaryReader& reader);
    virtual uint32_t GetStateSize() const { return 12; }

    /// Keeps the record, its guid and its name's length and hash, and takes the low 16 bits of its flags.
    void SetDescription(const QuestObjectView& record);
    /// Null for an object made without a record.
    const uint8_t* GetRecordData() const { return m_Record; }

    /// Empty without a record.
    std::string_view GetName() const;
    bool HasName(const nf::Name& name) const;
    /// The scene's name, "/" and the object's name; for a group's child too.
    nf::Name GetPath() const;
    /// 0 without a record.
    uint64_t GetGuid() const { return m_Guid; }

    CScene* GetScene() const { return m_Scene; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    float GetAlpha() const { return m_Alpha; }
    /// -1 for none; 0..1 scales the drawn opacity, and anything above 1 draws fully opaque.
    void SetAlpha(float alpha) { m_Alpha = alpha; }

    uint16_t GetFlags() const { return m_Flags; }
    void SetFlags(uint16_t flags) { m_Flags |= flags; }
    void ClearFlags(uint16_t flags) { m_Flags &= static_cast<uint16_t>(~flags); }
    void ToggleFlags(uint16_t flags) { m_Flags ^= flags; }
    bool HasFlags(uint16_t flags) const { return (m_Flags & flags) != 0; }
    /// Neither inactive, hidden nor removed.
    bool IsClickable() const { return !HasFlags(ObjectInactive | ObjectHidden | ObjectRemoved); }
    /// Neither hidden nor removed.
    bool IsVisible() const { return !HasFlags(ObjectHidden | ObjectRemoved); }

    /// How scenes, groups and minigames draw an object: `Draw` with the alpha override applied to the tint.
    void Render(nf::graphics::CRenderer& renderer);

protected:
    CSceneObject(const CSceneObject&) = default;

    /// A level's clock step, for animations; 0 for an object of no level.
    int32_t GetLevelClockIncrement() const;

private:
    uint16_t m_Flags = 0;
    float m_Alpha = -1;
    CScene* m_Scene;
    float m_Depth = 0;
    uint16_t m_NameLength = 0;
    uint16_t m_NameHash = 0; ///< The stored hash, or the one computed when the image has none.
    const uint8_t* m_Record = nullptr;
    uint64_t m_Guid = 0;
};

/// The tint that `CSceneObject::Render` multiplies in for an alpha override: opaque at and above 1, none at and below
/// 0.
nf::Color GetAlphaOverrideColor(float alpha);

/// Makes a new object of one kind for a record whose ctype names the creator.
using CustomObjectCreator = std::function<std::unique_ptr<CSceneObject>(CScene*)>;

/// The creators of custom object classes by ctype. Empty unless something registers one.
std::map<std::string, CustomObjectCreator, std::less<>>& CustomObjectCreators();

} // namespace qe
