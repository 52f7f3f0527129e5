/*
 * Hands out blocks from the first chunk with enough room, adding a chunk when none has it. Blocks
 * have no owner of their own and stay valid until `ArenaFreeAll`.
 */
#include "engine/core/MemoryArena.h"

#include <algorithm>
#include <cassert>

namespace nf
{

void* ArenaAlloc(MemoryArena& arena, size_t chunkSize, size_t byteCount)
{
    assert(chunkSize > kArenaChunkOverhead);
    const size_t payloadSize = chunkSize - kArenaChunkOverhead;
    if (byteCount > payloadSize)
        return nullptr;

    auto chunk = std::find_if(arena.Chunks.begin(), arena.Chunks.end(),
                              [&](const MemoryArena::Chunk& each) { return payloadSize - each.Used >= byteCount; });
    if (chunk == arena.Chunks.end())
    {
        std::unique_ptr<std::byte[]> payload(new (std::nothrow) std::byte[payloadSize]);
        if (!payload)
            return nullptr;
        // Growing the vector moves only the pointers to the payloads, so blocks handed out earlier
        // keep their addresses.
        chunk = arena.Chunks.insert(chunk, {std::move(payload), 0});
    }

    std::byte* block = chunk->Payload.get() + chunk->Used;
    chunk->Used += byteCount;
    return block;
}

void ArenaFreeAll(MemoryArena& arena)
{
    arena.Chunks.clear();
}

} // namespace nf
