/*
 * Checks how an image widget derives its size, where each scale mode puts the image, and that the
 * widget takes no part in input. Most tests show markup and compare the drawn rectangles, while
 * the scale modes are checked on widgets that stand alone. Both images are twice as wide as high,
 * so a mode that keeps proportions is easy to tell from plain stretching.
 */
#include "engine/gui/ImageWidget.h"

#include "tests/engine/gui/SpyWidget.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;

class ImageWidgetTest : public test::CGuiTest
{
protected:
    ImageWidgetTest()
    {
        test::DeclareImage("small", 64, 32);
        test::DeclareImage("wide", 200, 100);
        BuildContent();
    }
};

TEST_F(ImageWidgetTest, ASizeThatIsNotGivenComesFromTheImage)
{
    ShowWidgets("<image_widget image='small'/>"
                "<image_widget image='small' width='10'/>"
                "<image_widget id='missing' image='unknown'/>"
                "<image_widget image='small' width='128' height='128'/>");

    // The widgets stand side by side, so each starts where the last one ends: 64, then 64 + 10 =
    // 74. The unknown image has no size and therefore leaves no gap before the fourth.
    EXPECT_THAT(DrawRects("small"), ElementsAre(RectF(0, 0, 64, 32), RectF(64, 0, 10, 32), RectF(74, 0, 128, 128)));
    EXPECT_EQ(Draw().size(), 3u);
    EXPECT_EQ(Find("missing").GetSize(), Vector2());
}

TEST_F(ImageWidgetTest, ANewImageIsStretchedToTheWidgetAndLiesUnderItsChildren)
{
    ShowWidgets(
        "<image_widget id='image' image='small'><image_widget image='small' abs_pos='true' x='5'/></image_widget>");
    auto& image = Find<CImageWidget>("image");

    image.SetImageByName("wide");
    const std::vector<test::DrawnQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].Bounds.X, 5);
    // Changing the image does not resize the widget: the 200 by 100 image is squeezed into the 64
    // by 32 taken from the first one.
    EXPECT_THAT(DrawRects("wide"), ElementsAre(RectF(0, 0, 64, 32)));

    image.SetSize(20, 30);
    image.SetImage(graphics::CSprite::CreateByName("wide"));
    EXPECT_THAT(DrawRects("wide"), ElementsAre(RectF(0, 0, 20, 30)));
}

TEST_F(ImageWidgetTest, ScaleModesPlaceTheImage)
{
    using Mode = CImageWidget::ScaleMode;
    const struct
    {
        Mode ScaleMode;
        Vector2 Size;
        // The image is 200 by 100. Fit uses the smaller ratio: in 500 by 200 that is min(2.5, 2) =
        // 2, giving 400 by 200 with 50 left on either side. FitWhenLarger caps the ratio at 1, so
        // the same widget shows it unscaled at (150, 50). Center never scales, and the image may
        // stick out: (100 - 200) / 2 = -50.
        RectF Expected;
    } cases[] = {
        {Mode::Stretch, {100, 100}, {0, 0, 100, 100}},
        {Mode::Fit, {100, 100}, {0, 25, 100, 50}},
        {Mode::Fit, {500, 200}, {50, 0, 400, 200}},
        {Mode::FitWhenLarger, {300, 50}, {100, 0, 100, 50}},
        {Mode::FitWhenLarger, {500, 200}, {150, 50, 200, 100}},
        {Mode::Center, {100, 100}, {-50, 0, 200, 100}},
    };
    for (const auto& [mode, size, expected] : cases)
    {
        const auto image = MakeRef<CImageWidget>("wide");
        image->SetScaleMode(mode);
        image->SetSize(size.X, size.Y);
        EXPECT_EQ(image->GetSprite().GetRect(), expected) << "mode " << static_cast<int>(mode);
        // Only Center asks for the image's own size; the other modes prefer none.
        EXPECT_EQ(image->GetPreferredSize(), mode == Mode::Center ? Vector2(200, 100) : Vector2());
    }
}

TEST_F(ImageWidgetTest, InputPassesThroughToTheWidgetBehind)
{
    test::CJournal journal;
    ShowWidgets("<image_widget id='image' image='small'/>");
    test::AddSpy(journal, Find("image"), "inside", {0, 0, 64, 32});
    test::AddSpy(journal, *m_Window, "behind", {0, 0, 64, 32});
    // The image must lie in front, or the spy added after it would be asked first and the test
    // would prove nothing. The missing "inside" entry shows that the image's children are skipped
    // too.
    Find("image").SetLayer(kTopmostLayer);
    m_Window->SortChildren(false);

    Press({5, 5});
    EXPECT_THAT(journal.Take(), ElementsAre("behind down 5,5"));
}

} // namespace
} // namespace nf::gui
