/*
 * Checks how the manager holds, activates, drives, saves and deletes a level's minigames, mostly
 * through a harness that runs a small quest. Probe minigames write lines such as "p0 click 10 20"
 * to one shared journal, and the tests compare them to learn who was called and in what order.
 * Taking the journal also empties it, so a test often takes it once just before the action it
 * looks at. Later tests cover saved bytes, argument helpers and the table of game minigames. The
 * registry is shared too, so a test that registers a name itself removes it at its end.
 */
#include "engine/core/FixedString.h"
#include "game/play/GameMinigames.h"
#include "game/play/Minigame.h"
#include "game/play/SavedNames.h"
#include "game/play/SceneSounds.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/ScriptBlocks.h"
#include "tests/game/play/RecordBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/minigames/MinigameHarness.h"
#include "tests/support/minigames/ProbeMinigame.h"

#include <gmock/gmock.h>

#include <cstring>

namespace game
{
namespace
{

using test::Append;
using test::AppendInt;
using test::CMinigameHarness;
using test::CMinigameQuest;
using test::CProbeMinigame;
using test::NameRecord;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> TakeJournal()
{
    std::vector<std::string> journal = std::move(CProbeMinigame::Journal());
    // A moved-from vector is left in an unspecified state, so it is cleared to be sure that the
    // next lines start from an empty journal.
    CProbeMinigame::Journal().clear();
    return journal;
}

/// The journal lines of one call, without the others.
std::vector<std::string> Calls(const std::vector<std::string>& journal, std::string_view call)
{
    std::vector<std::string> lines;
    for (const std::string& line : journal)
    {
        // The text may stand anywhere in the line, so an id such as "p30" selects as well as a
        // call does. For the same reason "activate" also finds "deactivate" lines.
        if (line.find(call) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

CProbeMinigame& Probe(CMinigameHarness& harness, std::string_view id)
{
    auto* probe = dynamic_cast<CProbeMinigame*>(harness.FindMinigame(id));
    // A fatal assertion needs a function that returns void, so a missing or foreign minigame is
    // recorded as a failure here and the caller gets the static probe below, whose reference stays
    // valid after the return.
    EXPECT_NE(probe, nullptr) << id;
    static CProbeMinigame none;
    return probe ? *probe : none;
}

// Probes(2) declares "p0" and "p1" in that order; the tests rely on the number in the id being the
// place in the manager's list.
CMinigameQuest Probes(int count, std::string_view prefix = "p")
{
    CMinigameQuest quest;
    for (int index = 0; index < count; ++index)
        quest.Minigame("probe", {}, std::string(prefix) + std::to_string(index));
    return quest;
}

TEST(MinigameManager, HoldsInCreationOrderAndActivatesTheFirstFiveOfTheScene)
{
    CMinigameHarness harness(Probes(6));
    harness.Start();
    CMinigameManager& manager = harness.GetManager();
    // Fatal, because the loop below asks for six minigames by index.
    ASSERT_EQ(manager.GetCount(), 6u);
    EXPECT_EQ(manager.GetActiveCount(), 5u);
    for (uint32_t index = 0; index < 6; ++index)
        EXPECT_EQ(static_cast<CProbeMinigame*>(manager.GetMinigame(index))->GetId(), "p" + std::to_string(index));
    const std::vector<std::string> journal = TakeJournal();
    EXPECT_THAT(Calls(journal, "init"), ElementsAre("p0 init", "p1 init", "p2 init", "p3 init", "p4 init", "p5 init"));
    EXPECT_THAT(Calls(journal, "activate"),
                ElementsAre("p0 activate", "p1 activate", "p2 activate", "p3 activate", "p4 activate"))
        << "the sixth stays inactive";
    EXPECT_THAT(Calls(journal, "layout"), ElementsAre("p0 layout", "p1 layout", "p2 layout", "p3 layout", "p4 layout"));
    // The last two lines are "p4 activate" and "p4 layout". Had the activations all run before the
    // layouts, "p3 layout" would stand here.
    EXPECT_EQ(journal[journal.size() - 2], "p4 activate") << "each layout right after its activation";
    EXPECT_FALSE(manager.IsActive(manager.GetMinigame(5)));

    harness.Step();
    EXPECT_THAT(Calls(TakeJournal(), "update"),
                ElementsAre("p0 update", "p1 update", "p2 update", "p3 update", "p4 update"));
    EXPECT_TRUE(manager.IsActiveMinigameScene(harness.GetTopScene()));
    EXPECT_FALSE(manager.IsActiveMinigameScene(nullptr));
    EXPECT_TRUE(manager.AnyActiveInMainScene());
    // A layout of the whole list still passes over the inactive sixth, so five lines come back.
    manager.UpdateLayoutAll();
    EXPECT_EQ(Calls(TakeJournal(), "layout").size(), 5u);
}

TEST(MinigameManager, DeactivatesUnderAMinisceneAndActivatesAgainWhenItCloses)
{
    CMinigameQuest quest;
    // A minigame goes to the scene added last, so "main" belongs to the first scene and "mini" to
    // the box.
    quest.Minigame("probe", {}, "main").AddScene("box", true).Minigame("probe", {}, "mini");
    CMinigameHarness harness(quest);
    harness.Start();
    EXPECT_THAT(Calls(TakeJournal(), "activate"), ElementsAre("main activate"));

    // The old scene's minigame is deactivated before the new scene's is activated; the strict
    // order in the next check holds the manager to that.
    harness.OpenScene("box");
    EXPECT_THAT(TakeJournal(), ElementsAre("main deactivate", "mini activate", "mini layout"));
    EXPECT_FALSE(harness.GetManager().AnyActiveInMainScene());
    EXPECT_FALSE(harness.GetManager().IsActiveMinigameScene(harness.GetLevel().FindScene(nf::Name("room"))));
    harness.Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("mini update"));

    ASSERT_TRUE(harness.CloseScene());
    EXPECT_THAT(TakeJournal(), ElementsAre("mini deactivate", "main activate", "main layout"));
    harness.OpenScene("room");
    EXPECT_THAT(TakeJournal(), ElementsAre("main deactivate", "main activate", "main layout"))
        << "the same scene again is a change too";
}

TEST(MinigameManager, TheSecondOfTwoKeepsPlayingWhenTheFirstFinishes)
{
    CMinigameHarness harness(Probes(2));
    harness.Start();
    CProbeMinigame& first = Probe(harness, "p0");
    // Consuming and completing are separate switches: the first stops the walk before p1, the
    // second makes the same click solve the block.
    first.Does.ConsumeClicks = true;
    first.Does.CompleteOnClick = true;
    TakeJournal();

    EXPECT_TRUE(harness.Click({10, 20}));
    EXPECT_THAT(TakeJournal(), ElementsAre("p0 click 10 20", "p0 complete")) << "the first consumed it";
    EXPECT_EQ(harness.GetBlockFlags("p0"), 4) << "solved, done at the block's next update";
    EXPECT_FALSE(harness.Click({10, 20})) << "the level is busy until then";
    harness.Step();
    // The solved p0 is still updated in this step, and p1 after it, before p0 is deleted. The
    // deletion therefore does not disturb the walk over the two.
    EXPECT_THAT(TakeJournal(), ElementsAre("p0 update", "p1 update", "p0 delete"));
    EXPECT_EQ(harness.GetBlockFlags("p0"), 5);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
    ASSERT_EQ(harness.GetManager().GetCount(), 1u);
    ASSERT_EQ(harness.GetManager().GetActiveCount(), 1u);

    // With p0 gone p1 has moved up to the first place, and it still gets updates, clicks, moves
    // and draws, one of each.
    harness.Step();
    harness.Click({5, 6});
    harness.Move({7, 8});
    harness.GetManager().Draw(**harness.GetRenderer());
    EXPECT_THAT(TakeJournal(), ElementsAre("p1 update", "p1 click 5 6", "p1 move 7 8", "p1 draw"));
}

TEST(MinigameManager, OffersClicksAndMovesInOrderUntilOneConsumesThem)
{
    CMinigameQuest quest;
    quest.Minigame("probe", {}, "a").Minigame("probe_b", {}, "b").Minigame("probe", {}, "c");
    test::HarnessOptions options;
    // Both names make the same probe class, so the name of the last clicked minigame can tell b
    // from its neighbours.
    options.Probes = {"probe", "probe_b"};
    CMinigameHarness harness(quest, options);
    harness.Start();
    CMinigameManager& manager = harness.GetManager();
    EXPECT_EQ(manager.GetLastClickedName(), "");
    TakeJournal();

    EXPECT_FALSE(harness.Click({1, 2}));
    EXPECT_THAT(TakeJournal(), ElementsAre("a click 1 2", "b click 1 2", "c click 1 2"));
    EXPECT_EQ(manager.GetLastClickedName(), "probe") << "the last one offered, which did not take it";

    // With b consuming, the walk ends there: c is missing from the lines for both the click and
    // the move below.
    Probe(harness, "b").Does.ConsumeClicks = true;
    Probe(harness, "b").Does.ConsumeMoves = true;
    EXPECT_TRUE(harness.Click({3, 4}));
    EXPECT_THAT(TakeJournal(), ElementsAre("a click 3 4", "b click 3 4"));
    EXPECT_EQ(manager.GetLastClickedName(), "probe_b");
    EXPECT_TRUE(harness.Move({5, 6}));
    EXPECT_THAT(TakeJournal(), ElementsAre("a move 5 6", "b move 5 6"));
    EXPECT_EQ(manager.GetLastClickedName(), "probe_b") << "moves leave the name";
}

TEST(MinigameManager, AClickThatOpensASceneEndsTheWalkOverTheNewList)
{
    CMinigameQuest quest;
    quest.Minigame("probe", {}, "a").Minigame("probe", {}, "b").AddScene("box", true).Minigame("probe", {}, "c");
    CMinigameHarness harness(quest);
    harness.Start();
    // The handler changes the active list in the middle of the walk. The click is at place 0 of
    // [a, b] when the box opens, the list becomes [c], and the walk goes on at place 1, which is
    // past its end.
    Probe(harness, "a").Does.OnClick = [&harness](CProbeMinigame&) { harness.OpenScene("box"); };
    TakeJournal();
    EXPECT_FALSE(harness.Click({1, 1}));
    EXPECT_THAT(TakeJournal(), ElementsAre("a click 1 1", "a deactivate", "b deactivate", "c activate", "c layout"))
        << "b, no longer active, is not offered the click; nor is c, whose place in the list was passed";
}

TEST(MinigameManager, KeepsTheThirtyFirstAsideAndDeletesItAtClear)
{
    nf::test::CLogCapture log;
    // The ids run from p0 to p30, so the one beyond the limit of 30 is p30.
    CMinigameHarness harness(Probes(31));
    harness.Start();
    CMinigameManager& manager = harness.GetManager();
    EXPECT_EQ(manager.GetCount(), 30u);
    EXPECT_EQ(log.Count("Minigame 'probe' is not played: a level holds at most 30 minigames."), 1);
    // The one set aside still exists, as the manager keeps it in order to delete it later.
    EXPECT_EQ(CProbeMinigame::Live().size(), 31u);
    TakeJournal();
    harness.Step();
    EXPECT_THAT(Calls(TakeJournal(), "p30"), IsEmpty()) << "never driven";
    const std::vector<uint8_t> records = harness.SaveRecords();
    // The records open with the count as a little-endian 32-bit number.
    EXPECT_EQ(nf::LoadLE<uint32_t>(records.data()), 30u) << "nor saved";
    EXPECT_THAT(Calls(TakeJournal(), "p30"), IsEmpty());

    // Clear has to reach the one set aside as well: 31 deletions are expected although the count
    // was 30.
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.GetActiveCount(), 0u);
    EXPECT_TRUE(CProbeMinigame::Live().empty());
    EXPECT_EQ(Calls(TakeJournal(), "delete").size(), 31u);
}

TEST(MinigameManager, KeepsAsideAMinigameOfTheQuestEngineAlone)
{
    nf::test::CLogCapture log;
    // Derives straight from the quest engine's base, so it lacks the game's own minigame class
    // that the manager needs to drive it.
    struct CPlain final : qe::CMinigameBase
    {
        void Init() override {}
        qe::CSceneObject* GetHintObject(std::string_view) override { return nullptr; }
        void Skip() override { Complete(); }
    };
    // The factory has to be in the registry before the harness starts, because that is when the
    // quest's minigames are created.
    qe::CMinigameRegistry::Instance().Register("plain", [](std::string_view) { return new CPlain(); });
    CMinigameQuest quest;
    quest.Minigame("plain");
    CMinigameHarness harness(quest);
    harness.Start();
    EXPECT_EQ(harness.GetManager().GetCount(), 0u);
    EXPECT_EQ(log.Count("Minigame 'plain' is not played: it is not a game minigame."), 1);
    qe::CMinigameRegistry::Instance().Unregister("plain");
}

TEST(MinigameManager, ASecondCompleteReachesNoBlock)
{
    CMinigameHarness harness(Probes(1));
    harness.Start();
    CProbeMinigame& probe = Probe(harness, "p0");
    probe.Complete();
    probe.Complete();
    // The probe counts both calls itself, which shows that the second one was really made; the
    // checks below show that it went no further.
    EXPECT_EQ(probe.Completes, 2);
    EXPECT_TRUE(harness.GetLevel().IsBusy());
    harness.Step();
    EXPECT_FALSE(harness.GetLevel().IsBusy()) << "only one command was counted";
    EXPECT_EQ(harness.GetCompleteCount(), 1);
    EXPECT_TRUE(harness.IsBlockDone("p0"));
    EXPECT_EQ(harness.GetManager().GetCount(), 0u);
}

TEST(MinigameManager, LetsGoOfTheRegistryOnlyWhileItHoldsIt)
{
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    test::CInertHogScreen screen;
    test::CHarnessTutorial tutorial;
    const MinigameLinks links{screen, tutorial, GetAudioManagerScreenAudio()};
    auto first = std::make_unique<CMinigameManager>(links);
    auto second = std::make_unique<CMinigameManager>(links);
    // The older manager goes first, while the registry already reports to the newer one. Its
    // destructor must leave that newer link alone.
    first.reset();
    CProbeMinigame::Register("probe");
    // Nobody hands the result to the manager: it can be counted there only because the registry
    // reported it.
    qe::CMinigameBase* made = registry.Create(nullptr, "probe");
    EXPECT_EQ(second->GetCount(), 1u) << "the newer manager still takes the minigames";
    EXPECT_EQ(second->GetMinigame(0), made);
    second.reset();
    EXPECT_TRUE(CProbeMinigame::Live().empty()) << "deleted with its manager";
    // With both managers gone no one else takes the minigame, so the test owns it and deletes it
    // below.
    made = registry.Create(nullptr, "probe");
    ASSERT_NE(made, nullptr) << "no callback reaches a deleted manager";
    delete made;
    registry.Unregister("probe");
}

// Builds the expected bytes: a count of 4 bytes, then for each probe a name record of 96, the
// check value 7 and its clicks. That is 104 bytes a probe, so two probes take 4 + 2 * 104 = 212.
std::vector<uint8_t> ProbeRecords(std::initializer_list<int32_t> clicks)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, static_cast<int32_t>(clicks.size()));
    for (int32_t count : clicks)
    {
        Append(bytes, NameRecord("ProbeMinigame"));
        AppendInt(bytes, 7);
        AppendInt(bytes, count);
    }
    return bytes;
}

TEST(MinigameManager, SavesTheCountAndTheRecordsInCreationOrderAndLoadsThemIntoAFreshLevel)
{
    const CMinigameQuest quest = Probes(2);
    CMinigameHarness harness(quest);
    harness.Start();
    Probe(harness, "p0").Clicks = 3;
    // 258 is 0x0102, so it fills two bytes that differ and a wrong byte order would show.
    Probe(harness, "p1").Clicks = 258;
    const std::vector<uint8_t> records = harness.SaveRecords();
    EXPECT_EQ(records, ProbeRecords({3, 258}));
    // The state size is not the length of the records just written, which is 212 bytes.
    EXPECT_EQ(harness.GetManager().GetStateSize(), 7684u);

    test::HarnessOptions again;
    again.BuildTextures = false;
    CMinigameHarness fresh(quest, again);
    fresh.Start();
    ASSERT_TRUE(fresh.LoadRecords(records));
    EXPECT_EQ(Probe(fresh, "p0").Clicks, 3);
    EXPECT_EQ(Probe(fresh, "p1").Clicks, 258);

    // A minigame without state writes nothing and takes nothing.
    Probe(fresh, "p0").Does.KeepsState = false;
    Probe(fresh, "p1").Clicks = 9;
    std::vector<uint8_t> mixed;
    // The count stays 2 although one record follows: it counts the minigames held, not those that
    // wrote something.
    AppendInt(mixed, 2);
    Append(mixed, NameRecord("ProbeMinigame"));
    AppendInt(mixed, 7);
    AppendInt(mixed, 9);
    EXPECT_EQ(fresh.SaveRecords(), mixed);
    // Zeroed so that the 9 expected below can come only from the load.
    Probe(fresh, "p1").Clicks = 0;
    EXPECT_TRUE(fresh.LoadRecords(mixed));
    EXPECT_EQ(Probe(fresh, "p1").Clicks, 9);
}

TEST(MinigameManager, RefusesRecordsThatAreNotItsMinigames)
{
    CMinigameHarness harness(Probes(2));
    harness.Start();
    const std::vector<uint8_t> good = ProbeRecords({1, 2});
    // The undamaged bytes must load first; otherwise the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(harness.LoadRecords(good));

    struct Case
    {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
    };
    // Start of the second record, past the count and the first record. In it the length is at 0,
    // the capacity at 2, the hash at 4, the text at 8 and the check value at 96, which leaves 88
    // bytes for the text and its NUL.
    constexpr size_t kSecondName = 4 + 104;
    const Case cases[] = {
        {"another count", [](std::vector<uint8_t>& bytes) { bytes[0] = 3; }},
        {"no count", [](std::vector<uint8_t>& bytes) { bytes.resize(3); }},
        {"cut inside the second record", [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() - 2); }},
        {"another tag", [](std::vector<uint8_t>& bytes) { bytes[kSecondName + 8] = 'p'; }},
        {"another check value", [](std::vector<uint8_t>& bytes) { bytes[kSecondName + 96] = 8; }},
        {"a length of 88", [](std::vector<uint8_t>& bytes) { bytes[kSecondName] = 88; }},
        {"a capacity of 87", [](std::vector<uint8_t>& bytes) { bytes[kSecondName + 2] = 87; }},
        {"no NUL at the length", [](std::vector<uint8_t>& bytes) { bytes[kSecondName] = 12; }},
        {"a NUL inside the text", [](std::vector<uint8_t>& bytes) { bytes[kSecondName + 10] = 0; }},
        {"a character after the NUL",
         [](std::vector<uint8_t>& bytes) {
             // "ProbeMinigame" has 13 characters. A length of 12 with a NUL put at 12 is
             // consistent in itself, so what is left to object to is the 'x' at 13, behind the end
             // of the text.
             bytes[kSecondName] = 12;
             bytes[kSecondName + 8 + 12] = 0;
             bytes[kSecondName + 8 + 13] = 'x';
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        // Each case damages its own copy, so one fault never adds to another.
        std::vector<uint8_t> bytes = good;
        c.Damage(bytes);
        EXPECT_FALSE(harness.LoadRecords(bytes));
    }
    // A zero hash is accepted: the bytes of older saves need not carry one.
    std::vector<uint8_t> unhashed = good;
    // The hash is the two bytes at 112 and 113, that is 108 + 4 and the next.
    unhashed[kSecondName + 4] = unhashed[kSecondName + 5] = 0;
    EXPECT_TRUE(harness.LoadRecords(unhashed));
}

TEST(MinigameRecords, WriteTheHashWhateverTheNamesHistory)
{
    qe::CBinaryWriter fresh;
    // 96 is the full size of a name record, whatever the length of the name in it.
    fresh.Allocate(96);
    WriteSavedName(fresh, "ClockMinigame");
    EXPECT_EQ(std::vector<uint8_t>(fresh.GetBuffer(), fresh.GetBuffer() + 96), NameRecord("ClockMinigame"));

    qe::CBinaryReader reader(fresh.GetBuffer(), 96);
    const std::optional<nf::Name> name = ReadSavedName(reader);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->GetView(), "ClockMinigame");
}

TEST(MinigameArguments, TakeTheFirstKeyThatTheNameContains)
{
    struct Case
    {
        std::string_view Name;
        int Index;
    };
    for (const Case& c : {Case{"speed", 0}, Case{"max_speed_2", 0}, Case{"count", 1}, Case{"speedcount", 0},
                          Case{"SPEED", -1}, Case{"", -1}, Case{"other", -1}})
    {
        SCOPED_TRACE(c.Name);
        // "max_speed_2" matches because a key may stand anywhere in the name. "speedcount" holds
        // both keys and gives 0, the one listed first. Case counts, so "SPEED" gives -1, as an
        // empty name does.
        EXPECT_EQ(MatchArgumentKey(c.Name, {"speed", "count"}), c.Index);
    }
    EXPECT_EQ(ParseIntArgument("42"), 42);
    EXPECT_EQ(ParseIntArgument("-7"), -7);
    EXPECT_EQ(ParseIntArgument(""), 0);
    EXPECT_FLOAT_EQ(ParseFloatArgument("2.5"), 2.5f);
    EXPECT_EQ(static_cast<float>(ParseIntArgument("3")), 3.0f);
}

TEST(MinigameArguments, AreTheBlocksPairsInOrder)
{
    CMinigameQuest quest;
    quest.Minigame("probe", {{"speed", "3"}, {"code", "1234"}}, "p");
    CMinigameHarness harness(quest);
    harness.Start();
    const auto arguments = GetMinigameArguments(Probe(harness, "p"));
    // Fatal, because the lines below index both pairs.
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0].first, "speed");
    EXPECT_EQ(arguments[0].second, "3");
    EXPECT_EQ(arguments[1].first, "code");
    EXPECT_EQ(arguments[1].second, "1234");
}

TEST(GameMinigames, RegistersTheRowsWhoseClassIsKnownInTableOrder)
{
    EXPECT_EQ(kGameMinigameNames.front(), "hog");
    EXPECT_EQ(kGameMinigameNames.back(), "minigame_book");
    // The return value counts the rows registered by this call: 0 while no factory is set, 1 once
    // one is set below.
    EXPECT_EQ(RegisterGameMinigames(), 0) << "no class has landed in this test";
    nf::test::CLogCapture log;
    // The cast gives the lambda a pointer return type; a bare nullptr would make it
    // std::nullptr_t.
    EXPECT_FALSE(SetGameMinigameFactory("minigame_unknown", [] { return static_cast<qe::CMinigameBase*>(nullptr); }));
    EXPECT_TRUE(log.Contains("There is no game minigame named 'minigame_unknown'."));
    ASSERT_TRUE(SetGameMinigameFactory("minigame_safe", []() -> qe::CMinigameBase* { return new CProbeMinigame(); }));
    EXPECT_EQ(RegisterGameMinigames(), 1);
    // No harness or manager exists in this test, so the created minigame belongs to the test,
    // which deletes it.
    qe::CMinigameBase* made = qe::CMinigameRegistry::Instance().Create(nullptr, "minigame_safe");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CProbeMinigame*>(made), nullptr);
    delete made;
    qe::CMinigameRegistry::Instance().Unregister("minigame_safe");
}

} // namespace
} // namespace game
