#include "fuzz/support/FuzzTarget.h"
#include "game/minigames/Minigames.h"
#include "game/minigames/PortraitGame.h"
#include "game/play/GameMinigames.h"
#include "game/play/GameScreen.h"
#include "game/play/SceneStack.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/minigames/MinigameHarness.h"
#include "tests/support/minigames/ProbeMinigame.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace nf::fuzz
{
namespace
{

using game::test::CMinigameHarness;
using game::test::CMinigameQuest;
using game::test::CProbeMinigame;

/// A room with objects to carry, three probe minigames, one of them without state, and the game's minigames that
/// keep records.
CMinigameQuest MakeQuest()
{
    CMinigameQuest quest;
    for (int fragment = 0; fragment < game::CPortraitGame::kFragments; ++fragment)
        quest.BeginGroup("fragment_" + std::to_string(fragment))
            .Image("object", {100.0f + 120 * fragment, 650}, {30, 30})
            .Image("effect", {100.0f + 120 * fragment, 650}, {40, 40})
            .EndGroup();
    quest.Image("candle", {300, 200}, {40, 20})
        .BeginGroup("box")
        .Image("__inv", {100, 100}, {16, 16})
        .EndGroup()
        .Area("spot", {10, 10, 20, 20})
        .Minigame("probe", {}, "first")
        .Minigame("probe", {}, "plain")
        .Minigame("probe", {}, "last")
        .Minigame("minigame_portrait", {{"shine_duration", "100"}, {"final_shine_duration", "100"}});
    // A second room for the switchboard and the tumba: nineteen areas, of which 6 to 9 are also the tumba's parts.
    quest.AddScene("board", false);
    for (int index = 0; index < 19; ++index)
        quest.Area("cell" + std::to_string(index), {20 + 50 * index, 300, 40, 40});
    quest.Minigame("minigame_switchboard").Minigame("minigame_tumba");
    // A close-up for the clock, whose record holds its hands' angles.
    quest.AddScene("clock", true)
        .Image("hour", {256, 256}, {10, 120})
        .Image("minute", {256, 256}, {6, 180})
        .Area("right", {400, 400, 60, 60})
        .Area("left", {50, 400, 60, 60})
        .Minigame("minigame_clock");
    return quest;
}

class CSceneStackOwner final : public game::ISceneStackOwner
{
public:
    void OnSceneChanged() override {}
    void OnMinisceneClosed(std::string_view /*name*/) override {}
    void OnViewRemoved() override {}
};

/// The in-game screen's records, then the minigames', as a saved game holds them after the level's state and as the
/// game reads them: either is refused, or both load, play on, and save records that load again.
class CHudRecordsTarget final : public CFuzzTarget
{
public:
    CHudRecordsTarget()
    {
        game::RegisterMinigameClasses();
        game::RegisterGameMinigames();
        // The bar's buttons and panel, so that its cells are laid out and can be clicked; the harness builds them
        // with the quest's images.
        nf::test::DeclareFrames("gui_button_left", 40, 56, {0xFF8A6A3A, 0xFFC09050, 0xFF5A4020, 0xFF606060});
        nf::test::DeclareFrames("gui_button_right", 40, 56, {0xFF8A6A3A, 0xFFC09050, 0xFF5A4020, 0xFF606060});
        nf::test::DeclareFrames("gui_progress", 666, 130, {0xE0302418});
        m_Harness.emplace(MakeQuest());
        m_Harness->Start();
        CProbeMinigame* plain = dynamic_cast<CProbeMinigame*>(m_Harness->FindMinigame("plain"));
        if (!plain)
            std::abort();
        plain->Does.KeepsState = false;
        m_Stack.SetLevel(&m_Harness->GetLevel(), &m_Owner);
        m_Stack.OpenSceneByName(CMinigameQuest::kScene);
        m_Records = &m_Harness->GetManager();
    }

    Seeds MakeSeeds() override
    {
        Seeds seeds;
        std::unique_ptr<game::CGameScreen> screen = NewScreen();
        seeds["fresh.bin"] = Save(*screen);

        // A game under way: items in the bar, a hint recharging, two notes unread, a place on the map, the tutorial
        // past its first step.
        game::CInventory& bar = screen->GetInventoryPart();
        for (const char* name : {"candle", "box", "spot", "fragment_3"})
            bar.AddItem(Find(name), /*fly=*/false);
        screen->GetHintButtonPart().SetState(game::CHintButton::StateRecharging);
        screen->GetNotepadPart().AddNote("note_castle", "notes");
        screen->GetNotepadPart().AddNote("note_letter", "notes");
        screen->GetNotepadButton().SetUnread(true);
        screen->GetMapPart().MarkCurrent("Hall");
        screen->GetTutorialPart().OnItemTaken("Roses_inv");
        m_Harness->Step();
        screen->Update();
        seeds["under_way.bin"] = Save(*screen);

        qe::CSceneObject* candle = Find("candle");
        screen->GetHeldItemPart().Take(candle, candle, true);
        Probe("first").Clicks = 5;
        seeds["carried.bin"] = Save(*screen);
        qe::CSceneObject* box = Find("box");
        screen->GetHeldItemPart().Take(box, box, true);
        Probe("last").Clicks = 1000;
        seeds["group.bin"] = Save(*screen);
        screen->GetHeldItemPart().Release();

        auto* portrait = dynamic_cast<game::CPortraitGame*>(m_Harness->FindMinigame("minigame_portrait"));
        if (!portrait)
            std::abort();
        portrait->GetObject(2)->SetPosition(123.5f, 456.25f);
        portrait->GetObject(2)->SetAngle(-1.5f);
        portrait->GetObject(6)->SetPosition(1024, 0);
        seeds["portrait.bin"] = Save(*screen);
        // Switch 0 toggles lamps 0 and 1; the tumba's part 1 starts a turn.
        game::CMinigame* board = m_Harness->FindMinigame("minigame_switchboard");
        game::CMinigame* tumba = m_Harness->FindMinigame("minigame_tumba");
        if (!board || !tumba)
            std::abort();
        board->OnClick({40, 320});
        tumba->OnClick({390, 320});
        seeds["board.bin"] = Save(*screen);
        // The clock turned forward once, its hands between whole positions.
        game::CMinigame* clock = m_Harness->FindMinigame("minigame_clock");
        if (!clock)
            std::abort();
        clock->OnClick({256 + 430, 103 + 430});
        for (int frame = 0; frame < 10; ++frame)
            clock->Update();
        seeds["clock.bin"] = Save(*screen);
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        std::unique_ptr<game::CGameScreen> screen = NewScreen();
        qe::CLevel& level = m_Harness->GetLevel();
        qe::CBinaryReader reader(file.data(), static_cast<uint32_t>(file.size()));
        const bool screenLoaded = screen->LoadState(reader, level) && !reader.HasFailed();
        if (screenLoaded && !screen->GetHeldItemPart().IsEmpty())
            std::abort(); // a load always ends with a release
        const bool loaded = screenLoaded && m_Records->LoadState(reader, level);
        NoteOutcome(!screenLoaded ? "screen refused" : loaded ? "loaded" : "minigames refused");
        if (!loaded)
        {
            screen->DiscardLoadedState();
            return;
        }

        // Use what came back: frames, the bar's cells, the buttons, the journal, a draw, the minigames.
        const game::CInventory& bar = screen->GetInventoryPart();
        for (int frame = 0; frame < 12; ++frame)
        {
            m_Harness->Step(1, frame % 2 ? 16 : 250);
            screen->Update();
            const nf::Vector2 cell = bar.GetCellPosition(frame % 5);
            const Point point(static_cast<int>(cell.X), static_cast<int>(cell.Y));
            screen->OnMouseMove(frame % 3 ? point : Point(400, 740));
            screen->OnClick(point);
        }
        screen->OnClick(Point(977, 697));
        // The journal, its pages and its compass, then the map over it: moves and clicks across the screen, with
        // frames between them.
        const auto centre = [](const Rect& rect) { return Point(rect.X + rect.Width / 2, rect.Y + rect.Height / 2); };
        screen->OnClick(centre(game::CNotepadButton::kArea));
        screen->OnMouseMove(centre(game::CNotesNotepadTab::kCompassArea));
        screen->OnClick(centre(game::CNotesNotepadTab::kCompassArea));
        for (int y = 40; y < 768; y += 120)
        {
            for (int x = 30; x < 1024; x += 170)
            {
                screen->OnMouseMove(Point(x, y));
                screen->OnClick(Point(x, y));
            }
            m_Harness->Step();
            screen->Update();
        }
        if (nf::test::CRecordingRenderer* renderer = m_Harness->GetRenderer())
        {
            screen->Draw(**renderer);
            renderer->TakeDraws();
        }
        m_Harness->Click({300, 200});
        m_Harness->Move({12, 12});

        const std::vector<uint8_t> saved = Save(*screen);
        std::unique_ptr<game::CGameScreen> again = NewScreen();
        qe::CBinaryReader second(saved.data(), static_cast<uint32_t>(saved.size()));
        if (!again->LoadState(second, level) || second.HasFailed() || !m_Records->LoadState(second, level))
            std::abort();
    }

private:
    /// A screen over the fixture level's scene stack, as the game window makes it.
    std::unique_ptr<game::CGameScreen> NewScreen()
    {
        auto screen = std::make_unique<game::CGameScreen>(nullptr, m_Stack, game::GetAudioManagerScreenAudio());
        screen->Init();
        screen->OnShow();
        screen->OnSceneOpened(m_Stack.GetTopView());
        return screen;
    }

    qe::CSceneObject* Find(std::string_view name)
    {
        qe::CSceneObject* object = m_Harness->GetTopScene()->FindObject(Name(name));
        if (!object)
            std::abort();
        return object;
    }

    CProbeMinigame& Probe(std::string_view id)
    {
        auto* probe = dynamic_cast<CProbeMinigame*>(m_Harness->FindMinigame(id));
        if (!probe)
            std::abort();
        return *probe;
    }

    /// The screen's records and the minigames' in the room that the saved game gives them.
    std::vector<uint8_t> Save(game::CGameScreen& screen)
    {
        m_Harness->GetManager().RemoveFinished();
        qe::CBinaryWriter writer;
        writer.Allocate(screen.GetStateSize() + m_Records->GetStateSize());
        if (!screen.SaveState(writer) || !m_Records->SaveState(writer))
            std::abort();
        CProbeMinigame::Journal().clear();
        return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
    }

    std::optional<CMinigameHarness> m_Harness;
    CSceneStackOwner m_Owner;
    game::CSceneStack m_Stack;
    game::CMinigameManager* m_Records = nullptr;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CHudRecordsTarget>();
}

} // namespace nf::fuzz
