#pragma once

#include "engine/anim/ClipLayerKinds.h"
#include "engine/core/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace nf::test
{

/// A layer that keeps the pose it is given and notes the operations called on it in a list it shares with others.
class CRecordingLayer : public misc::anim::CClipObject
{
public:
    CRecordingLayer(uint32_t kind, std::shared_ptr<std::vector<std::string>> calls);

    void Render(graphics::CRenderer& renderer) override;
    void Update() override { Note("Update"); }
    Vector2 GetPosition() const override { return m_Position; }
    void SetPosition(const Vector2& position) override { m_Position = position; }
    Quad GetQuad() const override { return m_Quad; }
    void SetQuad(const Quad& quad) override { m_Quad = quad; }
    void ResetQuad() override { m_Quad = {}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float angle) override { m_Angle = angle; }
    Color GetColor() const override { return m_Color; }
    void SetColor(const Color& color) override { m_Color = color; }
    bool IsAdditiveBlend() const override { return m_Additive; }
    void SetAdditiveBlend(bool additive) override { m_Additive = additive; }
    int GetFlip() const override { return m_Flip; }
    void SetFlip(int flip) override { m_Flip = flip; }
    int GetControlFlags() const override { return m_ControlFlags; }
    void SetControlFlags(int flags) override { m_ControlFlags = flags; }
    void RefreshTexture() override { Note("RefreshTexture"); }
    const char* GetTypeName() const override { return "recording"; }
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CRecordingLayer>(*this); }
    void SetMuted(bool muted) override;
    void StopSounds() override;
    void Seek(int time, bool apply, const misc::ClipTransform& transform) override;
    void SetTime(int time, bool apply, const misc::ClipTransform& transform) override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    uint32_t GetKind() const { return m_Kind; }
    /// The renderer's transform and colour at the last Render.
    const Matrix3& GetRenderTransform() const { return m_RenderTransform; }
    const Color& GetRenderColor() const { return m_RenderColor; }
    int GetRenderBlendMode() const { return m_RenderBlendMode; }

private:
    void Note(const char* operation) const;

    uint32_t m_Kind;
    std::shared_ptr<std::vector<std::string>> m_Calls;
    Vector2 m_Position;
    Quad m_Quad;
    float m_Angle = 0;
    Color m_Color;
    bool m_Additive = false;
    int m_Flip = 0;
    int m_ControlFlags = 0;
    Matrix3 m_RenderTransform;
    Color m_RenderColor;
    int m_RenderBlendMode = 0;
};

/// While it lives, clips make a recording layer for every record of a kind from 2 to 5.
class CRecordingLayers
{
public:
    CRecordingLayers();
    CRecordingLayers(const CRecordingLayers&) = delete;
    CRecordingLayers& operator=(const CRecordingLayers&) = delete;
    ~CRecordingLayers();

    /// The calls since the last Take, each as "<layer name> <operation>".
    std::vector<std::string> Take();

    static CRecordingLayer& Get(misc::anim::CClipObject* layer) { return dynamic_cast<CRecordingLayer&>(*layer); }

private:
    std::shared_ptr<std::vector<std::string>> m_Calls = std::make_shared<std::vector<std::string>>();
    misc::ClipLayerCreator m_Previous;
};

} // namespace nf::test
