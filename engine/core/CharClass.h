#pragma once

// The classes of UTF-16 units that text layout and editing go by. They follow Unicode and never the locale.
namespace nf
{

/// A letter of any script (Unicode L*).
bool IsLetter(char16_t unit);

/// A decimal digit of any script (Nd).
bool IsDigit(char16_t unit);

/// Punctuation (P*); symbols such as '+' and '$' are not.
bool IsPunctuation(char16_t unit);

/// Where a line may break and stretch: the controls from tab to carriage return, and the spaces (Zs) other than the
/// no-break ones (U+00A0, U+2007, U+202F), which exist to hold words together.
bool IsSpace(char16_t unit);

} // namespace nf
