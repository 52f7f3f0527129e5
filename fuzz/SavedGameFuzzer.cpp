#include "fuzz/support/FuzzTarget.h"
#include "game/play/SavedGame.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/support/TestFiles.h"
#include "tests/support/play/SavedGameKit.h"
#include "tests/support/quest/ProbeCommands.h"

#include <cstdio>

namespace nf::fuzz
{
namespace
{

constexpr std::u16string_view kPath = u"saves/abcd1234.save";
const std::string kPath8 = "saves/abcd1234.save";

/// A saved game over the test quest and the fakes of the game window's parts. Whatever loads must play on, be
/// captured, written and loaded again with the same records.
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
        m_Kit.Minigames.Fill(3, 7);
        seeds["played.save"] = Save(*level, "S1");
        level->FindScene(Name("S2"))->OnEnter();
        m_Kit.Screen.SetTutorialStep(2);
        seeds["tutorial.save"] = Save(*level, "S2");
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
        m_Kit.Minigames.Minigames.clear();
        if (!game::CheckSavedGameHeader(file, game::kScreenStateSize, game::kMinigameStateSize))
        {
            NoteOutcome("header refused");
            return;
        }
        std::optional<game::LoadedGame> loaded = game::LoadSavedGameFile(kPath, m_Kit.GetParts());
        NoteOutcome(loaded ? "loaded" : "refused");
        if (!loaded)
            return;
        EXPECT_EQ(test::ReadBytes(kPath8), std::vector<uint8_t>(file.begin(), file.end())) << "loading writes nothing";

        std::unique_ptr<qe::CLevel> level = std::move(loaded->Level);
        m_Kit.Level = level.get();
        m_Kit.SavedGame.Allocate(*level);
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
        const size_t minigames = m_Kit.Minigames.Minigames.size();
        const std::string scene(loaded->Scene->GetName().GetView());
        ASSERT_TRUE(m_Kit.SavedGame.Capture(level.get(), Name(scene))) << "what loaded fits again";
        ASSERT_TRUE(m_Kit.SavedGame.Write(kPath));
        End(level);

        std::optional<game::LoadedGame> again = game::LoadSavedGameFile(kPath, m_Kit.GetParts());
        ASSERT_TRUE(again) << "a capture of a loaded game loads";
        EXPECT_EQ(again->Scene->GetName().GetView(), scene);
        EXPECT_EQ(m_Kit.Screen.Records, records);
        EXPECT_EQ(m_Kit.Minigames.Minigames.size(), minigames);
        level = std::move(again->Level);
        End(level);
    }

private:
    std::unique_ptr<qe::CLevel> Begin(const char* name)
    {
        std::unique_ptr<qe::CLevel> level = m_Kit.MakeLevel(name);
        if (!level)
            std::abort();
        m_Kit.Level = level.get();
        m_Kit.SavedGame.Allocate(*level);
        m_Kit.Start(*level);
        return level;
    }

    Bytes Save(qe::CLevel& level, const char* scene)
    {
        if (!m_Kit.SavedGame.Capture(&level, Name(scene)))
            std::abort();
        const qe::CBinaryWriter& buffer = m_Kit.SavedGame.GetBuffer();
        return {buffer.GetBuffer(), buffer.GetBuffer() + buffer.GetCapacity()};
    }

    void End(std::unique_ptr<qe::CLevel>& level)
    {
        m_Kit.Level = nullptr;
        level.reset();
        test::CProbeJournal::Instance().Clear();
    }

    test::CSavedGameKit m_Kit;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CSavedGameTarget>();
}

} // namespace nf::fuzz
