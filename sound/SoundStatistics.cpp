/*
 * Decides when the next statistics file is due and writes it, one line per type id; the suffix
 * runs from 'A' through 255 and then starts over.
 */
#include "sound/SoundStatistics.h"

#include "engine/core/Clock.h"
#include "engine/core/FileHelpers.h"

namespace nf::sound
{

namespace
{

constexpr uint32_t kPeriodMs = 5000;

} // namespace

bool CSoundStatistics::IsDue()
{
    const uint32_t now = core::GetTickCountMs();
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x1400 it gives
    // 5376, more than 5000.
    const bool isDue = m_PeriodStart && now - *m_PeriodStart > kPeriodMs;
    if (isDue || !m_PeriodStart)
        m_PeriodStart = now;
    return isDue;
}

void CSoundStatistics::Write(const std::map<std::string_view, int>& playingCounts)
{
    const std::string name = std::string("sound_stat_") + static_cast<char>(m_NextSuffix);
    // The bytes below the first suffix include NUL and '/', which no file name can hold.
    m_NextSuffix = m_NextSuffix == UINT8_MAX ? kFirstSuffix : m_NextSuffix + 1;

    const core::FilePtr file = core::OpenFile(name, "wt");
    if (!file)
        return;
    for (const auto& [id, count] : playingCounts)
        std::fprintf(file.get(), "%20.*s %i\n", static_cast<int>(id.size()), id.data(), count);
}

} // namespace nf::sound
