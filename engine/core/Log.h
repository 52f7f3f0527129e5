#pragma once

#include "engine/core/FileHelpers.h"
#include "engine/core/Thread.h"
#include "engine/core/ValueFormat.h"

#include <atomic>
#include <condition_variable>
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
///
/// Lines below errors are held in memory and written out within half a second, at `Flush`, at the exit and by the
/// crash handler; an error is written at once.
class CLog
{
public:
    /// Is told every line, under the log's lock.
    using Listener = std::function<void(const char* channel, LogLevel level, std::string_view message)>;

    static CLog& Instance();

    CLog();
    /// Writes out what it holds.
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    /// Empties the file and restarts the time stamps. Fails for a file that another running instance logs to.
    bool Open(std::u16string_view path);
    void Close();
    /// Writes out the lines held in memory.
    void Flush();
    void SetQuiet(bool quiet);

    /// A listener also takes the place of standard error. Returns the one it replaces.
    Listener SetListener(Listener listener);
    /// The lines go to standard error: there is neither a file nor a listener.
    bool IsWritingToStandardError();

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

    /// Writes out what the log that opened a file last holds. Async-signal-safe, for the crash handler: it takes no
    /// lock, and gives up rather than wait for good on a line that is being added, maybe by the crashed thread itself.
    static void WriteOutAfterCrash();

private:
    static constexpr size_t kWideLineCapacity = 4096;
    static constexpr size_t kBufferCapacity = 64 * 1024;

    void WriteLine(const char* channel, LogLevel level, std::u16string_view message);
    void WriteLine(const char* channel, LogLevel level, std::string_view message);
    std::string FormatPrefix(const char* channel, LogLevel level) const;

    // Under `m_Lock`.
    void Append(std::string_view line);
    void WriteOut();
    void SetDescriptor(int descriptor);
    void WakeFlusher();

    void ClaimBuffer();
    void ReleaseBuffer() { m_BufferBusy.clear(std::memory_order_release); }
    void RunFlusher();

    std::recursive_mutex m_Lock;
    FilePtr m_File;
    Listener m_Listener;
    uint32_t m_OpenedAt;
    bool m_Quiet = false;

    // The lines not yet written and the file they go to, changed only while `m_BufferBusy` is claimed. A flag rather
    // than a lock, since the crash handler must never block on it.
    std::atomic_flag m_BufferBusy;
    std::unique_ptr<char[]> m_Buffer;
    size_t m_Buffered = 0;
    int m_Descriptor = -1;

    // The thread that writes out what waits, and its wake-up.
    std::mutex m_FlusherLock;
    std::condition_variable m_FlusherWake;
    std::atomic<bool> m_HasUnwritten = false;
    bool m_StopFlusher = false;
    mt::CThread m_Flusher;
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
