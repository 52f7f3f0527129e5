/*
 * Parses arbitrary font declarations, has a font manager load and reload them, and uses the font
 * "main" if there is one. The constructor prepares the images and font files that the seed names,
 * so its declarations lead to real files and textures.
 */
#include "engine/graphics/FontManager.h"
#include "fuzz/support/Fonts.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"

namespace nf::fuzz
{
namespace
{

// "main" is declared both at the root and in "outer", and "frames" takes its glyphs from an
// animation.
constexpr std::string_view kDeclarations = R"(<?xml version="1.0" encoding="utf-8"?>
<fonts>
  <font id="main" image="glyphs" file="a.xml" color="#255 10 20 30"/>
  <group id="outer" flags="none">
    <font id="main" image="glyphs" file="a.xml"/>
    <font id="twin" image="glyphs" file="b.xml" color="-1"/>
    <group id="inner"><font id="frames" image="strip" file="a.xml"/></group>
  </group>
</fonts>)";

/// The font declarations, and the fonts that the manager builds from them.
class CFontDeclarationsTarget final : public CFuzzTarget
{
public:
    // The images are declared before BuildTextures, which comes before any font is loaded.
    CFontDeclarationsTarget()
    {
        test::DeclareImage("glyphs", kGlyphTextureSize.X, kGlyphTextureSize.Y);
        test::DeclareAnimation("strip", 8, 8, {0xFF000000, 0xFFFFFFFF}, 10);
        test::BuildTextures();
        test::WriteFile("a.xml", BakeFontProperties());
        // Both the XML and its stored twin are broken, so "twin" has no usable source.
        test::WriteFile("b.xml", "not XML");
        test::WriteFile("b.xml.bindump", "damaged");
    }

    Seeds MakeSeeds() override { return {{"fonts.xml", ToBytes(kDeclarations)}}; }

    void Run(ByteSpan file) override
    {
        core::DeclarationGroup root;
        // The second load goes into the same tree, this time with the group "outer" named.
        root.LoadXml(AsText(file));
        root.LoadXml(AsText(file), "outer");
        root.FindGroup("inner", true);

        core::CFontManager fonts;
        fonts.LoadGroup(&root);
        fonts.ReloadGroup(&root);
        // Looked up after the reload, so the pointer is not one from before it.
        if (const graphics::CFont* font = fonts.FindFont("main"))
            m_User.Use(*font);
    }

private:
    CFontUser m_User;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CFontDeclarationsTarget>();
}

} // namespace nf::fuzz
