/*
 * Keeps the count of audible sounds and the time of the last start, which OnStart and OnStop
 * record and CanStart compares with the limits; AcquireChannel itself does not check them.
 */
#include "sound/SoundType.h"

#include "engine/core/FileSystem.h"
#include "sound/openalpool/OpenALPool.h"

namespace nf::sound
{

bool CSoundType::SetFile(std::string_view file, int32_t maxConcurrent, bool /*loadOnDemand*/)
{
    m_MaxConcurrent = maxConcurrent;
    if (!core::CFileSystem::Instance().FileExists(file))
        return false;
    m_File = file;
    return true;
}

bool CSoundType::CanStart() const
{
    const bool hasRoom = m_MaxConcurrent < 0 || m_PlayingCount < m_MaxConcurrent;
    // After a start at 1000 with a delay of 250 the next is due at 1250. The sum is a double
    // because a float cannot hold every millisecond above 16777216.
    const bool isDue = m_PlayDelayMs < 0 || m_Clock.GetTime() >= static_cast<double>(m_LastStartMs) + m_PlayDelayMs;
    return hasRoom && isDue;
}

COpenALChannel* CSoundType::AcquireChannel()
{
    COpenALChannel* channel = m_File.empty() ? nullptr : COpenALPool::Instance()->Acquire(m_File);
    if (channel && m_DurationMs < 0)
        m_DurationMs = channel->GetDuration() * 1000;
    return channel;
}

void CSoundType::OnStart()
{
    ++m_PlayingCount;
    m_LastStartMs = m_Clock.GetTime();
}

void CSoundType::OnStop()
{
    if (m_PlayingCount > 0)
        --m_PlayingCount;
}

} // namespace nf::sound
