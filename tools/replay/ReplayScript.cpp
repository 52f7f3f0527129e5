/*
 * Translates input recordings between stored records and a text script with one event per line.
 * CompileReplayScript takes a line's first word as a delay, adds it to a running time and lets
 * CLineReader turn the other words into a record; the first bad line stops it. PrintReplayScript
 * goes the other way and checks each line it prints by reading it back through CLineReader. Where
 * words would lose something, it writes the stored numbers as a "raw" line instead. A change to
 * the reader therefore also decides which events can be printed in words.
 */
#include "tools/replay/ReplayScript.h"

#include "engine/core/TextConversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

namespace nf::tools
{

namespace
{

using core::InputKind;
using core::InputRecord;

// The kind takes the low four bits of KindAndModifiers, so this value less one, 15, is its mask:
// 0x25 & 15 = 5, which is "keydown".
constexpr uint8_t kRawKindCount = 16;

/// The script's word for each stored kind, marks included.
constexpr std::array<std::string_view, 10> kKindNames = {"down",    "up",    "move", "double", "wheel",
                                                         "keydown", "keyup", "char", "frame",  "save"};

// Modifiers are printed in this order but read in any order.
constexpr std::pair<gui::KeyModifiers, std::string_view> kModifierNames[] = {
    {gui::kModifierShift, "shift"}, {gui::kModifierCtrl, "ctrl"}, {gui::kModifierAlt, "alt"}};

// The position is the stored value: left is 0, right 1, middle 2.
constexpr std::string_view kButtonNames[] = {"left", "right", "middle"};

struct NamedKey
{
    gui::KeyCode Code;
    std::string_view Name;
};

// Searched by name when reading and by code when printing. Letters and digits are not listed
// because ParseKey and PrintKey deal with them first.
constexpr NamedKey kKeyNames[] = {
    {gui::KeyCode::None, "None"},
    {gui::KeyCode::Left, "Left"},
    {gui::KeyCode::Right, "Right"},
    {gui::KeyCode::Up, "Up"},
    {gui::KeyCode::Down, "Down"},
    {gui::KeyCode::Home, "Home"},
    {gui::KeyCode::End, "End"},
    {gui::KeyCode::PageUp, "PageUp"},
    {gui::KeyCode::PageDown, "PageDown"},
    {gui::KeyCode::Insert, "Insert"},
    {gui::KeyCode::Delete, "Delete"},
    {gui::KeyCode::Space, "Space"},
    {gui::KeyCode::Backspace, "Backspace"},
    {gui::KeyCode::Enter, "Enter"},
    {gui::KeyCode::Tab, "Tab"},
    {gui::KeyCode::Escape, "Escape"},
    {gui::KeyCode::F1, "F1"},
    {gui::KeyCode::F2, "F2"},
    {gui::KeyCode::F3, "F3"},
    {gui::KeyCode::F4, "F4"},
    {gui::KeyCode::F5, "F5"},
    {gui::KeyCode::F6, "F6"},
    {gui::KeyCode::F7, "F7"},
    {gui::KeyCode::F8, "F8"},
    {gui::KeyCode::F9, "F9"},
    {gui::KeyCode::F10, "F10"},
    {gui::KeyCode::F11, "F11"},
    {gui::KeyCode::F12, "F12"},
    {gui::KeyCode::Slash, "Slash"},
    {gui::KeyCode::Minus, "Minus"},
    {gui::KeyCode::Plus, "Plus"},
};

// Lets a key without a name be written by its number, as in code:200.
constexpr std::string_view kRawKeyPrefix = "code:";
constexpr std::string_view kCodePointPrefix = "U+";

std::string Quoted(std::string_view word)
{
    return "\"" + std::string(word) + "\"";
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view word, int base = 10)
{
    Number number{};
    // The whole word must be a number that fits the type: "12x" fails, and so does 70000 for
    // uint16_t. A minus sign is taken for signed types only, a plus sign for none.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number, base);
    if (error != std::errc() || end != word.data() + word.size() || word.empty())
        return std::nullopt;
    return number;
}

/// The words of a line up to its comment.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true)
    {
        at = line.find_first_not_of(" \t\r", at);
        // A '#' starts a comment only at the beginning of a word, so "a#b" stays one word.
        if (at == std::string_view::npos || line[at] == '#')
            return words;
        // The last word may have no blank after it; the search then gives npos, which is cut to
        // the line's length. The words are views into the line, so its text must outlive them.
        const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

std::optional<uint16_t> ParseKey(std::string_view word)
{
    // Only capitals count as letter keys: "A" is a key, "a" is not.
    if (word.size() == 1 && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= '0' && word[0] <= '9')))
        return static_cast<uint16_t>(gui::KeyCodeOf(word[0]));
    for (const NamedKey& key : kKeyNames)
        if (word == key.Name)
            return static_cast<uint16_t>(key.Code);
    if (word.starts_with(kRawKeyPrefix))
        return ParseNumber<uint16_t>(word.substr(kRawKeyPrefix.size()));
    return std::nullopt;
}

std::string PrintKey(uint16_t code)
{
    // Tries the forms in the same order as ParseKey, and falls back to the number so that every
    // code can be printed.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    for (const NamedKey& key : kKeyNames)
        if (code == static_cast<uint16_t>(key.Code))
            return std::string(key.Name);
    return std::string(kRawKeyPrefix) + std::to_string(code);
}

/// One character as it is written, or by its code.
std::optional<uint16_t> ParseCharacter(std::string_view word)
{
    // "U+0041" gives 0x41. A bare "U+" goes on to the test below, where it fails for being two
    // characters.
    if (word.starts_with(kCodePointPrefix) && word.size() > kCodePointPrefix.size())
        return ParseNumber<uint16_t>(word.substr(kCodePointPrefix.size()), 16);
    const std::u16string wide = core::Utf8ToWide(word);
    // A character above U+FFFF takes two UTF-16 units and is refused here; its halves can be given
    // on two lines by code. Comparing the way back refuses bytes that decode to one unit but are
    // not its UTF-8 form.
    if (wide.size() != 1 || core::WideToUtf8(wide) != word)
        return std::nullopt;
    return wide[0];
}

std::string PrintCharacter(uint16_t character)
{
    // SplitWords would drop a blank and take '#' for a comment, and half of a surrogate pair has
    // no UTF-8 form of its own. These are printed by code, a space as U+0020.
    const bool blankOrSpecial = character <= u' ' || character == u'#' || (character >= 0x7F && character <= 0xA0) ||
                                (character >= 0xD800 && character < 0xE000) || character == 0xFEFF ||
                                character == 0xFFFD;
    if (!blankOrSpecial)
    {
        // Written out only where it reads back as itself.
        std::string text = core::WideToUtf8(std::u16string(1, static_cast<char16_t>(character)));
        if (ParseCharacter(text) == character)
            return text;
    }
    // Four hex digits and the final zero always fit, as the value is at most FFFF.
    char code[8];
    std::snprintf(code, sizeof(code), "%04X", character);
    return std::string(kCodePointPrefix) + code;
}

/// Reads one line that holds an event into a record whose time is still to be set.
class CLineReader
{
public:
    // Keeps only a view of the words, which must outlive the reader. The position never goes back,
    // so a reader serves one line.
    explicit CLineReader(std::span<const std::string_view> words) : m_Words(words) {}

    std::optional<InputRecord> Read(std::string& error);

private:
    // An empty view means that the words have run out. SplitWords yields no empty words, so the
    // two cannot be confused, and a missing argument fails in the parsers like a malformed one.
    std::string_view Next() { return m_Next < m_Words.size() ? m_Words[m_Next++] : std::string_view(); }
    bool Fail(std::string& error, std::string message)
    {
        error = std::move(message);
        return false;
    }

    // Takes the next two words as x and y and packs them into Parameter.
    bool ReadPoint(InputRecord& record, std::string& error);
    /// The optional word after the arguments, and then the modifiers.
    bool ReadRest(uint8_t kind, InputRecord& record, std::string& error);

    std::span<const std::string_view> m_Words;
    size_t m_Next = 0;
};

std::optional<InputRecord> CLineReader::Read(std::string& error)
{
    const std::string_view kindName = Next();
    InputRecord record;
    uint8_t kind = 0;
    // A raw line fills the three fields directly and skips all checks of meaning, so it can hold
    // kinds and modifier bits that have no word.
    if (kindName == "raw")
    {
        // Braces evaluate their items from left to right, so the three words are taken in order.
        const std::string_view words[] = {Next(), Next(), Next()};
        const auto kindByte = ParseNumber<uint8_t>(words[0]);
        const auto value = ParseNumber<uint16_t>(words[1]);
        const auto parameter = ParseNumber<uint32_t>(words[2]);
        if (!kindByte || !value || !parameter)
        {
            error = "\"raw\" takes the stored byte of kind and modifiers from 0 to 255, a value from 0 to 65535 and a "
                    "parameter from 0 to 4294967295";
            return std::nullopt;
        }
        if (const std::string_view rest = Next(); !rest.empty())
        {
            error = "unexpected " + Quoted(rest);
            return std::nullopt;
        }
        record.KindAndModifiers = *kindByte;
        record.Value = *value;
        record.Parameter = *parameter;
        return record;
    }

    // The position in the table is the stored kind: "wheel" stops at 4.
    while (kind < kKindNames.size() && kKindNames[kind] != kindName)
        ++kind;
    if (kind == kKindNames.size())
    {
        error = kindName.empty() ? "the kind of event is missing" : "unknown kind of event " + Quoted(kindName);
        return std::nullopt;
    }

    switch (static_cast<InputKind>(kind))
    {
    case InputKind::MouseDown:
    case InputKind::MouseUp:
    case InputKind::MouseMove:
    case InputKind::DoubleClick:
        if (!ReadPoint(record, error))
            return std::nullopt;
        break;
    case InputKind::Wheel: {
        if (!ReadPoint(record, error))
            return std::nullopt;
        const std::string_view word = Next();
        const auto notches = ParseNumber<int16_t>(word);
        if (!notches)
        {
            error = "\"wheel\" takes the notches after the point, a number from -32768 to 32767";
            return std::nullopt;
        }
        // Negative notches keep their bits: -1 is stored as 65535, and PrintEvent casts it back.
        record.Value = static_cast<uint16_t>(*notches);
        break;
    }
    case InputKind::KeyDown:
    case InputKind::KeyUp: {
        const std::string_view word = Next();
        const std::optional<uint16_t> key = ParseKey(word);
        if (!key)
        {
            error = word.empty() ? Quoted(kindName) + " takes a key"
                                 : "unknown key " + Quoted(word) + " (a letter, a digit, a name or code:N)";
            return std::nullopt;
        }
        record.Value = *key;
        break;
    }
    case InputKind::Char: {
        const std::string_view word = Next();
        const std::optional<uint16_t> character = ParseCharacter(word);
        if (!character)
        {
            error = word.empty() ? "\"char\" takes a character"
                                 : Quoted(word) + " is not one character of UTF-16 or U+XXXX";
            return std::nullopt;
        }
        record.Value = *character;
        break;
    }
    // The marks "frame" and "save" have no required argument; ReadRest takes their optional
    // number.
    default:
        break;
    }
    if (!ReadRest(kind, record, error))
        return std::nullopt;
    // Must come after ReadRest, which overwrites the whole byte with the modifiers and a kind of
    // zero.
    record.KindAndModifiers |= kind;
    return record;
}

bool CLineReader::ReadPoint(InputRecord& record, std::string& error)
{
    // Two separate statements, so x is surely read before y.
    const auto x = ParseNumber<int16_t>(Next());
    const auto y = ParseNumber<int16_t>(Next());
    if (!x || !y)
        return Fail(error, "the point is two numbers from -32768 to 32767");
    record.Parameter = InputRecord::PackPoint({*x, *y});
    return true;
}

bool CLineReader::ReadRest(uint8_t kind, InputRecord& record, std::string& error)
{
    bool optionalRead = false;
    gui::KeyModifiers modifiers = 0;
    // Each word is tried as a modifier first, and only then as the optional argument.
    for (std::string_view word = Next(); !word.empty(); word = Next())
    {
        bool isModifier = false;
        for (const auto& [modifier, name] : kModifierNames)
            if (word == name)
            {
                if (modifiers & modifier)
                    return Fail(error, "the modifier " + Quoted(word) + " is given twice");
                modifiers |= modifier;
                isModifier = true;
            }
        if (isModifier)
            continue;
        // The optional word may come once and only before the modifiers: "down 10 20 right shift"
        // is read, "down 10 20 shift right" is refused at "right".
        if (optionalRead || modifiers != 0)
            return Fail(error, "unexpected " + Quoted(word));
        optionalRead = true;

        switch (kind)
        {
        case static_cast<uint8_t>(InputKind::MouseDown):
        case static_cast<uint8_t>(InputKind::MouseUp): {
            const auto* button = std::find(std::begin(kButtonNames), std::end(kButtonNames), word);
            if (button == std::end(kButtonNames))
                return Fail(error, "unknown button " + Quoted(word) + " (left, right or middle)");
            record.Value = static_cast<uint16_t>(button - std::begin(kButtonNames));
            break;
        }
        case static_cast<uint8_t>(InputKind::KeyDown):
        case static_cast<uint8_t>(InputKind::KeyUp):
        case static_cast<uint8_t>(InputKind::Char): {
            const auto parameter = ParseNumber<int32_t>(word);
            if (!parameter)
                return Fail(error, "the message parameter " + Quoted(word) + " is not a 32-bit number");
            // Signed in the script but unsigned in the record: -1 is stored as 4294967295 and
            // printed as -1 again.
            record.Parameter = static_cast<uint32_t>(*parameter);
            break;
        }
        case static_cast<uint8_t>(ReplayMark::Frame):
        case static_cast<uint8_t>(ReplayMark::Save): {
            const auto number = ParseNumber<uint16_t>(word);
            if (!number)
                return Fail(error, "the mark's number " + Quoted(word) + " is not from 0 to 65535");
            record.Value = *number;
            break;
        }
        // Moves, double clicks and the wheel take nothing but modifiers here.
        default:
            return Fail(error, "unexpected " + Quoted(word));
        }
    }
    record.KindAndModifiers = InputRecord::PackKind(InputKind{}, modifiers);
    return true;
}

std::string PrintModifiers(gui::KeyModifiers modifiers)
{
    std::string text;
    for (const auto& [modifier, name] : kModifierNames)
        if (modifiers & modifier)
            text += " " + std::string(name);
    return text;
}

std::string PrintPoint(const InputRecord& record)
{
    const Point point = record.GetPoint();
    return " " + std::to_string(point.X) + " " + std::to_string(point.Y);
}

/// The event of a record in the script's words, without its delay.
std::string PrintEvent(const InputRecord& record)
{
    const uint8_t kind = record.KindAndModifiers & (kRawKindCount - 1);
    // Kinds 10 to 15 have no word. The text then lacks a kind, GivesBack fails, and the record is
    // printed raw.
    std::string text = kind < kKindNames.size() ? std::string(kKindNames[kind]) : std::string();
    switch (kind)
    {
    case static_cast<uint8_t>(InputKind::MouseDown):
    case static_cast<uint8_t>(InputKind::MouseUp):
        text += PrintPoint(record);
        // The left button is implied and not printed. A value of 3 or more has no name and is left
        // out too; the comparison in GivesBack then notices the loss.
        if (record.Value != 0 && record.Value < std::size(kButtonNames))
            text += " " + std::string(kButtonNames[record.Value]);
        break;
    case static_cast<uint8_t>(InputKind::MouseMove):
    case static_cast<uint8_t>(InputKind::DoubleClick):
        text += PrintPoint(record);
        break;
    case static_cast<uint8_t>(InputKind::Wheel):
        text += PrintPoint(record) + " " + std::to_string(static_cast<int16_t>(record.Value));
        break;
    case static_cast<uint8_t>(InputKind::KeyDown):
    case static_cast<uint8_t>(InputKind::KeyUp):
    case static_cast<uint8_t>(InputKind::Char):
        text += " " +
                (kind == static_cast<uint8_t>(InputKind::Char) ? PrintCharacter(record.Value) : PrintKey(record.Value));
        // A zero parameter is left out, as the reader does not require one.
        if (record.Parameter != 0)
            text += " " + std::to_string(static_cast<int32_t>(record.Parameter));
        break;
    case static_cast<uint8_t>(ReplayMark::Frame):
    case static_cast<uint8_t>(ReplayMark::Save):
        if (record.Value != 0)
            text += " " + std::to_string(record.Value);
        break;
    default:
        break;
    }
    // A modifier bit without a name is not printed, which also leads to the raw form.
    return text + PrintModifiers(record.GetModifiers());
}

std::string PrintRawEvent(const InputRecord& record)
{
    // The kind byte is promoted to int, so it is printed as a number and not as a character.
    return "raw " + std::to_string(record.KindAndModifiers) + " " + std::to_string(record.Value) + " " +
           std::to_string(record.Parameter);
}

/// Whether a line gives back exactly this record, apart from its time.
bool GivesBack(const std::string& event, const InputRecord& record)
{
    // A move whose Value is 7 shows why this is needed: its words hold only the point, so reading
    // them does not bring the 7 back, and the record has to be printed raw.
    const std::vector<std::string_view> words = SplitWords(event);
    std::string error;
    const std::optional<InputRecord> read = CLineReader(words).Read(error);
    return read && read->KindAndModifiers == record.KindAndModifiers && read->Value == record.Value &&
           read->Parameter == record.Parameter;
}

} // namespace

std::optional<ReplayMark> GetReplayMark(const InputRecord& record)
{
    // Marks share the kind field with real input, so the modifiers are masked off before
    // comparing.
    const uint8_t kind = record.KindAndModifiers & (kRawKindCount - 1);
    if (kind == static_cast<uint8_t>(ReplayMark::Frame) || kind == static_cast<uint8_t>(ReplayMark::Save))
        return static_cast<ReplayMark>(kind);
    return std::nullopt;
}

std::optional<std::vector<InputRecord>> CompileReplayScript(std::string_view script, std::string& error)
{
    std::vector<InputRecord> records;
    // 64 bits hold the largest valid time plus the largest delay, so the sum can be checked after
    // adding.
    int64_t time = 0;
    size_t lineNumber = 0;
    while (!script.empty())
    {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the script.
        ++lineNumber;
        // The last line may lack a line break; both this end and the step past it are held within
        // the text.
        const size_t end = std::min(script.find('\n'), script.size());
        const std::string_view line = script.substr(0, end);
        script.remove_prefix(std::min(end + 1, script.size()));

        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty())
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const auto delay = ParseNumber<uint32_t>(words[0]);
        if (!delay)
        {
            error = where + "the line begins with the delay in ms since the previous event, not " + Quoted(words[0]);
            return std::nullopt;
        }
        // Delays add up: lines beginning with 100 and 50 give the times 100 and 150. Reaching
        // 2147483647 exactly is still allowed.
        time += *delay;
        if (time > std::numeric_limits<int32_t>::max())
        {
            error = where + "the time goes past 2147483647 ms";
            return std::nullopt;
        }
        std::string problem;
        // The first word was the delay. A line with nothing after it leaves no words, and the
        // reader reports the missing kind.
        std::optional<InputRecord> record = CLineReader(std::span(words).subspan(1)).Read(problem);
        if (!record)
        {
            error = where + problem;
            return std::nullopt;
        }
        record->Time = static_cast<int32_t>(time);
        records.push_back(*record);
    }
    // A script without events succeeds with an empty list; only a bad line gives nothing.
    error.clear();
    return records;
}

std::string PrintReplayScript(std::span<const InputRecord> records)
{
    std::string script;
    // Starts at 0, so the first delay is the first record's own time. In 64 bits the difference of
    // two 32-bit times cannot overflow.
    int64_t previous = 0;
    for (const InputRecord& record : records)
    {
        // A file from elsewhere may go back in time: the delay then says so, and the script is refused as it is.
        script += std::to_string(int64_t{record.Time} - previous) + " ";
        previous = record.Time;
        std::string event = PrintEvent(record);
        if (!GivesBack(event, record))
            event = PrintRawEvent(record);
        script += event + "\n";
    }
    return script;
}

} // namespace nf::tools
