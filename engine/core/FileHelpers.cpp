/*
 * Gives loose-file access on top of stdio and the platform layer. Paths in UTF-16 are converted to
 * UTF-8 first, and the wide functions then hand over to the narrow ones or straight to the
 * platform.
 */
#include "engine/core/FileHelpers.h"

#include "engine/core/Bytes.h"
#include "engine/core/Path.h"
#include "engine/core/TextConversion.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"

namespace nf::core
{

FilePtr OpenFile(std::string_view path, const char* mode)
{
    // fopen needs a closing NUL, which a string_view does not promise.
    return FilePtr(std::fopen(std::string(path).c_str(), mode));
}

FilePtr OpenFileW(std::u16string_view path, std::u16string_view mode)
{
    return OpenFile(WideToUtf8(path), WideToUtf8(mode).c_str());
}

bool SaveFileW(std::u16string_view path, std::span<const uint8_t> bytes)
{
    const std::string_view pieces[] = {AsText(bytes)};
    return platform::ReplaceFile(WideToUtf8(path), pieces);
}

bool CopyFileOverwrite(std::u16string_view source, std::u16string_view destination)
{
    const FilePtr file = OpenFileW(source, u"rb");
    if (!file)
        return false;
    // The source is read whole before the destination is touched, so a failed read leaves the old
    // file alone.
    std::string content;
    char block[BUFSIZ];
    while (const size_t size = std::fread(block, 1, sizeof(block), file.get()))
        content.append(block, size);
    // fread returns 0 at the end and on an error alike; ferror tells them apart.
    return !std::ferror(file.get()) && SaveFileW(destination, AsBytes(content));
}

bool RemoveFile(std::u16string_view path)
{
    return platform::RemoveFile(WideToUtf8(path));
}

int FileAccess(std::string_view path, int mode)
{
    return platform::CanAccess(std::string(path), mode) ? 0 : -1;
}

int FileAccessW(std::u16string_view path, int mode)
{
    return FileAccess(WideToUtf8(path), mode);
}

bool PathExists(std::u16string_view path)
{
    return FileAccessW(path, AccessExists) == 0;
}

bool FileExists(std::u16string_view path)
{
    return PathExists(path);
}

bool GetWorkingDirectory(std::u16string& path)
{
    path = Utf8ToWide(platform::GetWorkingFolder());
    // An empty path is how failure shows.
    return !path.empty();
}

bool SetWorkingDirectory(std::u16string_view path)
{
    return platform::SetWorkingFolder(WideToUtf8(path));
}

bool CreateDirectoryTree(std::u16string_view path)
{
    return platform::CreateFolders(WideToUtf8(path));
}

void FindFiles(std::vector<std::u16string>& list, std::u16string_view pattern)
{
    const std::string path = WithForwardSlashes(WideToUtf8(pattern));
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (const platform::FolderEntry& entry : platform::ListFolder(folder + ".", path.substr(folder.size())))
        list.push_back(Utf8ToWide(folder + entry.Name));
}

void ListFiles(std::vector<std::u16string>& list, std::u16string_view pattern)
{
    FindFiles(list, pattern);
}

void EnumerateFiles(std::string_view directory, const std::function<void(const std::string& path)>& callback)
{
    // back() below needs a text that is not empty.
    if (directory.empty())
        return;
    std::string folder = WithForwardSlashes(directory);
    if (folder.back() != '/')
        folder += '/';
    for (const platform::FolderEntry& entry : platform::ListFolder(folder, "*.*"))
    {
        if (!entry.IsFolder)
            callback(folder + entry.Name);
    }
}

} // namespace nf::core
