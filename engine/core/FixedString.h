#pragma once

#include "engine/core/Bytes.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string_view>

namespace nf
{

/// The 16-bit hash that stored names carry; never 0. An odd byte count is padded with a NUL.
uint16_t FixedStringHash(const void* bytes, size_t byteCount);

/// Bytes of a fixed string's record before its characters: length, capacity, hash and a reserved word.
constexpr size_t kFixedStringHeaderSize = 8;

/// The text of a narrow fixed-string record that lies in a stored image, in place and followed by its NUL.
/// Nothing when the record is damaged: its length does not fit, or is not where the text ends.
std::optional<std::string_view> ViewStoredString(ByteSpan record);

namespace detail
{
/// Reports a text that does not fit and returns its longest start of whole characters that does.
std::string_view TruncateText(std::string_view text, size_t room);
std::u16string_view TruncateText(std::u16string_view text, size_t room);
} // namespace detail

/// A string of fixed capacity that lives inside its owner and caches its hash.
///
/// The object is its own stored record, byte for byte, so everything after the text is kept zero. `Capacity` counts
/// the terminating NUL; a text that does not fit is truncated. Texts order by unsigned characters.
template <typename Char, size_t Capacity>
class FixedString
{
    static_assert(std::is_same_v<Char, char> || std::is_same_v<Char, char16_t>);
    static_assert(Capacity > 0 && Capacity <= UINT16_MAX);

public:
    using View = std::basic_string_view<Char>;

    static constexpr size_t kMaxLength = Capacity - 1;
    static constexpr size_t kRecordSize = kFixedStringHeaderSize + Capacity * sizeof(Char);

    FixedString() = default;
    FixedString(const Char* text) { Assign(text); }
    FixedString(const Char* data, size_t length) { Assign(data, length); }
    explicit FixedString(View text) { Assign(text); }

    /// Copies the stored record that the bytes begin with; nothing when it is cut off or damaged.
    static std::optional<FixedString> FromRecord(ByteSpan record)
    {
        if (record.size() < kRecordSize)
            return std::nullopt;
        Char text[Capacity];
        std::memcpy(text, record.data() + kFixedStringHeaderSize, sizeof(text));
        const size_t length = LoadLE<uint16_t>(record.data());
        if (View(text, Capacity).find(Char()) != length)
            return std::nullopt;
        return FixedString(text, length);
    }

    bool IsEmpty() const { return m_Length == 0; }
    size_t GetLength() const { return m_Length; }
    const Char* GetText() const { return m_Text; }
    View GetView() const { return {m_Text, m_Length}; }
    operator View() const { return GetView(); }

    Char At(size_t index) const
    {
        assert(index <= m_Length);
        return m_Text[index];
    }

    void SetAt(size_t index, Char character)
    {
        assert(index < m_Length);
        m_Text[index] = character;
        m_Hash = 0;
    }

    void Assign(View text) { ReplaceTail(0, text); }
    void Assign(const Char* data, size_t length) { Assign(View(data, length)); }
    void Assign(const Char* data, size_t start, size_t length) { Assign(data + start, length); }
    void Append(View text) { ReplaceTail(m_Length, text); }
    void Clear() { SetLength(0); }

    void Resize(size_t length, Char fill = Char())
    {
        length = std::min(length, kMaxLength);
        if (length > m_Length)
            std::fill(m_Text + m_Length, m_Text + length, fill);
        if (length != m_Length)
            SetLength(length);
    }

    /// Removes the characters [from, to).
    void Erase(size_t from, size_t to)
    {
        to = std::min(to, GetLength());
        if (from < to)
            ReplaceTail(from, GetView().substr(to));
    }

    /// Index of the first occurrence at or after `start`, or -1.
    int Find(View needle, size_t start = 0) const
    {
        const size_t index = GetView().find(needle, start);
        return index == View::npos ? -1 : static_cast<int>(index);
    }

    /// Computes the hash and caches it, as a record needs before it is stored.
    uint16_t ComputeHash() const { return m_Hash = FixedStringHash(m_Text, m_Length * sizeof(Char)); }
    uint16_t GetHash() const { return m_Hash != 0 ? m_Hash : ComputeHash(); }

    /// -1, 0 or 1.
    int Compare(View other) const
    {
        const int order = GetView().compare(other);
        return (order > 0) - (order < 0);
    }

    bool Equals(const FixedString& other) const
    {
        return m_Length == other.m_Length && GetHash() == other.GetHash() && GetView() == other.GetView();
    }

    bool operator==(const FixedString& other) const { return Equals(other); }
    bool operator==(const Char* text) const { return GetView() == text; }
    bool operator==(View text) const { return GetView() == text; }
    bool operator<(const FixedString& other) const { return Compare(other) < 0; }
    bool operator>(const FixedString& other) const { return Compare(other) > 0; }

    FixedString& operator+=(View text)
    {
        Append(text);
        return *this;
    }

    FixedString operator+(View text) const { return FixedString(*this) += text; }

private:
    /// Keeps the first `start` characters and puts the text, which may lie in this string, after them.
    void ReplaceTail(size_t start, View text)
    {
        if (text.size() > kMaxLength - start)
            text = detail::TruncateText(text, kMaxLength - start);
        View::traits_type::move(m_Text + start, text.data(), text.size());
        SetLength(start + text.size());
    }

    void SetLength(size_t length)
    {
        if (length < m_Length)
            std::fill(m_Text + length, m_Text + m_Length, Char());
        m_Length = static_cast<uint16_t>(length);
        m_Hash = 0;
    }

    uint16_t m_Length = 0;
    uint16_t m_Capacity = Capacity;
    mutable uint16_t m_Hash = 0; ///< 0 until it is computed.
    uint16_t m_Reserved = 0;
    Char m_Text[Capacity] = {};
};

/// The name of an object, resource, widget or declaration.
using Name = FixedString<char, 88>;
using FixedWString = FixedString<char16_t, 124>;

static_assert(sizeof(Name) == 96 && sizeof(FixedWString) == 256 && std::is_trivially_copyable_v<Name>);

} // namespace nf
