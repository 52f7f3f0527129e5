/*
 * Presents one particle emitter as a layer of a clip. With the fixed emitter, position and angle
 * go into the emitter itself; otherwise the emitter stays put and Render places the whole system
 * with a matrix. The scale mode decides whether the quad's size acts on emission and emitter size
 * or on a scale. SetDeclaration keeps the declared emission and size, and SetQuad computes from
 * those, so it has to run before the quad means anything. Play and the control flags of the keys
 * start and stop the emitter through its pause.
 */
#include "engine/anim/ParticleObject.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"

#include <cmath>

namespace nf::misc
{

namespace
{

/// A negative time would be a run of 49 days, and a huge one millions of steps at load.
int32_t LimitAdvanceTime(int32_t milliseconds, std::string_view layer)
{
    // -5 becomes 0 and 700000 becomes 600000.
    const int32_t limited = std::clamp(milliseconds, 0, CParticleObject::kMaxAdvanceTime);
    if (limited != milliseconds)
    {
        core::LogWarning("particle", "advance time %d ms of layer '%.*s' taken as %d ms", milliseconds,
                         static_cast<int>(layer.size()), layer.data(), limited);
    }
    return limited;
}

} // namespace

CParticleObject::CParticleObject() : m_Emitter(core::CTimeManager::Instance().CreateTimer()) {}

void CParticleObject::Load(const ClipLayerRecord& record, LoadPathHelper& paths)
{
    using namespace clip_layout;
    // First, because the two switches below call SetQuad, which divides by the base size recorded
    // here. The run ahead inside still uses the previous advance time; Play repeats it with the
    // loaded one.
    SetDeclaration(record.GetResourceName(kParticleId));
    m_AdvanceTime = LimitAdvanceTime(record.LoadResource<int32_t>(kParticleAdvanceTime), record.GetName());
    SetFixedEmitter(record.LoadResource<uint8_t>(kParticleFixedEmitter) != 0);
    SetScaleMode(record.LoadResource<uint8_t>(kParticleScale) != 0);
    CClipObject::Load(record, paths);
}

void CParticleObject::SetDeclaration(std::string_view name)
{
    m_Emitter.Restart();
    if (!name.empty())
        m_Emitter.Load(Name(name));
    RunAhead();
    // Reference values for SetQuad. It multiplies these and not the emitter's current ones, so
    // that several quads in a row do not pile up.
    m_Emission = m_Emitter.GetEmission();
    m_BaseSize = m_Emitter.GetEmitterSize();
}

void CParticleObject::SetAdvanceTime(int32_t milliseconds)
{
    m_AdvanceTime = LimitAdvanceTime(milliseconds, GetName());
}

void CParticleObject::SetFixedEmitter(bool fixed)
{
    m_FixedEmitter = fixed;
    // Position, angle and quad each go to a different place depending on the switch, so all three
    // are applied again.
    SetPosition(GetPosition());
    m_Emitter.ResetMovement();
    SetAngle(GetAngle());
    SetQuad(GetQuad());
}

void CParticleObject::SetScaleMode(bool scale)
{
    m_ScaleMode = scale;
    SetQuad(GetQuad());
}

void CParticleObject::SetPosition(const Vector2& position)
{
    m_Position = position;
    if (m_FixedEmitter)
        m_Emitter.MoveTo(position);
}

void CParticleObject::SetAngle(float angle)
{
    m_Angle = angle;
    // Without the fixed emitter Render turns the whole system; an angle here as well would turn it
    // twice.
    m_Emitter.SetRotation(m_FixedEmitter ? angle : 0);
}

Vector2 CParticleObject::GetScalingSize() const
{
    return {std::max(m_BaseSize.X, kMinScalingSize), std::max(m_BaseSize.Y, kMinScalingSize)};
}

void CParticleObject::SetQuad(const Quad& quad)
{
    const Vector2 diagonal = quad.GetCorner(2) - quad.GetCorner(0);
    const Vector2 scaling = GetScalingSize();
    // With a base size of 100 x 50, a quad of 200 x 100 gives the scale (2, 2). A mirrored quad
    // gives the same, as the sign is dropped.
    m_Scale = {std::abs(diagonal.X) / scaling.X, std::abs(diagonal.Y) / scaling.Y};
    if (!m_ScaleMode)
    {
        // Emission follows the area: the scale (2, 2) emits four times as much over four times the
        // surface.
        m_Emitter.SetEmission(m_Emission * m_Scale.X * m_Scale.Y);
        m_Emitter.SetScale({1, 1});
    }
    else if (!m_FixedEmitter)
    {
        // Render applies m_Scale through its matrix here, so the emitter goes back to its declared
        // values.
        m_Emitter.SetEmission(m_Emission);
        m_Emitter.SetScale({1, 1});
        m_Emitter.SetEmitterSize(m_BaseSize);
    }
    else
        m_Emitter.SetScale(m_Scale);
    // The real base size is multiplied, not the raised one: 10 wide under a quad of 100 gives the
    // scale 2 and an emitter 20 wide.
    if (m_FixedEmitter || !m_ScaleMode)
        m_Emitter.SetEmitterSize({m_BaseSize.X * m_Scale.X, m_BaseSize.Y * m_Scale.Y});
}

// Rebuilt from the scale and centred on the origin, so a quad set off centre comes back with its
// size only.
Quad CParticleObject::GetQuad() const
{
    const Vector2 scaling = GetScalingSize();
    const float width = m_Scale.X * scaling.X;
    const float height = m_Scale.Y * scaling.Y;
    return Quad(RectF(-width / 2, -height / 2, width, height));
}

void CParticleObject::ResetQuad()
{
    m_Scale = {1, 1};
    SetQuad(GetQuad());
}

void CParticleObject::SetAdditiveBlend(bool additive)
{
    const int flags = m_Emitter.GetFlags();
    m_Emitter.SetFlags(additive ? flags | ParticleAdditive : flags & ~ParticleAdditive);
}

void CParticleObject::SetControlFlags(int flags)
{
    if (GetState() == Playing)
    {
        // The three flags are tried in order, each on the pause state the one before left: start
        // and stop together on a paused emitter end paused.
        if (m_Emitter.IsPaused() && (flags & ParticleControlStart))
        {
            PauseEmitter(false);
            RunAhead();
        }
        if (!m_Emitter.IsPaused() && (flags & ParticleControlRestart))
        {
            m_Emitter.Restart();
            RunAhead();
        }
        if (!m_Emitter.IsPaused() && (flags & ParticleControlStop))
        {
            // Rewound now, because a later start only lifts the pause and runs ahead.
            m_Emitter.Restart();
            PauseEmitter(true);
        }
    }
    else
        PauseEmitter(false);
    m_ControlFlags = flags;
}

void CParticleObject::Play()
{
    if (GetState() == Stopped)
    {
        // One key with the start flag anywhere in the layer is enough to hold the emitter back
        // until that flag arrives.
        bool waitsForKey = false;
        for (int i = 0; i < GetKeyCount() && !waitsForKey; ++i)
            waitsForKey = GetKey(i).ControlFlags & ParticleControlStart;
        m_Emitter.Restart();
        if (waitsForKey)
            PauseEmitter(true);
        else
        {
            PauseEmitter(false);
            RunAhead();
        }
    }
    CClipObject::Play();
}

void CParticleObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible() || m_Color.A == 0)
        return;
    const bool tinted = !m_Color.IsOpaqueWhite();
    if (tinted)
    {
        renderer.PushColor();
        renderer.SetColor(renderer.GetColor() * m_Color);
    }
    // A fixed emitter without a flip has already moved and turned itself and needs no matrix.
    const bool transformed = !m_FixedEmitter || m_Flip != 0;
    if (transformed)
    {
        const float flipX = (m_Flip & 1) ? -1.0f : 1.0f;
        const float flipY = (m_Flip & 2) ? -1.0f : 1.0f;
        const Vector2 emitter = m_Emitter.GetPosition();
        // The emitter's own position is taken out first, so that turning, scaling and mirroring
        // happen about it before the layer's position is added.
        Matrix3 matrix = Matrix3::MakeTranslation(-emitter.X, -emitter.Y);
        if (!m_FixedEmitter)
        {
            matrix = matrix * Matrix3::MakeRotation(m_Angle);
            if (m_ScaleMode)
                matrix = matrix * Matrix3::MakeScale(flipX * m_Scale.X, flipY * m_Scale.Y);
        }
        else
            matrix = matrix * Matrix3::MakeScale(flipX, flipY);
        matrix = matrix * Matrix3::MakeTranslation(m_Position.X, m_Position.Y);
        renderer.PushTransform();
        renderer.MultiplyTransform(matrix);
    }
    m_Emitter.Render(renderer);
    if (transformed)
        renderer.PopTransform();
    if (tinted)
        renderer.PopColor();
}

} // namespace nf::misc
