/*
 * Packs input events into fixed 16-byte records and converts a list of them to and from the bytes
 * of a replay file.
 */
#include "engine/app/InputRecord.h"

#include "platform/window/WindowMessages.h"

#include <algorithm>

namespace nf::core
{

namespace
{
constexpr int kKindBits = 4;
constexpr int kKindMask = (1 << kKindBits) - 1;
} // namespace

uint8_t InputRecord::PackKind(InputKind kind, gui::KeyModifiers modifiers)
{
    // Kind 5 with modifiers 2 becomes 0x25. Modifier bits above the low four are lost in the cast.
    return static_cast<uint8_t>((static_cast<int>(kind) & kKindMask) | modifiers << kKindBits);
}

uint32_t InputRecord::PackPoint(const Point& point)
{
    return platform::PackWords(point.X, point.Y);
}

InputKind InputRecord::GetKind() const
{
    return static_cast<InputKind>(KindAndModifiers & kKindMask);
}

gui::KeyModifiers InputRecord::GetModifiers() const
{
    return KindAndModifiers >> kKindBits;
}

Point InputRecord::GetPoint() const
{
    // The words come back unsigned; the casts restore negative coordinates, so 0xFFFB is -5 again.
    return {static_cast<int16_t>(platform::LowWord(Parameter)), static_cast<int16_t>(platform::HighWord(Parameter))};
}

std::vector<uint8_t> WriteInputRecords(std::span<const InputRecord> records)
{
    CByteWriter writer;
    writer.Write<uint32_t>(sizeof(InputRecord));
    writer.Write(static_cast<uint32_t>(records.size()));
    for (const InputRecord& record : records)
        writer.Write(record);
    return writer.TakeBytes();
}

std::optional<std::vector<InputRecord>> ReadInputRecords(ByteSpan file)
{
    CByteReader reader(file);
    const auto recordSize = reader.Read<uint32_t>();
    const auto count = reader.Read<uint32_t>();
    if (reader.HasFailed() || recordSize != sizeof(InputRecord))
        return std::nullopt;

    // The bytes left limit the count from the header, so a wrong count cannot cause a huge
    // allocation. A 40-byte file claiming 5 records has 32 bytes after its header and gives 2.
    std::vector<InputRecord> records(std::min<size_t>(count, reader.GetRemaining() / sizeof(InputRecord)));
    for (InputRecord& record : records)
        record = reader.Read<InputRecord>();
    return records;
}

} // namespace nf::core
