#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nf::platform
{

using Md5Digest = std::array<uint8_t, 16>;

/// The MD5 digest of a loose file's bytes, read front to back in pieces of `kMd5ReadSize`. False when the file
/// cannot be opened or read, or the hash is not available.
bool ComputeFileMd5(const std::string& path, Md5Digest& digest);

inline constexpr size_t kMd5ReadSize = 1024;

} // namespace nf::platform
