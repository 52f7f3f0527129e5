#pragma once

#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TexturePool.h"

namespace nf::graphics
{

class CTextureDeclarations;

/// Owns all textures, finds declared images by name and keeps video memory within its budget. Main thread only.
///
/// No pixels are read ahead of time: a surface is loaded when it is first drawn, and again after it was evicted.
class CTextureManager
{
public:
    static constexpr uint64_t kDefaultVideoMemoryLimit = 128 << 20;
    static constexpr uint64_t kDefaultVideoMemoryTarget = 96 << 20;

    static CTextureManager& Instance();

    CTextureManager() = default;
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    /// Whether every declared surface may be evicted; takes effect in `CreateTextureInfo`.
    void SetAllOnDemand(bool allOnDemand) { m_AllOnDemand = allOnDemand; }

    /// Makes a texture for each declared surface and a handle for each image, once. The declarations must stay loaded
    /// for as long as the manager lives.
    void CreateTextureInfo(const CTextureDeclarations* declarations);
    bool IsBuilt() const { return m_Declarations != nullptr; }

    /// The handle of a declared image, valid for the manager's life; null when there is no image of exactly that name.
    CTextureHandle* FindTexture(std::string_view name);
    CTextureHandle* FindTexture(const char* name) { return name ? FindTexture(std::string_view(name)) : nullptr; }
    CTexture* FindByDeviceTexture(const platform::CDeviceTexture* deviceTexture);

    /// A blank 32-bit texture for the caller to fill and to hold by a handle; null when it cannot be created.
    CTexture* CreateTexture(uint32_t width, uint32_t height);
    CTexture* CreateRenderTarget(uint32_t width, uint32_t height);
    /// A new texture with the same pixels; null when it cannot be created.
    CTexture* DuplicateTexture(CTexture* source);
    /// Makes `target` the same image as `source` on a duplicate of its texture.
    bool DuplicateHandle(const CTextureHandle& source, CTextureHandle& target);
    /// Destroys the textures that no handle refers to.
    void ReleaseUnused() { m_Pool.EraseUnused(); }

    /// Creates the texture's device texture and fills it from its pixel copy or its file. A failure to create it is
    /// logged when `reportFailure` is set.
    void LoadSurfaceData(CTexture* texture, bool reportFailure = true);

    uint64_t GetUsedVideoMemory() const { return m_UsedVideoMemory; }
    /// Passing the limit evicts down to the target.
    void AddVideoMemory(uint64_t bytes);
    void SubtractVideoMemory(uint64_t bytes);
    void SetVideoMemoryLimit(uint64_t bytes) { m_VideoMemoryLimit = bytes; }
    void SetVideoMemoryTarget(uint64_t bytes) { m_VideoMemoryTarget = bytes; }
    void EvictToTarget();
    void UnloadEvictable() { m_Pool.UnloadEvictable(); }

    /// Before the device is reset.
    void ReleaseRenderTargets() { m_Pool.ReleaseRenderTargets(); }
    /// Before the device is destroyed.
    void ReleaseAllSurfaces() { m_Pool.ReleaseAll(); }
    /// Brings released textures back now rather than on their next use.
    void RestoreSurfaces() { m_Pool.RestoreAll(); }

    /// Replaces the load queue by the surfaces whose files lie under a path prefix.
    void QueueSurfaces(std::string_view prefix);
    /// Loads queued surfaces for a few milliseconds; called once per frame.
    void UpdateLoading();

    CTexturePool& GetPool() { return m_Pool; }

private:
    CTexture* CreateDeclaredTexture(SurfaceRecord surface);
    CTexture* CreateBareTexture(uint32_t width, uint32_t height, uint8_t flags);

    bool m_AllOnDemand = true;
    uint64_t m_UsedVideoMemory = 0;
    uint64_t m_VideoMemoryLimit = kDefaultVideoMemoryLimit;
    uint64_t m_VideoMemoryTarget = kDefaultVideoMemoryTarget;
    CTexturePool m_Pool{*this};
    const CTextureDeclarations* m_Declarations = nullptr;
    std::vector<CTextureHandle> m_Handles; ///< In the order of the declarations' image index.
    std::list<boost::intrusive_ptr<CTexture>> m_LoadQueue;
};

} // namespace nf::graphics
