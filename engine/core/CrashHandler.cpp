/*
 * Writes a text report when the process crashes. SetCrashDumpFolder prepares the folder name ahead
 * of time, and InstallCrashHandler registers CrashExceptionFilter, which composes the path and the
 * report in two stack buffers through CTextBuilder. The report goes to disk twice, first with the
 * exception line alone and then with the call stack added. Code reached from the filter must not
 * allocate or lock, since the crash may have struck inside the allocator or while a lock was held.
 */
#include "engine/core/CrashHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Path.h"
#include "engine/core/TextConversion.h"
#include "platform/system/CallStack.h"
#include "platform/system/Files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

namespace nf::diag
{
namespace
{

using platform::CrashInfo;
using platform::ExceptionCode;

constexpr size_t kReportCapacity = 65536;
constexpr size_t kMaxFrames = 256;

constexpr std::pair<ExceptionCode, std::string_view> kExceptionNames[] = {
    {ExceptionCode::AccessViolation, "EXCEPTION_ACCESS_VIOLATION"},
    {ExceptionCode::ArrayBoundsExceeded, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {ExceptionCode::Breakpoint, "EXCEPTION_BREAKPOINT"},
    {ExceptionCode::DatatypeMisalignment, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {ExceptionCode::FloatDenormalOperand, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {ExceptionCode::FloatDivideByZero, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {ExceptionCode::FloatInexactResult, "EXCEPTION_FLT_INEXACT_RESULT"},
    {ExceptionCode::FloatInvalidOperation, "EXCEPTION_FLT_INVALID_OPERATION"},
    {ExceptionCode::FloatOverflow, "EXCEPTION_FLT_OVERFLOW"},
    {ExceptionCode::FloatStackCheck, "EXCEPTION_FLT_STACK_CHECK"},
    {ExceptionCode::FloatUnderflow, "EXCEPTION_FLT_UNDERFLOW"},
    {ExceptionCode::IllegalInstruction, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {ExceptionCode::InPageError, "EXCEPTION_IN_PAGE_ERROR"},
    {ExceptionCode::IntegerDivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {ExceptionCode::IntegerOverflow, "EXCEPTION_INT_OVERFLOW"},
    {ExceptionCode::InvalidDisposition, "EXCEPTION_INVALID_DISPOSITION"},
    {ExceptionCode::NoncontinuableException, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {ExceptionCode::PrivilegedInstruction, "EXCEPTION_PRIV_INSTRUCTION"},
    {ExceptionCode::SingleStep, "EXCEPTION_SINGLE_STEP"},
    {ExceptionCode::StackOverflow, "EXCEPTION_STACK_OVERFLOW"},
};

// The digits of each way to write a number.
constexpr std::string_view kDecimal = "0123456789";
constexpr std::string_view kLowerHex = "0123456789abcdef";
constexpr std::string_view kUpperHex = "0123456789ABCDEF";

// Null while no folder is named. The string belongs to this pointer; SetCrashDumpFolder replaces
// and deletes it, and the filter only reads it.
std::atomic<const std::string*> g_DumpFolder = nullptr;

// A number to append; the count of Digits is the base, and Width is the least number of digits,
// filled up with zeros.
struct Number
{
    uint64_t Value;
    std::string_view Digits;
    size_t Width = 1;
};

/// Composes a NUL-terminated text in a zeroed buffer without allocating, locking or printf; what does not fit is cut.
class CTextBuilder
{
public:
    // The buffer must hold at least one character, for the closing NUL.
    explicit CTextBuilder(std::span<char> buffer) : m_Buffer(buffer) {}

    std::string_view GetView() const { return {m_Buffer.data(), m_Length}; }

    CTextBuilder& operator<<(std::string_view text)
    {
        // copy() takes no more than the room left and returns what it took. The 1 held back keeps
        // the last zero of the buffer, so m_Length never passes size - 1 and the subtraction can't
        // wrap.
        m_Length += text.copy(m_Buffer.data() + m_Length, m_Buffer.size() - 1 - m_Length);
        return *this;
    }

    CTextBuilder& operator<<(Number number)
    {
        // Room for the 20 digits of the largest uint64_t in decimal, the longest case here; Width
        // must not go beyond this array.
        char text[sizeof("18446744073709551615")];
        char* first = std::end(text);
        // Digits come out from the last to the first: 7 in decimal with Width 2 writes '7', then
        // '0', giving "07". A Width of 1 makes zero print as "0".
        for (size_t count = 0; number.Value != 0 || count < number.Width; ++count)
        {
            *--first = number.Digits[number.Value % number.Digits.size()];
            number.Value /= number.Digits.size();
        }
        return *this << std::string_view(first, std::end(text));
    }

private:
    std::span<char> m_Buffer;
    size_t m_Length = 0;
};

/// Adds the calling thread's stack to a report. Looking up names is not safe in a crash, so each line gives the
/// module and offset from which addr2line finds them.
class CCustomStackWalker
{
public:
    explicit CCustomStackWalker(CTextBuilder& report) : m_Report(report) {}

    /// Leaves out the handler's own frames, those before `crashAddress`.
    void ShowCallstack(const void* crashAddress)
    {
        void* buffer[kMaxFrames];
        const std::span<void*> frames = platform::CaptureCallStack(buffer);
        // When the crash address is not among the captured frames, the whole stack is listed,
        // handler frames included.
        const auto crashed = std::find(frames.begin(), frames.end(), crashAddress);
        for (auto frame = crashed != frames.end() ? crashed : frames.begin(); frame != frames.end(); ++frame)
            OnCallstackEntry(*frame);
    }

private:
    void OnCallstackEntry(const void* address)
    {
        if (!address)
            return;
        m_Report << Number{reinterpret_cast<uintptr_t>(address), kUpperHex, 2 * sizeof(address)} << " (";
        if (const auto place = platform::FindModuleAddress(address))
            m_Report << place->Module << "+0x" << Number{place->Offset, kLowerHex};
        else
            m_Report << "(module-name not available)";
        m_Report << "): (filename not available): (function-name not available)\n";
    }

    CTextBuilder& m_Report;
};

void AppendExceptionLine(CTextBuilder& report, const CrashInfo& crash)
{
    const auto* known = std::find_if(std::begin(kExceptionNames), std::end(kExceptionNames),
                                     [&](const auto& row) { return row.first == crash.Code; });
    if (known != std::end(kExceptionNames))
        report << "Exception '" << known->second << "'";
    else
        report << "Unknown exception";
    report << " (code 0x" << Number{static_cast<uint32_t>(crash.Code), kLowerHex} << ")";
    report << " at address " << Number{reinterpret_cast<uintptr_t>(crash.Address), kUpperHex, 8};
    report << " in thread " << Number{crash.ThreadId, kUpperHex} << "\n\n";
}

void AppendDumpName(CTextBuilder& path, int64_t localTime)
{
    using namespace std::chrono;
    // LocalTime is already local, so plain calendar arithmetic is enough and no time zone is
    // looked up: 90061 seconds give "/crashdump-1970-01-02-01-01.dmp".
    const sys_seconds moment{seconds(localTime)};
    const sys_days day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss time(moment - day);

    const int64_t fields[] = {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                              static_cast<unsigned>(date.day()), time.hours().count(), time.minutes().count()};
    path << "/crashdump";
    for (const int64_t field : fields)
        path << "-" << Number{static_cast<uint64_t>(field), kDecimal, 2};
    path << ".dmp";
}

bool WriteMiniDump(const char* path, const CTextBuilder& report)
{
    return platform::OverwriteFile(path, report.GetView());
}

} // namespace

void InstallCrashHandler()
{
    platform::InstallCrashCallback(CrashExceptionFilter);
}

void SetCrashDumpFolder(std::u16string_view folder)
{
    // The UTF-8 text is made here because the filter may not allocate. The exchange puts the new
    // pointer in place before the old string is deleted; an empty folder stores null and turns
    // dumps off.
    delete g_DumpFolder.exchange(folder.empty() ? nullptr : new std::string(core::WideToUtf8(folder)));
}

void CrashExceptionFilter(const CrashInfo& crash)
{
    // The log's last lines tell what led up to the crash.
    core::CLog::WriteOutAfterCrash();

    // The log has been written by now, so it is kept even when no folder is named.
    const std::string* folder = g_DumpFolder;
    if (!folder)
        return;
    char pathBuffer[core::kMaxPathLength + 1] = {};
    CTextBuilder path(pathBuffer);
    AppendDumpName(path << *folder, crash.LocalTime);

    char reportBuffer[kReportCapacity] = {};
    CTextBuilder report(reportBuffer);
    AppendExceptionLine(report, crash);

    // Walking a smashed stack can crash again, so the exception line goes to the disk first.
    if (!WriteMiniDump(pathBuffer, report))
        return;
    CCustomStackWalker(report).ShowCallstack(crash.Address);
    // The builder still holds the exception line, so this full rewrite loses nothing.
    WriteMiniDump(pathBuffer, report);
}

} // namespace nf::diag
