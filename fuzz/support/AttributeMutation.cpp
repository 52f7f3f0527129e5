/*
 * Replaces the text between an attribute's double quotes on a copy, which goes back into the
 * buffer only when it fits, so that after a refusal the caller still has its input unchanged.
 */
#include "fuzz/support/AttributeMutation.h"

#include "engine/core/Bytes.h"

#include <random>
#include <string>

namespace nf::fuzz
{
namespace
{

constexpr std::string_view kValueStart = "=\"";

// clang-format off
constexpr std::string_view kExtremeValues[] = {
    "", "true", "false", "&#0;",
    "0", "1", "-1", "33", "255", "256", "32767", "-32768", "65535", "1000000", "2147483647", "-2147483648", "4294967296",
    "0.001", "1e-45", "1e38", "-1e38", "1e99", "nan", "inf",
    "2147483647 2147483647 2147483647 2147483647", "-32768 32767 32767 -32768",
};
// clang-format on

} // namespace

std::optional<size_t> MutateAttribute(std::span<uint8_t> buffer, size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string document(AsText(buffer.first(size)));
    // The added one keeps an empty document from dividing by zero. The search runs to the end and
    // does not wrap round.
    const size_t found = document.find(kValueStart, random() % (size + 1));
    if (found == document.npos)
        return std::nullopt;

    const size_t start = found + kValueStart.size();
    // In x="12" the match is at 1, the value starts at 3 and its closing quote is at 5, so two
    // characters go. With no closing quote the count is huge and replace stops at the end of the
    // document.
    document.replace(start, document.find('"', start) - start, kExtremeValues[random() % std::size(kExtremeValues)]);
    if (document.size() > buffer.size())
        return std::nullopt;
    std::copy(document.begin(), document.end(), buffer.begin());
    return document.size();
}

} // namespace nf::fuzz
