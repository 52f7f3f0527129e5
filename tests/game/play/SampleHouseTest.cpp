/*
 * Plays the sample with the real bar, dialog, tutorial and hidden-object scene, so that a click
 * goes the whole way from the screen through the scripts to the inventory. The fixture loads the
 * sample and registers the minigames, and its helpers turn object paths, bar slots and hidden
 * items into points to click. Time moves only through Advance, so each click is followed by frames
 * until the level is no longer busy. Tests start with PassTheOpening, except the one about the
 * opening itself. Several keep pictures of the frame on the way.
 */
#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GuiDescription.h"
#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "game/play/GameScreen.h"
#include "game/play/Hog.h"
#include "game/play/Minigame.h"
#include "game/play/ReplicaWindow.h"
#include "game/play/SceneStack.h"
#include "game/play/ScreenState.h"
#include "game/play/Tutorial.h"
#include "quest/GroupObject.h"
#include "quest/QuestScripts.h"
#include "quest/ScriptBlocks.h"
#include "tests/game/play/SampleWindowKit.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/play/GameTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

// The sample's house on a game window with the game's own parts: the opening, the hidden-object scene in the
// fireplace and the items it gives.
namespace game::test
{
namespace
{

namespace fs = std::filesystem;

nf::Point Center(const nf::Rect& rect)
{
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

class SampleHouse : public CGameTestOf<nf::test::CGuiPictureTest>
{
protected:
    // Files are copied before the first load, and texture declarations are loaded before the
    // texture infos that are made from them. The minigame classes are registered before any test
    // starts the game, so that the quest's minigame blocks can make their games.
    SampleHouse()
    {
        for (const char* folder : {"properties", "images", "fonts", "clips", "videos", "sounds"})
            fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
        EXPECT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
        nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
        nf::core::DeclarationGroup fonts;
        fonts.LoadFile("properties/fonts.xml");
        nf::core::CFontManager::Instance().LoadGroup(&fonts);
        EXPECT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
        nf::misc::CParticleDeclarations::Instance().Load();
        nf::graphics::CStringTable::Instance().Load();
        m_Quest.Load();
        qe::CQuestScriptDescription::Instance().Load();
        LoadGuiDescription();
        // The game's minigames, the hidden-object scene and the puzzles, as the game registers them.
        RegisterMinigameClasses();
        RegisterHog();
        RegisterGameMinigames();
        SetGamePartsFactory({}); // the game's own parts
        // The tutorial lets only its current target take a click, which would block the free play
        // in the other tests. The tutorial's own test turns it on again.
        m_Profiles->SetTutorialFlag(false);
    }

    // The cast to a reference throws std::bad_cast when the screen is some other class, so this
    // relies on the empty parts factory set in the constructor.
    CGameScreen& Screen() { return dynamic_cast<CGameScreen&>(m_Game->GetGameScreen()); }
    CSceneStack& Stack() { return m_Game->GetSceneStack(); }

    /// Frames until nothing runs any more, clicking through whatever waits for a click (the character lines).
    bool SettleClicking(int limitMs = 20000)
    {
        // At most 200 rounds of 100 ms with the default limit. Only game time counts, so a level
        // that never comes to rest ends the loop instead of hanging the test.
        for (int elapsed = 0; elapsed < limitMs; elapsed += 100)
        {
            // Asked before the click, so a game at rest gets neither a click nor a frame.
            if (!m_Game->GetLevel()->IsBusy())
                return true;
            // Clicks only while a character line is shown; a click at any other time could hit
            // something in the scene.
            if (Screen().IsReplicaShown())
                Click({512, 100});
            Advance(100);
        }
        return false;
    }

    /// The cutscene skipped, the dialog over the letter clicked through, the letter read.
    void PassTheOpening()
    {
        // ASSERT returns from this helper only, so after a failure here the calling test still
        // goes on.
        StartGame();
        ASSERT_TRUE(m_Game->IsCutscenePlaying()) << "the opening cutscene first";
        m_Game->StopCutscene();
        Advance(16);
        // The dialog's lines are clicked away in here; until they end, the level counts as busy.
        ASSERT_TRUE(SettleClicking());
        ASSERT_EQ(TopName(), "Bedroom_Letter");
        ClickObject("Bedroom_Letter/letter_text");
        ASSERT_EQ(TopName(), "Bedroom");
        m_Game->CloseModal(); // the offer of the tutorial
        Advance(16);
    }

    /// A point of the scene's object where nothing in front of it takes the click, on the screen: of all such points
    /// the one nearest to their middle, away from the edges that rounding might miss.
    nf::Point ScreenPointOf(const std::string& path)
    {
        qe::CSceneView& view = Stack().GetTopView();
        qe::CScene* scene = view.GetScene();
        qe::CSceneObject* target = Object(path);
        EXPECT_NE(target, nullptr) << path;
        // The expectation above does not stop the function, so null has to be caught before the
        // scene is searched.
        if (!scene || !target)
            return {};
        std::vector<nf::Point> points;
        for (int y = 2; y < scene->GetSize().Y; y += 4)
        {
            for (int x = 2; x < scene->GetSize().X; x += 4)
            {
                qe::CSceneObject* front = nullptr;
                // The search stops at the first clickable object that is hit, which takes the list
                // to run from front to back. An object that takes no click does not cover the
                // target.
                for (const std::unique_ptr<qe::CSceneObject>& object : scene->GetObjects())
                {
                    if (object->IsClickable() && object->HitTest({x, y}))
                    {
                        front = object.get();
                        break;
                    }
                }
                if (front == target)
                    points.emplace_back(x, y);
            }
        }
        // Has to come before the mean, which divides by the number of points.
        if (points.empty())
        {
            ADD_FAILURE() << "nothing of " << path << " can be clicked";
            return {};
        }
        // The mean of all points can lie in a gap of the object or under something else, so it is
        // not clicked itself; the nearest point that was really tested is. For (2, 2), (2, 6) and
        // (10, 2) the mean is about (4.7, 3.3), and (2, 2) is chosen.
        nf::Vector2 middle;
        for (const nf::Point& point : points)
            middle = middle + nf::Vector2(static_cast<float>(point.X), static_cast<float>(point.Y));
        middle = middle * (1.0f / static_cast<float>(points.size()));
        // Squared distances order the points just as the real ones would, so no root is needed.
        const auto distance = [&](const nf::Point& point) {
            const float dx = static_cast<float>(point.X) - middle.X;
            const float dy = static_cast<float>(point.Y) - middle.Y;
            return dx * dx + dy * dy;
        };
        const nf::Point best = *std::min_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
            return distance(a) < distance(b);
        });
        const nf::Vector2 screen = view.SceneToScreen({static_cast<float>(best.X), static_cast<float>(best.Y)});
        return {static_cast<int>(screen.X), static_cast<int>(screen.Y)};
    }

    void ClickObject(const std::string& path)
    {
        // The point is worked out anew for each click, as earlier clicks may have uncovered or
        // removed objects.
        Click(ScreenPointOf(path));
        EXPECT_TRUE(SettleClicking()) << path;
        Advance(16);
    }

    /// Closes the close-up on top by its button.
    void CloseMiniscene()
    {
        // The count is unsigned: with no close-up open, count - 1 would wrap round to a huge
        // index.
        ASSERT_GT(Stack().GetMinisceneCount(), 0u);
        Click(Center(Stack().GetMinisceneView(Stack().GetMinisceneCount() - 1).GetCloseButtonRect()));
        ASSERT_TRUE(SettleClicking());
        Advance(16);
    }

    /// The item bar opened under the pointer and scrolled by its buttons until the slot shows; its cell's centre.
    nf::Point ShowCell(int slot)
    {
        // The bar opens only under the pointer, so the pointer goes to its strip first and the 400
        // ms let it open.
        CInventory& bar = Screen().GetInventoryPart();
        MoveTo({512, 740});
        Advance(400);
        // A negative X means that the slot is not in view. The limit of 20 turns ends the loop for
        // a slot that never comes into view, and the check below then reports it.
        for (int turn = 0; turn < 20 && bar.GetCellPosition(slot).X < 0; ++turn)
        {
            // A slot out of view lies to the right unless it is before the first visible one: slot
            // 5 with the first at 0 scrolls right, slot 0 with the first at 1 scrolls left.
            const bool right = slot >= bar.GetFirstVisible();
            MoveTo(Center(right ? bar.GetRightButton() : bar.GetLeftButton()));
            Click(Center(right ? bar.GetRightButton() : bar.GetLeftButton()));
            Advance(200);
        }
        const nf::Vector2 cell = bar.GetCellPosition(slot);
        EXPECT_GE(cell.X, 0) << "slot " << slot << " never shows";
        // Low in the cell, inside the strip that the tutorial points at.
        const nf::Point point(static_cast<int>(cell.X), 740);
        // Asks the bar itself which slot is at the point, so a wrong cell is noticed here and not
        // later as a wrong item in the hand.
        EXPECT_EQ(bar.FindCellAt(point), slot);
        return point;
    }

    /// Takes the bar's item from its cell and uses it on the scene object.
    void UseFromBar(const std::string& item, const std::string& target)
    {
        SCOPED_TRACE(item + " on " + target);
        CInventory& bar = Screen().GetInventoryPart();
        int slot = -1;
        // Slots shift as items are used up, so the item is looked up by its object on each use.
        // Without a match slot stays -1.
        for (int index = 0; index < bar.GetCount(); ++index)
            slot = bar.GetItem(index) == Object(item) ? index : slot;
        ASSERT_NE(slot, -1) << "not in the bar";
        Click(ShowCell(slot));
        Advance(16);
        // Taking an item and using it are two clicks; if the first one failed, the second would be
        // an ordinary click on the target.
        ASSERT_EQ(Screen().GetHeldItemPart().GetObject(), Object(item)) << "taken from the bar";
        MoveTo({512, 300}); // off the bar, which closes
        Advance(300);
        ClickObject(target);
        EXPECT_TRUE(Screen().GetHeldItemPart().IsEmpty());
        // Looks through the whole bar, since the item could have come back in another slot.
        for (int index = 0; index < bar.GetCount(); ++index)
            EXPECT_NE(bar.GetItem(index), Object(item)) << "used up";
    }

    /// Into the fireplace from the guest room, everything found, the banner's button pressed: back in the guest room.
    void SearchTheFireplace(bool pictures = false)
    {
        m_Game->OpenSceneByName("Guestroom");
        ASSERT_TRUE(SettleClicking());
        Advance(16);
        ClickObject("Guestroom/area_HOG");
        ASSERT_EQ(TopName(), "HOG_Fireplace");
        CHog* hog = FindHog();
        ASSERT_NE(hog, nullptr);
        CHogLogic& logic = hog->GetLogic();
        // Stirring the ashes comes first, because the ring is inactive until then and its click
        // would find nothing.
        ClickObject("HOG_Fireplace/hog_ashes");
        for (int index = 0; index < logic.GetItemCount(); ++index)
        {
            SCOPED_TRACE(logic.GetItem(index).Object->GetName());
            Click(ItemPoint(*hog, index));
            ASSERT_TRUE(logic.GetItem(index).Found);
            // The wait of 1100 ms is split so that the picture shows the moment 600 ms after the
            // fourth item's click.
            Advance(600);
            if (pictures && index == 3)
            {
                Draw().Keep("sample-hog-names");
            }
            Advance(500);
        }
        ASSERT_TRUE(logic.IsResultShown()) << "the banner is up";
        const nf::Rect button = logic.GetBanner().GetButtonRect();
        // The button's clickable shape need not fill its rect, so the point moves right pixel by
        // pixel until HitButton agrees. With X 400 and Width 100 the scan runs from 300 to 500 at
        // most.
        nf::Point onButton(button.X - button.Width, button.Y + button.Height / 2);
        while (!logic.GetBanner().HitButton(onButton) && onButton.X < button.X + button.Width)
            ++onButton.X;
        // Goes 4 pixels further in, away from the edge of the shape. Had the scan found nothing,
        // the hover check below would fail.
        onButton.X += 4;
        MoveTo(onButton);
        // The pointer is moved there before the click, and the banner has to show that it noticed.
        ASSERT_EQ(logic.GetBanner().GetHover(), 1);
        if (pictures)
        {
            Draw().Keep("sample-hog-banner");
        }
        Click(onButton);
        Advance(1100);
        ASSERT_TRUE(SettleClicking());
        Advance(16);
        ASSERT_EQ(TopName(), "Guestroom");
    }

    /// The minigame of the fireplace's block.
    CHog* FindHog()
    {
        // The level hands out its scripts by a base class, and only the runtime class lists its
        // blocks; with any other class there is nothing to search.
        const auto* scripts = dynamic_cast<const qe::CQuestScriptRuntime*>(m_Game->GetLevel()->GetScripts());
        if (!scripts)
            return nullptr;
        for (const qe::CBlockBase* block : scripts->GetBlocks())
        {
            if (const auto* minigame = dynamic_cast<const qe::CMinigameBlock*>(block))
            {
                // A block may belong to another minigame or have none yet. In both cases the cast
                // gives null and the search goes on.
                if (auto* hog = dynamic_cast<CHog*>(minigame->GetMinigame()))
                    return hog;
            }
        }
        return nullptr;
    }

    /// Where a click finds item `index` of the scene and no other item still to find; the fireplace is a main scene
    /// of the screen's size, so its points are the screen's.
    static nf::Point ItemPoint(CHog& hog, int index)
    {
        const auto hits = [&](int item, nf::Point point) { return HitsHogItem(hog, item, point); };
        for (int y = 2; y < 768; y += 3)
        {
            for (int x = 2; x < 1024; x += 3)
            {
                // A point in the leave strip is useless even if the item is hit there, because the
                // click would leave the scene.
                if (hog.GetLeaveStrip().Contains(x, y) || !hits(index, {x, y}))
                    continue;
                bool alone = true;
                // Compares with the items of lower index only, so for item 0 the first point that
                // hits it is taken.
                for (int other = 0; other < index && alone; ++other)
                    alone = !hits(other, {x, y});
                if (alone)
                    return {x, y};
            }
        }
        ADD_FAILURE() << "item " << index << " cannot be found by a click";
        return {};
    }
};

TEST_F(SampleHouse, TheFireplaceIsSearchedToTheEndAndGivesTwoThingsToTheBar)
{
    PassTheOpening();
    m_Game->OpenSceneByName("Guestroom");
    ASSERT_TRUE(SettleClicking());
    Advance(16);
    ClickObject("Guestroom/area_HOG");
    ASSERT_EQ(TopName(), "HOG_Fireplace");
    EXPECT_EQ(Screen().GetScreenState(), ScreenState::Hog);
    CHog* hog = FindHog();
    ASSERT_NE(hog, nullptr);
    CHogLogic& logic = hog->GetLogic();
    // The loops below run over GetItemCount, so a short list would otherwise pass with fewer items
    // searched.
    ASSERT_EQ(logic.GetItemCount(), CHogLogic::kItems);
    EXPECT_EQ(hog->GetPreviousScene(), Stack().GetLevel()->FindScene(nf::Name("Guestroom")));
    EXPECT_EQ(hog->GetLeaveArea(), Object("HOG_Fireplace/HOG_exit"));
    ASSERT_EQ(logic.GetExtraItemCount(), 2);

    // Every kind is there: an image, a group, a clip, one through its area and one inactive at first.
    int ring = -1;
    std::vector<int> kinds;
    for (int index = 0; index < logic.GetItemCount(); ++index)
    {
        const CHogLogic::Item& item = logic.GetItem(index);
        SCOPED_TRACE(item.Object->GetName());
        EXPECT_TRUE(item.Object->GetName().starts_with("hog1_"));
        EXPECT_NE(item.Text, u"<empty_label>") << "each has a name in the string table";
        EXPECT_EQ(item.Text.find(u"not found"), std::u16string::npos);
        kinds.push_back(item.Object->GetType());
        // The ring is recognised by its flag and not by its place in the list, so the order of the
        // items may change.
        if (item.Object->HasFlags(qe::ObjectInactive))
            ring = index;
    }
    // Neither order nor repeats matter here, and further kinds are allowed; each of the three has
    // to occur at least once.
    EXPECT_THAT(kinds, testing::IsSupersetOf({qe::SceneObjectImage, qe::SceneObjectGroup, qe::SceneObjectClip}));
    ASSERT_NE(ring, -1);
    EXPECT_EQ(logic.GetNameColor(ring), nf::Color(255, 230, 115, 65)) << "drawn orange while inactive";

    // Before the ashes are stirred the ring cannot be found; stirring them makes it findable.
    const nf::Vector2 ringAt = logic.GetItem(ring).Object->GetPosition();
    // Aims 10 pixels above the ring's position. The click must leave the ring unfound, as it is
    // still inactive.
    const nf::Point ringPoint(static_cast<int>(ringAt.X), static_cast<int>(ringAt.Y) - 10);
    Click(ringPoint);
    Advance(16);
    EXPECT_FALSE(logic.GetItem(ring).Found);
    ClickObject("HOG_Fireplace/hog_ashes");
    // The flag is the link between the two steps: the script behind the ashes clears it, and from
    // then on the ring can be found like the rest.
    EXPECT_FALSE(Object("HOG_Fireplace/hog1_ring")->HasFlags(qe::ObjectInactive));

    m_Audio.Take();
    for (int index = 0; index < logic.GetItemCount(); ++index)
    {
        SCOPED_TRACE(logic.GetItem(index).Object->GetName());
        Click(ItemPoint(*hog, index));
        ASSERT_TRUE(logic.GetItem(index).Found);
        // 600 and 500 ms make up the wait for one find, with the picture of the names taken in
        // between for the fourth item.
        Advance(600);
        if (index == 3)
        {
            Draw().Keep("sample-hog-names");
        }
        Advance(500);
    }
    EXPECT_EQ(logic.GetFoundCount(), CHogLogic::kItems);
    ASSERT_TRUE(logic.IsResultShown()) << "the banner is up";
    for (int index = 0; index < logic.GetItemCount(); ++index)
        EXPECT_TRUE(logic.GetItem(index).Object->HasFlags(qe::ObjectHidden | qe::ObjectRemoved));

    // The banner's button gives the key and the lens without a flight, then the game returns to the guest room.
    const nf::Rect button = logic.GetBanner().GetButtonRect();
    // Starts one button width left of the rect at half its height and moves right until the banner
    // takes the point as its button.
    nf::Point onButton(button.X - button.Width, button.Y + button.Height / 2);
    while (!logic.GetBanner().HitButton(onButton) && onButton.X < button.X + button.Width)
        ++onButton.X;
    onButton.X += 4;
    MoveTo(onButton);
    ASSERT_EQ(logic.GetBanner().GetHover(), 1);
    Draw().Keep("sample-hog-banner");
    Click(onButton);
    EXPECT_TRUE(logic.IsCompleting());
    CInventory& inventory = Screen().GetInventoryPart();
    // Read before any further frame, so both things have to be in the bar as soon as the button is
    // pressed.
    ASSERT_EQ(inventory.GetCount(), 2);
    EXPECT_EQ(inventory.GetItem(0), Object("HOG_Fireplace/Fireplace_Key_inv"));
    EXPECT_EQ(inventory.GetItem(1), Object("HOG_Fireplace/Fireplace_Lens_inv"));
    // The return to the guest room takes time; TopName is checked only after the banner has ended
    // and the level is at rest.
    Advance(1100);
    ASSERT_TRUE(SettleClicking());
    Advance(16);
    EXPECT_EQ(TopName(), "Guestroom");
    EXPECT_EQ(Screen().GetScreenState(), ScreenState::Scene);
    EXPECT_FALSE(Object("Guestroom/area_HOG")->IsClickable()) << "searched, the fireplace closes";
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

TEST_F(SampleHouse, SixThingsInTheBarScrollItAndEachIsUsedFromIt)
{
    PassTheOpening();
    ClickObject("Bedroom/Roses_inv");
    // Taking the roses can bring up the letter's last page, which would lie over the room and keep
    // the next path from being found.
    if (TopName() == "Bedroom_Letter")
        CloseMiniscene();

    // The candle goes to the pointer; dropped on nothing it goes back to the sill, and can be taken again. It lights
    // the sconce.
    ClickObject("Bedroom/candle");
    // Unlike the roses, the candle does not go into the bar: it is held at once, and its object in
    // the room turns invisible while it is.
    EXPECT_EQ(Screen().GetHeldItemPart().GetObject(), Object("Bedroom/candle"));
    EXPECT_FALSE(Object("Bedroom/candle")->IsVisible());
    MoveTo({700, 600});
    Advance(16);
    Click({700, 600});
    Advance(16);
    EXPECT_TRUE(Screen().GetHeldItemPart().IsEmpty());
    EXPECT_TRUE(Object("Bedroom/candle")->IsVisible());
    EXPECT_TRUE(Screen().GetBubbleHelpPart().IsShown()) << "one of the remarks 215 to 218";
    Click({700, 600});
    Advance(16);
    ClickObject("Bedroom/candle");
    EXPECT_EQ(Screen().GetHeldItemPart().GetObject(), Object("Bedroom/candle")) << "taken again";
    // Moves on while holding the candle, so the next click uses it on the sconce instead of
    // picking something up.
    MoveTo({300, 300});
    Advance(16);
    ClickObject("Bedroom/sconce");
    EXPECT_TRUE(Screen().GetHeldItemPart().IsEmpty());
    EXPECT_TRUE(Object("Bedroom/sconce_flame")->IsVisible());
    EXPECT_TRUE(Screen().GetBubbleHelpPart().IsShown()) << "a remark by the sconce";
    Click({700, 600});
    Advance(16);

    ClickObject("Bedroom/to_table");
    ASSERT_EQ(TopName(), "Bedroom_Closeup_Table");
    UseFromBar("Bedroom/Roses_inv", "Bedroom_Closeup_Table/Table_Ether_Oil_inv");
    EXPECT_EQ(TopName(), "Bedroom") << "the table closes once the oil is taken";
    // The key and the lens come from here, and both are needed in the boathouse further down.
    SearchTheFireplace();

    m_Game->OpenSceneByName("Pier");
    Advance(50); // the pier's welcome starts
    ASSERT_TRUE(SettleClicking());
    Advance(16);
    ClickObject("Pier/rope");
    ClickObject("Pier/oar");
    ClickObject("Pier/door_area");
    ASSERT_EQ(TopName(), "Boathouse");
    ClickObject("Boathouse/net");
    Advance(2000); // the flights land
    CInventory& bar = Screen().GetInventoryPart();
    // The oil, the key, the lens, the rope, the oar and the net. The roses are gone, used on the
    // oil.
    ASSERT_EQ(bar.GetCount(), 6);
    ShowCell(5);
    // Slot 5 in view with slot 1 as the first means that five slots show at a time, so the sixth
    // thing is what makes the bar scroll.
    EXPECT_EQ(bar.GetFirstVisible(), 1) << "scrolled once";
    Draw().Keep("sample-bar-six");
    MoveTo({512, 300});
    Advance(300);

    // An item used on nothing goes back to the bar with a remark.
    Click(ShowCell(0));
    Advance(16);
    ASSERT_FALSE(Screen().GetHeldItemPart().IsEmpty());
    MoveTo({100, 400});
    // The bar gets time to close, so that the click falls on the scene.
    Advance(300);
    Click({100, 400});
    Advance(16);
    EXPECT_TRUE(Screen().GetHeldItemPart().IsEmpty());
    EXPECT_TRUE(Screen().GetBubbleHelpPart().IsShown()) << "one of the remarks 215 to 218";
    // The count is back at six: the item was neither lost nor added twice.
    EXPECT_EQ(bar.GetCount(), 6);
    Click({100, 400});
    Advance(16);

    // Six uses for the six things, each of which checks that its item has left the bar. The lens
    // and the key are used in the boathouse before the way leads back to the pier.
    UseFromBar("HOG_Fireplace/Fireplace_Lens_inv", "Boathouse/chart");
    UseFromBar("HOG_Fireplace/Fireplace_Key_inv", "Boathouse/door");
    ClickObject("Boathouse/exit_area");
    ASSERT_EQ(TopName(), "Pier");
    UseFromBar("Bedroom_Closeup_Table/Table_Ether_Oil_inv", "Pier/lantern");
    UseFromBar("Pier/oar", "Pier/boat");
    UseFromBar("Boathouse/net", "Pier/boat");
    UseFromBar("Pier/rope", "Pier/boat");
    EXPECT_EQ(bar.GetCount(), 0);
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

TEST_F(SampleHouse, TheOpeningCutsceneThenTwoSpeakersOverTheLetter)
{
    StartGame();
    ASSERT_TRUE(m_Game->IsCutscenePlaying());
    EXPECT_NE(TopName(), "Bedroom_Letter") << "the letter waits for the cutscene";
    m_Game->StopCutscene();
    Advance(16);
    Advance(16);
    ASSERT_EQ(TopName(), "Bedroom_Letter");
    CReplicaWindow& replica = Screen().GetReplicaWindowPart();
    // Copies the text on every call, so each comparison sees the line that is shown at that
    // moment.
    const auto text = [&] { return std::u16string(replica.GetText().GetView()); };
    // The expected text comes from the string table by its id, so the test holds when the wording
    // changes.
    const auto line = [](int id) { return std::u16string(nf::graphics::CStringTable::Instance().GetString(id)); };
    // The line needs time to appear; the portrait and the text are checked once it is up.
    Advance(500);
    ASSERT_TRUE(replica.IsVisible());
    EXPECT_EQ(text(), line(2330));
    EXPECT_EQ(replica.GetPortraitName(), "portrait_heroine");
    ASSERT_NE(replica.GetLeftPortrait(), nullptr) << "the first speaker on the left";
    Draw().Keep("sample-letter-dialog-heroine");
    EXPECT_TRUE(m_Game->GetLevel()->IsBusy()) << "the dialog holds the letter until it ends";

    Click({512, 100});
    Advance(600);
    EXPECT_EQ(text(), line(2331));
    EXPECT_EQ(replica.GetPortraitName(), "portrait_keeper");
    EXPECT_NE(replica.GetRightPortrait(), nullptr) << "the other speaker on the right";
    Draw().Keep("sample-letter-dialog-keeper");
    // One click moves on by exactly one line. With 2330 and 2331 above, the dialog has four lines,
    // and the click after 2333 ends it.
    for (const int id : {2332, 2333})
    {
        Click({512, 100});
        Advance(100);
        EXPECT_EQ(text(), line(id));
    }
    Click({512, 100});
    // The window takes time to go away, so it is only expected to be hidden after this wait.
    Advance(1100);
    EXPECT_FALSE(replica.IsVisible());
    ASSERT_TRUE(SettleClicking());
    EXPECT_EQ(TopName(), "Bedroom_Letter") << "still open, to be read";
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

TEST_F(SampleHouse, TheTutorialOfferedByTheLetterLeadsThroughTheBedroomToTheFireplace)
{
    PassTheOpening();
    // Switched on only after the opening, when the room is on top and its roses can be the first
    // target.
    m_Profiles->SetTutorialFlag(true); // "yes" in the offer
    CTutorial& tutorial = Screen().GetTutorialPart();
    Advance(16);
    ASSERT_EQ(tutorial.GetStep(), 0);
    ASSERT_TRUE(tutorial.IsShown());
    Draw().Keep("sample-tutorial-roses");

    // Only the roses take a click now.
    Click(ScreenPointOf("Bedroom/candle"));
    Advance(100);
    EXPECT_FALSE(Object("Bedroom/candle")->HasFlags(qe::ObjectHidden));
    ClickObject("Bedroom/Roses_inv");
    EXPECT_EQ(tutorial.GetStep(), 1);
    ASSERT_EQ(TopName(), "Bedroom_Letter") << "the letter's last page";
    // The next step points at the bar, which is shown only once no close-up lies over the room.
    CloseMiniscene();
    Advance(16);
    EXPECT_TRUE(tutorial.IsShown()) << "the bar, once the letter is closed";
    // Moving the pointer onto the bar is enough for this step; no click is needed.
    MoveTo({500, 740});
    Advance(16);
    ASSERT_EQ(tutorial.GetStep(), 2);

    // Only the table now: the door does nothing.
    MoveTo({512, 300});
    Advance(400);
    Click(ScreenPointOf("Bedroom/to_guestroom"));
    Advance(100);
    EXPECT_EQ(TopName(), "Bedroom");
    ClickObject("Bedroom/to_table");
    ASSERT_EQ(TopName(), "Bedroom_Closeup_Table");
    EXPECT_EQ(tutorial.GetStep(), 3);
    UseFromBar("Bedroom/Roses_inv", "Bedroom_Closeup_Table/Table_Ether_Oil_inv");
    Advance(16);
    // From 3 to 5, because UseFromBar does two things at once: it takes the roses from the bar and
    // uses them on the oil.
    EXPECT_EQ(tutorial.GetStep(), 5);
    EXPECT_EQ(TopName(), "Bedroom") << "the table closes once the oil is taken";
    ClickObject("Bedroom/to_guestroom");
    ASSERT_EQ(TopName(), "Guestroom");
    EXPECT_EQ(tutorial.GetStep(), 6);
    ClickObject("Guestroom/area_HOG");
    ASSERT_EQ(TopName(), "HOG_Fireplace");
    EXPECT_EQ(tutorial.GetStep(), 7);
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

TEST_F(SampleHouse, TooltipsNameTheThingsUnderThePointer)
{
    PassTheOpening();
    const auto name = [](int id) { return std::u16string(nf::graphics::CStringTable::Instance().GetString(id)); };
    // Only the first entry names its type; the compiler gives the same one to the others. The ids
    // are those of the names in the string table.
    for (const auto& [path, id] : {std::pair<std::string, int>{"Bedroom/candle", 2316}, {"Bedroom/sconce", 2317},
                                   {"Bedroom/Roses_inv", 2262}})
    {
        SCOPED_TRACE(path);
        // The tooltip needs no click, only the pointer on a spot where the object is in front and
        // one frame to follow.
        MoveTo(ScreenPointOf(path));
        Advance(16);
        EXPECT_EQ(Screen().GetTooltipPart().GetText(), name(id));
    }
    // The roses come last in the list, so the pointer still rests on them in this picture.
    Draw().Keep("sample-tooltip-roses");
}

TEST_F(SampleHouse, TheFireplacesStripLeavesItAndASecondVisitResumes)
{
    PassTheOpening();
    m_Game->OpenSceneByName("Guestroom");
    ASSERT_TRUE(SettleClicking());
    ClickObject("Guestroom/area_HOG");
    CHog* hog = FindHog();
    ASSERT_NE(hog, nullptr);
    // One item is found before leaving, so that the second visit has something to remember.
    Click(ItemPoint(*hog, 0));
    Advance(1100);
    // The strip is the way out without finishing, so no banner comes up and the fireplace can
    // still be entered.
    Click(Center(hog->GetLeaveStrip()));
    ASSERT_TRUE(SettleClicking());
    Advance(16);
    EXPECT_EQ(TopName(), "Guestroom");
    EXPECT_EQ(Screen().GetScreenState(), ScreenState::Scene);
    ClickObject("Guestroom/area_HOG");
    ASSERT_EQ(TopName(), "HOG_Fireplace");
    EXPECT_EQ(Screen().GetScreenState(), ScreenState::Hog);
    // Uses the pointer from the first visit: the minigame belongs to its block and stays while the
    // game is in another scene.
    EXPECT_TRUE(hog->GetLogic().GetItem(0).Found);
    // Exactly one, so the second visit neither starts afresh nor counts the item again.
    EXPECT_EQ(hog->GetLogic().GetFoundCount(), 1);
}

} // namespace
} // namespace game::test
