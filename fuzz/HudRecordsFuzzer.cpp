#include "fuzz/support/FuzzTarget.h"
#include "game/minigames/Minigames.h"
#include "game/minigames/PortraitGame.h"
#include "game/play/GameMinigames.h"
#include "game/play/HeldItem.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/support/minigames/MinigameHarness.h"
#include "tests/support/minigames/ProbeMinigame.h"

#include <cstdlib>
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
    return quest;
}

/// The records of the in-game screen that come before the minigames, then the minigames': what a saved game holds
/// from the held item on. Any input either fails to load, or loads, plays on and saves records that load again.
class CHudRecordsTarget final : public CFuzzTarget
{
public:
    CHudRecordsTarget()
    {
        game::RegisterMinigameClasses();
        game::RegisterGameMinigames();
        m_Harness.emplace(MakeQuest());
        m_Harness->Start();
        CProbeMinigame* plain = dynamic_cast<CProbeMinigame*>(m_Harness->FindMinigame("plain"));
        if (!plain)
            std::abort();
        plain->Does.KeepsState = false;
    }

    Seeds MakeSeeds() override
    {
        Seeds seeds;
        seeds["empty.bin"] = Save();
        qe::CSceneObject* candle = Find("candle");
        m_Held.Take(candle, candle, true);
        Probe("first").Clicks = 5;
        seeds["carried.bin"] = Save();
        qe::CSceneObject* box = Find("box");
        m_Held.Take(box, box, true);
        Probe("last").Clicks = 1000;
        seeds["group.bin"] = Save();
        m_Held.Release();
        auto* portrait = dynamic_cast<game::CPortraitGame*>(m_Harness->FindMinigame("minigame_portrait"));
        if (!portrait)
            std::abort();
        portrait->GetObject(2)->SetPosition(123.5f, 456.25f);
        portrait->GetObject(2)->SetAngle(-1.5f);
        portrait->GetObject(6)->SetPosition(-999999, 1e6f);
        seeds["portrait.bin"] = Save();
        // Switch 0 toggles lamps 0 and 1; the tumba's part 1 starts a turn.
        game::CMinigame* board = m_Harness->FindMinigame("minigame_switchboard");
        game::CMinigame* tumba = m_Harness->FindMinigame("minigame_tumba");
        if (!board || !tumba)
            std::abort();
        board->OnClick({40, 320});
        tumba->OnClick({390, 320});
        seeds["board.bin"] = Save();
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        qe::CBinaryReader reader(file.data(), static_cast<uint32_t>(file.size()));
        game::CHeldItem held;
        const bool heldLoaded = held.LoadState(reader, m_Harness->GetLevel());
        if (!held.IsEmpty())
            std::abort(); // a load always ends with a release
        const bool loaded = heldLoaded && m_Harness->GetManager().LoadState(reader);
        NoteOutcome(!heldLoaded ? "held refused" : loaded ? "loaded" : "minigames refused");
        if (!loaded)
            return;
        m_Harness->Step(2);
        m_Harness->Click({300, 200});
        m_Harness->Move({12, 12});
        std::vector<uint8_t> again = Save();
        qe::CBinaryReader second(again.data(), static_cast<uint32_t>(again.size()));
        if (!m_Held.LoadState(second, m_Harness->GetLevel()) || !m_Harness->GetManager().LoadState(second))
            std::abort();
    }

private:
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

    std::vector<uint8_t> Save()
    {
        qe::CBinaryWriter writer;
        writer.Allocate(game::CHeldItem::kStateSize);
        m_Held.SaveState(writer);
        std::vector<uint8_t> bytes(writer.GetBuffer(), writer.GetBuffer() + writer.GetLength());
        const std::vector<uint8_t> records = m_Harness->SaveRecords();
        bytes.insert(bytes.end(), records.begin(), records.end());
        CProbeMinigame::Journal().clear();
        return bytes;
    }

    std::optional<CMinigameHarness> m_Harness;
    game::CHeldItem m_Held;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CHudRecordsTarget>();
}

} // namespace nf::fuzz
