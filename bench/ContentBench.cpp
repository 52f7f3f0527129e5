/*
 * Times two content tasks, each beside a library peer: finding names in a pack of ten thousand
 * files against std::set, and parsing a generated GUI document against pugixml. Both benchmarks of
 * a pair build the same input with the same helper, before the timed loop, so that only the lookup
 * or the parse is measured. The lookups walk the names in the order they were made and wrap round
 * at the end.
 */
#include "engine/core/Log.h"
#include "engine/core/Pack.h"
#include "engine/core/Settings.h"
#include "tools/pack/PackWriter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <set>

namespace
{

// Also the length of one lookup round: the index wraps after this many iterations.
constexpr int kFileCount = 10000;
constexpr int kWidgetCount = 2000;

// The running number keeps each name unique while the folders repeat every 40 files: file 85
// becomes scenes/level5/object85.png.
std::vector<std::string> MakeFileNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < kFileCount; ++i)
        names.push_back("scenes/level" + std::to_string(i % 40) + "/object" + std::to_string(i) + ".png");
    return names;
}

std::string MakeGuiDocument()
{
    std::string document = R"(<?xml version="1.0" encoding="utf-8"?><gui>)";
    for (int i = 0; i < kWidgetCount; ++i)
    {
        const std::string number = std::to_string(i);
        document += "<named_object name='button" + number + "'><button x='" + number +
                    "' y='40' width='120' height='32' button_template='menu' text='$" + number + "'/></named_object>";
    }
    return document + "</gui>";
}

/// The slowest way to a file: the overlay is searched first and does not have it.
void PackLookup(benchmark::State& state)
{
    const std::vector<std::string> names = MakeFileNames();
    nf::tools::CPackWriter writer;
    writer.Add("!langs/de/properties/strings.xml", "overlay");
    for (const std::string& name : names)
        writer.Add(name, "data");
    const std::vector<uint8_t> image = writer.Build();
    const nf::core::CPack pack(image, "de");

    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pack.Find(names[next++ % names.size()], nullptr));
}
BENCHMARK(PackLookup);

void PackLookupPeerStdSet(benchmark::State& state)
{
    const std::vector<std::string> names = MakeFileNames();
    const std::set<std::string> directory(names.begin(), names.end());

    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(directory.find(names[next++ % names.size()]));
}
BENCHMARK(PackLookupPeerStdSet);

void SettingsLoad(benchmark::State& state)
{
    const std::string document = MakeGuiDocument();
    nf::core::CLog::Instance().SetQuiet(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(nf::core::CSettings().ParseXml(document));
    // Lets the library report bytes per second, which compares directly with the peer's figure for
    // the same document.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
}
BENCHMARK(SettingsLoad);

void SettingsLoadPeerPugixml(benchmark::State& state)
{
    const std::string document = MakeGuiDocument();
    // A fresh document per pass, as with the settings above, so building and freeing the tree
    // count on both sides.
    for (auto _ : state)
        benchmark::DoNotOptimize(pugi::xml_document().load_buffer(document.data(), document.size()).status);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
}
BENCHMARK(SettingsLoadPeerPugixml);

} // namespace
