/*
 * Builds script commands from small hand-made trees, runs them frame by frame on a manual clock
 * and checks when they finish and what they do to scene objects, to sounds and to a journal of
 * probe entries. Create serialises a tree and hands it to the command registry, Step advances the
 * clock before it updates the command, and RunToEnd repeats Step and reports the time taken. A
 * command may already be finished when it has just been made, so callers look at IsFinished before
 * they step. The journal, the registry and the audio manager are shared instances that outlive a
 * single test.
 */
#include "engine/core/TimeManager.h"
#include "quest/BuiltinCommands.h"
#include "quest/CommandRegistry.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "sound/SoundDeclarations.h"
#include "tests/quest/LevelKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/ScriptImageWriter.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

namespace qe
{
namespace
{

using nf::test::CProbeJournal;
using nf::test::MakeCommand;
using nf::test::MakeParallel;
using nf::test::MakeSequence;
using Command = nf::test::ScriptImage::Command;
using testing::ElementsAre;
using testing::IsEmpty;

// The whole text expected in the log for an unregistered command called "nothing". Both log checks
// compare against it, so a change of wording in the message has to be made here too.
constexpr std::string_view kBox = "[message][1]: caption: Error\nmessage: Command is not registered: 'nothing'";

/// Scene "S" with the animated "lantern", the hidden "bell" and the group "buoys" of "red" and "blue"; scene "T" with
/// "door" and the group "shelf" holding "cup". Trees are written by the field writer and run on the manual clock.
class Commands : public testing::Test
{
protected:
    Commands()
    {
        nf::test::RegisterProbeCommands();
        // The journal is one shared instance, so entries left by an earlier test would upset the
        // exact ElementsAre checks.
        CProbeJournal::Instance().Clear();
        // Four frames of 100 ms each give the duration of 400 ms that the animation test asserts.
        nf::test::DeclareAnimation("spark", 8, 8, {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333}, 100);
        nf::test::BuildTextures();
        test::Object bell = test::MakeImage("bell", "spark", {10, 10}, {8, 8});
        // The show test needs an object that starts out hidden; the lantern starts visible for the
        // hide tests.
        bell.Flags = ObjectHidden;
        m_Level = m_Maker.Make(
            {"level",
             {test::MakeScene("S", {test::MakeImage("lantern", "spark", {4, 4}, {8, 8}), bell,
                                    test::MakeGroup("buoys", {test::MakeArea("red", {{0, 0}, {1, 0}, {0, 1}}),
                                                              test::MakeArea("blue", {{0, 0}, {1, 0}, {0, 1}})}),
                                    test::MakeArea("door_area", {{0, 0}, {1, 0}, {0, 1}})}),
              test::MakeScene("T",
                              {test::MakeArea("door", {{0, 0}, {1, 0}, {0, 1}}),
                               test::MakeGroup("shelf", {test::MakeArea("cup", {{0, 0}, {1, 0}, {0, 1}})})},
                              0, 2)}});
        m_Scene = m_Level->FindScene(nf::Name("S"));
        m_Clock.AdvanceFrame(0);
    }

    // Gives null when the command type is not registered. The command is bound to scene "S" and
    // gets no game context, so object paths without a scene part are looked up in "S".
    std::unique_ptr<CCommandBase> Create(const Command& tree)
    {
        // The view is made from a bare pointer to these bytes, so the fixture keeps them until the
        // test is over; a local vector would be gone while the command still lives.
        m_Trees.push_back(std::make_unique<std::vector<uint8_t>>(nf::test::WriteCommandTree(tree).Bytes));
        return CCommandRegistry::Instance().Create(CommandNodeView(m_Trees.back()->data()), m_Scene, nullptr);
    }

    /// One frame of `milliseconds`, then the command's update.
    void Step(CCommandBase& command, int milliseconds)
    {
        // Time moves first, so the update already sees the new frame. The ASSERT leaves just this
        // helper, not the calling test, and keeps a finished command from being updated.
        m_Clock.AdvanceFrame(milliseconds);
        ASSERT_FALSE(command.IsFinished());
        command.Update();
    }

    /// Frames until it finishes; the milliseconds that took, or -1 past the limit.
    int RunToEnd(CCommandBase& command, int frameMs, int limitMs = 10000)
    {
        // The result is a multiple of frameMs: a sleep of "99.9" in frames of 50 ms gives 100. A
        // command that is finished beforehand gives 0. The limit is tested before a step, so the
        // last frame may end past it. With a frameMs of 0 the time never grows and the limit
        // cannot end the loop.
        int elapsed = 0;
        while (!command.IsFinished() && elapsed <= limitMs)
        {
            Step(command, frameMs);
            elapsed += frameMs;
        }
        return command.IsFinished() ? elapsed : -1;
    }

    // Looks in "S" alone and dereferences the result, so the name must belong to an object of that
    // scene.
    CSceneObject& Get(std::string_view name) { return *m_Scene->FindObject(nf::Name(name)); }

    static std::vector<std::string>& Journal() { return CProbeJournal::Instance().Entries; }

    // Members are destroyed in reverse order: the level goes before the maker that built it, and
    // the renderer and the clock go last. Commands are locals of the tests and are gone before any
    // of these.
    nf::test::CManualClock m_Clock;
    nf::test::CRecordingRenderer m_Renderer;
    test::CLevelMaker m_Maker;
    std::unique_ptr<CLevel> m_Level;
    CScene* m_Scene = nullptr;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_Trees;
};

TEST_F(Commands, ASequenceOfInstantCommandsFinishesInItsConstructor)
{
    // The empty sequence in the middle counts as finished at once and does not hold up "c". No
    // update is run here, so the journal is filled by construction alone.
    const auto sequence = Create(MakeSequence({MakeCommand("mark", {{"k", "a"}}), MakeCommand("mark", {{"k", "b"}}),
                                               MakeSequence({}), MakeCommand("mark", {{"k", "c"}})}));
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->IsFinished());
    EXPECT_THAT(Journal(), ElementsAre("a", "b", "c"));
    EXPECT_TRUE(Create(MakeParallel({}))->IsFinished());
}

TEST_F(Commands, ASequenceStartsItsNextChildInTheUpdateInWhichTheSleepEnds)
{
    const auto sequence =
        Create(MakeSequence({MakeCommand("mark", {{"", "first"}}), MakeCommand("sleep", {{"", "500"}}),
                             MakeCommand("mark", {{"", "third"}})}));
    EXPECT_THAT(Journal(), ElementsAre("first"));
    // Four frames make 400 ms of the 500, so the sleep still holds. The fifth frame reaches 500,
    // and the same update that ends the sleep also runs the third child.
    for (int frame = 0; frame < 4; ++frame)
        Step(*sequence, 100);
    EXPECT_THAT(Journal(), ElementsAre("first"));
    Step(*sequence, 100);
    EXPECT_THAT(Journal(), ElementsAre("first", "third"));
    EXPECT_TRUE(sequence->IsFinished());
}

TEST_F(Commands, ParallelsRunTheirChildrenTogetherAndSkipThoseThatCannotBeMade)
{
    nf::test::CLogCapture log;
    // The journal shows that the children start during construction and in their order. "nothing"
    // is logged and left out, and the empty sequence is finished from the start, so two waits
    // remain to hold the parallel open.
    const auto parallel = Create(MakeParallel(
        {MakeCommand("mark", {{"", "a"}}), MakeCommand("wait", {{"", "x"}}), MakeCommand("nothing"),
         MakeSequence({MakeCommand("wait", {{"", "y"}}), MakeCommand("mark", {{"", "after y"}})}), MakeSequence({})}));
    EXPECT_TRUE(log.Contains(kBox));
    EXPECT_THAT(Journal(), ElementsAre("a", "wait x", "wait y"));
    EXPECT_EQ(CProbeJournal::Instance().GetWaitingCount(), 2);
    Step(*parallel, 16);
    // Releasing "y" takes effect in the next update, where the inner sequence writes "done y" and
    // goes straight on to "after y". The parallel stays unfinished because "x" is still waiting.
    CProbeJournal::Instance().Release("y");
    Step(*parallel, 16);
    EXPECT_THAT(Journal(), ElementsAre("a", "wait x", "wait y", "done y", "after y"));
    EXPECT_FALSE(parallel->IsFinished());
    CProbeJournal::Instance().Release("x");
    Step(*parallel, 16);
    EXPECT_TRUE(parallel->IsFinished());

    // Unfinished children go with their owner.
    Create(MakeParallel({MakeCommand("wait", {{"", "never"}})})).reset();
    EXPECT_EQ(CProbeJournal::Instance().GetWaitingCount(), 0);
}

TEST_F(Commands, ASequenceCountsAChildThatCannotBeMadeAsFinished)
{
    nf::test::CLogCapture log;
    const auto sequence = Create(
        MakeSequence({MakeCommand("mark", {{"", "a"}}), MakeCommand("nothing"), MakeCommand("mark", {{"", "b"}})}));
    EXPECT_TRUE(sequence->IsFinished());
    EXPECT_THAT(Journal(), ElementsAre("a", "b"));
    // Counted before the unregistered command is asked for again on its own, where no sequence
    // stands in between and the null reaches the caller.
    EXPECT_EQ(log.Count(kBox), 1);
    EXPECT_EQ(Create(MakeCommand("nothing")), nullptr);
}

TEST_F(Commands, HideFadesTheObjectOutThenHidesIt)
{
    CSceneObject& lantern = Get("lantern");
    const auto hide = Create(MakeCommand("hide", {{"", "lantern"}, {"", "200"}}));
    EXPECT_EQ(lantern.GetAlpha(), 1);
    // Alpha falls by 50 / 200 = 0.25 a frame. The fourth frame completes the fade and does not
    // leave 0: the object is flagged hidden and its alpha is put to -1, ready for a later show.
    std::vector<float> alphas;
    while (!hide->IsFinished())
    {
        Step(*hide, 50);
        alphas.push_back(lantern.GetAlpha());
    }
    EXPECT_THAT(alphas, ElementsAre(0.75f, 0.5f, 0.25f, -1));
    EXPECT_TRUE(lantern.HasFlags(ObjectHidden));

    EXPECT_TRUE(Create(MakeCommand("hide", {{"", "lantern"}, {"", "200"}}))->IsFinished()) << "already hidden";
    EXPECT_EQ(lantern.GetAlpha(), -1);
}

TEST_F(Commands, HideAndShowTakeTheirTimesAndArgumentCounts)
{
    const struct
    {
        // The time has to be a positive number for a fade to start; otherwise the object is hidden
        // during construction. A bad argument count or a missing object finishes the command at
        // once and leaves the lantern visible.
        const char* Name;
        std::vector<nf::test::ScriptImage::Argument> Arguments;
        bool FinishedAtOnce;
        bool Hidden;
    } cases[] = {
        {"no time", {{"", "lantern"}}, true, true},
        {"time 0", {{"", "lantern"}, {"", "0"}}, true, true},
        {"a negative time", {{"", "lantern"}, {"", "-5"}}, true, true},
        {"no number", {{"", "lantern"}, {"", "soon"}}, true, true},
        {"0.5: a fade of 0 ms", {{"", "lantern"}, {"", "0.5"}}, false, false},
        {"three arguments", {{"", "lantern"}, {"", "100"}, {"", "x"}}, true, false},
        {"no arguments", {}, true, false},
        {"a missing object", {{"", "lamp"}}, true, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.Name);
        CSceneObject& lantern = Get("lantern");
        // The earlier cases hide the lantern, and hiding an object that is hidden already finishes
        // at once, which would blur the results of the later cases.
        lantern.ClearFlags(ObjectHidden);
        const auto hide = Create(MakeCommand("hide", test.Arguments));
        EXPECT_EQ(hide->IsFinished(), test.FinishedAtOnce);
        EXPECT_EQ(lantern.HasFlags(ObjectHidden), test.Hidden);
        if (!hide->IsFinished())
        {
            // "0.5" is positive, so the fade is chosen, but its length is truncated to 0 ms. A
            // frame of no length is therefore enough to complete it.
            Step(*hide, 0);
            EXPECT_TRUE(hide->IsFinished()) << "hidden in the first update";
            EXPECT_TRUE(lantern.HasFlags(ObjectHidden));
            EXPECT_EQ(lantern.GetAlpha(), -1);
        }
    }
}

TEST_F(Commands, ShowClearsTheHiddenFlagAtOnceAndFadesIn)
{
    CSceneObject& bell = Get("bell");
    const auto show = Create(MakeCommand("show", {{"", "bell"}, {"", "100"}}));
    // Visible but with alpha 0: the flag has to go at once for the fade to be seen, and the zero
    // keeps the object from appearing at full strength before the first update.
    EXPECT_FALSE(bell.HasFlags(ObjectHidden));
    EXPECT_EQ(bell.GetAlpha(), 0);
    Step(*show, 25);
    EXPECT_EQ(bell.GetAlpha(), 0.25f);
    EXPECT_EQ(RunToEnd(*show, 25), 75);
    EXPECT_EQ(bell.GetAlpha(), -1);

    // Already visible: nothing.
    bell.SetAlpha(0.5f);
    EXPECT_TRUE(Create(MakeCommand("show", {{"", "bell"}, {"", "100"}}))->IsFinished());
    EXPECT_EQ(bell.GetAlpha(), 0.5f);

    // Without a time there is no fade, and the alpha of 0.5 set above is replaced by -1.
    bell.SetFlags(ObjectHidden);
    EXPECT_TRUE(Create(MakeCommand("show", {{"", "bell"}}))->IsFinished());
    EXPECT_FALSE(bell.HasFlags(ObjectHidden));
    EXPECT_EQ(bell.GetAlpha(), -1);
}

TEST_F(Commands, SleepLastsItsTimeTruncated)
{
    const struct
    {
        std::vector<nf::test::ScriptImage::Argument> Arguments;
        // "0.05" counts as no time at all, while "0.2" is accepted, truncated to 0 ms and ends in
        // the first update. "1e12" must still be running after the 20000 ms limit.
        int Lasts; ///< -1: finished at once; -2: beyond the limit.
    } cases[] = {
        {{{"", "0.05"}}, -1},         {{{"", "0.2"}}, 0},   {{{"", "0"}}, -1},
        {{{"", "-3"}}, -1},           {{{"", "x"}}, -1},    {{{"", "250"}}, 250},
        {{{"", "99.9"}}, 100},        {{{"", "1e12"}}, -2}, {{}, -1},
        {{{"", "1"}, {"", "2"}}, -1},
    };
    for (const auto& [arguments, lasts] : cases)
    {
        SCOPED_TRACE(arguments.empty() ? "none" : arguments[0].Value);
        const auto sleep = Create(MakeCommand("sleep", arguments));
        if (lasts == -1)
        {
            EXPECT_TRUE(sleep->IsFinished());
            continue;
        }
        EXPECT_FALSE(sleep->IsFinished());
        if (lasts == 0)
        {
            Step(*sleep, 0);
            EXPECT_TRUE(sleep->IsFinished()) << "0 ms after truncation ends in the first update";
            continue;
        }
        // Rounds the time up to whole frames of 50 ms: 250 gives 299 / 50 * 50 = 250. A sleep
        // beyond the limit makes RunToEnd return -1.
        EXPECT_EQ(RunToEnd(*sleep, 50, 20000), lasts == -2 ? -1 : ((lasts + 49) / 50) * 50);
    }
}

TEST_F(Commands, PlayAnimationRestartsAnImageAndWaitsForItsLength)
{
    auto& lantern = static_cast<CImageObject&>(Get("lantern"));
    // Entering the scene and updating the image after 250 ms puts the animation in mid-course, so
    // that the reset to 0 by the command can be seen.
    m_Scene->OnEnter();
    m_Clock.AdvanceFrame(250);
    lantern.Update();
    ASSERT_EQ(lantern.GetAnimationTime(), 250);
    ASSERT_EQ(lantern.GetAnimationDuration(), 400);

    const auto play = Create(MakeCommand("play_animation", {{"", "lantern"}}));
    EXPECT_EQ(lantern.GetAnimationTime(), 0);
    EXPECT_EQ(RunToEnd(*play, 100), 400);

    // Truncated to 150, which three frames of 50 ms cover; rounded up to 151 it would need a
    // fourth and give 200.
    const auto given = Create(MakeCommand("play_animation", {{"", "lantern"}, {"", "150.7"}}));
    EXPECT_EQ(RunToEnd(*given, 50), 150);
    // Unlike sleep, a negative time does not finish this command during construction; it still
    // takes one update, hence the 50.
    const auto zero = Create(MakeCommand("play_animation", {{"", "lantern"}, {"", "-1"}}));
    EXPECT_EQ(RunToEnd(*zero, 50), 50) << "-1 counts as 0";

    // An area, a group and a missing object have no animation to wait for, so the command is
    // finished at once.
    for (const char* other : {"door_area", "buoys", "lamp"})
    {
        SCOPED_TRACE(other);
        EXPECT_TRUE(Create(MakeCommand("play_animation", {{"", other}}))->IsFinished());
    }
    EXPECT_TRUE(Create(MakeCommand("play_animation"))->IsFinished());
    EXPECT_TRUE(Create(MakeCommand("stop_video", {{"", "lantern"}}))->IsFinished());
}

TEST_F(Commands, FindObjectFollowsScenePartsAndGroups)
{
    // A path is an optional scene and slash, then an object, then an optional dot and group
    // member. Without a scene part the command's own scene is searched, so "door", which is in
    // "T", is not found from "S". An empty scene part does not fall back to the own scene, and a
    // second dot finds nothing.
    const struct
    {
        const char* Path;
        const char* Scene; ///< Null: no object.
        const char* Name;
    } cases[] = {
        {"lantern", "S", "lantern"},         {"buoys.red", "S", "red"},
        {"S/buoys.blue", "S", "blue"},       {"T/door", "T", "door"},
        {"T/shelf.cup", "T", "cup"},         {"door", nullptr, nullptr},
        {"X/door", nullptr, nullptr},        {"T/", nullptr, nullptr},
        {"/lantern", nullptr, nullptr},      {"buoys.green", nullptr, nullptr},
        {"lantern.red", nullptr, nullptr},   {"nothing.red", nullptr, nullptr},
        {"T/shelf.cup.x", nullptr, nullptr}, {"", nullptr, nullptr},
    };
    const CCommandBase command(m_Scene, nullptr);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.Path);
        const CSceneObject* object = command.FindObject(test.Path);
        if (!test.Scene)
        {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetName(), test.Name);
        EXPECT_EQ(object->GetScene()->GetName(), test.Scene);
    }
    // Without a scene of its own the command finds nothing, even by a path that names the scene.
    EXPECT_EQ(CCommandBase(nullptr, nullptr).FindObject("T/door"), nullptr);
}

TEST_F(Commands, ASecondRegistrationReplacesTheFirst)
{
    CCommandRegistry& registry = CCommandRegistry::Instance();
    EXPECT_TRUE(registry.IsRegistered("play_sound"));
    EXPECT_FALSE(registry.IsRegistered("Hide")) << "names are case-sensitive";
    int made = 0;
    // Stands in for sleep with a show command. That one takes "500" for an object name, finds no
    // such object and finishes at once, which a real sleep of 500 ms would not do.
    registry.Register("sleep", [&made](const CommandNodeView& node, CScene* scene, CGameContext* context) {
        ++made;
        return std::make_unique<CShowCommand>(node, scene, context);
    });
    EXPECT_TRUE(Create(MakeCommand("sleep", {{"", "500"}}))->IsFinished());
    EXPECT_EQ(made, 1);
    // Puts the real sleep back. The registry is shared by later tests, and the factory above holds
    // a reference to the local counter, so it must not stay registered after this test.
    RegisterBuiltinCommands(registry);
    EXPECT_FALSE(Create(MakeCommand("sleep", {{"", "500"}}))->IsFinished());
    EXPECT_EQ(made, 1);
}

/// "hum", an endless tone, on the loopback output.
class SoundCommands : public Commands
{
protected:
    SoundCommands()
    {
        nf::test::WriteTone("hum.ogg", 0.5);
        // Repeat -1 loops the half-second tone, so it does not run out during the longer waits
        // below. The file is written before the declaration that names it is loaded.
        const nf::sound::SoundDeclaration hum{.File = "hum.ogg", .Id = "hum", .Group = "", .Repeat = -1};
        nf::sound::CAudioManager::Instance().LoadDeclarations(nf::sound::BuildSoundImage({&hum, 1}));
    }

    /// Frames with the audio manager's updates.
    void Frames(CCommandBase* command, int milliseconds)
    {
        // Works in slices of 20 ms, so other lengths are rounded up: 30 runs 40. The command is
        // updated before the audio manager, which lets a stop it asks for be handled in the same
        // slice. A null command just lets the sound run on.
        for (; milliseconds > 0; milliseconds -= 20)
        {
            m_Output.Render(20);
            m_Clock.AdvanceFrame(20);
            if (command && !command->IsFinished())
                command->Update();
            Audio().Update();
        }
    }

    static nf::sound::CAudioManager& Audio() { return nf::sound::CAudioManager::Instance(); }

    nf::test::CLoopbackOutput m_Output;
};

TEST_F(SoundCommands, PlaySoundStopsTheSoundAfterItsTimeWithAFade)
{
    const auto play = Create(MakeCommand("play_sound", {{"", "2000"}, {"", "hum"}}));
    EXPECT_FALSE(play->IsFinished());
    EXPECT_EQ(Audio().GetPlayingCount(), 1);
    Frames(play.get(), 1980);
    EXPECT_FALSE(play->IsFinished());
    Frames(play.get(), 20);
    EXPECT_TRUE(play->IsFinished());
    EXPECT_EQ(Audio().GetPlayingCount(), 1) << "fading";
    // The fade starts in the slice that finished the command. After 280 ms of it the sound still
    // counts as playing; the further 60 ms pass the 300 with a slice to spare.
    Frames(nullptr, 280);
    EXPECT_EQ(Audio().GetPlayingCount(), 1);
    Frames(nullptr, 60);
    EXPECT_EQ(Audio().GetPlayingCount(), 0) << "stopped after the 300 ms fade";
}

TEST_F(SoundCommands, PlaySoundLetsTheSoundPlayOnWithOneArgumentOrTheTimeMinusOne)
{
    // Both commands are temporaries and destroyed at the end of their statements, so the count of
    // 2 also shows that a sound does not depend on the life of its command.
    EXPECT_TRUE(Create(MakeCommand("play_sound", {{"", "hum"}}))->IsFinished());
    EXPECT_TRUE(Create(MakeCommand("play_sound", {{"", "-1"}, {"", "hum"}}))->IsFinished());
    Frames(nullptr, 3000);
    EXPECT_EQ(Audio().GetPlayingCount(), 2);

    // An unknown sound gives none, and the command runs its course all the same.
    const auto unknown = Create(MakeCommand("play_sound", {{"", "100"}, {"", "nothing"}}));
    EXPECT_EQ(Audio().GetPlayingCount(), 2);
    EXPECT_EQ(RunToEnd(*unknown, 20), 100);
    EXPECT_TRUE(Create(MakeCommand("play_sound"))->IsFinished());
    EXPECT_EQ(Audio().GetPlayingCount(), 2);
}

} // namespace
} // namespace qe
