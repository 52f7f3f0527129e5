/*
 * Runs a particle system on the CPU and draws each particle as a textured quad. A step first ages
 * and moves the living particles and drops the expired ones, then turns the elapsed time into
 * births, which draw their starting values from the working copy of the declaration. The living
 * particles sit packed at the front of the pool, so the live count alone says which slots are
 * valid. Moving the emitter shifts the stored origins and sets the track and angle that the next
 * births use. All emitters draw from one random sequence, so a change to the number or order of
 * draws in one alters the results of the others.
 */
#include "engine/anim/ParticleEmitter.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/graphics/FillrateStatistics.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"

#include <algorithm>
#include <cmath>

namespace nf::misc
{

namespace
{

constexpr char kLogChannel[] = "particle";
/// Below this a length counts as none, and a size as no size.
constexpr float kTinyLength = 0.0001f;
// Sized wind and gravity skip particles at or below this size, which also keeps the divisions by
// size away from 0.
constexpr float kTinySize = 0.00001f;

// The state starts odd and is multiplied by an odd number, so it stays odd and can never get stuck
// at 0.
uint32_t g_RandomState = 7;

// Takes one draw even when both bounds are equal, and also works when low is above high.
float RandomRange(float low, float high)
{
    return low + DrawParticleRandom() * (high - low);
}

/// Scaled to length 1 unless both components are tiny.
Vector2 Normalised(Vector2 v)
{
    // A tiny vector comes back unscaled, so a particle sitting on its origin causes no division by
    // 0 and gets next to no radial push.
    if (std::abs(v.X) > kTinyLength || std::abs(v.Y) > kTinyLength)
    {
        const float length = v.Length();
        return {v.X / length, v.Y / length};
    }
    return v;
}

uint8_t ToChannel(float value)
{
    return static_cast<uint8_t>(std::clamp(Truncate(value), 0, 255));
}

// Origins are stored in 16 bits; a position beyond that range sticks to its edge instead of
// wrapping to the other side.
int16_t ToOrigin(float value)
{
    return static_cast<int16_t>(std::clamp(Truncate(value), INT16_MIN, INT16_MAX));
}

// Saturates at 65535, which is above kMaxLife, so a saturated age outlives no particle. Age 65000
// plus 1000 ms gives 65535, where wrapping would give 464 and make the particle young again.
// Limiting the step first keeps the 32-bit sum from overflowing.
uint16_t AddAge(uint16_t age, uint32_t milliseconds)
{
    return static_cast<uint16_t>(std::min<uint32_t>(UINT16_MAX, age + std::min<uint32_t>(milliseconds, UINT16_MAX)));
}

} // namespace

float DrawParticleRandom()
{
    g_RandomState *= 16807u;
    // Uses bits 16 to 30, a number from 0 to 32767, scaled to 0..1. The first draw has state 7 *
    // 16807 = 117649, whose upper part is 1, and so returns about 0.00003.
    return static_cast<float>(((g_RandomState >> 16) & 0x7FFF) * 3.0518509447574615e-05);
}

CParticleEmitter::CParticleEmitter(core::CTimer* timer) : m_Timer(timer), m_PreviousPosition(m_Declaration.Pos) {}

// Both failures return before anything is changed. A successful load replaces the declaration but
// leaves living particles, elapsed time and the burst state alone; Restart resets those.
bool CParticleEmitter::Load(const Name& name)
{
    if (name.IsEmpty())
        return false;
    const ParticleDeclaration* record = CParticleDeclarations::Instance().Find(name);
    if (!record)
    {
        core::LogError(kLogChannel, "cannot load particle: %s", name.GetText());
        return false;
    }

    m_Declaration = *record;
    m_HasMoved = false;
    SetWindDirection(m_Declaration.WindDirection);
    // A missing texture is only a warning: the load still succeeds and the previous image, if
    // there is one, stays in use.
    if (!m_Declaration.TexId.IsEmpty() && !LoadTexture(m_Declaration.TexId))
        core::LogWarning(kLogChannel, "texture not found: %s", m_Declaration.TexId.GetText());

    const ParticleDeclaration& d = m_Declaration;
    float factor = 1;
    // Seconds of emission that can be alive together, with half as much again in reserve. An
    // endless emitter with a longest life of 2000 ms gets 2 * 1.5 = 3, so 40 particles per second
    // need a capacity of 120. A burst needs exactly its own size, hence the factor 1.
    if (!(d.Flags & ParticleOneBurst))
        factor = ((d.Flags & ParticleEndless) ? d.LifeTimeMax : std::min(d.LifeTimeMax, d.SystemLifeTime)) / 1000.0f *
                 1.5f;
    int32_t capacity = Truncate(factor * d.Emission);
    // The smaller of the declared and the computed capacity wins. With 120 computed, a declared
    // 200 becomes 120 and the factor stays, so SetEmission may grow it later; a declared 100 stays
    // 100 and the factor -1 fixes it.
    if (!m_AutomaticCapacity || d.MaxLifeParticles < capacity)
    {
        factor = -1;
        capacity = d.MaxLifeParticles;
    }
    m_CapacityFactor = factor;
    // Compared as unsigned, a negative capacity counts as huge and also becomes kMaxParticles.
    if (static_cast<uint32_t>(capacity) > kMaxParticles)
        capacity = kMaxParticles;
    SetMaxParticles(capacity);
    return true;
}

bool CParticleEmitter::LoadTexture(const Name& id)
{
    const graphics::CTextureHandle* image = graphics::CTextureManager::Instance().FindTexture(id.GetView());
    if (!image)
        return false;
    // The image is only pointed to, not owned, and changes together with the id, so the
    // declaration names what is drawn.
    m_Image = image;
    m_Declaration.TexId = id;
    return true;
}

void CParticleEmitter::Restart()
{
    if (m_Timer)
        m_Timer->SetTime(0);
    m_Elapsed = 0;
    m_BurstArmed = true;
    // Dropping the count is enough to remove the particles; the pool's storage is released by the
    // next Simulate that finds none alive.
    m_LiveCount = 0;
}

void CParticleEmitter::Advance(uint32_t milliseconds)
{
    // Simulating first keeps newborn particles from being aged twice, since Emit already gives
    // them an age within this step. It also brings the elapsed time up to date before Emit
    // compares it with the system life time.
    Simulate(milliseconds);
    Emit(milliseconds);
}

// Without a timer the step is 0 ms, which still fires an armed burst.
void CParticleEmitter::Update()
{
    // A paused emitter waits, so a burst that is held back is not fired by the step of 0 ms.
    if (IsPaused())
        return;
    // A timer that runs backwards adds nothing.
    Advance(m_Timer ? static_cast<uint32_t>(std::max(0, m_Timer->GetLastIncrement())) : 0);
}

void CParticleEmitter::AdvanceBy(uint32_t total, uint32_t step)
{
    if (total == 0)
        return;
    // A step of 0 would never let the loop below reach the total.
    if (step == 0)
        step = total;
    const uint32_t base = static_cast<uint32_t>(m_Timer.GetTime());
    uint32_t done = 0;
    // The strict comparison leaves a last step that is never 0: a total of 100 by 30 runs 30, 30,
    // 30, 10, and a total of 90 runs 30, 30, 30. The 64-bit sum cannot wrap near the top of the
    // range.
    while (uint64_t{done} + step < total)
    {
        done += step;
        m_Timer.SetTime(static_cast<int32_t>(base + done));
        Advance(step);
    }
    m_Timer.SetTime(static_cast<int32_t>(base + total));
    Advance(total - done);
}

void CParticleEmitter::Simulate(uint32_t milliseconds)
{
    const float dt = static_cast<float>(milliseconds);
    const float seconds = dt / 1000.0f;
    const uint32_t flags = m_Declaration.Flags;
    const Vector2 wind = m_Declaration.WindVector;
    const Vector2 emitter = m_Declaration.Pos;

    for (uint32_t i = 0; i < m_LiveCount;)
    {
        Particle& p = m_Pool[i];
        p.Age = AddAge(p.Age, milliseconds);
        // A particle whose age equals its life still lives through this step.
        if (p.Life < p.Age)
        {
            // The last living particle fills the gap, and i stays put so that it is processed too.
            // This keeps the pool packed but does not preserve the drawing order.
            p = m_Pool[--m_LiveCount];
            continue;
        }

        // The age after the step picks the rate for the whole step, so a long step across the
        // middle of life is not split.
        const bool secondHalf = p.Age >= p.Life / 2;
        p.Spin += dt * (secondHalf ? p.SpinRate2 : p.SpinRate1);
        p.Size += dt * (secondHalf ? p.SizeRate2 : p.SizeRate1);

        const Vector2 origin = (flags & ParticleEmitterCentre) ? emitter : Vector2(p.OriginX, p.OriginY);
        const Vector2 r = Normalised(p.Position - origin);
        // The second term is the outward direction turned a quarter: outward (1, 0) gives (0, 1).
        // As +Y points down the screen, positive tangential values push clockwise.
        Vector2 a = r * p.Radial + Vector2(-r.Y, r.X) * p.Tangential;
        if (flags & ParticleWind)
        {
            if (!(flags & ParticleSizedWind))
                a += wind * p.Wind;
            else if (p.Size > kTinySize)
                a += (flags & ParticleDivideWind) ? wind * p.Wind / p.Size : p.Size * wind * p.Wind;
        }
        // Velocity is updated before position, so the new speed already counts in this step;
        // swapping the two would change every track.
        p.Velocity += a * seconds;
        if (!(flags & ParticleSizedGravity))
            p.Velocity.Y += p.Gravity * seconds;
        else if (p.Size > kTinySize)
            p.Velocity.Y += (flags & ParticleDivideGravity) ? p.Gravity * seconds / p.Size : seconds * p.Gravity * p.Size;
        p.Position += p.Velocity * seconds;
        ++i;
    }

    // Stops at the maximum, because a wrapped clock would fall below the system life time again
    // and restart the emission.
    m_Elapsed = m_Elapsed > UINT32_MAX - milliseconds ? UINT32_MAX : m_Elapsed + milliseconds;
    // Swapping with an empty vector gives the memory back, which clear() need not do. Pointers
    // from GetParticles become invalid here, and Emit allocates again when needed.
    if (m_LiveCount == 0 && !m_Pool.empty())
        std::vector<Particle>().swap(m_Pool);
}

void CParticleEmitter::Emit(uint32_t milliseconds)
{
    ParticleDeclaration& d = m_Declaration;
    // Clears an angle left by an earlier MoveTo once the flag has been switched off.
    if (!(d.Flags & ParticleOrientToMove))
        m_MovementAngle = 0;

    int32_t count = 0;
    if (d.Flags & ParticleOneBurst)
    {
        if (m_BurstArmed)
        {
            count = Truncate(d.Emission);
            m_BurstArmed = false;
        }
    }
    else if ((d.Flags & ParticleEndless) || static_cast<float>(m_Elapsed) < d.SystemLifeTime)
    {
        m_Accumulator += static_cast<float>(milliseconds);
        // While emission is held or 0, the accumulator is emptied, so no backlog bursts out when
        // it resumes.
        if (d.Emission > 0 && !(d.Flags & ParticleEmissionHeld))
        {
            // The unused remainder is carried over, so the rate holds at any step length. At 40
            // per second the period is 25 ms: a step of 60 ms emits 2 and keeps 10 ms, and the
            // next 60 ms make 70, which emits 2 and keeps 20.
            const float period = 1000.0f / d.Emission;
            count = Truncate(m_Accumulator / period);
            m_Accumulator -= static_cast<float>(count) * period;
        }
        else
            m_Accumulator = 0;
    }
    if (count <= 0)
        return;

    // Points back from the present position to the previous one, so that births with a larger age
    // land further back on the track.
    const Vector2 movement = m_PreviousPosition - d.Pos;
    const int32_t capacity = d.MaxLifeParticles;
    // Sized once before the loop; the pool grows here but is not shrunk to a lower capacity.
    if (m_Pool.size() < static_cast<size_t>(capacity))
        m_Pool.resize(capacity);

    const float dt = static_cast<float>(milliseconds);
    for (int32_t i = 0; i < count; ++i)
    {
        // Spreads the births over the step: 4 particles in 100 ms get the ages 0, 25, 50 and 75.
        const float fraction = static_cast<float>(i) / static_cast<float>(count);
        const float t = fraction * dt;
        // The birth ages only grow with i, so none of the rest would live either.
        if (t > d.LifeTimeMax)
            break;
        // Births beyond the capacity are lost, not postponed, as their time has already left the
        // accumulator.
        if (m_LiveCount >= capacity)
            break;
        EmitOne(m_Pool[m_LiveCount++], t, fraction, movement);
    }
}

// Returns an offset from the emitter's centre before any rotation, which EmitOne applies. A point
// emitter takes no draw at all.
Vector2 CParticleEmitter::DrawShapeOffset() const
{
    const float w = m_Declaration.EmitterSize.X;
    const float h = m_Declaration.EmitterSize.Y;
    const bool outline = m_Declaration.Flags & ParticleOutline;
    const auto inside = [w, h] {
        const float y = DrawParticleRandom() * h - h / 2;
        const float x = DrawParticleRandom() * w - w / 2;
        return Vector2(x, y);
    };

    if (m_Declaration.EmitterType == 0)
    {
        if (!outline)
            return inside();
        // Picks a distance along the perimeter, so longer sides receive proportionally more
        // births. With w = 100 and h = 50, p = 120 falls on the second side and gives (50, 5), on
        // the right edge. A p equal to the full perimeter matches no branch and stays at the
        // corner (-w/2, -h/2).
        const float p = DrawParticleRandom() * (2 * w + 2 * h);
        Vector2 offset(-w / 2, -h / 2);
        if (p < w)
            offset.X += w - p;
        else if (p < w + h)
        {
            offset.X += w;
            offset.Y += (w + h) - p;
        }
        else if (p < 2 * w + h)
        {
            offset.Y += h;
            offset.X += w - ((2 * w + h) - p);
        }
        else if (p < 2 * w + 2 * h)
            offset.Y += h - ((2 * w + 2 * h) - p);
        return offset;
    }
    if (m_Declaration.EmitterType == 1)
    {
        if (outline)
        {
            const float phi = DrawParticleRandom() * 6.29f;
            return {std::cos(phi) * w / 2, std::sin(phi) * h / 2};
        }
        // Points outside the ellipse are rejected and redrawn, at most three times so that the
        // work is bounded. A width or height of 0 makes the test 0/0, which compares false and
        // leads to the fallback.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const Vector2 offset = inside();
            if (offset.Y * offset.Y / ((h / 2) * (h / 2)) + offset.X * offset.X / ((w / 2) * (w / 2)) <= 1)
                return offset;
        }
        // The fallback cannot miss: it picks x, then a y within the ellipse's height there. With w
        // = 100, h = 50 and phi = 1.047, x is 25 and y lies within about 21.7 either side of 0.
        const float phi = DrawParticleRandom() * 3.145f;
        const float x = std::cos(phi) * w / 2;
        const float y0 = std::abs(std::sin(phi) * h / 2);
        return {x, y0 - DrawParticleRandom() * 2 * y0};
    }
    return {};
}

// Writes every field, since the slot may still hold an expired particle.
void CParticleEmitter::EmitOne(Particle& p, float birthAge, float fraction, Vector2 movement)
{
    const ParticleDeclaration& d = m_Declaration;
    const float turn = m_MovementAngle + m_Rotation;

    p.Age = static_cast<uint16_t>(std::clamp(Truncate(birthAge), 0, int32_t{UINT16_MAX}));

    const Vector2 offset = DrawShapeOffset();
    const float distance = offset.Length();
    const Vector2 u = Normalised(offset);
    // The rotation below turns by minus theta, so movement and emitter rotation turn the shape the
    // same way as the heading, while a positive EmitterAngle turns it the other way.
    const float theta = d.EmitterAngle - m_MovementAngle - m_Rotation;
    const float cosTheta = std::cos(theta);
    const float sinTheta = std::sin(theta);
    const Vector2 turned(u.X * cosTheta + u.Y * sinTheta, u.Y * cosTheta - u.X * sinTheta);
    p.Position = d.Pos + turned * distance;
    // Places the birth along the emitter's last move, which avoids clumps at the end point of a
    // fast emitter.
    if (m_HasMoved && m_SpreadAlongMovement)
        p.Position += movement * fraction;
    p.OriginX = ToOrigin(p.Position.X);
    p.OriginY = ToOrigin(p.Position.Y);

    p.Radial = RandomRange(d.RadAccMin, d.RadAccMax);
    p.Gravity = RandomRange(d.GravMin, d.GravMax);
    // Without the wind flag no number is drawn, so the flag also shifts all later draws.
    p.Wind = (d.Flags & ParticleWind) ? RandomRange(d.WindMin, d.WindMax) : 0;
    p.Tangential = RandomRange(d.TangAccMin, d.TangAccMax);

    // The cone is centred on the direction: direction 0 and spread 1 give headings from -0.5 to
    // 0.5 before the turn is added.
    const float heading = DrawParticleRandom() * d.Spread + (d.Direction + turn - d.Spread / 2);
    const float speed = RandomRange(d.StartSpeedMin, d.StartSpeedMax);
    // Heading 0 gives (0, -speed), which is up the screen.
    p.Velocity = {std::sin(heading) * speed, -std::cos(heading) * speed};

    // A life drawn below 0 dies at once instead of wrapping round to a long one.
    const float life = RandomRange(d.LifeTimeMin, d.LifeTimeMax);
    // The cap stays below the largest age, 65535; otherwise a particle could reach a life that its
    // age never exceeds.
    p.Life = life >= kMaxLife ? kMaxLife : static_cast<uint16_t>(std::max(0, Truncate(life)));
    const float half = static_cast<float>(p.Life / 2);

    // Channels in the order A, R, G, B, as the draws come.
    const int16_t Color::*const channels[4] = {&Color::A, &Color::R, &Color::G, &Color::B};
    // The draws come with alpha first but the particle stores R, G, B, A, so each channel needs
    // its slot.
    const int slots[4] = {3, 0, 1, 2};
    // One offset per channel is shared by the start, middle and end colours, so the whole ramp
    // shifts together.
    float base[4];
    for (int c = 0; c < 4; ++c)
        base[c] = DrawParticleRandom() * static_cast<float>(d.BaseVarColor.*channels[c]);
    for (int c = 0; c < 4; ++c)
    {
        const int start = d.StartColor.*channels[c];
        const int middle = d.MidColor.*channels[c];
        // VarColor says how far towards the middle colour the start may move, with 255 as all the
        // way. Start 100, middle 200 and variance 51 give a reach of 20, so the start lies in
        // 100..120 before the base offset. Multiplying before dividing keeps the integer result
        // from collapsing to 0.
        const int reach = (middle - start) * (d.VarColor.*channels[c]) / 255;
        p.StartColor[slots[c]] =
            ToChannel(RandomRange(static_cast<float>(start), static_cast<float>(start + reach)) + base[c]);
    }
    for (int c = 0; c < 4; ++c)
    {
        p.MidColor[slots[c]] = ToChannel(static_cast<float>(d.MidColor.*channels[c]) + base[c]);
        p.EndColor[slots[c]] = ToChannel(static_cast<float>(d.EndColor.*channels[c]) + base[c]);
    }

    // Without half a life to spread it over, the size and the spin stay where they start.
    const float sizeBase = DrawParticleRandom() * d.Size[4];
    p.Size = RandomRange(d.Size[0], d.Size[0] + (d.Size[1] - d.Size[0]) * d.Size[3]) + sizeBase;
    // The rate is taken from the size actually drawn, so every particle reaches the middle size
    // plus its base at half life. With sizes 1, 3, 2, no base, a life of 2000 ms and a drawn start
    // of 1.5, the rates are 0.0015 and -0.001 per ms.
    p.SizeRate1 = half > 0 ? (sizeBase + d.Size[1] - p.Size) / half : 0;
    p.SizeRate2 = half > 0 ? (d.Size[2] - d.Size[1]) / half : 0;

    const float spinBase = DrawParticleRandom() * d.Spin[4];
    // The turn is added to both start and middle, so it rotates the image without changing the
    // spin rate.
    const float spinStart = d.Spin[0] + turn;
    p.Spin = RandomRange(spinStart, spinStart + (d.Spin[1] - d.Spin[0]) * d.Spin[3]) + spinBase;
    p.SpinRate1 = half > 0 ? (spinBase + d.Spin[1] + turn - p.Spin) / half : 0;
    p.SpinRate2 = half > 0 ? (d.Spin[2] - d.Spin[1]) / half : 0;

    // Half the particles spin the other way; the starting angle is kept.
    if ((d.Flags & ParticleRandomSpin) && DrawParticleRandom() > 0.5f)
    {
        p.SpinRate1 = -p.SpinRate1;
        p.SpinRate2 = -p.SpinRate2;
    }
}

// A burst emitter counts as finished whenever nothing is alive, even before its armed burst has
// fired. A timed one must be past its system life as well as empty.
bool CParticleEmitter::IsFinished() const
{
    if (m_Declaration.Flags & ParticleOneBurst)
        return m_LiveCount == 0;
    if (m_Declaration.Flags & ParticleEndless)
        return false;
    return static_cast<float>(m_Elapsed) > m_Declaration.SystemLifeTime && m_LiveCount == 0;
}

void CParticleEmitter::Render(graphics::CRenderer& renderer)
{
    if (!m_Image || !m_Image->GetTexture())
        return;
    const Color tint = renderer.GetColor();
    if (tint.A == 0)
        return;

    graphics::CRenderStateStack& states = renderer.GetStateStack();
    graphics::CRenderDevice& device = renderer.GetDevice();
    const Matrix3 toDevice = renderer.GetTransform() * states.GetProjection();
    device.SetBlendMode((m_Declaration.Flags & ParticleAdditive) ? graphics::BlendAdditive : graphics::BlendNormal);
    device.SetTexture(0, m_Image->GetTexture()->GetDeviceTexture());
    const graphics::CPixelShader* shader = states.GetPixelShader();
    device.SetPixelShader(shader ? shader->GetDeviceShader() : nullptr);
    const bool clip = !renderer.GetNoClip();

    const float factors[4] = {tint.R / 255.0f, tint.G / 255.0f, tint.B / 255.0f, tint.A / 255.0f};
    const float imageWidth = m_Image->GetWidth();
    const float imageHeight = m_Image->GetHeight();
    const float hw = imageWidth * m_Scale.X / 2;
    const float hh = imageHeight * m_Scale.Y / 2;
    const bool animated = m_Image->IsAnimated();
    const UVBox defaultUV = m_Image->GetDefaultUV();
    const core::CApplicationServices* application = core::CApplicationServices::Get();
    const bool statistics = application && application->GetDebugLevel() >= 2;

    for (uint32_t i = 0; i < m_LiveCount; ++i)
    {
        const Particle& p = m_Pool[i];
        // Written as a negation so that a size that is not a number is skipped too.
        if (!(p.Size >= 0.1f))
            continue;
        if (statistics)
        {
            auto& fillrate = graphics::CFillrateStatistics::Instance();
            fillrate.AddFillrate(m_Declaration.Id, imageWidth * m_Scale.X * p.Size * (imageHeight * m_Scale.Y * p.Size),
                                 1);
            fillrate.AddSourcePixels(m_Declaration.Id, imageWidth * imageHeight, 1);
        }

        const float left = p.Position.X - hw * p.Size;
        const float top = p.Position.Y - hh * p.Size;
        const float right = p.Position.X + hw * p.Size;
        const float bottom = p.Position.Y + hh * p.Size;
        // The frame follows the particle's own age, so each particle starts the animation at its
        // birth.
        const UVBox uv = animated ? m_Image->GetFrameUV(m_Image->GetFrameAtTime(p.Age)) : defaultUV;

        Matrix3 transform = toDevice;
        // Rotates about the particle's centre by moving it to 0 and back; for a nearly upright
        // particle the extra matrices are skipped.
        if (std::abs(p.Spin) > 0.01f)
            transform = Matrix3::MakeTranslation(-p.Position.X, -p.Position.Y) * Matrix3::MakeRotation(p.Spin) *
                        Matrix3::MakeTranslation(p.Position.X, p.Position.Y) * toDevice;

        // The colour runs from start to middle over the first half of life and from middle to end over the second.
        const int half = p.Life / 2;
        const uint8_t* from = p.StartColor;
        const uint8_t* to = p.MidColor;
        float t = 0;
        if (p.Age < half)
            t = static_cast<float>(p.Age) / static_cast<float>(half);
        else
        {
            from = p.MidColor;
            to = p.EndColor;
            // An odd life can overshoot the second half: life 1001 has half 500, and age 1001
            // gives 501/500, which is limited to 1. With no half at all the middle colour is
            // shown.
            t = half > 0 ? std::min(1.0f, static_cast<float>(p.Age - half) / static_cast<float>(half)) : 0;
        }
        uint8_t channel[4];
        for (int c = 0; c < 4; ++c)
            channel[c] = ToChannel((from[c] + (to[c] - from[c]) * t) * factors[c]);
        // Packed as alpha, red, green, blue from the top byte down.
        const uint32_t diffuse = uint32_t{channel[3]} << 24 | uint32_t{channel[0]} << 16 | uint32_t{channel[1]} << 8 |
                                 channel[2];

        const auto corner = [&](float x, float y, float u, float v) {
            const Vector2 position = Vector2(x, y).Transform(transform);
            graphics::RenderVertex vertex;
            vertex.X = position.X;
            vertex.Y = position.Y;
            vertex.Diffuse = diffuse;
            vertex.U = u;
            vertex.V = v;
            return vertex;
        };
        const graphics::RenderVertex topLeft = corner(left, top, uv.Left, uv.Top);
        const graphics::RenderVertex topRight = corner(right, top, uv.Right, uv.Top);
        const graphics::RenderVertex bottomLeft = corner(left, bottom, uv.Left, uv.Bottom);
        const graphics::RenderVertex bottomRight = corner(right, bottom, uv.Right, uv.Bottom);
        // Two triangles share the diagonal from top right to bottom left; assign reuses the
        // storage of the previous particle.
        m_Vertices.assign({topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
        if (clip)
            states.ClipVertices(m_Vertices);
        // Clipping can remove the whole quad, leaving no triangle to draw.
        if (m_Vertices.size() >= 3)
            device.DrawPrimitives(graphics::PrimitiveType::TriangleList, m_Vertices);
    }
}

void CParticleEmitter::MoveTo(Vector2 position)
{
    const Vector2 d = position - m_Declaration.Pos;
    // Origins are whole pixels, so they move by the truncated distance, while following particles
    // move by the exact one.
    const int32_t dx = Truncate(d.X);
    const int32_t dy = Truncate(d.Y);
    const bool follow = m_Declaration.Flags & ParticleFollowEmitter;
    for (uint32_t i = 0; i < m_LiveCount; ++i)
    {
        Particle& p = m_Pool[i];
        p.OriginX = static_cast<int16_t>(std::clamp(p.OriginX + dx, INT16_MIN, INT16_MAX));
        p.OriginY = static_cast<int16_t>(std::clamp(p.OriginY + dy, INT16_MIN, INT16_MAX));
        if (follow)
            p.Position += d;
    }

    m_MovementAngle = 0;
    if ((m_Declaration.Flags & ParticleOrientToMove) && (std::abs(d.X) > kTinyLength || std::abs(d.Y) > kTinyLength))
    {
        const Vector2 u = Normalised(d);
        // The angle is measured from +Y, so a declared direction of 0 emits behind the movement:
        // travelling right, u = (1, 0) gives -pi/2, a heading to the left. The clamp keeps
        // rounding from leaving the arc cosine's range.
        const float angle = ArcCos(std::clamp(u.Y, -1.0f, 1.0f));
        m_MovementAngle = u.X > 0 ? -angle : angle;
    }

    if (m_HasMoved)
        m_PreviousPosition = m_Declaration.Pos;
    else
    {
        // On a fresh track both positions become equal, so no births are smeared across the jump
        // from the old place.
        m_PreviousPosition = position;
        m_HasMoved = true;
    }
    m_Declaration.Pos = position;
}

void CParticleEmitter::Pause(bool pause)
{
    if (m_Timer)
        m_Timer->Pause(pause);
}

bool CParticleEmitter::IsPaused() const
{
    return m_Timer && m_Timer->IsPaused();
}

void CParticleEmitter::SetEmission(float rate)
{
    // The negated test also turns a rate that is not a number into 0.
    if (!(rate > 0))
    {
        m_Declaration.Emission = 0;
        return;
    }
    if (m_CapacityFactor > 0)
    {
        // With a factor of 3, raising the rate to 100 asks for 300 places; the pool itself grows
        // in the next Emit that has births.
        const int32_t wanted = Truncate(rate * m_CapacityFactor);
        if (wanted > m_Declaration.MaxLifeParticles)
            m_Declaration.MaxLifeParticles = std::min(wanted, kMaxParticles);
    }
    m_Declaration.Emission = rate;
}

void CParticleEmitter::SetMaxParticles(int count)
{
    // The live count is 16 bits wide and the pool holds at most kMaxParticles.
    m_Declaration.MaxLifeParticles = std::clamp(count, 0, kMaxParticles);
}

void CParticleEmitter::SetWindDirection(float radians)
{
    m_Declaration.WindDirection = radians;
    // Simulate reads only the vector, so angle and vector must be changed together.
    m_Declaration.WindVector = {std::cos(radians), std::sin(radians)};
}

void CParticleEmitter::SetSizes(float start, float middle, float end, float variance, float baseVariance)
{
    // Only the base variance may be negative, which lets it shrink particles below their declared
    // sizes.
    const float values[5] = {std::max(0.0f, start), std::max(0.0f, middle), std::max(0.0f, end),
                             std::max(0.0f, variance), baseVariance};
    std::copy(values, values + 5, m_Declaration.Size);
}

// The two variance colours keep their values, and particles already born keep their own colours.
void CParticleEmitter::SetColors(const Color& start, const Color& middle, const Color& end)
{
    m_Declaration.StartColor = start;
    m_Declaration.MidColor = middle;
    m_Declaration.EndColor = end;
}

} // namespace nf::misc
