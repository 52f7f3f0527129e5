#pragma once

#include "engine/graphics/Font.h"
#include "tests/support/graphics/TestRenderer.h"

namespace nf::fuzz
{

/// The size of the texture that fonts are compiled for.
constexpr Point kGlyphTextureSize(64, 64);

/// The properties file of a few glyphs of a real typeface, kerning included.
std::string BakeFontProperties();

/// Measures, hit-tests and draws a text of a font's own characters in every alignment.
class CFontUser
{
public:
    void Use(const graphics::FontData& data);
    void Use(const graphics::CFont& font);

private:
    test::CRecordingRenderer m_Renderer;
    graphics::CTextureHandle m_Glyphs = test::MakeTexture(kGlyphTextureSize.X, kGlyphTextureSize.Y);
};

} // namespace nf::fuzz
