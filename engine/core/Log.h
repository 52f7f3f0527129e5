#pragma once

#include "engine/core/FileHelpers.h"
#include "engine/core/ValueFormat.h"

#include <cstdarg>
#include <functional>
#include <mutex>

namespace nf::core
{

enum class LogLevel
{
    Detail = 0, ///< Dropped in quiet mode.
    Info = 1,
    Warning = 2,
    Error = 3, ///< Flushes the file.
};

/// The log's file; appended to the per-user data folder.
constexpr std::u16string_view kLogFileName = u"/log.nflog";

/// The engine's text log. Any thread may write to it; while no file is open its lines go to standard error.
class CLog
{
public:
    /// Is told every line, under the log's lock.
    using Listener = std::function<void(const char* channel, LogLevel level, std::string_view message)>;

    static CLog& Instance();

    CLog();

    /// Empties the file and restarts the time stamps. Fails for a file that another running instance logs to.
    bool Open(std::u16string_view path);
    void Close();
    void Flush();
    void SetQuiet(bool quiet);

    /// A listener also takes the place of standard error. Returns the one it replaces.
    Listener SetListener(Listener listener);

    /// One line from a printf format. Wide texts go through `WideToUtf8` and "%s".
    [[gnu::format(printf, 4, 5)]] void Print(const char* channel, LogLevel level, const char* format, ...);
    [[gnu::format(printf, 4, 0)]] void PrintV(const char* channel, LogLevel level, const char* format, va_list args);

    /// One line from a format of `FormatStringW`.
    template <typename... Args>
    void PrintW(const char* channel, LogLevel level, std::u16string_view format, const Args&... arguments)
    {
        char16_t message[kWideLineCapacity];
        FormatStringW(message, kWideLineCapacity, format, arguments...);
        WriteLine(channel, level, std::u16string_view(message));
    }

private:
    static constexpr size_t kWideLineCapacity = 4096;

    void WriteLine(const char* channel, LogLevel level, std::u16string_view message);
    void WriteLine(const char* channel, LogLevel level, std::string_view message);
    void WritePrefix(FILE* stream, const char* channel, LogLevel level) const;

    std::recursive_mutex m_Lock;
    FilePtr m_File;
    Listener m_Listener;
    uint32_t m_OpenedAt;
    bool m_Quiet = false;
};

// Shorthands for `CLog::Instance().Print` at each level.
[[gnu::format(printf, 2, 3)]] void LogDetail(const char* channel, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void LogInfo(const char* channel, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void LogWarning(const char* channel, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void LogError(const char* channel, const char* format, ...);

/// The text of a printf format, whatever its length.
[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatTextV(const char* format, va_list args);

} // namespace nf::core
