/*
 * Turns failed assertions into one-line log reports. The narrow form only logs, while the wide
 * form first writes the call stack to standard error and may then show the report in a dialog.
 * Both return to the caller.
 */
#include "engine/core/Assertions.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TextConversion.h"
#include "platform/system/CallStack.h"
#include "platform/system/MessageDialog.h"

namespace nf::core
{
namespace
{

constexpr size_t kMaxMessageLength = 99;
constexpr size_t kMaxWideMessageLength = 199;
constexpr size_t kMaxFrames = 100;
/// Those of `Backtrace` and of the capture.
constexpr size_t kOwnFrames = 2;

/// Returns the line it logged.
std::string LogAssertion(std::string_view message, const std::string& file, int line)
{
    std::string report =
        "assertion failed \"" + std::string(message) + "\", file \"" + file + "\" line " + IntToString(line);
    // The report goes in as an argument, so a percent sign in it is not read as a format.
    LogError("assert", "%s", report.c_str());
    return report;
}

} // namespace

void AssertFailed(const char* format, const char* file, int line, ...)
{
    va_list args;
    va_start(args, line);
    const std::string message = FormatTextV(format, args);
    va_end(args);
    LogAssertion(CutText(message, kMaxMessageLength), file, line);
}

void AssertFailedArgumentsW(std::u16string_view format, std::u16string_view file, int line,
                            std::initializer_list<FormatArgument> arguments)
{
    // One unit more than the limit leaves room for the terminator.
    char16_t message[kMaxWideMessageLength + 1];
    FormatArgumentsW(message, format, arguments);
    Backtrace();
    const std::string report = LogAssertion(WideToUtf8(message), WideToUtf8(file), line);
    if (!AreMessageBoxesSilent())
        platform::ShowMessageDialog("Error", report);
}

void Backtrace()
{
    void* buffer[kMaxFrames];
    std::span<void*> frames = platform::CaptureCallStack(buffer);
    // The minimum guards against a short capture: if only one frame was found, one is dropped
    // instead of two.
    frames = frames.subspan(std::min(kOwnFrames, frames.size()));

    int number = static_cast<int>(frames.size());
    std::fprintf(stderr, "Backtrace() returned %d addresses:\n", number);
    for (const void* frame : frames)
    {
        // Numbers count down to zero: five frames are printed as 4, 3, 2, 1, 0.
        --number;
        if (const auto symbol = platform::FindSymbol(frame))
            std::fprintf(stderr, "%d %.255s - 0x%0X\n", number, symbol->Name.c_str(),
                         static_cast<uint32_t>(symbol->Address));
        else
            std::fprintf(stderr, "%d \"unknown address\"\n", number);
    }
}

} // namespace nf::core
