/*
 * Checks the sample's shipped content against the engine's own loaders: sounds, one clip with its
 * images, and font glyphs. The sound test parses its XML straight from the sample folder. The
 * other two first copy content into the working folder, because the loaders read relative paths
 * there, and then fill shared singletons in order: texture declarations, texture infos made from
 * them, and after that clips or fonts.
 */
#include "engine/anim/ClipDeclarations.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game
{
namespace
{

namespace fs = std::filesystem;

TEST(SampleContent, DeclaresTheGamePlaySoundsWithTheirFiles)
{
    const std::vector<nf::sound::SoundDeclaration> sounds =
        nf::sound::ParseSoundXml(nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/sounds.xml"));
    struct Case
    {
        const char* Id;
        const char* Group;
        // Zero means the repeat count is not compared, as for "steps"; the two music entries must
        // have exactly -1.
        int32_t Repeat;
    };
    for (const Case& c :
         {Case{"steps", "sound", 0}, Case{"alison_dream_music", "music", -1}, Case{"Bedroom_back_1", "music", -1}})
    {
        SCOPED_TRACE(c.Id);
        const auto found = std::find_if(sounds.begin(), sounds.end(),
                                        [&](const nf::sound::SoundDeclaration& sound) { return sound.Id == c.Id; });
        // Ends the test before the lines below would dereference the end iterator.
        ASSERT_NE(found, sounds.end());
        EXPECT_EQ(found->Group, c.Group);
        if (c.Repeat != 0)
        {
            EXPECT_EQ(found->Repeat, c.Repeat) << "loops";
        }
        const fs::path file = fs::path(NF_SAMPLE_FOLDER) / std::string(found->File.GetView());
        EXPECT_TRUE(fs::exists(file)) << file;
        // file_size throws on a missing file, so a size of 0 stands in and the check fails
        // normally, letting the remaining cases run.
        EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 1000u);
    }
}

TEST(SampleContent, HasTheSkipButtonsClipAndTheTestButtonsImage)
{
    // copy_file does not create parent folders, and it fails if the target file already exists, so
    // the test needs a fresh working folder.
    fs::create_directories("properties");
    fs::copy_file(NF_SAMPLE_FOLDER "/properties/resources.xml", "properties/resources.xml");
    fs::copy(NF_SAMPLE_FOLDER "/images", "images", fs::copy_options::recursive);
    fs::copy(NF_SAMPLE_FOLDER "/clips", "clips", fs::copy_options::recursive);
    ASSERT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
    nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
    for (const char* image : {"gui_test", "clip_button_skip"})
        EXPECT_NE(nf::graphics::CTextureManager::Instance().FindTexture(image), nullptr) << image;

    ASSERT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
    const auto skip = nf::misc::CClipDeclarations::Instance().Find("button_skip");
    EXPECT_TRUE(static_cast<bool>(skip)) << "the clip of the minigames' skip button";
}

TEST(SampleContent, EveryFontHasAGlyphForEachLetterOfAPlayersName)
{
    for (const char* folder : {"properties", "fonts"})
        fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
    ASSERT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
    nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
    nf::core::DeclarationGroup fonts;
    fonts.LoadFile("properties/fonts.xml");
    // With no declarations the loop below would check nothing and the test would pass.
    ASSERT_FALSE(fonts.Declarations.empty());
    nf::core::CFontManager::Instance().LoadGroup(&fonts);

    // A name may hold any printable character of Latin-1, and the euro sign; the blank is the font's spacing.
    std::u16string letters = u"\u20AC";
    for (char16_t code = u'!'; code <= u'\u00FF'; ++code)
    {
        // Leaves out U+007F to U+009F, the control characters. That keeps 94 ASCII and 96 upper
        // characters, so with the euro sign 191 are looked up in each font.
        if (code < u'\u007F' || code >= u'\u00A0')
            letters += code;
    }
    for (const nf::core::FontDeclaration& declaration : fonts.Declarations)
    {
        const std::string id(declaration.Id.GetView());
        const nf::graphics::CFont* font = nf::core::CFontManager::Instance().FindFont(id);
        ASSERT_NE(font, nullptr) << id;
        // Gathers every missing letter, so one failure per font lists them all.
        std::string missing;
        for (const char16_t letter : letters)
        {
            if (!font->FindGlyph(letter))
                missing += nf::core::WideToUtf8(std::u16string(1, letter));
        }
        EXPECT_EQ(missing, "") << "font " << id << " lacks these";
    }
}

} // namespace
} // namespace game
