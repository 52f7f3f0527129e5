#include "quest/BindumpBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qe
{

namespace
{

/// The size of the last image of each kind made on this thread, the kind told by its first four bytes, its magic. A
/// compile reserves that much at once: an image grown by doubling is copied each time it grows and, once large, has
/// its pages faulted in anew by every compile.
struct SizeHint
{
    uint32_t Magic = 0;
    size_t Size = 0;
};
thread_local std::array<SizeHint, 4> s_SizeHints;

} // namespace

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
    if (m_Image.empty() && m_Scratch.size() >= sizeof(uint32_t))
    {
        const uint32_t magic = nf::LoadLE<uint32_t>(m_Scratch.data());
        for (const SizeHint& hint : s_SizeHints)
        {
            if (hint.Magic == magic)
                m_Image.reserve(hint.Size);
        }
    }
    const size_t offset = m_Image.size();
    m_Image.insert(m_Image.end(), m_Scratch.begin(), m_Scratch.end());
    m_Scratch.clear();
    if (m_Scratch.capacity() > kChunkSize)
    {
        m_Scratch.shrink_to_fit();
        m_Scratch.reserve(kChunkSize);
    }
    return BindumpUnit(m_Image, offset, m_Image.size() - offset);
}

std::vector<uint8_t> CBindumpBuilder::Finish()
{
    if (m_Image.size() >= sizeof(uint32_t))
    {
        // The kind's own entry moves to the front; a new kind takes the place of the oldest.
        const uint32_t magic = nf::LoadLE<uint32_t>(m_Image.data());
        auto entry = std::find_if(s_SizeHints.begin(), s_SizeHints.end(),
                                  [magic](const SizeHint& hint) { return hint.Magic == magic; });
        if (entry == s_SizeHints.end())
            entry = s_SizeHints.end() - 1;
        std::rotate(s_SizeHints.begin(), entry, entry + 1);
        s_SizeHints.front() = {magic, m_Image.size()};
    }
    return std::exchange(m_Image, {});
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
