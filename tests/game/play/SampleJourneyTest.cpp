#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/SmallDialogs.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/ScriptBlocks.h"
#include "tests/game/play/SampleWindowKit.h"

#include <gmock/gmock.h>

#include <set>

// The journey through the sample on a game window of the game's own parts: the journal and its notes, the map and
// travel by it, the arrows over the ways out, the menu button, and the end of the level with the credits.
namespace game::test
{
namespace
{

using SampleJourney = CSampleWindowTestOf<nf::test::CGuiTest>;

nf::Point Center(const nf::Rect& rect)
{
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

// Where the journal's parts are clicked: the button's corner above the menu button, the arrows, the compass.
constexpr nf::Point kJournalButton{60, 680};
constexpr nf::Point kMenuButton{60, 747};
constexpr nf::Point kLeftArrow{400, 640};
constexpr nf::Point kRightArrow{542, 640};
const nf::Point kCompass = Center(CNotesNotepadTab::kCompassArea);

/// The glyphs of the journal's page number, about its centre at (513, 655).
std::vector<nf::test::DrawnQuad> PageNumber(const std::vector<nf::test::DrawnQuad>& glyphs)
{
    std::vector<nf::test::DrawnQuad> near;
    for (const nf::test::DrawnQuad& glyph : glyphs)
    {
        if (std::abs(glyph.Bounds.X + glyph.Bounds.Width / 2 - 513) < 30 &&
            std::abs(glyph.Bounds.Y + glyph.Bounds.Height / 2 - 655) < 30)
            near.push_back(glyph);
    }
    return near;
}

/// Where the map draws a place's button, or nothing when it is hidden.
nf::Point PlaceButton(const CMap& map, std::string_view scene)
{
    for (int index = 0; index < CMap::kLocationCount; ++index)
    {
        const MapLocation& location = map.GetLocation(index);
        if (location.Scene.GetView() == scene && location.Button)
        {
            return {location.X + static_cast<int>(location.Button->GetWidth()) / 2,
                    location.Y + static_cast<int>(location.Button->GetHeight()) / 2};
        }
    }
    ADD_FAILURE() << "the map has no place " << scene;
    return {};
}

/// Each place of the map that is not hidden, with its state: 1 available, 2 current.
std::map<std::string, int> ShownPlaces(const CMap& map)
{
    std::map<std::string, int> places;
    for (int index = 0; index < CMap::kLocationCount; ++index)
    {
        const MapLocation& location = map.GetLocation(index);
        if (location.State != 0)
            places[std::string(location.Scene.GetView())] = location.State;
    }
    return places;
}

TEST_F(SampleJourney, TheLettersNoteInTheJournalLeafedThroughAndTheCompassOpeningTheMap)
{
    StartGame();
    SettleStory();
    ASSERT_EQ(TopName(), "Bedroom_Letter") << "the letter is read first";
    CNotepadButton& button = Screen().GetNotepadButton();
    CNotesNotepadTab& notes = Screen().GetNotepadPart().GetNotesTab();
    EXPECT_FALSE(button.IsUnread());

    ClickObject("Bedroom_Letter/letter_text");
    ASSERT_EQ(notes.GetNoteCount(), 1);
    EXPECT_EQ(notes.GetNote(0), "note_castle");
    EXPECT_TRUE(button.IsUnread());
    if (m_Game->GetModalWindow())
    {
        EXPECT_TRUE(dynamic_cast<CTutorialModeWindow*>(m_Game->GetModalWindow().get())) << "in comfort difficulty";
        m_Game->CloseModal();
    }
    ASSERT_EQ(TopName(), "Bedroom");

    MoveTo(kJournalButton);
    EXPECT_EQ(button.GetClipState(), 4) << "notepad_unread_over";
    Click(kJournalButton);
    Advance(16);
    ASSERT_EQ(ScreenState(), ScreenState::Notepad);
    EXPECT_TRUE(Screen().GetNotepadPart().IsOpen());
    EXPECT_FALSE(button.IsUnread());
    EXPECT_EQ(notes.GetNoteClip().GetName(), "note_castle");
    EXPECT_EQ(notes.GetLeftArrowFrame(), CNotesNotepadTab::kArrowDisabled);
    EXPECT_EQ(notes.GetRightArrowFrame(), CNotesNotepadTab::kArrowDisabled);
    const std::vector<nf::test::DrawnQuad> pageOne = PageNumber(Draw("font_text"));
    ASSERT_EQ(pageOne.size(), 1u) << "the page number 1";

    // A second note, as a solved puzzle gives one: it becomes the page shown, and the left arrow leads back.
    m_Game->GetGameScreen().GetNotepad().AddNote("note_letter", "notes");
    Screen().GetNotepadPart().Close();
    Advance(16);
    Click(kJournalButton);
    Advance(16);
    ASSERT_EQ(notes.GetCurrentNote(), 1);
    MoveTo(kLeftArrow);
    MoveTo(kLeftArrow + nf::Point(1, 1)); // the first move enables the arrow, the next one lights it
    EXPECT_EQ(notes.GetLeftArrowFrame(), 1) << "hovered";
    EXPECT_EQ(notes.GetRightArrowFrame(), CNotesNotepadTab::kArrowDisabled);
    const std::vector<nf::test::DrawnQuad> pageTwo = PageNumber(Draw("font_text"));
    ASSERT_EQ(pageTwo.size(), 1u);
    EXPECT_NE(pageTwo[0].Uv, pageOne[0].Uv) << "another digit";
    m_Calls.TakePlayed();
    Click(kLeftArrow);
    Advance(16);
    EXPECT_EQ(notes.GetCurrentNote(), 0);
    EXPECT_EQ(notes.GetNoteClip().GetName(), "note_castle");
    EXPECT_THAT(m_Calls.TakePlayed(), testing::Contains("journal_nextpage"));
    const std::vector<nf::test::DrawnQuad> again = PageNumber(Draw("font_text"));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].Uv, pageOne[0].Uv) << "page 1 again";
    MoveTo(kRightArrow);
    MoveTo(kRightArrow + nf::Point(1, 1));
    EXPECT_EQ(notes.GetRightArrowFrame(), 1);
    EXPECT_EQ(notes.GetLeftArrowFrame(), CNotesNotepadTab::kArrowDisabled);

    MoveTo(kCompass);
    EXPECT_TRUE(notes.IsCompassHovered());
    Click(kCompass);
    Advance(16);
    EXPECT_EQ(ScreenState(), 5) << "the map";
    EXPECT_TRUE(Screen().GetMapPart().IsVisible());
    EXPECT_EQ(ShownPlaces(Screen().GetMapPart()), (std::map<std::string, int>{{"Bedroom", 2}}));
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

TEST_F(SampleJourney, TravelsByTheMapToThePlacesWalkedThrough)
{
    StartGame();
    SettleStory();
    ClickObject("Bedroom_Letter/letter_text");
    if (m_Game->GetModalWindow())
        m_Game->CloseModal();
    ASSERT_EQ(TopName(), "Bedroom");
    const CMap& map = Screen().GetMapPart();

    // The ways out light their arrows while hovered.
    CNavigationArrows& arrows = Screen().GetNavigationArrowsPart();
    ASSERT_FALSE(arrows.GetCurrentArrows().empty()) << "the bedroom's arrows";
    // The exit under the pointer is known to the screen from the next move on.
    MoveTo(ScreenPointOf("Bedroom/to_guestroom"));
    MoveTo(ScreenPointOf("Bedroom/to_guestroom") + nf::Point(1, 1));
    ASSERT_GE(arrows.GetHoveredArrow(), 0);
    EXPECT_EQ(arrows.GetCurrentArrows()[arrows.GetHoveredArrow()].Target->GetName().GetView(), "Guestroom");
    Advance(300);
    Advance(16);
    EXPECT_EQ(arrows.GetCurrentArrows()[arrows.GetHoveredArrow()].Alpha, 255);
    // Drawn over the door, pointing up: taller than wide.
    std::optional<nf::RectF> drawn;
    for (const nf::RectF& part : DrawRects("guifx_game_arrow"))
    {
        drawn = !drawn ? part
                       : nf::RectF(nf::Vector2(std::min(drawn->X, part.X), std::min(drawn->Y, part.Y)),
                                   nf::Vector2(std::max(drawn->X + drawn->Width, part.X + part.Width),
                                               std::max(drawn->Y + drawn->Height, part.Y + part.Height)));
    }
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawn->Height, drawn->Width);
    EXPECT_TRUE(
        Object("Bedroom/to_guestroom")
            ->HitTest({static_cast<int>(drawn->X + drawn->Width / 2), static_cast<int>(drawn->Y + drawn->Height / 2)}))
        << testing::PrintToString(*drawn);

    EXPECT_EQ(Walk("Bedroom/to_guestroom"), "Guestroom");
    EXPECT_EQ(Walk("Guestroom/to_gallery"), "Gallery");
    // The hall opens with the clock's key: the clock skipped, its key taken and used on the door.
    EXPECT_EQ(Walk("Gallery/to_clock"), "Gallery_Closeup_Clock");
    auto* clock = FindBlock<qe::CMinigameBlock>("clock_puzzle");
    ASSERT_TRUE(clock && clock->GetMinigame());
    clock->GetMinigame()->Skip();
    SettleStory();
    Advance(1000);
    EXPECT_EQ(Walk("Gallery_Closeup_Clock/Clock_Key_inv"), "Gallery");
    UseItemOn("Gallery_Closeup_Clock/Clock_Key_inv", "Gallery/to_hall");
    EXPECT_EQ(Walk("Gallery/to_hall"), "Hall");
    EXPECT_EQ(ShownPlaces(map),
              (std::map<std::string, int>{{"Bedroom", 1}, {"Guestroom", 1}, {"Gallery", 1}, {"Hall", 2}}));

    const auto travel = [&](std::string_view scene) {
        Click(kJournalButton);
        Advance(16);
        Click(kCompass);
        Advance(16);
        EXPECT_TRUE(map.IsVisible());
        MoveTo(PlaceButton(map, scene));
        Click(PlaceButton(map, scene));
        SettleStory();
    };
    travel("Bedroom");
    EXPECT_EQ(TopName(), "Bedroom");
    EXPECT_FALSE(map.IsVisible());
    EXPECT_FALSE(Screen().GetNotepadPart().IsOpen()) << "travel closes the journal";
    EXPECT_EQ(ScreenState(), ScreenState::Scene);
    EXPECT_FALSE(m_Profiles->GetMapFlag());
    EXPECT_EQ(ShownPlaces(map),
              (std::map<std::string, int>{{"Bedroom", 2}, {"Guestroom", 1}, {"Gallery", 1}, {"Hall", 1}}));

    travel("Hall");
    EXPECT_EQ(TopName(), "Hall");
    EXPECT_EQ(ShownPlaces(map).at("Hall"), 2);
    travel("Bedroom");
    EXPECT_EQ(TopName(), "Bedroom");
    EXPECT_EQ(ScreenState(), ScreenState::Scene);
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

/// The screen point of the middle of a widget.
nf::Point Middle(const nf::gui::CBaseWidget& widget)
{
    const nf::Vector2 corner = widget.GetAbsolutePosition(true);
    return {static_cast<int>(corner.X + widget.GetSize().X / 2), static_cast<int>(corner.Y + widget.GetSize().Y / 2)};
}

TEST_F(SampleJourney, TheWorkshopIsEnteredFromThePlaceThatItsPathOnTheMapLeadsTo)
{
    StartGame();
    SettleStory();
    const CMap& map = Screen().GetMapPart();
    // The place whose button holds the far end of the workshop's dotted path.
    const MapLocation* workshop = nullptr;
    for (int index = 0; index < CMap::kLocationCount; ++index)
    {
        if (map.GetLocation(index).Scene.GetView() == "Workshop")
            workshop = &map.GetLocation(index);
    }
    ASSERT_TRUE(workshop && workshop->Direction != -1);
    std::set<std::string> joined;
    for (int index = 0; index < CMap::kLocationCount; ++index)
    {
        const MapLocation& place = map.GetLocation(index);
        if (&place != workshop && place.Button &&
            nf::Rect(place.X, place.Y, static_cast<int>(place.Button->GetWidth()),
                     static_cast<int>(place.Button->GetHeight()))
                .Contains(static_cast<int>(workshop->ToX), static_cast<int>(workshop->ToY)))
            joined.insert(std::string(place.Scene.GetView()));
    }
    ASSERT_EQ(joined.size(), 1u);

    // The map's workshop stands for both of its rooms (the tea window makes it the workbench room's).
    const auto inWorkshop = [](std::string_view scene) { return scene == "Workshop" || scene == "Workshop1"; };
    std::set<std::string> entered;
    auto* scripts = dynamic_cast<qe::CQuestScriptRuntime*>(m_Game->GetLevel()->GetScripts());
    ASSERT_TRUE(scripts);
    for (qe::CBlockBase* block : scripts->GetBlocks())
    {
        const auto* way = dynamic_cast<const qe::CSceneBlock*>(block);
        if (way && way->GetScene() && inWorkshop(way->GetTargetScene()) &&
            !inWorkshop(way->GetScene()->GetName().GetView()))
            entered.insert(std::string(way->GetScene()->GetName().GetView()));
    }
    EXPECT_EQ(entered, joined) << "the rooms from which a way leads into the workshop";
}

TEST_F(SampleJourney, TheMenuButtonOpensTheOptionsWhichLeadBackToTheMainMenu)
{
    StartGame();
    SettleStory();
    ASSERT_TRUE(Screen().GetMenuButton().HitTest(kMenuButton));
    Click(kMenuButton);
    Advance(16);
    auto* options = dynamic_cast<COptionsWindow*>(m_Game->GetModalWindow().get());
    ASSERT_TRUE(options);
    EXPECT_TRUE(g_OptionsWindowOpen);
    const auto back = options->FindChild(nf::Name("main_menu_button"), true);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->HasAnyFlag(nf::gui::kWidgetHidden | nf::gui::kWidgetDisabled)) << "the way back to the menu";

    Click(Middle(*back));
    Advance(16);
    EXPECT_FALSE(g_OptionsWindowOpen);
    EXPECT_TRUE(dynamic_cast<CMainMenuWindow*>(m_WindowManager.GetWindow().get())) << "the main menu";
}

TEST_F(SampleJourney, TheTeaLeadsToTheBadEndTheCreditsAndTheMainMenu)
{
    StartGame();
    SettleStory();
    ClickObject("Bedroom_Letter/letter_text");
    if (m_Game->GetModalWindow())
        m_Game->CloseModal();
    // The workshop's rooms lie off the corridor beyond the safe, whose way there is not walked here.
    m_Game->OpenSceneByName("Secretcorridor");
    SettleStory();
    EXPECT_EQ(Walk("Secretcorridor/to_workshop"), "Workshop1");
    // The tea is offered once the switchboard next door is lit: skipped here.
    EXPECT_EQ(Walk("Workshop1/to_workshop"), "Workshop");
    auto* switchboard = FindBlock<qe::CMinigameBlock>("switchboard");
    ASSERT_TRUE(switchboard && switchboard->GetMinigame());
    switchboard->GetMinigame()->Skip();
    SettleStory();
    Advance(500);
    SettleStory();
    EXPECT_EQ(Walk("Workshop/to_workshop1"), "Workshop1");

    ClickObject("Workshop1/teapot");
    auto* tea = dynamic_cast<CTeaWindow*>(m_Game->GetModalWindow().get());
    ASSERT_TRUE(tea) << "the tea is offered";
    auto yes = tea->FindChild(nf::Name("yes"), true);
    ASSERT_TRUE(yes);
    const nf::Vector2 corner = yes->GetAbsolutePosition(true);

    Click({static_cast<int>(corner.X + yes->GetSize().X / 2), static_cast<int>(corner.Y + yes->GetSize().Y / 2)});
    SettleStory();
    EXPECT_FALSE(m_Game->GetModalWindow());
    EXPECT_TRUE(m_Game->IsLevelEnded());
    ASSERT_EQ(ScreenState(), ScreenState::Credits);
    CCredits& credits = Screen().GetCreditsPart();
    EXPECT_TRUE(credits.IsPlaying());
    Advance(1000);
    EXPECT_FALSE(Draw("credits_backdrop").empty()) << "the credits' clip";

    Click({512, 384});
    EXPECT_FALSE(credits.IsPlaying());
    Advance(16);
    EXPECT_TRUE(dynamic_cast<CMainMenuWindow*>(m_WindowManager.GetWindow().get())) << "the main menu";
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

} // namespace
} // namespace game::test
