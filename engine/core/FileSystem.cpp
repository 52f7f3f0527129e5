/*
 * Looks up content files in the mounted packs first and on the disk second, and hands out their
 * bytes as plain pointers or as a CFileBlock. The single instance is made on first use, with the
 * user's language and the main pack. ReleaseFile and GetFileSize work out from the pointer alone
 * whether a pack or a mapped file is behind it. Names bound for the disk pass MayLookOnDisk first;
 * names looked up in packs do not.
 */
#include "engine/core/FileSystem.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/MappedFiles.h"
#include "engine/core/PackFormat.h"
#include "platform/system/Language.h"

#include <algorithm>

namespace nf::core
{
namespace
{

constexpr std::string_view kMainPackName = "game.pack";

CFileSystem* g_FileSystem = nullptr;

std::string ChooseLanguage()
{
    const std::optional<std::string> language = platform::GetCurrentUserPreferredLanguage();
    if (language)
        LogInfo("gamepack", "User preferred language: %s", language->c_str());
    else
        LogInfo("gamepack", "GetCurrentUserPreferredLanguage() returned false");
    // An empty language turns the lookup of localized loose files off.
    return language.value_or("");
}

/// Names come from content files, which must not reach outside the game's folder.
bool MayLookOnDisk(std::string_view path)
{
    if (path.empty())
        return false;
    if (IsSafeContentPath(path))
        return true;
    LogWarning("gamepack", "Refused a path outside the game's folder: %s", std::string(path).c_str());
    return false;
}

bool LooseFileExists(std::string_view path)
{
    return FileAccess(path, AccessExists) == 0;
}

} // namespace

bool IsSafeContentPath(std::string_view path)
{
    constexpr std::string_view kSeparators = "/\\";
    // A leading separator would start at the root of the disk, and a NUL would make C functions
    // open a shorter path than the one checked here.
    if (path.find_first_of(kSeparators) == 0 || path.find('\0') != path.npos)
        return false;
    for (size_t start = 0; start < path.size();)
    {
        // Each piece between separators is compared whole: "a/../b" is refused at its second
        // piece, while "a..b" passes. For the last piece find_first_of gives npos, which min turns
        // into the length.
        const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

CFileSystem& CFileSystem::Instance()
{
    return *CreateInstance();
}

CFileSystem* CFileSystem::CreateInstance()
{
    if (!g_FileSystem)
    {
        g_FileSystem = new CFileSystem(ChooseLanguage());
        // The result is not needed: without the main pack, files still come from the disk.
        g_FileSystem->MountPack(kMainPackName);
    }
    return g_FileSystem;
}

void CFileSystem::DestroyInstance()
{
    delete g_FileSystem;
    g_FileSystem = nullptr;
}

CFileSystem::CFileSystem(std::string_view language) : m_Language(language) {}

CFileBlock CFileSystem::Read(std::string_view path) const
{
    uint32_t size = 0;
    const auto* data = static_cast<const uint8_t*>(ReadFile(path, &size));
    return data ? CFileBlock(*this, {data, size}) : CFileBlock();
}

const void* CFileSystem::ReadFile(std::string_view path, uint32_t* size) const
{
    // The first pack that has the path wins, and any pack wins over a loose file.
    for (const auto& [name, pack] : m_Packs)
        if (const void* data = pack->Find(path, size))
            return data;
    return MapLooseFile(path, size);
}

bool CFileSystem::ReleaseFile(const void* data) const
{
    // Nothing is undone for bytes owned by a pack; only a mapped file is unmapped.
    return FindPackOwning(data) || UnmapFile(data);
}

uint32_t CFileSystem::GetFileSize(const void* data) const
{
    const CPack* pack = FindPackOwning(data);
    return pack ? pack->GetBlockSize(data) : GetMappedFileSize(data);
}

bool CFileSystem::FileExists(std::string_view path) const
{
    return FindPackHolding(path) || (MayLookOnDisk(path) && (HasLooseLocalizedFile(path) || LooseFileExists(path)));
}

bool CFileSystem::HasLocalizedFile(std::string_view path) const
{
    const auto holdsIt = [path](const auto& mounted) { return mounted.second->ContainsLocalized(path); };
    return std::any_of(m_Packs.begin(), m_Packs.end(), holdsIt) || (MayLookOnDisk(path) && HasLooseLocalizedFile(path));
}

int64_t CFileSystem::GetFileLocation(std::string_view path, uint32_t* size) const
{
    const CPack* pack = FindPackHolding(path);
    // -1 also stands for a file that lies only on the disk.
    return pack ? pack->GetLocation(path, size) : -1;
}

FilePtr CFileSystem::OpenFileStream(std::string_view path, uint32_t* offset, uint32_t* size) const
{
    const CPack* pack = FindPackHolding(path);
    return pack ? pack->OpenStream(path, offset, size) : nullptr;
}

void CFileSystem::EnumerateFiles(std::string_view prefix, const FileNameCallback& callback) const
{
    // Loose files are listed only while no pack is mounted.
    if (m_Packs.empty() && MayLookOnDisk(prefix))
        core::EnumerateFiles(prefix, callback);
    for (const auto& [name, pack] : m_Packs)
        pack->Enumerate(prefix, callback);
}

bool CFileSystem::MountPack(std::string_view fileName)
{
    if (IsPackMounted(fileName))
        return true;
    auto pack = std::make_unique<CPack>(fileName, m_Language);
    if (!pack->IsOpen())
        return false;
    if (m_Prefetch)
        pack->StartPrefetch();
    m_Packs.emplace(fileName, std::move(pack));
    return true;
}

void CFileSystem::UnmountPack(std::string_view fileName)
{
    // Destroys the pack. From then on FindPackOwning no longer recognises pointers into it, so
    // give its blocks back first.
    m_Packs.erase(std::string(fileName));
}

void CFileSystem::UnmountAll()
{
    m_Packs.clear();
}

bool CFileSystem::IsPackMounted(std::string_view fileName) const
{
    return m_Packs.contains(fileName);
}

void CFileSystem::EnablePrefetch()
{
    // The flag covers packs mounted later, the loop those mounted already.
    m_Prefetch = true;
    for (const auto& [name, pack] : m_Packs)
        pack->StartPrefetch();
}

const CPack* CFileSystem::FindPackHolding(std::string_view path) const
{
    for (const auto& [name, pack] : m_Packs)
        if (pack->Contains(path))
            return pack.get();
    return nullptr;
}

const CPack* CFileSystem::FindPackOwning(const void* data) const
{
    for (const auto& [name, pack] : m_Packs)
        if (pack->OwnsPointer(data))
            return pack.get();
    return nullptr;
}

const void* CFileSystem::MapLooseFile(std::string_view path, uint32_t* size) const
{
    if (!MayLookOnDisk(path))
        return nullptr;
    // The localized copy comes first; the plain path is tried when there is no language or no such
    // copy.
    const void* localized = m_Language.empty() ? nullptr : MapFile(pack::MakeLocalizedPath(m_Language, path), size);
    return localized ? localized : MapFile(path, size);
}

bool CFileSystem::HasLooseLocalizedFile(std::string_view path) const
{
    return !m_Language.empty() && LooseFileExists(pack::MakeLocalizedPath(m_Language, path));
}

} // namespace nf::core
