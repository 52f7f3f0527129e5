#include "engine/core/DeclarationGroup.h"

#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"

namespace nf::core
{
namespace
{

/// The group as "name(font font subgroup(...))".
std::string Outline(const DeclarationGroup& group)
{
    std::string content;
    for (const FontDeclaration& font : group.Declarations)
        content.append(" ").append(font.Id.GetView());
    for (const DeclarationGroup& child : group.Groups)
        content.append(" ").append(Outline(child));
    return std::string(group.Name.GetView()) + "(" + content.erase(0, 1) + ")";
}

TEST(DeclarationGroup, LoadsFontsIntoTheirGroups)
{
    test::WriteFile("properties/fonts.xml", R"(<?xml version="1.0"?>
        <resources>
          <Group ID="ui" flags="any">
            <FONT id="title" image="title_image" file="fonts\big\title.xml" color="4294967295" idle="no"/>
            <font i="body" IM="body_image" f="body.xml"/>
          </Group>
        </resources>)");
    DeclarationGroup root;
    root.LoadFile("properties/missing.xml");
    root.LoadFile("properties/fonts.xml");
    ASSERT_EQ(Outline(root), "(ui(title body))");

    const std::vector<FontDeclaration>& fonts = root.Groups.front().Declarations;
    EXPECT_EQ(fonts[0].GroupName, "ui");
    EXPECT_EQ(fonts[0].Image, "title_image");
    EXPECT_EQ(fonts[0].File, "fonts/big/title.xml");
    EXPECT_EQ(fonts[0].Color, Color(0x7FFFFFFFu));
    EXPECT_EQ(fonts[1].Image, "body_image");
    EXPECT_EQ(fonts[1].File, "body.xml");
    EXPECT_EQ(fonts[1].Color, Color());
}

TEST(DeclarationGroup, KeepsTheFirstOfAnIdWithinOneDocumentOnly)
{
    const test::CLogCapture log;
    DeclarationGroup root;
    root.LoadXml("<?xml?><r><font id='a' file='first'/><group id='g'><font id='a'/><font id='b'/></group></r>");
    root.LoadXml("<?xml?><r><font id='b'/></r>");

    EXPECT_EQ(Outline(root), "(a b g(b))");
    EXPECT_THAT(log.GetLines(), testing::ElementsAre("[resdecl][2]: Resource declaration \"a\" already loaded."));
}

TEST(DeclarationGroup, IgnoresUnknownElementsAndWhateverLiesInThemOrInAFont)
{
    DeclarationGroup root;
    root.LoadXml(R"(<?xml?><r><group id="g"/>
                      <fonts id="x"><font id="lost"/><group id="lost"/></fonts>
                      <font id="a"><font id="lost"/><group id="lost"/><other id="x"/></font></r>
                    <r id="root"/>)");
    EXPECT_EQ(Outline(root), "root(a g())");
}

TEST(DeclarationGroup, ANamedTargetIsMadeOnceAndTakesItsNameAfterTheParse)
{
    DeclarationGroup root;
    root.LoadXml("<?xml?><r><font id='a'/></r>", "extra");
    root.LoadXml("<?xml?><r><font id='b'/></r>", "extra");
    root.LoadXml("<?xml?><r id='renamed'/>", "extra");
    ASSERT_EQ(Outline(root), "(extra(a b))");
    EXPECT_EQ(root.Groups.front().Declarations[0].GroupName, "");
    EXPECT_EQ(root.Groups.front().Declarations[1].GroupName, "extra");
}

TEST(DeclarationGroup, FindsDirectGroupsBeforeDeeperOnes)
{
    DeclarationGroup root;
    root.LoadXml("<?xml?><r><group id='a'><group id='b'/><group id='c'/></group><group id='b'/></r>");
    EXPECT_EQ(root.FindGroup("b", true), &root.Groups.back());
    EXPECT_EQ(root.FindGroup("c", true), &root.Groups.front().Groups.back());
    EXPECT_EQ(root.FindGroup("c"), nullptr);
    EXPECT_EQ(root.FindGroup("A", true), nullptr);
}

} // namespace
} // namespace nf::core
