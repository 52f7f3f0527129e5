/*
 * Checks how one layer of a clip turns time into a pose, key events and sounds, and how playing,
 * pausing, stopping and seeking act on its clock. The base fixture declares a clip of one layer
 * from XML nodes, loads it and attaches a log that stamps events with the layer time. Tests then
 * advance a manual clock in frames or set the time directly, and compare position, clock and log.
 * Tests of paths, colour and transforms declare their clip themselves, without that log. A derived
 * fixture adds tones and a loopback output for the sounds.
 */
#include "engine/anim/ClipObject.h"

#include "engine/anim/Clip.h"
#include "engine/core/TimeManager.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

namespace nf::misc
{
namespace
{

using test::XmlNode;
using Attributes = std::vector<std::pair<std::string, std::string>>;

/// A key at x; it blends towards the next unless told otherwise.
XmlNode Key(int time, float x, bool interpolate = true, Attributes more = {})
{
    // The common attributes go in front and those of the caller follow. y is fixed at 0, so a test
    // has only x to compare: Key(500, 50) gives t="500" and p="50.000000 0".
    more.insert(more.begin(), {{"t", std::to_string(time)},
                               {"p", std::to_string(x) + " 0"},
                               {"itpl", interpolate ? "true" : "false"},
                               {"c", "-1"}});
    return XmlNode("kp", std::move(more));
}

// An event names its time in "k" where a pose key uses "t", and it stands beside the pose keys as
// another child of the layer.
XmlNode Event(int time, const char* name)
{
    return XmlNode("kpid", {{"k", std::to_string(time)}, {"id", name}});
}

/// Notes the key events with the layer time at which they came.
class CEventLog final : public anim::CClipObject::KeyEventListener
{
public:
    explicit CEventLog(const anim::CClipObject& layer) : m_Layer(layer) {}
    void OnKeyEvent(const Name& event) override
    {
        // The stamp is the layer's clock during the call, not the event's own time: an event at 0
        // that is reached by a first frame of 100 ms is logged as "@100".
        m_Events.push_back(std::string(event.GetView()) + "@" + std::to_string(m_Layer.GetTime()));
    }
    // Empties the log as it returns it, so each expectation sees just the events since the last
    // Take.
    std::vector<std::string> Take() { return std::exchange(m_Events, {}); }

private:
    // A plain reference, so a log must be used only while its layer lives; Declare makes a new log
    // for the layer of each load.
    const anim::CClipObject& m_Layer;
    std::vector<std::string> m_Events;
};

/// One clip "c" of one layer "l", played on the manual clock.
class ClipLayer : public testing::Test
{
protected:
    void Declare(std::vector<XmlNode> children, Attributes layer = {})
    {
        layer.insert(layer.begin(), {{"id", "l"}, {"vis", "true"}});
        test::DeclareClips(XmlNode("Clip", {{"id", "c"}, {"w", "100"}, {"h", "100"}},
                                   {XmlNode("image", std::move(layer), std::move(children))}));
        // A failing ASSERT leaves Declare only, and the calling test goes on with whatever was
        // loaded.
        ASSERT_TRUE(m_Clip.Load("c", true));
        ASSERT_EQ(m_Clip.GetLayers().size(), 1u);
        // Attached after loading, so the log starts empty; emplace also replaces the log of an
        // earlier Declare, which refers to an earlier layer.
        m_Events.emplace(GetLayer());
        GetLayer().SetKeyEventListener(&*m_Events);
    }

    // The index is not checked, so a clip with at least one layer must have been loaded.
    anim::CClipObject& GetLayer() { return *m_Clip.GetLayers()[0]; }
    test::CRecordingLayer& GetRecording() { return test::CRecordingLayers::Get(&GetLayer()); }
    float GetX() { return GetLayer().GetPosition().X; }

    /// Lets the time pass in frames of at most 100 ms, updating the clip after each.
    void Run(int milliseconds)
    {
        for (; milliseconds > 0; milliseconds -= 100)
        {
            // Run(250) makes frames of 100, 100 and 50 ms. Zero or a negative time makes no frame
            // at all.
            m_Clock.AdvanceFrame(std::min(milliseconds, 100));
            m_Clip.Update();
        }
    }

    /// Runs to the time of the layer's clock.
    void RunTo(int time) { Run(time - GetLayer().GetTime()); }

    // Members are destroyed in reverse order, so the clip and its layers go before the recording
    // layers and the clock they were made with.
    test::CManualClock m_Clock;
    test::CRecordingLayers m_Layers;
    CClip m_Clip;
    std::optional<CEventLog> m_Events;
};

// One timeline with the x expected at some times. The times must rise within a row, because RunTo
// only moves forward.
struct PoseRow
{
    const char* Case;
    std::vector<XmlNode> Keys;
    Attributes Layer;
    std::vector<std::pair<int, float>> TimesAndX;
};

TEST_F(ClipLayer, ShowsThePoseOfItsTimeline)
{
    // The cycle lasts 1000 ms here. A loop takes the remainder: 2300 is 300 into the third cycle,
    // so x is 30. A ping-pong runs back after 1000: 1300 shows the pose of 2000 - 1300 = 700, and
    // 2600 that of 600. Reversed, 100 shows the pose of 1000 - 100 = 900.
    const PoseRow rows[] = {
        {"a held key jumps at the next",
         {Key(0, 0, false), Key(1000, 100)},
         {},
         {{0, 0}, {500, 0}, {900, 0}, {1000, 100}, {1500, 100}}},
        {"a blended key moves evenly", {Key(0, 0), Key(1000, 100)}, {}, {{300, 30}, {1000, 100}, {2000, 100}}},
        {"loop",
         {Key(0, 0), Key(500, 50), Key(1000, 100)},
         {{"at", "1"}},
         {{700, 70}, {2300, 30}, {3900, 90}, {4000, 0}}},
        {"ping-pong", {Key(0, 0), Key(1000, 100)}, {{"at", "2"}}, {{1300, 70}, {2000, 0}, {2600, 60}}},
        {"reverse once", {Key(0, 0), Key(1000, 100)}, {{"ad", "1"}}, {{100, 90}, {300, 70}, {1000, 0}, {1400, 0}}},
        {"reverse loop", {Key(0, 0), Key(1000, 100)}, {{"at", "1"}, {"ad", "1"}}, {{200, 80}, {1300, 70}}},
        {"play modes beyond 2 are ignored", {Key(0, 0), Key(1000, 100)}, {{"at", "7"}, {"ad", "3"}}, {{1500, 100}}},
    };
    for (const PoseRow& row : rows)
    {
        SCOPED_TRACE(row.Case);
        // Each row loads the clip anew, which puts the clock back to 0 before the first RunTo.
        Declare(row.Keys, row.Layer);
        for (const auto& [time, x] : row.TimesAndX)
        {
            RunTo(time);
            EXPECT_NEAR(GetX(), x, 0.01) << "at " << time;
        }
    }
}

TEST_F(ClipLayer, MapsItsClockOntoTheKeyTimeline)
{
    // Played once, the key time stops at the last key. A loop at a whole number of cycles reports
    // the end of the cycle: 2000 gives 1000, not 0, although the pose test above expects the first
    // key's x at 4000. A ping-pong at 2000 is back at 0. Reversed, its 1300 is first folded to 700
    // and then mirrored to 1000 - 700 = 300.
    const struct
    {
        Attributes Layer;
        int Time;
        int KeyTime;
    } rows[] = {
        {{}, 1500, 1000},
        {{{"ad", "1"}}, 300, 700},
        {{{"at", "1"}}, 2300, 300},
        {{{"at", "1"}}, 2000, 1000},
        {{{"at", "2"}}, 1300, 700},
        {{{"at", "2"}}, 2000, 0},
        {{{"at", "2"}, {"ad", "1"}}, 1300, 300},
    };
    for (const auto& row : rows)
    {
        Declare({Key(0, 0), Key(1000, 100)}, row.Layer);
        GetLayer().SetTime(row.Time, false, {});
        EXPECT_EQ(GetLayer().GetKeyTime(), row.KeyTime) << row.Time;
    }
    // Checked for the last row, a ping-pong: its duration counts the way there and back, twice the
    // 1000 ms of the keys.
    EXPECT_EQ(GetLayer().GetDuration(), 2000);
}

TEST_F(ClipLayer, ALoopFiresEachKeyOncePerCycle)
{
    Declare({Key(0, 0), Key(500, 50), Key(1000, 100), Event(500, "half")}, {{"at", "1"}});
    // Frames of 100 ms land exactly on 500, 1500 and 2500, so the stamps equal the times at which
    // the event falls due.
    Run(2600);
    EXPECT_THAT(m_Events->Take(), testing::ElementsAre("half@500", "half@1500", "half@2500"));
}

TEST_F(ClipLayer, TheFirstUpdateFiresTheKeysOfTime0)
{
    Declare({Key(0, 0), Key(1000, 100), Event(0, "start"), Event(1000, "end")});
    EXPECT_THAT(m_Events->Take(), testing::IsEmpty()) << "loading shows the pose only";
    // The first frame runs from 0 to 100 and has to count its own start, or an event at 0 would be
    // skipped. The stamp is the end of the frame.
    Run(100);
    EXPECT_THAT(m_Events->Take(), testing::ElementsAre("start@100"));
    // These frames end at 200 up to 1100. The one that reaches 1000 fires the event, and the frame
    // after it must not fire it again.
    Run(1000);
    EXPECT_THAT(m_Events->Take(), testing::ElementsAre("end@1000"));
}

TEST_F(ClipLayer, SeekFiresOnlyTheKeysAtItsTimeAndSetTimeAllPassed)
{
    Declare({Key(0, 0), Key(100, 10), Key(200, 20), Key(300, 30), Event(0, "a"), Event(100, "b"), Event(200, "c")});
    // Jumping from 0 to 200 passes "a" and "b" without firing them; only the event exactly at the
    // target comes.
    m_Clip.Seek(200);
    EXPECT_THAT(m_Events->Take(), testing::ElementsAre("c@200"));
    // No event lies at 150, and going back over "c" does not repeat it.
    m_Clip.Seek(150);
    EXPECT_THAT(m_Events->Take(), testing::IsEmpty());

    // Declared again so that the clock is at 0 and the log is empty before the same jump is made
    // with SetTime.
    Declare({Key(0, 0), Key(100, 10), Key(200, 20), Key(300, 30), Event(0, "a"), Event(100, "b"), Event(200, "c")});
    m_Clip.SetTime(200);
    // The stamps all read 200: the clock already has its new time when the passed events are
    // fired, in the order of the timeline.
    EXPECT_THAT(m_Events->Take(), testing::ElementsAre("a@200", "b@200", "c@200"));
    EXPECT_NEAR(GetX(), 20, 0.01);
}

TEST_F(ClipLayer, PauseHoldsTheClockAndStopSendsItBackTo0)
{
    Declare({Key(0, 0), Key(1000, 100)});
    Run(300);
    m_Clip.Pause();
    // Time that passes during the pause must not be caught up later: after Play the clock goes
    // from 300 to 500, not to 1000.
    Run(500);
    EXPECT_EQ(GetLayer().GetTime(), 300);
    EXPECT_EQ(GetLayer().GetState(), anim::CClipObject::Paused);
    m_Clip.Play();
    Run(200);
    EXPECT_EQ(GetLayer().GetTime(), 500);
    EXPECT_NEAR(GetX(), 50, 0.01);
    m_Clip.Stop();
    EXPECT_EQ(GetLayer().GetTime(), 0);
    // A stopped layer ignores the frames, so the next Play begins at 0 and 400 ms later x is 40.
    Run(300);
    EXPECT_EQ(GetLayer().GetTime(), 0);
    m_Clip.Play();
    Run(400);
    EXPECT_NEAR(GetX(), 40, 0.01);
}

TEST_F(ClipLayer, StoppedPastTheLastKeyItShowsThatKeyWithoutControlFlags)
{
    // Each key has its own control flags, 5 and 6, so that the test can tell which key they came
    // from; the flip is set on the last key only.
    Declare({Key(0, 0, true, {{"cf", "5"}}), Key(1000, 100, true, {{"cf", "6"}, {"fl", "1"}})});
    // The layer is stopped first, so that its time comes only from the SetTime calls below.
    m_Clip.Stop();
    GetLayer().SetTime(1000, true, {});
    EXPECT_EQ(GetLayer().GetControlFlags(), 6);
    // Past the last key, its position and flip remain while its control flags drop to 0. Exactly
    // at 1000 they still apply.
    GetLayer().SetTime(1500, true, {});
    EXPECT_NEAR(GetX(), 100, 0.01);
    EXPECT_EQ(GetLayer().GetControlFlags(), 0);
    EXPECT_EQ(GetLayer().GetFlip(), 1);
    GetLayer().SetTime(0, true, {});
    EXPECT_EQ(GetLayer().GetControlFlags(), 5);
}

TEST_F(ClipLayer, AKeyWithoutColourMakesTheLayerTransparent)
{
    // Built by hand because Key() writes a colour into each key. The layer itself has "c" and
    // "py", but the key has neither, and the layer's values must not stand in for the missing
    // ones.
    test::DeclareClips(XmlNode("Clip", {{"id", "c"}, {"w", "1"}, {"h", "1"}},
                               {XmlNode("image", {{"id", "l"}, {"vis", "true"}, {"c", "-1"}, {"py", "0 0 4 0 4 4 0 4"}},
                                        {XmlNode("kp", {{"t", "0"}})})}));
    ASSERT_TRUE(m_Clip.Load("c", true));
    EXPECT_EQ(GetLayer().GetColor(), Color(0, 0, 0, 0));
    EXPECT_EQ(GetLayer().GetQuad(), Quad());
}

// Timelines that the compiler keeps although they make no sense.

TEST_F(ClipLayer, TwoKeysOfOneTimeShowTheLaterWhenStopped)
{
    // At 500 the blend starts from the later key: 50 + 0.5 * (100 - 50) = 75. Starting from the
    // earlier one it would give 50.
    Declare({Key(0, 0), Key(0, 50), Key(1000, 100)});
    EXPECT_NEAR(GetX(), 50, 0.01);
    m_Clip.Stop();
    GetLayer().SetTime(500, true, {});
    EXPECT_NEAR(GetX(), 75, 0.01);
}

TEST_F(ClipLayer, ACycleOfNoLengthShowsItsFirstKey)
{
    // A loop cannot take a remainder by a length of 0, so such timelines have to fall back to one
    // pose. The first key is the first in the list, not the earliest: in the third row that is the
    // key of 500, with x 10.
    const struct
    {
        const char* Case;
        std::vector<XmlNode> Keys;
        Attributes Layer;
    } rows[] = {
        {"a loop whose last key is at 0", {Key(0, 10), Key(0, 20)}, {{"at", "1"}}},
        {"a ping-pong whose last key is at 0", {Key(0, 10), Key(0, 20)}, {{"at", "2"}}},
        {"a loop of keys out of order", {Key(500, 10), Key(100, 20)}, {{"at", "1"}}},
        {"a ping-pong of negative keys", {Key(-500, 10), Key(-100, 20)}, {{"at", "2"}, {"ad", "1"}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Case);
        Declare(row.Keys, row.Layer);
        Run(1500);
        EXPECT_NEAR(GetX(), 10, 0.01);
    }
}

TEST_F(ClipLayer, ANegativeTimeHoldsTheFirstKey)
{
    for (const char* direction : {"0", "1"})
    {
        // Reversed, a run begins at the last key, so before time 0 the layer holds x 110 instead
        // of 10.
        Declare({Key(0, 10), Key(1000, 110), Event(0, "start")}, {{"at", "1"}, {"ad", direction}});
        m_Clip.Seek(-500);
        // The direction is a character pointer; comparing it with a std::string compares the text
        // and not the addresses.
        EXPECT_NEAR(GetX(), direction == std::string("0") ? 10 : 110, 0.01);
        // From -500 the frames end at -400, -300 and so on up to 100. One lands exactly on 0,
        // which is why the event is stamped 0.
        Run(600);
        // Forward the walk starts at the key of time 0; backward it reaches it only at 1000.
        if (direction == std::string("0"))
            EXPECT_THAT(m_Events->Take(), testing::ElementsAre("start@0"));
        else
            EXPECT_THAT(m_Events->Take(), testing::IsEmpty());
    }
}

TEST_F(ClipLayer, KeysOfExtremeTimesNeitherOverflowNorHang)
{
    // The span from the first key to the last is 4294967295 ms, more than a 32-bit int can hold,
    // and a ping-pong needs twice that. No pose is compared: what counts is that the calls return.
    Declare({Key(INT32_MIN, 0), Key(0, 1), Key(INT32_MAX, 2)}, {{"at", "2"}});
    Run(300);
    m_Clip.Seek(INT32_MAX);
    m_Clip.SetTime(INT32_MIN);
    m_Clip.Update();
    // With a cycle of 1 ms each frame covers 100 cycles. 2000 is a whole number of them, so the
    // key time is that of the last key, 1.
    Declare({Key(0, 0), Key(1, 1)}, {{"at", "1"}});
    Run(2000);
    EXPECT_EQ(GetLayer().GetKeyTime(), 1);
}

TEST_F(ClipLayer, AJumpOverManyCyclesWalksOnlyTheLastOnes)
{
    for (const char* mode : {"1", "2"})
    {
        SCOPED_TRACE(mode);
        Declare({Key(0, 0), Key(10, 100), Event(10, "end"), Event(0, "start")}, {{"at", mode}});
        Run(100);
        // Drops the events of the first 100 ms, so that the next count covers the jump alone.
        m_Events->Take();
        // A loop here lasts 10 ms and a ping-pong 20 ms. The remainder is 3 for both, so x is 30
        // in either mode.
        m_Clip.SetTime(1'000'000'003);
        const size_t fired = m_Events->Take().size();
        EXPECT_GT(fired, 0u);
        // Two events per cycle for at most 66 cycles. Walking the whole jump would fire about a
        // hundred million events or more.
        EXPECT_LE(fired, 2 * 66u);
        EXPECT_NEAR(GetX(), 30, 0.01);
        Run(100);
        // In 100 ms the loop makes 10 cycles and the ping-pong 5, each firing "start" and "end"
        // once: 20 and 10. Normal walking must go on after the shortened jump.
        EXPECT_EQ(m_Events->Take().size(), mode == std::string("1") ? 20u : 10u);
    }
}

// Paths and transforms.

TEST_F(ClipLayer, ASnappedLayerFollowsItsPath)
{
    // The points are fractions of the rectangle in "py", which is 100 wide and centred at (50, 0),
    // so the line runs from x 0 to x 100 at y 0. Place 0.25 is x 25 and 0.75 is x 75.
    const XmlNode path(
        "path", {{"id", "line"}, {"closed", "0"}, {"p", "50 0"}, {"py", "-50 -1 50 -1 50 1 -50 1"}},
        {XmlNode("p", {{"a", "0 0.5"}, {"p1", "0.3333 0.5"}}), XmlNode("p", {{"a", "1 0.5"}, {"p2", "0.6667 0.5"}})});
    const XmlNode layer(
        "image", {{"id", "l"}, {"vis", "true"}, {"path", "line"}, {"snap", "true"}},
        {XmlNode("kp", {{"t", "0"}, {"k", "0.25"}, {"itpl", "true"}}), XmlNode("kp", {{"t", "1000"}, {"k", "0.75"}})});
    test::DeclareClips(XmlNode("Clip", {{"id", "c"}, {"w", "100"}, {"h", "100"}}, {path, layer}));
    ASSERT_TRUE(m_Clip.Load("c", true));
    // The layer must refer to the path object that this clip owns, not just to an equal one.
    ASSERT_EQ(GetLayer().GetPath(), m_Clip.FindPath("line"));
    EXPECT_NEAR(GetX(), 25, 0.5);
    Run(500);
    EXPECT_NEAR(GetX(), 50, 0.5);
    EXPECT_NEAR(GetLayer().GetPosition().Y, 0, 0.01);
    // Placing a snapped layer moves it onto the path.
    GetLayer().PlaceAt({80, 40});
    // The point (80, 40) lies off the line: its x is kept, its y becomes 0, and the captured pose
    // stores the place 80 / 100 = 0.8.
    EXPECT_NEAR(GetX(), 80, 0.5);
    EXPECT_NEAR(GetLayer().GetPosition().Y, 0, 0.01);
    EXPECT_NEAR(GetLayer().CapturePose().PathPlace, 0.8f, 0.01);
}

TEST_F(ClipLayer, AClosedPathIsFollowedTheShortWayRound)
{
    // A square with corners at 50 either side of the origin. The places of its corners are 0 at
    // the top left, 0.25 top right, 0.5 bottom right and 0.75 bottom left.
    const XmlNode path("path", {{"id", "ring"}, {"closed", "1"}, {"py", "-50 -50 50 -50 50 50 -50 50"}},
                       {XmlNode("p", {{"a", "0 0"}, {"p1", "0 0"}, {"p2", "0 0"}}),
                        XmlNode("p", {{"a", "1 0"}, {"p1", "1 0"}, {"p2", "1 0"}}),
                        XmlNode("p", {{"a", "1 1"}, {"p1", "1 1"}, {"p2", "1 1"}}),
                        XmlNode("p", {{"a", "0 1"}, {"p1", "0 1"}, {"p2", "0 1"}})});
    struct Row
    {
        const char* From;
        const char* To;
        Vector2 Halfway;
    };
    // The ring starts at the top-left corner and passes the bottom-right one at 0.5.
    const Row rows[] = {
        {"0.9", "1.1", {-50, -50}},   // forward through the start to 0.1
        {"0.25", "0.75", {-50, -50}}, // half the ring either way: the tie goes backward, through the start
        {"0.75", "0.25", {50, 50}},   // and backward from 0.75 passes 0.5
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.From) + " to " + row.To);
        const XmlNode layer("image", {{"id", "l"}, {"vis", "true"}, {"path", "ring"}, {"snap", "true"}},
                            {XmlNode("kp", {{"t", "0"}, {"k", row.From}, {"itpl", "true"}}),
                             XmlNode("kp", {{"t", "1000"}, {"k", row.To}})});
        test::DeclareClips(XmlNode("Clip", {{"id", "c"}, {"w", "100"}, {"h", "100"}}, {path, layer}));
        ASSERT_TRUE(m_Clip.Load("c", true));
        // Halfway between the two keys, where the two ways round the ring are furthest apart and
        // easy to tell from each other.
        Run(500);
        EXPECT_NEAR(GetX(), row.Halfway.X, 0.5);
        EXPECT_NEAR(GetLayer().GetPosition().Y, row.Halfway.Y, 0.5);
    }
}

TEST_F(ClipLayer, AnAbsoluteTransformMovesScalesAndTurnsTheKeys)
{
    test::DeclareClips(XmlNode(
        "Clip", {{"id", "c"}, {"w", "100"}, {"h", "50"}, {"absolute_transform", "true"}},
        {XmlNode("image", {{"id", "l"}, {"vis", "true"}},
                 {XmlNode("kp", {{"t", "0"}, {"p", "60 25"}, {"py", "-1 -2 1 -2 1 2 -1 2"}, {"a", "1.5707964"}})})}));
    ASSERT_TRUE(m_Clip.Load("c", true));
    m_Clip.SetSize({200, 50});
    m_Clip.SetPosition({1000, 500});
    m_Clip.SetAngle(0.25f);
    // Seeking computes the pose again from the key, under the size, position and angle just set.
    m_Clip.Seek(0);
    const ClipTransform transform = m_Clip.GetTransform();
    EXPECT_EQ(transform.Origin, Vector2(-50, -25));
    EXPECT_EQ(transform.Scale, Vector2(2, 1));
    // The key lies 10 right of the clip's centre (50, 25). Doubling the width makes that 20; the
    // offset is then turned, and moved to the clip's position.
    const Vector2 expected = RotatePoint({20, 0}, 0.25f) + Vector2(1000, 500);
    EXPECT_NEAR(GetX(), expected.X, 0.01);
    EXPECT_NEAR(GetLayer().GetPosition().Y, expected.Y, 0.01);
    EXPECT_FLOAT_EQ(GetLayer().GetAngle(), 1.5707964f + 0.25f);
    // The quad is scaled in the key's own turned frame: the key's height lies along the clip's width.
    const Quad quad = GetLayer().GetQuad();
    // The key's quad reaches 1 across and 2 down from its centre. Only the 2 is doubled, to 4,
    // because the key is turned by a quarter.
    EXPECT_NEAR(quad.GetCorner(0).X, -1, 1e-4);
    EXPECT_NEAR(quad.GetCorner(0).Y, -4, 1e-4);
    EXPECT_NEAR(quad.GetCorner(2).X, 1, 1e-4);
    EXPECT_NEAR(quad.GetCorner(2).Y, 4, 1e-4);
}

// Sounds.

class ClipLayerSounds : public ClipLayer
{
protected:
    ClipLayerSounds()
    {
        // 3 and 10 are seconds: at 5 s the short tone is over, the long one is half done, and the
        // endless one is 2 s into its second round.
        test::WriteTone("short.ogg", 3);
        test::WriteTone("long.ogg", 10);
        test::WriteFile("properties/sounds.xml", R"(<?xml version="1.0"?><sounds>
            <sound id="short" file="short.ogg"/><sound id="long" file="long.ogg"/>
            <sound id="endless" file="short.ogg" repeat="-1"/></sounds>)");
        sound::CSoundDeclarations declarations;
        // EXPECT, since ASSERT returns from its function and cannot be used in a constructor.
        EXPECT_TRUE(declarations.Load());
        m_Audio.LoadDeclarations(declarations.GetImage());
    }

    void DeclareSound(const char* name)
    {
        // The timeline of 20 s is longer than either tone, so the layer does not reach its last
        // key while a sound is tested.
        Declare({Key(0, 0), Key(20000, 100), XmlNode("sd", {{"k", "0"}, {"id", name}})});
    }

    /// The position of the layer's one sound in ms; -1 when it tracks none.
    double GetSoundPosition()
    {
        const std::vector<sound::SoundHandle> sounds = GetLayer().GetTrackedSounds();
        // More than one tracked sound also gives -1, so a sound started twice fails the position
        // checks.
        return sounds.size() == 1 ? m_Audio.GetSoundPosition(sounds[0]) : -1;
    }

    // Members are built before the constructor body runs, so the output exists by the time the
    // declarations are loaded.
    test::CLoopbackOutput m_Output;
    sound::CAudioManager& m_Audio = sound::CAudioManager::Instance();
};

TEST_F(ClipLayerSounds, ASoundReachedLateStartsWhereItWouldBeByNow)
{
    DeclareSound("long");
    // One single frame of 5 s. Run would cut it into frames of 100 ms and reach the sound key in
    // the first of them, without any delay.
    m_Clock.AdvanceFrame(5000);
    m_Clip.Update();
    EXPECT_NEAR(GetSoundPosition(), 5000, 50);
    m_Output.Render(20);
    EXPECT_EQ(m_Audio.GetPlayingCount(), 1);
}

TEST_F(ClipLayerSounds, ASoundThatWouldHaveEndedIsNotStarted)
{
    // The tone lasts 3 s and its key is reached 5 s late, so nothing of it is left to play.
    DeclareSound("short");
    m_Clock.AdvanceFrame(5000);
    m_Clip.Update();
    EXPECT_THAT(GetLayer().GetTrackedSounds(), testing::IsEmpty());
    m_Audio.Update();
    EXPECT_EQ(m_Audio.GetPlayingCount(), 0);

    // Once the type's duration is known the sound is not even asked for.
    DeclareSound("short");
    m_Clock.AdvanceFrame(5000);
    m_Clip.Update();
    EXPECT_EQ(m_Audio.GetPlayingCount(), 0);
}

TEST_F(ClipLayerSounds, AnEndlessSoundReachedLateGoesOnInItsLoop)
{
    DeclareSound("endless");
    m_Clock.AdvanceFrame(5000);
    m_Clip.Update();
    // 5000 ms less one full round of 3000 leaves 2000.
    EXPECT_NEAR(GetSoundPosition(), 2000, 50);
}

TEST_F(ClipLayerSounds, MutingSilencesTheTrackedSoundsAndStartsNoOther)
{
    DeclareSound("long");
    Run(100);
    // at() throws when nothing is tracked, which fails the test here instead of reading past the
    // end.
    const sound::SoundHandle handle = GetLayer().GetTrackedSounds().at(0);
    m_Clip.SetMuted(true);
    // The handle is still tracked and only its volume drops, so unmuting can bring the same sound
    // back at the volume of its type.
    EXPECT_EQ(m_Audio.GetSoundVolume(handle), 0);
    m_Clip.SetMuted(false);
    EXPECT_EQ(m_Audio.GetSoundVolume(handle), m_Audio.GetSoundTypeVolume(handle));

    DeclareSound("long");
    // Muted before the first frame, so the layer passes the sound key at 0 while silent and must
    // not start it.
    m_Clip.SetMuted(true);
    Run(100);
    EXPECT_THAT(GetLayer().GetTrackedSounds(), testing::IsEmpty());
}

TEST_F(ClipLayerSounds, PausingPausesTheSoundsAndStoppingEndsThem)
{
    DeclareSound("long");
    Run(100);
    const sound::SoundHandle handle = GetLayer().GetTrackedSounds().at(0);
    m_Clip.Pause();
    const double paused = m_Audio.GetSoundPosition(handle);
    // The output goes on rendering during the pause, so a sound that was not paused would move on
    // from the noted position.
    m_Output.Render(200);
    EXPECT_NEAR(m_Audio.GetSoundPosition(handle), paused, 1);
    // Resumed first, so that Stop is tried on a playing layer.
    m_Clip.Play();
    m_Clip.Stop();
    EXPECT_THAT(GetLayer().GetTrackedSounds(), testing::IsEmpty());
    // The manager is updated before it is asked whether the stopped sound still plays.
    m_Audio.Update();
    EXPECT_FALSE(m_Audio.IsPlaying(handle));
}

TEST_F(ClipLayerSounds, ACopiedLayerLeavesTheSoundsWithTheOriginal)
{
    DeclareSound("long");
    Run(100);
    {
        // The copy lives in its own block, so its destructor has run before the last check:
        // neither copying nor destroying it may take the sound from the original.
        const CClip copy(m_Clip);
        EXPECT_THAT(copy.GetLayers()[0]->GetTrackedSounds(), testing::IsEmpty());
    }
    EXPECT_EQ(GetLayer().GetTrackedSounds().size(), 1u);
}

} // namespace
} // namespace nf::misc
