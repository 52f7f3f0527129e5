#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace nf::sound
{

/// Writes the debugging files "sound_stat_A", "sound_stat_B", ... into the working folder, one every five seconds.
class CSoundStatistics
{
public:
    /// True once per period; the first call starts the first period.
    bool IsDue();

    /// The next file, from the number of playing sounds by type id. A file that cannot be opened is skipped.
    void Write(const std::map<std::string_view, int>& playingCounts);

private:
    static constexpr uint8_t kFirstSuffix = 'A';

    std::optional<uint32_t> m_PeriodStart;
    uint8_t m_NextSuffix = kFirstSuffix;
};

} // namespace nf::sound
