/*
 * Matches a requested full-screen mode against the display's list, and fits a requested window
 * into the desktop's work area.
 */
#include "engine/app/ScreenModes.h"

#include "engine/core/SystemIntegration.h"

namespace nf::core
{

namespace
{

/// Kept free around a window that had to shrink, in nominal pixels.
constexpr float kWorkAreaMargin = 15;

Point Scale(Point size, Vector2 factor)
{
    return Point(Vector2(size.X * factor.X, size.Y * factor.Y));
}

// Keeps one side and cuts the other. For 1000 by 600 at 4:3 the area is too wide, so the height
// stays and the width becomes 800. Neither height may be zero.
Point ShrinkToAspect(Point size, Point proportions)
{
    const float aspect = static_cast<float>(proportions.X) / proportions.Y;
    if (static_cast<float>(size.X) / size.Y > aspect)
        return {Truncate(size.Y * aspect), size.Y};
    return {size.X, Truncate(size.X / aspect)};
}

bool IsEmpty(Point size)
{
    return size.X <= 0 || size.Y <= 0;
}

} // namespace

ScreenMode ChooseFullscreenMode(ScreenMode request, std::span<const graphics::DisplayMode> modes)
{
    bool hasSize = false;
    for (const graphics::DisplayMode& mode : modes)
    {
        const Point size(mode.Width, mode.Height);
        if (size != Point(request.Width, request.Height) && size != Point(request.Height, request.Width))
            continue;
        if (mode.Is32Bit == request.Is32Bit)
            return request;
        // The search goes on, since a later entry may have the same size with the requested depth.
        hasSize = true;
    }

    if (hasSize)
        return {true, !request.Is32Bit, request.Width, request.Height};
    // With no modes to choose from, the request passes through unchanged.
    if (modes.empty())
        return request;
    const graphics::DisplayMode& last = modes.back();
    return {true, last.Is32Bit, static_cast<int32_t>(last.Width), static_cast<int32_t>(last.Height)};
}

Point FitClientSize(const CSystemIntegration& system, Point requested, Point sourceSize)
{
    const Vector2 dpi = system.GetDpiScale();
    const Rect framed = system.ClientToWindowSize({0, 0, requested.X, requested.Y});
    const Point outer = Scale({framed.Width, framed.Height}, dpi);
    const Point client = Scale(requested, dpi);
    const Rect workArea = system.GetWorkArea();
    // Compared with the frame included, because the frame takes up room in the work area too.
    if (outer.X <= workArea.Width && outer.Y <= workArea.Height)
        return client;

    const Point frame = outer - client;
    // With a scale of 1, a work area of 1920 by 1080 and a frame of 10 by 30, this leaves 1895 by
    // 1035.
    const Point room(Vector2(Point(workArea.Width, workArea.Height) - frame) - dpi * kWorkAreaMargin);
    if (IsEmpty(room))
        return client; // The desktop does not tell its work area.
    // A source without a size has no proportions, so those of the request are kept.
    return ShrinkToAspect(room, IsEmpty(sourceSize) ? requested : sourceSize);
}

} // namespace nf::core
