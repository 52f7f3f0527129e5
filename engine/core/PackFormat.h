#pragma once

#include "engine/core/FixedString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The layout of a resource pack, little-endian:
//
//   header      u32 magic, u32 entry count, u32 size of the whole file
//   directory   one 128-byte entry per file, sorted by name: a FixedString record of capacity 112, u32 size, u32 offset
//   data        the files, uncompressed, each preceded by its u32 size

namespace nf::core::pack
{

using EntryName = FixedString<char, 112>;

inline constexpr uint32_t kMagic = 0x0150464E; // "NFP\1"
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kEntrySize = EntryName::kRecordSize + 2 * sizeof(uint32_t);
inline constexpr size_t kBlockPrefixSize = 4;

/// The name under which `path` is stored for `language`, in a pack or on disk.
inline std::string MakeLocalizedPath(std::string_view language, std::string_view path)
{
    return std::string("!langs/").append(language).append("/").append(path);
}

} // namespace nf::core::pack
