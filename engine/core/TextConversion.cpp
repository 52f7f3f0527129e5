/*
 * Converts text one character at a time: a TakeCharacter overload decodes a code point from the
 * front of a view and shortens the view, then an AppendCharacter overload encodes it onto the
 * result. Convert runs that loop, and its template arguments pick the two overloads. CutText
 * stands apart: it decodes nothing and only moves the cut back to a character's start.
 */
#include "engine/core/TextConversion.h"

namespace nf::core
{
namespace
{

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kFirstSupplementary = 0x10000;

bool IsHighSurrogate(char16_t unit)
{
    // The mask keeps the top six bits, so 0xD800 to 0xDBFF match: 0xD83D & 0xFC00 is 0xD800.
    return (unit & 0xFC00) == kFirstHighSurrogate;
}

bool IsLowSurrogate(char16_t unit)
{
    return (unit & 0xFC00) == kFirstLowSurrogate;
}

bool IsContinuationByte(char byte)
{
    return (byte & 0xC0) == 0x80;
}

template <typename Char>
Char TakeUnit(std::basic_string_view<Char>& text)
{
    // The view must not be empty here; callers check that first.
    const Char unit = text.front();
    text.remove_prefix(1);
    return unit;
}

/// Of an ill-formed sequence only the well-formed start is taken, so the character after it survives.
char32_t TakeCharacter(std::string_view& text)
{
    const unsigned char lead = TakeUnit(text);
    if (lead < 0x80)
        return lead;
    // 0x80 to 0xBF cannot lead, 0xC0 and 0xC1 could only start overlong forms, and leads above
    // 0xF4 exceed U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        return kReplacementCharacter;

    // The second byte's range is what rules out overlong forms, surrogates and values beyond U+10FFFF.
    unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    const int trailCount = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // Drops the length bits of the lead. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t character = lead & (0x3F >> trailCount);
    for (int i = 0; i < trailCount; ++i)
    {
        // The end of the text reads as 0, which is below the range, so a cut-off sequence becomes
        // one replacement character.
        const unsigned char trail = text.empty() ? 0 : text.front();
        if (trail < lowest || trail > highest)
            return kReplacementCharacter;
        character = character << 6 | (TakeUnit(text) & 0x3F);
        lowest = 0x80;
        highest = 0xBF;
    }
    return character;
}

char32_t TakeCharacter(std::u16string_view& text)
{
    const char16_t unit = TakeUnit(text);
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
    if (IsHighSurrogate(unit) && !text.empty() && IsLowSurrogate(text.front()))
        return kFirstSupplementary + ((unit - kFirstHighSurrogate) << 10) + (TakeUnit(text) - kFirstLowSurrogate);
    return IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacementCharacter : unit;
}

void AppendCharacter(std::string& text, char32_t character)
{
    constexpr unsigned char kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    // Each threshold reached adds a trailing byte: U+20AC reaches two, so it is written as E2 82
    // AC.
    const int trailCount = (character >= 0x80) + (character >= 0x800) + (character >= kFirstSupplementary);
    text += static_cast<char>(kLeadBits[trailCount] | character >> (6 * trailCount));
    for (int i = trailCount - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (character >> (6 * i) & 0x3F));
}

void AppendCharacter(std::u16string& text, char32_t character)
{
    if (character < kFirstSupplementary)
    {
        text += static_cast<char16_t>(character);
        return;
    }
    const char32_t offset = character - kFirstSupplementary;
    text += static_cast<char16_t>(kFirstHighSurrogate + (offset >> 10));
    text += static_cast<char16_t>(kFirstLowSurrogate + (offset & 0x3FF));
}

template <typename Result, typename View>
Result Convert(View text)
{
    Result result;
    result.reserve(text.size());
    // Each TakeCharacter call takes at least one unit, even from ill-formed text, so the loop
    // ends.
    while (!text.empty() && text.front() != 0)
        AppendCharacter(result, TakeCharacter(text));
    return result;
}

} // namespace

std::u16string Utf8ToWide(std::string_view text)
{
    return Convert<std::u16string>(text);
}

std::string WideToUtf8(std::u16string_view text)
{
    return Convert<std::string>(text);
}

std::u16string AnsiToWide(std::string_view text)
{
    return Utf8ToWide(text);
}

std::string WideToAnsi(std::u16string_view text)
{
    return WideToUtf8(text);
}

std::string Utf8ToAnsi(std::string_view text)
{
    // This is no plain copy: decoding and encoding again replaces ill-formed bytes and stops at a
    // NUL.
    return Convert<std::string>(text);
}

std::string_view CutText(std::string_view text, size_t maxLength)
{
    // Looks at the first byte left out. With 61 E2 82 AC and a limit of 3, the cut steps back over
    // AC and 82 to 1, so only 61 stays.
    while (maxLength > 0 && maxLength < text.size() && IsContinuationByte(text[maxLength]))
        --maxLength;
    return text.substr(0, maxLength);
}

std::u16string_view CutText(std::u16string_view text, size_t maxLength)
{
    // A pair has two units, so one step back is enough.
    if (maxLength > 0 && maxLength < text.size() && IsLowSurrogate(text[maxLength]))
        --maxLength;
    return text.substr(0, maxLength);
}

} // namespace nf::core
