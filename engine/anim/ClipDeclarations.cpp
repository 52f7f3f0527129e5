/*
 * Keeps one byte image of compiled clips and answers name lookups straight from it with a binary
 * search. Load takes the image from the binary file when that can be read, and otherwise compiles
 * XML through ClipsLoader into memory, while LoadImage accepts ready bytes. The image lives either
 * in the file block or in the vector, and both loaders release the two before filling one.
 * Declarations handed out are views into that storage, so a reload invalidates those obtained
 * earlier.
 */
#include "engine/anim/ClipDeclarations.h"

#include "engine/anim/ClipsLoader.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MappedFiles.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TextConversion.h"

namespace nf::misc
{
namespace
{

constexpr const char* kBinaryPath = "properties/clips.bindump";
constexpr const char* kXmlPath = "properties/clips.xml";
constexpr std::u16string_view kClipFilesPattern = u"clips/*.xml";

// The comparison is exact, so each name appears with both separators.
bool IsSkippedClipFile(std::string_view path)
{
    return path == "clips/groups.xml" || path == "clips\\groups.xml" || path == "clips/state.xml" ||
           path == "clips\\state.xml";
}

/// Compiles one loose file; false when it cannot be opened or is empty.
bool CompileFile(ClipsLoader& loader, std::string_view path)
{
    uint32_t size = 0;
    const void* view = core::MapFile(path, &size);
    if (!view)
        return false;
    if (size > 0)
        loader.Compile({static_cast<const char*>(view), size});
    // The view must stay mapped until Compile has returned. The result below depends on the size
    // alone, not on what Compile made of the text.
    core::UnmapFile(view);
    return size > 0;
}

} // namespace

CClipDeclarations& CClipDeclarations::Instance()
{
    static auto* instance = new CClipDeclarations;
    return *instance;
}

bool CClipDeclarations::Load()
{
    Release();
    // Being readable decides the branch, not being valid: a file that LoadBinary rejects does not
    // lead to the XML.
    if (core::CFileBlock file = core::CFileSystem::Instance().Read(kBinaryPath))
        LoadBinary(std::move(file));
    else
        CompileXml();
    core::LogInfo("anim", "Clips loaded");
    return true;
}

bool CClipDeclarations::LoadImage(std::vector<uint8_t> image)
{
    // Released before the check, so a rejected image also costs the one held until now.
    Release();
    if (!IsValidClipImage(image))
        return false;
    m_Compiled = std::move(image);
    return true;
}

ClipDeclaration CClipDeclarations::Find(std::string_view name) const
{
    const ByteSpan image = GetImage();
    if (image.empty())
        return {};
    // The image was checked when it was taken: the index is sorted and every entry points at a whole declaration.
    const auto count = LoadLE<uint32_t>(image.data() + 4);
    // The count lies at byte 4 and the index starts at byte 8. An entry is a name record followed
    // by a 32-bit offset from the start of the image.
    const ByteSpan index = image.subspan(8, kClipIndexEntrySize * count);
    size_t low = 0;
    size_t high = count;
    // The range excludes high. With five entries and the name at index 3, middle goes 2, 4, 3.
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const ByteSpan entry = index.subspan(kClipIndexEntrySize * middle, kClipIndexEntrySize);
        const std::string_view entryName = *ViewStoredString(entry.first(Name::kRecordSize));
        const int order = entryName.compare(name);
        if (order == 0)
        {
            const auto offset = LoadLE<uint32_t>(entry.data() + Name::kRecordSize);
            // A declaration begins with its own size, which bounds the view handed out.
            return ClipDeclaration(image.subspan(offset, LoadLE<uint32_t>(image.data() + offset)));
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return {};
}

bool CClipDeclarations::WriteBinary() const
{
    // An image taken by LoadImage sits in the same vector and is written too.
    return !m_Compiled.empty() && core::SaveFileW(core::Utf8ToWide(kBinaryPath), m_Compiled);
}

ByteSpan CClipDeclarations::GetImage() const
{
    return m_File ? m_File.GetBytes() : ByteSpan(m_Compiled);
}

void CClipDeclarations::Release()
{
    m_File.Reset();
    m_Compiled.clear();
}

void CClipDeclarations::LoadBinary(core::CFileBlock file)
{
    const ByteSpan bytes = file.GetBytes();
    if (IsValidClipImage(bytes))
    {
        m_File = std::move(file);
        return;
    }
    // A file too short to hold the version byte is reported as version 0.
    const int version = bytes.size() >= 4 ? bytes[3] : 0;
    core::ShowMessageBoxFormat("Error",
                               "'%s' has wrong format version or is corrupted.\nSupported format: %i, format in "
                               "bindump: %i",
                               kBinaryPath, kClipFormatVersion, version);
}

void CClipDeclarations::CompileXml()
{
    ClipsLoader loader;
    // The folder is read whenever the single file has nothing to give, as the particles' folder is.
    if (CompileFile(loader, kXmlPath))
        core::LogDetail("anim", "Loaded clip: '%s'", kXmlPath);
    else
    {
        std::vector<std::u16string> files;
        core::ListFiles(files, kClipFilesPattern);
        core::LogDetail("anim", "Found %i clips", static_cast<int>(files.size()));
        for (const std::u16string& file : files)
        {
            const std::string path = core::WideToUtf8(file);
            if (IsSkippedClipFile(path))
                continue;
            if (CompileFile(loader, path))
                core::LogDetail("anim", "Loaded clip: '%s'", path.c_str());
            else
                core::LogError("anim", "Can't load clip: '%s'", path.c_str());
        }
    }
    // Built once after the last file, so that a single index covers the clips gathered in the
    // loader.
    m_Compiled = ClipsLoader::BuildImage(loader.GetClips());
}

} // namespace nf::misc
