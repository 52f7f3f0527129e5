/*
 * Paints seven short clips from formulas and encodes them as Theora or WebM. Each painter computes
 * a frame from its index alone and keeps nothing between frames; `FilmVideos` pairs the painters
 * with sizes, lengths and rates and hands both to the encoders. The flame and the lantern consist
 * of two clips each, one with the colours and one whose luma holds the coverage, which must agree
 * in size and frame count. Both cutscenes call `PaintWaves` first and then change its luma.
 */
#include "tools/sample/Assets.h"
#include "tools/theora/TheoraWriter.h"
#include "tools/webm/WebMWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nf::tools
{

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr int kFps = 25;

// Rounds and keeps the result within 16 to 240, so painters may overshoot without wrapping around
// in the byte.
uint8_t ToSample(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 16L, 240L));
}

/// Waves rolling to the left under an evening sky, for two seconds; it loops without a seam.
void PaintWaves(int frame, YuvPicture& picture)
{
    const double phase = 2 * kPi * frame / (2 * kFps);
    // Height 112 gives 44. Below a height of 3 the horizon is 0; then no row counts as sky and the
    // divisions by `horizon` are never reached.
    const int horizon = picture.Height * 2 / 5;
    for (int y = 0; y < picture.Height; ++y)
    {
        for (int x = 0; x < picture.Width; ++x)
        {
            double luma;
            if (y < horizon)
                luma = 150 - 60.0 * y / horizon;
            else
            {
                const double depth = double(y - horizon) / (picture.Height - horizon);
                // The wave length shrinks from 48 pixels at the horizon to nearly 24 at the
                // bottom, where the phase also runs faster. The term in y shifts each row a
                // little, which slants the crests.
                const double crest = std::sin(x * 2 * kPi / 48 * (1 + depth) + phase * (1 + 2 * depth) + y * 0.4);
                // The cube keeps the sign but flattens small values, leaving narrow crests and
                // troughs on calm water.
                luma = 60 + 40 * depth + 25 * crest * crest * crest;
            }
            picture.LumaAt(x, y) = ToSample(luma);
            // One chroma sample serves 2 x 2 pixels, so it is written once, at the even pixel.
            if (x % 2 == 0 && y % 2 == 0)
            {
                const bool sky = y < horizon;
                picture.UAt(x, y) = ToSample(sky ? 110 + 20.0 * y / horizon : 150);
                picture.VAt(x, y) = ToSample(sky ? 170 - 30.0 * y / horizon : 110);
            }
        }
    }
}

/// How much of the flame covers a point, from 0 to 1: a drop that sways and flickers.
double FlameCover(int frame, double x, double y, double width, double height)
{
    const double t = frame / double(kFps);
    const double rise = 1 - y / height; // 0 at the bottom, 1 at the top.
    // The factor `rise` holds the root still and lets the tip swing furthest, by up to 8% of the
    // width.
    const double sway = 0.08 * width * std::sin(2 * kPi * (1.3 * t - rise)) * rise;
    const double flicker = 1 + 0.06 * std::sin(2 * kPi * 5 * t) + 0.04 * std::sin(2 * kPi * 7.7 * t + 1);
    // Zero at both ends and widest about a third of the way up. `std::max` keeps a negative base
    // from `std::pow`, which would return NaN.
    const double halfWidth = 0.42 * width * std::sin(kPi * std::pow(std::max(rise, 0.0), 0.7)) * (1.05 - 0.5 * rise);
    const double top = 0.92 * flicker;
    if (rise > top || rise < 0.05)
        return 0;
    // Negative inside the flame, 0 on its outline, in pixels.
    const double distance = std::abs(x - width / 2 - sway) - halfWidth;
    // The side fades over 4 pixels: distance -2 gives 1, 0 gives 0.5 and 2 gives 0. The tip fades
    // over the last twelfth of the height.
    return std::clamp(0.5 - distance / 4, 0.0, 1.0) * std::clamp((top - rise) * 12, 0.0, 1.0);
}

// Colours the whole picture; the outline comes only from `PaintFlameAlpha`.
void PaintFlame(int frame, YuvPicture& picture)
{
    for (int y = 0; y < picture.Height; ++y)
    {
        for (int x = 0; x < picture.Width; ++x)
        {
            // The value is 1 in the top row and near 0 in the bottom one, so the terms with 1 -
            // heat grow towards the root: luma goes from 120 to about 230, before the ripple.
            const double heat = 1 - double(y) / picture.Height; // White at the root, red at the tip.
            const double ripple = 12 * std::sin(y * 0.45 + frame * 0.9) * std::sin(x * 0.3 - frame * 0.4);
            picture.LumaAt(x, y) = ToSample(120 + 110 * (1 - heat) + ripple);
            if (x % 2 == 0 && y % 2 == 0)
            {
                picture.UAt(x, y) = ToSample(60 + 60 * (1 - heat));
                picture.VAt(x, y) = ToSample(200 - 40 * (1 - heat));
            }
        }
    }
}

// Luma 16 means no cover and 235 full cover. Adding 0.5 samples the flame at pixel centres. Chroma
// keeps the grey the picture starts with.
void PaintFlameAlpha(int frame, YuvPicture& picture)
{
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            picture.LumaAt(x, y) =
                ToSample(16 + 219 * FlameCover(frame, x + 0.5, y + 0.5, picture.Width, picture.Height));
}

/// The waves, with a boat sailing across from the left.
void PaintArrival(int frame, YuvPicture& picture)
{
    PaintWaves(frame, picture);
    const int horizon = picture.Height * 2 / 5;
    // The bow moves from 40 pixels left of the picture to nearly 40 past its right side. The
    // divisor is the length of the cutscene in frames and must follow `FrameCount` in
    // `FilmVideos`.
    const double bow = -40 + (picture.Width + 80) * frame / (3.0 * kFps);
    // At height 176 these are rows 40 to 81. The picture must be at least 75 high, or the first
    // row would be negative.
    for (int y = horizon - 30; y < horizon + 12; ++y)
    {
        for (int x = 0; x < picture.Width; ++x)
        {
            const double along = bow - x;
            // `along` counts from the bow back to the stern. The hull is 60 long at the horizon
            // and loses 2 pixels at the stern with each row down.
            const bool hull = y >= horizon && along >= 0 && along < 60 - (y - horizon) * 2;
            // The sail's front edge is upright, 20 behind the bow, and its foot widens by 1.2
            // pixels per row.
            const bool sail = y < horizon && along >= 20 && along < 20 + (y - horizon + 30) * 1.2;
            if (hull)
                picture.LumaAt(x, y) = 30;
            else if (sail)
                picture.LumaAt(x, y) = 220;
        }
    }
}

/// The evening sky darkening while the sun sinks behind the sea.
void PaintFarewell(int frame, YuvPicture& picture)
{
    PaintWaves(frame, picture);
    const double progress = frame / (3.0 * kFps);
    const int horizon = picture.Height * 2 / 5;
    const double sunX = picture.Width * 0.6;
    // Sinks from 0.3 to almost 1.2 of the horizon's height. With the horizon at 70 the centre ends
    // at about 83.2, more than the radius of 14 below the last sky row, 69, so the sun is gone in
    // the last frame.
    const double sunY = horizon * (0.3 + 0.9 * progress);
    for (int y = 0; y < picture.Height; ++y)
    {
        for (int x = 0; x < picture.Width; ++x)
        {
            uint8_t& luma = picture.LumaAt(x, y);
            // Works on the luma that `PaintWaves` has just written. The sun is set afterwards and
            // so isn't dimmed.
            luma = ToSample(luma * (1 - 0.6 * progress));
            if (y < horizon && std::hypot(x - sunX, y - sunY) < 14)
                luma = 230;
        }
    }
}

/// A lantern's round glow that breathes; the alpha video holds its shape.
void PaintLantern(int frame, YuvPicture& picture)
{
    for (int y = 0; y < picture.Height; ++y)
    {
        for (int x = 0; x < picture.Width; ++x)
        {
            const double distance = std::hypot(x + 0.5 - picture.Width / 2.0, y + 0.5 - picture.Height / 2.0);
            // Brightest in the middle and 2.2 darker per pixel outwards, so 48 pixels out it is
            // near 129.
            picture.LumaAt(x, y) = ToSample(235 - 2.2 * distance + 6 * std::sin(frame * 0.5));
            if (x % 2 == 0 && y % 2 == 0)
            {
                picture.UAt(x, y) = 80;
                picture.VAt(x, y) = 175;
            }
        }
    }
}

void PaintLanternAlpha(int frame, YuvPicture& picture)
{
    // One breath takes 25 frames. At width 96 the radius moves between about 32.6 and 40.3.
    const double radius = picture.Width * (0.38 + 0.04 * std::sin(2 * kPi * frame / kFps));
    for (int y = 0; y < picture.Height; ++y)
    {
        for (int x = 0; x < picture.Width; ++x)
        {
            const double distance = std::hypot(x + 0.5 - picture.Width / 2.0, y + 0.5 - picture.Height / 2.0);
            // Full cover up to 40% of the radius, then an even fade to nothing at the rim.
            picture.LumaAt(x, y) = ToSample(16 + 219 * std::clamp((radius - distance) / (radius * 0.6), 0.0, 1.0));
        }
    }
}

} // namespace

std::vector<SampleVideo> FilmVideos()
{
    // Theora sizes must be multiples of 16; for others `EncodeTheora` returns no bytes.
    TheoraOptions waves;
    waves.Width = 192;
    waves.Height = 112;
    waves.FrameCount = 2 * kFps;
    waves.FpsNumerator = kFps;
    waves.Quality = 40;

    TheoraOptions flame;
    flame.Width = 64;
    flame.Height = 96;
    flame.FrameCount = 2 * kFps;
    flame.FpsNumerator = kFps;
    flame.Quality = 40;
    // The duration is read from the last pages: the colour file needs enough of them.
    TheoraOptions colour = flame;
    colour.Quality = 56;

    Vp8Options cutscene;
    cutscene.Width = 320;
    cutscene.Height = 176;
    // `PaintArrival` and `PaintFarewell` divide by the same 3 * kFps to get their progress.
    cutscene.FrameCount = 3 * kFps;
    cutscene.Bitrate = 250;

    Vp8Options lantern;
    lantern.Width = 96;
    lantern.Height = 96;
    lantern.FrameCount = 2 * kFps;
    lantern.Bitrate = 120;

    return {{"waves.ogv", EncodeTheora(waves, PaintWaves)},
            {"flame.ogv", EncodeTheora(colour, PaintFlame)},
            {"flame_alpha.ogv", EncodeTheora(flame, PaintFlameAlpha)},
            {"cutscene_arrival.webm", EncodeWebM(cutscene, {}, PaintArrival)},
            {"cutscene_farewell.webm", EncodeWebM(cutscene, {}, PaintFarewell)},
            {"lantern.webm", EncodeWebM(lantern, {}, PaintLantern)},
            {"lantern_alpha.webm", EncodeWebM(lantern, {}, PaintLanternAlpha)}};
}

} // namespace nf::tools
