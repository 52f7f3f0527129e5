#pragma once

#include <string_view>

namespace nf::platform
{

/// Lets one process per user hold an application id, and lets those that come later wake it.
///
/// The id is held as a name in the abstract socket namespace, which the system frees however the process ends.
class CInstanceGuard
{
public:
    CInstanceGuard() = default;
    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;
    ~CInstanceGuard() { Release(); }

    /// False when another process holds the id; it has then been sent a wake request. Any other trouble must not keep
    /// the program from starting, and gives true.
    bool Acquire(std::string_view applicationId);
    void Release();

    /// True once for each wake request. Never waits.
    bool TakeWakeRequest();

private:
    int m_Socket = -1;
};

} // namespace nf::platform
