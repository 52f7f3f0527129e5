#pragma once

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Geometry.h"

#include <cstdint>

namespace nf::graphics
{
class CRenderer;
}

namespace game
{

class CHog;

/// Five misses in a row, each at most 500 ms after the previous one, lock the mouse for five seconds.
class CHogPunishment
{
public:
    static constexpr int kMisses = 5;
    static constexpr int32_t kMissWindow = 500;
    static constexpr int32_t kLockTime = 5000;

    explicit CHogPunishment(CHog& owner);

    void Init();
    /// A wrong click at `point`, now.
    void Miss(const nf::Point& point);
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    void Reset();
    void MoveTo(const nf::Point& point);

    bool IsLocked() const { return m_Locked; }
    bool IsDrawing() const { return m_Drawing; }
    int32_t GetMissCount() const { return m_MissCount; }

private:
    CHog& m_Owner;
    nf::misc::CParticleEmitter m_Effect;
    bool m_Drawing = false;
    int32_t m_LockStart = 0;
    int32_t m_LastMiss = 0;
    int32_t m_MissCount = 0;
    bool m_Locked = false;
    /// The drawn cursors were switched on for the lock, and go off with it.
    bool m_ForcedCursors = false;
};

} // namespace game
