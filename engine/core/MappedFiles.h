#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The process-wide table of mapped loose files. Content goes through CFileSystem instead, which knows the packs and the
// language overlay. All functions may be called from any thread.

namespace nf::core
{

/// How many files can be mapped at the same time.
inline constexpr size_t kMappedFileSlotCount = 256;

/// Maps a whole file read-only. Null when it is missing or empty, or when every slot is taken. `size` may be null.
const void* MapFile(std::string_view path, uint32_t* size);
const void* MapFileW(std::u16string_view path, uint32_t* size);

/// Gives a view back; false when it is not a mapped one.
bool UnmapFile(const void* view);

/// The size of a mapped view, 0 when it is not one.
uint32_t GetMappedFileSize(const void* view);

} // namespace nf::core
