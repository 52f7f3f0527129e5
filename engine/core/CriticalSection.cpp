/*
 * Checks an atomic flag before touching the recursive mutex, so calls on a deleted section return
 * false without locking or unlocking.
 */
#include "engine/core/CriticalSection.h"

namespace nf::mt
{

bool CCriticalSection::Enter()
{
    if (!m_Initialised)
        return false;
    m_Mutex.lock();
    return true;
}

bool CCriticalSection::TryEnter()
{
    return m_Initialised && m_Mutex.try_lock();
}

bool CCriticalSection::Leave()
{
    if (!m_Initialised)
        return false;
    m_Mutex.unlock();
    return true;
}

} // namespace nf::mt
