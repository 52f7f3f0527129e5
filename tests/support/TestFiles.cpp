/*
 * Reads and writes fixture files as raw bytes and reports failures as test failures without ending
 * the test.
 */
#include "tests/support/TestFiles.h"

#include "engine/core/Bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace nf::test
{

void WriteFile(const std::string& path, std::string_view text)
{
    // A bare file name has an empty parent path, which may give an error here; a folder that is
    // really missing shows when the file fails to open.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream file(path, std::ios::binary);
    // Flushing brings write errors out before the check below.
    file << text << std::flush;
    EXPECT_TRUE(file) << "cannot write " << path;
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes)
{
    WriteFile(path, AsText(bytes));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(file), {}};
}

size_t CountOccurrences(std::string_view text, std::string_view needle)
{
    size_t count = 0;
    // Resumes after the whole match, so "aaa" holds "aa" once. An empty needle counts as zero;
    // without that check the loop would not advance.
    for (size_t at = text.find(needle); !needle.empty() && at != std::string_view::npos;
         at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

} // namespace nf::test
