/*
 * Turns font declarations into fonts and keeps the compiled data of each properties file in a
 * cache. LoadResource finds the image first and then asks LoadData, which tries the cache, the
 * ".bindump" twin and the XML in that order. WriteBindumps later walks the same cache and saves
 * the entries that came from XML, so it covers only fonts loaded before the call.
 */
#include "engine/graphics/FontManager.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/FontBuilder.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"

namespace nf::core
{
namespace
{

using graphics::CFont;
using graphics::CTextureHandle;
using graphics::FontData;

constexpr char kChannel[] = "font";

std::string GetTwinPath(const std::string& propertiesPath)
{
    return propertiesPath + ".bindump";
}

const CTextureHandle* FindGlyphImage(const FontDeclaration& declaration)
{
    const char* name = declaration.Id.GetText();
    const char* imageName = declaration.Image.GetText();
    const CTextureHandle* image = graphics::CTextureManager::Instance().FindTexture(imageName);
    if (!image)
    {
        LogError(kChannel, "Cannot find '%s' font's texture '%s'", name, imageName);
        return nullptr;
    }
    // Glyph rectangles are measured against the whole texture, which an image of several frames does not cover.
    if (image->GetRectCount() > 1)
    {
        LogError(kChannel, "Font '%s' cannot use the texture '%s': it has more than one rectangle", name, imageName);
        return nullptr;
    }
    return image;
}

/// A translated properties file has other glyphs than the twin of the plain one, so it rules the twin out.
std::optional<FontData> ReadTwin(const std::string& propertiesPath)
{
    const CFileSystem& files = CFileSystem::Instance();
    const std::string path = GetTwinPath(propertiesPath);
    if (!files.FileExists(path) || files.HasLocalizedFile(propertiesPath))
        return std::nullopt;

    // A damaged twin is reported but is not final: the empty result sends LoadData on to the XML.
    std::optional<FontData> data = FontData::FromBlock(files.Read(path).GetBytes());
    if (!data)
        ShowMessageBoxFormat("Error", "'%s' has wrong format version or is corrupted.", path.c_str());
    return data;
}

std::optional<FontData> BuildFromXml(const FontDeclaration& declaration, const CTextureHandle& image)
{
    const char* name = declaration.Id.GetText();
    const CFileBlock file = CFileSystem::Instance().Read(declaration.File);
    if (!file)
    {
        LogError(kChannel, "Cannot find '%s' font's properties file '%s'", name, declaration.File.c_str());
        return std::nullopt;
    }

    graphics::FontBuilder builder;
    if (!builder.ParseXml(file.GetText()))
    {
        LogError(kChannel, "Cannot parse '%s' font's properties file '%s'", name, declaration.File.c_str());
        return std::nullopt;
    }

    const graphics::CTexture* texture = image.GetTexture();
    // A handle without a texture passes a default Point, and Finish's refusal of a size that is
    // not positive leads to the log line below.
    std::optional<FontData> data = builder.Finish(texture ? Point(texture->GetWidth(), texture->GetHeight()) : Point());
    if (!data)
        LogError(kChannel, "Font '%s' has no texture", name);
    return data;
}

} // namespace

CFontManager& CFontManager::Instance()
{
    // Never deleted, so pointers from FindFont stay good even while other static objects are
    // destroyed at exit.
    static auto* const instance = new CFontManager;
    return *instance;
}

CFont* CFontManager::FindFont(std::string_view name)
{
    return FindResource(PooledName(name));
}

bool CFontManager::LoadResource(const FontDeclaration* declaration, CFont* font)
{
    // The image comes first because compiling from XML needs the size of its texture.
    const CTextureHandle* image = FindGlyphImage(*declaration);
    const FontData* data = image ? LoadData(*declaration, *image) : nullptr;
    // The font is assigned only once both image and data are there, so a failed reload keeps the
    // old one.
    if (!data)
        return false;
    *font = CFont(Name(declaration->Id.GetView()), *data, image, declaration->Color);
    return true;
}

bool CFontManager::ReloadResource(const FontDeclaration* declaration, CFont* font)
{
    return LoadResource(declaration, font);
}

const FontData* CFontManager::LoadData(const FontDeclaration& declaration, const CTextureHandle& texture)
{
    // Declarations that name the same properties file share one entry, and the file is compiled
    // once.
    if (const auto cached = m_Cache.find(declaration.File); cached != m_Cache.end())
        return &cached->second.Data;

    std::optional<FontData> data = ReadTwin(declaration.File);
    // Noted before data is filled from the XML, since afterwards the two origins look the same.
    const bool isFromXml = !data;
    if (isFromXml)
        data = BuildFromXml(declaration, texture);
    if (!data)
        return nullptr;
    // Map nodes do not move, so the returned pointer survives the loading of further fonts.
    return &m_Cache.emplace(declaration.File, CachedData{isFromXml, std::move(*data)}).first->second.Data;
}

bool CFontManager::WriteBindumps() const
{
    bool allWritten = true;
    for (const auto& [propertiesPath, cached] : m_Cache)
    {
        const std::string path = GetTwinPath(propertiesPath);
        // Data that came from a twin already has its file and is skipped. A failed write is logged
        // and the loop goes on to the other fonts.
        if (cached.IsFromXml && !SaveFileW(Utf8ToWide(path), cached.Data.GetBlock()))
        {
            LogError(kChannel, "Cannot write '%s'", path.c_str());
            allWritten = false;
        }
    }
    return allWritten;
}

} // namespace nf::core
