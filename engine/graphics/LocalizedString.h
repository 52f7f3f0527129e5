#pragma once

#include <string>
#include <string_view>

namespace nf::graphics
{

/// A text kept both as written, with its "$" references to the string table, and as the player reads it.
class CLocalizedString
{
public:
    static CLocalizedString FromText(std::u16string_view source);

    /// The expanded text.
    const std::u16string& GetText() const { return m_Text; }
    const std::u16string& GetSource() const { return m_Source; }

    /// Replaces the source and expands it.
    void SetSource(std::u16string_view source);
    /// Shows `text` as it stands, until the next SetSource or Update.
    void SetText(std::u16string_view text) { m_Text = text; }
    /// Expands the source again.
    void Update();

    /// Both compare expanded texts.
    bool operator==(const CLocalizedString& other) const { return m_Text == other.m_Text; }
    bool EqualsText(std::u16string_view source) const { return *this == FromText(source); }

private:
    std::u16string m_Source;
    std::u16string m_Text;
};

} // namespace nf::graphics
