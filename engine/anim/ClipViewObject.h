#pragma once

#include "engine/anim/Clip.h"

namespace nf::misc
{

/// The clip-view layer of a clip: a whole declared clip shown as one layer, playing, moving and tinted with it.
class CClipViewObject : public anim::CClipObject
{
public:
    CClipViewObject() = default;
    explicit CClipViewObject(const Name& clip) { SetClip(clip); }
    CClipViewObject(const CClipViewObject& other) = default;

    /// Loads the declared clip with reset.
    void SetClip(const Name& name);
    const CClip& GetClip() const { return m_Clip; }
    CClip& GetClip() { return m_Clip; }

    /// Only when visible.
    void Render(graphics::CRenderer& renderer) override;
    /// Whether visible or not.
    void Update() override { m_Clip.Update(); }
    Name GetResourceName() const override { return m_ClipName; }
    Vector2 GetPosition() const override { return m_Clip.GetPosition(); }
    void SetPosition(const Vector2& position) override { m_Clip.SetPosition(position); }
    /// The clip's displayed size becomes the quad's width and height.
    void SetQuad(const Quad& quad) override;
    /// The clip's displayed size centred on the position.
    Quad GetQuad() const override;
    /// The clip's declared size.
    void ResetQuad() override;
    float GetAngle() const override { return m_Clip.GetAngle(); }
    void SetAngle(float angle) override { m_Clip.SetAngle(angle); }
    Color GetColor() const override { return m_Clip.GetColor(); }
    void SetColor(const Color& color) override { m_Clip.SetColor(color); }
    bool IsAdditiveBlend() const override { return m_Clip.IsAdditiveBlend(); }
    void SetAdditiveBlend(bool additive) override { m_Clip.SetAdditiveBlend(additive); }
    int GetFlip() const override { return m_Clip.GetFlipFlags(); }
    void SetFlip(int flip) override { m_Clip.SetFlipFlags(flip); }
    void AddFlip(int bits) override { m_Clip.AddFlipFlags(bits); }
    void RemoveFlip(int bits) override { m_Clip.SetFlipFlags(m_Clip.GetFlipFlags() & ~bits); }
    int GetControlFlags() const override { return 0; }
    void SetControlFlags(int) override {}
    void RefreshTexture() override { m_Clip.RefreshTextures(); }
    /// Loads the clip of the resource part, then the base's pose, flags and keys apply to it. A clip that the load
    /// chain is building already, so that it would show itself without end, stays empty.
    void Load(const ClipLayerRecord& record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return "clip"; }
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CClipViewObject>(*this); }

    // The layer's own operation first, then the clip's.
    void SetMuted(bool muted) override;
    void StopSounds() override;
    void Seek(int time, bool apply, const ClipTransform& transform) override;
    void SetTime(int time, bool apply, const ClipTransform& transform) override;
    void Play() override;
    void Pause() override;
    void Stop() override;

private:
    Name m_ClipName;
    CClip m_Clip;
};

} // namespace nf::misc
