#pragma once

#include "engine/core/FileBlock.h"
#include "engine/core/Pack.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace nf::core
{

/// Whether a path stays inside the folder it starts from: it is relative and has no ".." component.
bool IsSafeContentPath(std::string_view path);

/// Finds content files in the mounted packs and on disk, a file of the user's language before the plain one.
///
/// Paths are relative, use '/' and are case-sensitive; one that is absolute or has a ".." component is never looked up
/// on disk. Packs are mounted on the main thread; while none is being mounted or unmounted, any thread may read.
class CFileSystem
{
public:
    /// The program's file system. The first call picks the interface language and mounts "game.pack".
    static CFileSystem& Instance();
    static CFileSystem* CreateInstance();
    /// Unmounts every pack; all blocks must have been released.
    static void DestroyInstance();

    /// A file system with no pack mounted; an empty `language` means no overlay.
    explicit CFileSystem(std::string_view language = {});
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    /// The whole file, released when the block goes out of scope; the block tests false when there is no such file.
    CFileBlock Read(std::string_view path) const;
    /// The whole file, valid until ReleaseFile; null when there is none. An empty loose file reads as missing.
    const void* ReadFile(std::string_view path, uint32_t* size = nullptr) const;
    /// False when `data` did not come from ReadFile.
    bool ReleaseFile(const void* data) const;
    /// The size of a block from ReadFile, 0 for any other pointer.
    uint32_t GetFileSize(const void* data) const;

    bool FileExists(std::string_view path) const;
    /// Whether the language overlay, packed or loose, has its own version of the file.
    bool HasLocalizedFile(std::string_view path) const;

    /// Where the file's data starts inside its pack file, -1 when no pack holds it.
    int64_t GetFileLocation(std::string_view path, uint32_t* size = nullptr) const;
    /// A stream on the pack file that holds the file, positioned at `*offset`; null when no pack holds it.
    FilePtr OpenFileStream(std::string_view path, uint32_t* offset, uint32_t* size) const;

    /// Reports the packed files whose names start with `prefix` or, with no pack mounted, the files of that folder.
    void EnumerateFiles(std::string_view prefix, const FileNameCallback& callback) const;

    /// False when the pack is missing or damaged. Packs are searched in the order of their names.
    bool MountPack(std::string_view fileName);
    void UnmountPack(std::string_view fileName);
    void UnmountAll();
    bool IsPackMounted(std::string_view fileName) const;
    /// Pages in the packs mounted now and later, in the background.
    void EnablePrefetch();

    /// The language of the overlay, empty when there is none.
    const std::string& GetLanguage() const { return m_Language; }

private:
    const CPack* FindPackHolding(std::string_view path) const;
    const CPack* FindPackOwning(const void* data) const;
    const void* MapLooseFile(std::string_view path, uint32_t* size) const;
    bool HasLooseLocalizedFile(std::string_view path) const;

    std::map<std::string, std::unique_ptr<CPack>, std::less<>> m_Packs;
    std::string m_Language;
    bool m_Prefetch = false;
};

} // namespace nf::core
