#pragma once

#include "engine/core/FixedString.h"

#include <array>
#include <map>
#include <string>

namespace nf::graphics
{

/// How many screen pixels the particle emitters cover and how many texture pixels they read, over the last frames.
class CFillrateStatistics
{
public:
    static constexpr size_t kHistoryFrames = 32;

    static CFillrateStatistics& Instance();

    void BeginFrame();
    void EndFrame() {}

    /// Both add pixels x count to the current frame, in total and under the emitter's name.
    void AddFillrate(const Name& name, float pixels, uint32_t count) { m_Fillrate.Add(name, pixels, count); }
    void AddSourcePixels(const Name& name, float pixels, uint32_t count) { m_SourcePixels.Add(name, pixels, count); }

    /// Per frame over the whole history, the current frame included.
    float GetAverageFillrate() const { return m_Fillrate.GetAverage(); }
    float GetAverageSourcePixels() const { return m_SourcePixels.GetAverage(); }

    /// Writes each emitter's averages into a file in the temporary folder and logs its path.
    bool DumpToFile() const;

private:
    /// One quantity per frame, in total and per emitter.
    class Meter
    {
    public:
        Meter() = default;
        Meter(const Meter&) = delete;
        Meter& operator=(const Meter&) = delete;

        void BeginFrame();
        void Add(const Name& name, float pixels, uint32_t count);
        float GetAverage() const { return Average(m_Total); }
        /// A line per emitter, smallest average first.
        std::string FormatAverages() const;

    private:
        using History = std::array<float, kHistoryFrames>; ///< The current frame first.

        static float Average(const History& history);

        History m_Total{};
        std::map<Name, History> m_ByName;
        /// An emitter reports all its particles in a row, so most calls need no lookup.
        std::map<Name, History>::iterator m_LastUsed = m_ByName.end();
    };

    Meter m_Fillrate;
    Meter m_SourcePixels;
};

} // namespace nf::graphics
