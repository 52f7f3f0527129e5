#pragma once

#include "engine/graphics/Texture.h"

#include <list>

namespace nf::graphics
{

/// What the log calls a texture: its file, or its size when it has none.
std::string DescribeTexture(const CTexture& texture);

/// Holds the textures of a texture manager, creates their device textures and knows the order of their last uses.
class CTexturePool
{
public:
    explicit CTexturePool(CTextureManager& manager) : m_Manager(manager) {}

    /// A texture without a device texture. It stays where it is until `EraseUnused` finds it unreferenced.
    CTexture* CreateTexture(uint16_t width, uint16_t height, uint8_t flags);
    /// The same for a surface, which gives size, format and flags.
    CTexture* CreateTexture(const SurfaceRecord& surface);

    /// Gives the texture a new, blank device texture in place of any it had. A failure is logged when `reportFailure`
    /// is set.
    bool CreateDeviceTexture(CTexture* texture, bool reportFailure = true);
    /// Makes sure that the texture has a device texture.
    bool CreateSurface(CTexture* texture, bool reportFailure = true);
    /// Why the last device texture that could not be created was not, in words.
    const std::string& GetCreationFailure() const { return m_CreationFailure; }

    /// Makes `target` a 32-bit copy of `source`.
    bool CopyTexture(CTexture* source, CTexture* target);
    /// Makes `target` a 32-bit copy of `source` at another size, each pixel the mean of the block that it covers.
    bool CreateScaledCopy(CTexture* source, CTexture* target, uint16_t width, uint16_t height);

    /// These two come before a change of device: textures that could not be created are tried again at once and
    /// report a failure anew.
    void ReleaseAll();
    void ReleaseRenderTargets();
    /// Loads the textures that lost their device texture without having been unloaded.
    void RestoreAll();

    void UnloadEvictable();
    /// Unloads evictable textures, least recently used first, until that many bytes are free or none is left.
    void UnloadLeastRecentlyUsed(uint64_t bytes);
    void EraseUnused();

    size_t GetTextureCount() const { return m_Textures.size(); }
    CTexture* FindByDeviceTexture(const platform::CDeviceTexture* deviceTexture);
    CTexture* FindBySurfacePath(std::string_view path);

private:
    friend class CTexture;

    CTextureManager& m_Manager;
    std::list<CTexture*> m_UsageOrder; ///< Textures used since they were loaded, the least recently used first.
    std::list<CTexture> m_Textures;
    std::string m_CreationFailure;
};

} // namespace nf::graphics
