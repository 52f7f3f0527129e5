#pragma once

#include <cstdint>

namespace nf
{

/// A colour with components normally in 0..255; the arithmetic clamps its results to that range.
struct Color
{
    int16_t R = 255;
    int16_t G = 255;
    int16_t B = 255;
    int16_t A = 255;

    /// Opaque white.
    constexpr Color() = default;
    constexpr explicit Color(uint32_t argb) : Color(argb >> 24, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF) {}
    constexpr Color(int r, int g, int b) : Color(255, r, g, b) {}
    constexpr Color(int a, int r, int g, int b)
        : R(static_cast<int16_t>(r)), G(static_cast<int16_t>(g)), B(static_cast<int16_t>(b)), A(static_cast<int16_t>(a))
    {
    }

    /// 0xAARRGGBB; a component outside 0..255 spills into its neighbours.
    constexpr uint32_t ToArgb() const { return static_cast<uint32_t>(A << 24 | R << 16 | G << 8 | B); }
    constexpr bool IsOpaqueWhite() const { return R >= 255 && G >= 255 && B >= 255 && A >= 255; }

    void Clamp();

    Color& operator*=(float factor) { return *this = *this * factor; }
    Color& operator*=(Color other) { return *this = *this * other; }
    Color& operator+=(Color other) { return *this = *this + other; }

    Color operator*(float factor) const;
    /// Modulation: each component times the other's, divided by 255.
    Color operator*(Color other) const;
    Color operator+(Color other) const;
    bool operator==(const Color&) const = default;
};

} // namespace nf
