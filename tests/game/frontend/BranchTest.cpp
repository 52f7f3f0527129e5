#include "game/frontend/Branch.h"

#include "engine/core/TextConversion.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/ImageFile.h"
#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game
{
namespace
{

using namespace nf;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace fs = std::filesystem;

/// The logo that the splash recognises by its digest.
const fs::path kRecognisedLogo = fs::path(NF_SAMPLE_FOLDER) / "branch" / "logo2.jpg";
constexpr uint32_t kRecognisedWidth = 480;

std::string LogoPath(int number)
{
    return "branch/logo" + std::to_string(number) + ".jpg";
}

/// A logo of its own width, so that the test can tell which one is shown.
void WriteLogo(int number, uint32_t width, uint32_t height = 100)
{
    fs::create_directories("branch");
    const std::vector<uint32_t> pixels(size_t{width} * height, 0xFF4080C0 + static_cast<uint32_t>(number));
    ASSERT_TRUE(misc::imagelib::SaveJpegFile(core::Utf8ToWide(LogoPath(number)), pixels, width, height, 90));
}

uint32_t WidthOf(int number)
{
    return 200 + 10 * static_cast<uint32_t>(number);
}

/// Made logos at the numbers given, and the recognised one at `recognisedAt` (0 for none).
void WriteLogos(std::initializer_list<int> numbers, int recognisedAt = 0)
{
    for (const int number : numbers)
        WriteLogo(number, WidthOf(number));
    if (recognisedAt)
        fs::copy_file(kRecognisedLogo, LogoPath(recognisedAt), fs::copy_options::overwrite_existing);
}

class BranchTest : public test::CGuiTest
{
protected:
    /// The splash on top of a window that notes the clicks that pass it.
    CBranch& ShowSplash()
    {
        ShowWidgets("<button_widget id='under' width='1024' height='768'/>", "");
        m_Branch = MakeRef<CBranch>();
        m_Window->AddChild(m_Branch);
        Advance();
        return *m_Branch;
    }

    gui::CImageWidget& Image() const { return dynamic_cast<gui::CImageWidget&>(*m_Branch->GetChildren().front()); }

    /// The number of the logo on screen by its width, 0 for the recognised one, -1 for none.
    int Shown() const
    {
        if (m_Branch->IsFinished() || !Image().GetSprite().GetTexture())
            return -1;
        const auto width = static_cast<uint32_t>(Image().GetSize().X);
        if (width == kRecognisedWidth)
            return 0;
        for (int number = 1; number <= 5; ++number)
        {
            if (width == WidthOf(number))
                return number;
        }
        ADD_FAILURE() << "a logo " << width << " wide";
        return -2;
    }

    int Alpha() const { return Image().GetColor().A; }

    /// Runs frames of 100 ms without clicks and notes each logo as it appears, and how long it stayed.
    std::vector<std::pair<int, int>> Play()
    {
        std::vector<std::pair<int, int>> shown;
        for (int frame = 0; frame < 400 && !m_Branch->IsFinished(); ++frame)
        {
            const int logo = Shown();
            if (logo != -1 && (shown.empty() || shown.back().first != logo || shown.back().second >= 4000))
                shown.emplace_back(logo, 0);
            Advance(100);
            if (logo != -1)
                shown.back().second += 100;
        }
        return shown;
    }

    std::vector<int> PlayOrder()
    {
        std::vector<int> order;
        for (const auto& [logo, milliseconds] : Play())
            order.push_back(logo);
        return order;
    }

    boost::intrusive_ptr<CBranch> m_Branch;
};

TEST_F(BranchTest, OrderFollowsTheRecognisedLogo)
{
    struct Case
    {
        int RecognisedAt;
        int Found;
        std::vector<int> Order; // 0 is the recognised file.
    };
    const Case cases[] = {
        {0, -1, {1, 2, 3, 4, 5}}, {2, 2, {0, 1, 3, 4, 5}}, {3, 3, {0, 1, 2, 4, 5}},
        {4, 4, {0, 1, 2, 3, 5}},  {5, 5, {1, 2, 3, 4, 0}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.RecognisedAt);
        fs::remove_all("branch");
        WriteLogos({1, 2, 3, 4, 5}, test.RecognisedAt);
        EXPECT_EQ(FindLogoByDigest(), test.Found);
        ShowSplash();
        EXPECT_EQ(PlayOrder(), test.Order);
    }
}

TEST_F(BranchTest, TheFirstRecognisedFileWins)
{
    WriteLogos({2, 5}, 1);
    fs::copy_file(kRecognisedLogo, LogoPath(3));
    EXPECT_EQ(FindLogoByDigest(), 1);
}

TEST_F(BranchTest, EachLogoStaysFourSecondsFadingInAndOut)
{
    WriteLogos({1, 2, 3, 4, 5});
    ShowSplash();
    EXPECT_THAT(Play(), ElementsAre(std::pair(1, 4000), std::pair(2, 4000), std::pair(3, 4000), std::pair(4, 4000),
                                    std::pair(5, 4000)));
    EXPECT_TRUE(m_Branch->IsFinished());
}

TEST_F(BranchTest, AlphaRampsUpHoldsAndRampsDown)
{
    WriteLogos({1, 2});
    ShowSplash();
    const std::pair<int, int> steps[] = {{0, 0}, {500, 128}, {1000, 255}, {3000, 255}, {3500, 128}, {3900, 26}};
    int now = 0;
    for (const auto& [time, alpha] : steps)
    {
        Advance(time - now);
        now = time;
        EXPECT_EQ(Shown(), 1) << time;
        EXPECT_EQ(Alpha(), alpha) << time;
    }
    Advance(4000 - now);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(Alpha(), 0);
    Advance(250);
    EXPECT_EQ(Alpha(), 64);
}

TEST_F(BranchTest, OnePressSkipsOneLogoAndNothingUnderneathHearsIt)
{
    WriteLogos({1, 2, 3});
    ShowSplash();
    Advance(1500);
    Click({512, 384});
    Advance();
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(Alpha(), 0); // The next one starts from its own beginning.
    Click({10, 10});
    Advance();
    EXPECT_EQ(Shown(), 3);
    Click({10, 10});
    Advance();
    EXPECT_TRUE(m_Branch->IsFinished());
    // The button's hover tracking listens in the broadcast phase; no press reaches it.
    EXPECT_THAT(TakeEvents(), ElementsAre("overed under"));
}

TEST_F(BranchTest, TinyImagesAreNeverShownAndLeaveNoGap)
{
    WriteLogos({1, 3, 5});
    WriteLogo(2, 1, 1);
    WriteLogo(4, 2, 2);
    ShowSplash();
    EXPECT_THAT(Play(), ElementsAre(std::pair(1, 4000), std::pair(3, 4000), std::pair(5, 4000)));
}

TEST_F(BranchTest, AMissingLogoLeavesFour)
{
    WriteLogos({1, 2, 4, 5});
    ShowSplash();
    EXPECT_THAT(PlayOrder(), ElementsAre(1, 2, 4, 5));
}

TEST_F(BranchTest, TimeWhileInactiveDoesNotCount)
{
    WriteLogos({1, 2});
    ShowSplash();
    Advance(2000);
    // As the application does: the time system pauses and no frames run until it is active again.
    core::CTimeManager::Instance().Pause(true);
    m_Clock.Advance(10000);
    core::CTimeManager::Instance().Pause(false);
    Advance();
    EXPECT_EQ(Shown(), 1);
    Advance(1500);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Alpha(), 128);
    Advance(500);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(BranchTest, WithoutLogosItFinishesAtTheFirstUpdate)
{
    ShowWidgets("<button_widget id='under' width='1024' height='768'/>", "");
    m_Branch = MakeRef<CBranch>();
    m_Window->AddChild(m_Branch);
    EXPECT_FALSE(m_Branch->IsFinished());
    Advance();
    EXPECT_TRUE(m_Branch->IsFinished());
    EXPECT_THAT(Draw(), testing::IsEmpty());
}

TEST_F(BranchTest, CoversItsParentAndCentresTheLogo)
{
    WriteLogos({1});
    ShowSplash();
    EXPECT_EQ(test::GetRect(*m_Branch), RectF(0, 0, 1024, 768));
    EXPECT_EQ(test::GetRect(Image()), RectF((1024 - 210) / 2.0f, (768 - 100) / 2.0f, 210, 100));

    // Black under the logo, which is tinted by its alpha.
    Advance(500);
    const std::vector<test::DrawnQuad> drawn = Draw();
    ASSERT_EQ(drawn.size(), 2u);
    // The fill is not moved to the pixel centres as images are, which the recorder undoes for every quad.
    EXPECT_EQ(drawn[0].Bounds, RectF(Vector2(0.5f, 0.5f), Vector2(1024, 768)));
    EXPECT_EQ(drawn[0].Tint, Color(255, 0, 0, 0));
    EXPECT_EQ(drawn[1].Bounds, test::GetRect(Image()));
    EXPECT_EQ(drawn[1].Tint, Color(128, 255, 255, 255));
}

} // namespace
} // namespace game
