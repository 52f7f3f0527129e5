/*
 * Logs each message, then shows it as a dialog or, in silent mode, prints it for whoever watches
 * the terminal. All variants end in `ShowMessageBox`.
 */
#include "engine/core/MessageBox.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "platform/system/MessageDialog.h"

#include <atomic>
#include <cstdio>

namespace nf::core
{
namespace
{

std::atomic<bool> g_Silent = true;

} // namespace

void SetMessageBoxesSilent(bool silent)
{
    g_Silent = silent;
}

bool AreMessageBoxesSilent()
{
    return g_Silent;
}

void ShowMessageBox(std::string_view caption, std::string_view text)
{
    // The views need not end in a NUL, which `%s` relies on.
    const std::string captionCopy(caption);
    const std::string textCopy(text);
    LogInfo("message", "caption: %s\nmessage: %s", captionCopy.c_str(), textCopy.c_str());
    // Brings the message into the log file before the dialog opens, in case the process ends while
    // it is up.
    CLog::Instance().Flush();
    // When the log itself writes to standard error, the line is there already and is not printed
    // twice.
    if (!g_Silent)
        platform::ShowMessageDialog(captionCopy, textCopy);
    else if (!CLog::Instance().IsWritingToStandardError())
        // Someone who started the game from a terminal reads it there, as the box would have shown it.
        std::fprintf(stderr, "%s: %s\n", captionCopy.c_str(), textCopy.c_str());
}

void ShowMessageBoxW(std::u16string_view caption, std::u16string_view text)
{
    ShowMessageBox(WideToUtf8(caption), WideToUtf8(text));
}

void ShowMessage(std::string_view text)
{
    ShowMessageBox("Message", text);
}

void ShowMessageW(std::u16string_view text)
{
    ShowMessage(WideToUtf8(text));
}

void ShowMessageBoxFormat(std::string_view caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatTextV(format, args);
    va_end(args);
    // Leaves room for a NUL, so the limit of 2047 matches the wide variant's buffer.
    ShowMessageBox(caption, CutText(text, kMessageBoxCapacity - 1));
}

} // namespace nf::core
