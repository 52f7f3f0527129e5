#pragma once

#include <filesystem>

namespace nf::test
{

/// Copies the sample game's content, without the program that `make run` puts beside it.
inline void CopySampleTo(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const fs::path& entry : fs::directory_iterator(NF_SAMPLE_FOLDER))
    {
        if (entry.filename() != fs::path(NF_GAME_PROGRAM).filename())
            fs::copy(entry, folder / entry.filename(), fs::copy_options::recursive);
    }
}

} // namespace nf::test
