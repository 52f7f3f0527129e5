#pragma once

#include "engine/core/ApplicationServices.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/RenderTypes.h"

#include <span>

// What becomes of a requested screen mode on the display at hand.
namespace nf::core
{

/// The request itself when the display has its size, either way round, with the 32-bit flag inverted when only that
/// is to be had; otherwise the display's last mode.
ScreenMode ChooseFullscreenMode(ScreenMode request, std::span<const graphics::DisplayMode> modes);

/// The client size for a window: scaled by the desktop's DPI and, when it would not fit the work area with its frame,
/// shrunk to the largest size of the source's proportions that does.
Point FitClientSize(const CSystemIntegration& system, Point requested, Point sourceSize);

} // namespace nf::core
