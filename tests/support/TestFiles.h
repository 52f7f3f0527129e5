#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Fixture files. Relative paths lie in the test's own working folder.
namespace nf::test
{

/// Writes a file, creating its folders; a failure fails the test.
void WriteFile(const std::string& path, std::string_view text);
void WriteFile(const std::string& path, std::span<const uint8_t> bytes);

/// The file's bytes; a missing file fails the test.
std::string ReadFile(const std::string& path);

/// How often the text holds the needle, counting without overlaps.
size_t CountOccurrences(std::string_view text, std::string_view needle);

#ifdef NF_SAMPLE_FOLDER
/// The number of scenes the sample's quest declares: the sample grows, and the tests that walk it follow.
inline size_t CountSampleScenes()
{
    return CountOccurrences(ReadFile(NF_SAMPLE_FOLDER "/properties/quest.xml"), "<scene id=");
}
#endif

} // namespace nf::test
