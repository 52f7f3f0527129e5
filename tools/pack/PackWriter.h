#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nf::tools
{

/// Builds a resource pack in the layout of engine/core/PackFormat.h. Equal input gives an equal pack.
class CPackWriter
{
public:
    /// False when the name is empty, too long or taken, or when the pack would reach 4 GiB; see GetError.
    bool Add(std::string_view name, std::span<const uint8_t> data);
    bool Add(std::string_view name, std::string_view text);
    /// Adds every file below a folder under its path relative to that folder, except the file `skippedPath`.
    bool AddFolder(const std::string& folder, const std::string& skippedPath = {});

    std::vector<uint8_t> Build() const;
    bool Save(const std::string& path);

    size_t GetFileCount() const { return m_Files.size(); }
    /// Why the last failing call failed.
    const std::string& GetError() const { return m_Error; }

private:
    bool AddFile(std::string_view name, const std::string& path);
    bool Fail(std::string_view subject, std::string_view problem);

    std::map<std::string, std::vector<uint8_t>, std::less<>> m_Files;
    uint64_t m_ContentSize = 0; ///< Of the directory and the padded data blocks.
    std::string m_Error;
};

} // namespace nf::tools
