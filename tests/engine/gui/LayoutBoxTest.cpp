/*
 * Checks layout by loading small XML trees, laying them out and comparing the resulting positions
 * and sizes as one line of text. Load turns the first element into m_Root and lets the others
 * serve as templates, Describe writes the text, and ExpectLayouts runs both for a table of cases.
 * Tests that go further change m_Root after Load and compare again. The last test needs no tree
 * and works on a widget factory of its own.
 */
#include "engine/gui/LayoutBox.h"

#include "engine/core/Settings.h"
#include "engine/gui/Templates.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"

#include <sstream>

namespace nf::gui
{
namespace
{

/// The kind <w>: a panel whose natural size is its attribute "natural".
class CPanel : public CWidget
{
public:
    Vector2 Natural;

    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override
    {
        Natural = element.GetVector2Attribute("natural");
        // As composite controls do, it builds a part from its template.
        if (element.HasAttribute("part"))
        {
            // The part is a plain CWidget, so a "part" attribute on the template element itself is
            // not followed. One on a <w> below it is, which is how a template can come to contain
            // itself.
            const auto part = MakeRef<CWidget>();
            part->LoadFromSettings(GetTemplate(element, templatesRoot, "part"), templatesRoot);
            AddChild(part);
        }
        CWidget::LoadFromSettings(element, templatesRoot);
    }

    Vector2 GetPreferredSize() const override { return Natural; }
};

class LayoutBoxTest : public testing::Test
{
protected:
    /// Loads the first element; the others are its templates.
    void Load(const std::string& xml)
    {
        // The shared factory outlives a single Load, so later calls register the kind again; the
        // repeats are refused and the first creator stays.
        CWidgetFactory::Instance().Register("w", [] { return MakeRef<CPanel>(); });
        test::WriteFile("layout.xml", "<?xml version=\"1.0\"?>" + xml);
        core::CSettings settings;
        ASSERT_TRUE(settings.LoadXml("layout.xml"));

        m_Root = MakeRef<CPanel>();
        // The whole document is handed over as the templates' root, so an attribute such as
        // part='loop' can name an element after the first.
        m_Root->LoadFromSettings(settings.GetFirstChild(), settings);
        m_Root->UpdateLayout();
    }

    /// "<width>x<height>" of the root, then "<id>=<x>,<y> <width>x<height>" of the widgets named a to d.
    std::string Describe() const
    {
        std::ostringstream text;
        // These are significant digits, not decimals: 250 / 3 is written as 83.333 and 400 / 3 as
        // 133.33.
        text.precision(5);
        text << m_Root->GetSize().X << 'x' << m_Root->GetSize().Y;
        for (const char* id : {"a", "b", "c", "d"})
        {
            // An id that is not found is skipped, so a name absent from the expected text asserts
            // that no such widget exists. Positions are relative to the parent widget.
            if (const WidgetPtr widget = m_Root->FindChild(id, true))
            {
                text << ' ' << id << '=' << widget->GetPosition().X << ',' << widget->GetPosition().Y << ' '
                     << widget->GetSize().X << 'x' << widget->GetSize().Y;
            }
        }
        return text.str();
    }

    void ExpectLayouts(std::initializer_list<std::pair<std::string, const char*>> cases)
    {
        for (const auto& [xml, expected] : cases)
        {
            Load(xml);
            EXPECT_EQ(Describe(), expected) << xml;
        }
    }

    WidgetPtr m_Root;
};

TEST_F(LayoutBoxTest, FlexibleChildrenShareWhatTheFixedOnesLeave)
{
    // In the first case 300 - 50 leaves 250, shared 1:2 as 83.33 and 166.67. In the third, a needs
    // 40 for one share and b needs 10 for each of its three, so a share becomes 40 and the box 40
    // + 120 + 5 = 165 wide.
    ExpectLayouts({
        {"<w width='300' height='10'><w id='a' width='50'/><w id='b' flex='1'/><w id='c' flex='2'/></w>",
         "300x10 a=0,0 50x10 b=50,0 83.333x10 c=133.33,0 166.67x10"},
        {"<w width='300'><w id='a' natural='40 9'/><spacer flex='1'/><w id='b' natural='60 9'/></w>",
         "300x9 a=0,0 40x9 b=240,0 60x9"},
        // The box grows until every share holds its child.
        {"<w><w id='a' flex='1' width='40'/><w id='b' flex='3' width='30'/><w id='c' width='5'/></w>",
         "165x0 a=0,0 40x0 b=40,0 120x0 c=160,0 5x0"},
        {"<w orient='vertical' width='20' height='90' align='end'><w id='a' flex='1' width='5'/><w id='b' "
         "flex='2'/></w>",
         "20x90 a=15,0 5x30 b=20,30 0x60"},
    });
}

TEST_F(LayoutBoxTest, PackPlacesTheRunAndAlignEachChild)
{
    const auto row = [](const std::string& attributes) {
        return "<w width='300' height='100' " + attributes +
               "><w id='a' natural='50 40'/><w id='b' natural='100 20'/></w>";
    };
    // The run is 150 wide, so centring leaves 75 on each side, and a, 40 high in 100, starts at y
    // 30. Unknown words, among them 'Center' with a capital, give the same result as no
    // attributes: a row packed at the start with stretched children.
    ExpectLayouts({
        {row(""), "300x100 a=0,0 50x100 b=50,0 100x100"},
        {row("pack='center' align='center'"), "300x100 a=75,30 50x40 b=125,40 100x20"},
        {row("pack='end' align='end'"), "300x100 a=150,60 50x40 b=200,80 100x20"},
        {row("pack='start' align='start'"), "300x100 a=0,0 50x40 b=50,0 100x20"},
        {row("pack='Center' align='middle' orient='up'"), "300x100 a=0,0 50x100 b=50,0 100x100"},
        {row("orient='vertical' pack='end' align='center'"), "300x100 a=125,40 50x40 b=100,80 100x20"},
    });
}

TEST_F(LayoutBoxTest, PureBoxesPlaceInTheSpaceOfTheWidgetAboveThem)
{
    const std::string pair = "<w id='a' natural='10 20'/><w id='b' natural='30 5'/>";
    // A spacer of 7 shifts the inner box. Under vbox and hbox, a and b are placed relative to the
    // root, as these make no widget; inside <w id='c'> they count from c, so a is back at 0,0. An
    // orient attribute overrides the direction that the tag hbox implies.
    ExpectLayouts({
        {"<w><spacer width='7'/><vbox>" + pair + "</vbox></w>", "37x25 a=7,0 30x20 b=7,20 30x5"},
        {"<w><spacer width='7'/><hbox>" + pair + "</hbox></w>", "47x20 a=7,0 10x20 b=17,0 30x20"},
        {"<w><spacer width='7'/><hbox orient='vertical'>" + pair + "</hbox></w>", "37x25 a=7,0 30x20 b=7,20 30x5"},
        {"<w><spacer width='7'/><w id='c'>" + pair + "</w></w>", "47x20 a=0,0 10x20 b=10,0 30x20 c=7,0 40x20"},
    });
}

TEST_F(LayoutBoxTest, InsetsAreReadFromAPlainOrANamedElement)
{
    // The string closes its element itself, so the cases put just the opening tag before it.
    const std::string edges = "left='1' top='2' right='4' bottom='8'/>";
    const std::string child = "<w id='a' natural='10 10'/>";
    ExpectLayouts({
        {"<w><insets " + edges + child + "</w>", "15x20 a=1,2 10x10"},
        {"<w><named_object name='insets'><margins " + edges + "</named_object>" + child + "</w>", "15x20 a=1,2 10x10"},
        {"<w><named_object name='other'><insets " + edges + "</named_object>" + child + "</w>", "10x10 a=0,0 10x10"},
        {"<w><vbox><insets left='3'/>" + child + "</vbox></w>", "13x10 a=3,0 10x10"},
    });
}

TEST_F(LayoutBoxTest, SizesAreMinimumsAndAbsoluteChildrenAreLeftOut)
{
    // The larger of the given and the natural size wins on each axis: width 5 against 20 gives 20,
    // height 50 against 20 gives 50. In the third case a keeps its x and y and does not widen the
    // root, while the x of b, which is laid out, is ignored. Tags without a registered kind, such
    // as W, add neither a widget nor width.
    ExpectLayouts({
        {"<w align='start'><w id='a' width='5' height='50' natural='20 20'/></w>", "20x50 a=0,0 20x50"},
        {"<w natural='80 5'><w id='a' natural='20 20'/></w>", "80x20 a=0,0 20x20"},
        {"<w><w id='a' abs_pos='true' x='70' y='80' natural='500 400'/><w id='b' x='9' natural='20 20'/></w>",
         "20x20 a=70,80 500x400 b=0,0 20x20"},
        {"<w><W id='a' width='9'/><widget id='b' width='9'/><w id='c' width='3'/></w>", "3x0 c=0,0 3x0"},
    });
}

TEST_F(LayoutBoxTest, ResizingLaysOutAgainWithoutMeasuring)
{
    Load("<w pack='center'><w id='a' width='100'/><w id='b' flex='1'/><w id='c' flex='1' width='10'/></w>");
    // SetSize places the children by itself, without a call of UpdateLayout. The 100 left beside a
    // are split evenly, as both shares exceed the minimum of c.
    m_Root->SetSize(200, 5);
    EXPECT_EQ(Describe(), "200x5 a=0,0 100x5 b=100,0 50x5 c=150,0 50x5");

    // Without room the flexible children get their minimum, and the run overflows on both sides.
    m_Root->SetSize(60, 5);
    // The run needs 100 + 0 + 10 = 110 in 60, so centring starts it at (60 - 110) / 2 = -25.
    EXPECT_EQ(Describe(), "60x5 a=-25,0 100x5 b=75,0 0x5 c=75,0 10x5");
}

TEST_F(LayoutBoxTest, TheNextLayoutSeesWhatChangedInTheWidgets)
{
    Load("<w><vbox><w id='a' natural='10 10'/><w id='b' natural='10 10'/><w id='c' natural='10 10'/></vbox></w>");
    // The search finds a directly below the root because the vbox is no widget. The reference
    // keeps a alive after its removal.
    const WidgetPtr removed = m_Root->FindChild("a");
    m_Root->RemoveChild(removed);
    m_Root->UpdateTree();
    // With the closed flag cleared, a can be missing from the layout only because it has left the
    // tree, not because of the flag.
    removed->RemoveFlags(kWidgetClosed);
    static_cast<CPanel&>(*m_Root->FindChild("b")).Natural = {30, 15};
    m_Root->SetInsets({2, 0, 0, 0});

    // The box already reports the new need, 30 + 2 wide and 15 + 10 high, while the root keeps the
    // size of the old layout until UpdateLayout runs.
    EXPECT_EQ(m_Root->GetLayoutBox()->GetPreferredSize(), Vector2(32, 25));
    EXPECT_EQ(m_Root->GetSize(), Vector2(10, 30));
    m_Root->UpdateLayout();
    EXPECT_EQ(Describe(), "32x25 b=2,0 30x15 c=2,15 30x10");
}

TEST_F(LayoutBoxTest, CommonAttributesAreRead)
{
    Load("<w id='root' x='1.5' color='#128 1 2 3'><w id='a' layer='-1'/><w id='b'/><w id='c' layer='4'/></w>");

    EXPECT_EQ(m_Root->GetName(), "root");
    EXPECT_EQ(m_Root->GetPosition(), Vector2(1.5f, 0));
    EXPECT_EQ(m_Root->GetColor(), Color(128, 1, 2, 3));
    // Children are ordered by layer, not as written; b, which names no layer, comes even after
    // layer 4.
    EXPECT_THAT(m_Root->GetChildren(),
                testing::ElementsAre(m_Root->FindChild("a"), m_Root->FindChild("c"), m_Root->FindChild("b")));
}

TEST_F(LayoutBoxTest, ATemplateThatContainsItselfIsCutOff)
{
    // The capture has to exist before Load, since the messages are logged while the templates are
    // read.
    const test::CLogCapture log;
    Load("<w part='loop'/><part id='loop'><w id='a' part='loop'/><w id='b' part='loop'/></part>");

    EXPECT_NE(m_Root->FindChild("b", true), nullptr);
    // The root's part is built once from the template. Its children a and b then ask for the same
    // template, and each request is refused with one message; finding b shows that loading goes on
    // after the first refusal.
    EXPECT_EQ(log.Count("<part> contains itself"), 2);
}

TEST(WidgetFactoryTest, AKindIsRegisteredOnceAndMustBeKnownToBeCreated)
{
    // A local factory keeps these creators out of the shared one that the layout tests use.
    CWidgetFactory factory;
    EXPECT_TRUE(factory.Register("kind", [] { return MakeRef<CWidget>("first"); }));
    EXPECT_FALSE(factory.Register("kind", [] { return MakeRef<CWidget>("second"); }));

    EXPECT_EQ(factory.Create("kind")->GetName(), "first");
    EXPECT_FALSE(factory.Has("Kind"));
    // Creating an unknown kind ends the process, so callers with unchecked names have to ask Has
    // first. Names are case-sensitive.
    EXPECT_DEATH(factory.Create("Kind"), "No creator is registered for \"Kind\"");
}

} // namespace
} // namespace nf::gui
