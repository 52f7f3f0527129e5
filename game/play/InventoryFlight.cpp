/*
 * Moves each carried item in a straight line at constant speed to the middle of the bar, with its
 * particle trail following. The cell's Flying flag and the effect's Carried pointer describe the
 * same flight, so whoever ends one must clear the flag through Land, or the bar goes on hiding the
 * item.
 */
#include "game/play/Inventory.h"

#include "engine/core/TimeManager.h"

#include <cmath>

// The flight of a newly taken item from its place in the scene into the bar.
namespace game
{

namespace
{

using nf::Vector2;

constexpr int kEmissionHeld = nf::misc::ParticleEmissionHeld;

} // namespace

FlyEffect::FlyEffect() : Emitter(nf::core::CTimeManager::Instance().CreateTimer()) {}

void CInventory::UpdateEffects(int32_t frameMs)
{
    const Vector2 target(static_cast<float>((m_LeftButton.X + m_RightButton.X) / 2),
                         static_cast<float>(m_Origin.Y + 55));
    for (FlyEffect& effect : m_Effects)
    {
        if (!effect.Carried && effect.Emitter.GetParticleCount() == 0)
            continue;
        effect.Emitter.Update();
        if (!effect.Carried)
            continue;
        const float speed = frameMs / 1000.0f * kFlySpeed;
        const Vector2 d = target - effect.Position;
        const float squared = d.X * d.X + d.Y * d.Y;
        // The rest is shorter than this frame's step (11.2 pixels for 16 ms), so the item lands
        // instead of overshooting. The emitter is held but updated until its particles are gone.
        if (squared < speed * speed)
        {
            Land(effect.Carried);
            effect.Carried = nullptr;
            effect.Emitter.SetFlags(effect.Emitter.GetFlags() | kEmissionHeld);
            effect.Emitter.MoveTo(target);
        }
        else
        {
            const float length = std::sqrt(squared);
            effect.Position = effect.Position + Vector2(d.X / length * speed, d.Y / length * speed);
            effect.Emitter.MoveTo(effect.Position);
        }
    }
}

void CInventory::Land(const qe::CSceneObject* object)
{
    for (int slot = 0; slot < m_Count; ++slot)
    {
        InventoryCell& cell = m_Cells[static_cast<size_t>(slot)];
        if (cell.Object == object)
        {
            cell.Flying = false;
            return;
        }
    }
}

FlyEffect& CInventory::NextEffect()
{
    // The four effects are used in turn, so a fifth flight takes over the first one's effect.
    FlyEffect& effect = m_Effects[static_cast<size_t>(m_NextEffect)];
    if (effect.Carried)
        Land(effect.Carried);
    m_NextEffect = (m_NextEffect + 1) % kEffectCount;
    return effect;
}

} // namespace game
