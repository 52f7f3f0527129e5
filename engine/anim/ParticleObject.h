#pragma once

#include "engine/anim/ClipObject.h"
#include "engine/anim/ParticleEmitter.h"

namespace nf::misc
{

/// Control flags of a particle layer's key points.
enum ParticleControlFlags : int
{
    ParticleControlStart = 1,
    ParticleControlRestart = 2,
    ParticleControlStop = 4,
};

/// The particle layer of a clip: one emitter, placed, turned, scaled, tinted and mirrored as a layer. With the fixed
/// emitter switch the emitter itself moves and turns in the clip; without it the whole system is drawn through the
/// layer's transform.
class CParticleObject : public anim::CClipObject
{
public:
    /// How far the emitter may be run ahead when it starts.
    static constexpr int32_t kMaxAdvanceTime = 600000;
    /// An emitter declared smaller scales as if it were this wide or high.
    static constexpr float kMinScalingSize = 50;

    /// The emitter runs on a timer of its own in the root group.
    CParticleObject();

    void Render(graphics::CRenderer& renderer) override;
    /// Runs the emitter, visible or not.
    void Update() override { m_Emitter.Update(); }
    Name GetResourceName() const override { return m_Emitter.GetDeclaration().Id; }
    Vector2 GetPosition() const override { return m_Position; }
    void SetPosition(const Vector2& position) override;
    /// The quad's size against the emitter's sets the emission, the emitter size or the drawing scale.
    void SetQuad(const Quad& quad) override;
    Quad GetQuad() const override;
    void ResetQuad() override;
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float angle) override;
    Color GetColor() const override { return m_Color; }
    void SetColor(const Color& color) override { m_Color = color; }
    bool IsAdditiveBlend() const override { return m_Emitter.GetFlags() & ParticleAdditive; }
    void SetAdditiveBlend(bool additive) override;
    int GetFlip() const override { return m_Flip; }
    void SetFlip(int flip) override { m_Flip = flip; }
    int GetControlFlags() const override { return m_ControlFlags; }
    /// Starts, restarts or stops the emitter while the layer plays.
    void SetControlFlags(int flags) override;
    void RefreshTexture() override { m_Emitter.LoadTexture(m_Emitter.GetDeclaration().TexId); }
    /// The particle resource part, then the base's.
    void Load(const ClipLayerRecord& record, LoadPathHelper& paths) override;
    /// From the stopped state also starts the emitter, or has it wait for a key that starts it.
    void Play() override;
    const char* GetTypeName() const override { return "particle"; }
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CParticleObject>(*this); }

    /// Restarts the emitter with the declaration, when one is named, and runs it ahead by the advance time.
    void SetDeclaration(std::string_view name);
    void SetFixedEmitter(bool fixed);
    void SetScaleMode(bool scale);
    /// Limited to 0..kMaxAdvanceTime, with a log line.
    void SetAdvanceTime(int32_t milliseconds);
    int32_t GetAdvanceTime() const { return m_AdvanceTime; }
    bool IsFixedEmitter() const { return m_FixedEmitter; }
    bool IsScaleMode() const { return m_ScaleMode; }
    const CParticleEmitter& GetEmitter() const { return m_Emitter; }
    CParticleEmitter& GetEmitter() { return m_Emitter; }
    Vector2 GetScale() const { return m_Scale; }
    /// The declared emitter size, each side at least kMinScalingSize.
    Vector2 GetScalingSize() const;

private:
    void RunAhead() { m_Emitter.AdvanceBy(static_cast<uint32_t>(m_AdvanceTime), 20); }
    /// The emitter's pauses are counted; the layer only ever holds one, so that one start follows any replay.
    void PauseEmitter(bool pause)
    {
        if (m_Emitter.IsPaused() != pause)
            m_Emitter.Pause(pause);
    }

    CParticleEmitter m_Emitter;
    float m_Angle = 0;
    Color m_Color;
    int32_t m_AdvanceTime = 0;
    Vector2 m_Scale{1, 1};
    Vector2 m_BaseSize;
    float m_Emission = 0;
    int m_Flip = 0;
    int m_ControlFlags = 0;
    Vector2 m_Position;
    bool m_ScaleMode = false;
    bool m_FixedEmitter = true;
};

} // namespace nf::misc
