#pragma once

#include "quest/SceneObject.h"

#include <span>
#include <vector>

namespace qe
{

/// An invisible polygon that takes clicks.
class CAreaObject : public CSceneObject
{
public:
    explicit CAreaObject(CScene* scene) : CSceneObject(scene) {}

    void Init(const QuestObjectView& record);

    void Update() override {}
    /// Whether the point lies inside the polygon or on an edge that the scan line through it crosses.
    bool HitTest(const nf::Point& point) const override;
    int GetType() const override { return SceneObjectArea; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float /*x*/, float /*y*/) override {}
    /// The mean of the points; (0, 0) without any.
    nf::Vector2 GetPosition() const override;
    /// The size of the points' bounding box; (0, 0) without any.
    nf::Vector2 GetSize() const override;
    void SetSize(float /*width*/, float /*height*/) override {}
    float GetAngle() const override { return 0; }
    void SetAngle(float /*radians*/) override {}
    void Draw(nf::graphics::CRenderer& /*renderer*/) override {}

    std::span<const nf::Vector2> GetPoints() const { return m_Points; }
    uint32_t GetPointCount() const { return static_cast<uint32_t>(m_Points.size()); }
    /// The smallest and largest x and y of the points; all zero without any.
    nf::RectF GetBounds() const;

protected:
    /// For `Clone`, also of custom classes.
    CAreaObject(const CAreaObject&) = default;

private:
    /// Read once from the record, where they are not aligned.
    std::vector<nf::Vector2> m_Points;
};

/// The polygon test behind `CAreaObject::HitTest`, over any points: a horizontal scan line through the point, and the
/// point inside when an odd number of edges crosses it on either side.
bool IsInsidePolygon(std::span<const nf::Vector2> points, const nf::Point& point);

} // namespace qe
