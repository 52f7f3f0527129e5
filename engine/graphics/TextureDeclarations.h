#pragma once

#include "engine/core/FileBlock.h"
#include "engine/graphics/TextureDeclarationsImage.h"

#include <vector>

namespace nf::graphics
{

inline constexpr char kTextureBindumpPath[] = "properties/resources.bindump";
inline constexpr char kTextureXmlPath[] = "properties/resources.xml";

/// Holds the texture declarations image: a prebuilt file used in place, or one built from the XML declarations.
///
/// Every way of loading first gives up the image that is held, and leaves none when it fails.
class CTextureDeclarations
{
public:
    static CTextureDeclarations& Instance();

    CTextureDeclarations() = default;
    /// Adopts an image in memory; stays empty, with a log line, when it is damaged.
    explicit CTextureDeclarations(std::vector<uint8_t> image) { Adopt(std::move(image)); }
    CTextureDeclarations(const CTextureDeclarations&) = delete;
    CTextureDeclarations& operator=(const CTextureDeclarations&) = delete;

    bool Load() { return LoadFile(kTextureBindumpPath); }
    /// Reads a prebuilt image. The XML declarations stand in for one that is missing, not for one that is damaged.
    bool LoadFile(std::string_view path);
    bool BuildFromXml(std::string_view path);
    bool BuildFromXmlText(std::string_view xml);
    void Release();

    /// Null when nothing is loaded.
    const CTextureDeclarationsImage* GetImage() const { return m_Image ? &*m_Image : nullptr; }

    /// Stores an image that was built or adopted as the prebuilt file, under the working folder.
    bool WriteBindump() const;

private:
    bool Adopt(std::vector<uint8_t> image);
    bool Open(ByteSpan bytes);

    core::CFileBlock m_File;
    std::vector<uint8_t> m_OwnedBytes;
    std::optional<CTextureDeclarationsImage> m_Image;
};

} // namespace nf::graphics
