/*
 * Exercises the image box through parsed markup: its size, its drawing order, its hold on the
 * pointer, its stretch modes and the content lent to it. The fixture declares the images,
 * ShowBox() builds a box from attribute text, and the tests read back quads or events. The last
 * test works on rendered pixels instead, since clipping shows there as the bounds of what was
 * drawn.
 */
#include "engine/gui/ImageBoxWidget.h"
#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

using testing::ElementsAre;
using StretchMode = CImageBoxWidget::StretchMode;

class ImageBoxWidgetTest : public test::CGuiTest
{
protected:
    ImageBoxWidgetTest()
    {
        test::DeclareImage("frame", 60, 30);
        test::DeclareImage("photo", 20, 10);
    }

    // The attributes go into the opening tag as they are, so callers must quote the values. Every
    // call shows a new box under the same id.
    CImageBoxWidget& ShowBox(const std::string& attributes, const std::string& children = {})
    {
        ShowWidgets("<image_box_widget id='box' frame_image='frame' " + attributes + ">" + children +
                    "</image_box_widget>");
        return Find<CImageBoxWidget>("box");
    }
};

TEST_F(ImageBoxWidgetTest, IsAtLeastAsLargeAsItsFrame)
{
    EXPECT_EQ(ShowBox("").GetSize(), Vector2(60, 30));
    EXPECT_EQ(ShowBox("width='100'").GetSize(), Vector2(100, 30));
}

TEST_F(ImageBoxWidgetTest, DrawsTheFrameOverItsChildrenAndAcrossItsWholeSize)
{
    ShowBox("width='100' height='50'", "<image_widget image='photo'/>");

    const std::vector<test::DrawnQuad> drawn = Draw();
    const std::vector<RectF> frame = DrawRects("frame");
    // The photo takes one quad and the rest belong to the frame. The photo being first puts the
    // frame on top.
    ASSERT_EQ(drawn.size(), frame.size() + 1);
    EXPECT_EQ(drawn.front().Bounds, DrawRects("photo").front());
    // The corners keep a third of the 60 by 30 image, 20 by 10, however large the box is. The far
    // one starts at 100 - 20 = 80 and 50 - 10 = 40.
    EXPECT_THAT(frame, testing::IsSupersetOf({RectF(0, 0, 20, 10), RectF(80, 40, 20, 10)}));
}

TEST_F(ImageBoxWidgetTest, KeepsThePointerFromWhatLiesInsideAndBehindIt)
{
    ShowWidgets("<button_widget id='behind' abs_pos='true' width='60' height='30'/>"
                "<image_box_widget id='box' frame_image='frame'>"
                "  <button_widget id='inside' width='60' height='30'/>"
                "</image_box_widget>");
    Press({10, 10}, MouseButton::Right);
    Release({10, 10}, MouseButton::Right);
    EXPECT_THAT(TakeEvents(), ElementsAre("on_mouse_down box"));

    EXPECT_TRUE(Find("box").OnMouseMove({10, 10}, 0, false));
    EXPECT_TRUE(Find("box").OnMouseWheel({10, 10}, 1, 0, false));
}

TEST_F(ImageBoxWidgetTest, IgnoresAnUnknownStretchMode)
{
    EXPECT_EQ(ShowBox("stretch='tile'").GetStretchMode(), StretchMode::Fit);

    CImageBoxWidget& box = ShowBox("stretch='height'");
    // An out-of-range value leaves the current mode alone, whereas an unknown word in the markup
    // gives Fit.
    box.SetStretchMode(static_cast<StretchMode>(5));
    EXPECT_EQ(box.GetStretchMode(), StretchMode::Height);
}

TEST_F(ImageBoxWidgetTest, CentresAndUpdatesItsContentForAsLongAsThatLives)
{
    CImageBoxWidget& box = ShowBox("");
    auto content = MakeRef<CImageWidget>("photo");
    content->AddChild(MakeRef<CWidget>());
    // The removed child is a probe: its disappearance after Advance() shows that the box updates
    // its content.
    content->RemoveChild(content->GetChildren().front());
    box.SetContent(content.get());

    Advance();
    EXPECT_TRUE(content->GetChildren().empty());
    // (60 - 20) / 2 = 20 and (30 - 10) / 2 = 10; the photo is not enlarged.
    EXPECT_THAT(DrawRects("photo"), ElementsAre(RectF(20, 10, 20, 10)));

    // The box does not keep the content alive. Once this last reference goes, it must draw nothing
    // in its place.
    content.reset();
    Advance();
    EXPECT_THAT(DrawRects("photo"), ElementsAre());
}

using ImageBoxPictureTest = test::CGuiPictureTest;

TEST_F(ImageBoxPictureTest, ClipsItsContentToTheInsets)
{
    test::DeclareImage("frame", 60, 30, 0xFF000000);
    test::DeclareImage("photo", 200, 200, 0xFF3399FF);
    ShowWidgets("<image_box_widget id='box' frame_image='frame' imagebox_template='t'/>",
                "<imagebox_template id='t'><insets left='1' top='2' right='3' bottom='4'/></imagebox_template>");
    const auto content = MakeRef<CImageWidget>("photo");
    Find<CImageBoxWidget>("box").SetContent(content.get());

    // The insets leave 60 - 1 - 3 = 56 by 30 - 2 - 4 = 24.
    EXPECT_EQ(Draw().GetDrawnBounds(), Rect(1, 2, 56, 24));
}

} // namespace
} // namespace nf::gui
