#pragma once

#include "engine/core/Timer.h"

namespace nf::gui
{

/// The clock of a fade that can turn round at any moment and then goes back from where it stood.
class CFade
{
public:
    /// Starts fully faded out.
    CFade();

    /// In milliseconds. Without a duration the fade is at its end at once.
    void SetDuration(float duration) { m_Duration = duration > 0 ? duration : 0; }
    bool IsInstant() const { return m_Duration == 0; }

    void FadeIn() { SetDirection(true); }
    void FadeOut() { SetDirection(false); }
    /// Both keep the direction.
    void JumpToStart();
    void JumpToEnd();

    /// From 0, faded out, to 1, faded in. Call it every frame: it also stops the clock at these ends.
    float Advance();

private:
    void SetDirection(bool in);

    core::TimerPtr m_Timer;
    float m_Duration = 0;
};

} // namespace nf::gui
