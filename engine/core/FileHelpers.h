#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Loose files and folders. Relative paths start at the working directory.
namespace nf::core
{

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

/// Takes the modes of fopen; null when the file cannot be opened.
FilePtr OpenFile(std::string_view path, const char* mode);
FilePtr OpenFileW(std::u16string_view path, std::u16string_view mode);

/// Writes a whole file, all or nothing: after a failure or a power cut the previous content is still there.
bool SaveFileW(std::u16string_view path, std::span<const uint8_t> bytes);

/// Copies a file over an existing one, all or nothing.
bool CopyFileOverwrite(std::u16string_view source, std::u16string_view destination);

bool RemoveFile(std::u16string_view path);

enum FileAccessMode
{
    AccessExists = 0,
    AccessWrite = 2,
    AccessRead = 4,
};

/// 0 when the path exists and allows the access (`FileAccessMode` bits), otherwise -1.
int FileAccess(std::string_view path, int mode);
int FileAccessW(std::u16string_view path, int mode);

/// Whether a file or folder of that path exists.
bool PathExists(std::u16string_view path);
bool FileExists(std::u16string_view path);

bool GetWorkingDirectory(std::u16string& path);
bool SetWorkingDirectory(std::u16string_view path);

/// Creates every missing folder of the path. True when the folder exists afterwards.
bool CreateDirectoryTree(std::u16string_view path);

/// Appends the path of every file and folder that matches the pattern, sorted by name. The last component may hold
/// '*' and '?' and matches without regard to case; "*.*" matches every name.
void FindFiles(std::vector<std::u16string>& list, std::u16string_view pattern);
void ListFiles(std::vector<std::u16string>& list, std::u16string_view pattern);

/// Calls back with the path of every entry of the directory that is not a directory itself.
void EnumerateFiles(std::string_view directory, const std::function<void(const std::string& path)>& callback);

} // namespace nf::core
