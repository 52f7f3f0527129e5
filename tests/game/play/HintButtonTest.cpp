/*
 * Drives the HUD's hint button with clicks and timed frames over small quests built from XML
 * strings, and checks its state, sounds, glows and drawing. The string helpers nest: actions and
 * exits go into the scripts of a content block, which shares a guid with its scene declaration. A
 * test starts a quest, clicks, then lets frames pass. A hint for an object in the shown scene runs
 * through 1000 ms of applying into recharging, while a hint that only points at an exit leaves the
 * button ready. Sounds are emptied by each Take, so an expectation covers those since the last
 * one.
 */
#include "engine/gui/CursorManager.h"
#include "game/frontend/ProfileManager.h"
#include "tests/game/play/HudKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <optional>

namespace game::test
{
namespace
{

using nf::Point;
using nf::Vector2;
using testing::ElementsAre;
using testing::IsEmpty;

// Inside the button's area, which runs from 929 up to 1012 in x and from 646 up to 768 in y.
const Point kOnButton(970, 700);

// The guid is the object's name behind an "A", so one object can have only one action in a quest
// without a repeated guid. An empty item makes an action that needs nothing from the inventory.
// Without commands the block gets a mark named after the object, so Action("lamp", "") yields guid
// "Alamp" and a mark "lamp".
std::string Action(const std::string& object, const std::string& item, const std::string& commands = {})
{
    return "<action_block guid=\"A" + object + "\" id=\"" + object + "\" object=\"" + object + "\" active_object=\"" +
           item + "\"><correct_commands>" + (commands.empty() ? "<mark v=\"" + object + "\"/>" : commands) +
           "</correct_commands></action_block>";
}

// An exit: using the object leads to the target scene. The "B" keeps its guid apart from that of
// an action on the same object.
std::string SceneBlock(const std::string& object, const std::string& target)
{
    return "<scene_block guid=\"B" + object + "\" id=\"" + object + "\" object=\"" + object + "\" scene=\"" + target +
           "\"/>";
}

// The size also gives the work area, so "512 512" becomes "0 0 512 512". The tests pass flags 0
// for a full scene and 2 for a miniscene.
std::string Scene(const std::string& id, const std::string& guid, int flags, const std::string& size = "1024 768")
{
    return "<scene id=\"" + id + "\" guid=\"" + guid + "\" flags=\"" + std::to_string(flags) + "\" size=\"" + size +
           "\" work_area=\"0 0 " + size + "\"/>";
}

// The guid must equal the one given to Scene, as "S2" does in the tests below, since that is what
// ties the objects and scripts to their scene.
std::string Content(const std::string& guid, const std::string& objects, const std::string& scripts)
{
    return "<scene_content guid=\"" + guid + "\"><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>";
}

class HintButton : public CHudFixture
{
protected:
    /// The Bedroom has a lamp to light and a chest to open with item 6.
    void StartBedroom()
    {
        // With an empty inventory only the lamp can be hinted, as the chest and the bell both need
        // an item. The bell's wait keeps the level busy once it is used, which the busy test
        // relies on.
        Start(
            MakeItemsQuest(ItemXml("lamp", 1, 300, 200) + ItemXml("chest", 2, 640, 420) + ItemXml("bell", 3, 800, 100),
                           Action("lamp", "") + Action("chest", "Bedroom/item6") +
                               Action("bell", "Bedroom/item0", "<wait v=\"ring\"/>")));
    }

    /// A click on the button and the frames of the applying phase.
    void Hint1s()
    {
        // Ten frames of 100 ms make 1000 ms, just past the 999 ms for which the button still
        // applies, so the recharge starts on the last frame with nothing elapsed. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Hint->OnClick(kOnButton));
        ASSERT_EQ(Hint->GetState(), CHintButton::StateApplying);
        Frames(10, 100);
        ASSERT_EQ(Hint->GetState(), CHintButton::StateRecharging);
    }

    /// How long the recharge takes, in frames of 100 ms.
    int RechargeFrames()
    {
        // The limit of 2000 frames, 200 s, ends the loop if the button never gets ready; it is
        // well above the longest recharge tested, 1200 frames. The result is 0 when the button is
        // not recharging at the call.
        int frames = 0;
        while (Hint->GetState() == CHintButton::StateRecharging && frames < 2000)
        {
            Frames(1, 100);
            ++frames;
        }
        return frames;
    }

    /// The images that a draw puts on the screen.
    size_t DrawnImages()
    {
        // Needs Renderer to hold a value, so a test must emplace it first. Taking the rectangles
        // also empties the record, so each call counts one draw alone.
        Hint->Draw(Renderer->Get());
        return Renderer->TakeRects().size();
    }

    // Empty except in the test that draws, which fills it before it starts the quest.
    std::optional<nf::test::CRecordingRenderer> Renderer;
};

TEST_F(HintButton, SitsInTheBottomRightCorner)
{
    StartBedroom();
    EXPECT_EQ(Hint->GetArea(), nf::Rect(929, 646, 83, 122));
    for (int index = 0; index < 4; ++index)
    {
        // The clip is centred at x 976.5 and is 95 wide, so it covers 929 to 1024. The clickable
        // area starts at the same left edge but is only 83 wide.
        EXPECT_EQ(Hint->GetStateClip(index).GetPosition(), Vector2(1024 - 47.5f, 768 - 61)) << index;
        EXPECT_EQ(Hint->GetStateClip(index).GetSize(), Vector2(95, 122)) << index;
    }
    EXPECT_EQ(Hint->GetClipIndex(), 0);
    // One pixel left of the area is outside, while its top left corner is inside. The right edge,
    // 929 + 83 = 1012, no longer belongs to it.
    EXPECT_FALSE(Hint->OnMouseMove({928, 700}));
    EXPECT_TRUE(Hint->OnMouseMove({929, 646}));
    EXPECT_EQ(Hint->GetClipIndex(), 1) << "over";
    EXPECT_EQ(nf::gui::CCursorManager::Instance().GetCursor(), 101);
    EXPECT_FALSE(Hint->OnMouseMove({1012, 700})) << "the right edge is 12 px short of the screen's";
    EXPECT_EQ(Hint->GetClipIndex(), 0);
    EXPECT_FALSE(Hint->OnClick({1015, 700}));
    EXPECT_EQ(Tutorial.HintButtonNotices, 0);
}

TEST_F(HintButton, IsReadyAgain31SecondsAfterAHintAtComfort)
{
    StartBedroom();
    Hint1s();
    EXPECT_THAT(Sounds.Take(), ElementsAre("sound:hint_use"));
    EXPECT_EQ(Hint->GetClipIndex(), 3);
    // 300 frames of 100 ms are 30 s, which with the second of applying in Hint1s give the 31 s of
    // the test's name.
    EXPECT_EQ(RechargeFrames(), 300);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
    EXPECT_THAT(Sounds.Take(), ElementsAre("sound:hint_done"));
    EXPECT_EQ(Hint->GetTarget(), nullptr);
    EXPECT_FALSE(Hint->IsHintAsked());
}

TEST_F(HintButton, IsReadyAgain121SecondsAfterAHintAtChallenge)
{
    // Difficulty is a setting of the current profile, so a profile is created and selected before
    // it is set. The recharge then takes 120 s instead of 30 s.
    CProfileManager& profiles = CProfileManager::Create(u"saves");
    profiles.SetCurrentProfile(profiles.CreateProfile(u"Ada"));
    profiles.SetDifficulty(1);
    StartBedroom();
    Hint1s();
    EXPECT_EQ(RechargeFrames(), 1200);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
}

TEST_F(HintButton, AppliesUntilMoreThan999Ms)
{
    StartBedroom();
    ASSERT_TRUE(Hint->OnClick(kOnButton));
    Frames(1, 999);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateApplying);
    EXPECT_EQ(Hint->GetClipIndex(), 2);
    Frames(1, 1);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateRecharging);
    EXPECT_EQ(Hint->GetElapsed(), 0);
    Frames(1, 15000);
    // The clip's time is stretched over the recharge: 15000 of 30000 ms is one half, and half of a
    // 3400 ms clip is 1700.
    EXPECT_EQ(Hint->GetStateClip(3).GetLayers().front()->GetTime(), 1700) << "half the recharge, half the clip";
}

TEST_F(HintButton, ClicksWhileApplyingOrRechargingOnlyTellTheTutorial)
{
    StartBedroom();
    ASSERT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Tutorial.HintButtonNotices, 1);
    // Drops the sound of the first click, so that the last check of the test sees only what the
    // later clicks play.
    Sounds.Take();
    Frames(3, 100);
    EXPECT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Tutorial.HintButtonNotices, 2);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateApplying);
    EXPECT_EQ(Hint->GetElapsed(), 300);
    // Seven of these frames complete the 1000 ms of applying and three run into the recharge. The
    // elapsed time is then above zero, and a click that restarted the recharge would show.
    Frames(10, 100);
    ASSERT_EQ(Hint->GetState(), CHintButton::StateRecharging);
    const int32_t elapsed = Hint->GetElapsed();
    EXPECT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Tutorial.HintButtonNotices, 3);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateRecharging);
    EXPECT_EQ(Hint->GetElapsed(), elapsed);
    EXPECT_THAT(Sounds.Take(), IsEmpty());
}

TEST_F(HintButton, ABusyLevelGetsNoHint)
{
    StartBedroom();
    // Item 0 is what the bell's action asks for. Its wait keeps the runner busy, and the button
    // then refuses to search although the lamp is there to be hinted; the click still counts as
    // taken and is told to the tutorial.
    Inventory->AddItem(Item(0), false);
    ASSERT_TRUE(Runner->Click("bell", "Bedroom/item0"));
    ASSERT_TRUE(Runner->IsBusy());
    EXPECT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Tutorial.HintButtonNotices, 1);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
    EXPECT_EQ(Hint->GetTarget(), nullptr);
    EXPECT_THAT(Sounds.Take(), IsEmpty());
}

TEST_F(HintButton, AnObjectTargetGlowsWhereTheViewShowsIt)
{
    StartBedroom();
    Hint1s();
    EXPECT_EQ(Hint->GetTarget(), Object("Bedroom/lamp"));
    EXPECT_EQ(Hint->GetItem(), nullptr);
    EXPECT_EQ(Hint->GetTargetGlow().GetPosition(), Vector2(300, 200));
}

TEST_F(HintButton, AnItemTargetOpensTheBarAndGlowsInItsCell)
{
    Start(MakeItemsQuest(ItemXml("chest", 2, 640, 420), Action("chest", "Bedroom/item6")));
    AddItems(7);
    Hint1s();
    EXPECT_EQ(Hint->GetTarget(), Object("Bedroom/chest"));
    EXPECT_EQ(Hint->GetItem(), Item(6));
    EXPECT_EQ(Hint->GetItemSlot(), 6);
    EXPECT_EQ(Hint->GetTargetGlow().GetPosition(), Vector2(640, 420));
    EXPECT_TRUE(Inventory->IsKeepOpen());
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpen);
    EXPECT_EQ(Inventory->GetFirstVisible(), 2) << "scrolled to show slot 6";
    // The sum gives x = 737. It only holds with the bar scrolled to slot 2.
    EXPECT_EQ(Hint->GetItemGlow().GetPosition(), Vector2(142 + 760 + 55 - 220, 708));

    // Scrolled away, the cell's glow is off the screen and not drawn.
    // The button reads the cell before the bar's own update: one frame later.
    Inventory->ScrollToShow(0);
    Frames(11);
    // The position (-1, -1) stands for a cell that is out of view.
    EXPECT_EQ(Hint->GetItemGlow().GetPosition(), Vector2(-1, -1));
    Inventory->ScrollToShow(6);
    Frames(11);
    EXPECT_EQ(Hint->GetItemGlow().GetPosition(), Vector2(142 + 760 + 55 - 220, 708));

    // A new item drops both glows.
    Inventory->AddItem(Item(7), false);
    Frames(1);
    EXPECT_EQ(Hint->GetTarget(), nullptr);
    EXPECT_EQ(Hint->GetItem(), nullptr);
    EXPECT_TRUE(Inventory->IsKeepOpen()) << "the bar stays until the button is ready";
}

TEST_F(HintButton, TheBarClosesWhenTheButtonIsReadyWithAnItemHint)
{
    Start(MakeItemsQuest(ItemXml("chest", 2, 640, 420), Action("chest", "Bedroom/item1")));
    AddItems(2);
    ASSERT_TRUE(Inventory->TakeChanged());
    Hint1s();
    ASSERT_EQ(Hint->GetItem(), Item(1));
    RechargeFrames();
    EXPECT_EQ(Hint->GetItem(), nullptr);
    EXPECT_FALSE(Inventory->IsKeepOpen());
    // The panel has only begun to close, since RechargeFrames stops at the very frame on which the
    // button gets ready.
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelClosing);
}

TEST_F(HintButton, AnExitGlowsAndLeavesTheButtonReady)
{
    // The Bedroom itself offers nothing to do, so the search has to look through the door into the
    // Hall, where the clock needs no item. The Hall's exit leads back to the Bedroom, which makes
    // a circle that the search must not follow for ever.
    Start(MakeItemsQuest(ItemXml("door", 1, 900, 300), SceneBlock("door", "Hall"), Scene("Hall", "S2", 0),
                         Content("S2", ItemXml("clock", 2, 500, 300) + ItemXml("back", 3, 20, 700),
                                 Action("clock", "") + SceneBlock("back", "Bedroom"))));
    ASSERT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
    EXPECT_EQ(Hint->GetTarget(), Object("Bedroom/door"));
    EXPECT_EQ(Hint->GetTargetGlow().GetPosition(), Vector2(900, 300));
    EXPECT_THAT(Sounds.Take(), ElementsAre("sound:hint_use"));
    ASSERT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_THAT(Sounds.Take(), ElementsAre("sound:hint_use")) << "searched again";
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
}

TEST_F(HintButton, AnExitForAnItemIsFoundAfterTheExitsWithout)
{
    Start(MakeItemsQuest(ItemXml("door", 1, 900, 300), SceneBlock("door", "Hall"), Scene("Hall", "S2", 0),
                         Content("S2", ItemXml("clock", 2, 500, 300), Action("clock", "Bedroom/item4"))));
    EXPECT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Hint->GetTarget(), nullptr) << "nothing without the item";
    // Adds items 0 to 4, the last being the one the clock needs. The hint shows just the door, so
    // no item is reported with it.
    AddItems(5);
    EXPECT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Hint->GetTarget(), Object("Bedroom/door"));
    EXPECT_EQ(Hint->GetItem(), nullptr);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
}

TEST_F(HintButton, AMiniscenWithoutATargetIsClosedAndTheSceneBelowHinted)
{
    Start(MakeItemsQuest(ItemXml("lamp", 1, 300, 200), Action("lamp", ""), Scene("Bedroom_Closeup", "S2", 2, "512 512"),
                         Content("S2", ItemXml("drawer", 2, 200, 200), "")));
    Runner->OpenScene("Bedroom_Closeup");
    Stack.Push(Runner->GetLevel().FindScene(nf::Name("Bedroom_Closeup")));
    // Hidden beforehand, so that the check at the end proves that the new hint shows the glow
    // again.
    Hint->HideGlow();
    ASSERT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_THAT(Stack.TakeJournal(), ElementsAre("close Bedroom_Closeup"));
    EXPECT_EQ(Stack.GetCount(), 1u);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateApplying);
    EXPECT_EQ(Hint->GetTarget(), Object("Bedroom/lamp"));
    EXPECT_FALSE(Hint->IsGlowHidden());
}

TEST_F(HintButton, AMiniscenTargetGlowsThroughItsView)
{
    Start(MakeItemsQuest({}, {}, Scene("Bedroom_Closeup", "S2", 2, "512 512"),
                         Content("S2", ItemXml("drawer", 2, 200, 100), Action("drawer", ""))));
    qe::CSceneView& view = Stack.Push(Runner->GetLevel().FindScene(nf::Name("Bedroom_Closeup")));
    ASSERT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Hint->GetTarget(), Object("Bedroom_Closeup/drawer"));
    EXPECT_EQ(Hint->GetTargetGlow().GetPosition(), view.SceneToScreen({200, 100}));
    // Guards the check above: if the view mapped the point to itself, a glow placed in scene
    // coordinates would pass as well.
    EXPECT_NE(view.SceneToScreen({200, 100}), Vector2(200, 100)) << "the view scales the miniscene";
}

TEST_F(HintButton, NothingToDoLeavesTheButtonReady)
{
    Start(MakeItemsQuest());
    EXPECT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
    EXPECT_EQ(Hint->GetTarget(), nullptr);
    EXPECT_THAT(Sounds.Take(), IsEmpty());
    // The request is remembered even though nothing was found, and that is why Reset plays the
    // closing sound.
    EXPECT_TRUE(Hint->IsHintAsked());
    Hint->Reset();
    EXPECT_THAT(Sounds.Take(), ElementsAre("sound:hint_done")) << "a hint was asked for";
}

TEST_F(HintButton, GlowsAreHiddenAfterASceneChangeAndWhileTheNotepadIsOpen)
{
    Renderer.emplace();
    Start(MakeItemsQuest(ItemXml("chest", 2, 640, 420) + ItemXml("door", 1, 900, 300),
                         Action("chest", "Bedroom/item1") + SceneBlock("door", "Hall"), Scene("Hall", "S2", 0),
                         Content("S2", ItemXml("clock", 2, 500, 300), Action("clock", ""))));
    // Discards whatever was drawn during the start, so that the first count covers the button
    // alone.
    Renderer->TakeRects();
    const size_t clip = DrawnImages(); // The state clip alone; each clip here is one image layer.
    ASSERT_GT(clip, 0u);
    AddItems(2);
    Hint1s();
    EXPECT_EQ(DrawnImages(), 3 * clip) << "the target's and the cell's glows";
    Notepad.Open = true;
    EXPECT_EQ(DrawnImages(), clip);
    Notepad.Open = false;
    Hint->HideGlow();
    EXPECT_EQ(DrawnImages(), clip);
    EXPECT_NE(Hint->GetTarget(), nullptr) << "only hidden";

    // An exit hint shows its glow again.
    RechargeFrames();
    // Without item 1 the chest cannot be hinted any more, so the search falls through to the door.
    // That leaves two clips to draw, the button and one glow, as there is no cell to light.
    Inventory->RemoveItem(Item(1));
    ASSERT_TRUE(Hint->OnClick(kOnButton));
    EXPECT_EQ(Hint->GetTarget(), Object("Bedroom/door"));
    EXPECT_EQ(DrawnImages(), 2 * clip);
}

TEST(HintButtonContent, ReportsEachClipItCannotLoad)
{
    class Fixture final : public CHudFixture
    {
    public:
        // GoogleTest's TestBody is pure virtual, so the fixture needs one to be created by hand.
        // Called directly, it runs without SetUp and TearDown.
        void TestBody() override
        {
            nf::test::CLogCapture log;
            Start(MakeItemsQuest(), {.HintClips = true, .HintGlow = false, .RefreshingClip = false});
            EXPECT_EQ(log.Count("Can't load clip 'hint_normal_refreshing'."), 1);
            // The glow clip is loaded twice, once for the target and once for the inventory cell.
            // With the refreshing clip that makes three failures, and the total below shows that
            // no other clip fails.
            EXPECT_EQ(log.Count("Can't load clip 'hint_glow'."), 2);
            EXPECT_EQ(log.Count("Can't load clip"), 3);
        }
    } fixture;
    fixture.TestBody();
}

} // namespace
} // namespace game::test
