/*
 * Checks how a video object keeps its player, the running playback, apart from its play bit, the
 * state that is saved and that decides whether entering the scene starts it. Scene entry and exit,
 * play and stop, end of playback, loading and cloning each change the two in their own way.
 * Further tests cover hit testing and drawing with scale, turn and mirroring, first by recorded
 * vertices and then by rendered pixels. The last group drives clips and videos through script
 * commands. Time comes from a manual clock, so a test has to advance it and then update the object
 * or command.
 */
#include "quest/VideoObject.h"
#include "engine/video/Video.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/CommandRegistry.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "tests/quest/LevelKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/ScriptImageWriter.h"
#include "tools/theora/TheoraWriter.h"

#include <gmock/gmock.h>

#include <cstring>
#include <numbers>

namespace qe
{
namespace
{

using nf::Point;
using nf::Vector2;
using nf::test::QuestImage;
using testing::ElementsAre;
using namespace qe::test;

/// 64 x 32 pixels, 10 frames at 25 a second: 400 ms. The noise makes the file long enough for its duration to be
/// measured.
void WriteVideo(const std::string& path)
{
    nf::tools::TheoraOptions options;
    options.Width = 64;
    options.Height = 32;
    options.FrameCount = 10;
    options.Noise = 40;
    options.Quality = 63;
    nf::test::WriteFile(path, nf::tools::EncodeTheora(options));
}

Object MakeVideo(const std::string& id, bool play, bool loop, uint64_t guid = 0)
{
    // The position is the centre: 200, 100 with a size of 64 x 32 covers x from 168 to 231 and y
    // from 84 to 115. The size equals the file's own, so the video is drawn unscaled.
    Object object;
    object.Kind = QuestImage::Video;
    object.Id = id;
    object.Guid = guid;
    object.Resource = "a.ogv";
    object.Tint = nf::Color(0xFFFFFFFF);
    object.Position = {200, 100};
    object.Size = {64, 32};
    object.Play = play;
    object.Loop = loop;
    return object;
}

/// The u32 that follows the last record of `guid` in the level's saved state (the object's state comes after its
/// depth); 0 when the state has none.
uint32_t SavedObjectWord(CLevel& level, uint64_t guid)
{
    CBinaryWriter writer;
    // The writer gets its whole buffer up front, in the size the level asks for.
    writer.Allocate(level.GetSaveSize());
    EXPECT_TRUE(level.SaveState(&writer));
    const uint8_t* bytes = writer.GetBuffer();
    uint32_t word = 0;
    // Compares raw bytes at each offset, without knowing the layout, so the guid has to be one
    // that does not turn up elsewhere by chance. The bound leaves room for the 8 bytes of the guid
    // and the 4 of the word. The loop does not stop at a match, which is how the last one wins.
    for (uint32_t at = 0; at + 12 <= writer.GetLength(); ++at)
        if (std::memcmp(bytes + at, &guid, 8) == 0)
            std::memcpy(&word, bytes + at + 8, 4);
    return word;
}

class VideoObjects : public testing::Test
{
protected:
    // The file has to exist before a test makes a scene that plays it.
    VideoObjects() { WriteVideo("a.ogv"); }

    CScene& Make(std::vector<Object> objects)
    {
        // Replaces the level of an earlier call, so scenes and videos taken from that one are gone
        // after this line.
        m_Level = m_Maker.MakeScene(std::move(objects));
        return *m_Level->GetStartScene();
    }

    nf::test::CManualClock m_Clock;
    nf::test::CRecordingRenderer m_Renderer;
    CLevelMaker m_Maker;
    // Declared last and so destroyed first, while the maker, renderer and clock still exist.
    std::unique_ptr<CLevel> m_Level;
};

TEST_F(VideoObjects, PlayAndStopAcrossTheScenesEntryAndExit)
{
    // Each step: 'e' enter, 'l' leave, 'm' leave for a miniscene (videos go on), 'p' play, 's' stop; then whether
    // a player exists and whether the play bit is set.
    struct Case
    {
        bool Play;
        bool Loop;
        const char* Steps;
        std::vector<std::pair<bool, bool>> After;
    };
    // The rows follow from a few rules. Entering creates a player if the play bit is set. A full
    // leave drops the player, and clears the bit unless the video loops. Leaving for a miniscene
    // changes nothing. PlayFromStart creates a player but sets the bit just for a looping video,
    // and Stop clears both. So "ple" on a video that does not loop gives a player without the bit,
    // then neither, and the second entry starts nothing.
    const Case cases[] = {
        {false, false, "el", {{false, false}, {false, false}}},
        {true, false, "elel", {{true, true}, {false, false}, {false, false}, {false, false}}},
        {true, true, "elel", {{true, true}, {false, true}, {true, true}, {false, true}}},
        {true, false, "eme", {{true, true}, {true, true}, {true, true}}},
        {false, true, "pse", {{true, true}, {false, false}, {false, false}}},
        {false, true, "ple", {{true, true}, {false, true}, {true, true}}},
        {false, false, "ple", {{true, false}, {false, false}, {false, false}}},
        {true, true, "es", {{true, true}, {false, false}}},
    };
    for (const Case& c : cases)
    {
        CScene& scene = Make({MakeVideo("video", c.Play, c.Loop)});
        CVideoObject* video = scene.FindVideo(nf::Name("video"));
        ASSERT_EQ(video->GetType(), SceneObjectVideo);
        EXPECT_FALSE(video->HasPlayer()) << "no player before the scene is entered";
        EXPECT_EQ(video->IsLooping(), c.Loop);
        std::vector<std::pair<bool, bool>> after;
        for (const char* step = c.Steps; *step; ++step)
        {
            // The result is recorded after each step, so After needs exactly one pair for each
            // letter.
            switch (*step)
            {
            case 'e':
                scene.OnEnter();
                break;
            case 'l':
                scene.OnLeave(true);
                break;
            case 'm':
                scene.OnLeave(false);
                break;
            case 'p':
                video->PlayFromStart();
                break;
            case 's':
                video->Stop();
                break;
            }
            after.emplace_back(video->HasPlayer(), video->IsPlayFlagSet());
        }
        EXPECT_EQ(after, c.After) << c.Play << c.Loop << " " << c.Steps;
    }
}

TEST_F(VideoObjects, AMinisceneShownOverTheSceneLeavesItsVideosRunning)
{
    // The same rules, now driven by the view, which enters and leaves the scenes itself. The video
    // does not loop, so a full leave would show at once as a lost play bit.
    m_Level = m_Maker.Make({"level",
                            {MakeScene("S", {MakeVideo("video", true, false, 9)}), MakeScene("Mini", {}, SceneMini, 2),
                             MakeScene("Hall", {}, 0, 3)}});
    CScene& scene = *m_Level->GetScene(0);
    CVideoObject* video = scene.FindVideo(nf::Name("video"));
    CSceneView view;
    view.SetScene(&scene);
    ASSERT_TRUE(video->HasPlayer());
    view.SetScene(m_Level->GetScene(1));
    EXPECT_TRUE(video->HasPlayer()) << "the miniscene lies over the scene";
    EXPECT_TRUE(video->IsPlayFlagSet());
    // Returning from the miniscene enters the scene again, with the player still there. The step
    // to the hall is then a real change of scene.
    view.SetScene(&scene);
    view.SetScene(m_Level->GetScene(2));
    EXPECT_FALSE(video->HasPlayer()) << "another scene replaces it";
    EXPECT_FALSE(video->IsPlayFlagSet());
}

TEST_F(VideoObjects, AnEndedVideoLosesItsPlayerButPlaysOnUntilItsSceneIsLeft)
{
    CScene& scene = Make({MakeVideo("video", true, false, 9), MakeVideo("loop", true, true, 10)});
    CVideoObject* video = scene.FindVideo(nf::Name("video"));
    CVideoObject* loop = scene.FindVideo(nf::Name("loop"));
    scene.OnEnter();
    EXPECT_EQ(video->GetDuration(), 400);
    // 30 frames of 40 ms are 1200 ms, three times the length of the video, so the looping one has
    // to start over more than once.
    for (int frame = 0; frame < 30; ++frame)
    {
        m_Clock.AdvanceFrame(40);
        video->Update();
        loop->Update();
    }
    EXPECT_FALSE(video->HasPlayer());
    // The duration is that of the player, so it falls to 0 together with it.
    EXPECT_EQ(video->GetDuration(), 0);
    EXPECT_TRUE(video->IsPlayFlagSet());
    EXPECT_EQ(video->GetSavedFlags(), CVideoObject::kSavedPlaying) << "an ended video saves as playing";
    EXPECT_TRUE(loop->HasPlayer()) << "a looping one goes on";
    scene.OnLeave(true);
    // Leaving clears the bit of the ended video, so it would not play again after a reload, while
    // the looping one keeps its bit and would.
    EXPECT_EQ(video->GetSavedFlags(), 0u);
    EXPECT_EQ(loop->GetSavedFlags(), CVideoObject::kSavedPlaying);
}

TEST_F(VideoObjects, ALoadedStateSetsThePlayBitAndLeavesThePlayerAlone)
{
    CScene& scene = Make({MakeVideo("video", false, false, 9)});
    CVideoObject* video = scene.FindVideo(nf::Name("video"));
    // The state names guid 8 and the video has 9, so it is refused.
    EXPECT_FALSE(video->LoadState(8, CVideoObject::kSavedPlaying));
    EXPECT_TRUE(video->LoadState(9, CVideoObject::kSavedPlaying | ObjectHidden));
    EXPECT_TRUE(video->IsPlayFlagSet());
    EXPECT_FALSE(video->HasPlayer());
    // The saved word mixes the object's flags with the play bit. Loading has to take them apart,
    // or the play bit would show up among the flags.
    EXPECT_EQ(video->GetFlags(), ObjectHidden);
    scene.OnEnter();
    EXPECT_TRUE(video->HasPlayer()) << "a saved playing video plays when its scene is entered";
    // Clearing the bit does not stop a player that is running; only the next entry would take
    // notice of it.
    EXPECT_TRUE(video->LoadState(9, 0));
    EXPECT_FALSE(video->IsPlayFlagSet());
    EXPECT_TRUE(video->HasPlayer());
}

TEST_F(VideoObjects, TheLevelsSavedStateCarriesThePlayBit)
{
    Make({MakeVideo("video", true, false, 77), MakeVideo("still", false, false, 78)});
    // The scene has not been entered, so the bit comes from the record alone. The exact match also
    // shows that no other flag is saved with it.
    EXPECT_EQ(SavedObjectWord(*m_Level, 77), CVideoObject::kSavedPlaying);
    EXPECT_EQ(SavedObjectWord(*m_Level, 78), 0u);
}

TEST_F(VideoObjects, HitsOnlyWithAPlayerInsideItsTurnedAndScaledFrame)
{
    struct Case
    {
        Vector2 Size;
        float Angle;
        bool FlipH;
        Point P;
        bool Hit;
    };
    const float quarter = std::numbers::pi_v<float> / 2;
    // With the centre at 200, 100 the plain frame includes 168 and 231 but not 232. Doubled, it
    // starts at 136, 68. A quarter turn swaps the sides: 32 wide and 64 high, from 184 to 216
    // across and from 68 to 132 down, so 215, 131 lies inside and 217 outside.
    const Case cases[] = {
        {{64, 32}, 0, false, {168, 84}, true},
        {{64, 32}, 0, false, {167, 84}, false},
        {{64, 32}, 0, false, {231, 115}, true},
        {{64, 32}, 0, false, {232, 100}, false},
        {{128, 64}, 0, false, {137, 69}, true},
        {{128, 64}, 0, false, {135, 100}, false},
        {{64, 32}, quarter, false, {200 + 15, 100 + 31}, true},
        {{64, 32}, quarter, false, {200 + 17, 100}, false},
        {{64, 32}, 0, true, {168, 84}, true}, // mirroring does not apply
    };
    for (const Case& c : cases)
    {
        Object object = MakeVideo("video", true, false);
        object.Size = c.Size;
        object.Angle = c.Angle;
        object.FlipH = c.FlipH;
        CScene& scene = Make({object});
        CVideoObject* video = scene.FindVideo(nf::Name("video"));
        // Tried first with the same point, so a hit after the entry can only come from the player.
        EXPECT_FALSE(video->HitTest(c.P)) << "no player, no hit";
        scene.OnEnter();
        EXPECT_EQ(video->HitTest(c.P), c.Hit) << c.Size.X << " " << c.Angle << " " << c.P.X << "," << c.P.Y;
    }
}

TEST_F(VideoObjects, DrawsMirroredAndTurnedAboutItsCentre)
{
    struct Case
    {
        bool FlipH;
        bool FlipV;
        float Angle;
        nf::RectF Bounds;
    };
    // Mirroring keeps the bounds, and the quarter turn makes them 32 x 64 about the same centre.
    // Bounds alone cannot show a mirrored picture, hence the corners collected below.
    const Case cases[] = {
        {false, false, 0, {168, 84, 64, 32}},
        {true, false, 0, {168, 84, 64, 32}},
        {false, true, 0, {168, 84, 64, 32}},
        {true, false, std::numbers::pi_v<float> / 2, {184, 68, 32, 64}},
    };
    std::vector<std::vector<float>> firstCorners;
    for (const Case& c : cases)
    {
        Object object = MakeVideo("video", true, false);
        object.FlipH = c.FlipH;
        object.FlipV = c.FlipV;
        object.Angle = c.Angle;
        CScene& scene = Make({object});
        CVideoObject* video = scene.FindVideo(nf::Name("video"));
        // Throws away whatever was recorded before, so the check below sees this one draw.
        m_Renderer.TakeVertices();
        video->Draw(*m_Renderer);
        EXPECT_TRUE(m_Renderer.TakeVertices().empty()) << "nothing without a player";
        scene.OnEnter();
        video->Draw(*m_Renderer);
        const std::vector<nf::RectF> rects = m_Renderer.TakeRects();
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_NEAR(rects[0].X, c.Bounds.X, 0.01);
        EXPECT_NEAR(rects[0].Y, c.Bounds.Y, 0.01);
        EXPECT_NEAR(rects[0].Width, c.Bounds.Width, 0.01);
        EXPECT_NEAR(rects[0].Height, c.Bounds.Height, 0.01);
        // Drawn a second time, because the first drawing has already been taken as rectangles.
        video->Draw(*m_Renderer);
        const nf::graphics::VertexList vertices = m_Renderer.TakeVertices();
        ASSERT_FALSE(vertices.empty());
        // Where the texture's top-left corner lands.
        for (const auto& vertex : vertices)
        {
            if (vertex.U == 0 && vertex.V == 0)
                firstCorners.push_back({std::round(vertex.X), std::round(vertex.Y)});
        }
    }
    // One corner for each case, in order. Mirroring comes before the turn: mirrored in x, the
    // corner lies at +32, −16 from the centre, and a quarter turn takes that to +16, +32, which is
    // 216, 132. The other order would put it elsewhere. A missing or doubled corner also fails, as
    // four entries are expected.
    EXPECT_THAT(firstCorners, ElementsAre(std::vector<float>{168, 84}, std::vector<float>{232, 84},
                                          std::vector<float>{168, 116}, std::vector<float>{216, 132}));
}

TEST(VideoPictures, MirroredAndTurnedVideosShowTheirBrightCornerWhereExpected)
{
    nf::test::CManualClock clock;
    nf::test::COffscreenRenderer renderer(400, 200);
    // 64 x 32, white in the top-left 16 x 16 of every frame, black elsewhere.
    nf::tools::TheoraOptions options;
    options.Width = 64;
    options.Height = 32;
    options.Noise = 0;
    options.Quality = 63;
    // The picture does not depend on the frame number, so it does not matter which frame is on
    // show when the test draws. 235 is white in the limited range that video uses for brightness.
    nf::test::WriteFile("corner.ogv", nf::tools::EncodeTheora(options, [](int, nf::tools::YuvPicture& picture) {
                            for (int y = 0; y < 16; ++y)
                            {
                                for (int x = 0; x < 16; ++x)
                                    picture.LumaAt(x, y) = 235;
                            }
                        }));
    struct Case
    {
        bool FlipH;
        bool FlipV;
        float Angle;
        float X;
        Point Bright; ///< Inside the white corner as drawn.
        Point Dark;   ///< Inside the black part.
    };
    // The centres are far enough apart that the frames do not overlap. In the first case the frame
    // covers 18 to 82 across and 84 to 116 down, and its white corner 18 to 34 and 84 to 100. In
    // the last one the corner ends up at 330 to 346 and 116 to 132. The points keep some distance
    // from the edges, where white and black may blend.
    const Case cases[] = {
        {false, false, 0, 50, {24, 92}, {72, 108}},                               // plain: top left
        {true, false, 0, 140, {164, 92}, {116, 108}},                             // mirrored in x: top right
        {false, true, 0, 230, {206, 108}, {254, 92}},                             // mirrored in y: bottom left
        {true, false, std::numbers::pi_v<float> / 2, 330, {342, 124}, {318, 76}}, // and turned a quarter
    };
    std::vector<Object> objects;
    for (const Case& c : cases)
    {
        Object object = MakeVideo("v" + std::to_string(objects.size()), true, true);
        object.Resource = "corner.ogv";
        object.Position = {c.X, 100};
        object.FlipH = c.FlipH;
        object.FlipV = c.FlipV;
        object.Angle = c.Angle;
        objects.push_back(object);
    }
    CLevelMaker maker;
    const std::unique_ptr<CLevel> level = maker.MakeScene(objects);
    CScene& scene = *level->GetStartScene();
    scene.OnEnter();
    scene.Update();
    // A colour that is neither white nor black, so a video that draws nothing fails both checks.
    renderer->Clear(nf::Color(0xFF336699));
    for (const auto& object : scene.GetObjects())
        object->Draw(*renderer);
    const nf::test::Frame frame = renderer.ReadFrame();
    frame.Keep("video-mirrored-turned");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.X);
        // The tolerance of 24 allows for lossy compression and colour conversion.
        EXPECT_TRUE(nf::test::IsNearColor(frame.At(c.Bright.X, c.Bright.Y), 0xFFFFFFFF, 24));
        EXPECT_TRUE(nf::test::IsNearColor(frame.At(c.Dark.X, c.Dark.Y), 0xFF000000, 24));
    }
}

TEST_F(VideoObjects, ClonesHaveNoPlayerAndLookupsFallBack)
{
    CScene& scene = Make(
        {MakeVideo("video", true, true), MakeImage("image", "none", {}, {}),
         MakeGroup("g", {MakeVideo("child", true, false), MakeGroup("deep", {MakeVideo("deeper", true, false)})})});
    scene.OnEnter();
    CVideoObject* video = scene.FindVideo(nf::Name("video"));
    const std::unique_ptr<CSceneObject> clone = video->Clone();
    // The cast relies on Clone giving an object of the same type. The copy takes over the play bit
    // and the position but needs a player of its own, which PlayFromStart then creates.
    auto& copy = static_cast<CVideoObject&>(*clone);
    EXPECT_FALSE(copy.HasPlayer());
    EXPECT_TRUE(copy.IsPlayFlagSet());
    EXPECT_EQ(copy.GetPosition(), Vector2(200, 100));
    copy.PlayFromStart();
    EXPECT_TRUE(copy.HasPlayer());

    CSceneObject* found = nullptr;
    // An object of another type counts as not found. The out parameter still receives the level's
    // fallback video, so a caller that ignores the result has an object to work with.
    EXPECT_FALSE(scene.TryFindVideo(nf::Name("image"), &found));
    EXPECT_EQ(found, m_Level->GetFallbackObjects().GetVideo());
    // Set up after the call above, so the one message counted belongs to FindVideo.
    nf::test::CLogCapture log;
    EXPECT_EQ(scene.FindVideo(nf::Name("missing")), m_Level->GetFallbackObjects().GetVideo());
    EXPECT_EQ(log.Count("Type: 'Video'"), 1);
    m_Level->GetFallbackObjects().GetVideo()->PlayFromStart();
    EXPECT_FALSE(m_Level->GetFallbackObjects().GetVideo()->HasPlayer()) << "without a record no player";

    // The casts to group and video follow the order in which the groups were filled: the child
    // first, then the inner group.
    const auto& group = static_cast<const CGroupObject&>(*scene.FindObject(nf::Name("g")));
    EXPECT_TRUE(static_cast<const CVideoObject&>(*group.GetChildren()[0]).HasPlayer()) << "a group's video plays";
    const auto& deep = static_cast<const CGroupObject&>(*group.GetChildren()[1]);
    EXPECT_FALSE(static_cast<const CVideoObject&>(*deep.GetChildren()[0]).HasPlayer()) << "one group level only";
}

// Adds a scene with a clip, a plain video and a looping one, and the means to run commands on
// them. A command acts when it is created; the later updates just decide when it is finished.
class ObjectCommands : public VideoObjects
{
protected:
    ObjectCommands()
    {
        // A clip whose one-shot layer lasts 300 ms.
        const std::vector<std::pair<std::string, std::string>> key = {
            {"p", "0 0"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}};
        // Both key frames share their attributes and differ in the time put in front, 0 and 300,
        // which gives the clip its length.
        auto first = key;
        first.insert(first.begin(), {"t", "0"});
        auto last = key;
        last.insert(last.begin(), {"t", "300"});
        // Comes before the scene is made, since the clip object below names this clip as its
        // resource.
        nf::test::DeclareClips(
            {nf::test::XmlNode("Clip", {{"id", "c"}, {"w", "100"}, {"h", "50"}},
                               {nf::test::XmlNode("image", {{"id", "a"}, {"vis", "true"}, {"at", "0"}},
                                                  {nf::test::XmlNode("kp", first), nf::test::XmlNode("kp", last)})})});
        Object clip;
        clip.Kind = QuestImage::Clip;
        clip.Id = "clip";
        clip.Resource = "c";
        clip.Tint = nf::Color(0xFFFFFFFF);
        clip.Size = {100, 50};
        m_Scene = &Make({clip, MakeVideo("video", false, false), MakeVideo("loop", false, true)});
        m_Clock.AdvanceFrame(0);
    }

    std::unique_ptr<CCommandBase> Create(const nf::test::ScriptImage::Command& tree)
    {
        // The node view holds nothing but a pointer into these bytes, so they are kept in the
        // fixture and outlive the commands a test creates from them.
        m_Trees.push_back(std::make_unique<std::vector<uint8_t>>(nf::test::WriteCommandTree(tree).Bytes));
        return CCommandRegistry::Instance().Create(CommandNodeView(m_Trees.back()->data()), m_Scene, nullptr);
    }

    int RunToEnd(CCommandBase& command, int frameMs)
    {
        int elapsed = 0;
        // Returns the time used, a multiple of the frame time, or −1 if the command is still
        // running after more than 10 seconds, so a command that does not end fails the test
        // instead of hanging it. A command that is finished from the start gives 0.
        while (!command.IsFinished() && elapsed <= 10000)
        {
            // The clock moves before the update, so the command sees the time of the new frame.
            m_Clock.AdvanceFrame(frameMs);
            command.Update();
            elapsed += frameMs;
        }
        return command.IsFinished() ? elapsed : -1;
    }

    nf::test::CRecordingLayers m_Layers;
    CScene* m_Scene = nullptr;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_Trees;
};

TEST_F(ObjectCommands, PlayAnimationRestartsAClipAndWaitsItsLength)
{
    CClipObject* clip = m_Scene->FindClip(nf::Name("clip"));
    clip->Update();
    // Moves the clip away from its start and leaves it stopped, so both the restart and the full
    // wait can be seen.
    clip->SetTime(200);
    EXPECT_FALSE(clip->IsPlaying());
    const auto play = Create(nf::test::MakeCommand("play_animation", {{"", "clip"}}));
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_EQ(clip->GetClip().GetLayers()[0]->GetTime(), 0) << "restarted";
    EXPECT_EQ(RunToEnd(*play, 100), 300);
    const auto given = Create(nf::test::MakeCommand("play_animation", {{"", "clip"}, {"", "50"}}));
    // A second argument replaces the clip's own length. With frames of 20 ms the 50 ms are reached
    // in the third frame, hence 60.
    EXPECT_EQ(RunToEnd(*given, 20), 60);
}

TEST_F(ObjectCommands, PlayAnimationStartsAVideoAndStopVideoStopsIt)
{
    CVideoObject* video = m_Scene->FindVideo(nf::Name("video"));
    CVideoObject* loop = m_Scene->FindVideo(nf::Name("loop"));
    const auto play = Create(nf::test::MakeCommand("play_animation", {{"", "video"}}));
    EXPECT_TRUE(video->HasPlayer());
    EXPECT_FALSE(video->IsPlayFlagSet()) << "a video that does not loop is not marked";
    // RunToEnd updates the command and not the video, so the video keeps its player here even
    // though its time is over.
    EXPECT_EQ(RunToEnd(*play, 100), 400) << "the video's length";

    // A looping video has no end to wait for. The command is destroyed at the end of this
    // statement, and the checks below show that the playback does not depend on it.
    EXPECT_TRUE(Create(nf::test::MakeCommand("play_animation", {{"", "loop"}}))->IsFinished())
        << "a looping video finishes the command at once";
    EXPECT_TRUE(loop->HasPlayer());
    EXPECT_TRUE(loop->IsPlayFlagSet());

    nf::test::CLogCapture log;
    EXPECT_TRUE(Create(nf::test::MakeCommand("stop_video", {{"", "loop"}}))->IsFinished());
    EXPECT_FALSE(loop->HasPlayer());
    EXPECT_FALSE(loop->IsPlayFlagSet());
    // A clip and a name that does not exist are both ignored: the command finishes and logs no
    // error.
    for (const char* other : {"clip", "missing"})
        EXPECT_TRUE(Create(nf::test::MakeCommand("stop_video", {{"", other}}))->IsFinished());
    EXPECT_TRUE(Create(nf::test::MakeCommand("stop_video", {{"", "video"}, {"", "x"}}))->IsFinished());
    // The player still left from the first command makes this check meaningful, as a stop would
    // have removed it.
    EXPECT_TRUE(video->HasPlayer()) << "two arguments stop nothing";
    EXPECT_EQ(log.Count("caption: Error"), 0) << "a quiet lookup";
}

} // namespace
} // namespace qe
