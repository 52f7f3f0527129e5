#pragma once

#include <csignal>
#include <memory>

namespace nf::platform
{

/// Gives the calling thread a separate stack for signal handlers, so that one can run after a stack overflow.
class CSignalStack
{
public:
    CSignalStack();
    CSignalStack(const CSignalStack&) = delete;
    CSignalStack& operator=(const CSignalStack&) = delete;
    /// Must run on the same thread.
    ~CSignalStack();

private:
    std::unique_ptr<char[]> m_Memory;
    stack_t m_Previous{};
};

} // namespace nf::platform
