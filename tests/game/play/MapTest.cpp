/*
 * Checks the house map: its fixed table of places, the dotted paths, travel by hover and click,
 * the pictures and the saved record. A CMap reports to a recording owner, whose list of calls
 * shows what a click set off and in which order. Images have to be declared before a map is made,
 * because its constructor looks them up and logs the ones it cannot find. Pointer moves have no
 * effect until Open, and a test hovers over a target before it clicks on it.
 */
#include "game/play/Map.h"

#include "quest/BinaryStream.h"
#include "tests/game/play/HudOwners.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using nf::test::CLogCapture;

/// The house's places as the map must hold them: button, caption, text, path, step, from and to.
struct Place
{
    const char* Scene;
    int X, Y, CaptionX, CaptionY, Text, Direction;
    double StepX, StepY, FromX, FromY, ToX, ToY;
};

// A row's position is the place's index in the map, and other tests use these numbers directly: 0
// Bedroom, 4 Guestroom, 5 Hall, 7 Wintergarden. The saved record follows the same order, so a row
// must not be moved.
const Place kPlaces[CMap::kLocationCount] = {
    {"Bedroom", 280, 368, 150, 278, 292, -1, 0, 0, 0, 0, 0, 0},
    {"Alchlaboratory", 332, 513, 202, 317, 296, 3, 3.2, 8, 351, 532, 365, 465},
    {"Gallery", 403, 338, 273, 248, 293, 2, 7.3, 4.6, 422, 357, 350, 397},
    {"Garem", 280, 550, 150, 280, 297, 3, 7, 5, 299, 569, 342, 530},
    {"Guestroom", 340, 380, 210, 290, 236, 4, 7.5, 1.2, 359, 399, 290, 385},
    {"Hall", 495, 257, 365, 167, 294, 2, 6.8, 6.2, 514, 276, 413, 355},
    {"Secretcorridor", 355, 448, 225, 358, 295, 4, 1.8, 8, 374, 467, 360, 397},
    {"Wintergarden", 560, 183, 430, 93, 302, 2, 6, 7, 579, 202, 505, 274},
    {"Workshop", 405, 530, 275, 300, 305, 4, 5, 8, 424, 549, 370, 465},
    {"Tortoreroom", 450, 465, 320, 365, 374, 4, 9, 2, 469, 384, 370, 465},
    {"Dvor", 460, 150, 330, 60, 547, 1, 2.5, 7.6, 479, 169, 505, 274},
    {"Teplica", 420, 80, 290, 28, 545, 1, 3.6, 7, 439, 89, 470, 167},
    {"Kuhnya", 550, 100, 420, 10, 546, 2, 7, 4, 569, 119, 470, 167},
    {"Koridor", 610, 245, 480, 155, 377, 2, 8, 1, 629, 264, 505, 274},
    {"Garderob", 700, 300, 570, 210, 380, 4, 7.5, 4.2, 719, 319, 620, 262},
    {"Kunstkamera", 590, 350, 460, 260, 379, 3, 1.6, 8, 609, 369, 620, 262},
    {"Liblary", 530, 400, 400, 310, 548, 3, 6, 5, 549, 419, 600, 367},
    {"Podvalcheg", 610, 420, 480, 330, 549, 4, 8, 2, 629, 439, 540, 417},
};

/// The map's images at sizes the hit tests can use; the journal's own parts are left to the notepad.
class MapFixture : public testing::Test
{
protected:
    // The sizes matter to the hit tests. A place's button is 45 by 45, so Hall's at (495, 257)
    // contains (500, 262); picture 1 at (276, 620) is 84 by 110 and contains (300, 650).
    MapFixture()
    {
        nf::test::DeclareImage("gui_map_back", 1024, 768, 0xFF203040);
        nf::test::DeclareImage("gui_map_dot", 4, 4);
        nf::test::DeclareImage("gui_map_button_green", 45, 45);
        nf::test::DeclareImage("gui_map_map_close", 160, 40);
        nf::test::DeclareImage("gui_gui_plita", 1024, 158);
        nf::test::DeclareImage("gui_gui_journal_open", 120, 158);
        for (int index = 0; index < CMap::kPictureCount; ++index)
            for (const char* suffix : {"_off", "_on", "_up", "_win"})
                nf::test::DeclareImage("gui_map_" + std::to_string(index) + suffix, 84, 110);
        nf::test::BuildTextures();
    }

    nf::test::CRecordingRenderer m_Renderer;
    test::RecordingHudOwner m_Owner;
    // Refers to the owner's list, so it must stay declared after m_Owner, which is constructed
    // first.
    std::vector<std::string>& m_Calls = m_Owner.Calls;
};

TEST_F(MapFixture, HoldsTheHousesTableAndItsRules)
{
    CMap map(m_Owner);
    for (int index = 0; index < CMap::kLocationCount; ++index)
    {
        SCOPED_TRACE(kPlaces[index].Scene);
        const MapLocation& location = map.GetLocation(index);
        const Place& place = kPlaces[index];
        EXPECT_EQ(location.Scene.GetView(), place.Scene);
        EXPECT_EQ(location.X, place.X);
        EXPECT_EQ(location.Y, place.Y);
        EXPECT_EQ(location.CaptionX, place.CaptionX);
        EXPECT_EQ(location.CaptionY, place.CaptionY);
        EXPECT_EQ(location.Direction, place.Direction);
        EXPECT_EQ(location.StepX, place.StepX);
        EXPECT_EQ(location.StepY, place.StepY);
        EXPECT_EQ(location.FromX, place.FromX);
        EXPECT_EQ(location.FromY, place.FromY);
        EXPECT_EQ(location.ToX, place.ToX);
        EXPECT_EQ(location.ToY, place.ToY);
        // State 0 is hidden, 1 available and 2 the current place. A picture also has 3 while the
        // pointer is over it.
        EXPECT_EQ(location.State, index == 0 ? 2 : 0) << "only the bedroom at the start";

        // The rules the table keeps: from is the button + 19 but for 9 and 11; the caption is the button less
        // (130, 90) plus twice the named adjustment.
        if (place.Direction != -1 && index != 9 && index != 11)
        {
            EXPECT_EQ(place.FromX, place.X + 19);
            EXPECT_EQ(place.FromY, place.Y + 19);
        }
        // Garem, for example, has its button at y 550 and an adjustment of -90, so its caption is
        // at 550 - 90 - 180 = 280.
        const int adjustment = index == 3    ? -90
                               : index == 1  ? -53
                               : index == 8  ? -70
                               : index == 9  ? -5
                               : index == 11 ? 19
                                             : 0;
        EXPECT_EQ(place.CaptionX, place.X - 130);
        EXPECT_EQ(place.CaptionY, place.Y - 90 + 2 * adjustment);
    }
    const char* scenes[] = {"Desertboudoir", "Rockgarden", "Kabare", "Forest", "Rinok", "Palata", "PhotoStudy"};
    for (int index = 0; index < CMap::kPictureCount; ++index)
    {
        EXPECT_EQ(map.GetPicture(index).Scene.GetView(), scenes[index]);
        EXPECT_EQ(map.GetPicture(index).Position, nf::Point(176 + 100 * index, 620));
        EXPECT_EQ(map.GetPicture(index).State, 0);
    }
    EXPECT_EQ(map.GetPortal().Scene.GetView(), "Tonnel_To_Atanor");
    EXPECT_EQ(map.GetPortal().State, 0);
}

TEST_F(MapFixture, WalksEachDottedPathAsItsLoopCounts)
{
    CMap map(m_Owner);
    struct Case
    {
        int Location;
        size_t Dots;
    };
    // The counts match the distance over the step, rounded up: Hall goes from x 514 to 413 in
    // steps of 6.8, 101 / 6.8 = 14.9, so 15 dots. Place 9 covers 99 in steps of 9, exactly 11, so
    // the end point gets no dot.
    for (const Case c : {Case{1, 9}, Case{5, 15}, Case{9, 11}, Case{13, 16}})
    {
        SCOPED_TRACE(c.Location);
        const std::vector<nf::Vector2> dots = CMap::GetPathDots(map.GetLocation(c.Location));
        EXPECT_EQ(dots.size(), c.Dots);
        const MapLocation& location = map.GetLocation(c.Location);
        // Direction 4 is walked backwards, from the "to" end towards the button, so its first dot
        // is at the other end of the path.
        const nf::Vector2 start = location.Direction == 4 ? nf::Vector2(float(location.ToX), float(location.ToY))
                                                          : nf::Vector2(float(location.FromX), float(location.FromY));
        EXPECT_EQ(dots.front(), start);
    }
    const std::vector<nf::Vector2> portal = CMap::GetPortalDots();
    EXPECT_EQ(portal.size(), 15u) << "the first point, at x 547, is skipped";
    EXPECT_FLOAT_EQ(portal.front().X, 538);
    EXPECT_TRUE(CMap::GetPathDots(map.GetLocation(0)).empty());

    // On the device: the bedroom has no path; revealing everything draws every path's dots and the portal's.
    map.Open();
    map.Draw(*m_Renderer);
    // Taking the rectangles empties the record, so the second count covers only the second Draw.
    // The difference of the two is what RevealAll added.
    const size_t quiet = m_Renderer.TakeRects().size();
    map.RevealAll();
    map.Draw(*m_Renderer);
    // The bedroom's button was in the first drawing already, which leaves 18 - 1 = 17 new ones.
    // Its empty path adds 0 in the loop.
    size_t expected = portal.size() + 17; // seventeen more buttons
    for (int index = 0; index < CMap::kLocationCount; ++index)
        expected += CMap::GetPathDots(map.GetLocation(index)).size();
    EXPECT_EQ(m_Renderer.TakeRects().size() - quiet, expected) << "the pictures' \"_on\" in place of \"_off\"";
}

TEST_F(MapFixture, TravelsToAHoveredPlaceClosingTheMapAndTheNotepad)
{
    CMap map(m_Owner);
    // This point is on the bedroom's button, so only the closed map can be the reason for the
    // refusal.
    EXPECT_FALSE(map.OnMouseMove({300, 390})) << "nothing while closed";
    map.MakeLocationAvailable("Hall");
    map.MakeLocationAvailable("Guestroom");
    map.Open();
    EXPECT_EQ(map.GetCloseFrame(), 0);

    EXPECT_TRUE(map.OnMouseMove({890, 20}));
    EXPECT_EQ(map.GetCloseFrame(), 1);
    EXPECT_TRUE(map.OnMouseMove({500, 262}));
    EXPECT_EQ(map.GetHoveredPlace(), 5);
    EXPECT_EQ(map.GetCloseFrame(), 0);
    EXPECT_TRUE(map.OnClick({500, 262}));
    // The order is part of the check: the map is popped first, then the notepad closes, and the
    // new scene opens last.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"pop", "close notepad", "open Hall"}));
    EXPECT_FALSE(map.IsVisible());
    EXPECT_EQ(map.GetLocation(5).State, 2);
    EXPECT_EQ(map.GetLocation(0).State, 1) << "the bedroom is only available now";
    EXPECT_FALSE(map.GetLocation(0).Current);
    EXPECT_EQ(map.GetLocation(4).State, 1);
    EXPECT_EQ(map.GetLocation(7).State, 0) << "hidden places stay hidden";

    // "open_scene" of a close-up that is not on the map keeps the marks.
    const bool marked = map.MarkCurrent("Bedroom_Closeup_Table");
    // ResetCurrent is told whether the new scene is on the map. For an unknown scene it must leave
    // the marks alone, or no place would be shown as current during a close-up.
    map.ResetCurrent(marked);
    map.MarkCurrent("Bedroom_Closeup_Table");
    EXPECT_EQ(map.GetLocation(5).State, 2);

    // The owner goes on adding to the same list, so the calls of the first journey have to go
    // before the next check.
    m_Calls.clear();
    map.Open();
    map.OnMouseMove({890, 20});
    EXPECT_TRUE(map.OnClick({890, 20}));
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"pop"})) << "the close button goes back to the notepad";
}

TEST_F(MapFixture, AWonPictureStaysAndShowsItsWinImage)
{
    CMap map(m_Owner);
    map.MakePictureAvailable("Rockgarden");
    map.SetPictureWon(1);
    map.Open();
    map.OnMouseMove({300, 650});
    EXPECT_EQ(map.GetHoveredPicture(), 1);
    // The hover state replaces the available state while the pointer is there; Won is kept apart
    // from it and is not lost.
    EXPECT_EQ(map.GetPicture(1).State, 3);
    EXPECT_TRUE(map.OnClick({300, 650}));
    EXPECT_TRUE(m_Calls.empty()) << "a won picture cannot be travelled to";
    EXPECT_TRUE(map.IsVisible());

    const nf::graphics::CTextureHandle* on = nf::test::GetImage("gui_map_1_on");
    const nf::graphics::CTextureHandle* win = nf::test::GetImage("gui_map_1_win");
    const nf::graphics::CTextureHandle* up = nf::test::GetImage("gui_map_1_up");
    // Draws the map once and lists one texture for each image, six vertices apiece, in drawing
    // order. A later place in the list is therefore painted over an earlier one.
    const auto textures = [&] {
        std::vector<const nf::platform::CDeviceTexture*> used;
        map.Draw(*m_Renderer);
        for (const auto& draw : m_Renderer.TakeDraws())
            for (size_t vertex = 0; vertex < draw.Vertices.size(); vertex += 6)
                used.push_back(draw.Texture);
        return used;
    };
    const std::vector<const nf::platform::CDeviceTexture*> used = textures();
    ASSERT_NE(on->GetTexture(), nullptr);
    const auto device = [](const nf::graphics::CTextureHandle* handle) {
        return handle->GetTexture()->GetDeviceTexture();
    };
    const auto at = [&](const nf::graphics::CTextureHandle* handle) {
        // A texture that was not drawn gives used.size(), as std::find then returns the end. The
        // check on "_up" relies on this.
        return std::find(used.begin(), used.end(), device(handle)) - used.begin();
    };
    EXPECT_LT(at(on), at(win)) << "\"_win\" over \"_on\"";
    EXPECT_EQ(at(up), static_cast<long>(used.size())) << "no \"_up\" for a won picture";

    map.OnMouseMove({10, 10});
    EXPECT_EQ(map.GetPicture(1).State, 1) << "back to available when the pointer leaves";
    EXPECT_EQ(map.GetHoveredPicture(), -1);

    // Picture 2 is available and not won, so the same hover and click do travel. Picture 1 keeps
    // its Won flag through the journey.
    map.MakePictureAvailable("Kabare");
    map.OnMouseMove({400, 650});
    EXPECT_TRUE(map.OnClick({400, 650}));
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"pop", "close notepad", "open Kabare"}));
    EXPECT_EQ(map.GetPicture(2).State, 2);
    EXPECT_TRUE(map.GetPicture(2).Current);
    EXPECT_TRUE(map.GetPicture(1).Won);
}

TEST_F(MapFixture, SavesItsPlacesIn336BytesAndIgnoresStatesOutOfRange)
{
    CMap map(m_Owner);
    map.MarkCurrent("Guestroom");
    map.SetPictureWon(6);
    map.MakePictureAvailable("PhotoStudy");
    qe::CBinaryWriter writer;
    writer.Allocate(CMap::kStateSize);
    map.SaveState(writer);
    // Eighteen places of 3 words, seven pictures of 4 and 2 words for the portal make 54 + 28 + 2
    // = 84 words, or 336 bytes.
    ASSERT_EQ(writer.GetLength(), CMap::kStateSize);
    const uint8_t* bytes = writer.GetBuffer();
    // Puts four bytes together with the lowest first, so the check of the file's byte order does
    // not depend on the machine.
    const auto word = [bytes](size_t index) {
        return int32_t(bytes[index * 4] | bytes[index * 4 + 1] << 8 | bytes[index * 4 + 2] << 16 |
                       bytes[index * 4 + 3] << 24);
    };
    // Bedroom: not visited, not current, state 2; Guestroom: visited, current, state 2.
    EXPECT_EQ(word(0), 0);
    EXPECT_EQ(word(1), 0);
    // The bedroom still has state 2 beside Guestroom, because MarkCurrent alone does not take the
    // state from the old place; that is left to ResetCurrent.
    EXPECT_EQ(word(2), 2);
    EXPECT_EQ(word(12), 1);
    EXPECT_EQ(word(13), 1);
    EXPECT_EQ(word(14), 2);
    // PhotoStudy: not visited, not current, won, state 1; then the portal.
    EXPECT_EQ(word(54 + 24), 0);
    // Picture 6 starts at word 54 + 6 x 4 = 78. Its words are visited, current, won and state, so
    // won is word 80 and state word 81.
    EXPECT_EQ(word(54 + 26), 1);
    EXPECT_EQ(word(54 + 27), 1);
    EXPECT_EQ(word(82), 0);
    EXPECT_EQ(word(83), 0);

    std::vector<uint8_t> record(bytes, bytes + CMap::kStateSize);
    // A place takes 12 bytes with its state at offset 8, so this is the low byte of Hall's state.
    // The bad value is passed over alone: the load still succeeds and the entries after it are
    // read.
    record[5 * 12 + 8] = 7; // Hall's state out of range
    CMap loaded(m_Owner);
    loaded.SetWorkshopScene("Workshop1");
    qe::CBinaryReader reader(record.data(), CMap::kStateSize);
    EXPECT_TRUE(loaded.LoadState(reader));
    EXPECT_EQ(loaded.GetLocation(4).State, 2);
    EXPECT_TRUE(loaded.GetLocation(4).Current);
    EXPECT_EQ(loaded.GetLocation(5).State, 0) << "left as it was";
    EXPECT_TRUE(loaded.GetPicture(6).Won);
    EXPECT_EQ(loaded.GetPicture(6).State, 1);

    CMap fresh(m_Owner);
    EXPECT_EQ(fresh.GetLocation(CMap::kWorkshopLocation).Scene.GetView(), "Workshop") << "the tea's scene is not saved";
    // One word less than the full record is enough to make the load fail.
    qe::CBinaryReader shortReader(record.data(), CMap::kStateSize - 4);
    EXPECT_FALSE(fresh.LoadState(shortReader)) << "a record cut short";
}

// A plain TEST without the fixture, so no images are declared here and the constructor has to
// report them.
TEST(MapImages, AreReportedOnceWhenMissing)
{
    // The capture must come before the map, because the messages are written while the map is
    // constructed.
    CLogCapture log;
    test::RecordingHudOwner owner;
    CMap map(owner);
    for (const char* name : {"gui_map_map_close", "gui_gui_plita", "gui_gui_journal_open", "gui_map_back"})
        EXPECT_EQ(log.Count("message: Can't load texture '" + std::string(name) + "'."), 1) << name;
    EXPECT_TRUE(log.Contains("message: Can't load font 'font_14'."));
}

} // namespace
} // namespace game
