#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace nf::core
{

/// Measures the frame rate once a second and remembers the last minute of it.
class CFrameStatistics
{
public:
    using History = std::array<int16_t, 60>;

    /// Counts a frame at the given time in milliseconds.
    void Update(int32_t time);

    int16_t GetFps() const { return m_Fps; }
    /// Newest first. Stalls, with fewer than three frames a second, are left out.
    const History& GetFpsHistory() const { return m_History; }

private:
    std::optional<int32_t> m_PeriodStart;
    int32_t m_FrameCount = 0;
    int16_t m_Fps = 0;
    History m_History{};
};

} // namespace nf::core
