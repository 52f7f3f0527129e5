/*
 * Captures code addresses and puts names to them: FindModuleAddress gives an offset that does not
 * depend on where the module was loaded, and FindSymbol asks the dynamic linker for a name.
 */
#include "platform/system/CallStack.h"

#include <cerrno>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

namespace nf::platform
{

std::span<void*> CaptureCallStack(std::span<void*> buffer)
{
    return buffer.first(backtrace(buffer.data(), static_cast<int>(buffer.size())));
}

std::optional<ModuleAddress> FindModuleAddress(const void* address)
{
    // Unlike dladdr, this takes no lock.
    dl_find_object object{};
    if (_dl_find_object(const_cast<void*>(address), &object) != 0)
        return std::nullopt;
    const link_map& module = *object.dlfo_link_map;
    // The link map of the main program has an empty name.
    const bool isProgram = module.l_name[0] == '\0';
    return ModuleAddress{isProgram ? program_invocation_short_name : module.l_name,
                         reinterpret_cast<uintptr_t>(address) - module.l_addr};
}

std::optional<Symbol> FindSymbol(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname)
        return std::nullopt;
    // This is where the function starts, not the address asked about.
    return Symbol{info.dli_sname, reinterpret_cast<uintptr_t>(info.dli_saddr)};
}

} // namespace nf::platform
