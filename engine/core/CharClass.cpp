/*
 * Classifies single UTF-16 units by searching sorted tables of ranges.
 */
#include "engine/core/CharClass.h"

#include <algorithm>
#include <span>

namespace nf
{
namespace
{

// Both ends belong to the range.
struct UnitRange
{
    char16_t First;
    char16_t Last;
};

#include "engine/core/CharClassTables.inc"

// The ranges must be sorted and must not overlap. The search finds the first range that ends at or
// after the unit; the unit is inside if that range has also begun.
bool IsIn(std::span<const UnitRange> ranges, char16_t unit)
{
    const auto range =
        std::partition_point(ranges.begin(), ranges.end(), [unit](UnitRange each) { return each.Last < unit; });
    return range != ranges.end() && range->First <= unit;
}

} // namespace

bool IsLetter(char16_t unit)
{
    return IsIn(kLetters, unit);
}

bool IsDigit(char16_t unit)
{
    return IsIn(kDigits, unit);
}

bool IsPunctuation(char16_t unit)
{
    return IsIn(kPunctuation, unit);
}

bool IsSpace(char16_t unit)
{
    return IsIn(kSpaces, unit);
}

} // namespace nf
