#pragma once

#include <array>
#include <concepts>
#include <cstdint>

namespace nf
{

/// Float to integer, toward zero. Unlike a cast it is defined for every value: it saturates, and NaN gives 0.
constexpr int32_t Truncate(double value)
{
    if (value >= INT32_MAX)
        return INT32_MAX;
    if (value <= INT32_MIN)
        return INT32_MIN;
    return value == value ? static_cast<int32_t>(value) : 0;
}

/// The value limited to two bounds that may come in either order.
template <typename T>
constexpr T Clamp(T value, T bound1, T bound2)
{
    const T low = bound2 < bound1 ? bound2 : bound1;
    const T high = bound2 < bound1 ? bound1 : bound2;
    return value < low ? low : (value > high ? high : value);
}

/// The records below are built from any mix of integers and floats.
template <typename T>
concept Number = std::integral<T> || std::floating_point<T>;

struct Point;
struct RectF;

/// A two-dimensional transform for row vectors, with the translation in the third row: `a * b` applies `a` first.
struct Matrix3
{
    float M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    /// The identity.
    constexpr Matrix3() = default;
    constexpr Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : M{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }

    static constexpr Matrix3 Identity() { return {}; }
    static constexpr Matrix3 MakeTranslation(float x, float y) { return {1, 0, 0, 0, 1, 0, x, y, 1}; }
    static constexpr Matrix3 MakeScale(float x, float y) { return {x, 0, 0, 0, y, 0, 0, 0, 1}; }
    static Matrix3 MakeRotation(float radians);
    static Matrix3 MakeRotationAbout(float radians, float centerX, float centerY);

    float Determinant() const;
    /// The elements are not finite when the determinant is 0.
    Matrix3 Inverse() const;

    Matrix3& operator*=(const Matrix3& other) { return *this = *this * other; }
    Matrix3& operator*=(float factor);
    Matrix3& operator/=(float divisor);
    Matrix3& operator+=(const Matrix3& other);
    Matrix3& operator-=(const Matrix3& other) { return *this += -other; }

    Matrix3 operator*(const Matrix3& other) const;
    Matrix3 operator+(const Matrix3& other) const { return Matrix3(*this) += other; }
    Matrix3 operator-(const Matrix3& other) const { return Matrix3(*this) -= other; }
    Matrix3 operator-() const { return Matrix3(*this) *= -1.0f; }
    bool operator==(const Matrix3&) const = default;
};

/// A point or a vector.
struct Vector2
{
    float X = 0;
    float Y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(Number auto x, Number auto y) : X(static_cast<float>(x)), Y(static_cast<float>(y)) {}
    constexpr explicit Vector2(const Point& point);

    constexpr float Dot(Vector2 other) const { return X * other.X + Y * other.Y; }
    constexpr float Cross(Vector2 other) const { return X * other.Y - Y * other.X; }
    float Length() const;

    constexpr Vector2 Transform(const Matrix3& matrix) const
    {
        const auto& m = matrix.M;
        return {X * m[0][0] + Y * m[1][0] + m[2][0], X * m[0][1] + Y * m[1][1] + m[2][1]};
    }

    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(const Matrix3& matrix) { return *this = Transform(matrix); }

    constexpr Vector2 operator+(Vector2 other) const { return {X + other.X, Y + other.Y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {X - other.X, Y - other.Y}; }
    constexpr Vector2 operator*(float factor) const { return {X * factor, Y * factor}; }
    constexpr Vector2 operator/(float divisor) const { return {X / divisor, Y / divisor}; }
    friend constexpr Vector2 operator*(float factor, Vector2 vector) { return vector * factor; }
    bool operator==(const Vector2&) const = default;
};

/// The smaller and the larger of each component.
constexpr Vector2 Min(Vector2 a, Vector2 b)
{
    return {b.X < a.X ? b.X : a.X, b.Y < a.Y ? b.Y : a.Y};
}

constexpr Vector2 Max(Vector2 a, Vector2 b)
{
    return {a.X < b.X ? b.X : a.X, a.Y < b.Y ? b.Y : a.Y};
}

/// A point in whole pixels.
struct Point
{
    int32_t X = 0;
    int32_t Y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t x, int32_t y) : X(x), Y(y) {}
    constexpr explicit Point(Vector2 vector) : X(Truncate(vector.X)), Y(Truncate(vector.Y)) {}

    constexpr Point& operator+=(Point other) { return *this = *this + other; }
    constexpr Point& operator-=(Point other) { return *this = *this - other; }

    constexpr Point operator+(Point other) const { return {X + other.X, Y + other.Y}; }
    constexpr Point operator-(Point other) const { return {X - other.X, Y - other.Y}; }
    constexpr Point operator/(int32_t divisor) const { return {X / divisor, Y / divisor}; }
    bool operator==(const Point&) const = default;
};

constexpr Vector2::Vector2(const Point& point) : Vector2(point.X, point.Y) {}

/// A rectangle in whole pixels; its right and bottom edges lie outside it.
struct Rect
{
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    constexpr Rect() = default;
    constexpr Rect(Number auto x, Number auto y, Number auto width, Number auto height)
        : X(Truncate(x)), Y(Truncate(y)), Width(Truncate(width)), Height(Truncate(height))
    {
    }
    explicit Rect(const RectF& rect);

    /// Spanned by two opposite corners in any order.
    static Rect FromPoints(Vector2 a, Vector2 b);

    void Set(int32_t x, int32_t y, int32_t width, int32_t height) { *this = {x, y, width, height}; }
    bool Contains(int32_t x, int32_t y) const;
    /// All zero when the two are apart; of zero width or height when they only touch.
    Rect Intersect(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

/// A rectangle; its right and bottom edges lie outside it.
struct RectF
{
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    constexpr RectF() = default;
    constexpr RectF(Number auto x, Number auto y, Number auto width, Number auto height)
        : X(static_cast<float>(x)), Y(static_cast<float>(y)), Width(static_cast<float>(width)),
          Height(static_cast<float>(height))
    {
    }
    constexpr explicit RectF(const Rect& rect) : RectF(rect.X, rect.Y, rect.Width, rect.Height) {}
    /// Spanned by two opposite corners in any order.
    RectF(Vector2 a, Vector2 b);

    constexpr bool Contains(float x, float y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }

    bool operator==(const RectF&) const = default;
};

/// A part of a texture in texture coordinates, given by its four edges.
struct UVBox
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    bool operator==(const UVBox&) const = default;
};

/// Four corners: top-left, top-right, bottom-right, bottom-left.
struct Quad
{
    std::array<Vector2, 4> Corners;

    constexpr Quad() = default;
    constexpr Quad(Vector2 c0, Vector2 c1, Vector2 c2, Vector2 c3) : Corners{c0, c1, c2, c3} {}
    constexpr Quad(float x, float y, float width, float height)
        : Quad(Vector2(x, y), Vector2(x + width, y), Vector2(x + width, y + height), Vector2(x, y + height))
    {
    }
    constexpr explicit Quad(const RectF& rect) : Quad(rect.X, rect.Y, rect.Width, rect.Height) {}

    constexpr Vector2& GetCorner(int index) { return Corners[index]; }
    constexpr const Vector2& GetCorner(int index) const { return Corners[index]; }

    /// For a convex quad of either winding; a point on an edge is outside.
    bool Contains(float x, float y) const;
    /// The smallest upright rectangle around the corners.
    RectF GetBounds() const;

    Quad& operator+=(Vector2 offset);
    Quad& operator*=(const Matrix3& matrix);

    Quad operator+(Vector2 offset) const { return Quad(*this) += offset; }
    Quad operator*(const Matrix3& matrix) const { return Quad(*this) *= matrix; }
    bool operator==(const Quad&) const = default;
};

/// Distances from the four edges of a rectangle. The constructor's order is not the stored one.
template <typename T>
struct BasicMargins
{
    T Left = 0;
    T Right = 0;
    T Top = 0;
    T Bottom = 0;

    constexpr BasicMargins() = default;
    constexpr BasicMargins(T left, T top, T right, T bottom) : Left(left), Right(right), Top(top), Bottom(bottom) {}

    constexpr RectF ShrinkRect(const RectF& rect) const
    {
        return {rect.X + Left, rect.Y + Top, rect.Width - (static_cast<float>(Left) + Right),
                rect.Height - (static_cast<float>(Top) + Bottom)};
    }

    bool operator==(const BasicMargins&) const = default;
};

using Margins = BasicMargins<int32_t>;
using MarginsF = BasicMargins<float>;

float ArcCos(float cosine);

/// The foot of the perpendicular from `p` on the line through `a` and `b`.
Vector2 ProjectPointOnLine(Vector2 a, Vector2 b, Vector2 p);
Vector2 ClosestPointOnSegment(Vector2 a, Vector2 b, Vector2 p);

/// False, leaving `out` alone, when the lines are parallel.
bool IntersectLines(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, Vector2& out);
/// True when the segments cross away from their ends; `out` is written whenever their lines meet.
bool IntersectSegments(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, Vector2& out);
/// True when `p` is nearer to both `a` and `b` than they are to each other.
bool IsPointBetween(Vector2 p, Vector2 a, Vector2 b);

Vector2 CubicBezierPoint(Vector2 start, Vector2 end, Vector2 control1, Vector2 control2, float t);

/// Unit coordinates, limited to 0..1, of a point in a quad that is centred on the origin.
Vector2 QuadUVFromPoint(const Quad& quad, Vector2 point);
Vector2 QuadPointFromUV(const Quad& quad, Vector2 uv);

struct SignedAngle
{
    bool Valid = false; ///< False when a leg has no length.
    float Radians = 0;
};

/// The angle at `origin` between `a` and `b`: negative when `Matrix3::MakeRotation` of its size turns `a` towards `b`.
SignedAngle SignedAngleBetween(Vector2 origin, Vector2 a, Vector2 b);

} // namespace nf
