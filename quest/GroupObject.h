#pragma once

#include "quest/SceneObject.h"

#include <vector>

namespace qe
{

class CImageObject;
class CAreaObject;
class CClipObject;
class CVideoObject;

/// Objects that move, draw and hit together. The children are owned; the first child is the front-most.
class CGroupObject : public CSceneObject
{
public:
    explicit CGroupObject(CScene* scene) : CSceneObject(scene) {}

    /// Creates one child per child record, in record order, through `CScene::CreateObject`. `depth` is the group's
    /// own nesting depth: a top-level group is at 1.
    void Init(const QuestObjectView& record, int depth = 1);

    void Update() override;
    /// Whether a clickable child, first to last, is hit.
    bool HitTest(const nf::Point& point) const override;
    int GetType() const override { return SceneObjectGroup; }
    std::unique_ptr<CSceneObject> Clone() const override;
    /// Guid, flags, the child count and every child's state in child order.
    void SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;
    uint32_t GetStateSize() const override;
    /// Every child goes to that point: the children are not moved by a difference.
    void SetPosition(float x, float y) override;
    /// These three are the first child's, or zero without children.
    nf::Vector2 GetPosition() const override;
    nf::Vector2 GetSize() const override;
    float GetAngle() const override;
    void SetSize(float width, float height) override;
    void SetAngle(float radians) override;
    /// Every visible child, from the last to the first.
    void Draw(nf::graphics::CRenderer& renderer) override;

    const std::vector<std::unique_ptr<CSceneObject>>& GetChildren() const { return m_Children; }
    size_t GetChildCount() const { return m_Children.size(); }
    CSceneObject* FindChild(const nf::Name& name) const;
    CSceneObject* FindClickableChild() const;

    /// As the scene's typed lookups, over the children.
    CImageObject* FindImage(const nf::Name& name) const;
    CClipObject* FindClip(const nf::Name& name) const;
    CVideoObject* FindVideo(const nf::Name& name) const;
    CAreaObject* FindArea(const nf::Name& name) const;
    bool TryFindImage(const nf::Name& name, CSceneObject** object) const;
    bool TryFindClip(const nf::Name& name, CSceneObject** object) const;
    bool TryFindVideo(const nf::Name& name, CSceneObject** object) const;
    bool TryFindArea(const nf::Name& name, CSceneObject** object) const;

protected:
    /// For `Clone`, also of custom classes.
    CGroupObject(const CGroupObject& other);

private:
    std::vector<std::unique_ptr<CSceneObject>> m_Children;
};

} // namespace qe
