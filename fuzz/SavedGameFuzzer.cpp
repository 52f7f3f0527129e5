#include "fuzz/support/FuzzTarget.h"
#include "game/play/GameMinigames.h"
#include "game/play/Hog.h"
#include "game/play/MinigameRecords.h"
#include "game/play/SavedGame.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/support/TestFiles.h"
#include "tests/support/play/SavedGameKit.h"
#include "tests/support/quest/ProbeCommands.h"

#include <cstdio>
#include <string>

namespace nf::fuzz
{
namespace
{

constexpr std::u16string_view kPath = u"saves/abcd1234.save";
const std::string kPath8 = "saves/abcd1234.save";

/// The saved game's test quest with a hidden-object scene "H" in its first level: twelve objects "hog1_<k>", each
/// found through its area "hog1_<k>*" at (40 + 80 k, 100).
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
                   " 80\"/><point offset=\"" + right + " 80\"/><point offset=\"" + right +
                   " 120\"/><point offset=\"" + left + " 120\"/></area>";
    }
    const std::string scene = R"(<scene id="H" guid="E" size="1024 768" work_area="0 0 1024 768"/>)";
    quest.insert(quest.find("</level>"), scene);
    const std::string content =
        R"(<scene_content guid="E"><objects>)" + objects +
        R"(</objects><scripts><minigame_block guid="M" id="hog" minigame="hog"><arguments>)"
        R"(<a key="index" value="1"/><a key="prev_scene" value="S1"/><a key="leave_area" value="exit"/>)"
        R"(</arguments></minigame_block></scripts></scene_content>)";
    quest.insert(quest.rfind("</quest>"), content);
    return quest;
}

/// Registers the hidden-object scene before the kit's quest is loaded and the manager takes the registry.
bool RegisterHogOnce()
{
    game::RegisterHog();
    game::RegisterGameMinigames();
    return true;
}

/// A saved game over the test quest, the fakes of the in-game screen's parts and the real minigame manager, which
/// holds the hidden-object scene. Whatever loads must play on, be captured, written and loaded again with the same
/// records.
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
        End(level);
    }

private:
    game::SavedGameParts GetParts() { return {&m_Kit.Quest, nullptr, &m_Kit, &m_Kit.Screen, &m_Records}; }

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
    game::CMinigameManager m_Manager;
    game::CMinigameRecords m_Records{m_Manager};
    test::CSavedGameKit m_Kit{MakeQuestXml()};
    game::CSavedGame m_SavedGame{m_Kit.Screen, m_Records};
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CSavedGameTarget>();
}

} // namespace nf::fuzz
