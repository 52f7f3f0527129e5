#include "engine/core/FixedString.h"

namespace nf
{

uint16_t FixedStringHash(const void* bytes, size_t byteCount)
{
    const auto* data = static_cast<const uint8_t*>(bytes);
    uint16_t hash = 0;
    for (size_t i = 0; i < byteCount; i += 2)
    {
        const uint16_t unit = i + 1 < byteCount ? LoadLE<uint16_t>(data + i) : data[i];
        hash = static_cast<uint16_t>(std::rotr(hash, 1) + unit);
    }
    return hash != 0 ? hash : 1;
}

std::optional<std::string_view> ViewStoredString(ByteSpan record)
{
    if (record.size() <= kFixedStringHeaderSize)
        return std::nullopt;
    const size_t length = LoadLE<uint16_t>(record.data());
    const std::string_view characters = AsText(record.subspan(kFixedStringHeaderSize));
    if (characters.find('\0') != length)
        return std::nullopt;
    return characters.substr(0, length);
}

std::string_view detail::TruncateText(std::string_view text, size_t room)
{
    const auto isContinuationByte = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (room > 0 && isContinuationByte(text[room]))
        --room;
    return text.substr(0, room);
}

std::u16string_view detail::TruncateText(std::u16string_view text, size_t room)
{
    const bool splitsSurrogatePair = room > 0 && (text[room] & 0xFC00) == 0xDC00;
    return text.substr(0, splitsSurrogatePair ? room - 1 : room);
}

} // namespace nf
