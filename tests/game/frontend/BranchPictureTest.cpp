#include "game/frontend/Branch.h"

#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game
{
namespace
{

using namespace nf;

namespace fs = std::filesystem;

class BranchPictureTest : public test::CGuiPictureTest
{
};

int Brightness(uint32_t argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

TEST_F(BranchPictureTest, SampleLogoAtFullAlphaAndMidFade)
{
    fs::create_directories("branch");
    fs::copy_file(fs::path(NF_SAMPLE_FOLDER) / "branch" / "logo2.jpg", "branch/logo2.jpg");
    ShowWidgets("<button_widget id='under' width='1024' height='768'/>", "");
    const auto branch = MakeRef<CBranch>();
    m_Window->AddChild(branch);
    Advance();

    // The recognised logo, 480 x 320, centred on black; its ring is brass at the top of the emblem.
    Advance(2000);
    const test::Frame full = Draw(Color(255, 255, 255, 255));
    full.Keep("branch_full");
    EXPECT_EQ(full.At(5, 5), 0xFF000000u);
    EXPECT_EQ(full.GetDrawnBounds(), Rect(272, 224, 480, 320));

    Advance(1500); // 500 ms before the end: half way out.
    const test::Frame half = Draw(Color(255, 255, 255, 255));
    half.Keep("branch_half");
    EXPECT_EQ(half.At(5, 5), 0xFF000000u);
    const uint32_t ring = full.At(512, 384 - 120 + 7);
    EXPECT_GT(Brightness(ring), 300);
    EXPECT_NEAR(Brightness(half.At(512, 384 - 120 + 7)), Brightness(ring) / 2, 12);
}

} // namespace
} // namespace game
