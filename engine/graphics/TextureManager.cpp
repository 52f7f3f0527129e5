/*
 * Turns the declarations into textures and handles once, then serves lookups by name, creates
 * further textures and steers loading and eviction. Handles stand in the same order as the image
 * index, so a position found there also selects the handle. The pool holds the textures, while
 * this code counts the video memory reported to it and asks the pool to unload when the limit is
 * passed. Queued surfaces are loaded in small portions by `UpdateLoading`.
 */
#include "engine/graphics/TextureManager.h"

#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/SurfaceFile.h"
#include "engine/graphics/TextureDeclarations.h"

namespace nf::graphics
{
namespace
{

/// In the path of a surface that has two texels per logical pixel in each direction.
constexpr std::string_view kDoubleDensityMark = "_2!";

constexpr float kLoadingMillisecondsPerFrame = 10;

/// The declared rectangles say nothing about a file of another size, so an image on one shows all of it.
TextureInfo DescribeWholeFile(std::string_view name, const CTexture& texture)
{
    // Keeps the logical size independent of the density: a marked file of 512 x 256 texels is
    // described as 256 x 128.
    const int density = texture.GetSurfacePath().find(kDoubleDensityMark) != std::string_view::npos ? 2 : 1;
    return TextureInfo::CreateWholeSurface(name, static_cast<uint16_t>(texture.GetWidth() / density),
                                           static_cast<uint16_t>(texture.GetHeight() / density));
}

} // namespace

CTextureManager& CTextureManager::Instance()
{
    // The instance is never deleted, so its textures and handles are not torn down during static
    // destruction at exit.
    static CTextureManager& instance = *new CTextureManager;
    return instance;
}

void CTextureManager::CreateTextureInfo(const CTextureDeclarations* declarations)
{
    const CTextureDeclarationsImage* image = declarations ? declarations->GetImage() : nullptr;
    // A second call changes nothing. A call without a usable image leaves the manager unbuilt, so
    // a later one can still succeed.
    if (IsBuilt() || !image)
        return;
    m_Declarations = declarations;
    const uint32_t startTime = core::GetTickCountMs();

    // Indexed by surface record number, which is what `GetSurfaceNumber` returns for an image's
    // stored offset.
    std::vector<CTexture*> textures;
    for (size_t number = 0; number < image->GetSurfaceRecords().GetCount(); ++number)
        textures.push_back(CreateDeclaredTexture(image->GetSurfaceRecords()[number]));

    // `FindTexture` hands out pointers into this vector, so it must not grow or be reordered once
    // it is built.
    m_Handles.reserve(image->GetImageIndex().GetCount());
    for (size_t position = 0; position < image->GetImageIndex().GetCount(); ++position)
    {
        TextureInfo info = image->GetTextureInfo(image->GetImageIndex()[position]);
        const std::optional<size_t> surface = image->GetSurfaceNumber(info.GetHeader().SurfaceOffset);
        CTexture* texture = surface ? textures[*surface] : nullptr;
        // The name still points into the old record here; the new record takes its own copy before
        // the assignment replaces `info`.
        if (texture && (texture->GetFlags() & TextureSizedFromFile))
            info = DescribeWholeFile(info.GetName(), *texture);
        // An image without a surface gets a handle too, since skipping it would shift the
        // positions of all later ones.
        m_Handles.emplace_back(texture, std::move(info));
    }

    core::LogDetail(kTextureLogChannel, "Texture information created in %dms",
                    static_cast<int>(core::GetTickCountMs() - startTime));
}

// Takes the record by value, because flags and size are adjusted for this run while the
// declarations stay as they are.
CTexture* CTextureManager::CreateDeclaredTexture(SurfaceRecord surface)
{
    if (m_AllOnDemand)
        surface.Flags |= TextureEvictable | TextureNotResident;
    // A localized file may differ in size from the declared one, so it is marked to be measured.
    // The same flag later makes images on it show the whole file.
    if (core::CFileSystem::Instance().HasLocalizedFile(surface.Path))
        surface.Flags |= TextureSizedFromFile;
    if (surface.Flags & TextureSizedFromFile)
        MeasureSurfaceFile(surface);
    return m_Pool.CreateTexture(surface);
}

CTextureHandle* CTextureManager::FindTexture(std::string_view name)
{
    if (name.empty() || !IsBuilt())
        return nullptr;
    // `IsBuilt` implies that the declarations had an image when the handles were made, hence no
    // null check.
    const std::optional<size_t> position = m_Declarations->GetImage()->GetImageIndex().Find(name);
    // An image whose surface was never declared has nothing to show.
    return position && m_Handles[*position].GetTexture() ? &m_Handles[*position] : nullptr;
}

CTexture* CTextureManager::FindByDeviceTexture(const platform::CDeviceTexture* deviceTexture)
{
    return m_Pool.FindByDeviceTexture(deviceTexture);
}

CTexture* CTextureManager::CreateTexture(uint32_t width, uint32_t height)
{
    return CreateBareTexture(width, height, 0);
}

CTexture* CTextureManager::CreateRenderTarget(uint32_t width, uint32_t height)
{
    return CreateBareTexture(width, height, TextureRenderTarget);
}

CTexture* CTextureManager::CreateBareTexture(uint32_t width, uint32_t height, uint8_t flags)
{
    // Sizes are stored in 16 bits: without this test a width of 65536 would be cut to 0.
    if (width > UINT16_MAX || height > UINT16_MAX)
        return nullptr;
    CTexture* texture = m_Pool.CreateTexture(static_cast<uint16_t>(width), static_cast<uint16_t>(height), flags);
    // If the device texture fails, the new texture stays in the pool without a handle until
    // `ReleaseUnused` removes it.
    return m_Pool.CreateDeviceTexture(texture) ? texture : nullptr;
}

CTexture* CTextureManager::DuplicateTexture(CTexture* source)
{
    if (!source)
        return nullptr;
    CTexture* copy = m_Pool.CreateTexture(0, 0, 0);
    return m_Pool.CopyTexture(source, copy) ? copy : nullptr;
}

// On failure `target` keeps its former image. On success it drops its reference to its former
// texture.
bool CTextureManager::DuplicateHandle(const CTextureHandle& source, CTextureHandle& target)
{
    CTexture* copy = DuplicateTexture(source.GetTexture());
    if (copy)
        target = CTextureHandle(copy, source.GetInfo());
    return copy != nullptr;
}

// The device texture has to exist before anything can be filled in. A pixel copy takes precedence
// over the file, so pixels changed in memory are not replaced by the stored ones on a reload.
void CTextureManager::LoadSurfaceData(CTexture* texture, bool reportFailure)
{
    if (!m_Pool.CreateSurface(texture, reportFailure))
    {
        if (reportFailure)
            core::LogError(kTextureLogChannel, "Can't create surface %s: %s", DescribeTexture(*texture).c_str(),
                           m_Pool.GetCreationFailure().c_str());
    }
    else if (!texture->GetPixelBuffer().empty())
        texture->UploadPixelBuffer();
    else
        LoadSurfaceFile(*texture);
}

void CTextureManager::AddVideoMemory(uint64_t bytes)
{
    m_UsedVideoMemory += bytes;
    // With the default budget, reaching 130 MB asks the pool to free 34 MB, down to 96 MB. The gap
    // between limit and target keeps each small addition from evicting again.
    if (m_UsedVideoMemory > m_VideoMemoryLimit)
        EvictToTarget();
}

void CTextureManager::SubtractVideoMemory(uint64_t bytes)
{
    // The counter is unsigned, so taking off more than was added would wrap to a huge value and
    // set off eviction.
    assert(bytes <= m_UsedVideoMemory);
    m_UsedVideoMemory -= bytes;
}

void CTextureManager::EvictToTarget()
{
    if (m_UsedVideoMemory > m_VideoMemoryTarget)
        m_Pool.UnloadLeastRecentlyUsed(m_UsedVideoMemory - m_VideoMemoryTarget);
}

void CTextureManager::QueueSurfaces(std::string_view prefix)
{
    // Surfaces still waiting from an earlier call are dropped. Queue entries hold references, so a
    // queued texture stays in use until its turn; files that belong to no texture are passed over.
    m_LoadQueue.clear();
    core::CFileSystem::Instance().EnumerateFiles(prefix, [this](std::string_view path) {
        if (CTexture* texture = m_Pool.FindBySurfacePath(path))
            m_LoadQueue.emplace_back(texture);
    });
}

void CTextureManager::UpdateLoading()
{
    if (m_LoadQueue.empty())
        return;
    const core::CTimeManager& time = core::CTimeManager::Instance();
    const float startTime = time.GetSourceTime();
    // At least one surface is handled per call, so the queue shrinks even when a single load
    // exceeds the budget. The time is checked only between surfaces: with loads of 4 ms each, the
    // checks see 4, 8 and 12, and three are done.
    do
    {
        // Called for its effect of making the surface resident; the returned pointer is not
        // needed.
        m_LoadQueue.front()->GetDeviceTexture();
        m_LoadQueue.pop_front();
    } while (!m_LoadQueue.empty() && time.GetSourceTime() - startTime < kLoadingMillisecondsPerFrame);
}

} // namespace nf::graphics
