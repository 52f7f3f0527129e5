#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace nf::tools
{

/// One glyph drawn on whole pixels.
struct RasterGlyph
{
    char16_t Code = 0;
    int Advance = 0;
    int Left = 0; ///< From the pen to the bitmap's left edge.
    int Top = 0;  ///< From the baseline up to the bitmap's top edge.
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage; ///< Row by row from the top.
};

/// An outline font at one size, read by FreeType. All measures are whole pixels.
class CTypeface
{
public:
    /// Nothing when the file is not a scalable font.
    static std::optional<CTypeface> Open(const std::string& path, int pixelSize);

    /// Both are distances from the baseline, and positive.
    int GetAscent() const;
    int GetDescent() const;

    /// Nothing when the font lacks the character.
    std::optional<RasterGlyph> Rasterize(char16_t code) const;
    int GetKerning(char16_t first, char16_t second) const;

private:
    struct Closer
    {
        void operator()(FT_LibraryRec_* library) const;
        void operator()(FT_FaceRec_* face) const;
    };

    CTypeface() = default;

    std::unique_ptr<FT_LibraryRec_, Closer> m_Library;
    std::unique_ptr<FT_FaceRec_, Closer> m_Face;
};

} // namespace nf::tools
