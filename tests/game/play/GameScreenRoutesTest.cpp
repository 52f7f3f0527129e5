#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/ProfileManager.h"
#include "game/play/GameScreen.h"
#include "game/play/SceneStack.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/play/ScreenAudioRecorder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>

// The in-game screen with every part real, over the sample's content: which part takes each update, draw, click and
// mouse move in each screen state.
namespace game
{
namespace
{

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;

/// The sample's images, fonts, clips and strings in the working folder, loaded.
void LoadSample()
{
    for (const char* folder : {"properties", "images", "fonts", "clips", "sounds"})
        fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
    ASSERT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
    nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
    nf::core::DeclarationGroup fonts;
    fonts.LoadFile("properties/fonts.xml");
    nf::core::CFontManager::Instance().LoadGroup(&fonts);
    ASSERT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
    ASSERT_TRUE(nf::misc::CParticleDeclarations::Instance().Load());
    nf::graphics::CStringTable::Instance().Load();
}

/// A bedroom with two items, a door to the hall and three objects whose names look like help objects; a close-up of
/// the bedroom.
constexpr std::string_view kQuest = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="house">
  <scene id="Bedroom" guid="S0" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="Bedroom_Closeup" guid="S1" flags="2" size="420 480" work_area="0 0 420 480"/>
  <scene id="Hall" guid="S2" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S0"><objects>
  <image id="bell" guid="o1" image_id="quest_bell" offset="300 300" size="64 72" color="-1" hint="2260"/>
  <image id="rope" guid="o2" image_id="quest_rope" offset="420 300" size="60 60" color="-1" hint="2261"/>
  <area id="door" guid="o3"><point offset="600 250"/><point offset="700 250"/><point offset="700 400"/><point offset="600 400"/></area>
  <area id="help_8_arrow" guid="o4"><point offset="10 10"/><point offset="20 10"/><point offset="10 20"/></area>
  <area id="HELP_8b" guid="o5"><point offset="30 10"/><point offset="40 10"/><point offset="30 20"/></area>
  <area id="help_9" guid="o6"><point offset="50 10"/><point offset="60 10"/><point offset="50 20"/></area>
</objects><scripts>
  <scene_block guid="B1" id="to_hall" object="door" scene="Hall"/>
</scripts></scene_content>
<scene_content guid="S1"><objects/><scripts/></scene_content>
<scene_content guid="S2"><objects/><scripts/></scene_content>
</quest>
)";

constexpr std::string_view kArrows = R"(<?xml version="1.0" encoding="UTF-8"?>
<navigation_arrows><level id="house"><scene id="Bedroom"><arrow crossscene_id="Hall" pos="650 200" angle="0"/></scene></level></navigation_arrows>
)";

class SceneStackOwner final : public ISceneStackOwner
{
public:
    void OnSceneChanged() override {}
    void OnMinisceneClosed(std::string_view /*name*/) override {}
    void OnViewRemoved() override {}
};

/// A level, a scene stack showing the bedroom and a screen on them, without a game window.
struct Rig
{
    explicit Rig(IScreenAudio& audio = GetAudioManagerScreenAudio()) : Screen(nullptr, Stack, audio)
    {
        Runner.Start();
        Runner.Frame();
        Stack.SetLevel(&Runner.GetLevel(), &Owner);
        Screen.Init();
        Screen.OnShow();
        Screen.GetNavigationArrowsPart().LoadForLevel(Runner.GetLevel());
        Stack.OpenSceneByName("Bedroom");
        Screen.OnSceneOpened(Stack.GetTopView());
    }

    qe::CSceneObject* Object(const char* name) const
    {
        return Runner.GetLevel().FindObject(nf::Name((std::string("Bedroom/") + name).c_str()));
    }

    /// One frame of 16 ms for the level and the screen.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            Runner.Frame(16);
            Screen.Update();
        }
    }

    /// Pushes the state as its part does: the map over the journal.
    void EnterState(int state)
    {
        if (state == 5)
            Screen.PushScreenState(4);
        if (state != 1)
            Screen.PushScreenState(state);
        EXPECT_EQ(Screen.GetScreenState(), state);
    }

    nf::test::CQuestRunner Runner{kQuest};
    SceneStackOwner Owner;
    CSceneStack Stack;
    CGameScreen Screen;
};

nf::Point Centre(const nf::Rect& rect)
{
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

enum PointName
{
    Menu,
    Hint,
    Journal,
    Item,
    Bar,
    TestButton,
    Empty,
};

const char* const kPointNames[] = {"menu", "hint", "journal", "item", "bar", "test button", "empty"};

/// What the parts show, as words for what changed between two looks.
struct Look
{
    explicit Look(Rig& rig)
    {
        CGameScreen& screen = rig.Screen;
        State = screen.GetScreenState();
        HintAsked = screen.GetHintButtonPart().IsHintAsked();
        JournalOpen = screen.GetNotepadPart().IsOpen();
        Holding = !screen.GetHeldItemPart().IsEmpty();
        BubbleShown = screen.GetBubbleHelpPart().IsShown();
        ReplicaText = screen.GetReplicaWindowPart().GetText().GetView();
        HelpHidden = rig.Object("help_8_arrow")->GetAlpha() == 0 && rig.Object("HELP_8b")->GetAlpha() == 0;
        OtherHelpHidden = rig.Object("help_9")->GetAlpha() == 0;
        MenuHover = screen.GetMenuButton().GetHover() != 0;
        HintHover = screen.GetHintButtonPart().IsHovered();
        const int journalClip = screen.GetNotepadButton().GetClipState();
        JournalHover = journalClip == 2 || journalClip == 4;
        TooltipAt = screen.GetTooltipPart().GetPosition();
        TooltipText = screen.GetTooltipPart().GetText();
        BarState = screen.GetInventoryPart().GetPanelState();
        ArrowLit = screen.GetNavigationArrowsPart().GetHoveredArrow() >= 0;
    }

    std::vector<std::string> Changes(const Look& before) const
    {
        std::vector<std::string> words;
        const auto note = [&](bool changed, const char* word) {
            if (changed)
                words.emplace_back(word);
        };
        note(State != before.State, State == 4 ? "state 4" : "state changed");
        note(HintAsked && !before.HintAsked, "hint asked");
        note(JournalOpen && !before.JournalOpen, "journal opened");
        note(Holding && !before.Holding, "item taken");
        note(!BubbleShown && before.BubbleShown, "bubble closed");
        note(ReplicaText != before.ReplicaText, "next line");
        note(HelpHidden && !before.HelpHidden, "help hidden");
        note(OtherHelpHidden, "help_9 hidden");
        note(MenuHover && !before.MenuHover, "menu hovered");
        note(HintHover && !before.HintHover, "hint hovered");
        note(JournalHover && !before.JournalHover, "journal hovered");
        note(TooltipAt != before.TooltipAt, "tooltip moved");
        note(TooltipText.empty() && !before.TooltipText.empty(), "tooltip cleared");
        note(BarState != before.BarState, "bar moves");
        note(ArrowLit && !before.ArrowLit, "arrow lit");
        return words;
    }

    int State = 0;
    bool HintAsked = false;
    bool JournalOpen = false;
    bool Holding = false;
    bool BubbleShown = false;
    std::u16string ReplicaText;
    bool HelpHidden = false;
    bool OtherHelpHidden = false;
    bool MenuHover = false;
    bool HintHover = false;
    bool JournalHover = false;
    nf::Point TooltipAt;
    std::u16string TooltipText;
    int BarState = 0;
    bool ArrowLit = false;
};

/// What a case shows before its event.
struct Arrange
{
    int State = 1;
    bool Replica = false;
    bool Bubble = false;
    bool Locked = false;
    bool Tutorial = false;
};

class ScreenRoutes : public testing::Test
{
protected:
    ScreenRoutes()
    {
        LoadSample();
        m_Profiles.SetCurrentProfile(m_Profiles.CreateProfile(u"tester"));
        m_Profiles.SetDifficulty(0);
        m_Profiles.SetTutorialFlag(false);
        nf::test::WriteFile(std::string(CNavigationArrows::kFileName), kArrows);
    }

    /// The screen point of each of the table's points, checked against the parts.
    nf::Point PointOf(Rig& rig, PointName name)
    {
        CGameScreen& screen = rig.Screen;
        switch (name)
        {
        case Menu:
            EXPECT_TRUE(screen.GetMenuButton().HitTest({10, 740}));
            return {10, 740};
        case Hint:
            return Centre(screen.GetHintButtonPart().GetArea());
        case Journal:
            return Centre(CNotepadButton::kArea);
        case Item: {
            const nf::Vector2 cell = screen.GetInventoryPart().GetCellPosition(0);
            return {static_cast<int>(cell.X), static_cast<int>(cell.Y)};
        }
        case Bar:
            return {400, 740};
        case TestButton:
            return Centre(CTestButton::kArea);
        case Empty:
            return {512, 200};
        }
        return {};
    }

    /// Shows what the setup asks for; the rope waits in the open bar and the bell names the tooltip.
    void Prepare(Rig& rig, const Arrange& setup, bool openBar)
    {
        m_Profiles.SetTutorialFlag(setup.Tutorial);
        CGameScreen& screen = rig.Screen;
        if (openBar)
        {
            screen.GetInventoryPart().AddItem(rig.Object("rope"), /*fly=*/false);
            screen.GetInventoryPart().Open(/*keepOpen=*/true);
        }
        if (setup.Replica)
            screen.GetReplicaWindowPart().Start("2260 2261", "");
        rig.Frames(80);
        if (openBar)
        {
            ASSERT_EQ(screen.GetInventoryPart().GetPanelState(), CInventory::PanelOpen);
        }
        if (setup.Replica)
        {
            ASSERT_TRUE(screen.IsReplicaShown());
        }
        if (setup.Bubble)
            screen.GetBubbleHelpPart().ShowCentredById(2262);
        screen.GetTooltipPart().SetObject(rig.Object("bell"));
        ASSERT_FALSE(screen.GetTooltipPart().GetText().empty());
        rig.EnterState(setup.State);
        screen.SetHogLocked(setup.Locked);
        if (setup.State == 5)
            screen.GetMapPart().Open();
        if (setup.State == 4)
            screen.GetNotepadPart().Open();
    }

    /// Made before the sample's textures, so that they are made on its device.
    nf::test::CRecordingRenderer m_Renderer;
    CProfileManager& m_Profiles = CProfileManager::Create(u"saves");
};

struct EventCase
{
    Arrange Before;
    PointName Point;
    bool Consumed;
    std::vector<std::string> Words;
};

std::string Describe(const EventCase& c)
{
    return "state " + std::to_string(c.Before.State) + (c.Before.Replica ? " replica" : "") +
           (c.Before.Bubble ? " bubble" : "") + (c.Before.Locked ? " locked" : "") +
           (c.Before.Tutorial ? " tutorial" : "") + " at " + kPointNames[c.Point];
}

TEST_F(ScreenRoutes, EachClickGoesToThePartsOfItsStateInOrder)
{
    using W = std::vector<std::string>;
    const Arrange scene{1}, noTooltip{2}, hog{3}, journal{4}, map{5}, credits{6};
    const Arrange hogLocked{.State = 3, .Locked = true};
    const Arrange replica{.State = 1, .Replica = true}, replicaNoTooltip{.State = 2, .Replica = true};
    const Arrange bubble{.State = 1, .Bubble = true}, hogBubble{.State = 3, .Bubble = true};
    const Arrange tutorial{.State = 1, .Tutorial = true},
        tutorialReplica{.State = 1, .Replica = true, .Tutorial = true};
    const Arrange tutorialCredits{.State = 6, .Tutorial = true};
    const EventCase cases[] = {
        // The scene: menu, bubble, hint, journal button (which hides the help objects), bar, the inert test button.
        {scene, Menu, true, W{}},
        {scene, Hint, true, W{"hint asked"}},
        {scene, Journal, true, W{"state 4", "journal opened", "help hidden"}},
        {scene, Item, true, W{"item taken"}},
        {scene, TestButton, false, W{}},
        {scene, Empty, false, W{}},
        {noTooltip, Hint, true, W{"hint asked"}},
        {noTooltip, Journal, true, W{"state 4", "journal opened", "help hidden"}},
        {noTooltip, Item, true, W{"item taken"}},
        {noTooltip, Empty, false, W{}},
        // A shown character line takes every click of the scene state, and only of that one.
        {replica, Hint, true, W{"next line"}},
        {replica, Empty, true, W{"next line"}},
        {replicaNoTooltip, Hint, true, W{"hint asked"}},
        {replicaNoTooltip, Empty, false, W{}},
        // A bubble closes at any click, which goes on.
        {bubble, Empty, false, W{"bubble closed"}},
        {bubble, Hint, true, W{"hint asked", "bubble closed"}},
        {bubble, Menu, true, W{}},
        // The hidden-object scene: no bar, no journal from its button, the hint only while unlocked.
        {hog, Menu, true, W{}},
        {hog, Hint, true, W{"hint asked"}},
        {hog, Journal, false, W{}},
        {hog, Item, false, W{}},
        {hog, Empty, false, W{}},
        {hogLocked, Hint, false, W{}},
        {hogLocked, Menu, true, W{}},
        {hogBubble, Journal, false, W{"bubble closed"}},
        // The journal and the map take every click, the menu button first.
        {journal, Menu, true, W{}},
        {journal, Hint, true, W{}},
        {journal, Item, true, W{}},
        {journal, Empty, true, W{}},
        {map, Menu, true, W{}},
        {map, Hint, true, W{}},
        {map, Empty, true, W{}},
        // The credits take every click before the tutorial is asked.
        {credits, Menu, true, W{}},
        {credits, Hint, true, W{}},
        {credits, Empty, true, W{}},
        {tutorialCredits, Empty, true, W{}},
        // The tutorial's first step lets only its target through; the line is asked before it.
        {tutorial, Hint, true, W{}},
        {tutorial, Empty, true, W{}},
        {tutorial, Menu, true, W{}},
        {tutorialReplica, Empty, true, W{"next line"}},
    };
    for (const EventCase& c : cases)
    {
        SCOPED_TRACE(Describe(c));
        Rig rig;
        Prepare(rig, c.Before, /*openBar=*/true);
        const nf::Point point = PointOf(rig, c.Point);
        const Look before(rig);
        EXPECT_EQ(rig.Screen.OnClick(point), c.Consumed);
        EXPECT_THAT(Look(rig).Changes(before), ElementsAreArray(c.Words));
        m_Profiles.SetTutorialFlag(false);
    }
}

TEST_F(ScreenRoutes, EachMoveGoesToThePartsOfItsStateInOrder)
{
    using W = std::vector<std::string>;
    const Arrange scene{1}, noTooltip{2}, hog{3}, journal{4}, map{5}, credits{6};
    const Arrange hogLocked{.State = 3, .Locked = true};
    const Arrange replica{.State = 1, .Replica = true}, replicaNoTooltip{.State = 2, .Replica = true};
    const Arrange mapBubble{.State = 5, .Bubble = true}, journalBubble{.State = 4, .Bubble = true};
    const EventCase cases[] = {
        // The menu button is asked first in every state and ends a move that is on it.
        {scene, Menu, true, W{"menu hovered"}},
        {hog, Menu, true, W{"menu hovered"}},
        {journal, Menu, true, W{"menu hovered"}},
        {map, Menu, true, W{"menu hovered"}},
        {credits, Menu, true, W{"menu hovered"}},
        // The scene: the tooltip follows; hint, journal button and bar clear or set it; the arrows see the rest.
        {scene, Hint, true, W{"hint hovered", "tooltip moved", "tooltip cleared"}},
        {scene, Journal, true, W{"journal hovered", "tooltip moved", "tooltip cleared"}},
        {scene, Bar, true, W{"tooltip moved", "tooltip cleared", "bar moves"}},
        {scene, Empty, false, W{"tooltip moved", "arrow lit"}},
        {replica, Hint, true, W{"tooltip moved"}},
        {replica, Empty, true, W{"tooltip moved"}},
        // Without the tooltip: the same, the tooltip never moved and the line takes nothing.
        {noTooltip, Hint, true, W{"hint hovered", "tooltip cleared"}},
        {noTooltip, Bar, true, W{"tooltip cleared", "bar moves"}},
        {noTooltip, Empty, false, W{"arrow lit"}},
        {replicaNoTooltip, Empty, false, W{"arrow lit"}},
        // The hidden-object scene: journal button, arrows, bubble, then the hint unless locked; never the bar. A move
        // that a part takes leaves every arrow dark: no exit lies under the pointer.
        {hog, Journal, true, W{"journal hovered"}},
        {hog, Hint, true, W{"hint hovered"}},
        {hog, Bar, false, W{"arrow lit"}},
        {hog, Empty, false, W{"arrow lit"}},
        {hogLocked, Hint, false, W{"arrow lit"}},
        {hogLocked, Journal, true, W{"journal hovered"}},
        // The journal and the map take every move; over the map a move closes the bubble.
        {journal, Hint, true, W{}},
        {journal, Empty, true, W{}},
        {journalBubble, Empty, true, W{}},
        {map, Empty, true, W{}},
        {mapBubble, Empty, true, W{"bubble closed"}},
        // The credits: only the menu button.
        {credits, Hint, false, W{}},
        {credits, Empty, false, W{}},
    };
    for (const EventCase& c : cases)
    {
        SCOPED_TRACE(Describe(c));
        Rig rig;
        Prepare(rig, c.Before, /*openBar=*/false);
        // The pointer was last over the door, so the arrows light its arrow whenever they are asked.
        rig.Stack.GetTopView().GetScene()->OnMouseMove({650, 320}, "");
        const nf::Point point = PointOf(rig, c.Point);
        const Look before(rig);
        EXPECT_EQ(rig.Screen.OnMouseMove(point), c.Consumed);
        EXPECT_THAT(Look(rig).Changes(before), ElementsAreArray(c.Words));
    }
}

TEST_F(ScreenRoutes, EachUpdateReachesThePartsOfItsState)
{
    struct Case
    {
        int State;
        std::vector<std::string> Parts;
    };
    const std::vector<std::string> all = {"hint", "bar", "arrows", "line"};
    const Case cases[] = {
        {1, all}, {2, all}, {3, {"hint", "arrows", "line"}}, {4, all}, {5, all}, {6, {"credits"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.State);
        Rig rig;
        CGameScreen& screen = rig.Screen;
        // A hint recharging, a lit arrow fading in, the bar starting to open, a line fading in, the credits running.
        screen.GetHintButtonPart().SetState(CHintButton::StateRecharging);
        rig.Stack.GetTopView().GetScene()->OnMouseMove({650, 320}, "");
        screen.OnMouseMove({512, 200});
        screen.GetInventoryPart().Open(/*keepOpen=*/true);
        screen.GetReplicaWindowPart().Start("2260", "");
        screen.GetCreditsPart().Start(/*newGameFollows=*/false);
        rig.EnterState(c.State);

        const auto look = [&] {
            return std::vector<int>{screen.GetHintButtonPart().GetElapsed(), screen.GetInventoryPart().GetPanelOffset(),
                                    screen.GetNavigationArrowsPart().GetCurrentArrows()[0].Alpha,
                                    static_cast<int>(screen.GetReplicaWindowPart().GetFade() * 1000),
                                    screen.GetCreditsPart().GetUpdateCount()};
        };
        const std::vector<int> before = look();
        rig.Runner.Frame(16);
        screen.Update();
        const std::vector<int> after = look();
        std::vector<std::string> moved;
        const char* const names[] = {"hint", "bar", "arrows", "line", "credits"};
        for (size_t index = 0; index < before.size(); ++index)
        {
            if (after[index] != before[index])
                moved.emplace_back(names[index]);
        }
        EXPECT_EQ(moved, c.Parts);
    }
}

TEST_F(ScreenRoutes, EachStateDrawsItsPartsInOrderThenTheCommonTail)
{
    nf::test::CRecordingRenderer& renderer = m_Renderer;
    m_Profiles.SetTutorialFlag(true);
    Rig rig;
    CGameScreen& screen = rig.Screen;
    // Every part shows something: a lit arrow, an item in the open bar, the tooltip, a held bell, a bubble, the open
    // journal and map, the tutorial's first step, a character line, the credits.
    rig.Stack.GetTopView().GetScene()->OnMouseMove({650, 320}, "");
    screen.OnMouseMove({512, 200});
    ASSERT_EQ(screen.GetNavigationArrowsPart().GetHoveredArrow(), 0);
    screen.GetInventoryPart().AddItem(rig.Object("rope"), /*fly=*/false);
    screen.GetInventoryPart().Open(/*keepOpen=*/true);
    screen.GetReplicaWindowPart().Start("2260", "");
    rig.Frames(80);
    screen.GetTooltipPart().SetObject(rig.Object("bell"));
    screen.GetHeldItemPart().Take(rig.Object("bell"), rig.Object("bell"), /*hide=*/false);
    screen.GetBubbleHelpPart().ShowCentredById(2262);
    screen.GetNotepadPart().Open();
    screen.GetMapPart().Open();
    screen.GetCreditsPart().Start(/*newGameFollows=*/false);
    ASSERT_TRUE(screen.GetTutorialPart().IsShown());

    const std::vector<std::pair<std::string, std::function<void(nf::graphics::CRenderer&)>>> parts = {
        {"arrows", [&](auto& r) { screen.GetNavigationArrowsPart().Draw(r); }},
        {"bar", [&](auto& r) { screen.GetInventoryPart().Draw(r); }},
        {"tooltip", [&](auto& r) { screen.GetTooltipPart().Draw(r); }},
        {"journal button", [&](auto& r) { screen.GetNotepadButton().Draw(r); }},
        {"bubble", [&](auto& r) { screen.GetBubbleHelpPart().Draw(r); }},
        {"journal", [&](auto& r) { screen.GetNotepadPart().Draw(r); }},
        {"hint", [&](auto& r) { screen.GetHintButtonPart().Draw(r); }},
        {"map", [&](auto& r) { screen.GetMapPart().Draw(r); }},
        {"credits", [&](auto& r) { screen.GetCreditsPart().Draw(r); }},
        {"menu", [&](auto& r) { screen.GetMenuButton().Draw(r); }},
        {"held", [&](auto& r) { screen.GetHeldItemPart().Draw(r); }},
        {"tutorial", [&](auto& r) { screen.GetTutorialPart().Draw(r); }},
        {"line", [&](auto& r) { screen.GetReplicaWindowPart().Draw(r); }},
    };
    // What each part draws alone; the test button draws nothing, so it cannot be seen.
    screen.Draw(*renderer);
    renderer.TakeVertices();
    std::map<std::string, nf::graphics::VertexList> drawn;
    for (const auto& [name, draw] : parts)
    {
        draw(*renderer);
        drawn[name] = renderer.TakeVertices();
        ASSERT_FALSE(drawn[name].empty()) << name;
    }
    // The screen's vertices read as a run of the parts' drawings.
    const auto partsDrawn = [&] {
        screen.Draw(*renderer);
        const nf::graphics::VertexList all = renderer.TakeVertices();
        std::vector<std::string> names;
        for (size_t at = 0; at < all.size();)
        {
            std::string best;
            size_t bestSize = 0;
            for (const auto& [name, vertices] : drawn)
            {
                if (vertices.size() > bestSize && at + vertices.size() <= all.size() &&
                    std::equal(vertices.begin(), vertices.end(), all.begin() + static_cast<ptrdiff_t>(at)))
                {
                    best = name;
                    bestSize = vertices.size();
                }
            }
            if (best.empty())
            {
                names.push_back("? at vertex " + std::to_string(at));
                break;
            }
            names.push_back(best);
            at += bestSize;
        }
        return names;
    };

    const std::vector<std::string> tail = {"hint", "menu", "held", "bubble", "tutorial", "line"};
    const auto with = [&](std::vector<std::string> names) {
        names.insert(names.end(), tail.begin(), tail.end());
        return names;
    };
    struct Case
    {
        int State;
        std::vector<std::string> Parts;
    };
    const Case cases[] = {
        {1, with({"arrows", "bar", "tooltip", "journal button"})},
        {2, with({"arrows", "bar", "journal button"})},
        {3, with({"arrows", "journal button"})},
        {4, with({"bubble", "journal", "hint"})},
        {5, with({"map"})},
        {6, {"credits"}}, // alone, without the common tail
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.State);
        rig.EnterState(c.State);
        EXPECT_EQ(partsDrawn(), c.Parts);
        while (screen.GetStateStack().GetDepth() > 1)
            screen.PopScreenState();
    }
    screen.GetHeldItemPart().Release();
}

TEST_F(ScreenRoutes, OpeningScenesCopiesTheViewSwitchesTheArrowsAndPlaysTheirSounds)
{
    game::test::CScreenAudioRecorder audio;
    Rig rig(audio);
    CGameScreen& screen = rig.Screen;
    std::vector<std::string> calls = audio.Take();
    ASSERT_EQ(calls.size(), 17u) << "steps, the music and fifteen ambient sounds";
    EXPECT_EQ(calls[0], "play steps sound -> 1");
    EXPECT_EQ(calls[1], "play alison_dream_music music -> 2");
    EXPECT_EQ(calls[16], "play Bedroom_back_15 music -> 17");
    EXPECT_EQ(screen.GetNavigationArrowsPart().GetCurrentArrows().size(), 1u);

    // A close-up: the view is the close-up's, its arrows none, and only the steps sound.
    rig.Stack.OpenSceneByName("Bedroom_Closeup");
    screen.OnSceneOpened(rig.Stack.GetTopView());
    EXPECT_THAT(audio.Take(), ElementsAre("play steps sound -> 18"));
    ASSERT_NE(screen.GetSceneView().GetScene(), nullptr);
    EXPECT_EQ(screen.GetSceneView().GetScene()->GetName().GetView(), "Bedroom_Closeup");
    EXPECT_EQ(screen.GetSceneView().GetScale(), rig.Stack.GetTopView().GetScale());
    EXPECT_TRUE(screen.GetNavigationArrowsPart().GetCurrentArrows().empty());
    EXPECT_EQ(screen.GetSceneSounds().GetAmbientScene(), "Bedroom");

    // Back in the bedroom: the music still plays, the ambience is the bedroom's.
    rig.Stack.CloseSceneByName("Bedroom_Closeup");
    screen.OnSceneOpened(rig.Stack.GetTopView());
    EXPECT_THAT(audio.Take(), ElementsAre("play steps sound -> 19"));
    EXPECT_EQ(screen.GetSceneView().GetScene()->GetName().GetView(), "Bedroom");

    // The music ended meanwhile: the same scene starts it again, and not its ambience.
    audio.End(2);
    screen.OnSceneOpened(rig.Stack.GetTopView());
    EXPECT_THAT(audio.Take(),
                ElementsAre("play steps sound -> 20", "stop 2 500", "play alison_dream_music music -> 21"));
}

} // namespace
} // namespace game
