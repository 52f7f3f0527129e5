#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/FixedString.h"

#include <cstring>
#include <string_view>
#include <vector>

// Saved records spelled out byte by byte, to compare with what the game writes.
namespace game::test
{

/// A 96-byte name record: length, capacity 88, the text's hash, a reserved word, then the text and zeros.
inline std::vector<uint8_t> NameRecord(std::string_view text)
{
    std::vector<uint8_t> record(96, 0);
    nf::StoreLE<uint16_t>(record.data(), static_cast<uint16_t>(text.size()));
    nf::StoreLE<uint16_t>(record.data() + 2, 88);
    nf::StoreLE<uint16_t>(record.data() + 4, nf::FixedStringHash(text.data(), text.size()));
    std::memcpy(record.data() + 8, text.data(), text.size());
    return record;
}

inline void Append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    uint8_t word[4];
    nf::StoreLE<int32_t>(word, value);
    bytes.insert(bytes.end(), word, word + 4);
}

} // namespace game::test
