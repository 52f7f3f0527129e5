/*
 * Obtains the texture declarations image from a prebuilt file, from XML or from bytes handed over,
 * and keeps the memory behind it. Each path ends in `Open`, which validates the bytes; they belong
 * either to `m_File` or to `m_OwnedBytes`. On damaged bytes `Open` releases everything, so no
 * half-loaded state remains.
 */
#include "engine/graphics/TextureDeclarations.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/SurfaceFile.h"
#include "engine/graphics/TextureDeclarationsBuilder.h"

namespace nf::graphics
{

CTextureDeclarations& CTextureDeclarations::Instance()
{
    static CTextureDeclarations& instance = *new CTextureDeclarations;
    return instance;
}

bool CTextureDeclarations::LoadFile(std::string_view path)
{
    Release();
    m_File = core::CFileSystem::Instance().Read(path);
    return m_File ? Open(m_File.GetBytes()) : BuildFromXml(kTextureXmlPath);
}

bool CTextureDeclarations::BuildFromXml(std::string_view path)
{
    Release();
    const core::CFileBlock file = core::CFileSystem::Instance().Read(path);
    return file && BuildFromXmlText(file.GetText());
}

bool CTextureDeclarations::BuildFromXmlText(std::string_view xml)
{
    Release();
    const std::optional<TextureXml> declared = ReadTextureXml(xml);
    if (!declared)
    {
        core::LogError(kTextureLogChannel, "Texture declarations are not well-formed XML");
        return false;
    }
    return Adopt(BuildTextureDeclarationsImage(*declared));
}

void CTextureDeclarations::Release()
{
    // The image goes before the memory it was opened on.
    m_Image.reset();
    m_OwnedBytes = std::vector<uint8_t>();
    m_File.Reset();
}

bool CTextureDeclarations::WriteBindump() const
{
    // The owned bytes are empty when the image came from a prebuilt file, so there is nothing to
    // write and the result is false.
    return !m_OwnedBytes.empty() && core::SaveFileW(core::Utf8ToWide(kTextureBindumpPath), m_OwnedBytes);
}

bool CTextureDeclarations::Adopt(std::vector<uint8_t> image)
{
    // Moved into the member first, since the image is opened on the bytes at their final place.
    m_OwnedBytes = std::move(image);
    return Open(m_OwnedBytes);
}

bool CTextureDeclarations::Open(ByteSpan bytes)
{
    m_Image = CTextureDeclarationsImage::Open(bytes);
    if (m_Image)
        return true;

    core::LogError(kTextureLogChannel,
                   "Textures bindump is corrupted or has another version. Current revision: %u, bindump's revision%u",
                   GetRevision(kTextureDeclarationsMagic), GetRevision(CByteReader(bytes).Read<uint32_t>()));
    // Released only after logging, which still reads the revision from these bytes.
    Release();
    return false;
}

} // namespace nf::graphics
