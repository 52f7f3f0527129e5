#pragma once

#include "tests/support/graphics/TestRenderer.h"

#include <optional>
#include <string>

namespace qe
{
class CLevel;
}

// The expected frames and saved games of a play-through, kept beside its script.
namespace game::test
{

/// How far a frame may stray from its golden: a channel by one step anywhere, and a few pixels by more.
inline constexpr int kFrameTolerance = 1;
inline constexpr size_t kDifferingPixelBudget = 64;

/// What two frames of the same size disagree in.
struct FrameDifference
{
    size_t Differing = 0;    ///< Pixels with a channel off by more than the tolerance.
    int Largest = 0;         ///< The largest difference of a channel.
    nf::Rect Bounds;         ///< Around the differing pixels.
    nf::test::Frame Picture; ///< The new frame dimmed to grey, the differing pixels in red.
};

FrameDifference CompareFrames(const nf::test::Frame& expected, const nf::test::Frame& actual);

/// The golden files of one script, "<folder>/<name>-<checkpoint>.png" and ".save". With NF_UPDATE_GOLDEN=1 in the
/// environment they are written from the play instead of compared.
class CGoldens
{
public:
    CGoldens(std::string folder, std::string name, bool mayUpdate);

    bool IsUpdating() const { return m_Updating; }

    /// Empty when the frame matches its golden; otherwise what is wrong. The new frame, the golden and the
    /// difference picture are kept (`Frame::Keep`) as "<name>-<checkpoint>-new", "-golden" and "-difference".
    std::string CheckFrame(int checkpoint, const nf::test::Frame& frame) const;
    /// Empty when the saved game equals its golden byte for byte; otherwise the first differing record and field.
    /// `level` is the running level, which names the file's scenes and objects.
    std::string CheckSave(int checkpoint, const std::optional<std::string>& save, const qe::CLevel* level) const;

private:
    std::string PathOf(int checkpoint, const char* extension) const;

    std::string m_Folder;
    std::string m_Name;
    bool m_Updating = false;
};

/// A PNG file's pixels; nothing when it is missing or cannot be decoded.
std::optional<nf::test::Frame> ReadPngFrame(const std::string& path);

} // namespace game::test
