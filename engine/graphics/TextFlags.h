#pragma once

#include <cstdint>

namespace nf::graphics
{

/// How text is set in its box: at most one horizontal and one vertical alignment, top left by default.
enum TextFlags : uint32_t
{
    TextMeasure = 0x1, ///< Overrides alignment and word wrap.

    // These two have no effect of their own, but cannot be combined with word wrap.
    TextNoWrap = 0x2,
    TextCharWrap = 0x4,
    TextWordWrap = 0x8,

    TextAlignLeft = 0x20,
    TextAlignCenter = 0x40,
    TextAlignRight = 0x80,
    TextJustify = 0x800, ///< Widens the spaces of each line that has three words or more.

    TextAlignTop = 0x100,
    TextAlignVCenter = 0x200,
    TextAlignBottom = 0x400,

    TextUnderline = 0x1000,
    TextStrikethrough = 0x2000,
};

} // namespace nf::graphics
