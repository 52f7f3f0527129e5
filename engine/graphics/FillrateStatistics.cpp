/*
 * Keeps a 32-frame history of pixel counts, in total and per emitter name, and writes the averages
 * as a text report. BeginFrame opens a new slot in both meters, and whatever is added until the
 * next BeginFrame accumulates there.
 */
#include "engine/graphics/FillrateStatistics.h"

#include "engine/core/Bytes.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "platform/system/Folders.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace nf::graphics
{
namespace
{

constexpr const char* kReportFileName = "/nf_particles_workload_stat.txt";
constexpr size_t kNameColumnWidth = 30;

/// Pads by characters; printf would count bytes.
std::string AlignRight(std::string_view name)
{
    // The limit keeps the subtraction below from wrapping: a 5-character name gets 25 spaces, and
    // one of 30 or more gets none and is written in full.
    const size_t length = std::min(core::Utf8ToWide(name).size(), kNameColumnWidth);
    return std::string(kNameColumnWidth - length, ' ').append(name);
}

} // namespace

CFillrateStatistics& CFillrateStatistics::Instance()
{
    static CFillrateStatistics instance;
    return instance;
}

void CFillrateStatistics::BeginFrame()
{
    m_Fillrate.BeginFrame();
    m_SourcePixels.BeginFrame();
}

bool CFillrateStatistics::DumpToFile() const
{
    const std::string path = platform::GetTemporaryFolder() + kReportFileName;
    const std::string report = "==== Fillrate statistics ===\n" + m_Fillrate.FormatAverages() +
                               "\n==== Source pixels usage statistics ===\n" + m_SourcePixels.FormatAverages();
    if (!core::SaveFileW(core::Utf8ToWide(path), AsBytes(report)))
        return false;

    core::LogInfo("graphics", "fill-rate report written to %s", path.c_str());
    return true;
}

void CFillrateStatistics::Meter::BeginFrame()
{
    const auto advance = [](History& history) {
        // Drops the oldest frame and frees slot 0 for the new one. An emitter that stops reporting
        // falls to an average of 0 after 32 frames but keeps its entry.
        std::shift_right(history.begin(), history.end(), 1);
        history[0] = 0;
    };
    advance(m_Total);
    for (auto& [name, history] : m_ByName)
        advance(history);
}

void CFillrateStatistics::Meter::Add(const Name& name, float pixels, uint32_t count)
{
    // The kept iterator stays valid because std::map insertions do not move entries and nothing
    // here erases any. A new name starts with a history of zeros.
    if (m_LastUsed == m_ByName.end() || m_LastUsed->first != name)
        m_LastUsed = m_ByName.try_emplace(name).first;

    const float amount = pixels * static_cast<float>(count);
    m_Total[0] += amount;
    m_LastUsed->second[0] += amount;
}

std::string CFillrateStatistics::Meter::FormatAverages() const
{
    std::vector<std::pair<float, std::string_view>> averages;
    for (const auto& [name, history] : m_ByName)
        averages.emplace_back(Average(history), name.GetView());
    // The stable sort leaves emitters with equal averages in the map's name order.
    std::stable_sort(averages.begin(), averages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string lines;
    for (const auto& [average, name] : averages)
        lines += core::FormatText("%s - %.0f\n", AlignRight(name).c_str(), average);
    return lines;
}

float CFillrateStatistics::Meter::Average(const History& history)
{
    // Divides by the full history even before it has filled up: a single frame of 3200 pixels
    // gives 100.
    return std::accumulate(history.begin(), history.end(), 0.0f) / kHistoryFrames;
}

} // namespace nf::graphics
