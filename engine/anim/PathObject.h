#pragma once

#include "engine/anim/BezierPath.h"
#include "engine/anim/ClipObject.h"

namespace nf::misc
{

/// The path layer of a clip: a Bezier path that other layers of the clip follow. The clip keeps it apart from the
/// layers it draws.
class CPathObject : public anim::CClipObject
{
public:
    static constexpr float kHitDistance = 3;

    void Render(graphics::CRenderer& renderer) override;
    Vector2 GetPosition() const override { return m_Bezier.GetGeometry().Position; }
    void SetPosition(const Vector2& position) override;
    Quad GetQuad() const override { return m_Bezier.GetGeometry().Shape; }
    void SetQuad(const Quad& quad) override;
    void ResetQuad() override {}
    float GetAngle() const override { return m_Bezier.GetGeometry().Angle; }
    void SetAngle(float angle) override;
    Color GetColor() const override { return Color(); }
    void SetColor(const Color&) override {}
    bool IsAdditiveBlend() const override { return false; }
    void SetAdditiveBlend(bool) override {}
    int GetFlip() const override { return 0; }
    void SetFlip(int) override {}
    int GetControlFlags() const override { return 0; }
    void SetControlFlags(int) override {}
    LayerGeometry GetGeometry() const override { return m_Bezier.GetGeometry(); }
    /// Within 3 units of the curve.
    bool HitTest(const Vector2& point) const override;
    /// The base's, then the closed flag and the points of the resource part.
    void Load(const ClipLayerRecord& record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return "path"; }
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CPathObject>(*this); }

    void SetClosed(bool closed) { m_Bezier.SetClosed(closed); }
    bool IsClosed() const { return m_Bezier.IsClosed(); }
    Vector2 PointAt(float fraction) const { return m_Bezier.PointAt(fraction); }
    float NearestFraction(const Vector2& point, Vector2& offset) const
    {
        return m_Bezier.NearestFraction(point, offset);
    }
    const BezierPath& GetBezierPath() const { return m_Bezier; }
    BezierPath& GetBezierPath() { return m_Bezier; }

private:
    BezierPath m_Bezier;
};

} // namespace nf::misc
