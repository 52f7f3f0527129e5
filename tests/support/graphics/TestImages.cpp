/*
 * Collects image declarations as XML fragments, writes the generated pixels as PNG files, and
 * finally turns it all into one texture XML that the real texture manager is built from. Every
 * declaring function ends up adding one surface and one image to a shared record. Building closes
 * that record, so all declarations have to come before it, and lookups by name come after.
 */
#include "tests/support/graphics/TestImages.h"

#include "engine/graphics/TextureDeclarations.h"
#include "tests/support/TestFiles.h"
#include "tools/png/PngWriter.h"

#include <gtest/gtest.h>

namespace nf::test
{
namespace
{

// Text of the two XML sections, kept apart because the file lists all the surfaces before the
// images.
struct Declarations
{
    std::string Surfaces;
    std::string Images;
    bool IsBuilt = false;
};

// One record for the whole process. Nothing here resets it, so once it is built, later
// declarations in the same process fail.
Declarations& GetDeclarations()
{
    static Declarations declarations;
    return declarations;
}

void Declare(const std::string& name, const std::string& path, const std::string& attributes,
             const std::string& children)
{
    Declarations& declarations = GetDeclarations();
    // A late declaration would never reach the XML, so it fails the test and is not added.
    ASSERT_FALSE(declarations.IsBuilt) << name << " is declared after BuildTextures";
    declarations.Surfaces += "    <surface path=\"" + path + "\"/>\n";
    declarations.Images +=
        "    <image id=\"" + name + "\" path=\"" + path + "\" " + attributes + ">" + children + "</image>\n";
}

// A failed write is reported but the path is still returned, so the declaration goes ahead.
std::string WriteSurface(const std::string& name, const ImageBuffer& pixels)
{
    const std::string path = "images/" + name + ".png";
    EXPECT_TRUE(tools::WritePngFile(path, pixels.Width, pixels.Height, pixels.Pixels)) << path;
    return path;
}

} // namespace

void DeclareImageFile(const std::string& name, const std::string& path, const std::string& attributes)
{
    Declare(name, path, attributes, {});
}

void DeclareImage(const std::string& name, const ImageBuffer& pixels, const std::string& attributes)
{
    DeclareImageFile(name, WriteSurface(name, pixels), attributes);
}

void DeclareImage(const std::string& name, uint32_t width, uint32_t height, uint32_t argb)
{
    DeclareImage(name, ImageBuffer(width, height, argb));
}

void DeclareImagePart(const std::string& name, const ImageBuffer& surface, const Rect& part)
{
    using std::to_string;
    // The surface gets the image's own name, and the part element narrows the image to the given
    // rectangle of it.
    Declare(name, WriteSurface(name, surface), {},
            "<part rect_x='" + to_string(part.X) + "' rect_y='" + to_string(part.Y) + "' rect_w='" +
                to_string(part.Width) + "' rect_h='" + to_string(part.Height) + "'/>");
}

void DeclareFrames(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint32_t>& fills,
                   uint32_t rim)
{
    ImageBuffer strip(width * static_cast<uint32_t>(fills.size()), height, rim);
    // The strip starts out filled with the rim colour, and only the inside of each frame is
    // painted over. With a width of 8, frame 1 fills x from 9 to 14 and leaves 8 and 15 as rim.
    // The width must be at least 2, as `width - 2` is unsigned; writing `y + 1 < height` avoids
    // the same wrap for a height of 0.
    for (uint32_t y = 1; y + 1 < height; ++y)
    {
        for (uint32_t frame = 0; frame < fills.size(); ++frame)
            std::fill_n(&strip.At(frame * width + 1, y), width - 2, fills[frame]);
    }
    DeclareImage(name, strip);
}

void DeclareAnimation(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint32_t>& colors,
                      int delay, const std::string& type)
{
    ImageBuffer strip(width * static_cast<uint32_t>(colors.size()), height);
    for (uint32_t y = 0; y < strip.Height; ++y)
    {
        // Dividing by the frame width gives the frame: at a width of 16, x from 0 to 15 takes the
        // first colour and 16 to 31 the second.
        for (uint32_t x = 0; x < strip.Width; ++x)
            strip.At(x, y) = colors[x / width];
    }
    // The frames lie in a single row, so the number of columns is the number of colours.
    DeclareImage(name, strip,
                 "anim_type=\"" + type + "\" cols=\"" + std::to_string(colors.size()) + "\" rows=\"1\" frame_delay=\"" +
                     std::to_string(delay) + "\"");
}

void BuildTextures()
{
    Declarations& declarations = GetDeclarations();
    ASSERT_FALSE(declarations.IsBuilt) << "BuildTextures is called twice in one test";
    // Set before anything is written, so the record stays closed even when loading fails below.
    declarations.IsBuilt = true;
    WriteFile(graphics::kTextureXmlPath, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n  <surfaces>\n" +
                                             declarations.Surfaces + "  </surfaces>\n  <group id=\"test\">\n" +
                                             declarations.Images + "  </group>\n</resources>\n");

    // The declarations must be loaded first, since the texture manager is then built from this
    // same instance.
    ASSERT_TRUE(graphics::CTextureDeclarations::Instance().Load());
    graphics::CTextureManager::Instance().CreateTextureInfo(&graphics::CTextureDeclarations::Instance());
}

graphics::CTextureHandle* GetImage(std::string_view name)
{
    graphics::CTextureHandle* image = graphics::CTextureManager::Instance().FindTexture(name);
    // Does not stop the test: the caller still receives the null.
    EXPECT_NE(image, nullptr) << "no image is declared as " << name;
    return image;
}

} // namespace nf::test
