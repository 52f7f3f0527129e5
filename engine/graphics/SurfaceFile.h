#pragma once

#include "engine/graphics/TextureRecords.h"

// The file behind a surface, whichever kind it is.
namespace nf::graphics
{

class CTexture;

/// The log channel of textures and their declarations.
inline constexpr char kTextureLogChannel[] = "texman";

/// Takes the record's size and format from the header of its file. False, and a size of 0 x 0, when that is unreadable.
bool MeasureSurfaceFile(SurfaceRecord& surface);

/// Fills a texture from its surface's file, if it has one; logs a file that is missing or damaged.
void LoadSurfaceFile(CTexture& texture);

} // namespace nf::graphics
