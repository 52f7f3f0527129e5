#include "engine/gui/Fade.h"

#include "engine/core/Geometry.h"
#include "engine/core/TimeManager.h"

namespace nf::gui
{

CFade::CFade() : m_Timer(core::CTimeManager::Instance().CreateTimer())
{
    FadeOut();
}

void CFade::JumpToStart()
{
    m_Timer.SetTime(0);
}

void CFade::JumpToEnd()
{
    m_Timer.SetTime(Truncate(m_Duration));
}

float CFade::Advance()
{
    const float time = Clamp(static_cast<float>(m_Timer.GetTime()), 0.0f, m_Duration);
    m_Timer.SetTime(Truncate(time));
    if (IsInstant())
        return m_Timer.GetSpeed() < 0 ? 0 : 1;
    return time / m_Duration;
}

void CFade::SetDirection(bool in)
{
    // Time that ran past an end must not delay the way back.
    Advance();
    m_Timer.SetSpeed(in ? 1 : -1);
}

} // namespace nf::gui
