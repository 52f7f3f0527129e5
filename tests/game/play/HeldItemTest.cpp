/*
 * Exercises an object carried on the pointer: taking and releasing it, saving and loading its
 * record, and drawing it. A shared fixture declares a clip, builds a one-room quest and starts it,
 * and each test looks objects up by name and checks their hidden flag, the cursor state and the
 * bytes written. Records are compared byte for byte with ones built by hand, so the saved layout
 * is pinned as well as the round trip. A derived fixture adds a fake pointer and a recording
 * renderer for positions, and the last test reads back real pixels.
 */
#include "game/play/HeldItem.h"

#include "engine/gui/CursorManager.h"
#include "game/frontend/ProfileManager.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/play/RecordBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using nf::test::XmlNode;
using test::CMinigameHarness;
using test::CMinigameQuest;

// The scene object flag that a hiding take sets and a release clears; the tests read it directly
// to tell hidden objects from shown ones.
constexpr uint16_t kHidden = 2;

void DeclareTorchClip()
{
    // A single key at time 0 is enough, as the tests need one layer that renders and no movement.
    const std::vector<std::pair<std::string, std::string>> key = {
        {"t", "0"}, {"p", "0 0"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}};
    // The 30 by 60 size matches the clip object placed in the quest, and the drawing test relies
    // on it when it takes (15, 30) as the clip's centre.
    nf::test::DeclareClips(
        {XmlNode("Clip", {{"id", "torch"}, {"x", "0"}, {"y", "0"}, {"w", "30"}, {"h", "60"}},
                 {XmlNode("image", {{"id", "flame"}, {"vis", "true"}, {"at", "0"}}, {XmlNode("kp", key)})})});
}

/// A room with every kind of visual: an image, a clip, a group with and one without "__inv", and an area.
CMinigameQuest HeldQuest()
{
    // Sizes and names matter to later tests: the candle's 40 by 20 gives the half extents 20 and
    // 10 in the drawing checks, and its colour is the one looked for in the rendered picture.
    CMinigameQuest quest;
    quest.Image("candle", {300, 200}, {40, 20}, 0xFFFFCC00)
        .Clip("torch", "torch", {600, 400}, {30, 60})
        .BeginGroup("box")
        .Image("__inv", {100, 100}, {16, 16}, 0xFF0000FF)
        .Image("lid", {100, 90}, {30, 10})
        .EndGroup()
        .BeginGroup("crate")
        .Image("plank", {700, 100}, {30, 10})
        .EndGroup()
        .Area("spot", {10, 10, 20, 20});
    return quest;
}

// Starts a fresh level for each test, so flags left on an object by one test don't reach the next.
// Objects returned by Find belong to that level.
class HeldItems : public testing::Test
{
protected:
    HeldItems()
    {
        // The clip has to be declared before the harness builds the quest, because the quest's
        // torch refers to it by id.
        DeclareTorchClip();
        m_Harness.emplace(HeldQuest(), test::HarnessOptions{{}, true, 0, false});
        m_Harness->Start();
    }

    qe::CSceneObject* Find(std::string_view name) const
    {
        // A failed lookup is reported without stopping, since a fatal gtest assertion can't be
        // used in a function that returns a value. The caller gets the null pointer all the same.
        qe::CSceneObject* object = m_Harness->GetTopScene()->FindObject(nf::Name(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

    bool CursorHidden() const { return nf::gui::CCursorManager::Instance().IsHidden(); }

    // Writes the held state into a buffer of the declared state size and returns a copy of the
    // bytes. The literal 192 is checked apart from the constant, so a changed size shows up here:
    // it is two name records of 96 bytes, the object's and then the visual's.
    std::vector<uint8_t> Save(const CHeldItem& held) const
    {
        qe::CBinaryWriter writer;
        writer.Allocate(CHeldItem::kStateSize);
        held.SaveState(writer);
        EXPECT_EQ(writer.GetLength(), 192u);
        EXPECT_FALSE(writer.HasFailed());
        return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
    }

    // Reads a record against the harness's current level, so after a reload the names resolve to
    // the new level's objects. The reader is given the vector's real size, which lets a shortened
    // record run out of data.
    bool Load(CHeldItem& held, const std::vector<uint8_t>& bytes) const
    {
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return held.LoadState(reader, m_Harness->GetLevel());
    }

    // Declared before the harness, so it is built first and destroyed last, and layer recording
    // covers the harness's whole life.
    nf::test::CRecordingLayers m_Layers;
    // Optional because it can't be built in the initialiser list: the clip must be declared first,
    // in the constructor's body.
    std::optional<CMinigameHarness> m_Harness;
};

TEST_F(HeldItems, TakeAndReleaseHideTheObjectOnlyWhenAsked)
{
    qe::CSceneObject* candle = Find("candle");
    qe::CSceneObject* torch = Find("torch");
    struct Case
    {
        qe::CSceneObject* Object;
        bool Hide;
    };
    // The same two objects go through both modes in turn. Each pass depends on the one before
    // having shown its object again, or the flag check for a take without hiding would fail.
    for (const Case& c : {Case{candle, false}, Case{candle, true}, Case{torch, true}, Case{torch, false}})
    {
        SCOPED_TRACE(std::string(c.Object->GetName()) + (c.Hide ? " hidden" : " shown"));
        CHeldItem held;
        EXPECT_TRUE(held.IsEmpty());
        held.Take(c.Object, c.Object, c.Hide);
        ASSERT_FALSE(held.IsEmpty());
        EXPECT_EQ(held.GetObject(), c.Object);
        EXPECT_EQ(held.GetVisual(), c.Object);
        EXPECT_EQ(held.GetObjectPath(), c.Object->GetPath());
        EXPECT_EQ(c.Object->HasFlags(kHidden), c.Hide);
        EXPECT_EQ(held.HidObject(), c.Hide);
        held.Release();
        EXPECT_TRUE(held.IsEmpty());
        EXPECT_FALSE(c.Object->HasFlags(kHidden)) << "shown again";
        EXPECT_TRUE(held.GetObjectPath().IsEmpty());
        EXPECT_FALSE(CursorHidden());
    }
}

TEST_F(HeldItems, ServesTheInventoryThroughItsHudInterface)
{
    qe::CSceneObject* candle = Find("candle");
    CHeldItem held;
    // Calls go through the base reference on purpose, to check that the interface reaches the same
    // held state as the concrete type.
    IHeldItem& hud = held;
    hud.Take(candle, candle, false);
    EXPECT_EQ(hud.GetObject(), candle);
    hud.Release();
    EXPECT_EQ(hud.GetObject(), nullptr);
}

TEST_F(HeldItems, ATakeReleasesWhatWasHeldFirst)
{
    qe::CSceneObject* candle = Find("candle");
    qe::CSceneObject* torch = Find("torch");
    CHeldItem held;
    held.Take(candle, candle, true);
    // The second take has no hiding of its own, so the hidden state it ends with must be its own
    // and not left over from the candle.
    held.Take(torch, torch, false);
    EXPECT_FALSE(candle->HasFlags(kHidden)) << "the old object shows again";
    EXPECT_EQ(held.GetObject(), torch);
    EXPECT_FALSE(held.HidObject());
}

TEST_F(HeldItems, AGroupShowsItsInvChildAndOneWithoutItIsRefused)
{
    qe::CSceneObject* box = Find("box");
    CHeldItem held;
    held.Take(box, box, false);
    ASSERT_EQ(held.GetObject(), box);
    ASSERT_NE(held.GetVisual(), nullptr);
    EXPECT_EQ(held.GetVisual()->GetName(), "__inv");

    nf::test::CLogCapture log;
    qe::CSceneObject* crate = Find("crate");
    // The box is still held here. A refused take must find out that the group has no usable child
    // before it releases anything or sets a flag, or the box would be lost and the crate would
    // vanish from the room.
    held.Take(crate, crate, true);
    EXPECT_EQ(log.Count("caption: Error\nmessage: Group 'crate' doesn't contain __inv child."), 1);
    EXPECT_EQ(held.GetObject(), box) << "nothing changes";
    EXPECT_FALSE(crate->HasFlags(kHidden));
}

TEST_F(HeldItems, AVisualThatIsNeitherImageNorClipChangesNothing)
{
    qe::CSceneObject* candle = Find("candle");
    qe::CSceneObject* spot = Find("spot");
    CHeldItem held;
    held.Take(candle, candle, true);
    nf::test::CLogCapture log;
    // The candle is held and hidden at this point, so the checks below cover both sides: the
    // refused area keeps its flag clear, and the candle is neither dropped nor shown.
    held.Take(spot, spot, true);
    EXPECT_TRUE(log.Contains("Can't hold 'room/spot': its visual 'room/spot' is neither an image nor a clip."));
    EXPECT_FALSE(spot->HasFlags(kHidden)) << "not hidden with nothing to show it again";
    EXPECT_EQ(held.GetObject(), candle);
    EXPECT_TRUE(candle->HasFlags(kHidden));

    CHeldItem other;
    // Starts from an empty holder, where a refused take leaves nothing to release. If the cursor
    // were hidden anyway, no later release would bring it back.
    other.TakeHidingCursor(spot, true);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_FALSE(CursorHidden()) << "no cursor hidden over nothing held";
}

TEST_F(HeldItems, TakingHidingTheCursorForcesCustomCursorsUntilTheRelease)
{
    CProfileManager& profiles = *CProfileManager::Instance();
    qe::CSceneObject* candle = Find("candle");
    for (const bool custom : {false, true})
    {
        SCOPED_TRACE(custom ? "custom cursors on" : "custom cursors off");
        // Both starting values are tried because a release must put back the player's own setting:
        // with false the take has to force it on and remember that, with true there is nothing to
        // undo.
        profiles.SetCustomCursors(custom);
        CHeldItem held;
        held.TakeHidingCursor(candle, true);
        EXPECT_TRUE(CursorHidden());
        EXPECT_TRUE(profiles.GetCustomCursors());
        EXPECT_EQ(held.ForcedCustomCursors(), !custom);
        held.Release();
        EXPECT_FALSE(CursorHidden());
        EXPECT_EQ(profiles.GetCustomCursors(), custom);
        EXPECT_FALSE(held.ForcedCustomCursors());
    }
}

TEST_F(HeldItems, ReleaseIfHoldingForgetsTheHeldObjectWithoutShowingIt)
{
    qe::CSceneObject* candle = Find("candle");
    qe::CSceneObject* torch = Find("torch");
    CHeldItem held;
    EXPECT_FALSE(held.ReleaseIfHolding(candle)) << "nothing held";
    held.Take(candle, candle, true);
    // The match is made on the held object's path, and a mismatch returns false with the candle
    // still held.
    EXPECT_FALSE(held.ReleaseIfHolding(torch)) << "another path";
    EXPECT_EQ(held.GetObject(), candle);
    EXPECT_TRUE(held.ReleaseIfHolding(candle));
    EXPECT_TRUE(held.IsEmpty());
    EXPECT_TRUE(candle->HasFlags(kHidden)) << "used up: it stays hidden";
    // A further release has nothing to act on, so it must not show an object that was already
    // given up.
    held.Release();
    EXPECT_TRUE(candle->HasFlags(kHidden));
}

TEST_F(HeldItems, SavesACarriedObjectThatTheTakeHidOnly)
{
    qe::CSceneObject* candle = Find("candle");
    CHeldItem held;
    // An empty holder still writes a full record, made of two empty names, so the size of the
    // state doesn't depend on what is held.
    std::vector<uint8_t> empty = test::NameRecord("");
    test::Append(empty, test::NameRecord(""));
    EXPECT_EQ(Save(held), empty);

    held.Take(candle, candle, false);
    EXPECT_EQ(Save(held), empty) << "an inventory item stays in the bar";

    held.Take(candle, candle, true);
    std::vector<uint8_t> carried = test::NameRecord("room/candle");
    test::Append(carried, test::NameRecord("room/candle"));
    EXPECT_EQ(Save(held), carried);

    qe::CSceneObject* box = Find("box");
    // Here the object and its visual differ, so the two names do too. The child's path is
    // room/__inv, without the group's name in it.
    held.Take(box, box, true);
    std::vector<uint8_t> group = test::NameRecord("room/box");
    test::Append(group, test::NameRecord("room/__inv"));
    EXPECT_EQ(Save(held), group);
}

TEST_F(HeldItems, LoadingACarriedObjectShowsItAgainWithNothingHeld)
{
    qe::CSceneObject* candle = Find("candle");
    std::vector<uint8_t> carried = test::NameRecord("room/candle");
    test::Append(carried, test::NameRecord("room/candle"));
    std::vector<uint8_t> withoutVisual = test::NameRecord("room/candle");
    test::Append(withoutVisual, test::NameRecord(""));
    // The second record leaves the visual's name empty and must load just the same: the object's
    // name alone is enough to show it again.
    for (const std::vector<uint8_t>* bytes : {&carried, &withoutVisual})
    {
        candle->SetFlags(kHidden); // as the level's state restored it
        CHeldItem held;
        ASSERT_TRUE(Load(held, *bytes));
        EXPECT_TRUE(held.IsEmpty());
        EXPECT_FALSE(candle->HasFlags(kHidden));
        EXPECT_FALSE(CursorHidden());
    }

    std::vector<uint8_t> empty = test::NameRecord("");
    test::Append(empty, test::NameRecord(""));
    CHeldItem held;
    // Two empty names are a valid record meaning nothing was carried, so the load succeeds.
    EXPECT_TRUE(Load(held, empty));

    // An area saved by hand: no take holds it, and it still shows again.
    qe::CSceneObject* spot = Find("spot");
    spot->SetFlags(kHidden);
    std::vector<uint8_t> area = test::NameRecord("room/spot");
    test::Append(area, test::NameRecord("room/spot"));
    EXPECT_TRUE(Load(held, area));
    EXPECT_FALSE(spot->HasFlags(kHidden));
}

TEST_F(HeldItems, AGameSavedWhileCarryingLoadsWithTheObjectBackInTheScene)
{
    qe::CSceneObject* candle = Find("candle");
    CHeldItem held;
    held.Take(candle, candle, true);
    const std::vector<uint8_t> record = Save(held);

    // The level's state keeps the hidden flag; a new level is made from it, as a load does.
    ASSERT_TRUE(m_Harness->GetRunner().Reload());
    // Looked up afresh, because the candle pointer taken before the reload belongs to the old
    // level.
    qe::CSceneObject* restored = m_Harness->GetLevel().FindObject(nf::Name("room/candle"));
    ASSERT_NE(restored, nullptr);
    ASSERT_TRUE(restored->HasFlags(kHidden)) << "hidden, as it was saved";
    CHeldItem loaded;
    ASSERT_TRUE(Load(loaded, record));
    EXPECT_TRUE(loaded.IsEmpty()) << "nothing on the cursor";
    EXPECT_FALSE(restored->HasFlags(kHidden)) << "back in the scene";
    EXPECT_FALSE(CursorHidden());
}

TEST_F(HeldItems, RefusesAMissingObjectAndDamagedNames)
{
    const auto record = [](std::string_view object, std::string_view visual) {
        std::vector<uint8_t> bytes = test::NameRecord(object);
        test::Append(bytes, test::NameRecord(visual));
        return bytes;
    };
    struct Case
    {
        const char* What;
        std::vector<uint8_t> Bytes;
    };
    // The last two cases start from a candle with an empty visual name, a record that loads when
    // intact, so the one byte changed below is what gets it refused.
    std::vector<Case> cases = {{"an object the level lacks", record("room/ghost", "room/ghost")},
                               {"cut short", record("room/candle", "room/candle")},
                               {"a length of 88", record("room/candle", "")},
                               {"a capacity of 90", record("room/candle", "")}};
    // 150 bytes hold the whole first name record of 96 and only 54 bytes of the second.
    cases[1].Bytes.resize(150);
    cases[2].Bytes[0] = 88;
    // The second name record starts at byte 96, so this damages the visual's capacity while the
    // object's record stays good.
    cases[3].Bytes[96 + 2] = 90;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        CHeldItem held;
        EXPECT_FALSE(Load(held, c.Bytes));
        EXPECT_TRUE(held.IsEmpty());
    }
}

/// A held image on a renderer of the window size, with the pointer at a client point.
class HeldDrawing : public HeldItems
{
protected:
    // Puts the pointer at a client point, draws the held item and returns the rectangles drawn. It
    // also sets up the 1024 by 768 game area, so it has to run before anything asks for the
    // pointer's game position.
    std::vector<nf::RectF> DrawAt(nf::test::CRecordingRenderer& renderer, nf::Point client)
    {
        nf::test::CFakeSystemIntegration& system = renderer.GetApplication().System;
        system.ClientOrigin = {40, 30};
        // The fake system reports screen coordinates. The origin is kept away from zero so that a
        // draw which forgot to subtract it would land 40 and 30 pixels off.
        system.CursorPosition = client + system.ClientOrigin;
        renderer->SetSourceSize(1024, 768);
        renderer->SetKeepAspect(true);
        // Throws away what was recorded so far, so the rectangles returned come from the held item
        // alone.
        renderer.TakeDraws();
        m_Held.Draw(*renderer);
        return renderer.TakeRects();
    }

    // Being a member of the derived fixture, it is destroyed before the harness, while the level
    // with the held object still exists.
    CHeldItem m_Held;
};

TEST_F(HeldDrawing, DrawsTheImageCentredOnThePointerClampedToTheGameArea)
{
    qe::CSceneObject* candle = Find("candle");
    m_Held.Take(candle, candle, true);
    struct Case
    {
        const char* What;
        nf::Point Window;
        nf::Point Pointer; ///< In the client area.
        nf::Point Logical; ///< Where the image's centre goes.
    };
    // At 1280 by 720 the scale is 720 / 768 = 0.9375 and the area is 960 wide, leaving bars of
    // 160. Pointer (640, 719) gives x (640 - 160) / 0.9375 = 512 and y 766.93, cut to 766. At 1024
    // by 1000 the scale is 1 with bars of 116, so y 990 becomes 874 and is clamped to 768.
    const Case cases[] = {
        {"inside", {1024, 768}, {500, 300}, {500, 300}},
        {"beyond the right edge", {1024, 768}, {1100, 300}, {1024, 300}},
        {"above the top", {1024, 768}, {10, -40}, {10, 0}},
        {"on the left bar", {1280, 720}, {50, 360}, {0, 384}},
        {"on the right bar", {1280, 720}, {1270, 10}, {1024, 10}},
        {"inside, scaled", {1280, 720}, {640, 719}, {512, 766}},
        {"on the top bar", {1024, 1000}, {10, 20}, {10, 0}},
        {"on the bottom bar", {1024, 1000}, {10, 990}, {10, 768}},
        {"twice the size, below", {2048, 1536}, {1000, 3000}, {500, 768}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        nf::test::CRecordingRenderer renderer(c.Window.X, c.Window.Y);
        const std::vector<nf::RectF> rects = DrawAt(renderer, c.Pointer);
        EXPECT_EQ(CHeldItem::GetPointerPosition(*renderer), c.Logical);
        ASSERT_EQ(rects.size(), 1u);
        const nf::RectF viewport = renderer->GetViewportRect();
        const nf::Vector2 k = renderer->GetAspectK();
        // The image's corner is half its size, 20 by 10, from the centre. On the left bar that
        // gives x 160 + (0 - 20) * 0.9375 = 141.25, so the image reaches past the game area and
        // over the bar.
        EXPECT_NEAR(rects[0].X, viewport.X + (c.Logical.X - 20) * k.X, 0.01f);
        EXPECT_NEAR(rects[0].Y, viewport.Y + (c.Logical.Y - 10) * k.Y, 0.01f);
        EXPECT_NEAR(rects[0].Width, 40 * k.X, 0.01f);
        EXPECT_NEAR(rects[0].Height, 20 * k.Y, 0.01f);
    }
}

TEST_F(HeldDrawing, DrawsAHeldClipAsIfItsPositionWereThePointer)
{
    qe::CSceneObject* torch = Find("torch");
    m_Held.Take(torch, torch, true);
    nf::test::CRecordingRenderer renderer;
    // Empties the layer log first, so the render found below comes from this draw and not from
    // earlier ones.
    m_Layers.Take();
    DrawAt(renderer, {100, 700});
    EXPECT_THAT(m_Layers.Take(), testing::Contains("flame Render"));
    // The cast is unchecked and holds because the quest made the torch as a clip.
    const auto& clip = static_cast<qe::CClipObject*>(torch)->GetClip();
    ASSERT_EQ(clip.GetLayers().size(), 1u);
    const nf::Matrix3& transform = nf::test::CRecordingLayers::Get(clip.GetLayers()[0]).GetRenderTransform();
    // Runs the clip's local centre, half of 30 by 60, through the matrix the layer was rendered
    // with, which shows where it really landed.
    const nf::Vector2 centre = nf::Vector2(15, 30).Transform(transform);
    EXPECT_NEAR(centre.X, 100, 0.01f) << "the clip's centre on the pointer";
    EXPECT_NEAR(centre.Y, 700, 0.01f);
    EXPECT_EQ(clip.GetPosition(), nf::Vector2(600, 400)) << "the clip itself stays where it is";
}

} // namespace
} // namespace game

namespace game
{
namespace
{

TEST_F(HeldItems, PictureOfAHeldImageOverALetterboxBar)
{
    nf::test::COffscreenRenderer renderer(1280, 720);
    renderer->SetSourceSize(1024, 768);
    renderer->SetKeepAspect(true);
    nf::test::CFakeSystemIntegration& system = renderer.GetApplication().System;
    system.CursorPosition = {40, 360}; // over the left bar, which ends at x 160
    qe::CSceneObject* candle = Find("candle");
    CHeldItem held;
    held.Take(candle, candle, true);
    renderer->Clear(nf::Color(0xFF000000));
    renderer->DrawQuad(nf::Quad(nf::RectF(0, 0, 1024, 768)), nf::Color(0xFF303030)); // the game area
    // The scene goes first and the held image over it, so the image can cover both the game area
    // and the bar.
    m_Harness->Draw(*renderer);
    held.Draw(*renderer);
    const nf::test::Frame frame = renderer.ReadFrame();
    frame.Keep("held_item_letterbox_bar");
    // Centred on the area's left edge: half of it over the bar, the image 40 x 0.9375 = 37.5 pixels wide.
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(170, 360), 0xFFFFCC00));
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(150, 360), 0xFFFFCC00));
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(185, 360), 0xFF303030));
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(135, 360), 0xFF000000));
    EXPECT_FALSE(candle->IsVisible()) << "carried, out of the scene";
}

} // namespace
} // namespace game
