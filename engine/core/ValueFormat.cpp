/*
 * Turns numbers into text in two ways that share one fixed-point conversion. The functions for
 * vectors, rectangles and float arrays join their numbers with blanks through JoinFloats and
 * FloatToString, which takes its decimals from DecimalsFor. FormatArgumentsW is a small wide
 * printf: it copies plain characters, has TakeConversion parse what follows a '%' and lets
 * CWideOutput write the matching argument into the caller's buffer, cut to its size. Nothing is
 * kept between calls.
 */
#include "engine/core/ValueFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace nf
{
namespace
{

/// The longest text of a "%f" conversion, and so the most decimals that can show.
constexpr size_t kMaxFloatLength = 30;

// std::to_chars ignores the locale, so the decimal separator is a point everywhere.
std::string FixedPointText(double value, size_t decimals)
{
    char text[384]; // The largest double has 309 digits.
    // The limit keeps the buffer large enough: a sign, 309 digits, a point and 30 decimals make
    // 341 characters.
    const int precision = static_cast<int>(std::min(decimals, kMaxFloatLength));
    return {text, std::to_chars(text, std::end(text), value, std::chars_format::fixed, precision).ptr};
}

std::string JoinFloats(std::span<const float> values)
{
    std::string text;
    // FloatToString never returns an empty text, so an empty `text` marks the first value, which
    // gets no blank.
    for (const float value : values)
        text += (text.empty() ? "" : " ") + FloatToString(value);
    return text;
}

struct Conversion
{
    bool ZeroPadded = false;
    size_t Width = 0;
    size_t Precision = 6;
    char16_t Letter = 0; ///< 0 when the format ends before it.
};

/// Takes what follows a '%' off the front of the format.
Conversion TakeConversion(std::u16string_view& format)
{
    const auto take = [&](char16_t character) {
        const bool found = format.starts_with(character);
        format.remove_prefix(found ? 1 : 0);
        return found;
    };
    // Gives 0 when no digit follows, so "%.f" has precision 0 and not the default 6. The clamp in
    // each round keeps a long run of digits from overflowing.
    const auto takeNumber = [&] {
        size_t number = 0;
        for (; !format.empty() && format.front() >= u'0' && format.front() <= u'9'; format.remove_prefix(1))
            number = std::min<size_t>(number * 10 + (format.front() - u'0'), INT32_MAX);
        return number;
    };

    Conversion conversion;
    // The '0' must be taken before the width, or takeNumber would swallow it as a leading digit.
    // "%05.2f" gives ZeroPadded, width 5, precision 2 and the letter 'f'.
    conversion.ZeroPadded = take(u'0');
    conversion.Width = takeNumber();
    if (take(u'.'))
        conversion.Precision = takeNumber();
    // The argument carries its own type, so the 'l' of "%ls" or "%ld" is only stepped over.
    take(u'l');
    if (!format.empty())
    {
        conversion.Letter = format.front();
        format.remove_prefix(1);
    }
    return conversion;
}

/// Fills a buffer and drops what does not fit.
class CWideOutput
{
public:
    explicit CWideOutput(std::span<char16_t> buffer) : m_Buffer(buffer) {}

    size_t GetLength() const { return m_Length; }

    void Put(char16_t character, size_t count = 1)
    {
        // m_Length never exceeds the buffer's size, so the subtraction cannot wrap, and a huge
        // width writes no more than the room left.
        count = std::min(count, m_Buffer.size() - m_Length);
        std::fill_n(m_Buffer.data() + m_Length, count, character);
        m_Length += count;
    }

    /// False, writing nothing, when the argument is not of the conversion's type.
    bool PutArgument(const Conversion& conversion, const FormatArgument& argument)
    {
        // The held type and the letter must both fit; an int is not converted for "%f". A real is
        // cut to its first 30 characters, sign and point included.
        const char16_t letter = conversion.Letter;
        if (const auto* text = std::get_if<std::u16string_view>(&argument); text && letter == u's')
            PutPadded(*text, conversion.Width, u' ');
        else if (const int* integer = std::get_if<int>(&argument); integer && (letter == u'd' || letter == u'i'))
            PutNumber(IntToString(*integer), conversion);
        else if (const double* real = std::get_if<double>(&argument); real && letter == u'f')
            PutNumber(FixedPointText(*real, conversion.Precision).substr(0, kMaxFloatLength), conversion);
        else
            return false;
        return true;
    }

private:
    void PutNumber(std::string_view digits, const Conversion& conversion)
    {
        size_t width = conversion.Width;
        // The sign goes before the zeros and uses up one place of the width: -5 becomes "-005" for
        // "%04d". Padding with blanks keeps the sign at the digits.
        if (conversion.ZeroPadded && digits.starts_with('-'))
        {
            Put(u'-');
            digits.remove_prefix(1);
            width -= std::min<size_t>(width, 1);
        }
        PutPadded(std::u16string(digits.begin(), digits.end()), width, conversion.ZeroPadded ? u'0' : u' ');
    }

    void PutPadded(std::u16string_view text, size_t width, char16_t padding)
    {
        // Padding goes on the left. A text longer than the width gets none and is not shortened to
        // it.
        Put(padding, width - std::min(width, text.size()));
        for (const char16_t character : text)
            Put(character);
    }

    std::span<char16_t> m_Buffer;
    size_t m_Length = 0;
};

} // namespace

std::string IntToString(int64_t value)
{
    return std::to_string(value);
}

const char* BoolToString(bool value)
{
    return value ? "true" : "false";
}

std::string FloatToString(float value)
{
    return FixedPointText(value, DecimalsFor(value));
}

std::string Vector2ToString(Vector2 vector)
{
    return JoinFloats(std::array{vector.X, vector.Y});
}

std::string PointToString(Point point)
{
    return IntToString(point.X) + ' ' + IntToString(point.Y);
}

std::string ShortPairToString(int16_t first, int16_t second)
{
    return PointToString({first, second});
}

std::string Float4ToString(const std::array<float, 4>& values)
{
    return JoinFloats(values);
}

std::string Float4ToString(const RectF& rect)
{
    return JoinFloats(std::array{rect.X, rect.Y, rect.Width, rect.Height});
}

std::string Float8ToString(const std::array<float, 8>& values)
{
    return JoinFloats(values);
}

std::string ColorToString(Color color)
{
    // Colours with the top alpha bit set come out negative: 0xFFFFFFFF gives -1.
    return IntToString(static_cast<int32_t>(color.ToArgb()));
}

int DecimalsFor(float value)
{
    // 2.0 is written as "2" and 1.5 as "1.500". NaN equals nothing, itself included, and so gets
    // 3.
    return value == std::trunc(value) ? 0 : 3;
}

int FormatArgumentsW(std::span<char16_t> out, std::u16string_view format,
                     std::initializer_list<FormatArgument> arguments)
{
    if (out.empty())
        return 0;

    // Holding back one place guarantees room for the NUL below, even when the output is full.
    CWideOutput output(out.first(out.size() - 1));
    const FormatArgument* next = arguments.begin();
    while (!format.empty())
    {
        const char16_t character = format.front();
        format.remove_prefix(1);
        if (character != u'%')
        {
            output.Put(character);
            continue;
        }

        const Conversion conversion = TakeConversion(format);
        // An argument is used up only when it was written. "%d %f" with the single argument 1.5
        // gives "d 1.500000", and "%%" writes its second '%' without touching the arguments.
        if (next != arguments.end() && output.PutArgument(conversion, *next))
            ++next;
        else if (conversion.Letter != 0)
            output.Put(conversion.Letter);
    }
    out[output.GetLength()] = 0;
    return static_cast<int>(output.GetLength());
}

} // namespace nf
