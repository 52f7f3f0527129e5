// The XML reader against a plain pass over the same bytes and against pugixml. Goal: at least as fast as pugixml.

#include "engine/core/XmlReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace
{

using nf::core::XmlElementFrame;
using nf::core::XmlSpan;

/// About 4 MB of dialogs.
const std::string& GetDocument()
{
    // Built once, on the first call. Run asks for it before its timing loop, so the construction
    // is not measured.
    static const std::string document = [] {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GUI>\n";
        // The size is tested before each block, so the last block may carry the text past
        // 4,000,000 bytes. The counter gives each window its own id.
        for (int i = 0; text.size() < 4'000'000; ++i)
        {
            text += "  <!-- A dialog -->\n  <window id=\"dialog_" + std::to_string(i) + R"(" window_template="dialog">
    <vbox flex="1" pack="center" align="stretch" left="12" top="12" right="12" bottom="12">
      <label id="title" label_template="caption" text="$1042" color="#255 240 220 180"/>
      <hbox>
        <button id="ok" button_template="wide_button" text="Save &amp; quit" width="180" height="48"/>
        <spacer flex="1"/>
        <checkbox id="full_screen" checkbox_template="default" tooltip="Plein écran"/>
      </hbox>
      <line>Search the room for everything on the list.</line>
    </vbox>
  </window>
)";
        }
        return text + "</GUI>\n";
    }();
    return document;
}

void Run(benchmark::State& state, size_t (*pass)(const std::string& document))
{
    // Keep freed memory in the process, or page faults rather than parsing make up most of pugixml's time.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // 1 << 24 is 16 MiB. Smaller blocks, such as a buffer for the 4 MB document, then come from
    // the heap that the trim threshold keeps, not from mappings that are returned on each free.
    mallopt(M_MMAP_THRESHOLD, 1 << 24);

    const std::string& document = GetDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(pass(document));
    // Bytes over all the iterations, so that the three benchmarks report comparable throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}

size_t CountTags(const std::string& document)
{
    size_t count = 0;
    const char* const end = document.data() + document.size();
    // The increment steps past the '<' just found. If that was the last byte, the next search has
    // length 0, finds nothing and ends the loop.
    for (const char* at = document.data(); (at = static_cast<const char*>(std::memchr(at, '<', end - at))); ++at)
        ++count;
    return count;
}

size_t ParseWithEngine(const std::string& document)
{
    size_t count = 0;
    const auto onElement = [](void* user, XmlElementFrame*, int) { ++*static_cast<size_t*>(user); };
    const auto onAttribute = [](void* user, XmlElementFrame*, int, XmlSpan, XmlSpan value, bool) {
        *static_cast<size_t*>(user) += value.Length;
    };
    const auto onText = [](void* user, XmlElementFrame* frames, int index, bool) {
        *static_cast<size_t*>(user) += frames[index].TextLength;
    };
    // The counter travels through the reader as the user pointer. The callbacks add lengths and
    // element counts to it, so the result depends on what was parsed.
    nf::core::ParseXml(document.data(), document.size(), &count, onElement, onAttribute, onElement, onElement, onText);
    return count;
}

size_t ParseWithPugixml(const std::string& document)
{
    // The tree is built and destroyed within the pass, so both are part of the measured time.
    pugi::xml_document tree;
    return tree.load_buffer(document.data(), document.size()).status;
}

BENCHMARK_CAPTURE(Run, memchr, CountTags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, ParseXml, ParseWithEngine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, pugixml, ParseWithPugixml)->Unit(benchmark::kMillisecond);

} // namespace
