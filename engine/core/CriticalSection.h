#pragma once

#include <atomic>
#include <mutex>

namespace nf::mt
{

/// A lock that its holder may enter again. Every operation on a deleted section fails.
class CCriticalSection
{
public:
    bool Enter();
    bool TryEnter();
    bool Leave();

    /// Nobody may hold the section.
    void Delete() { m_Initialised = false; }

private:
    std::recursive_mutex m_Mutex;
    std::atomic<bool> m_Initialised = true;
};

/// Holds a critical section until the end of its scope.
class CScopedLock
{
public:
    explicit CScopedLock(CCriticalSection& section) : m_Section(section) { m_Section.Enter(); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;
    ~CScopedLock() { m_Section.Leave(); }

private:
    CCriticalSection& m_Section;
};

} // namespace nf::mt
