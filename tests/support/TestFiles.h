#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

/// The minigames that the sample's quest names in its blocks, each once: tests that run the quest without the
/// game's own minigames stand something in for them.
inline std::vector<std::string> ListSampleMinigames()
{
    const std::string quest = ReadFile(NF_SAMPLE_FOLDER "/properties/quest.xml");
    constexpr std::string_view kKey = " minigame=\"";
    std::vector<std::string> names;
    for (size_t at = quest.find(kKey); at != std::string::npos; at = quest.find(kKey, at + 1))
    {
        const size_t start = at + kKey.size();
        std::string name = quest.substr(start, quest.find('"', start) - start);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}
#endif

} // namespace nf::test
