/*
 * Counts quick wrong clicks and, when enough come in a row, hides the pointer, blocks input and
 * plays an effect for a fixed time. Miss starts the lock, Update ends it through Reset, and Reset
 * undoes what Miss changed in the cursor manager and on the screen. Unless Reset is called from
 * elsewhere, the lock ends only in an Update that runs after its time is over.
 */
#include "game/play/HogPunishment.h"

#include "engine/core/TimeManager.h"
#include "engine/gui/CursorManager.h"
#include "game/play/Hog.h"
#include "game/play/HogHelpers.h"

namespace game
{

using namespace hog;

// The effects run on game time.
CHogPunishment::CHogPunishment(CHog& owner) : m_Owner(owner), m_Effect(nf::core::CTimeManager::Instance().CreateTimer())
{
}

void CHogPunishment::Init()
{
    m_Effect.Load(nf::Name("hog_punishment"));
    StopEffect(m_Effect);
    m_Drawing = false;
    m_LockStart = 0;
    m_LastMiss = 0;
    m_MissCount = 0;
    m_Locked = false;
    m_ForcedCursors = false;
}

void CHogPunishment::Miss(const nf::Point& point)
{
    const int32_t now = Now();
    // The gap is measured from the previous miss, not the first: misses at 0, 500, 1000, 1500 and
    // 2000 lock on the fifth, while a gap of 501 restarts the count at 1.
    if (m_MissCount == 0 || now - m_LastMiss > kMissWindow)
        m_MissCount = 1;
    else if (++m_MissCount >= kMisses && !m_Locked)
    {
        nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
        cursors.SetHidden(true);
        cursors.SetInputBlocked(true);
        m_Locked = true;
        m_LockStart = now;
        if (IHogScreen* screen = m_Owner.GetScreen())
            screen->SetHogLocked(true);
        StartEffect(m_Effect, point);
        m_Drawing = true;
        m_Owner.PlaySound("ispy_crash");
        // Forced in the cursor manager only: the profile keeps the player's choice even when the game is quit
        // during the lock.
        if (!cursors.GetCustomCursors())
        {
            cursors.SetCustomCursors(true);
            m_ForcedCursors = true;
        }
    }
    m_LastMiss = now;
}

void CHogPunishment::Update()
{
    // Strictly greater: a lock begun at 10000 still holds at 15000.
    if (m_Locked && Now() - m_LockStart > kLockTime)
        Reset();
    if (m_Drawing && IsRunning(m_Effect))
        m_Effect.Update();
}

void CHogPunishment::Draw(nf::graphics::CRenderer& renderer)
{
    if (m_Drawing && IsRunning(m_Effect))
        m_Effect.Render(renderer);
}

void CHogPunishment::MoveTo(const nf::Point& point)
{
    if (m_Drawing && IsRunning(m_Effect))
        m_Effect.MoveTo(ToVector(point));
}

void CHogPunishment::Reset()
{
    nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
    // Kept because m_Locked is cleared before the screen is told.
    const bool wasLocked = m_Locked;
    if (wasLocked)
    {
        cursors.SetInputBlocked(false);
        cursors.SetHidden(false);
    }
    // A player who already had custom cursors on keeps them.
    if (m_ForcedCursors)
        cursors.SetCustomCursors(false);
    m_ForcedCursors = false;
    m_MissCount = 0;
    m_Locked = false;
    m_Drawing = false;
    StopEffect(m_Effect);
    if (wasLocked)
    {
        if (IHogScreen* screen = m_Owner.GetScreen())
            screen->SetHogLocked(false);
    }
}

} // namespace game
