#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace nf::core
{

/// The storage of the groups of one loaded document and of their arrays. Blocks are never freed one by one: the
/// arena goes when the last reference to it does; the loader holds one while it works, and every group's block holds
/// one (see CSettingsArenaAllocator). Main thread only.
///
/// MemoryArena does not serve here: it packs blocks without alignment and refuses blocks larger than a chunk.
class CSettingsArena
{
public:
    /// An arena with no references; its first chunk holds `firstChunkSize` bytes.
    static CSettingsArena* Create(size_t firstChunkSize);

    CSettingsArena(const CSettingsArena&) = delete;
    CSettingsArena& operator=(const CSettingsArena&) = delete;

    /// A block aligned for any type; it lives as long as the arena.
    void* Allocate(size_t byteCount)
    {
        // Inline for the blocks of every group and array of a load; a new chunk is the exception.
        const size_t size = (byteCount + kAlignment - 1) / kAlignment * kAlignment;
        if (size > m_FreeSize)
            return AllocateInNewChunk(size);
        void* block = m_Free;
        m_Free += size;
        m_FreeSize -= size;
        return block;
    }

    void AddRef() { ++m_References; }
    void Release()
    {
        if (--m_References == 0)
            delete this;
    }

private:
    static constexpr size_t kAlignment = alignof(std::max_align_t);

    explicit CSettingsArena(size_t firstChunkSize) : m_NextChunkSize(firstChunkSize) {}
    ~CSettingsArena();
    void* AllocateInNewChunk(size_t size);

    std::vector<std::pair<std::unique_ptr<std::byte[]>, size_t>> m_Chunks; ///< With their sizes.
    std::byte* m_Free = nullptr;
    size_t m_FreeSize = 0;
    size_t m_NextChunkSize;
    uint32_t m_References = 0;
};

/// Places the blocks of a container, or of a shared pointer's object with its counts, in an arena. Each block handed
/// out holds the arena until it is given back, so the arena outlives the last of them: a shared pointer gives its
/// block back only after its object and counts are gone. Copies of the allocator hold nothing.
template <typename T>
class CSettingsArenaAllocator
{
public:
    using value_type = T;

    explicit CSettingsArenaAllocator(CSettingsArena& arena) : m_Arena(&arena) {}
    template <typename U>
    CSettingsArenaAllocator(const CSettingsArenaAllocator<U>& other) : m_Arena(&other.GetArena())
    {
    }

    T* allocate(size_t count)
    {
        m_Arena->AddRef();
        return static_cast<T*>(m_Arena->Allocate(count * sizeof(T)));
    }
    void deallocate(T* /*block*/, size_t /*count*/) { m_Arena->Release(); }

    CSettingsArena& GetArena() const { return *m_Arena; }

    template <typename U>
    bool operator==(const CSettingsArenaAllocator<U>& other) const
    {
        return m_Arena == &other.GetArena();
    }

private:
    CSettingsArena* m_Arena;
};

} // namespace nf::core
