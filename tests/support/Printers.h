#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/PooledName.h"
#include "engine/core/ValueFormat.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

// How GoogleTest shows the engine's value types. Include this wherever a test compares them.
namespace nf
{

template <typename Char, size_t Capacity>
void PrintTo(const FixedString<Char, Capacity>& text, std::ostream* out)
{
    *out << testing::PrintToString(std::basic_string<Char>(text.GetView()));
}

inline void PrintTo(const PooledName& name, std::ostream* out)
{
    *out << '"' << name.GetView() << '"';
}

inline void PrintTo(const Color& color, std::ostream* out)
{
    *out << "argb(" << color.A << ' ' << color.R << ' ' << color.G << ' ' << color.B << ')';
}

inline void PrintTo(const Vector2& vector, std::ostream* out)
{
    *out << '(' << Vector2ToString(vector) << ')';
}

inline void PrintTo(const Point& point, std::ostream* out)
{
    *out << '(' << PointToString(point) << ')';
}

inline void PrintTo(const RectF& rect, std::ostream* out)
{
    *out << '(' << Float4ToString(rect) << ')';
}

inline void PrintTo(const UVBox& box, std::ostream* out)
{
    PrintTo(RectF(box.Left, box.Top, box.Right, box.Bottom), out);
}

inline void PrintTo(const Rect& rect, std::ostream* out)
{
    PrintTo(RectF(rect), out);
}

namespace test
{

/// Matches a `Vector2` within a thousandth of the given one.
MATCHER_P2(IsNear, x, y, "")
{
    return (arg - Vector2(x, y)).Length() < 0.001f;
}

} // namespace test
} // namespace nf
