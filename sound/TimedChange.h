#pragma once

#include "engine/core/TimerGroup.h"

namespace nf::sound
{

/// An amount spread evenly over a stretch of time on a clock of its own; one without a duration falls due all at once.
class CTimedChange
{
public:
    CTimedChange(core::CTimerGroup& clockGroup, float amount, float durationMs, float delayMs);

    /// The share of the amount that has fallen due since the previous step.
    float Step();
    bool IsDone() const { return m_Progress >= 1; }

    /// One counted pause or resume of the clock.
    void Pause(bool pause) { m_Clock.SetPaused(pause); }

private:
    core::TimerPtr m_Clock;
    float m_Start;
    float m_End;
    float m_Amount;
    double m_Progress = 0; ///< The fraction handed out so far.
};

} // namespace nf::sound
