#include "engine/graphics/ScreenMapping.h"

namespace nf::graphics
{
namespace
{

/// Aspect ratios this close count as equal: a stretch nobody sees is better than a bar of one pixel.
constexpr float kAspectTolerance = 0.001f;

float GetAspect(const Point& size)
{
    return static_cast<float>(size.X) / static_cast<float>(size.Y);
}

/// The largest size of the source's aspect ratio that fits into the window.
Point FitIntoWindow(const Point& sourceSize, const Point& windowSize)
{
    // The ratio is rounded to a float, but the product and the quotient are not.
    const double sourceAspect = GetAspect(sourceSize);
    const double windowAspect = GetAspect(windowSize);
    if (windowAspect - sourceAspect > kAspectTolerance)
        return {Truncate(windowSize.Y * sourceAspect), windowSize.Y};
    if (sourceAspect - windowAspect > kAspectTolerance)
        return {windowSize.X, Truncate(windowSize.X / sourceAspect)};
    return windowSize;
}

} // namespace

ScreenMapping ComputeAspect(const Point& sourceSize, const Point& windowSize, bool keepAspect)
{
    if (sourceSize.X <= 0 || sourceSize.Y <= 0 || windowSize.X <= 0 || windowSize.Y <= 0)
        return {};

    const Vector2 used(keepAspect ? FitIntoWindow(sourceSize, windowSize) : windowSize);
    const Vector2 source(sourceSize);
    return {{used.X / source.X, used.Y / source.Y}, (Vector2(windowSize) - used) / 2};
}

} // namespace nf::graphics
