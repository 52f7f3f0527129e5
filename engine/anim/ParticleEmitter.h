#pragma once

#include "engine/anim/ParticleDeclarations.h"
#include "engine/core/Timer.h"
#include "engine/graphics/RenderTypes.h"

#include <vector>

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace nf::misc
{

/// Behaviour bits of a particle declaration.
enum ParticleFlags : uint32_t
{
    ParticleAdditive = 0x200,
    ParticleEndless = 0x800,         ///< Emits for ever; the system life time is ignored.
    ParticleOneBurst = 0x1000,       ///< Emits its emission count at once after construction or Restart.
    ParticleOrientToMove = 0x2000,   ///< MoveTo turns the emission by the direction of travel.
    ParticleEmissionHeld = 0x8000,   ///< Continuous emission suppressed.
    ParticleRandomSpin = 0x20000,    ///< Each particle turns either way.
    ParticleSizedGravity = 0x40000,  ///< Gravity times the size ...
    ParticleDivideGravity = 0x80000, ///< ... or divided by it.
    ParticleWind = 0x100000,
    ParticleSizedWind = 0x200000,    ///< Wind times the size ...
    ParticleDivideWind = 0x400000,   ///< ... or divided by it.
    ParticleFollowEmitter = 0x800000, ///< MoveTo moves the living particles along.
    ParticleOutline = 0x1000000,      ///< Born on the outline of the emitter shape instead of inside it.
    ParticleEmitterCentre = 0x2000000, ///< Radial and tangential acceleration about the emitter, not the origin.
};

/// One living particle.
struct Particle
{
    float Spin = 0; ///< Radians.
    float SpinRate1 = 0; ///< Per millisecond, in the first and in the second half of life.
    float SpinRate2 = 0;
    float Size = 0;
    float SizeRate1 = 0;
    float SizeRate2 = 0;
    float Gravity = 0; ///< Pixels per second squared.
    float Wind = 0;
    float Radial = 0;
    float Tangential = 0;
    uint16_t Life = 0; ///< Milliseconds, at most 65500.
    uint16_t Age = 0;
    uint8_t StartColor[4] = {}; ///< R, G, B, A.
    uint8_t MidColor[4] = {};
    uint8_t EndColor[4] = {};
    Vector2 Position;
    Vector2 Velocity; ///< Pixels per second.
    int16_t OriginX = 0; ///< The birth point in whole pixels; moves with the emitter.
    int16_t OriginY = 0;
};

/// The generator that every emitter of the process draws from: it starts at 7 and is never reseeded.
/// A draw lies in 0..1, both included.
float DrawParticleRandom();

/// A two-dimensional particle system: a working copy of a declaration, a pool of particles, its own clock and an
/// image. Owners embed it, drive it with Update or Advance and draw it with Render. Main thread only.
class CParticleEmitter
{
public:
    static constexpr int32_t kMaxParticles = 512;
    static constexpr uint16_t kMaxLife = 65500;

    /// Owns the timer from now on; null runs without one.
    explicit CParticleEmitter(core::CTimer* timer = nullptr);
    CParticleEmitter(const CParticleEmitter& other) = default;
    /// The timer becomes a clone of the other's.
    CParticleEmitter& operator=(const CParticleEmitter& other) = default;

    /// Copies a declared record; false, keeping everything as it was, for an empty or undeclared name.
    bool Load(const Name& name);
    /// False, keeping the image, when the id is not declared.
    bool LoadTexture(const Name& id);
    /// An image that is not declared, such as a bare texture; it must outlive the emitter's drawing.
    void SetImage(const graphics::CTextureHandle* image) { m_Image = image; }
    /// Starts the system life again with no particles and the burst armed.
    void Restart();
    void RearmBurst() { m_BurstArmed = true; }

    /// Simulate, then Emit, by the same step.
    void Advance(uint32_t milliseconds);
    /// Advances by the timer's last increment; nothing while the timer is paused.
    void Update();
    /// Runs ahead by `total` in steps of `step` and a last shorter one, keeping the timer in line.
    void AdvanceBy(uint32_t total, uint32_t step);
    void Simulate(uint32_t milliseconds);
    void Emit(uint32_t milliseconds);
    bool IsFinished() const;
    void Render(graphics::CRenderer& renderer);

    void MoveTo(Vector2 position);
    void MoveToXY(float x, float y) { MoveTo({x, y}); }
    /// The next MoveTo starts a fresh track.
    void ResetMovement() { m_HasMoved = false; }

    uint16_t GetParticleCount() const { return m_LiveCount; }
    const Particle* GetParticles() const { return m_Pool.data(); }
    int GetFlags() const { return static_cast<int>(m_Declaration.Flags); }
    void SetFlags(int flags) { m_Declaration.Flags = static_cast<uint32_t>(flags); }
    const ParticleDeclaration& GetDeclaration() const { return m_Declaration; }

    /// Counted like a timer pause; nothing without a timer.
    void Pause(bool pause);
    bool IsPaused() const;
    core::CTimer* GetTimer() const { return m_Timer.Get(); }
    void SetTimer(core::CTimer* timer) { m_Timer.Reset(timer); }

    /// Particles per second; also grows an automatic capacity, never shrinks it.
    void SetEmission(float rate);
    float GetEmission() const { return m_Declaration.Emission; }
    /// Limited to 0..kMaxParticles.
    void SetMaxParticles(int count);
    int GetMaxParticles() const { return m_Declaration.MaxLifeParticles; }
    void SetWindDirection(float radians);
    Vector2 GetPosition() const { return m_Declaration.Pos; }
    Vector2 GetEmitterSize() const { return m_Declaration.EmitterSize; }
    void SetEmitterSize(Vector2 size) { m_Declaration.EmitterSize = size; }
    void SetEmitterSizeXY(float width, float height) { SetEmitterSize({width, height}); }
    void SetScale(Vector2 scale) { m_Scale = scale; }
    Vector2 GetScale() const { return m_Scale; }
    void SetRotation(float radians) { m_Rotation = radians; }
    float GetRotation() const { return m_Rotation; }
    uint32_t GetElapsed() const { return m_Elapsed; }
    float GetMovementAngle() const { return m_MovementAngle; }

    // Setters that take degrees, by 6.29 per turn.
    void SetDirectionDegrees(float degrees) { m_Declaration.Direction = degrees / 360.0f * 6.29f; }
    void SetSpreadDegrees(float degrees) { m_Declaration.Spread = degrees / 360.0f * 6.29f; }
    /// Negative values are stored as 0.
    void SetLifeTimeMax(float milliseconds) { m_Declaration.LifeTimeMax = milliseconds < 0 ? 0 : milliseconds; }
    void SetLifeTimeMin(float milliseconds) { m_Declaration.LifeTimeMin = milliseconds < 0 ? 0 : milliseconds; }
    void SetSizes(float start, float middle, float end, float variance, float baseVariance);
    void SetColors(const Color& start, const Color& middle, const Color& end);
    void SetEmitterAngle(float radians) { m_Declaration.EmitterAngle = radians; }

private:
    void EmitOne(Particle& particle, float birthAge, float fraction, Vector2 movement);
    Vector2 DrawShapeOffset() const;

    std::vector<Particle> m_Pool; ///< Slots 0 .. live count - 1 hold the living particles.
    ParticleDeclaration m_Declaration;
    core::TimerPtr m_Timer;
    const graphics::CTextureHandle* m_Image = nullptr;
    float m_MovementAngle = 0;
    uint32_t m_Elapsed = 0;
    Vector2 m_PreviousPosition;
    float m_CapacityFactor = -1; ///< Seconds of emission the automatic capacity covers; -1 stops SetEmission growing it.
    float m_Accumulator = 0;     ///< Milliseconds not yet turned into particles.
    float m_Rotation = 0;
    Vector2 m_Scale{1, 1};
    bool m_BurstArmed = true;
    bool m_AutomaticCapacity = true;
    bool m_SpreadAlongMovement = true;
    bool m_HasMoved = false;
    uint16_t m_LiveCount = 0;
    graphics::VertexList m_Vertices; ///< One particle's triangles, kept to draw without allocating.
};

} // namespace nf::misc
