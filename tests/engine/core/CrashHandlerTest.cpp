#include "engine/core/CrashHandler.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "engine/core/Thread.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <csignal>

#include <sys/mman.h>
#include <sys/resource.h>

namespace nf::diag
{
namespace
{

using testing::HasSubstr;
using testing::KilledBySignal;
using testing::MatchesRegex;
using testing::StartsWith;

void WriteToProtectedPage()
{
    *static_cast<volatile char*>(mmap(nullptr, 1, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) = 1;
}

void ReadBeyondMappedFile()
{
    const int emptyFile = memfd_create("empty", 0);
    std::exit(*static_cast<volatile char*>(mmap(nullptr, 1, PROT_READ, MAP_PRIVATE, emptyFile, 0)));
}

void JumpIntoNowhere()
{
    reinterpret_cast<void (*)()>(mmap(nullptr, 1, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))();
}

void OverflowStack()
{
    static void (*volatile recurse)() = OverflowStack;
    // With smaller frames, ThreadSanitizer's own record of the calls would overflow before the stack does.
    volatile char frame[4096] = {};
    recurse();
    frame[0] = frame[1];
}

void OverflowStackOfAnotherThread()
{
    mt::CThread thread;
    thread.Start(OverflowStack);
    thread.Join();
}

void Crash(std::u16string_view dumpFolder, void (*crash)())
{
    // No core file, and no sanitizer's signal stack for the handler to borrow.
    const rlimit none{};
    setrlimit(RLIMIT_CORE, &none);
    const stack_t disabled{.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};
    sigaltstack(&disabled, nullptr);

    InstallCrashHandler();
    SetCrashDumpFolder(dumpFolder);
    crash();
}

/// Reads and removes the only dump of the working folder; empty when there is none.
std::string TakeDump()
{
    std::vector<std::u16string> dumps;
    core::FindFiles(dumps, u"crashdump-*.dmp");
    if (dumps.size() != 1)
        return {};
    const std::string report = test::ReadFile(core::WideToUtf8(dumps[0]));
    core::RemoveFile(dumps[0]);
    return report;
}

TEST(CrashHandlerDeathTest, ReportsEachKindOfCrashAndStillDiesOfIt)
{
    const struct
    {
        void (*crash)();
        int signal;
        const char* start;
    } cases[] = {
        {WriteToProtectedPage, SIGSEGV, "Exception 'EXCEPTION_ACCESS_VIOLATION' (code 0xc0000005) at address "},
        {JumpIntoNowhere, SIGSEGV, "Exception 'EXCEPTION_ACCESS_VIOLATION' (code 0xc0000005)"},
        {OverflowStack, SIGSEGV, "Exception 'EXCEPTION_STACK_OVERFLOW' (code 0xc00000fd)"},
        {OverflowStackOfAnotherThread, SIGSEGV, "Exception 'EXCEPTION_STACK_OVERFLOW' (code 0xc00000fd)"},
        {ReadBeyondMappedFile, SIGBUS, "Exception 'EXCEPTION_IN_PAGE_ERROR' (code 0xc0000006)"},
        {[] { std::raise(SIGTRAP); }, SIGTRAP, "Exception 'EXCEPTION_BREAKPOINT' (code 0x80000003)"},
        {std::abort, SIGABRT, "Unknown exception (code 0x6) at address "},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << &row - cases);
        EXPECT_EXIT(Crash(u".", row.crash), KilledBySignal(row.signal), "");
        EXPECT_THAT(TakeDump(), StartsWith(row.start));
    }
}

TEST(CrashHandlerDeathTest, TheCallStackStartsAtTheCrash)
{
    EXPECT_EXIT(Crash(u".", WriteToProtectedPage), KilledBySignal(SIGSEGV), "");
    const std::string report = TakeDump();
    ASSERT_THAT(report, MatchesRegex("[^\n]+ at address [0-9A-F]{8,} in thread [0-9A-F]+\n\n"
                                     "([0-9A-F]{16} \\([^\n]+\\+0x[0-9a-f]+\\): [^\n]+\n){3,}"));

    const auto hexAfter = [&](std::string_view mark) {
        return std::stoull(report.substr(report.find(mark) + mark.size()), nullptr, 16);
    };
    EXPECT_EQ(hexAfter("\n\n"), hexAfter("at address "));
}

TEST(CrashHandlerDeathTest, WritesNothingWithoutAFolder)
{
    EXPECT_EXIT(Crash(u"", WriteToProtectedPage), KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(TakeDump(), "");
}

void CrashWhileLogging()
{
    core::CLog& log = core::CLog::Instance();
    log.Open(u"log.nflog");
    log.Print("app", core::LogLevel::Info, "the last line before");
    // The crash comes while the log holds its lock.
    log.SetListener([](const char*, core::LogLevel, std::string_view) { WriteToProtectedPage(); });
    log.Print("app", core::LogLevel::Info, "the crashing line");
}

TEST(CrashHandlerDeathTest, WritesOutTheLogsLinesWithoutWaitingForItsLock)
{
    EXPECT_EXIT(Crash(u".", CrashWhileLogging), KilledBySignal(SIGSEGV), "");
    EXPECT_THAT(TakeDump(), StartsWith("Exception 'EXCEPTION_ACCESS_VIOLATION'"));
    const std::string log = test::ReadFile("log.nflog");
    EXPECT_THAT(log, HasSubstr("[app][1]: the last line before\n"));
    EXPECT_THAT(log, testing::Not(HasSubstr("the crashing line")));
}

TEST(CrashHandler, NamesTheDumpByTheMinuteOfLocalTime)
{
    constexpr int64_t kTime = 1388912820; // 2014-01-05 09:07:00
    SetCrashDumpFolder(u".");
    CrashExceptionFilter({platform::ExceptionCode::AccessViolation, nullptr, 1, kTime});
    CrashExceptionFilter(
        {platform::ExceptionCode::IntegerDivideByZero, reinterpret_cast<void*>(0x4AB), 0x1F, kTime + 59});
    EXPECT_THAT(
        test::ReadFile("crashdump-2014-01-05-09-07.dmp"),
        StartsWith("Exception 'EXCEPTION_INT_DIVIDE_BY_ZERO' (code 0xc0000094) at address 000004AB in thread 1F\n\n"));
}

} // namespace
} // namespace nf::diag
