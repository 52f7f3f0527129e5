#include "engine/core/FixedString.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"

namespace nf
{
namespace
{

void LogTruncation(const std::string& text, size_t room)
{
    core::LogWarning("core", "text truncated to %zu characters: \"%.256s\"", room, text.c_str());
}

} // namespace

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
    LogTruncation(std::string(text), room);
    return core::CutText(text, room);
}

std::u16string_view detail::TruncateText(std::u16string_view text, size_t room)
{
    LogTruncation(core::WideToUtf8(text), room);
    return core::CutText(text, room);
}

} // namespace nf
