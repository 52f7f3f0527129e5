#pragma once

#include "engine/graphics/TextWalker.h"

// The walk modules that answer questions about laid-out text.
namespace nf::graphics
{

/// Finds the cell of a character, or of the first one after it that has a glyph.
class WalkModuleCharPosCalculator final : public WalkModule
{
public:
    explicit WalkModuleCharPosCalculator(int32_t index) : m_Index(index) {}

    bool Glyph(const TextLayout& layout, const GlyphStep& step) override;

    /// All zero when the text has no glyph at all.
    const Rect& GetCell() const { return m_Cell; }

private:
    int32_t m_Index;
    Rect m_Cell;
};

/// Finds the character under a point or, unless only exact hits count, the nearest one of the line under it.
class WalkModuleHitTester final : public WalkModule
{
public:
    struct Hit
    {
        int32_t Index = 0;
        bool BeforeCenter = false;
        bool UpperHalf = false;
    };

    WalkModuleHitTester(Point point, bool exactOnly) : m_Point(point), m_ExactOnly(exactOnly) {}

    bool Glyph(const TextLayout& layout, const GlyphStep& step) override;

    const std::optional<Hit>& GetHit() const { return m_Hit; }

private:
    static constexpr TextUnit kFarthestHit = 1'000'000;

    Point m_Point;
    bool m_ExactOnly;
    TextUnit m_BestDistance = kFarthestHit;
    std::optional<Hit> m_Hit;
};

/// Finds the width of the widest line and the bottom of the last.
class WalkModuleTextSizeCalculator final : public WalkModule
{
public:
    bool LineLaidOut(const TextLayout& layout, const LineStep& line) override;

    Point GetSize() const { return m_Size; }

private:
    Point m_Size;
};

} // namespace nf::graphics
