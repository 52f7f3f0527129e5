#pragma once

#include <cstdint>

namespace nf::platform
{

/// Compares with the release of the running kernel; false when that cannot be told.
bool IsOsVersionAtLeast(int32_t major, int32_t minor);

} // namespace nf::platform
