/*
 * Checks how a clip object in a quest scene prepares, plays, saves, clones and answers hit tests.
 * Clips are declared from XML built in memory, a scene is made from plain object records, and the
 * clip object is then looked up in it by name. The fixture tests read a log of the calls that
 * reach the layers, so they can check order as well as results; the pixel tests at the end use
 * image layers and textures instead. Preparation is lazy: the first draw, the first update, a
 * loaded state or a pixel hit test brings it about, and several tests check that nothing earlier
 * did. Clips have to be declared before the scene that shows them is made.
 */
#include "engine/anim/ClipObject.h"
#include "engine/graphics/TextureAlphaMasks.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/quest/LevelKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/graphics/TextureBindumps.h"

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
using nf::test::XmlNode;
using testing::ElementsAre;
using namespace qe::test;
using Attributes = std::vector<std::pair<std::string, std::string>>;

/// A layer with keys at 0 and `last` ms, in play mode `mode` (0 once, 1 loop).
XmlNode Layer(const char* id, int last, int mode = 0)
{
    // The quad runs from -5 to 5 on both axes, so the layer is 10 x 10 around its position. Both
    // keys share these values and differ in time alone, which makes `last` the layer's length.
    const Attributes key = {{"p", "0 0"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}};
    Attributes first = key;
    first.insert(first.begin(), {"t", "0"});
    Attributes second = key;
    second.insert(second.begin(), {"t", std::to_string(last)});
    return XmlNode("image", {{"id", id}, {"vis", "true"}, {"at", std::to_string(mode)}},
                   {XmlNode("kp", first), XmlNode("kp", second)});
}

// Position is the centre, so an unrotated object of this size covers x 150 to 250 and y 75 to 125.
// The hit test points below rest on those numbers. Tests that load or search saved state pass a
// guid of their own, since records are matched by it.
Object MakeClip(const std::string& id, const std::string& clip, bool play, uint64_t guid = 0)
{
    Object object;
    object.Kind = QuestImage::Clip;
    object.Id = id;
    object.Guid = guid;
    object.Resource = clip;
    object.Tint = nf::Color();
    object.Position = {200, 100};
    object.Size = {100, 50};
    object.Play = play;
    return object;
}

/// The u32 that follows the last record of `guid` in the level's saved state (the object's state comes after its
/// depth); 0 when the state has none.
uint32_t SavedObjectWord(CLevel& level, uint64_t guid)
{
    CBinaryWriter writer;
    writer.Allocate(level.GetSaveSize());
    EXPECT_TRUE(level.SaveState(&writer));
    const uint8_t* bytes = writer.GetBuffer();
    uint32_t word = 0;
    // A record needs 8 bytes of guid and 4 of state, hence the 12. Adding to `at` instead of
    // subtracting from the length keeps the unsigned arithmetic from wrapping on a short buffer.
    // The scan goes byte by byte, as records need not be aligned, and runs on after a match so
    // that the last one wins.
    for (uint32_t at = 0; at + 12 <= writer.GetLength(); ++at)
        if (std::memcmp(bytes + at, &guid, 8) == 0)
            std::memcpy(&word, bytes + at + 8, 4);
    return word;
}

// Members are destroyed in reverse order, so the level goes first, while the maker, the layer
// recorder and the clock still exist.
class ClipObjects : public testing::Test
{
protected:
    // The clip gets the id "c" and a frame of 100 x 50, the same as the default object size, so
    // one unit on screen is one unit in the clip unless a test changes the size.
    void Declare(std::vector<XmlNode> layers)
    {
        nf::test::DeclareClips(
            {XmlNode("Clip", {{"id", "c"}, {"x", "0"}, {"y", "0"}, {"w", "100"}, {"h", "50"}}, std::move(layers))});
    }

    // One of the objects needs the id "clip". Each call replaces the level, so a reference from an
    // earlier call dangles afterwards. The log is emptied before returning, which leaves a test
    // with the calls it causes itself.
    CClipObject& Make(std::vector<Object> objects)
    {
        m_Level = m_Maker.MakeScene(std::move(objects));
        CClipObject* clip = m_Level->GetStartScene()->FindClip(nf::Name("clip"));
        m_Layers.Take();
        return *clip;
    }

    std::vector<int32_t> LayerTimes(const CClipObject& clip) const
    {
        std::vector<int32_t> times;
        for (const auto* layer : clip.GetClip().GetLayers())
            times.push_back(layer->GetTime());
        return times;
    }

    nf::test::CManualClock m_Clock;
    nf::test::CRecordingLayers m_Layers;
    CLevelMaker m_Maker;
    std::unique_ptr<CLevel> m_Level;
};

TEST_F(ClipObjects, APlayingClipJumpsSilentlyToTheEndOfItsOneShotLayersOnFirstUse)
{
    // The two one-shot layers end at 1000 and 2500, so the duration is 2500. The loop is longer at
    // 4000, which would show if it were counted.
    Declare({Layer("short", 1000), Layer("long", 2500), Layer("loop", 4000, 1)});
    CClipObject& clip = Make({MakeClip("clip", "c", true)});
    EXPECT_EQ(clip.GetType(), SceneObjectClip);
    EXPECT_EQ(clip.GetClipFlags(), CClipObject::ClipPlaying);
    EXPECT_EQ(clip.GetAnimationDuration(), 2500) << "the looping layer does not count";
    EXPECT_FALSE(clip.IsPrepared());

    nf::test::CRecordingRenderer renderer;
    clip.Draw(*renderer);
    EXPECT_TRUE(clip.IsPrepared());
    const std::vector<std::string> calls = m_Layers.Take();
    // Stops the test on a short log, because the slices below step 3 entries from the start and 6
    // from the end.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 3),
                ElementsAre("short SetMuted true", "long SetMuted true", "loop SetMuted true"))
        << "muted before the jump";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "short SetTime"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "long StopSounds"), 1);
    // The slice leaves out the last three entries, which come after the layers are unmuted.
    EXPECT_THAT(std::vector(calls.end() - 6, calls.end() - 3),
                ElementsAre("short SetMuted false", "long SetMuted false", "loop SetMuted false"))
        << "the sounds of the jump stopped, then the muted flag goes back";
    // Every layer gets the clip's duration as its time, not its own end: the short one goes past
    // 1000 and the loop stands inside its first round.
    EXPECT_THAT(LayerTimes(clip), ElementsAre(2500, 2500, 2500));
    EXPECT_FALSE(clip.GetClip().IsMuted());

    clip.Update();
    clip.Draw(*renderer);
    for (const std::string& call : m_Layers.Take())
        EXPECT_EQ(call.find("Seek"), std::string::npos) << "prepared once: " << call;
}

TEST_F(ClipObjects, AClipThatDoesNotPlayStaysAtTimeZeroAndIsNotUpdated)
{
    Declare({Layer("short", 1000)});
    CClipObject& clip = Make({MakeClip("clip", "c", false)});
    EXPECT_EQ(clip.GetAnimationDuration(), 1000);
    // Update prepares a stopped clip too, but neither the jump to the end nor the layer update
    // follows.
    clip.Update();
    EXPECT_TRUE(clip.IsPrepared());
    const std::vector<std::string> calls = m_Layers.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "short SetTime"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "short Update"), 0);
    EXPECT_THAT(LayerTimes(clip), ElementsAre(0));

    clip.Play();
    EXPECT_TRUE(clip.IsPlaying());
    // Playing by hand starts from the beginning: layers are stopped and silenced before they seek
    // and play. There is no muted jump to the end, unlike a clip whose record already plays.
    EXPECT_THAT(m_Layers.Take(), ElementsAre("short Stop", "short StopSounds", "short Seek", "short Play"));
    clip.Update();
    EXPECT_THAT(m_Layers.Take(), ElementsAre("short Update"));
    clip.Stop();
    EXPECT_FALSE(clip.IsPlaying());
}

TEST_F(ClipObjects, WithoutOneShotLayersTheDurationIsMinusOne)
{
    Declare({Layer("loop", 4000, 1)});
    CClipObject& clip = Make({MakeClip("clip", "c", true)});
    EXPECT_EQ(clip.GetAnimationDuration(), -1);
    clip.Update();
    // The clip plays, yet its time stays 0: -1 stands for "no one-shot layer" and must not be used
    // as a time to jump to.
    EXPECT_THAT(LayerTimes(clip), ElementsAre(0)) << "no jump for -1";
}

TEST_F(ClipObjects, ALoadedStateSetsThePlayBitAndPreparesTheClip)
{
    Declare({Layer("short", 1000), Layer("loop", 4000, 1)});
    struct Case
    {
        bool RecordPlays;
        uint32_t Saved;
        std::vector<int32_t> Times;
        bool Playing;
    };
    // The saved word wins over the record in both directions. The first case starts a clip whose
    // record is stopped and the second stops one whose record plays. A playing result puts both
    // layers at 1000, the length of the one-shot layer; a stopped one leaves them at 0.
    const Case cases[] = {
        {false, CClipObject::kSavedPlaying | ObjectHidden, {1000, 1000}, true},
        {true, ObjectHidden, {0, 0}, false},
        {true, CClipObject::kSavedPlaying, {1000, 1000}, true},
    };
    for (const Case& c : cases)
    {
        // Loading changes and prepares the object, so each case needs a new level.
        CClipObject& clip = Make({MakeClip("clip", "c", c.RecordPlays, 77)});
        EXPECT_EQ(clip.GetSavedFlags(), c.RecordPlays ? CClipObject::kSavedPlaying : 0u);
        // A state for another guid is refused and leaves the object untouched, so the load with
        // the right guid still starts from an unprepared clip.
        EXPECT_FALSE(clip.LoadState(78, c.Saved)) << "another guid";
        EXPECT_FALSE(clip.IsPrepared());
        EXPECT_TRUE(clip.LoadState(77, c.Saved));
        EXPECT_TRUE(clip.IsPrepared());
        EXPECT_EQ(clip.IsPlaying(), c.Playing);
        // The object flags are the low 16 bits of the saved word. The play bit lies above them, so
        // it must not turn up in GetFlags, while GetSavedFlags joins both again.
        EXPECT_EQ(clip.GetFlags(), c.Saved & 0xFFFF);
        EXPECT_EQ(clip.GetSavedFlags(), c.Saved);
        EXPECT_EQ(LayerTimes(clip), c.Times);
    }
}

TEST_F(ClipObjects, TheSavedGameCarriesThePlayBitThroughTheObjectsState)
{
    Declare({Layer("short", 1000)});
    CClipObject& playing = Make({MakeClip("clip", "c", true, 77)});
    playing.SetFlags(ObjectHidden);
    CBinaryWriter writer;
    writer.Allocate(playing.GetStateSize());
    // Saving through the base type shows that the play bit gets into the record without the caller
    // knowing that the object is a clip.
    const CSceneObject& object = playing;
    object.SaveState(writer);
    ASSERT_FALSE(writer.HasFailed());
    // Little endian: eight bytes of guid 77, then the state word. Its lowest byte holds the hidden
    // flag and its highest, 0x40, the play bit 0x40000000.
    const uint8_t expected[12] = {77, 0, 0, 0, 0, 0, 0, 0, ObjectHidden, 0, 0, 0x40};
    ASSERT_EQ(writer.GetLength(), sizeof expected);
    EXPECT_EQ(std::vector<uint8_t>(writer.GetBuffer(), writer.GetBuffer() + 12),
              std::vector<uint8_t>(std::begin(expected), std::end(expected)));

    // This destroys the first level, so `playing` and `object` must not be used from here on; the
    // writer still holds the bytes. The new clip has the same guid, as the record would be refused
    // otherwise, and is stopped, so that playing can come from the record alone.
    CClipObject& stopped = Make({MakeClip("clip", "c", false, 77)});
    CBinaryReader reader(writer.GetBuffer(), writer.GetLength());
    CSceneObject& target = stopped;
    EXPECT_TRUE(target.LoadState(reader));
    EXPECT_TRUE(stopped.IsPlaying());
    EXPECT_TRUE(stopped.IsPrepared());
    EXPECT_EQ(stopped.GetFlags(), ObjectHidden);

    // Eight bytes hold the guid but nothing of the state word after it.
    CBinaryReader cut(writer.GetBuffer(), 8);
    EXPECT_FALSE(target.LoadState(cut)) << "a cut record";
}

TEST_F(ClipObjects, TheLevelsSavedStateCarriesThePlayBit)
{
    Declare({Layer("short", 1000)});
    Object still = MakeClip("still", "c", false, 78);
    // The whole level is read back below, so the returned clip is not needed. The guids differ to
    // let the search tell the two records apart.
    Make({MakeClip("clip", "c", true, 77), still});
    // Neither object is hidden, so the word is the play bit alone.
    EXPECT_EQ(SavedObjectWord(*m_Level, 77), 0x40000000u);
    EXPECT_EQ(SavedObjectWord(*m_Level, 78), 0u);
}

TEST_F(ClipObjects, ClonesCopyTheClipAndTheFlags)
{
    Declare({Layer("short", 1000)});
    CClipObject& clip = Make({MakeClip("clip", "c", true)});
    // Prepares the clip first, so the clone is taken from one already in use.
    clip.Update();
    const std::unique_ptr<CSceneObject> copy = clip.Clone();
    auto& clone = static_cast<CClipObject&>(*copy);
    EXPECT_EQ(clone.GetClipFlags(), clip.GetClipFlags());
    // Different layer pointers mean that the clone owns its layers and does not share the playback
    // state of the source.
    EXPECT_NE(clone.GetClip().GetLayers()[0], clip.GetClip().GetLayers()[0]);
    clone.SetPosition(5, 6);
    EXPECT_EQ(clone.GetPosition(), Vector2(5, 6));
    EXPECT_EQ(clip.GetPosition(), Vector2(200, 100));
}

TEST_F(ClipObjects, TheRectangleHitTestTurnsAndScalesThePointIntoTheDeclaredFrame)
{
    Declare({Layer("short", 1000)});
    Object rotated = MakeClip("clip", "c", false);
    struct Case
    {
        Vector2 Size;
        float Angle;
        Point P;
        bool Hit;
    };
    // The offset from the centre is turned back, scaled to the 100 x 50 frame and moved by half of
    // it. At twice the size, (101, 51) is off by (-99, -49), which halves to (-49.5, -24.5) and
    // lands at (0.5, 0.5), inside; (99, 100) lands at x -0.5, outside. After a quarter turn the
    // width runs down the screen, so 49 down fits in 50 but 26 across exceeds 25. A zero width or
    // height misses even at the centre, where scaling would divide by zero.
    const Case cases[] = {
        {{100, 50}, 0, {150, 75}, true}, // the top-left corner
        {{100, 50}, 0, {149, 75}, false},
        {{100, 50}, 0, {249, 124}, true},
        {{100, 50}, 0, {250, 100}, false}, // the right edge is outside
        {{200, 100}, 0, {101, 51}, true},  // twice the size
        {{200, 100}, 0, {99, 100}, false},
        {{100, 50}, std::numbers::pi_v<float> / 2, {200 + 24, 100 + 49}, true},
        {{100, 50}, std::numbers::pi_v<float> / 2, {200 + 26, 100}, false},
        {{100, 50}, 0.008f, {249, 124}, true}, // below half a degree: not turned
        {{0, 50}, 0, {200, 100}, false},
        {{100, 0}, 0, {200, 100}, false},
    };
    for (const Case& c : cases)
    {
        rotated.Size = c.Size;
        rotated.Angle = c.Angle;
        CClipObject& clip = Make({rotated});
        EXPECT_EQ(clip.HitTest(c.P), c.Hit) << c.Size.X << " " << c.Angle << " " << c.P.X << "," << c.P.Y;
        EXPECT_FALSE(clip.IsPrepared()) << "without use_alpha no setup";
    }
}

TEST_F(ClipObjects, AnUndeclaredClipDrawsNothingAndIsNeverHit)
{
    CClipObject& clip = Make({MakeClip("clip", "nothing", true)});
    EXPECT_TRUE(clip.GetClip().GetLayers().empty());
    // The point is the centre of a 100 x 50 object, so the miss comes from the clip having no
    // declaration, not from the rectangle.
    EXPECT_FALSE(clip.HitTest({200, 100}));
    EXPECT_EQ(clip.GetAnimationDuration(), -1);
}

TEST_F(ClipObjects, TypedLookupsGiveTheFallbackForOtherKindsAndMissingNames)
{
    Declare({Layer("short", 1000)});
    Object image = MakeImage("image", "none", {}, {});
    Make({MakeClip("clip", "c", true), image});
    const CScene& scene = *m_Level->GetStartScene();
    CSceneObject* found = nullptr;
    EXPECT_TRUE(scene.TryFindClip(nf::Name("clip"), &found));
    EXPECT_EQ(found->GetType(), SceneObjectClip);
    EXPECT_NE(found, m_Level->GetFallbackObjects().GetClip());
    // The first name exists but belongs to an image, the second does not exist. `found` still
    // holds the real clip from the lookup above, so the check also shows that a failed lookup
    // overwrites it with the fallback.
    for (const char* name : {"image", "missing"})
    {
        EXPECT_FALSE(scene.TryFindClip(nf::Name(name), &found)) << name;
        EXPECT_EQ(found, m_Level->GetFallbackObjects().GetClip()) << name;
    }
    // Created after the TryFindClip calls, so the one expected entry belongs to FindClip, which
    // reports the wrong kind.
    nf::test::CLogCapture log;
    EXPECT_EQ(scene.FindClip(nf::Name("image")), m_Level->GetFallbackObjects().GetClip());
    EXPECT_EQ(log.Count("Type: 'Clip'"), 1);
}

TEST(ClipPixels, UseAlphaHitsOnlyTheOpaquePixelsOfImageLayers)
{
    nf::test::CManualClock clock;
    nf::test::CRecordingRenderer renderer;
    // Both images are white and differ in the alpha byte alone, so a different answer can only
    // come from alpha.
    nf::test::DeclareImage("solid", 10, 10, 0xFFFFFFFF);
    nf::test::DeclareImage("clear", 10, 10, 0x00FFFFFF);
    nf::test::BuildTextures();
    // An image layer of 10 x 10 centred at (50, 25) of a clip 100 x 50.
    const auto layer = [](const char* id, const char* image) {
        return XmlNode("image", {{"id", id}, {"vis", "true"}, {"i_id", image}},
                       {XmlNode("kp", {{"t", "0"}, {"p", "50 25"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}})});
    };
    nf::test::DeclareClips({XmlNode("Clip", {{"id", "solid"}, {"w", "100"}, {"h", "50"}}, {layer("a", "solid")}),
                            XmlNode("Clip", {{"id", "clear"}, {"w", "100"}, {"h", "50"}}, {layer("a", "clear")})});
    CLevelMaker maker;
    struct Case
    {
        const char* Clip;
        bool UseAlpha;
        Point P;
        bool Hit;
    };
    // Screen (200, 100) is clip point (50, 25), the middle of the image. Screen (160, 80) is (10,
    // 5), inside the clip's frame but outside the image, which covers 45 to 55 by 20 to 30; it is
    // a hit only when the rectangle alone decides.
    const Case cases[] = {
        {"solid", true, {200, 100}, true},  {"solid", true, {160, 80}, false},  {"solid", false, {160, 80}, true},
        {"clear", true, {200, 100}, false}, {"clear", false, {200, 100}, true},
    };
    for (const Case& c : cases)
    {
        Object object = MakeClip("clip", c.Clip, false);
        object.UseAlpha = c.UseAlpha;
        const std::unique_ptr<CLevel> level = maker.MakeScene({object});
        CClipObject* clip = level->GetStartScene()->FindClip(nf::Name("clip"));
        EXPECT_EQ(clip->HitTest(c.P), c.Hit) << c.Clip << " " << c.UseAlpha << " " << c.P.X << "," << c.P.Y;
        EXPECT_EQ(clip->IsPrepared(), c.UseAlpha) << "only a pixel test prepares";
    }

    // Loaded alpha masks answer in place of the pixels: here they call the clear image opaque and the solid one clear.
    auto& masks = nf::graphics::CTextureAlphaMasks::Instance();
    // The loaded masks refer to these bytes instead of copying them, so the vector has to live
    // until Release.
    const std::vector<uint8_t> file =
        nf::test::MakeAlphaMasksBindump({nf::test::MakeAlphaMask("clear", nf::test::ImageBuffer(10, 10, 0xFFFFFFFF)),
                                         nf::test::MakeAlphaMask("solid", nf::test::ImageBuffer(10, 10, 0))});
    ASSERT_TRUE(masks.LoadFromMemory(file)); // kept in place
    for (const char* name : {"clear", "solid"})
    {
        Object object = MakeClip("clip", name, false);
        object.UseAlpha = true;
        const std::unique_ptr<CLevel> level = maker.MakeScene({object});
        EXPECT_EQ(level->GetStartScene()->FindClip(nf::Name("clip"))->HitTest({200, 100}),
                  std::string_view(name) == "clear")
            << name;
    }
    // The masks are a process-wide instance: left loaded, they would outlive `file` and go on
    // answering for images in later tests.
    masks.Release();
}

TEST(ClipPixels, UseAlphaCarriesThePointIntoNestedClipViews)
{
    nf::test::CManualClock clock;
    nf::test::CRecordingRenderer renderer;
    nf::test::DeclareImage("solid", 10, 10, 0xFFFFFFFF);
    nf::test::BuildTextures();
    // "inner", 20 x 20, is opaque on its left half only. "outer" (100 x 50) shows it centred at (50, 25) in a view of
    // `side` x `side`, so at twice its size for 40.
    const auto key = [](const char* p, const char* quad) {
        return XmlNode("kp", {{"t", "0"}, {"p", p}, {"c", "-1"}, {"py", quad}});
    };
    const auto outer = [&](const char* id, const char* quad) {
        return XmlNode(
            "Clip", {{"id", id}, {"w", "100"}, {"h", "50"}},
            {XmlNode("clip", {{"id", "view"}, {"vis", "true"}, {"clip_id", "inner"}}, {key("50 25", quad)})});
    };
    // The image's quad is 10 x 20 around (5, 10), so it fills x 0 to 10 of the inner clip over its
    // full height and leaves 10 to 20 empty.
    nf::test::DeclareClips({XmlNode("Clip", {{"id", "inner"}, {"w", "20"}, {"h", "20"}},
                                    {XmlNode("image", {{"id", "left"}, {"vis", "true"}, {"i_id", "solid"}},
                                             {key("5 10", "-5 -10 5 -10 5 10 -5 10")})}),
                            outer("same", "-10 -10 10 -10 10 10 -10 10"),
                            outer("double", "-20 -20 20 -20 20 20 -20 20")});
    CLevelMaker maker;
    struct Case
    {
        const char* Clip;
        bool UseAlpha;
        int X; ///< Along the middle row of the clip object, which is centred at (200, 100).
        bool Hit;
    };
    // X less 150 is the outer clip's x. The view is centred at 50, so it starts at 40 for "same"
    // and at 30 for "double". For "double" at 185 that gives 35, 5 into the view, and half of it,
    // 2.5, in the inner clip. At 175 the point is 25, before the view starts.
    const Case cases[] = {
        {"same", true, 195, true},    // inner (5, 10): its opaque half
        {"same", true, 205, false},   // inner (15, 10): inside the view, but clear
        {"same", true, 185, false},   // outside the view
        {"same", false, 185, true},   // the rectangle alone
        {"double", true, 185, true},  // inner (2.5, 10): the view scales the point down
        {"double", true, 195, true},  // inner (7.5, 10)
        {"double", true, 205, false}, // inner (12.5, 10)
        {"double", true, 175, false}, // outside the view
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Clip) + " at " + std::to_string(c.X) + (c.UseAlpha ? " with alpha" : ""));
        Object object = MakeClip("clip", c.Clip, false);
        object.UseAlpha = c.UseAlpha;
        const std::unique_ptr<CLevel> level = maker.MakeScene({object});
        CClipObject* clip = level->GetStartScene()->FindClip(nf::Name("clip"));
        // Without the view layer the cases that expect a miss would pass for the wrong reason.
        ASSERT_EQ(clip->GetClip().GetLayers().size(), 1u);
        EXPECT_EQ(clip->HitTest({c.X, 100}), c.Hit);
    }
}

} // namespace
} // namespace qe
