/*
 * Compiles a small built-in quest into its images once, then treats each input as the saved state
 * of a level of that quest. A state that loads has its scripts started, is played for two rounds
 * and captured, and the capture must load into a second, newly made level. The fixture tracks one
 * level at a time and owns the minigames created for it, so a level is destroyed and Forget called
 * before the next is made. Broken expectations end in std::abort, while a refused input is an
 * ordinary outcome.
 */
#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "quest/BinaryStream.h"
#include "quest/CommandRegistry.h"
#include "quest/Level.h"
#include "quest/Minigame.h"
#include "quest/QuestCompiler.h"
#include "quest/QuestImage.h"
#include "quest/QuestScriptDescription.h"
#include "quest/QuestScripts.h"
#include "quest/SavableState.h"
#include "quest/Scene.h"
#include "tests/support/ManualClock.h"
#include "tests/support/quest/ProbeCommands.h"

#include <cstdlib>

namespace nf::fuzz
{
namespace
{

/// Two scenes, a nested group and a block of every kind.
constexpr std::string_view kQuestXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">
  <scene id="pier" guid="P" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="hall" guid="H" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="P"><objects>
  <area id="rope" guid="r"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
  <area id="boat" guid="b"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
  <group id="buoys" guid="g"><area id="red" guid="e"><point offset="0 0"/><point offset="1 0"/><point offset="0 1"/></area>
    <group id="inner" guid="n"><area id="blue" guid="u"><point offset="0 0"/><point offset="1 0"/><point offset="0 1"/></area></group></group>
  <area id="door" guid="d"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
</objects><scripts>
  <action_block guid="1" id="take_rope" object="rope"><correct_commands><hide object="rope"/></correct_commands></action_block>
  <action_block guid="2" id="tie" object="boat" active_object="rope"><condition_inputs><i guid="1"/></condition_inputs>
    <correct_commands><mark v="tied"/></correct_commands><incorrect_commands><mark v="early"/></incorrect_commands>
    <commands active_object=""><mark v="bare"/></commands></action_block>
  <environment_block guid="3" id="ring" object="red"><commands active_object=""><mark v="ding"/></commands></environment_block>
  <auto_action_block guid="4" id="dawn"><commands><mark v="dawn"/></commands></auto_action_block>
  <scene_block guid="5" id="to_hall" object="door" scene="hall"><postopen_commands><mark v="in"/></postopen_commands></scene_block>
  <minigame_block guid="6" id="safe" minigame="kit"><unblock_inputs><i guid="2"/></unblock_inputs></minigame_block>
  <scene_event_block guid="7" id="arrive" event="open"><commands><mark v="arrive"/></commands></scene_event_block>
  <group guid="8" id="later"><unblock_inputs><i guid="1"/></unblock_inputs><column><i guid="2"/></column></group>
  <cycle guid="9" id="loop"><loop_blocks><i guid="3"/></loop_blocks><column><i guid="3"/></column></cycle>
  <or_block guid="a" id="either"><inputs><i guid="2"/><i guid="3"/></inputs></or_block>
</scripts></scene_content>
<scene_content guid="H"><objects>
  <area id="exit" guid="x"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
</objects><scripts>
  <scene_block guid="b1" id="back" object="exit" scene="pier"/>
  <scene_event_block guid="b2" id="leave" event="close"/>
</scripts></scene_content></quest>
)";

// Never finishes by itself: it is done only once Complete is called, by Play or through Skip.
class CKitMinigame final : public qe::CMinigameBase
{
public:
    void Init() override {}
    qe::CSceneObject* GetHintObject(std::string_view) override { return nullptr; }
    void Skip() override { Complete(); }
};

/// The fixture's images, its commands and minigames, and levels made from them.
class CFixture final : public qe::CSavableState
{
public:
    // Both registries are reached through Instance() and filled here, before MakeLevel can run, so
    // the fixture's XML finds its commands and its "kit" minigame when a level is built.
    CFixture()
    {
        test::RegisterProbeCommands();
        qe::CCommandRegistry::Instance().Register(
            "open_scene", [](const qe::CommandNodeView&, qe::CScene* scene, qe::CGameContext* context) {
                auto command = std::make_unique<qe::CCommandBase>(scene, context);
                // The command is handed back already finished, so nothing has to be opened and no
                // script waits on it.
                command->SetFinished();
                return command;
            });
        qe::CMinigameRegistry::Instance().Register(
            "kit", [](std::string_view) -> qe::CMinigameBase* { return new CKitMinigame; });
        // The registry keeps this fixture as a raw pointer, so the fixture must stay at its
        // address for as long as minigames can be created.
        qe::CMinigameRegistry::Instance().SetCreationCallback(
            [](std::string_view, qe::CMinigameBase* minigame, void* self) {
                // Takes ownership of the object that the "kit" factory made with new.
                static_cast<CFixture*>(self)->m_Minigames.emplace_back(minigame);
            },
            this);
        core::CSettings document;
        // The XML is a constant, so a parse failure means a broken fixture and not a finding about
        // an input.
        if (!document.ParseXml(kQuestXml))
            std::abort();
        m_Quest = qe::CompileQuest(document);
        m_Scripts = qe::CQuestScriptDescription::Compile(document);
        m_Clock.AdvanceFrame(0);
    }

    // Builds the "harbour" level from the two compiled images, which stay unchanged after the
    // constructor. The caller owns the level and must destroy it before calling Forget.
    std::unique_ptr<qe::CLevel> MakeLevel()
    {
        const std::optional<qe::QuestLevelView> record = qe::QuestLevels(m_Quest).Find("harbour");
        const std::optional<qe::ScriptLevelView> scripts = qe::FindScriptLevel(m_Scripts, nf::Name("harbour"));
        if (!record || !scripts)
            std::abort();
        auto level = std::make_unique<qe::CLevel>(this);
        level->Init(*record, nullptr, this);
        level->SetScripts(std::make_unique<qe::CQuestScriptRuntime>(*scripts, level.get(), nullptr));
        // Set last and without ownership: after a Forget, a SaveState that arrives while the level
        // is still being built finds null and captures nothing.
        m_Level = level.get();
        return level;
    }

    /// Starts, clicks every object of every scene with and without an item, solves minigames, runs frames.
    void Play(qe::CLevel& level, int rounds)
    {
        for (int round = 0; round < rounds; ++round)
        {
            for (uint32_t index = 0; index < level.GetSceneCount(); ++index)
            {
                qe::CScene& scene = *level.GetScene(index);
                // The object count and the scene's scripts are read again at each step, since a
                // click runs script blocks in between.
                for (size_t object = 0; object < scene.GetObjects().size(); ++object)
                {
                    if (scene.GetScripts())
                    {
                        // Both clicks are needed to address the pier's blocks: take_rope names no
                        // active object, while tie on the boat names the rope.
                        scene.GetScripts()->OnClick(*scene.GetObjects()[object], "");
                        scene.GetScripts()->OnClick(*scene.GetObjects()[object], "rope");
                    }
                }
                if (scene.GetScripts())
                {
                    // Hints search every scene through the scene blocks that the state left available.
                    int distance = 0;
                    // The hints' results are dropped; only the searches matter, over whatever
                    // state the input and the clicks have left.
                    scene.GetScripts()->FindHintObject("", false);
                    scene.GetScripts()->FindHintObject("rope", false);
                    scene.GetScripts()->FindHintScene("", &distance);
                }
                // Scenes are entered and left directly, whatever the scene blocks allow, so the
                // pier's "open" event and the hall's "close" event get their turn in each round.
                scene.OnEnter();
                scene.OnLeave(true);
            }
            // Counting by index stays valid if completing one minigame creates another and the
            // vector grows. The list is not emptied between rounds, so a minigame created in round
            // one is completed again in round two.
            for (size_t index = 0; index < m_Minigames.size(); ++index)
                m_Minigames[index]->Complete();
            // Time moves before the update, so that the level's update sees the 100 that passed.
            m_Clock.AdvanceFrame(100);
            level.Update();
        }
    }

    // Writes the level's state into a buffer of exactly the size the level announces. Writing less
    // than that aborts as surely as a failed save: 60 bytes written after a GetSaveSize of 64
    // would end the run.
    std::vector<uint8_t> Capture(qe::CLevel& level)
    {
        qe::CBinaryWriter writer;
        writer.Allocate(level.GetSaveSize());
        if (!level.SaveState(&writer) || writer.GetLength() != writer.GetCapacity())
            std::abort();
        // The bytes are copied out because the writer and its buffer end with this call.
        return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
    }

    // A save requested during play passes the same size check as an explicit capture, so a state
    // that cannot be written midway aborts there.
    void SaveState() override
    {
        if (m_Level)
            m_LastCapture = Capture(*m_Level);
    }

    // Callers destroy the level first, so no level outlives the minigames freed here. The probe
    // journal is shared by all runs and would otherwise carry entries from one input to the next.
    void Forget()
    {
        m_Level = nullptr;
        m_Minigames.clear();
        test::CProbeJournal::Instance().Clear();
    }

    std::vector<uint8_t> m_LastCapture;

private:
    test::CManualClock m_Clock;
    std::vector<uint8_t> m_Quest;
    std::vector<uint8_t> m_Scripts;
    qe::CLevel* m_Level = nullptr;
    std::vector<std::unique_ptr<qe::CMinigameBase>> m_Minigames;
};

/// A saved quest state: any input either fails to load, or loads, plays on, and captures a state that loads again.
class CQuestStateTarget final : public CFuzzTarget
{
public:
    // The seeds are four captures of one level, taken before play and after each of three rounds.
    // Progress adds up, so "round3.bin" holds the effect of all three.
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        std::unique_ptr<qe::CLevel> level = m_Fixture.MakeLevel();
        seeds["fresh.bin"] = m_Fixture.Capture(*level);
        for (int round = 1; round <= 3; ++round)
        {
            m_Fixture.Play(*level, 1);
            seeds["round" + std::to_string(round) + ".bin"] = m_Fixture.Capture(*level);
        }
        level.reset();
        m_Fixture.Forget();
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        std::unique_ptr<qe::CLevel> level = m_Fixture.MakeLevel();
        const bool loaded = level->LoadState(file.data(), static_cast<uint32_t>(file.size()));
        NoteOutcome(loaded ? "loaded" : "refused");
        if (loaded)
        {
            // Scripts start only after the load, so they run from the loaded state.
            level->StartScripts();
            m_Fixture.Play(*level, 2);
            const std::vector<uint8_t> capture = m_Fixture.Capture(*level);
            // The played level and its minigames go before the next level is made; otherwise the
            // list would mix minigames of both.
            level.reset();
            m_Fixture.Forget();
            std::unique_ptr<qe::CLevel> fresh = m_Fixture.MakeLevel();
            // A state reached by play from an accepted input must itself be accepted.
            if (!fresh->LoadState(capture.data(), static_cast<uint32_t>(capture.size())))
                std::abort();
        }
        // After a successful load this pointer is already null and the second level ended with its
        // block, so Forget again runs with no level alive.
        level.reset();
        m_Fixture.Forget();
    }

private:
    // Shared by all runs: the quest is compiled once, and each run pays only for its levels.
    CFixture m_Fixture;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CQuestStateTarget>();
}

} // namespace nf::fuzz
