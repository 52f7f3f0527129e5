#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace nf
{
namespace
{

constexpr float kTolerance = 0.001f;

float SquaredDistance(Vector2 a, Vector2 b)
{
    return (b - a).Dot(b - a);
}

Vector2 Lerp(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * t;
}

/// Where an offset lies in an extent, limited to 0..1; an empty extent gives 0.
float UnitCoordinate(float offset, float extent)
{
    return extent == 0 ? 0 : Clamp(offset / extent, 0.0f, 1.0f);
}

/// Taking the other rows and columns in cyclic order gives the cofactor its sign.
float Cofactor(const Matrix3& matrix, int row, int column)
{
    const auto at = [&](int down, int right) { return matrix.M[(row + down) % 3][(column + right) % 3]; };
    return at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
}

} // namespace

Matrix3 Matrix3::MakeRotation(float radians)
{
    const float sine = std::sin(radians);
    const float cosine = std::cos(radians);
    return {cosine, sine, 0, -sine, cosine, 0, 0, 0, 1};
}

Matrix3 Matrix3::MakeRotationAbout(float radians, float centerX, float centerY)
{
    return MakeTranslation(-centerX, -centerY) * MakeRotation(radians) * MakeTranslation(centerX, centerY);
}

float Matrix3::Determinant() const
{
    return M[0][0] * Cofactor(*this, 0, 0) + M[0][1] * Cofactor(*this, 0, 1) + M[0][2] * Cofactor(*this, 0, 2);
}

Matrix3 Matrix3::Inverse() const
{
    Matrix3 adjugate;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            adjugate.M[column][row] = Cofactor(*this, row, column);
    }
    return adjugate /= Determinant();
}

Matrix3& Matrix3::operator*=(float factor)
{
    for (auto& row : M)
    {
        for (float& element : row)
            element *= factor;
    }
    return *this;
}

Matrix3& Matrix3::operator/=(float divisor)
{
    for (auto& row : M)
    {
        for (float& element : row)
            element /= divisor;
    }
    return *this;
}

Matrix3& Matrix3::operator+=(const Matrix3& other)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            M[row][column] += other.M[row][column];
    }
    return *this;
}

Matrix3 Matrix3::operator*(const Matrix3& other) const
{
    Matrix3 product;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            product.M[row][column] =
                M[row][0] * other.M[0][column] + M[row][1] * other.M[1][column] + M[row][2] * other.M[2][column];
        }
    }
    return product;
}

float Vector2::Length() const
{
    return std::sqrt(Dot(*this));
}

Rect::Rect(const RectF& rect) : Rect(rect.X, rect.Y, rect.Width, rect.Height) {}

Rect Rect::FromPoints(Vector2 a, Vector2 b)
{
    return Rect(RectF(a, b));
}

bool Rect::Contains(int32_t x, int32_t y) const
{
    return x >= X && x < int64_t{X} + Width && y >= Y && y < int64_t{Y} + Height;
}

Rect Rect::Intersect(const Rect& other) const
{
    const int32_t left = std::max(X, other.X);
    const int32_t top = std::max(Y, other.Y);
    const int64_t width = std::min(int64_t{X} + Width, int64_t{other.X} + other.Width) - left;
    const int64_t height = std::min(int64_t{Y} + Height, int64_t{other.Y} + other.Height) - top;
    return width < 0 || height < 0 ? Rect() : Rect(left, top, width, height);
}

RectF::RectF(Vector2 a, Vector2 b)
    : RectF(std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y))
{
}

bool Quad::Contains(float x, float y) const
{
    const auto side = [&](int from, int to) {
        return (Vector2(x, y) - Corners[from]).Cross(Corners[to] - Corners[from]);
    };
    const float reference = side(2, 3);
    return reference * side(3, 0) >= kTolerance && reference * side(0, 1) >= kTolerance &&
           reference * side(1, 2) >= kTolerance;
}

RectF Quad::GetBounds() const
{
    const auto& [a, b, c, d] = Corners;
    return {Min(Min(a, b), Min(c, d)), Max(Max(a, b), Max(c, d))};
}

Quad& Quad::operator+=(Vector2 offset)
{
    for (Vector2& corner : Corners)
        corner += offset;
    return *this;
}

Quad& Quad::operator*=(const Matrix3& matrix)
{
    for (Vector2& corner : Corners)
        corner *= matrix;
    return *this;
}

float ArcCos(float cosine)
{
    return std::acos(cosine);
}

Vector2 ProjectPointOnLine(Vector2 a, Vector2 b, Vector2 p)
{
    const Vector2 direction = b - a;
    if (std::abs(direction.X) < kTolerance)
        return {a.X, p.Y};
    if (std::abs(direction.Y) < kTolerance)
        return {p.X, a.Y};
    return Lerp(a, b, (p - a).Dot(direction) / direction.Dot(direction));
}

Vector2 ClosestPointOnSegment(Vector2 a, Vector2 b, Vector2 p)
{
    const Vector2 foot = ProjectPointOnLine(a, b, p);
    if (IsPointBetween(foot, a, b))
        return foot;
    return SquaredDistance(a, foot) < SquaredDistance(b, foot) ? a : b;
}

bool IntersectLines(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, Vector2& out)
{
    const float denominator = (a2 - a1).Cross(b2 - b1);
    if (std::abs(denominator) < kTolerance)
        return false;
    out = Lerp(a1, a2, (b2 - b1).Cross(a1 - b1) / denominator);
    return true;
}

bool IntersectSegments(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, Vector2& out)
{
    return IntersectLines(a1, a2, b1, b2, out) && IsPointBetween(out, a1, a2) && IsPointBetween(out, b1, b2);
}

bool IsPointBetween(Vector2 p, Vector2 a, Vector2 b)
{
    const float reach = SquaredDistance(a, b);
    return SquaredDistance(a, p) < reach && SquaredDistance(b, p) < reach;
}

Vector2 CubicBezierPoint(Vector2 start, Vector2 end, Vector2 control1, Vector2 control2, float t)
{
    const float s = 1 - t;
    return s * s * s * start + 3 * t * s * s * control1 + 3 * t * t * s * control2 + t * t * t * end;
}

Vector2 QuadUVFromPoint(const Quad& quad, Vector2 point)
{
    const auto& [q0, q1, q2, q3] = quad.Corners;
    Vector2 center;
    IntersectLines(q0, q2, q1, q3, center);
    const Vector2 local = point - center;
    return {UnitCoordinate(local.X - q0.X, q1.X - q0.X), UnitCoordinate(local.Y - q1.Y, q2.Y - q1.Y)};
}

Vector2 QuadPointFromUV(const Quad& quad, Vector2 uv)
{
    const auto& [q0, q1, q2, q3] = quad.Corners;
    const Vector2 top = Lerp(q0, q1, uv.X);
    Vector2 point = top;
    IntersectLines(top, Lerp(q3, q2, uv.X), Lerp(q0, q3, uv.Y), Lerp(q1, q2, uv.Y), point);
    return point;
}

SignedAngle SignedAngleBetween(Vector2 origin, Vector2 a, Vector2 b)
{
    const Vector2 legA = a - origin;
    const Vector2 legB = b - origin;
    if (legA.Length() < kTolerance || legB.Length() < kTolerance)
        return {};
    const float angle = ArcCos(Clamp(legA.Dot(legB) / (legA.Length() * legB.Length()), -1.0f, 1.0f));
    return {true, legA.Cross(legB) > 0 ? -angle : angle};
}

} // namespace nf
