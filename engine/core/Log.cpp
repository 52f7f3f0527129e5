#include "engine/core/Log.h"

#include "engine/core/Clock.h"
#include "engine/core/TextConversion.h"
#include "platform/system/Files.h"

#include <utility>

namespace nf::core
{

CLog& CLog::Instance()
{
    static auto* log = new CLog;
    return *log;
}

CLog::CLog() : m_OpenedAt(GetTickCountMs()) {}

bool CLog::Open(std::u16string_view path)
{
    const std::lock_guard lock(m_Lock);
    m_OpenedAt = GetTickCountMs();
    m_File.reset(); // Before the file is emptied: it may be the same one, with lines still buffered.
    m_File = OpenFileW(path, u"at");
    if (m_File && !platform::ClaimAndEmptyFile(m_File.get()))
        m_File.reset();
    if (!m_File)
        return false;
    WriteLine("log", LogLevel::Info, "log created");
    return true;
}

void CLog::Close()
{
    const std::lock_guard lock(m_Lock);
    if (m_File)
        WriteLine("log", LogLevel::Info, "log destroyed");
    m_File.reset();
}

void CLog::Flush()
{
    const std::lock_guard lock(m_Lock);
    if (m_File)
        std::fflush(m_File.get());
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

void CLog::WriteLine(const char* channel, LogLevel level, std::string_view message)
{
    const std::lock_guard lock(m_Lock);
    if (m_Quiet && level == LogLevel::Detail)
        return;
    if (m_Listener)
        m_Listener(channel, level, message);
    if (m_Listener && !m_File)
        return;

    FILE* stream = m_File ? m_File.get() : stderr;
    WritePrefix(stream, channel, level);
    std::fwrite(message.data(), 1, message.size(), stream);
    std::fputc('\n', stream);
    if (level >= LogLevel::Error)
        std::fflush(stream);
}

void CLog::WritePrefix(FILE* stream, const char* channel, LogLevel level) const
{
    const uint32_t elapsed = GetTickCountMs() - m_OpenedAt;
    const int seconds = static_cast<int>(elapsed / 1000);
    std::fprintf(stream, "[%02i:%02i:%02i:%03i][%s][%i]: ", seconds / 3600, seconds / 60 % 60, seconds % 60,
                 static_cast<int>(elapsed % 1000), channel, static_cast<int>(level));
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
    va_list measured;
    va_copy(measured, args);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    if (length <= 0)
        return {};

    std::string text(length, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace nf::core
