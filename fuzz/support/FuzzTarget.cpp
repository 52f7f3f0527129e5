#include "fuzz/support/FuzzTarget.h"

#include <numeric>

namespace nf::fuzz
{
namespace
{

/// libFuzzer clears these before each input and takes them for coverage afterwards.
[[gnu::section("__libfuzzer_extra_counters"), gnu::used]] alignas(8) uint8_t g_Outcomes[4096];

} // namespace

void Touch(ByteSpan bytes)
{
    [[maybe_unused]] const volatile unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0u);
}

void NoteOutcome(std::string_view outcome)
{
    g_Outcomes[std::hash<std::string_view>()(outcome) % std::size(g_Outcomes)] = 1;
}

} // namespace nf::fuzz
