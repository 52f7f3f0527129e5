#pragma once

#include "engine/core/Geometry.h"
#include "engine/graphics/Font.h"

#include <array>
#include <string_view>

namespace nf::graphics
{

/// A position or length in laid-out text; wide enough that no text in any font overflows it.
using TextUnit = int64_t;

/// What is being laid out. The walker's positions are relative to the top-left corner of the box.
struct TextLayout
{
    const CFont& Font;
    std::u16string_view Text;
    Rect Box;
    uint32_t Flags = 0; ///< Checked `TextFlags`.

    /// The height of a line's cell, padding included.
    int32_t GetLineHeight() const;
};

/// A line that has been measured and aligned.
struct LineStep
{
    int32_t Index = 0;
    TextUnit X = 0;
    TextUnit Y = 0;
    TextUnit Width = 0;
};

/// A character at its pen position; `Y` is the top of its line.
struct GlyphStep
{
    char16_t Character = 0;
    int32_t Index = 0;
    TextUnit X = 0;
    TextUnit Y = 0;
    const GlyphInfo& Glyph;
};

/// A visitor of laid-out text. Returning false stops the walk.
class WalkModule
{
public:
    virtual bool Begin(const TextLayout&) { return true; }
    /// Before a line is measured.
    virtual bool BeginLine(const TextLayout&, int32_t /*lineIndex*/, TextUnit /*y*/) { return true; }
    /// Before the line's glyphs.
    virtual bool LineLaidOut(const TextLayout&, const LineStep&) { return true; }
    /// For each character that has a glyph, and for each line feed.
    virtual bool Glyph(const TextLayout&, const GlyphStep&) { return true; }
    /// Once, also after a stop.
    virtual void End(const TextLayout&) {}

protected:
    ~WalkModule() = default;
};

/// The one text layout: breaks a text into lines, aligns them, places the glyphs and tells its modules.
class CTextWalker
{
public:
    explicit CTextWalker(const TextLayout& layout) : m_Layout(layout) {}

    /// Modules are called in the order added.
    void AddModule(WalkModule& module);
    void Walk();

private:
    static constexpr size_t kMaxModules = 8;

    struct LineMeasure
    {
        size_t Count = 0; ///< The characters that the line uses up, with the line feed or space that ends it.
        TextUnit Width = 0;
        int32_t Words = 0;
    };

    LineMeasure MeasureLine(std::u16string_view text, bool wordWrap) const;
    LineMeasure BreakLine(std::u16string_view text, size_t overflowIndex, int32_t words) const;
    LineMeasure MeasureLineAt(size_t start) const;
    TextUnit CountLines() const;
    TextUnit GetTop() const;
    TextUnit GetLeft(const LineMeasure& line) const;
    TextUnit GetExtraSpacing(const LineMeasure& line) const;

    void WalkLines();
    bool WalkGlyphs(size_t start, const LineMeasure& measure, const LineStep& line);

    /// Calls an operation of every module until one returns false.
    template <typename Operation, typename... Arguments>
    bool Visit(Operation operation, const Arguments&... arguments);

    TextLayout m_Layout;
    std::array<WalkModule*, kMaxModules> m_Modules{};
    size_t m_ModuleCount = 0;
};

} // namespace nf::graphics
