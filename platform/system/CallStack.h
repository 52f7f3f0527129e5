#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nf::platform
{

/// Fills `buffer` with the calling thread's code addresses, innermost first and starting with this function's own,
/// and returns the part it used. Async-signal-safe from its second call on; the first loads the unwinder.
std::span<void*> CaptureCallStack(std::span<void*> buffer);

/// A code address in the form a symbolizer such as addr2line takes.
struct ModuleAddress
{
    std::string_view Module;
    uintptr_t Offset = 0;
};

/// Async-signal-safe.
std::optional<ModuleAddress> FindModuleAddress(const void* address);

struct Symbol
{
    std::string Name;
    uintptr_t Address = 0;
};

/// The exported function that holds the address.
std::optional<Symbol> FindSymbol(const void* address);

} // namespace nf::platform
