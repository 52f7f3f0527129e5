/*
 * Formats each log line and hands it to the listener, the open file or standard error. Lines for
 * the file collect in a buffer, which a full buffer, an error, `Flush` or the flusher thread
 * writes out. `m_Lock` orders the callers, `m_BufferBusy` guards the buffer against the crash
 * handler, and `m_FlusherLock` covers the flusher's sleep. A thread may take `m_FlusherLock` while
 * it holds `m_Lock`, but not the other way round.
 */
#include "engine/core/Log.h"

#include "engine/core/Clock.h"
#include "engine/core/TextConversion.h"
#include "platform/system/Files.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace nf::core
{

namespace
{

/// The longest that a line waits in memory.
constexpr std::chrono::milliseconds kFlushPeriod(500);
/// How often the crash handler tries to claim a buffer that another thread is changing, for some milliseconds.
constexpr int kCrashClaimAttempts = 1'000'000;

/// The log that the crash handler writes out.
std::atomic<CLog*> g_CrashLog = nullptr;

} // namespace

CLog& CLog::Instance()
{
    // Never deleted, so code that logs while static objects are destroyed still finds a live log.
    // Its destructor therefore does not run, and the exit handler writes out what is held.
    static CLog* const log = [] {
        auto* created = new CLog;
        std::atexit([] { CLog::Instance().Flush(); });
        return created;
    }();
    return *log;
}

CLog::CLog() : m_OpenedAt(GetTickCountMs()), m_Buffer(std::make_unique<char[]>(kBufferCapacity)) {}

CLog::~CLog()
{
    {
        const std::lock_guard lock(m_FlusherLock);
        m_StopFlusher = true;
    }
    m_FlusherWake.notify_one();
    // Joined before `m_Lock` is taken: the flusher's last `Flush` needs that lock, and waiting for
    // it with the lock held would deadlock.
    m_Flusher.Join();

    CLog* self = this;
    // Clears the pointer only if it still names this log; one that opened a file later stays
    // registered.
    g_CrashLog.compare_exchange_strong(self, nullptr);
    const std::lock_guard lock(m_Lock);
    WriteOut();
}

bool CLog::Open(std::u16string_view path)
{
    const std::lock_guard lock(m_Lock);
    m_OpenedAt = GetTickCountMs();
    // The lines held go to the file they were meant for, before it is emptied: it may be the same one.
    WriteOut();
    // Withdrawn before the file closes, or the crash handler could write to a closed descriptor,
    // or to another file that got the same number.
    SetDescriptor(-1);
    m_File.reset();
    // Append mode leaves the old contents alone on opening. They go only when `ClaimAndEmptyFile`
    // succeeds; otherwise the file is closed again untouched by this log.
    m_File = OpenFileW(path, u"at");
    if (m_File && !platform::ClaimAndEmptyFile(m_File.get()))
        m_File.reset();
    if (!m_File)
        return false;

    SetDescriptor(platform::GetFileDescriptor(m_File.get()));
    g_CrashLog = this;
    if (!m_Flusher.IsStarted())
        m_Flusher.Start([this] { RunFlusher(); });
    // Takes `m_Lock` a second time on this thread, which is why the mutex is recursive.
    WriteLine("log", LogLevel::Info, "log created");
    return true;
}

void CLog::Close()
{
    const std::lock_guard lock(m_Lock);
    // Without a file this line would end up on standard error.
    if (m_File)
        WriteLine("log", LogLevel::Info, "log destroyed");
    WriteOut();
    SetDescriptor(-1);
    m_File.reset();
}

void CLog::Flush()
{
    const std::lock_guard lock(m_Lock);
    WriteOut();
}

void CLog::SetQuiet(bool quiet)
{
    const std::lock_guard lock(m_Lock);
    m_Quiet = quiet;
}

CLog::Listener CLog::SetListener(Listener listener)
{
    const std::lock_guard lock(m_Lock);
    return std::exchange(m_Listener, std::move(listener));
}

void CLog::Print(const char* channel, LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintV(channel, level, format, args);
    va_end(args);
}

void CLog::PrintV(const char* channel, LogLevel level, const char* format, va_list args)
{
    WriteLine(channel, level, FormatTextV(format, args));
}

void CLog::WriteLine(const char* channel, LogLevel level, std::u16string_view message)
{
    WriteLine(channel, level, WideToUtf8(message));
}

bool CLog::IsWritingToStandardError()
{
    const std::lock_guard lock(m_Lock);
    return !m_File && !m_Listener;
}

void CLog::WriteLine(const char* channel, LogLevel level, std::string_view message)
{
    const std::lock_guard lock(m_Lock);
    // Quiet mode hides detail lines from the listener too.
    if (m_Quiet && level == LogLevel::Detail)
        return;
    if (m_Listener)
        m_Listener(channel, level, message);
    // With both a listener and a file, each gets the line; standard error is left for when there
    // is neither.
    if (m_Listener && !m_File)
        return;

    std::string line = FormatPrefix(channel, level);
    line.append(message) += '\n';
    if (!m_File)
    {
        std::fwrite(line.data(), 1, line.size(), stderr);
        return;
    }
    Append(line);
    if (level >= LogLevel::Error)
        WriteOut();
    else
        WakeFlusher();
}

std::string CLog::FormatPrefix(const char* channel, LogLevel level) const
{
    // Unsigned arithmetic keeps the difference right when the 32-bit tick count wraps once. An
    // elapsed 3,725,042 ms gives 3725 seconds and prints as 01:02:05:042.
    const uint32_t elapsed = GetTickCountMs() - m_OpenedAt;
    const int seconds = static_cast<int>(elapsed / 1000);
    return FormatText("[%02i:%02i:%02i:%03i][%s][%i]: ", seconds / 3600, seconds / 60 % 60, seconds % 60,
                      static_cast<int>(elapsed % 1000), channel, static_cast<int>(level));
}

// The buffer.

void CLog::ClaimBuffer()
{
    // It is held for one copy or one write, never while waiting for anything else.
    while (m_BufferBusy.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
}

void CLog::Append(std::string_view line)
{
    // The older lines go out first, which keeps the order. With 65,000 bytes held, a line of 600
    // would pass the 65,536 limit, so the buffer is emptied and the line starts at 0. A line
    // longer than the whole buffer always gets here too, then bypasses the buffer below.
    if (m_Buffered + line.size() > kBufferCapacity)
        WriteOut();
    ClaimBuffer();
    if (line.size() <= kBufferCapacity)
    {
        std::copy(line.begin(), line.end(), m_Buffer.get() + m_Buffered);
        m_Buffered += line.size();
    }
    else if (m_Descriptor >= 0)
    {
        platform::WriteToFile(m_Descriptor, line);
    }
    ReleaseBuffer();
}

void CLog::WriteOut()
{
    ClaimBuffer();
    if (m_Buffered != 0 && m_Descriptor >= 0)
        platform::WriteToFile(m_Descriptor, {m_Buffer.get(), m_Buffered});
    m_Buffered = 0;
    ReleaseBuffer();
}

void CLog::SetDescriptor(int descriptor)
{
    ClaimBuffer();
    m_Descriptor = descriptor;
    ReleaseBuffer();
}

void CLog::WriteOutAfterCrash()
{
    CLog* log = g_CrashLog;
    if (!log)
        return;
    // A failed claim leaves the flag with its holder, so giving up must not release it.
    for (int attempt = 0; log->m_BufferBusy.test_and_set(std::memory_order_acquire); ++attempt)
    {
        if (attempt == kCrashClaimAttempts)
            return;
    }
    if (log->m_Buffered != 0 && log->m_Descriptor >= 0)
        platform::WriteToFile(log->m_Descriptor, {log->m_Buffer.get(), log->m_Buffered});
    log->m_Buffered = 0;
    log->ReleaseBuffer();
}

// The flusher.

void CLog::WakeFlusher()
{
    // Only the first line since the flusher last cleared the flag takes the lock and notifies;
    // later ones go out with it.
    if (m_HasUnwritten.exchange(true))
        return;
    // Under the flusher's lock, so that the wake-up cannot slip in between its look and its wait.
    const std::lock_guard lock(m_FlusherLock);
    m_FlusherWake.notify_one();
}

void CLog::RunFlusher()
{
    std::unique_lock lock(m_FlusherLock);
    while (!m_StopFlusher)
    {
        if (!m_HasUnwritten)
        {
            m_FlusherWake.wait(lock);
            // Back to the checks, since a wait may also end without a notification.
            continue;
        }
        // What comes within the period goes out with the first line.
        m_FlusherWake.wait_for(lock, kFlushPeriod, [this] { return m_StopFlusher; });
        // Cleared before the flush: a line added meanwhile sets it again and gets a round of its
        // own. Cleared afterwards, that line could stay in memory with nobody woken for it.
        m_HasUnwritten = false;
        // Released for the flush, because a logging thread holds `m_Lock` when it asks for this
        // lock in `WakeFlusher`; holding both here in the opposite order could deadlock.
        lock.unlock();
        Flush();
        lock.lock();
    }
}

void LogDetail(const char* channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CLog::Instance().PrintV(channel, LogLevel::Detail, format, args);
    va_end(args);
}

void LogInfo(const char* channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CLog::Instance().PrintV(channel, LogLevel::Info, format, args);
    va_end(args);
}

void LogWarning(const char* channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CLog::Instance().PrintV(channel, LogLevel::Warning, format, args);
    va_end(args);
}

void LogError(const char* channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CLog::Instance().PrintV(channel, LogLevel::Error, format, args);
    va_end(args);
}

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

std::string FormatTextV(const char* format, va_list args)
{
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays fresh for
    // the real one.
    va_list measured;
    va_copy(measured, args);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    if (length <= 0)
        return {};

    std::string text(length, '\0');
    // The extra byte is for the NUL, which lands on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace nf::core
