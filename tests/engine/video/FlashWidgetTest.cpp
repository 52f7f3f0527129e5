/*
 * Checks a widget around a Flash movie that cannot be played: it takes the size it is given and
 * leaves the drawing to its children.
 */
#include "engine/video/FlashWidget.h"

#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

class FlashWidgetTest : public test::CGuiTest
{
protected:
    FlashWidgetTest() { test::DeclareImage("photo", 20, 10); }
};

TEST_F(FlashWidgetTest, FromXmlItHasNoSizeAndDrawsNothingOfItsOwn)
{
    ShowWidgets("<flash_widget id='movie'/>");
    EXPECT_EQ(Find<CFlashWidget>("movie").GetSize(), Vector2(0, 0));
    EXPECT_EQ(Find<CFlashWidget>("movie").GetFlash().RenderToTexture(true), nullptr);
    Advance(100);
    EXPECT_THAT(Draw(), testing::IsEmpty());
}

TEST_F(FlashWidgetTest, AMovieThatCannotOpenStillSizesTheWidgetWhichDrawsOnlyItsChildren)
{
    ShowWidgets("<flash_widget id='movie'><image_widget image='photo'/></flash_widget>");
    CFlashWidget& widget = Find<CFlashWidget>("movie");
    // The movie fails to load, but the size must be set anyway so that the layout holds.
    widget.LoadMovie(u"intro.swf", 320, 240, Name("intro"));
    EXPECT_EQ(widget.GetSize(), Vector2(320, 240));

    Advance(100);
    const std::vector<test::DrawnQuad> drawn = Draw();
    // The single quad is the child's photo, so the widget itself added nothing.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().Bounds, DrawRects("photo").front());
}

TEST_F(FlashWidgetTest, ItsOwnConstructorTriesTheMovieAndTakesItsSize)
{
    const CFlashWidget widget(u"intro.swf", 64, 48);
    // The size comes from the constructor's arguments, as the movie has not loaded.
    EXPECT_EQ(widget.GetSize(), Vector2(64, 48));
    EXPECT_EQ(widget.GetFlash().GetState(), graphics::CFlash::State::Stopped);
}

} // namespace
} // namespace nf::gui
