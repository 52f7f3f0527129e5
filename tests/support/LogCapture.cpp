/*
 * Listens to the log for as long as it lives, keeping each message as one formatted line under a
 * lock, since messages may come from several threads.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace nf::test
{

CLogCapture::CLogCapture()
{
    m_Previous =
        core::CLog::Instance().SetListener([this](const char* channel, core::LogLevel level, std::string_view message) {
            const std::lock_guard lock(m_Lock);
            m_Lines.push_back("[" + std::string(channel) + "][" + std::to_string(static_cast<int>(level)) +
                              "]: " + std::string(message));
        });
}

CLogCapture::~CLogCapture()
{
    // Puts back the listener found at construction, so nested captures must end in reverse order.
    core::CLog::Instance().SetListener(std::move(m_Previous));
}

std::vector<std::string> CLogCapture::GetLines() const
{
    const std::lock_guard lock(m_Lock);
    return m_Lines;
}

std::string CLogCapture::GetText() const
{
    // `GetLines` takes the lock and returns a copy; holding the lock here as well would lock it
    // twice.
    std::string text;
    for (const std::string& line : GetLines())
        text += line + "\n";
    return text;
}

int CLogCapture::Count(std::string_view text) const
{
    const std::lock_guard lock(m_Lock);
    const auto holdsText = [text](const std::string& line) { return line.find(text) != std::string::npos; };
    return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), holdsText));
}

void CLogCapture::Clear()
{
    const std::lock_guard lock(m_Lock);
    m_Lines.clear();
}

} // namespace nf::test
