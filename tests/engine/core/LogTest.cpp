/*
 * Exercises the log file from opening to process exit, and the message boxes and assertions that
 * report through the log. Errors reach the disk at once while other lines may be held for a short
 * time, so a test that reads the file back must log an error, flush, close or wait first.
 * CManualClock makes the time stamps predictable, and CLogCapture collects the lines where no file
 * is wanted. While no file is open, lines go to standard error.
 */
#include "engine/core/Log.h"

#include "engine/core/Assertions.h"
#include "engine/core/FixedString.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Thread.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <chrono>
#include <sstream>

namespace nf::core
{
namespace
{

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

constexpr int64_t kHour = 3'600'000;

TEST(Log, WritesExactLinesIntoAnEmptiedFile)
{
    test::CManualClock clock;
    test::WriteFile("log.nflog", "the previous run\n");
    CLog log;
    // Time is counted from Open, so this half second does not show in the first stamp.
    clock.Advance(500);
    ASSERT_TRUE(log.Open(u"log.nflog"));

    // One hour plus 123,004 ms is 01:02:03:004. A day later the hour reads 25, as it does not wrap
    // at 24.
    clock.Advance(kHour + 123'004);
    log.Print("app", LogLevel::Detail, "%s %d%%", "loaded", 50);
    clock.Advance(24 * kHour);
    log.PrintW("font", LogLevel::Warning, u"no glyph in %s (%d)", u"Zoë", 3);
    // Quiet drops the Detail line below, but the closing Info line is still written.
    log.SetQuiet(true);
    log.Print("app", LogLevel::Detail, "dropped");
    log.Close();

    EXPECT_EQ(test::ReadFile("log.nflog"), "[00:00:00:000][log][1]: log created\n"
                                           "[01:02:03:004][app][0]: loaded 50%\n"
                                           "[25:02:03:004][font][2]: no glyph in Zoë (3)\n"
                                           "[25:02:03:004][log][1]: log destroyed\n");
}

TEST(Log, AnErrorIsOnDiskAtOnceHoweverLong)
{
    const std::string message(100'000, 'x');
    CLog log;
    ASSERT_TRUE(log.Open(u"log.nflog"));
    log.Print("core", LogLevel::Error, "%s", message.c_str());
    // The file is read while the log is still open and unflushed, so the line has to be there when
    // Print returns.
    EXPECT_THAT(test::ReadFile("log.nflog"), EndsWith("[core][3]: " + message + "\n"));
}

TEST(Log, OtherLinesReachTheDiskSoonWithoutAFlush)
{
    CLog log;
    ASSERT_TRUE(log.Open(u"log.nflog"));
    log.Print("app", LogLevel::Info, "for a player who tails the log");
    // They are due within half a second; the limit is for a very busy machine.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!test::ReadFile("log.nflog").ends_with("tails the log\n") && std::chrono::steady_clock::now() < limit)
        mt::SleepMs(10);
    EXPECT_THAT(test::ReadFile("log.nflog"), EndsWith("[app][1]: for a player who tails the log\n"));
}

TEST(LogDeathTest, TheLinesHeldAreWrittenAtTheExit)
{
    // The statement runs in a child process, and the parent then reads the file. There is no Flush
    // or Close: std::exit itself has to lead to the held line being written.
    EXPECT_EXIT(
        {
            CLog::Instance().Open(u"log.nflog");
            LogInfo("app", "the last line");
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_THAT(test::ReadFile("log.nflog"), EndsWith("[app][1]: the last line\n"));
}

TEST(Log, SecondInstanceLeavesTheRunningOnesFileAlone)
{
    CLog first, second;
    ASSERT_TRUE(first.Open(u"log.nflog"));
    first.Print("app", LogLevel::Error, "precious");

    // The refused Open must fail before it empties the file. Once the first log closes, the same
    // call succeeds.
    EXPECT_FALSE(second.Open(u"log.nflog"));
    EXPECT_THAT(test::ReadFile("log.nflog"), testing::HasSubstr("precious"));
    first.Close();
    EXPECT_TRUE(second.Open(u"log.nflog"));
}

TEST(Log, LinesGoToStandardErrorWhileNoFileIsOpen)
{
    test::CManualClock clock;
    CLog log;
    testing::internal::CaptureStderr();
    log.Print("app", LogLevel::Info, "early");
    // The directory does not exist. After the failed Open the log has to stay usable and go on
    // writing to standard error.
    EXPECT_FALSE(log.Open(u"missing/log.nflog"));
    log.Print("app", LogLevel::Error, "late");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[00:00:00:000][app][1]: early\n[00:00:00:000][app][3]: late\n");
}

TEST(Log, LinesOfTwoThreadsStayWhole)
{
    constexpr int kLinesPerThread = 2000;
    test::CManualClock clock;
    CLog log;
    ASSERT_TRUE(log.Open(u"log.nflog"));
    const auto write = [&] {
        for (int i = 0; i < kLinesPerThread; ++i)
            log.Print("sound", LogLevel::Info, "refill");
    };
    mt::CThread thread;
    ASSERT_TRUE(thread.Start(write));
    write();
    thread.Join();
    // Info lines may still be held in memory, and without this the count could come up short.
    log.Flush();

    int wholeLines = 0;
    std::istringstream file(test::ReadFile("log.nflog"));
    // A line torn or mixed by the other thread would not match exactly. The "log created" line
    // does not match either, so 2 * 2000 = 4000 remain.
    for (std::string line; std::getline(file, line);)
        wholeLines += line == "[00:00:00:000][sound][1]: refill";
    EXPECT_EQ(wholeLines, 2 * kLinesPerThread);
}

TEST(Log, ATruncatedFixedStringIsReported)
{
    test::CLogCapture log;
    // The capacity includes the NUL: "abc" fits in 4 without a report, while "abcd" in 4 and the
    // three units of "Zoë" in 3 are each one too long.
    const FixedString<char, 4> fits("abc");
    const FixedString<char, 4> narrow("abcd");
    const FixedString<char16_t, 3> wide(u"Zoë");
    EXPECT_THAT(log.GetLines(), ElementsAre(HasSubstr("\"abcd\""), HasSubstr("\"Zoë\"")));
}

TEST(MessageBox, SilentBoxesAreOnlyLogged)
{
    test::CLogCapture log;
    ASSERT_TRUE(AreMessageBoxesSilent());
    // This variant takes its text literally, so the percent sign must come through unchanged; the
    // Format variants expand theirs.
    ShowMessageBox("Error", "100%s literal");
    ShowMessageW(u"Zoë");
    ShowMessageBoxFormatW(u"Warning", u"%d of %s", 3, u"ten");
    EXPECT_THAT(log.GetLines(), ElementsAre("[message][1]: caption: Error\nmessage: 100%s literal",
                                            "[message][1]: caption: Message\nmessage: Zoë",
                                            "[message][1]: caption: Warning\nmessage: 3 of ten"));
}

TEST(MessageBox, ASilentBoxIsAlsoWrittenToStandardError)
{
    test::CLogCapture log;
    testing::internal::CaptureStderr();
    ShowMessageBoxFormat("Error", "quest.bindump is corrupted or has incompatible version.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: quest.bindump is corrupted or has incompatible version.\n");
    EXPECT_EQ(log.Count("quest.bindump is corrupted"), 1) << "and logged";
}

TEST(MessageBox, ALongTextIsCutBetweenCharacters)
{
    test::CLogCapture log;
    // A message holds 2047 bytes. 2046 + "y" just fits and "z" is lost, whereas "é" needs two
    // bytes and is dropped whole.
    const std::string start(2046, 'x');
    ShowMessageBoxFormat("Error", "%syz", start.c_str());
    ShowMessageBoxFormat("Error", "%sé", start.c_str());
    EXPECT_THAT(log.GetLines(), ElementsAre(EndsWith(": " + start + "y"), EndsWith(": " + start)));
}

TEST(Assertions, AreLoggedWithTheirMessageCut)
{
    test::CLogCapture log;
    // The file and line come between the format and its arguments. The narrow message is cut to 99
    // characters, "7" and 98 times "x", and the wide one to 199.
    AssertFailed("%d%s", "Pack.cpp", 12, 7, std::string(200, 'x').c_str());
    testing::internal::CaptureStderr();
    AssertFailedW(u"%d%s", u"Font.cpp", 34, 8, std::u16string(300, u'y'));
    const std::string backtrace = testing::internal::GetCapturedStderr();

    EXPECT_THAT(
        log.GetLines(),
        ElementsAre("[assert][3]: assertion failed \"7" + std::string(98, 'x') + "\", file \"Pack.cpp\" line 12",
                    "[assert][3]: assertion failed \"8" + std::string(198, 'y') + "\", file \"Font.cpp\" line 34"));
    EXPECT_THAT(backtrace, testing::MatchesRegex("Backtrace\\(\\) returned [0-9]+ addresses:\n.*\n0 [^\n]+\n"));
}

} // namespace
} // namespace nf::core
