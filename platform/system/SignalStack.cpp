#include "platform/system/SignalStack.h"

namespace nf::platform
{
namespace
{

/// Room for the crash report and the unwinder. The pages stay untouched until a crash.
constexpr size_t kSignalStackSize = 256 * 1024;

} // namespace

CSignalStack::CSignalStack() : m_Memory(std::make_unique_for_overwrite<char[]>(kSignalStackSize))
{
    const stack_t stack{.ss_sp = m_Memory.get(), .ss_flags = 0, .ss_size = kSignalStackSize};
    sigaltstack(&stack, &m_Previous);
}

CSignalStack::~CSignalStack()
{
    sigaltstack(&m_Previous, nullptr);
}

} // namespace nf::platform
