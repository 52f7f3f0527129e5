#include "engine/core/SettingsArena.h"

#include <algorithm>

namespace nf::core
{
namespace
{

// Below the size from which malloc maps chunks of their own, which would fault their pages in on every load.
constexpr size_t kMaxChunkSize = size_t{64} << 10;

/// Full-size chunks of arenas that are gone, kept for the next ones: a document loaded after another then finds its
/// pages mapped already. Main thread only, like the arenas.
constexpr size_t kMaxSpareChunks = 16;
std::vector<std::unique_ptr<std::byte[]>>& GetSpareChunks()
{
    static auto* const spares = new std::vector<std::unique_ptr<std::byte[]>>;
    return *spares;
}

} // namespace

CSettingsArena::~CSettingsArena()
{
    auto& spares = GetSpareChunks();
    for (auto& [chunk, size] : m_Chunks)
        if (size == kMaxChunkSize && spares.size() < kMaxSpareChunks)
            spares.push_back(std::move(chunk));
}

CSettingsArena* CSettingsArena::Create(size_t firstChunkSize)
{
    return new CSettingsArena(std::clamp<size_t>(firstChunkSize, 256, kMaxChunkSize));
}

void* CSettingsArena::AllocateInNewChunk(size_t size)
{
    // A block larger than a chunk gets a chunk of its own, and the current one stays in use.
    const size_t chunkSize = std::max(size, m_NextChunkSize);
    auto& spares = GetSpareChunks();
    std::unique_ptr<std::byte[]> storage;
    if (chunkSize == kMaxChunkSize && !spares.empty())
    {
        storage = std::move(spares.back());
        spares.pop_back();
    }
    else
    {
        storage.reset(new std::byte[chunkSize]);
    }
    auto& [chunk, storedSize] = m_Chunks.emplace_back(std::move(storage), chunkSize);
    if (size > m_NextChunkSize)
        return chunk.get();
    m_Free = chunk.get() + size;
    m_FreeSize = chunkSize - size;
    m_NextChunkSize = std::min(m_NextChunkSize * 2, kMaxChunkSize);
    return chunk.get();
}

} // namespace nf::core
