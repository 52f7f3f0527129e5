/*
 * Checks how CFontManager builds fonts from declarations, reloads them in place, and writes and
 * reads the binary twin beside a font's XML file. The fixture declares the textures and writes
 * "a.xml" before each test. The sources differ in the advance of 'A', so a measured width of 10,
 * 20 or 30 tells which one a font was built from. The twin tests load and dump the first version
 * and then replace the XML, which makes the two files disagree.
 */
#include "engine/graphics/FontManager.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace nf::core
{
namespace
{

using graphics::CFont;
using testing::HasSubstr;

std::string MakeProperties(int advance)
{
    // Only the advance varies. The pair stands before the glyph it refers to, so kerning must not
    // depend on their order.
    return "<?xml version='1.0'?><Font Version='2' PixHeight='12' Space='3'><Pair Chars='AA' Value='-1'/>"
           "<Char Code='A' Rect='8 4 16 8' Width='" +
           std::to_string(advance) + "'/></Font>";
}

class FontManagerTest : public testing::Test
{
protected:
    FontManagerTest()
    {
        // Selects the language whose folder, "!langs/de", the translation test writes to. The
        // variable belongs to the whole process and is not put back afterwards.
        setenv("LC_ALL", "de_DE.UTF-8", true);
        test::DeclareImage("glyphs", 32, 16, 0xFFFFFFFF);
        test::DeclareImage("other_glyphs", 32, 16, 0xFFFFFFFF);
        // Two frames give this image more than one rectangle, which a font must refuse.
        test::DeclareAnimation("strip", 8, 8, {0xFFFFFFFF, 0xFF000000}, 100);
        test::BuildTextures();
        test::WriteFile("a.xml", MakeProperties(10));
    }

    static DeclarationGroup Declare(const std::string& elements)
    {
        DeclarationGroup root;
        root.LoadXml("<?xml version='1.0'?><fonts>" + elements + "</fonts>");
        return root;
    }

    /// Loads the font of "a.xml" into a manager.
    static const CFont* LoadFont(CFontManager& fonts)
    {
        const DeclarationGroup root = Declare("<font id='a' image='glyphs' file='a.xml'/>");
        fonts.LoadGroup(&root);
        return fonts.FindFont("a");
    }

    /// Leaves a twin whose 'A' is 10 wide beside an XML file whose 'A' is 20 wide.
    void WriteStaleTwin()
    {
        // The order matters: the dump has to happen while the XML still says 10. A failed
        // assertion leaves only this helper, and the calling test goes on.
        LoadFont(m_Fonts);
        ASSERT_TRUE(m_Fonts.WriteBindumps());
        test::WriteFile("a.xml", MakeProperties(20));
    }

    static int MeasureFreshlyLoadedFont()
    {
        // A new manager holds no data yet, so it has to go to the disk, where m_Fonts would
        // already have the file loaded. The result -1 stands for a font that was not created.
        CFontManager fonts;
        const CFont* font = LoadFont(fonts);
        return font ? font->GetTextWidth(u"A") : -1;
    }

    CFontManager m_Fonts;
    test::CLogCapture m_Log;
};

TEST_F(FontManagerTest, FontsOfOneFileShareTheirData)
{
    // The color is a signed number: -65536 is 0xFFFF0000, opaque red. The nested group shows that
    // fonts are also found below the top level.
    const DeclarationGroup root = Declare("<font id='white' image='glyphs' file='a.xml'/>"
                                          "<group><font id='red' image='other_glyphs' file='a.xml' color='-65536'/>"
                                          "<font id='broken' image='none' file='a.xml'/></group>");
    int counter = 0;
    m_Fonts.LoadGroup(&root, &counter);

    const CFont* white = m_Fonts.FindFont("white");
    const CFont* red = m_Fonts.FindFont("red");
    ASSERT_TRUE(white && red);
    // The font with the missing image is counted as well, although it is not created.
    EXPECT_EQ(counter, 3);
    // Compares addresses: the file was turned into data once, and both fonts point to it.
    EXPECT_EQ(white->GetData(), red->GetData());
    EXPECT_EQ(red->GetName(), "red");
    EXPECT_EQ(red->GetColor(), Color(255, 0, 0));
    EXPECT_EQ(red->GetTexture(), graphics::CTextureManager::Instance().FindTexture("other_glyphs"));
    EXPECT_EQ(red->GetPixHeight(), 12);
    // The rectangle 8 4 16 8 on a texture of 32 by 16 gives 16 / 32 and 4 / 16.
    EXPECT_EQ(red->FindGlyph(u'A')->U1, 0.5f);
    EXPECT_EQ(red->FindGlyph(u'A')->V0, 0.25f);
    EXPECT_EQ(m_Fonts.FindFont("undeclared"), nullptr);
}

TEST_F(FontManagerTest, AFontThatFailsIsLoggedAndLeftOut)
{
    // Sixty characters end inside the Font start tag, right after "Space=".
    test::WriteFile("cut.xml", MakeProperties(10).substr(0, 60));
    const struct
    {
        const char* Attributes;
        const char* Log;
    } cases[] = {
        {"image='none' file='a.xml'", "[font][3]: Cannot find 'f' font's texture 'none'"},
        {"image='glyphs' file='none.xml'", "[font][3]: Cannot find 'f' font's properties file 'none.xml'"},
        {"image='glyphs' file='cut.xml'", "[font][3]: Cannot parse 'f' font's properties file 'cut.xml'"},
        {"image='strip' file='a.xml'", "more than one rectangle"},
    };
    for (const auto& row : cases)
    {
        const DeclarationGroup root = Declare(std::string("<font id='f' ") + row.Attributes + "/>");
        m_Fonts.LoadGroup(&root);
        EXPECT_EQ(m_Fonts.FindFont("f"), nullptr) << row.Attributes;
        // The log keeps growing through the loop, but each row looks for a text of its own, so an
        // earlier failure cannot satisfy a later one.
        EXPECT_THAT(m_Log.GetText(), HasSubstr(row.Log));
    }
}

TEST_F(FontManagerTest, ReloadingKeepsAddressesAndSurvivesFailure)
{
    const CFont* font = LoadFont(m_Fonts);
    test::WriteFile("b.xml", MakeProperties(20));

    // The first file changes the width to 20. The second does not exist, so the font must keep
    // both its address and the data of the reload before it.
    for (const char* file : {"b.xml", "none.xml"})
    {
        const DeclarationGroup root =
            Declare(std::string("<group><font id='a' image='glyphs' file='") + file + "'/></group>");
        m_Fonts.ReloadGroup(&root);
        ASSERT_EQ(m_Fonts.FindFont("a"), font);
        EXPECT_EQ(font->GetTextWidth(u"A"), 20) << file;
    }
}

TEST_F(FontManagerTest, TheTwinGivesTheSameDataAndTakesThePlaceOfTheXml)
{
    WriteStaleTwin();

    CFontManager fromTwin;
    const CFont* font = LoadFont(fromTwin);
    ASSERT_TRUE(font);
    EXPECT_EQ(AsText(font->GetData()->GetBlock()), AsText(m_Fonts.FindFont("a")->GetData()->GetBlock()));
    // The XML now says 20, so the two tens can only come from the twin. The pair takes off 1 and
    // the space adds 3.
    EXPECT_EQ(font->GetTextWidth(u"AA "), 10 + 10 - 1 + 3);

    // A font that came from a twin is not dumped again: writing succeeds, yet the removed file
    // does not return.
    std::filesystem::remove("a.xml.bindump");
    EXPECT_TRUE(fromTwin.WriteBindumps());
    EXPECT_FALSE(std::filesystem::exists("a.xml.bindump"));
}

TEST_F(FontManagerTest, ADamagedTwinIsReportedAndTheXmlUsed)
{
    WriteStaleTwin();
    // A single byte too many is enough for the twin to be rejected. The width then comes from the
    // XML, 20 instead of 10.
    test::WriteFile("a.xml.bindump", test::ReadFile("a.xml.bindump") + '\0');

    EXPECT_EQ(MeasureFreshlyLoadedFont(), 20);
    EXPECT_THAT(m_Log.GetText(), HasSubstr("'a.xml.bindump' has wrong format version or is corrupted."));
}

TEST_F(FontManagerTest, ATranslatedXmlWinsOverTheTwin)
{
    WriteStaleTwin();
    // Three sources now disagree: 10 in the twin, 20 in the plain XML and 30 in the translated
    // one.
    test::WriteFile("!langs/de/a.xml", MakeProperties(30));

    EXPECT_EQ(MeasureFreshlyLoadedFont(), 30);
}

} // namespace
} // namespace nf::core
