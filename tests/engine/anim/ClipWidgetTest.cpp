/*
 * Drives a clip widget inside a test window and checks its size, drawing, replay, children and
 * disabled state. The fixture prepares a sound and a one-layer clip named box, ShowClip builds the
 * widget from XML, and Advance moves time on. The clip's layers record the calls they get in
 * m_Layers, and Take hands that list over, so a test calls Take just before the step it wants to
 * observe.
 */
#include "engine/anim/ClipWidget.h"

#include "engine/gui/WidgetFactory.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

using test::XmlNode;
using testing::ElementsAre;
using testing::IsEmpty;

XmlNode Key(int time, float x)
{
    return XmlNode("kp", {{"t", std::to_string(time)}, {"p", std::to_string(x) + " 0"}, {"itpl", "true"}, {"c", "-1"}});
}

/// Counts its updates.
class CCountingWidget : public CWidget
{
public:
    void Update() override { ++Updates; }
    int Updates = 0;
};

class ClipWidgetTest : public test::CGuiTest
{
protected:
    ClipWidgetTest()
    {
        test::WriteTone("chime.ogg", 3);
        // The declaration must be written before Load reads it, and the audio manager must have it
        // before the clip can play chime by its id.
        test::WriteFile("properties/sounds.xml",
                        R"(<?xml version="1.0"?><sounds><sound id="chime" file="chime.ogg"/></sounds>)");
        sound::CSoundDeclarations sounds;
        EXPECT_TRUE(sounds.Load());
        sound::CAudioManager::Instance().LoadDeclarations(sounds.GetImage());

        // A layer that moves from x 0 to x 100 in a second and chimes at its start.
        test::DeclareClips(
            {XmlNode("Clip", {{"id", "box"}, {"w", "200"}, {"h", "100"}},
                     {XmlNode("image", {{"id", "l"}, {"vis", "true"}},
                              {Key(0, 0), Key(1000, 100), XmlNode("sd", {{"k", "0"}, {"id", "chime"}})})})});
        test::DeclareImage("photo", 20, 10);
    }

    CClipWidget& ShowClip(const std::string& attributes, const std::string& children = {})
    {
        // The id is fixed because Find looks the widget up by it. Take then drops the calls made
        // while loading, so that a test starts with an empty list.
        ShowWidgets("<clip_widget id='clip' " + attributes + ">" + children + "</clip_widget>");
        m_Layers.Take();
        return Find<CClipWidget>("clip");
    }

    // Throws when the clip has no layers, so it suits only widgets that show box.
    static misc::anim::CClipObject& GetLayer(CClipWidget& widget) { return *widget.GetClip().GetLayers().at(0); }
    static test::CRecordingLayer& GetRecording(CClipWidget& widget)
    {
        return test::CRecordingLayers::Get(&GetLayer(widget));
    }

    // As members, both exist before the constructor's body loads sounds and declares clips.
    test::CLoopbackOutput m_Output;
    test::CRecordingLayers m_Layers;
};

TEST_F(ClipWidgetTest, TakesTheDeclaredSizeOfItsClipOrStaysEmpty)
{
    struct Case
    {
        std::string Attributes;
        Vector2 Size;
        size_t Layers;
    };
    for (const Case& row : {Case{"", {0, 0}, 0}, Case{"clip='nothing'", {0, 0}, 0}, Case{"clip='box'", {200, 100}, 1},
                            Case{"width='40' height='30'", {40, 30}, 0}})
    {
        CClipWidget& widget = ShowClip(row.Attributes);
        EXPECT_EQ(widget.GetSize(), row.Size) << row.Attributes;
        EXPECT_EQ(widget.GetClip().GetSize(), row.Size) << row.Attributes;
        // The preferred size follows the clip and not the attributes: the last row is 40 by 30 but
        // prefers 0 by 0, having no clip.
        EXPECT_EQ(widget.GetPreferredSize(), row.Layers ? Vector2(200, 100) : Vector2(0, 0)) << row.Attributes;
        EXPECT_EQ(widget.GetClip().GetLayers().size(), row.Layers) << row.Attributes;
        if (!row.Layers)
        {
            EXPECT_THAT(Draw(), IsEmpty()) << row.Attributes;
        }
    }
}

TEST_F(ClipWidgetTest, DrawsTheClipAboutItsCentre)
{
    ShowWidgets("<spacer width='30'/><clip_widget id='clip' clip='box'/>");
    CClipWidget& widget = Find<CClipWidget>("clip");
    ASSERT_EQ(widget.GetAbsolutePosition(true), Vector2(30, 0));
    m_Layers.Take();

    Draw();
    EXPECT_THAT(m_Layers.Take(), ElementsAre("l Render"));
    // The clip's own origin is added to the widget's centre: the spacer's 30 plus half of 200
    // gives 130, and half of 100 gives 50.
    const Vector2 origin = Vector2(0, 0).Transform(widget.GetClip().GetRenderMatrix());
    EXPECT_EQ(Vector2(0, 0).Transform(GetRecording(widget).GetRenderTransform()), origin + Vector2(130, 50));
}

TEST_F(ClipWidgetTest, EveryNewParentStopsAndReplaysTheClip)
{
    CClipWidget& widget = ShowClip("clip='box'");
    Advance(0);
    EXPECT_EQ(GetLayer(widget).GetTrackedSounds().size(), 1u) << "the chime of the start";
    // Five frames of 100 ms reach the middle of the one-second move from 0 to 100, hence x 50.
    for (int frame = 0; frame < 5; ++frame)
        Advance(100);
    EXPECT_FLOAT_EQ(GetLayer(widget).GetPosition().X, 50);
    m_Layers.Take();

    // Holds a reference, so that the widget outlives its removal from the first parent.
    const WidgetPtr kept(&widget);
    const auto other = MakeRef<CWidget>();
    ASSERT_TRUE(widget.GetParent()->RemoveChild(kept));
    Advance(0); // The window lets it go.
    ASSERT_EQ(widget.GetParent(), nullptr);
    widget.RemoveFlags(kWidgetClosed);
    // Drops the calls made by the removal, so that the Stop and Play below can come only from
    // AddChild.
    m_Layers.Take();
    other->AddChild(kept);
    EXPECT_THAT(m_Layers.Take(), testing::IsSupersetOf({"l Stop", "l Play"}));
    EXPECT_THAT(GetLayer(widget).GetTrackedSounds(), IsEmpty()) << "stopping ends the chime";

    // The new parent is not in the window, so the clock and the update are driven by hand. 10 ms
    // from the start give x 1; going on from the old place would give 51.
    m_Clock.AdvanceFrame(10);
    other->UpdateTree();
    EXPECT_FLOAT_EQ(GetLayer(widget).GetPosition().X, 1) << "from the start again";
    EXPECT_EQ(GetLayer(widget).GetTrackedSounds().size(), 1u) << "the chime again";
}

TEST_F(ClipWidgetTest, UpdatesButNeverDrawsItsChildren)
{
    CClipWidget& widget = ShowClip("clip='box'", "<image_widget image='photo'/>");
    const auto counting = MakeRef<CCountingWidget>();
    widget.AddChild(counting);

    Advance(100);
    Advance(100);
    EXPECT_EQ(counting->Updates, 2);
    EXPECT_THAT(DrawRects("photo"), IsEmpty());
}

TEST_F(ClipWidgetTest, ADisabledWidgetHoldsItsClip)
{
    CClipWidget& widget = ShowClip("clip='box'");
    Advance(200);
    // Read before the flag is set. A clip still running would add 30 to it in the next 300 ms.
    const float x = GetLayer(widget).GetPosition().X;
    widget.AddFlags(kWidgetDisabled);
    m_Layers.Take();
    Advance(300);
    EXPECT_THAT(m_Layers.Take(), IsEmpty());
    EXPECT_FLOAT_EQ(GetLayer(widget).GetPosition().X, x);
}

TEST_F(ClipWidgetTest, TheFactoryMakesBothKindsOfPlayerWidget)
{
    EXPECT_TRUE(CWidgetFactory::Instance().Has("clip_widget"));
    EXPECT_TRUE(CWidgetFactory::Instance().Has("flash_widget"));
    // The created widget lives only to the end of this statement, so the pointer is compared with
    // null and not kept.
    EXPECT_NE(dynamic_cast<CClipWidget*>(CWidgetFactory::Instance().Create("clip_widget").get()), nullptr);
}

} // namespace
} // namespace nf::gui
