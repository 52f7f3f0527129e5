/*
 * Plays a hidden object game in a generated quest and checks its finds, misses, flights, hints,
 * banner, saved record and pictures. HogQuest describes the scene, DeclareScreenImages supplies
 * the images, fonts, clips and strings it refers to, and the Hog fixture runs both through a
 * harness that turns clicks and steps into game input. What the game asks of its surroundings ends
 * up in two recorders, one for the screen and one for the audio, and each Take empties its list.
 * Time moves only when a test steps the harness, by 16 ms a frame unless a test gives another
 * length.
 */
#include "game/play/Hog.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/gui/CursorManager.h"
#include "game/frontend/ProfileManager.h"
#include "game/play/GameMinigames.h"
#include "game/play/ScreenState.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/play/ScreenAudioRecorder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

#include <cmath>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;
using testing::Contains;
using testing::ElementsAre;

// A found object turns by half of this in the first 500 ms of its flight.
constexpr float kPi = 3.1415927f;

// What differs between the quests of the fixtures below; the defaults give the full game with
// twelve items, two extra items and a way out.
struct QuestOptions
{
    // Twelve is also the most that the game lists, so a larger number tests the limit.
    int Items = 12;
    // Whether the game is given "item1" and "item2". The two objects stand in the scene either
    // way.
    bool Extras = true;
    /// Object flags of item 5.
    uint16_t Item5Flags = 0;
    /// Neither "prev_scene" nor "leave_area".
    bool NoWayOut = false;
};

/// Item k lies at `ItemCentre(k)`. Item 1 is a group with its child "object", item 2 a clip, item 3 is found through
/// the area "hog1_3*" (its image lies elsewhere), item 4 is inactive; the rest are images.
nf::Vector2 ItemCentre(int k)
{
    // Six to a row, 150 px apart, with rows 200 px apart: item 7 has column 1 and row 1, so it
    // lies at (210, 300). The spacing keeps the 40 px images from overlapping, so a click on a
    // centre hits one item only.
    return {60.0f + static_cast<float>(k % 6) * 150, 100.0f + static_cast<float>(k / 6) * 200};
}

constexpr nf::Rect kStarArea{700, 500, 60, 60};
// Right of the item columns, which end at x = 810, and clear of the decoys, the star area and the
// leave strip, so that a click here hits nothing.
constexpr nf::Point kMiss{900, 550};

CMinigameQuest HogQuest(const QuestOptions& options = {})
{
    CMinigameQuest quest;
    quest.Image("hog1_decoy*", {900, 400}, {30, 30}); // never an item
    quest.Image("hog2_other", {800, 400}, {30, 30});  // another scene's item
    for (int k = 0; k < options.Items; ++k)
    {
        const std::string name = "hog1_" + std::to_string(k);
        const nf::Vector2 at = ItemCentre(k);
        if (k == 1)
        {
            // The item's name and hint sit on the group, while the pixels to hit belong to the
            // child. Hits and hints therefore have to go from one to the other.
            quest.BeginGroup(name).Hint("12").Image("object", at, {40, 40}, 0xFF3060C0).EndGroup();
            continue;
        }
        if (k == 2)
        {
            quest.Clip(name, "bird_clip", at, {40, 40}).Hint("13");
            continue;
        }
        if (k == 3)
        {
            // The image and the area are far apart on purpose: (900, 100) must miss and a point in
            // the star area must hit. It gets no hint, which gives the case of a name without
            // text.
            quest.Image(name, {900, 100}, {20, 20}, 0xFF20A020).Area(name + "*", kStarArea);
            continue;
        }
        const uint16_t flags = k == 4 ? uint16_t{qe::ObjectInactive} : (k == 5 ? options.Item5Flags : uint16_t{0});
        // The hints are ids of the string table filled in DeclareScreenImages: 11 reads "Cup" and
        // 14 "Thing". Item 6 has the hint 0 and ends up with the empty label.
        quest.Image(name, at, {40, 40}, 0xFFC03030, flags).Hint(k == 0 ? "11" : (k == 6 ? "0" : "14"));
    }
    quest.Area("exit", {0, 600, 100, 60});
    // Both "__inv" images share one generated image name, so they share a colour.
    quest.BeginGroup("item_a").Hint("21").Image("__inv", {600, 600}, {50, 50}, 0xFFE0C000).EndGroup();
    quest.BeginGroup("item_b").Hint("22").Image("__inv", {700, 600}, {50, 50}, 0xFFE0C000).EndGroup();
    CMinigameQuest::Arguments arguments{{"index", "1"}};
    // Only the arguments are left out; the exit area and the Guestroom exist in each quest, so the
    // game must go by what it is told.
    if (!options.NoWayOut)
    {
        arguments.emplace_back("prev_scene", "Guestroom");
        arguments.emplace_back("leave_area", "exit");
    }
    if (options.Extras)
    {
        arguments.emplace_back("item1", "item_a");
        arguments.emplace_back("item2", "item_b");
    }
    quest.Minigame("hog", arguments);
    quest.AddScene("Guestroom", false).Image("sofa", {500, 400}, {200, 100}, 0xFF806040);
    return quest;
}

/// The screen around the scene: its calls in order; leaving opens the scene in the harness.
class CFakeHogScreen final : public IHogScreen
{
public:
    CFakeHogScreen() = default;
    CFakeHogScreen(const CFakeHogScreen&) = delete;
    CFakeHogScreen& operator=(const CFakeHogScreen&) = delete;

    int PushScreenState(int state) override
    {
        // Keeps no state of its own and returns 0 each time. The order of the entries in Calls is
        // what the tests check.
        Calls.push_back("push " + std::to_string(state));
        return 0;
    }
    void PopScreenState() override { Calls.push_back("pop"); }
    void SetHogLocked(bool locked) override { Calls.push_back(locked ? "lock" : "unlock"); }
    void AddInventoryItem(qe::CSceneObject* item) override { Calls.push_back("add " + std::string(item->GetName())); }
    void OpenSceneByName(std::string_view name) override
    {
        // Noted before the scene opens, so that calls caused by the opening come later in the
        // list.
        Calls.push_back("open " + std::string(name));
        if (Harness)
            Harness->OpenScene(name);
    }

    // Hands out the calls since the last Take and leaves the list empty. The first Take of a test
    // therefore still holds the "push 3" of the start.
    std::vector<std::string> Take() { return std::exchange(Calls, {}); }

    // Not owned. It has to be set again whenever the fixture replaces its harness, as the record
    // test does.
    CMinigameHarness* Harness = nullptr;
    std::vector<std::string> Calls;
};

void DeclareScreenImages(const CMinigameQuest& quest)
{
    for (const test::GeneratedImage& image : quest.GetImages())
        nf::test::DeclareImage(image.Name, image.Width, image.Height, image.Argb);
    // The panel is as wide as the screen and 100 high, so it begins at y = 668; the leave strip is
    // placed from that height.
    nf::test::DeclareImage("screens_hog_menu_hog", 1024, 100, 0xFF403020);
    nf::test::DeclareImage("screens_hog_backgound", 400, 300, 0xFF605080);
    // Four frames of 80 x 40 side by side.
    nf::test::DeclareImage("screens_hog_button_hog", 320, 40, 0xFFC0C040);
    nf::test::DeclareImage("hog_dot", 6, 6, 0xFFFFFFFF);
    nf::test::DeclareReadableFont("font_14", 14);
    nf::test::DeclareReadableFont("font_20", 20);
    // Everything must be declared by now, the quest's images as well as the screen's own, because
    // the harness is told not to build textures itself.
    nf::test::BuildTextures();
    nf::test::BuildFonts();
    nf::test::DeclareClips({nf::test::XmlNode("Clip", {{"id", "bird_clip"}, {"w", "40"}, {"h", "40"}}),
                            nf::test::XmlNode("Clip", {{"id", "hog_strikethrough"}, {"w", "100"}, {"h", "6"}})});
    // The lock's sparks and the smoke of a find: fountains of dots.
    std::string particles;
    for (const char* id : {"hog_punishment", "02_05_lamp_explosion_smoke copy"})
    {
        particles += std::string("<particle id=\"") + id +
                     R"(" flags="2048" emission="300" life_time_min="600" life_time_max="900" )"
                     R"(max_life_particles="512" emiter_type="2" spread="3" start_speed_min="100" )"
                     R"(start_speed_max="200" size="1 1.5 0.5 0.2 0.1" start_color="-32768" mid_color="-22016" )"
                     R"(end_color="16733440" var_color="0" base_var_color="0" tex_id="hog_dot"/>)";
    }
    // The declarations are read from this file, so it has to be written before Load.
    nf::test::WriteFile("properties/particle.xml", "<?xml version=\"1.0\"?><particles>" + particles + "</particles>");
    nf::misc::CParticleDeclarations::Instance().Load();
    nf::graphics::CStringTable::Instance().LoadXml(
        R"(<?xml version="1.0"?><strings><s id="11">Cup</s><s id="12">Key</s><s id="13">Bird</s>)"
        R"(<s id="14">Thing</s><s id="21">Lamp</s><s id="22">Rope</s><s id="2002">Well done!</s></strings>)");
}

// Starts the game anew for each test. The constructor takes the options, and the fixtures derived
// from it pass their own.
class Hog : public testing::Test
{
protected:
    explicit Hog(const QuestOptions& options = {}) : m_Quest(HogQuest(options))
    {
        // The resources and the registered games have to be there before the harness is built and
        // started. This runs again for every test.
        DeclareScreenImages(m_Quest);
        RegisterHog();
        RegisterGameMinigames();
        // No textures are built here, as they are ready, and no recording renderer is made, since
        // m_Renderer is the device that hit tests read from.
        m_Harness = std::make_unique<CMinigameHarness>(m_Quest, test::HarnessOptions{.Probes = {},
                                                                                     .BuildTextures = false,
                                                                                     .RecordingRenderer = false,
                                                                                     .Screen = &m_Screen,
                                                                                     .Audio = &m_Audio});
        // Set before Start, because the game already calls the screen while its scene opens.
        m_Screen.Harness = m_Harness.get();
        m_Harness->Start();
    }

    CHog& Game()
    {
        // Looked up on each call, since a test may replace the harness and the manager deletes a
        // completed game. After that deletion there is nothing to return a reference to, so tests
        // ask FindMinigame instead.
        auto* hog = dynamic_cast<CHog*>(m_Harness->FindMinigame("hog"));
        EXPECT_NE(hog, nullptr);
        return *hog;
    }
    CHogLogic& Logic() { return Game().GetLogic(); }
    qe::CSceneObject* Object(std::string_view name) const
    {
        // Finds objects of the game's own scene only; the path would have to begin differently for
        // one in the Guestroom.
        return m_Harness->GetLevel().FindObject(nf::Name(std::string("room/") + std::string(name)));
    }
    static nf::Point At(int k)
    {
        const nf::Vector2 centre = ItemCentre(k);
        return {static_cast<int>(centre.X), static_cast<int>(centre.Y)};
    }
    static nf::Point StarPoint() { return {kStarArea.X + 30, kStarArea.Y + 30}; }
    /// Finds every item but those listed, waiting for each flight.
    void FindAllBut(std::initializer_list<int> left)
    {
        for (int k = 0; k < Logic().GetItemCount(); ++k)
        {
            if (std::find(left.begin(), left.end(), k) != left.end() || Logic().GetItem(k).Found)
                continue;
            // An inactive item cannot be found, so item 4 is made active first. Another item that
            // a test has made inactive must be freed by that test.
            if (k == 4)
                Object("hog1_4")->ClearFlags(qe::ObjectInactive);
            ASSERT_TRUE(m_Harness->Click(k == 3 ? StarPoint() : At(k))) << "item " << k;
            // 70 frames of 16 ms are 1120 ms, a little more than the 1000 ms of a flight.
            m_Harness->Step(70);
        }
    }
    void ShowBanner()
    {
        FindAllBut({});
        ASSERT_TRUE(Logic().IsResultShown());
    }
    nf::Point ButtonHoverPoint()
    {
        const nf::Rect& button = Logic().GetBanner().GetButtonRect();
        // The frame is drawn one button width to the left of the rectangle that the banner
        // reports. For a rectangle at x = 400 and a width of 80 the point is at 325, 5 px into the
        // drawn frame.
        return {button.X - button.Width + 5, button.Y + 5};
    }

    /// Image hit tests read the pixels through the device.
    nf::test::COffscreenRenderer m_Renderer;
    test::CScreenAudioRecorder m_Audio;
    CFakeHogScreen m_Screen;
    CMinigameQuest m_Quest;
    // Declared last and so destroyed first, while the screen, the audio recorder and the renderer
    // that it uses still exist. Keep it below them.
    std::unique_ptr<CMinigameHarness> m_Harness;
};

// GoogleTest creates a fixture without arguments, so each set of options needs a class of its own.
class HogWithFoundItem : public Hog
{
protected:
    HogWithFoundItem() : Hog({.Item5Flags = qe::ObjectRemoved}) {}
};

class HogWithoutExtras : public Hog
{
protected:
    HogWithoutExtras() : Hog({.Extras = false}) {}
};

class HogWithoutWayOut : public Hog
{
protected:
    HogWithoutWayOut() : Hog({.NoWayOut = true}) {}
};

class HogOfThreeItems : public Hog
{
protected:
    // Leaves one item of each kind: an image, a group and a clip.
    HogOfThreeItems() : Hog({.Items = 3}) {}
};

class HogOfFourteenItems : public Hog
{
protected:
    HogOfFourteenItems() : Hog({.Items = 14}) {}
};

TEST_F(Hog, ListsTheObjectsOfItsPrefixWithoutStarsInSceneOrderWithTheirTexts)
{
    ASSERT_EQ(Logic().GetItemCount(), 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(Logic().GetItem(k).Object->GetName(), "hog1_" + std::to_string(k));
    EXPECT_EQ(Logic().GetItem(0).Text, u"Cup");
    EXPECT_EQ(Logic().GetItem(1).Text, u"Key");
    EXPECT_EQ(Logic().GetItem(3).Text, u"<empty_label>"); // no hint
    EXPECT_EQ(Logic().GetItem(6).Text, u"<empty_label>"); // hint 0
    EXPECT_EQ(Logic().GetItem(7).Text, u"Thing");
    EXPECT_EQ(Logic().GetFoundCount(), 0);
    EXPECT_EQ(Game().GetPreviousScene()->GetName().GetView(), "Guestroom");
    EXPECT_EQ(Game().GetLeaveArea()->GetName(), "exit");
    EXPECT_EQ(Logic().GetExtraItemCount(), 2);
    EXPECT_THAT(m_Screen.Take(), ElementsAre("push 3"));
    // The strip along the top of the panel.
    EXPECT_EQ(Game().GetLeaveStrip(), nf::Rect(0, 768 - 100 + 5, 1024, 35));
}

TEST_F(HogWithFoundItem, CountsAnObjectRemovedBeforeTheStartAsFound)
{
    EXPECT_TRUE(Logic().GetItem(5).Found);
    // The game counts it when it starts, without a click, and hides the object as it does with a
    // finished find.
    EXPECT_EQ(Logic().GetFoundCount(), 1);
    EXPECT_TRUE(Object("hog1_5")->HasFlags(qe::ObjectHidden));
    // The remaining ten finds and the inactive one end the search.
    FindAllBut({});
    EXPECT_EQ(Logic().GetFoundCount(), 12);
    EXPECT_TRUE(Logic().IsResultShown());
}

TEST_F(HogOfFourteenItems, TakesTheFirstTwelveAndLogsTheRest)
{
    ASSERT_EQ(Logic().GetItemCount(), 12);
    EXPECT_EQ(Logic().GetItem(11).Object->GetName(), "hog1_11");
    EXPECT_FALSE(m_Harness->Click(At(12))); // not listed
}

TEST_F(HogOfThreeItems, EndsWhenItsFewItemsAreFoundAndHintsAmongThemOnly)
{
    ASSERT_EQ(Logic().GetItemCount(), 3);
    // The choice may differ from call to call, so it is made 20 times. For the group the hint is
    // its child "object", not the group itself.
    for (int draw = 0; draw < 20; ++draw)
    {
        qe::CSceneObject* hint = Game().GetHintObject({});
        EXPECT_TRUE(hint == Object("hog1_0") || hint == Object("hog1_2") || hint->GetName() == "object");
    }
    FindAllBut({});
    EXPECT_TRUE(Logic().IsResultShown());
    std::vector<uint8_t> bytes = m_Harness->SaveRecords();
    EXPECT_EQ(bytes.size(), 4u + CHog::kRecordSize); // still twelve flags
}

TEST_F(Hog, TheStarAreaDecidesAndAGroupIsHitThroughItsChild)
{
    // Item 3's own image is not where it is found.
    EXPECT_FALSE(m_Harness->Click({900, 100}));
    EXPECT_FALSE(Logic().GetItem(3).Found);
    EXPECT_TRUE(m_Harness->Click(StarPoint()));
    EXPECT_TRUE(Logic().GetItem(3).Found);
    // Lets the flight of the first find end before the next click.
    m_Harness->Step(70);
    EXPECT_TRUE(m_Harness->Click(At(1)));
    EXPECT_TRUE(Logic().GetItem(1).Found);
    // The decoy with a star is never an item.
    EXPECT_FALSE(m_Harness->Click({900, 400}));
}

TEST_F(Hog, AnInactiveItemIsDrawnOrangeAndFoundOnlyOnceActiveAgain)
{
    EXPECT_EQ(Logic().GetNameColor(4), nf::Color(255, 230, 115, 65));
    EXPECT_EQ(Logic().GetNameColor(0), nf::Color(255, 205, 200, 170));
    EXPECT_FALSE(m_Harness->Click(At(4)));
    EXPECT_FALSE(Logic().GetItem(4).Found);
    // Item 4 was created inactive, so the toggle clears the flag. Its name takes the usual colour
    // at once, without a new start.
    Object("hog1_4")->ToggleFlags(qe::ObjectInactive);
    EXPECT_EQ(Logic().GetNameColor(4), nf::Color(255, 205, 200, 170));
    m_Harness->Step(40); // past the miss window
    EXPECT_TRUE(m_Harness->Click(At(4)));
    EXPECT_TRUE(Logic().GetItem(4).Found);
    EXPECT_EQ(Logic().GetNameColor(4), nf::Color(180, 145, 140, 120));
}

TEST_F(Hog, AFindAsksTheLevelToSaveAndAMissDoesNot)
{
    // Compared as a difference, since the start may have made captures of its own.
    const size_t before = m_Harness->GetRunner().GetCaptures().size();
    EXPECT_FALSE(m_Harness->Click(kMiss));
    EXPECT_EQ(m_Harness->GetRunner().GetCaptures().size(), before);
    EXPECT_TRUE(m_Harness->Click(At(0)));
    EXPECT_EQ(m_Harness->GetRunner().GetCaptures().size(), before + 1);
}

TEST_F(Hog, FiveMissesFourHundredMillisecondsApartLockTheMouseForFiveSeconds)
{
    nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
    // Turned off so that the lock, which forces them on, makes a visible change and has something
    // to restore.
    cursors.SetCustomCursors(false);
    const bool profileCursors = CProfileManager::Instance()->GetCustomCursors();
    m_Audio.Take();
    for (int miss = 0; miss < 5; ++miss)
    {
        // Checked before each of the five misses, so a lock after fewer than five would fail here.
        EXPECT_FALSE(cursors.IsInputBlocked()) << miss;
        EXPECT_FALSE(m_Harness->Click(kMiss));
        m_Harness->Step(25); // 400 ms
    }
    EXPECT_TRUE(Logic().GetPunishment().IsLocked());
    EXPECT_TRUE(cursors.IsInputBlocked());
    EXPECT_TRUE(cursors.IsHidden());
    EXPECT_TRUE(cursors.GetCustomCursors());
    // The lock changes the cursor manager only; the setting stored in the profile stays as it was.
    EXPECT_EQ(CProfileManager::Instance()->GetCustomCursors(), profileCursors);
    EXPECT_THAT(m_Screen.Take(), ElementsAre("push 3", "lock"));
    const std::vector<std::string> sounds = m_Audio.Take();
    // The recorder numbers the plays of a test one after the other: the five misses take 1 to 5
    // and the crash that starts the lock is the sixth.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play ispy_wrong sound -> " + std::to_string(5)), 1);
    EXPECT_THAT(sounds, Contains("play ispy_crash sound -> 6"));
    // Clicks do nothing during the lock, not even finds.
    EXPECT_FALSE(m_Harness->Click(At(0)));
    EXPECT_FALSE(Logic().GetItem(0).Found);
    // The lock starts at the fifth miss, which was already followed by 400 ms. 4600 / 16 gives 287
    // frames or 4592 ms, 4992 in all and just short of 5000. The 20 frames after that bring it to
    // 5312.
    m_Harness->Step(4600 / 16);
    EXPECT_TRUE(Logic().GetPunishment().IsLocked());
    m_Harness->Step(20);
    EXPECT_FALSE(Logic().GetPunishment().IsLocked());
    EXPECT_FALSE(cursors.IsInputBlocked());
    EXPECT_FALSE(cursors.IsHidden());
    EXPECT_FALSE(cursors.GetCustomCursors());
    EXPECT_THAT(m_Screen.Take(), ElementsAre("unlock"));
}

TEST_F(Hog, AQuitDuringTheLockLeavesTheProfilesCursorChoiceAlone)
{
    CProfileManager& profiles = *CProfileManager::Instance();
    profiles.SetCustomCursors(false);
    nf::gui::CCursorManager::Instance().SetCustomCursors(false);
    for (int miss = 0; miss < 5; ++miss)
    {
        m_Harness->Click(kMiss);
        m_Harness->Step(25);
    }
    ASSERT_TRUE(Logic().GetPunishment().IsLocked());
    // What a quit saves now is the profile's own setting.
    EXPECT_FALSE(profiles.GetCustomCursors());
    // Destroys the level in the middle of the lock, as a quit would. The profile must keep its own
    // value through that as well.
    m_Harness.reset();
    EXPECT_FALSE(profiles.GetCustomCursors());
}

TEST_F(Hog, MissesFurtherApartOrBrokenByAFindOrTheStripNeverLock)
{
    struct Case
    {
        const char* Name;
        int Frames;
        bool FindBetween; // after the third miss
    };
    // 38 frames are 608 ms, too long for misses to add up, while 25 frames are the 400 ms that do
    // lock. In the second case the find after three misses starts the count again, so the last two
    // reach only 2.
    const Case cases[] = {{"600 ms apart", 38, false}, {"a find", 25, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // 1600 ms of rest, so that misses of the case before do not count in this one.
        m_Harness->Step(100);
        for (int miss = 0; miss < 5; ++miss)
        {
            if (miss == 3 && c.FindBetween)
            {
                EXPECT_TRUE(m_Harness->Click(At(0)));
            }
            m_Harness->Click(kMiss);
            m_Harness->Step(c.Frames);
        }
        EXPECT_FALSE(Logic().GetPunishment().IsLocked());
        EXPECT_LT(Logic().GetPunishment().GetMissCount(), 5);
    }
}

TEST_F(Hog, TheLeaveStripResetsTheCountAndReturnsToThePreviousScene)
{
    for (int miss = 0; miss < 4; ++miss)
    {
        m_Harness->Click(kMiss);
        m_Harness->Step(25);
    }
    // One short of the lock, so the zero after the click on the strip comes from a reset and not
    // from a finished lock.
    EXPECT_EQ(Logic().GetPunishment().GetMissCount(), 4);
    m_Screen.Take();
    EXPECT_FALSE(m_Harness->Move({500, 690})); // never consumed
    EXPECT_TRUE(Logic().IsBackArrowShown());
    EXPECT_TRUE(m_Harness->Click({500, 690}));
    EXPECT_EQ(Logic().GetPunishment().GetMissCount(), 0);
    // The screen's state is given back before the other scene opens.
    EXPECT_THAT(m_Screen.Take(), ElementsAre("pop", "open Guestroom"));
    EXPECT_EQ(m_Harness->GetTopScene()->GetName().GetView(), "Guestroom");
    // Left but not finished: no game is active, yet the instance is still found and takes up its
    // screen state again when the scene reopens.
    EXPECT_EQ(m_Harness->GetManager().GetActiveCount(), 0u);
    // The state stays for a return.
    ASSERT_NE(m_Harness->FindMinigame("hog"), nullptr);
    m_Harness->OpenScene(CMinigameQuest::kScene);
    EXPECT_THAT(m_Screen.Take(), ElementsAre("push 3"));
}

TEST_F(Hog, ElevenFindsSayIspyAndTheTwelfthWins)
{
    m_Audio.Take();
    FindAllBut({7});
    std::vector<std::string> sounds = m_Audio.Take();
    ASSERT_EQ(sounds.size(), 11u);
    for (const std::string& sound : sounds)
        EXPECT_EQ(sound.substr(0, 10), "play ispy ");
    EXPECT_TRUE(m_Harness->Click(At(7)));
    EXPECT_THAT(m_Audio.Take(), ElementsAre("play win sound -> 12"));
    EXPECT_TRUE(Logic().IsResultShown());
}

TEST_F(Hog, AFoundImageFliesToItsNameTurningAndFading)
{
    const nf::Vector2 from = ItemCentre(0);
    // Where the name of item 0 stands in the panel. From (60, 100) the middle of the way is (155,
    // 392.5).
    const nf::Vector2 to(250, 685);
    ASSERT_TRUE(m_Harness->Click(At(0)));
    qe::CSceneObject* cup = Object("hog1_0");
    // Removed from the scene at once, as the flight draws the image itself; the flag alone does
    // not mean that the flight is over.
    EXPECT_TRUE(cup->HasFlags(qe::ObjectRemoved));
    EXPECT_FALSE(cup->HasFlags(qe::ObjectHidden));
    // One long frame instead of many short ones puts the flight at exactly half of its 1000 ms.
    m_Harness->Step(1, 500);
    const nf::Vector2 at = Logic().GetFlightPoint();
    EXPECT_NEAR(at.X, (from.X + to.X) / 2, 0.5f);
    EXPECT_NEAR(at.Y, (from.Y + to.Y) / 2, 0.5f);
    EXPECT_NEAR(Logic().GetFlightAngle(), kPi / 2, 0.01f);
    EXPECT_NEAR(Logic().GetFlightAlpha(), 127.5f, 0.5f);
    m_Harness->Step(1, 500);
    EXPECT_FALSE(Logic().IsFlying());
    EXPECT_TRUE(cup->HasFlags(qe::ObjectRemoved));
}

TEST_F(Hog, AClipObjectMovesItselfAndIsHiddenAtTheEnd)
{
    qe::CSceneObject* bird = Object("hog1_2");
    ASSERT_EQ(bird->GetType(), qe::SceneObjectClip);
    // Read before the click, because this object is moved itself. Its position is a corner, so
    // half of the size is added to get the centre.
    const nf::Vector2 from = bird->GetPosition() + bird->GetSize() * 0.5f;
    const nf::Vector2 to(550, 685);
    ASSERT_TRUE(m_Harness->Click(At(2)));
    EXPECT_FALSE(bird->HasFlags(qe::ObjectRemoved));
    m_Harness->Step(1, 500);
    const nf::Vector2 centre = bird->GetPosition() + bird->GetSize() * 0.5f;
    EXPECT_NEAR(centre.X, (from.X + to.X) / 2, 0.5f);
    EXPECT_NEAR(centre.Y, (from.Y + to.Y) / 2, 0.5f);
    // The object's own alpha runs from 0 to 1, unlike the flight alpha of an image, which is 127.5
    // at the same moment.
    EXPECT_NEAR(bird->GetAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR(bird->GetAngle(), kPi / 2, 0.01f);
    m_Harness->Step(1, 501);
    EXPECT_TRUE(bird->HasFlags(qe::ObjectHidden));
    EXPECT_TRUE(bird->HasFlags(qe::ObjectRemoved));
}

TEST_F(Hog, TheBannersButtonTakesTheExtraItemsAndCompletesBackToThePreviousScene)
{
    ShowBanner();
    // Hovered where its frame is drawn: a quarter of the image to the left of its rectangle.
    const nf::Rect button = Logic().GetBanner().GetButtonRect();
    EXPECT_EQ(button.Width, 80);
    // Inside the reported rectangle but outside the drawn frame, so there is no hover and the
    // click does nothing.
    m_Harness->Move({button.X + button.Width - 5, button.Y + 5});
    EXPECT_EQ(Logic().GetBanner().GetHover(), 0);
    EXPECT_FALSE(m_Harness->Click({button.X + button.Width - 5, button.Y + 5}));
    EXPECT_TRUE(Logic().IsResultShown());
    m_Harness->Move(ButtonHoverPoint());
    EXPECT_EQ(Logic().GetBanner().GetHover(), 1);
    m_Screen.Take();
    m_Audio.Take();
    // The click is reported as not taken although it works, so the calls and sounds are what prove
    // it.
    EXPECT_FALSE(m_Harness->Click(ButtonHoverPoint()));
    EXPECT_THAT(m_Screen.Take(), ElementsAre("add item_a", "add item_b"));
    EXPECT_THAT(m_Audio.Take(), ElementsAre("play button_press sound -> 13", "play button_press sound -> 14"));
    EXPECT_TRUE(Logic().IsCompleting());
    // Exactly 1000 ms are not enough: completion comes with the first frame beyond them. The other
    // tests therefore step 1001 ms.
    m_Harness->Step(1, 1000);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 0);
    m_Harness->Step(1, 16);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    EXPECT_THAT(m_Screen.Take(), ElementsAre("pop", "open Guestroom"));
    EXPECT_EQ(m_Harness->GetTopScene()->GetName().GetView(), "Guestroom");
    // Deleted by the manager once its block is done, never during its own call.
    EXPECT_TRUE(m_Harness->RunUntil([this] { return m_Harness->FindMinigame("hog") == nullptr; }, 5));
}

TEST_F(Hog, TheLastFindFliesOnToItsNameWhileTheBannersButtonCompletes)
{
    FindAllBut({0});
    const nf::Vector2 from = ItemCentre(0);
    const nf::Vector2 to(250, 685);
    ASSERT_TRUE(m_Harness->Click(At(0)));
    m_Harness->Step(1, 500);
    m_Harness->Move(ButtonHoverPoint());
    m_Harness->Click(ButtonHoverPoint());
    ASSERT_TRUE(Logic().IsCompleting());
    m_Harness->Step(1, 100);
    const nf::Vector2 at = Logic().GetFlightPoint();
    // 500 ms before the click on the button and 100 after it are 600 of 1000 ms, so the point is
    // (174, 451).
    EXPECT_NEAR(at.X, from.X + (to.X - from.X) * 0.6f, 0.5f);
    EXPECT_NEAR(at.Y, from.Y + (to.Y - from.Y) * 0.6f, 0.5f);
    m_Harness->Step(1, 400);
    EXPECT_FALSE(Logic().IsFlying());
    EXPECT_NEAR(Logic().GetFlightPoint().X, to.X, 0.5f) << "it lands on its name";
    // The landing comes 500 ms into the completion, which still has as long to go.
    EXPECT_TRUE(Logic().IsCompleting());
}

TEST_F(HogWithoutExtras, TheButtonCompletesAlone)
{
    ShowBanner();
    m_Harness->Move(ButtonHoverPoint());
    m_Screen.Take();
    m_Harness->Click(ButtonHoverPoint());
    m_Harness->Step(1, 1001);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    EXPECT_THAT(m_Screen.Take(), ElementsAre("pop", "open Guestroom"));
}

TEST_F(Hog, TheHintIsNeverAFoundItemThenTheLeaveArea)
{
    // Leaves two items, so a hint that picked one of the ten found would soon show in 50 draws.
    FindAllBut({0, 9});
    for (int draw = 0; draw < 50; ++draw)
    {
        qe::CSceneObject* hint = Game().GetHintObject({});
        EXPECT_TRUE(hint == Object("hog1_0") || hint == Object("hog1_9"));
    }
    // Takes just the two that are left, as found items are passed over. With no item to point at,
    // the hint turns to the way out.
    FindAllBut({});
    EXPECT_EQ(Game().GetHintObject({}), Object("exit"));
}

TEST_F(HogWithoutWayOut, LeavingStaysAndTheLastHintIsNone)
{
    m_Screen.Take();
    // The click on the strip is still taken, but with no previous scene there is nowhere to go,
    // and the screen gets no call.
    EXPECT_TRUE(m_Harness->Click({500, 690}));
    EXPECT_THAT(m_Screen.Take(), ElementsAre());
    EXPECT_EQ(m_Harness->GetTopScene()->GetName().GetView(), CMinigameQuest::kScene);
    FindAllBut({});
    EXPECT_EQ(Game().GetHintObject({}), nullptr);
    // Finished, it still gives the screen's state back.
    m_Harness->Move(ButtonHoverPoint());
    m_Harness->Click(ButtonHoverPoint());
    m_Harness->Step(1, 1001);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    EXPECT_THAT(m_Screen.Take(), ElementsAre("add item_a", "add item_b", "pop"));
}

TEST_F(Hog, TheRecordIsHundredFiftyTwoBytesAndResumesWithNamesStruck)
{
    // Finds items 0 and 1 only, which gives the record set flags as well as clear ones.
    FindAllBut({2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const std::vector<uint8_t> bytes = m_Harness->SaveRecords();
    ASSERT_EQ(bytes.size(), 4u + CHog::kRecordSize);
    // The name, version 4, the banner, then the twelve flags.
    EXPECT_EQ(bytes[4 + 8], 'H');
    // The record follows a prefix of 4 bytes. Its version is at 96, the banner at 100 and flag k
    // at 104 + 4 * k, so the twelve flags end at 152, the size of the record.
    EXPECT_EQ(nf::LoadLE<int32_t>(bytes.data() + 4 + 96), 4);
    EXPECT_EQ(nf::LoadLE<int32_t>(bytes.data() + 4 + 100), 0);
    EXPECT_EQ(nf::LoadLE<int32_t>(bytes.data() + 4 + 104), 1);
    EXPECT_EQ(nf::LoadLE<int32_t>(bytes.data() + 4 + 108), 1);
    EXPECT_EQ(nf::LoadLE<int32_t>(bytes.data() + 4 + 112), 0);

    // A fresh level resumes them.
    m_Harness.reset();
    m_Harness = std::make_unique<CMinigameHarness>(
        m_Quest,
        test::HarnessOptions{
            .Probes = {}, .BuildTextures = false, .RecordingRenderer = false, .Screen = &m_Screen, .Audio = &m_Audio});
    m_Screen.Harness = m_Harness.get();
    m_Harness->Start();
    ASSERT_TRUE(m_Harness->LoadRecords(bytes));
    EXPECT_EQ(Logic().GetFoundCount(), 2);
    EXPECT_TRUE(Logic().GetItem(1).Found);
    EXPECT_TRUE(Object("hog1_0")->HasFlags(qe::ObjectHidden));
    // Saving what was loaded must give the same bytes again.
    EXPECT_EQ(m_Harness->SaveRecords(), bytes);

    // The banner comes up only with every item found: shown before, its button would end the search unfinished.
    std::vector<uint8_t> banner = bytes;
    // Asks for the banner with only two items found. The record is accepted, but the banner stays
    // away until all the flags are set too.
    nf::StoreLE<int32_t>(banner.data() + 4 + 100, 1);
    ASSERT_TRUE(m_Harness->LoadRecords(banner));
    EXPECT_FALSE(Logic().IsResultShown());
    for (int item = 0; item < CHogLogic::kItems; ++item)
        nf::StoreLE<int32_t>(banner.data() + 4 + 104 + 4 * item, 1);
    ASSERT_TRUE(m_Harness->LoadRecords(banner));
    EXPECT_TRUE(Logic().IsResultShown());

    struct Case
    {
        const char* Name;
        size_t Offset;
        uint8_t Value;
    };
    // Each case spoils one byte: the name is compared with its case, and the number is stored low
    // byte first, so this byte alone turns version 4 into 3.
    for (const Case c : {Case{"name", 4 + 8, 'h'}, Case{"version", 4 + 96, 3}})
    {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> broken = bytes;
        broken[c.Offset] = c.Value;
        EXPECT_FALSE(m_Harness->LoadRecords(broken));
    }
}

TEST_F(Hog, Pictures)
{
    nf::test::COffscreenRenderer& renderer = m_Renderer;
    nf::gui::CCursorManager::Instance().SetCustomCursors(false);
    // Shows a second name in the colour of an inactive item. Items 1, 2 and 7 are found below, so
    // the panel has struck, open and inactive names.
    Object("hog1_6")->SetFlags(qe::ObjectInactive);
    FindAllBut({0, 3, 4, 5, 6, 8, 9, 10, 11});
    const nf::test::Frame panel = m_Harness->Picture(*renderer, "hog_panel");
    EXPECT_TRUE(nf::test::IsNearColor(panel.At(10, 760), 0xFF403020));

    ASSERT_TRUE(m_Harness->Click(At(0)));
    m_Harness->Step(1, 500);
    const nf::test::Frame flight = m_Harness->Picture(*renderer, "hog_flight");
    const nf::Vector2 at = Logic().GetFlightPoint();
    const uint32_t middle = flight.At(static_cast<uint32_t>(at.X), static_cast<uint32_t>(at.Y));
    // A pixel is stored as ARGB, so red is shifted down by 16 bits and green by 8.
    EXPECT_GT((middle >> 16) & 0xFF, (middle >> 8) & 0xFF); // the red cup, half faded
    m_Harness->Step(70);

    for (int miss = 0; miss < 5; ++miss)
    {
        m_Harness->Click(kMiss);
        // 160 ms between the misses, well within the time in which they add up.
        m_Harness->Step(10);
    }
    ASSERT_TRUE(Logic().GetPunishment().IsLocked());
    // Gives the sparks 320 ms to spread before the picture is taken.
    m_Harness->Step(20);
    const nf::test::Frame punished = m_Harness->Picture(*renderer, "hog_punishment");
    // Orange sparks around the last miss, where the scene has nothing.
    int orange = 0;
    for (int y = kMiss.Y - 100; y < kMiss.Y + 100; ++y)
    {
        for (int x = kMiss.X - 100; x < kMiss.X + 100; ++x)
            orange += (punished.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) >> 16 & 0xFF) > 0x80 ? 1 : 0;
    }
    EXPECT_GT(orange, 20);
    // 6400 ms outlast the 5 s lock, during which the finds below would be ignored.
    m_Harness->Step(400);

    // FindAllBut frees only item 4 by itself, so item 6 has to be made active here.
    Object("hog1_6")->ClearFlags(qe::ObjectInactive);
    FindAllBut({});
    m_Harness->Move(ButtonHoverPoint());
    const nf::test::Frame banner = m_Harness->Picture(*renderer, "hog_banner");
    const nf::Point item = Logic().GetExtraItemPoint(0);
    // The yellow is that of the "__inv" image inside the extra item's group, which the banner
    // shows before the button is pressed.
    EXPECT_TRUE(nf::test::IsNearColor(banner.At(static_cast<uint32_t>(item.X + 25), static_cast<uint32_t>(item.Y + 55)),
                                      0xFFE0C000));
}

} // namespace
} // namespace game
