#pragma once

#include "engine/core/FileBlock.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nf::graphics
{

/// Every text the player reads, by number; other texts refer to entry 12 as "$12". Main thread only.
class CStringTable
{
public:
    /// The first four bytes of "strings.bindump", "strings.xml.bin_utf16le" and "strings.xml.bin_utf32le".
    static constexpr uint32_t kBindumpMagic = 0x01363153; // "S16\1"
    static constexpr uint32_t kUtf16Magic = 0x4C363153;   // "S16L"
    static constexpr uint32_t kUtf32Magic = 0x4C323353;   // "S32L"

    /// The program's table, empty until Load.
    static CStringTable& Instance();

    /// Loads the binary table under "properties/" or, when that is missing or damaged, "properties/strings.xml".
    void Load();
    /// Loads a copy of a binary table that starts with `magic`. A damaged one gives false and an empty table.
    bool LoadImage(std::span<const uint8_t> image, uint32_t magic);
    /// Builds the table from a document whose elements carry an "id" attribute and a text.
    void LoadXml(std::string_view document);
    /// Empties the table.
    void Release();
    /// Writes the table to the working folder in its UTF-16 and UTF-32 forms; false without a table or on an error.
    bool Export() const;

    /// The entry's text, valid as long as the table; for an unknown id a notice that the next miss overwrites.
    const char16_t* GetString(int32_t id) const;

    /// Replaces every "$" and the digits after it by that entry, and "$$" by "$".
    std::u16string Expand(std::u16string_view text) const;
    std::u16string ExpandNarrow(std::string_view text) const;
    /// Null gives an empty text.
    std::u16string ExpandCString(const char* text) const;

private:
    bool LoadBinaryFile();
    bool AdoptFile(core::CFileBlock file, uint32_t magic);
    const char16_t* FindString(int32_t id) const;
    const char16_t* FormatNotFound(int32_t id) const;

    std::span<const uint8_t> m_Image; // Validated; lies in one of the two members below.
    core::CFileBlock m_File;
    std::vector<char16_t> m_OwnedImage;
    mutable std::array<char16_t, 64> m_NotFoundText{}; // Never moves, so the notice of an earlier miss stays readable.
};

} // namespace nf::graphics
