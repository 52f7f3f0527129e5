#include "quest/BindumpBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"

namespace qe
{

CBindumpBuilder::CBindumpBuilder()
{
    m_Scratch.reserve(kChunkSize);
}

size_t CBindumpBuilder::Reserve(size_t size)
{
    const size_t offset = m_Scratch.size();
    m_Scratch.resize(offset + size);
    return offset;
}

size_t CBindumpBuilder::WriteBytes(nf::ByteSpan bytes)
{
    const size_t offset = Reserve(bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_Scratch.begin() + static_cast<ptrdiff_t>(offset));
    return offset;
}

BindumpUnit CBindumpBuilder::FlushChunk()
{
    auto& chunk = *m_Chunks.emplace_back(std::make_unique<std::vector<uint8_t>>(m_Scratch));
    m_Total += chunk.size();
    m_Scratch.clear();
    if (m_Scratch.capacity() > kChunkSize)
    {
        m_Scratch.shrink_to_fit();
        m_Scratch.reserve(kChunkSize);
    }
    return BindumpUnit(chunk);
}

std::vector<uint8_t> CBindumpBuilder::Finish()
{
    std::vector<uint8_t> image;
    image.reserve(m_Total);
    for (const auto& chunk : m_Chunks)
        image.insert(image.end(), chunk->begin(), chunk->end());
    m_Chunks.clear();
    m_Total = 0;
    return image;
}

uint16_t AppendPaddedText(CBindumpBuilder& builder, std::string_view text)
{
    if (text.empty())
        return 0;
    if (text.size() > kMaxPaddedTextLength)
    {
        nf::core::LogWarning("game", "text of %zu bytes cut to %zu: \"%.64s...\"", text.size(), kMaxPaddedTextLength,
                             std::string(text.substr(0, 64)).c_str());
        text = nf::core::CutText(text, kMaxPaddedTextLength);
    }
    const size_t padded = (text.size() / 4 + 1) * 4;
    builder.WriteBytes(nf::AsBytes(text));
    builder.Reserve(padded - text.size());
    return static_cast<uint16_t>(padded);
}

uint64_t ParseQuestGuid(std::string_view text)
{
    constexpr size_t kSignificantCharacters = 11; // 6 × 11 reaches past bit 63.
    uint64_t guid = 0;
    for (size_t index = 0; index < std::min(text.size(), kSignificantCharacters); ++index)
    {
        const char character = text[index];
        uint64_t value = 0;
        if (character >= '0' && character <= '9')
            value = character - '0' + 1;
        else if (character >= 'A' && character <= 'Z')
            value = character - 'A' + 11;
        else if (character >= 'a' && character <= 'z')
            value = character - 'a' + 37;
        else if (character == '+')
            value = 63;
        guid |= value << (6 * index);
    }
    return guid;
}

} // namespace qe
