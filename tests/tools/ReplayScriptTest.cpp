/*
 * Follows replay scripts from text to played events. The first tests compile text into records,
 * store them, read them back and print them, and check that a wrong line is reported with its
 * number and reason. The playback tests write compiled records to a file, which the engine's
 * replay singleton plays into a logging window under a clock moved by hand. The last tests run the
 * built nf_replay command and hold its files, messages and exit codes against the library's
 * results.
 */
#include "tools/replay/ReplayScript.h"

#include "engine/app/InputReplay.h"
#include "tests/support/TestFiles.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/InputLogWindow.h"

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <filesystem>

namespace nf::tools
{
namespace
{

using core::InputRecord;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/// One line of every kind and form, as the printer writes it.
constexpr std::string_view kCanonical = "0 move 512 -384\n"
                                        "16 down 512 -384\n"
                                        "16 up 512 -384 right shift\n"
                                        "0 down 1 2 middle ctrl alt\n"
                                        "7 double -32768 32767\n"
                                        "3 wheel 5 6 -2\n"
                                        "1000 keydown P ctrl alt\n"
                                        "0 keyup 7 -1\n"
                                        "2 keydown Enter\n"
                                        "0 keyup code:99\n"
                                        "0 keydown None\n"
                                        "1 char a\n"
                                        "1 char Ж 3\n"
                                        "1 char U+0020\n"
                                        "1 char U+0023\n"
                                        "1 char U+00A0\n"
                                        "1 char U+D800\n"
                                        "0 frame\n"
                                        "0 save 6\n"
                                        "0 raw 12 7 99\n"
                                        "0 raw 18 1 0\n"
                                        "0 raw 253 65455 255\n";

// For scripts that must compile. A failure is recorded with the compiler's message and an empty
// list returned, so the calling test goes on and its own comparisons fail too. The error must also
// stay empty on success.
std::vector<InputRecord> Compile(std::string_view script)
{
    std::string error;
    std::optional<std::vector<InputRecord>> records = CompileReplayScript(script, error);
    EXPECT_TRUE(records) << error;
    EXPECT_EQ(error, "");
    return records.value_or(std::vector<InputRecord>());
}

TEST(ReplayScript, TextGoesThroughTheFileAndBackUnchanged)
{
    // The canonical text holds what the printer itself would choose, so any other spelling of an
    // event would break the comparison below. Space and # appear as code points there, since a
    // bare space separates words and # starts a comment.
    const std::vector<InputRecord> records = Compile(kCanonical);
    const std::optional<std::vector<InputRecord>> read = core::ReadInputRecords(core::WriteInputRecords(records));
    ASSERT_TRUE(read);
    EXPECT_EQ(PrintReplayScript(*read), kCanonical);

    // The stored forms of a few: the kind below the modifiers, points as two words, the parameter as written.
    ASSERT_EQ(records.size(), 22u);
    // The low four bits hold the kind and the high four the modifiers: kind 1 for "up" and 0x10
    // for shift.
    EXPECT_EQ(records[2].KindAndModifiers, 0x11);
    EXPECT_EQ(records[2].Value, 1);
    // Y fills the high word and X the low one: -384 is 0xFE80 in 16 bits, and 512 is 0x0200.
    EXPECT_EQ(records[2].Parameter, 0xFE800200u);
    // Kind 5 for "keydown", with 0x60 for ctrl and alt together.
    EXPECT_EQ(records[6].KindAndModifiers, 0x65);
    EXPECT_EQ(records[6].Value, 'P');
    // The script gives -1, which is stored as the 32-bit pattern with all bits set.
    EXPECT_EQ(records[7].Parameter, UINT32_MAX);
    EXPECT_EQ(records[8].Value, static_cast<uint16_t>(gui::KeyCode::Enter));
    EXPECT_EQ(records[12].Value, u'Ж');
    EXPECT_EQ(records[17].KindAndModifiers, 8);
    EXPECT_EQ(records[18].KindAndModifiers, 9);
    EXPECT_EQ(records[18].Value, 6);
    // The two marks are told apart by kind alone; a raw record of another kind is no mark.
    EXPECT_EQ(GetReplayMark(records[17]), ReplayMark::Frame);
    EXPECT_EQ(GetReplayMark(records[18]), ReplayMark::Save);
    EXPECT_EQ(GetReplayMark(records[19]), std::nullopt);
}

TEST(ReplayScript, CommentsBlanksAndDefaultsPrintInTheShortForm)
{
    // Leading blanks, tabs and a carriage return before the line end are accepted. The left
    // button, a parameter of 0 and a mark number of 0 are defaults and vanish in print, and
    // modifiers come out in a fixed order, shift before alt.
    const std::vector<InputRecord> records = Compile("# the start\n"
                                                     "\n"
                                                     "  10\tdown 1 2 left   # a comment after the event\n"
                                                     "5 keydown F12 0 alt shift\r\n"
                                                     "0 char U+0041\n"
                                                     "0 frame 0\n"
                                                     "   # the end");
    EXPECT_EQ(PrintReplayScript(records), "10 down 1 2\n5 keydown F12 shift alt\n0 char A\n0 frame\n");
}

TEST(ReplayScript, TimesAreTheSumsOfTheDelaysAndThePrinterShowsARecordThatGoesBack)
{
    // The last delay lands exactly on the limit: 25 + 2147483622 = 2147483647, the largest time a
    // record can hold.
    const std::vector<InputRecord> records = Compile("5 frame\n0 frame\n20 save\n2147483622 save\n");
    std::vector<int32_t> times;
    for (const InputRecord& record : records)
        times.push_back(record.Time);
    EXPECT_THAT(times, ElementsAre(5, 5, 25, INT32_MAX));

    // Records in the wrong order print as they are, and the printed script is refused where time goes back.
    const InputRecord backwards[] = {{100, 8}, {40, 9}};
    const std::string printed = PrintReplayScript(backwards);
    EXPECT_EQ(printed, "100 frame\n-60 save\n");
    std::string error;
    EXPECT_FALSE(CompileReplayScript(printed, error));
    EXPECT_THAT(error, StartsWith("line 2: "));
}

TEST(ReplayScript, WrongLineIsRefusedByItsNumberAndWhy)
{
    struct Case
    {
        std::string_view Line;
        // Only a part of the message; for some cases just its beginning, where an earlier case has
        // already checked the rest.
        std::string_view Error;
    };
    // Numbers such as 32768, 70000 and 4294967296 lie just or well past what the stored field can
    // hold: a signed word for coordinates and notches, 16 bits for values and 32 for the
    // parameter.
    const Case cases[] = {
        {"move 1 2", "the line begins with the delay in ms since the previous event, not \"move\""},
        {"-1 move 1 2", "the line begins with the delay"},
        {"1.5 move 1 2", "the line begins with the delay"},
        {"10", "the kind of event is missing"},
        {"10 jump 1 2", "unknown kind of event \"jump\""},
        {"10 move 1", "the point is two numbers from -32768 to 32767"},
        {"10 move 1 32768", "the point is two numbers"},
        {"10 move 1 2 3", "unexpected \"3\""},
        {"10 down 1 2 left right", "unexpected \"right\""},
        {"10 down 1 2 ctrl left", "unexpected \"left\""},
        {"10 down 1 2 thumb", "unknown button \"thumb\" (left, right or middle)"},
        {"10 move 1 2 ctrl ctrl", "the modifier \"ctrl\" is given twice"},
        {"10 wheel 1 2", "\"wheel\" takes the notches after the point"},
        {"10 wheel 1 2 40000", "\"wheel\" takes the notches"},
        {"10 keydown", "\"keydown\" takes a key"},
        {"10 keyup a", "unknown key \"a\" (a letter, a digit, a name or code:N)"},
        {"10 keyup code:70000", "unknown key \"code:70000\""},
        {"10 keydown A 4294967296", "the message parameter \"4294967296\" is not a 32-bit number"},
        {"10 char", "\"char\" takes a character"},
        {"10 char ab", "\"ab\" is not one character of UTF-16 or U+XXXX"},
        {"10 char \xF0\x9F\x98\x80", "is not one character of UTF-16"},
        {"10 char \xC3", "is not one character of UTF-16"},
        {"10 char U+10000", "is not one character"},
        {"10 frame 70000", "the mark's number \"70000\" is not from 0 to 65535"},
        {"10 save 1 2", "unexpected \"2\""},
        {"10 raw 256 0 0", "\"raw\" takes the stored byte of kind and modifiers from 0 to 255"},
        {"10 raw 1 0", "\"raw\" takes the stored byte"},
        {"10 raw 1 0 0 7", "unexpected \"7\""},
        {"10 raw 1 0 0 shift", "unexpected \"shift\""},
        {"2147483647 frame", "the time goes past 2147483647 ms"},
    };
    for (const Case& c : cases)
    {
        // A fresh string for each case, so that a message left from the one before cannot pass the
        // check.
        std::string error;
        const std::string script = "# a good start\n1 frame\n\n" + std::string(c.Line) + "\n1 frame\n";
        EXPECT_FALSE(CompileReplayScript(script, error)) << c.Line;
        EXPECT_THAT(error, StartsWith("line 4: ")) << c.Line;
        EXPECT_THAT(error, HasSubstr(std::string(c.Error))) << c.Line;
    }
}

/// The real replay on a window manager with a manual clock.
class ReplayPlayback : public test::CGuiTest
{
protected:
    ReplayPlayback()
    {
        // Showing the window and updating once may already log events; they are thrown away so
        // that a test sees only what the replay sends.
        m_WindowManager.SetWindow(m_Log);
        m_WindowManager.Update();
        m_Log->Take();
    }

    // The replay is a singleton and outlives the fixture, so a test that ends early must not leave
    // it playing into the next one.
    ~ReplayPlayback() override { core::CInputReplay::Instance().Stop(); }

    /// Plays "replay" in steps of 1 ms; each event that arrives is written down after the time elapsed when it did.
    std::vector<std::string> Play()
    {
        core::CInputReplay& replay = core::CInputReplay::Instance();
        EXPECT_TRUE(replay.Load(u"replay"));
        replay.Start();
        std::vector<std::string> arrivals;
        // The bound keeps a replay that never finishes from hanging the run; the check after the
        // loop then reports it.
        for (int elapsed = 0; replay.IsPlaying() && elapsed < 100000; ++elapsed)
        {
            // The first step moves the clock by nothing, so that elapsed 0 is the moment of the
            // start.
            m_Clock.AdvanceFrame(elapsed == 0 ? 0 : 1);
            replay.Update(m_WindowManager);
            // The log is emptied after every update, which ties each event to the step that
            // delivered it.
            for (const std::string& event : m_Log->Take())
                arrivals.push_back(std::to_string(elapsed) + " " + event);
        }
        EXPECT_FALSE(replay.IsPlaying());
        return arrivals;
    }

    boost::intrusive_ptr<test::CInputLogWindow> m_Log = MakeRef<test::CInputLogWindow>();
};

TEST_F(ReplayPlayback, CompiledEventsArriveOnceTheirTimeHasPassedAndMarksAreSkipped)
{
    // The delays add up to times of 0, 10, 15, 16, 20 and 22 ms for the events, and 25 ms for the
    // raw record at the end.
    test::WriteFile("replay", core::WriteInputRecords(Compile("0 frame\n"
                                                              "0 move 30 40\n"
                                                              "10 down 30 40 right ctrl\n"
                                                              "0 save 2\n"
                                                              "5 up 30 40 right\n"
                                                              "0 double 1 2\n"
                                                              "1 wheel 1 2 -3\n"
                                                              "4 keydown F5 9 shift\n"
                                                              "0 char ы\n"
                                                              "0 frame 3\n"
                                                              "2 keyup F5\n"
                                                              "3 raw 15 1 2\n")));
    // An event arrives in the first step beyond its time: the one at 10 ms comes at 11, those at
    // 15 ms both at 16, in script order. Neither the marks nor the raw record of kind 15 reach the
    // window.
    EXPECT_THAT(Play(),
                ElementsAre("1 move 30 40 0", "11 down 30 40 1 2", "16 up 30 40 1 0", "16 double 1 2 0",
                            "17 wheel 1 2 -3 0", "21 key down 10019 1 9", "21 char 1099 0 0", "23 key up 10019 0 0"));
}

TEST_F(ReplayPlayback, ReplayCompiledAtBuildTimeIsTheScriptBesideTheTest)
{
    // The replay file was compiled during the build, the script is compiled again here; unequal
    // bytes mean that the two no longer belong together.
    const std::string replay = test::ReadFile(NF_SAMPLE_REPLAY);
    std::string error;
    const auto records = CompileReplayScript(test::ReadFile(NF_SAMPLE_SCRIPT), error);
    ASSERT_TRUE(records) << error;
    const std::vector<uint8_t> compiled = core::WriteInputRecords(*records);
    EXPECT_EQ(replay, std::string(compiled.begin(), compiled.end()));

    // Play() loads the file by this fixed name from the test's folder.
    test::WriteFile("replay", replay);
    EXPECT_THAT(Play(), ElementsAre("101 move 10 20 0", "117 down 10 20 0 0", "133 up 10 20 0 0", "153 key down 65 1 0",
                                    "153 char 65 1 0", "163 key up 65 0 0"));
}

struct Outcome
{
    // Remains -1 unless the command exits normally, so a crash cannot be mistaken for an exit code
    // of the command.
    int ExitCode = -1;
    std::string Output;
    std::string Errors;
};

/// Runs nf_replay in the test's folder with its output and errors caught in files.
Outcome RunReplayCommand(const std::string& arguments)
{
    // The shell sends the two streams to separate files, which lets a test require that one of
    // them is empty.
    const std::string command = std::string(NF_REPLAY_COMMAND) + " " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    Outcome outcome;
    if (status != -1 && WIFEXITED(status))
        outcome.ExitCode = WEXITSTATUS(status);
    outcome.Output = test::ReadFile("out.txt");
    outcome.Errors = test::ReadFile("err.txt");
    return outcome;
}

TEST(ReplayCommand, CompilesAndPrintsBackAndNamesTheWrongLine)
{
    test::WriteFile("play.script", kCanonical);
    const Outcome compiled = RunReplayCommand("compile play.script replay");
    EXPECT_EQ(compiled.ExitCode, 0) << compiled.Errors;
    EXPECT_EQ(compiled.Errors, "");
    // The command must write the same bytes as the library called directly, with nothing added.
    const std::vector<uint8_t> expected = core::WriteInputRecords(Compile(kCanonical));
    EXPECT_EQ(test::ReadFile("replay"), std::string(expected.begin(), expected.end()));

    const Outcome printed = RunReplayCommand("print replay");
    EXPECT_EQ(printed.ExitCode, 0);
    EXPECT_EQ(printed.Output, kCanonical);

    test::WriteFile("wrong.script", "0 move 1 2\n\n5 click 1 2\n");
    const Outcome wrong = RunReplayCommand("compile wrong.script other");
    EXPECT_EQ(wrong.ExitCode, 1);
    EXPECT_EQ(wrong.Errors, "nf_replay: wrong.script: line 3: unknown kind of event \"click\"\n");
    // A failed compilation leaves no output file behind that could pass for a replay.
    EXPECT_FALSE(std::filesystem::exists("other"));

    // The explicit length of 8 is needed: without it the string would end at its first zero byte.
    test::WriteFile("damaged", std::string("\x14\0\0\0\0\0\0\0", 8));
    const Outcome damaged = RunReplayCommand("print damaged");
    EXPECT_EQ(damaged.ExitCode, 1);
    EXPECT_EQ(damaged.Errors, "nf_replay: damaged: not a replay file\n");

    const Outcome missing = RunReplayCommand("print nowhere");
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Errors, "nf_replay: nowhere: cannot be read\n");
}

TEST(ReplayCommand, PrintsItsUsageOnRequestOnTheOutputAndOtherwiseAsAnError)
{
    const Outcome help = RunReplayCommand("--help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Output, StartsWith("usage: nf_replay compile SCRIPT REPLAY"));
    // A missing argument is a wrong call and exits with 2, while a bad script or replay file exits
    // with 1.
    const Outcome wrong = RunReplayCommand("compile only-one");
    EXPECT_EQ(wrong.ExitCode, 2);
    EXPECT_THAT(wrong.Errors, HasSubstr("nf_replay print REPLAY"));
}

} // namespace
} // namespace nf::tools
