/*
 * Clamps each result as an int before it goes into the 16-bit fields, so 200 + 100 ends at 255 and
 * a negative factor at 0.
 */
#include "engine/core/Color.h"

#include "engine/core/Geometry.h"

#include <algorithm>

namespace nf
{
namespace
{

Color MakeClamped(int a, int r, int g, int b)
{
    const auto clamp = [](int component) { return std::clamp(component, 0, 255); };
    return {clamp(a), clamp(r), clamp(g), clamp(b)};
}

} // namespace

void Color::Clamp()
{
    *this = MakeClamped(A, R, G, B);
}

Color Color::operator*(float factor) const
{
    return MakeClamped(Truncate(A * factor), Truncate(R * factor), Truncate(G * factor), Truncate(B * factor));
}

Color Color::operator*(Color other) const
{
    // 255 leaves the other factor unchanged, and 128 * 128 / 255 gives 64.
    return MakeClamped(A * other.A / 255, R * other.R / 255, G * other.G / 255, B * other.B / 255);
}

Color Color::operator+(Color other) const
{
    return MakeClamped(A + other.A, R + other.R, G + other.G, B + other.B);
}

} // namespace nf
