#include "fuzz/support/FuzzTarget.h"
#include "game/minigames/ClockMinigame.h"
#include "game/minigames/Minigames.h"
#include "game/minigames/PortraitGame.h"
#include "game/minigames/SwitchboardMinigame.h"
#include "game/minigames/TumbaMinigame.h"
#include "game/play/GameMinigames.h"
#include "game/play/Hog.h"
#include "game/play/SavedGame.h"
#include "game/play/SceneSounds.h"
#include "game/play/SkipButton.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "tests/support/TestFiles.h"
#include "tests/support/play/FakeGameParts.h"
#include "tests/support/play/SavedGameKit.h"
#include "tests/support/quest/ProbeCommands.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace nf::fuzz
{
namespace
{

constexpr std::u16string_view kPath = u"saves/abcd1234.save";
const std::string kPath8 = "saves/abcd1234.save";

/// A square area of 40 pixels centred on the point.
std::string Square(const std::string& id, const std::string& guid, Point centre)
{
    const std::string left = std::to_string(centre.X - 20), right = std::to_string(centre.X + 20);
    const std::string top = std::to_string(centre.Y - 20), bottom = std::to_string(centre.Y + 20);
    return "<area id=\"" + id + "\" guid=\"" + guid + "\"><point offset=\"" + left + " " + top +
           "\"/><point offset=\"" + right + " " + top + "\"/><point offset=\"" + right + " " + bottom +
           "\"/><point offset=\"" + left + " " + bottom + "\"/></area>";
}

std::string Image(const std::string& id, const std::string& guid, Point centre)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\" image_id=\"none\" offset=\"" + std::to_string(centre.X) +
           " " + std::to_string(centre.Y) + "\" size=\"30 30\"/>";
}

/// Where the minigames' scenes have their objects.
Point FragmentStart(int fragment)
{
    return {100 + 120 * fragment, 650};
}
Point CellCentre(int cell)
{
    return {40 + 50 * cell, 320};
}
/// The clock's buttons in its scene, which lies at the clock's scene origin on the screen.
constexpr Point kClockRight{430, 430};
constexpr Point kClockLeft{80, 430};

/// The scenes of the game's minigames that keep records, in the first level: "P" the portrait, "W" the switchboard
/// (its nineteen cells are the switches, the lamps and the lever), "U" the tumba (its parts are the objects 6 to 9)
/// and "K" the clock.
std::string MinigameScenes(std::string& contents)
{
    std::string structure;
    const auto scene = [&](const char* id, const char* guid, const std::string& objects, const std::string& block) {
        structure +=
            std::string("<scene id=\"") + id + "\" guid=\"" + guid + R"(" size="1024 768" work_area="0 0 1024 768"/>)";
        contents += std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects + "</objects><scripts>" +
                    block + "</scripts></scene_content>";
    };
    std::string fragments;
    for (int fragment = 0; fragment < game::CPortraitGame::kFragments; ++fragment)
    {
        const std::string index = std::to_string(fragment);
        fragments += "<group id=\"fragment_" + index + "\" guid=\"pg" + index + "\">" +
                     Image("object", "po" + index, FragmentStart(fragment)) +
                     Image("effect", "pe" + index, FragmentStart(fragment)) + "</group>";
    }
    scene(
        "P", "FP", fragments,
        R"(<minigame_block guid="MP" id="portrait" minigame="minigame_portrait"><arguments>)"
        R"(<a key="shine_duration" value="100"/><a key="final_shine_duration" value="100"/></arguments></minigame_block>)");
    std::string cells;
    for (int cell = 0; cell < 19; ++cell)
        cells += Square("cell" + std::to_string(cell), "wc" + std::to_string(cell), CellCentre(cell));
    scene("W", "FW", cells, R"(<minigame_block guid="MW" id="board" minigame="minigame_switchboard"/>)");
    // The tumba's parts turn: groups of an image, which keeps the angle, and an area, which takes the clicks.
    cells.clear();
    for (int cell = 0; cell < 10; ++cell)
    {
        const std::string index = std::to_string(cell);
        const std::string area = Square("cell" + index, "uc" + index, CellCentre(cell));
        cells += cell < 6 ? area
                          : "<group id=\"part" + index + "\" guid=\"ug" + index + "\">" +
                                Image("bar", "ub" + index, CellCentre(cell)) + area + "</group>";
    }
    scene("U", "FU", cells, R"(<minigame_block guid="MU" id="tumba" minigame="minigame_tumba"/>)");
    scene("K", "FK",
          Image("hour", "kh", {256, 256}) + Image("minute", "km", {256, 256}) + Square("right", "kr", kClockRight) +
              Square("left", "kl", kClockLeft),
          R"(<minigame_block guid="MK" id="clock" minigame="minigame_clock"/>)");
    return structure;
}

/// The saved game's test quest with a hidden-object scene "H" in its first level: twelve objects "hog1_<k>", each
/// found through its area "hog1_<k>*" at (40 + 80 k, 100); and the scenes of the other minigames that keep records.
std::string MakeQuestXml()
{
    std::string quest(test::kSavedGameQuestXml);
    std::string objects = R"(<area id="exit" guid="x"><point offset="0 700"/><point offset="1024 700"/>)"
                          R"(<point offset="1024 768"/><point offset="0 768"/></area>)";
    for (int k = 0; k < game::CHogLogic::kItems; ++k)
    {
        const std::string name = "hog1_" + std::to_string(k);
        const std::string left = std::to_string(20 + 80 * k);
        const std::string right = std::to_string(60 + 80 * k);
        objects += "<image id=\"" + name + "\" guid=\"h" + std::to_string(k) + R"(" image_id="none" offset=")" +
                   std::to_string(40 + 80 * k) + R"( 300" size="20 20"/>)";
        objects += "<area id=\"" + name + "*\" guid=\"a" + std::to_string(k) + "\"><point offset=\"" + left +
                   " 80\"/><point offset=\"" + right + " 80\"/><point offset=\"" + right + " 120\"/><point offset=\"" +
                   left + " 120\"/></area>";
    }
    std::string content =
        R"(<scene_content guid="E"><objects>)" + objects +
        R"(</objects><scripts><minigame_block guid="M" id="hog" minigame="hog"><arguments>)"
        R"(<a key="index" value="1"/><a key="prev_scene" value="S1"/><a key="leave_area" value="exit"/>)"
        R"(</arguments></minigame_block></scripts></scene_content>)";
    const std::string scenes =
        R"(<scene id="H" guid="E" size="1024 768" work_area="0 0 1024 768"/>)" + MinigameScenes(content);
    quest.insert(quest.find("</level>"), scenes);
    quest.insert(quest.rfind("</quest>"), content);
    return quest;
}

/// Registers the hidden-object scene and the minigames before the kit's quest is loaded and the manager takes the
/// registry.
bool RegisterHogOnce()
{
    game::RegisterHog();
    game::RegisterMinigameClasses();
    game::RegisterGameMinigames();
    return true;
}

/// A saved game over the test quest, the fakes of the in-game screen's parts and the real minigame manager, which
/// holds the hidden-object scene and the minigames that keep records. Whatever loads must play on, be captured,
/// written and loaded again with the same records, and then each minigame must reach, in a bounded number of updates
/// and clicks, a state that play reaches: solved, or ended by its skip button, with the clock's close-up closable.
class CSavedGameTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        std::unique_ptr<qe::CLevel> level = Begin("L1");
        seeds["fresh.save"] = Save(*level, "S1");
        m_Kit.Click(*level, "S1/key");
        m_Kit.Settle(*level);
        m_Kit.Screen.Fill(5);
        seeds["played.save"] = Save(*level, "S1");
        level->FindScene(Name("S2"))->OnEnter();
        m_Kit.Screen.SetTutorialStep(2);
        seeds["tutorial.save"] = Save(*level, "S2");
        // The hidden-object scene with three objects found, then with all of them and its banner up.
        game::CHog* hog = FindHog();
        if (!hog)
            std::abort();
        level->FindScene(Name("H"))->OnEnter();
        for (int k = 0; k < game::CHogLogic::kItems; ++k)
        {
            hog->OnClick({40 + 80 * k, 100});
            m_Kit.Frame(*level, 1100);
            m_Manager.Update();
            if (k == 2)
                seeds["hog_three.save"] = Save(*level, "H");
        }
        if (!hog->GetLogic().IsResultShown())
            std::abort();
        seeds["hog_banner.save"] = Save(*level, "H");
        // The other minigames under way: the clock turned back past where the hint changes and caught in a turn,
        // three fragments placed and one carried off, a switch pressed, a part of the tumba turning.
        Activate(*level, "K");
        auto& clock = Find<game::CClockMinigame>();
        for (int turn = 0; turn < 60; ++turn)
        {
            clock.OnClick(ClockPoint(kClockLeft));
            for (int update = 0; update < 40 && clock.GetState() == 1; ++update)
                Step(clock);
            Step(clock);
        }
        clock.OnClick(ClockPoint(kClockRight));
        Step(clock, 12);
        Activate(*level, "P");
        auto& portrait = Find<game::CPortraitGame>();
        for (const int fragment : {4, 0, 6})
        {
            portrait.OnClick(FragmentStart(fragment));
            portrait.OnMouseMove(game::CPortraitGame::kTargets[fragment]);
            portrait.OnClick(game::CPortraitGame::kTargets[fragment]);
            Step(portrait, 10);
        }
        portrait.OnClick(FragmentStart(2));
        portrait.OnMouseMove({612, 33});
        portrait.OnClick({612, 33});
        Activate(*level, "W");
        Find<game::CSwitchboardMinigame>().OnClick(CellCentre(2));
        Activate(*level, "U");
        auto& tumba = Find<game::CTumbaMinigame>();
        tumba.OnClick(CellCentre(7));
        Step(tumba, 30);
        seeds["minigames_under_way.save"] = Save(*level, "S1");
        End(level);
        level = Begin("L2");
        seeds["second_level.save"] = Save(*level, "T1");
        End(level);
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        std::remove("saves/abcd1234.save.bp");
        test::WriteFile(kPath8, file);
        m_Kit.Screen.Fill(0);
        m_Manager.Clear();
        if (!game::CheckSavedGameHeader(file, game::kScreenStateSize, game::kMinigameStateSize))
        {
            NoteOutcome("header refused");
            return;
        }
        std::optional<game::LoadedGame> loaded = game::LoadSavedGameFile(kPath, GetParts());
        NoteOutcome(loaded ? "loaded" : "refused");
        if (!loaded)
            return;
        EXPECT_EQ(test::ReadBytes(kPath8), std::vector<uint8_t>(file.begin(), file.end())) << "loading writes nothing";

        std::unique_ptr<qe::CLevel> level = std::move(loaded->Level);
        m_Kit.Level = level.get();
        m_SavedGame.Allocate(*level);
        loaded->Scene->OnEnter();
        for (uint32_t index = 0; index < level->GetSceneCount(); ++index)
        {
            for (const auto& object : level->GetScene(index)->GetObjects())
            {
                if (object->GetName() != "bell" && level->GetScene(index)->GetScripts())
                    level->GetScene(index)->GetScripts()->OnClick(*object, "");
            }
        }
        m_Kit.Settle(*level);
        const auto records = m_Kit.Screen.Records;
        const uint32_t minigames = m_Manager.GetCount();
        const std::string scene(loaded->Scene->GetName().GetView());
        ASSERT_TRUE(m_SavedGame.Capture(level.get(), Name(scene))) << "what loaded fits again";
        const std::vector<uint8_t> captured = MinigameBytes();
        ASSERT_TRUE(m_SavedGame.Write(kPath));
        End(level);

        std::optional<game::LoadedGame> again = game::LoadSavedGameFile(kPath, GetParts());
        ASSERT_TRUE(again) << "a capture of a loaded game loads";
        EXPECT_EQ(again->Scene->GetName().GetView(), scene);
        EXPECT_EQ(m_Kit.Screen.Records, records);
        EXPECT_EQ(m_Manager.GetCount(), minigames);
        EXPECT_EQ(MinigameBytes(), captured) << "the minigames' records read back as they were";
        level = std::move(again->Level);
        m_Kit.Level = level.get();
        PlayMinigames(*level);
        End(level);
    }

private:
    game::SavedGameParts GetParts() { return {&m_Kit.Quest, nullptr, &m_Kit, &m_Kit.Screen, &m_Manager}; }

    static Point ClockPoint(Point inScene)
    {
        return {game::CClockMinigame::kSceneOrigin.X + inScene.X, game::CClockMinigame::kSceneOrigin.Y + inScene.Y};
    }

    /// The minigames of the scene become the active ones, in a view of it.
    void Activate(qe::CLevel& level, const char* scene)
    {
        m_View.SetSceneDirect(level.FindScene(Name(scene)));
        m_Manager.OnSceneOpened(m_View);
    }

    template <typename Minigame>
    Minigame& Find() const
    {
        for (uint32_t index = 0; index < m_Manager.GetCount(); ++index)
        {
            if (auto* minigame = dynamic_cast<Minigame*>(m_Manager.GetMinigame(index)))
                return *minigame;
        }
        std::abort();
    }

    /// Frames of the time system and the minigame's updates, without the manager, which would delete one that is done.
    void Step(game::CMinigame& minigame, int updates = 1)
    {
        for (int update = 0; update < updates; ++update)
        {
            m_Kit.Clock.AdvanceFrame(16);
            minigame.Update();
        }
    }

    /// Each minigame from where the load left it to a state that play reaches, in bounded updates and clicks.
    void PlayMinigames(qe::CLevel& level)
    {
        for (uint32_t index = 0; index < m_Manager.GetCount(); ++index)
        {
            game::CMinigame* minigame = m_Manager.GetMinigame(index);
            if (!minigame->GetScene())
                continue;
            m_View.SetSceneDirect(minigame->GetScene());
            m_Manager.OnSceneOpened(m_View);
            if (auto* clock = dynamic_cast<game::CClockMinigame*>(minigame))
                PlayClock(*clock);
            else if (auto* portrait = dynamic_cast<game::CPortraitGame*>(minigame))
                PlayPortrait(*portrait);
            else if (auto* board = dynamic_cast<game::CSwitchboardMinigame*>(minigame))
                PlaySwitchboard(*board);
            else if (auto* tumba = dynamic_cast<game::CTumbaMinigame*>(minigame))
                PlayTumba(*tumba);
            else if (auto* hog = dynamic_cast<game::CHog*>(minigame))
                PlayHog(level, *hog);
        }
        m_View.SetSceneDirect(nullptr);
        m_Manager.OnSceneOpened(m_View);
    }

    /// The clock has no skip button: its close-up must become closable (a click off the buttons goes through) and
    /// turns to the right must solve it, each turn ending.
    void PlayClock(game::CClockMinigame& clock)
    {
        for (int update = 0; update < 40 && clock.GetState() == 1; ++update)
            Step(clock);
        EXPECT_NE(clock.GetState(), 1) << "the hands come to rest";
        EXPECT_FALSE(clock.OnClick(ClockPoint({250, 20}))) << "the close-up can be closed";
        for (int press = 0; press < 160 && clock.GetState() < 2; ++press)
        {
            clock.OnClick(ClockPoint(kClockRight));
            for (int update = 0; update < 40 && clock.GetState() == 1; ++update)
                Step(clock);
            ASSERT_NE(clock.GetState(), 1) << "a turn ends; hour " << clock.GetHourDegrees();
            Step(clock);
        }
        EXPECT_GE(clock.GetState(), 2) << "turns to the right solve it; hour " << clock.GetHourDegrees() << ", minute "
                                       << clock.GetMinuteDegrees();
    }

    /// Every fragment still to be placed can be picked up and placed, and the portrait is solved.
    void PlayPortrait(game::CPortraitGame& portrait)
    {
        using game::CPortraitGame;
        for (int round = 0; round <= CPortraitGame::kFragments && !portrait.IsSolved(); ++round)
        {
            for (int update = 0; update < 100 && portrait.GetState() != CPortraitGame::Playing && !portrait.IsSolved();
                 ++update)
                Step(portrait);
            int next = 0;
            while (next < CPortraitGame::kFragments && !portrait.IsAvailable(next))
                ++next;
            if (portrait.IsSolved() || next == CPortraitGame::kFragments)
                break;
            // Where the mouse comes nearest: it stays on the logical screen.
            const nf::Vector2 at = portrait.GetObject(next)->GetPosition();
            const Point click(static_cast<int>(std::clamp(at.X, 0.0f, 1023.0f)),
                              static_cast<int>(std::clamp(at.Y, 0.0f, 767.0f)));
            ASSERT_TRUE(portrait.OnClick(click)) << "fragment " << next << " at " << at.X << ", " << at.Y;
            if (portrait.IsSolved())
                break; // it lay under the skip button
            const int held = portrait.GetHeld();
            ASSERT_GE(held, 0);
            const Point target = CPortraitGame::kTargets[held];
            portrait.OnMouseMove(target);
            EXPECT_TRUE(portrait.OnClick(target));
            ASSERT_FALSE(portrait.IsAvailable(held)) << "fragment " << held << " snaps onto its place";
        }
        for (int update = 0; update < 100 && !portrait.IsSolved(); ++update)
            Step(portrait);
        EXPECT_TRUE(portrait.IsSolved()) << "state " << portrait.GetState();
    }

    /// The lever brings back the start, from which switches 0, 4, 5 and 6 light every lamp.
    void PlaySwitchboard(game::CSwitchboardMinigame& board)
    {
        EXPECT_TRUE(board.OnClick(CellCentre(18)));
        for (const int lever : {0, 4, 5, 6})
            EXPECT_TRUE(board.OnClick(CellCentre(lever)));
        Step(board, 3);
        EXPECT_TRUE(board.IsSolved());
    }

    /// A part's turn ends within a turn's 72 updates, and the skip button then spins every part home.
    void PlayTumba(game::CTumbaMinigame& tumba)
    {
        using game::CTumbaMinigame;
        Step(tumba);
        if (tumba.GetState() == CTumbaMinigame::Waiting)
        {
            EXPECT_TRUE(tumba.OnClick(CellCentre(6)));
            Step(tumba, 75);
            EXPECT_NE(tumba.GetState(), CTumbaMinigame::Turning)
                << "part 0 rests at " << tumba.GetRestingAngle(0) << ", shows " << tumba.GetPartDegrees(0);
        }
        const nf::Rect skip = game::CSkipButton::kArea;
        tumba.OnClick({skip.X + 10, skip.Y + 10});
        for (int update = 0; update < 400 && !tumba.IsSolved(); ++update)
            Step(tumba);
        EXPECT_TRUE(tumba.IsSolved()) << "state " << tumba.GetState();
    }

    /// Each item not yet found is found at its area.
    void PlayHog(qe::CLevel& level, game::CHog& hog)
    {
        if (hog.GetLogic().IsFinished())
            return;
        for (int k = 0; k < game::CHogLogic::kItems; ++k)
        {
            if (k >= hog.GetLogic().GetItemCount() || hog.GetLogic().GetItem(k).Found)
                continue;
            hog.OnClick({40 + 80 * k, 100});
            m_Kit.Frame(level, 1100);
            hog.Update();
        }
        EXPECT_TRUE(hog.GetLogic().AllFound() || hog.GetLogic().IsResultShown());
    }

    game::CHog* FindHog() const
    {
        for (uint32_t index = 0; index < m_Manager.GetCount(); ++index)
        {
            if (auto* hog = dynamic_cast<game::CHog*>(m_Manager.GetMinigame(index)))
                return hog;
        }
        return nullptr;
    }

    /// The minigame manager's part of the saved game as it would be written now.
    std::vector<uint8_t> MinigameBytes()
    {
        qe::CBinaryWriter writer;
        writer.Allocate(m_Manager.GetStateSize());
        m_Manager.SaveState(writer);
        return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
    }

    std::unique_ptr<qe::CLevel> Begin(const char* name)
    {
        std::unique_ptr<qe::CLevel> level = m_Kit.MakeLevel(name);
        if (!level)
            std::abort();
        m_Kit.Level = level.get();
        m_SavedGame.Allocate(*level);
        m_Kit.Start(*level);
        return level;
    }

    Bytes Save(qe::CLevel& level, const char* scene)
    {
        if (!m_SavedGame.Capture(&level, Name(scene)))
            std::abort();
        const qe::CBinaryWriter& buffer = m_SavedGame.GetBuffer();
        return {buffer.GetBuffer(), buffer.GetBuffer() + buffer.GetCapacity()};
    }

    void End(std::unique_ptr<qe::CLevel>& level)
    {
        // The minigames point into the level: they go first.
        m_Manager.Clear();
        m_Kit.Level = nullptr;
        level.reset();
        test::CProbeJournal::Instance().Clear();
    }

    [[maybe_unused]] bool m_Registered = RegisterHogOnce();
    /// The view in which the minigames of one scene are active; it outlives the manager that points them at it.
    qe::CSceneView m_View;
    /// The minigames' screen and tutorial: the hidden-object scenes and the music box reach them, nothing records.
    game::test::CInertHogScreen m_HogScreen;
    game::test::CFakeTutorial m_Tutorial;
    game::MinigameLinks m_Links{m_HogScreen, m_Tutorial, game::GetAudioManagerScreenAudio()};
    game::CMinigameManager m_Manager{m_Links};
    test::CSavedGameKit m_Kit{MakeQuestXml()};
    game::CSavedGame m_SavedGame{m_Kit.Screen, m_Manager};
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CSavedGameTarget>();
}

} // namespace nf::fuzz
