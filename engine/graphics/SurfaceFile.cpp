/*
 * Measures a surface from its file's header and fills a texture with the file's pixels, letting
 * the path alone decide in both steps between the PVR reader and the general image reader.
 */
#include "engine/graphics/SurfaceFile.h"

#include "engine/core/Log.h"
#include "engine/graphics/ImageFile.h"
#include "engine/graphics/Pvr.h"
#include "engine/graphics/Texture.h"

namespace nf::graphics
{

using namespace misc::imagelib;

bool MeasureSurfaceFile(SurfaceRecord& surface)
{
    uint32_t width = 0;
    uint32_t height = 0;
    const bool isPvr = IsPvrPath(surface.Path);
    // Files of the general kind are given as Argb8888; for a PVR file the format starts as None
    // and is for its header to fill in.
    surface.Format = isPvr ? PixelFormat::None : PixelFormat::Argb8888;
    const bool isReadable = isPvr ? ReadPvrInfo(surface.Path, &width, &height, &surface.Format)
                                  : ReadImageFileInfo(surface.Path, width, height);
    static_assert(kMaxImageSide <= UINT16_MAX);
    surface.Width = static_cast<uint16_t>(width);
    surface.Height = static_cast<uint16_t>(height);
    return isReadable;
}

void LoadSurfaceFile(CTexture& texture)
{
    const SurfacePath& path = texture.GetSurfaceRecord().Path;
    if (path.IsEmpty())
        return;

    if (IsPvrPath(path))
    {
        if (!LoadPvrTexture(path, &texture))
            core::LogError(kTextureLogChannel, "Cannot load surface data with pvrimagecontainer: \"%s\"",
                           path.GetText());
        return;
    }

    ImageBuffer image;
    // An image whose size differs from the texture's is dropped without a log entry, and nothing
    // is uploaded.
    if (!DecodeImageFile(path, image))
        core::LogError(kTextureLogChannel, "Cannot load surface data with imagelib: \"%s\"", path.GetText());
    else if (image.Width == texture.GetWidth() && image.Height == texture.GetHeight())
        texture.Upload(image.Pixels);
}

} // namespace nf::graphics
