#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace nf
{

/// A chunked bump allocator for many small blocks that are freed only all at once.
struct MemoryArena
{
    struct Chunk
    {
        std::unique_ptr<std::byte[]> Payload;
        size_t Used = 0;
    };

    std::vector<Chunk> Chunks;
};

/// What a chunk size includes beyond the chunk's payload.
constexpr size_t kArenaChunkOverhead = 8;

/// A block in the first chunk that has room; blocks are packed without alignment. Null when it is larger than a
/// chunk's payload or memory is exhausted. Every call for one arena passes the same chunk size.
void* ArenaAlloc(MemoryArena& arena, size_t chunkSize, size_t byteCount);

void ArenaFreeAll(MemoryArena& arena);

} // namespace nf
