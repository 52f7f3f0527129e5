/*
 * Reads two numbers from the kernel release and compares the first one first: "6.8.0-generic"
 * gives (6, 8), at least (6, 5) but below (7, 0).
 */
#include "platform/system/OsVersion.h"

#include <sys/utsname.h>

#include <cstdio>
#include <utility>

namespace nf::platform
{

bool IsOsVersionAtLeast(int32_t major, int32_t minor)
{
    utsname system{};
    std::pair<int32_t, int32_t> release;
    return uname(&system) == 0 && std::sscanf(system.release, "%d.%d", &release.first, &release.second) == 2 &&
           release >= std::pair(major, minor);
}

} // namespace nf::platform
