/*
 * Maps files into a fixed table of slots and gives callers the bare address of the bytes. That
 * address is also the key by which a mapping is measured or given back, so callers keep it
 * unchanged. One mutex guards all the slots.
 */
#include "engine/core/MappedFiles.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "platform/system/MappedFile.h"

#include <array>
#include <mutex>

namespace nf::core
{
namespace
{

using MappedFileSlot = platform::CMappedFile;

struct SlotTable
{
    /// The slot that holds `view`; for null, a free one.
    MappedFileSlot* Find(const void* view)
    {
        // A free slot has null data, so one scan serves both searches.
        for (MappedFileSlot& slot : Slots)
            if (slot.GetBytes().data() == view)
                return &slot;
        return nullptr;
    }

    MappedFileSlot* FindFreeMappedFileSlot() { return Find(nullptr); }

    std::mutex Lock;
    std::array<MappedFileSlot, kMappedFileSlotCount> Slots;
};

SlotTable& GetSlotTable()
{
    // Never deleted, so views can still be used and given back during exit.
    static SlotTable* const table = new SlotTable;
    return *table;
}

} // namespace

const void* MapFile(std::string_view path, uint32_t* size)
{
    // Opened before the lock is taken, so slow file work does not hold up other threads. If no
    // slot is free, the mapping ends with this local object.
    platform::CMappedFile file(path);
    if (!file.IsOpen())
        return nullptr;

    SlotTable& table = GetSlotTable();
    const std::lock_guard lock(table.Lock);
    MappedFileSlot* slot = table.FindFreeMappedFileSlot();
    if (!slot)
    {
        LogError("core", "Cannot map %s: %zu files are mapped already", std::string(path).c_str(),
                 kMappedFileSlotCount);
        return nullptr;
    }
    *slot = std::move(file);
    if (size)
        *size = static_cast<uint32_t>(slot->GetBytes().size());
    return slot->GetBytes().data();
}

const void* MapFileW(std::u16string_view path, uint32_t* size)
{
    return MapFile(WideToUtf8(path), size);
}

bool UnmapFile(const void* view)
{
    SlotTable& table = GetSlotTable();
    const std::lock_guard lock(table.Lock);
    // Null must not reach `Find`, which would return a free slot and report it as unmapped.
    MappedFileSlot* slot = view ? table.Find(view) : nullptr;
    if (slot)
        *slot = MappedFileSlot();
    return slot != nullptr;
}

uint32_t GetMappedFileSize(const void* view)
{
    SlotTable& table = GetSlotTable();
    const std::lock_guard lock(table.Lock);
    const MappedFileSlot* slot = table.Find(view);
    return slot ? static_cast<uint32_t>(slot->GetBytes().size()) : 0;
}

} // namespace nf::core
