#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nf::platform
{

/// The folder under which programs keep this user's data ($XDG_DATA_HOME or ~/.local/share); empty when unknown.
std::string GetApplicationDataFolder();

/// The folder for temporary files.
std::string GetTemporaryFolder();

/// The folder that holds the running program; empty when unknown.
std::string GetExecutableFolder();

/// Empty when unknown.
std::string GetWorkingFolder();
bool SetWorkingFolder(const std::string& path);

/// Creates the folder and its missing parents, each flushed into its parent (`FlushFolder`). True when the folder
/// exists afterwards and every folder made was flushed.
bool CreateFolders(const std::string& path);

struct FolderEntry
{
    std::string Name;
    bool IsFolder = false;
};

/// The entries of a folder whose names match the pattern, without "." and "..", sorted without regard to case.
std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view pattern);

/// Wildcard match that ignores ASCII case: '*' is any run of characters, '?' is one, and a final ".*" also matches a
/// name without an extension.
bool MatchesPattern(std::string_view name, std::string_view pattern);

} // namespace nf::platform
