#pragma once

// The walk behind ParseXml, for loaders that compile their handler into it. Use ParseXml unless a profile says the
// calls through its function pointers matter.

#include "engine/core/XmlReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nf::core::detail
{

enum ByteClass : uint8_t
{
    kNameByte = 1,
    kTagEndByte = 2,    ///< '/' and '>'
    kQuoteByte = 4,     ///< Both quotes.
    kValueStopByte = 8, ///< What the scan of a value must look at: quotes, '&' and UTF-8 lead bytes.
};

constexpr size_t Utf8SequenceLength(uint8_t lead)
{
    if (lead < 0xC2 || lead > 0xF4)
        return 1;
    return lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
}

inline constexpr std::array<uint8_t, 256> kByteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c)
    {
        const bool isQuote = c == '"' || c == '\'';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            classes[c] |= kNameByte;
        if (c == '/' || c == '>')
            classes[c] |= kTagEndByte;
        if (isQuote)
            classes[c] |= kQuoteByte;
        if (isQuote || c == '&' || Utf8SequenceLength(static_cast<uint8_t>(c)) > 1)
            classes[c] |= kValueStopByte;
    }
    return classes;
}();

inline bool HasClass(char byte, int classes)
{
    return (kByteClasses[static_cast<uint8_t>(byte)] & classes) != 0;
}

inline XmlSpan MakeSpan(const char* begin, const char* end)
{
    return {begin, static_cast<uint32_t>(end - begin)};
}

#if defined(__SSE2__)
inline constexpr size_t kXmlBlockSize = 16;

inline __m128i LoadXmlBlock(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline unsigned ToBits(__m128i mask)
{
    return static_cast<unsigned>(_mm_movemask_epi8(mask));
}

/// The bytes of a block that are in `low`..`low + count - 1`: shifted to the bottom of the signed range, the range
/// test is one signed comparison.
inline __m128i IsInRange(__m128i bytes, char low, int count)
{
    const __m128i shifted = _mm_xor_si128(_mm_sub_epi8(bytes, _mm_set1_epi8(low)), _mm_set1_epi8(char(0x80)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
}

/// The bits of the bytes of a block that are kNameByte: letters, digits and '_'.
inline unsigned NameBytesOf(__m128i bytes)
{
    const __m128i letters = IsInRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 26);
    const __m128i digits = IsInRange(bytes, '0', 10);
    const __m128i underscores = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
    return ToBits(_mm_or_si128(_mm_or_si128(letters, digits), underscores));
}
#endif

struct Reference
{
    char Byte;
    size_t Length;
};

/// Decodes the reference that the text begins with; nothing when it is cut off. Whatever is not a named entity is
/// read as a numeric reference of one or two digits, without checking them, and stands for one byte.
std::optional<Reference> DecodeReference(std::string_view text);

/// One walk over a document, reported to a handler: OnStart, OnAttribute, OnAttributesDone and OnEnd take the
/// arguments of the callbacks of ParseXml without the user word, WantsText says whether OnText is to be called. A
/// loader that walks many documents compiles its handler in (see CSettings); ParseXml hands the walk its callbacks.
///
/// Each Read function takes the position of its construct and returns the position after it, or null when the
/// document is refused.
template <typename Handler>
class CXmlParser
{
public:
    CXmlParser(const char* begin, const char* end, bool utf8, Handler& handler)
        : m_Begin(begin), m_End(end), m_Utf8(utf8), m_On(handler)
    {
    }

    bool Parse(const char* at)
    {
        while (at)
        {
            at = Find(at, '<');
            if (at == m_End)
                return true;
            at = ReadMarkup(at + 1);
        }
        return false;
    }

    const XmlFault& GetFault() const { return m_Fault; }

private:
    /// Notes why the construct that starts at `at` is refused; returns null, as a refusing Read function does.
    const char* Fail(XmlFaultKind kind, const char* at)
    {
        m_Fault = {kind, static_cast<size_t>(at - m_Begin)};
        return nullptr;
    }

    const char* ReadMarkup(const char* at)
    {
        const std::string_view rest(at, m_End - at);
        if (rest.starts_with('/'))
            return ReadClosingTag(at);
        if (m_Depth > 0)
            m_Frames[m_Depth - 1].Text = nullptr;
        if (!rest.starts_with("!--"))
            return ReadStartTag(at);
        const size_t commentEnd = rest.find("-->", 3);
        return commentEnd == std::string_view::npos ? Fail(XmlFaultKind::CutOff, at - 1) : at + commentEnd + 3;
    }

    const char* ReadStartTag(const char* at)
    {
        const char* const tag = at - 1;
        const char* name = SkipSeparator(at, kNameByte);
        at = SkipName(name);
        if (at == m_End)
            return Fail(XmlFaultKind::CutOff, tag);
        if (m_Depth == kXmlMaxDepth)
            return Fail(XmlFaultKind::TooDeep, tag);

        XmlElementFrame& frame = m_Frames[m_Depth];
        frame.Name = name;
        frame.NameLength = MakeSpan(name, at).Length;
        frame.Text = nullptr;
        frame.TextLength = 0;
        m_On.OnStart(m_Frames.data(), m_Depth);

        at = ReadAttributes(at, tag);
        if (!at)
            return nullptr;
        m_On.OnAttributesDone(m_Frames.data(), m_Depth);

        if (*at++ == '>')
        {
            frame.Text = at;
            ++m_Depth;
            return at;
        }
        if (at == m_End)
            return Fail(XmlFaultKind::CutOff, tag);
        if (*at != '>')
            return m_End; // A stray '/' ends the document without an error.
        m_On.OnEnd(m_Frames.data(), m_Depth);
        return at + 1;
    }

    /// Stops on the '/' or '>' that ends the attributes.
    const char* ReadAttributes(const char* at, const char* tag)
    {
        while (at)
        {
            at = SkipSeparator(at, kNameByte | kTagEndByte);
            if (at == m_End)
                return Fail(XmlFaultKind::CutOff, tag);
            if (HasClass(*at, kTagEndByte))
                break;
            at = ReadAttribute(at);
        }
        return at;
    }

    [[gnu::always_inline]] const char* ReadAttribute(const char* name)
    {
        const char* nameEnd = SkipName(name);
        const char* quote = SkipSeparator(nameEnd, kQuoteByte);
        if (quote == m_End)
            return Fail(XmlFaultKind::CutOff, name);

        bool hasReferences = false;
        const char* at = SkipToValueStop(quote + 1, *quote);
        for (; at != m_End && *at != *quote; at = SkipToValueStop(NextCharacter(at, m_End), *quote))
            hasReferences |= *at == '&';
        if (at == m_End)
            return Fail(XmlFaultKind::CutOff, name);

        XmlSpan value = MakeSpan(quote + 1, at);
        if (hasReferences && !Decode(value))
            return nullptr;
        m_On.OnAttribute(m_Frames.data(), m_Depth, MakeSpan(name, nameEnd), value, m_Utf8);
        return at + 1;
    }

    const char* ReadClosingTag(const char* slash)
    {
        const char* tagEnd = Find(slash, '>');
        if (tagEnd == m_End)
            return Fail(XmlFaultKind::CutOff, slash - 1);
        if (m_Depth == 0)
            return tagEnd + 1;

        --m_Depth;
        const bool hasName = tagEnd != slash + 1;
        if (hasName)
        {
            if (!ReportText(slash - 1))
                return nullptr;
            m_On.OnEnd(m_Frames.data(), m_Depth);
        }
        return tagEnd + 1;
    }

    bool ReportText(const char* textEnd)
    {
        XmlElementFrame& frame = m_Frames[m_Depth];
        if (!frame.Text)
            return true;

        const XmlSpan raw = MakeSpan(frame.Text, textEnd);
        if (m_On.WantsText())
        {
            XmlSpan text = raw;
            if (raw.GetView().find('&') != std::string_view::npos && !Decode(text))
                return false;
            frame.Text = text.Data;
            frame.TextLength = text.Length;
            m_On.OnText(m_Frames.data(), m_Depth, m_Utf8);
        }
        frame.Text = raw.Data;
        frame.TextLength = raw.Length;
        return true;
    }

    /// Points the span at its decoded bytes; false when a reference is cut off.
    bool Decode(XmlSpan& span)
    {
        m_Decoded.clear();
        const char* const end = span.Data + span.Length;
        for (const char* at = span.Data; at != end;)
        {
            const char* plain = at;
            while (at != end && *at != '&')
                at = NextCharacter(at, end);
            m_Decoded.append(plain, at - plain);
            if (at == end)
                break;

            const std::optional<Reference> reference = DecodeReference(std::string_view(at, end - at));
            if (!reference)
            {
                // Only spans of the document itself are decoded, so `at` lies in it.
                Fail(XmlFaultKind::BadReference, at);
                return false;
            }
            m_Decoded.push_back(reference->Byte);
            at += reference->Length;
        }
        span = MakeSpan(m_Decoded.data(), m_Decoded.data() + m_Decoded.size());
        return true;
    }

    const char* NextCharacter(const char* at, const char* end) const
    {
        return at + std::min<size_t>(m_Utf8 ? Utf8SequenceLength(static_cast<uint8_t>(*at)) : 1, end - at);
    }

    const char* Find(const char* at, char byte) const
    {
#if defined(__SSE2__)
        // What is sought is mostly near: one block is looked at before the library call, which pays off further on.
        if (static_cast<size_t>(m_End - at) >= kXmlBlockSize)
        {
            if (const unsigned found = ToBits(_mm_cmpeq_epi8(LoadXmlBlock(at), _mm_set1_epi8(byte))))
                return at + __builtin_ctz(found);
            at += kXmlBlockSize;
        }
#endif
        const void* found = std::memchr(at, byte, m_End - at);
        return found ? static_cast<const char*>(found) : m_End;
    }

    /// The next byte that the scan of a value must look at: its quote, '&', and in UTF-8 mode every byte from 0x80 up
    /// (the scan steps over those below 0xC2 one at a time, as their lengths say), sixteen bytes at a time. The table
    /// stops at the other quote too, which the scan then steps over.
    const char* SkipToValueStop(const char* at, char quote) const
    {
#if defined(__SSE2__)
        const __m128i quotes = _mm_set1_epi8(quote);
        const __m128i ampersands = _mm_set1_epi8('&');
        for (; static_cast<size_t>(m_End - at) >= kXmlBlockSize; at += kXmlBlockSize)
        {
            const __m128i bytes = LoadXmlBlock(at);
            unsigned stops = ToBits(_mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, ampersands)));
            if (m_Utf8)
                stops |= ToBits(bytes);
            if (stops)
                return at + __builtin_ctz(stops);
        }
#endif
        return SkipTo(at, kValueStopByte);
    }

    // The standard search is unrolled, which pays for most of the bounds checks.
    const char* SkipTo(const char* at, int classes) const
    {
        return std::find_if(at, m_End, [classes](char byte) { return HasClass(byte, classes); });
    }

    /// The same for gaps of a byte or two, where setting up the unrolled search costs more than it saves.
    const char* SkipSeparator(const char* at, int classes) const
    {
        while (at != m_End && !HasClass(*at, classes))
            ++at;
        return at;
    }

    /// Names are short: sixteen bytes at a time costs less than setting up the unrolled search.
    const char* SkipName(const char* at) const
    {
#if defined(__SSE2__)
        for (; static_cast<size_t>(m_End - at) >= kXmlBlockSize; at += kXmlBlockSize)
        {
            if (const unsigned others = ~NameBytesOf(LoadXmlBlock(at)) & 0xFFFFu)
                return at + __builtin_ctz(others);
        }
#endif
        return std::find_if(at, m_End, [](char byte) { return !HasClass(byte, kNameByte); });
    }

    const char* const m_Begin;
    const char* const m_End;
    const bool m_Utf8;
    Handler& m_On;
    int m_Depth = 0;
    std::array<XmlElementFrame, kXmlMaxDepth> m_Frames;
    XmlFault m_Fault;
    std::string m_Decoded;
};

/// ParseXml with a compiled-in handler: the same checks of the first tag, the same walk.
template <typename Handler>
bool WalkXml(const char* data, size_t length, Handler& handler, XmlFault* fault)
{
    const auto refuse = [fault](XmlFaultKind kind) {
        if (fault)
            *fault = {kind, 0};
        return false;
    };
    if (length > UINT32_MAX)
        return refuse(XmlFaultKind::TooLarge);
    const std::string_view document(data, length);
    const size_t firstTagEnd = document.find('>');
    if (firstTagEnd == std::string_view::npos)
        return refuse(XmlFaultKind::NoDeclaration);

    const auto firstTagHas = [&](std::string_view word) {
        return document.substr(0, firstTagEnd).find(word) != std::string_view::npos;
    };
    if (!firstTagHas("xml"))
        return refuse(XmlFaultKind::NoDeclaration);

    const bool utf8 = firstTagHas("utf-8") || firstTagHas("UTF-8");
    CXmlParser<Handler> parser(data, data + length, utf8, handler);
    const bool parsed = parser.Parse(data + firstTagEnd + 1);
    if (fault)
        *fault = parser.GetFault();
    return parsed;
}

} // namespace nf::core::detail
