/*
 * Builds tab widgets from XML and checks their layout, drawing order, selection and events.
 * ShowTabs puts a widget with the id tabs into a window, and the other helpers look it up by that
 * id, so ShowTabs has to run first. Expected rectangles follow from the template's offsets and the
 * sizes of buttons and background, and TakeEvents hands over what the simulated clicks have caused
 * since it was last called.
 */
#include "engine/gui/TabWidget.h"
#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

using test::GetRect;
using testing::ElementsAre;
using testing::IsEmpty;

// Buttons are at least 80 x 30 and take the template's id; the background is 90 x 60.
constexpr char kTemplates[] = R"(
    <tab_template id='top' button_template='b' back_image='back' tab_offset_left='10' tab_offset_right='12'
                  tab_offset_bottom='4' tab_space='6'>
        <tab_insets left='3' top='5'/>
    </tab_template>
    <tab_template id='left' button_template='b' back_image='back' tab_offset_left='10' tab_offset_right='12'
                  tab_offset_bottom='4' tab_space='6' alignment_left='true'/>
    <button_template id='b' image='strip' label_template='fixed'/>)";

// The note element must not take an index: b is tab 1 and c is tab 2.
constexpr char kThreeTabs[] = "<tab id='a' caption='A'/><note/><tab id='b' caption='B'/><tab id='c' caption='C'/>";

class TabWidgetTest : public test::CGuiTest
{
protected:
    TabWidgetTest()
    {
        test::DeclareImage("strip", 320, 30);
        test::DeclareImage("back", 90, 60);
    }

    CTabWidget& ShowTabs(const std::string& attributes, const std::string& tabs = kThreeTabs)
    {
        ShowWidgets("<tab_widget id='tabs' " + attributes + "><tabs>" + tabs + "</tabs></tab_widget>", kTemplates);
        return Find<CTabWidget>("tabs");
    }

    // Children are listed front first, so the last one is the background, behind the buttons and
    // panels.
    RectF GetBackgroundRect() { return GetRect(*Find("tabs").GetChildren().back()); }

    std::vector<int> GetShownPanels()
    {
        const auto& tabs = Find<CTabWidget>("tabs");
        std::vector<int> shown;
        for (int index = 0; index < tabs.GetTabCount(); ++index)
        {
            // The whole flag value is compared, so a panel with a further flag beside the stowed
            // state would count as shown.
            if (tabs.GetPanel(index)->GetFlags() != kWidgetStowed)
                shown.push_back(index);
        }
        return shown;
    }

    // Gives a button as its caption and another child as a dot, so the four dots of a widget with
    // three tabs are its panels and the background.
    std::u16string GetCaptionsFrontFirst()
    {
        Advance();
        std::u16string captions;
        for (const WidgetPtr& child : Find("tabs").GetChildren())
        {
            const auto* button = dynamic_cast<CButtonWidget*>(child.get());
            captions += button ? button->GetText() : u".";
        }
        return captions;
    }
};

TEST_F(TabWidgetTest, RunsOverlappingButtonsAlongTheTop)
{
    const CTabWidget& tabs = ShowTabs("tab_template='top'");
    ASSERT_EQ(tabs.GetTabCount(), 3);
    for (int index = 0; index < 3; ++index)
    {
        // A button overlaps the one before it by the tab space: 80 - 6 = 74, which puts them at
        // 10, 84 and 158.
        EXPECT_EQ(GetRect(*tabs.GetTabButton(index)), RectF(10 + 74 * index, 0, 80, 30));
        EXPECT_EQ(GetRect(*tabs.GetPanel(index)), RectF(0, 30, 250, 56));
    }
    // The last button ends at 238, and the right offset of 12 makes 250. The background starts 4
    // above the panels, at 26, and ends at 26 + 60 = 86.
    EXPECT_EQ(tabs.GetSize(), Vector2(250, 86));
    EXPECT_EQ(GetBackgroundRect(), RectF(0, 26, 250, 60));
}

TEST_F(TabWidgetTest, RunsButtonsOfOneWidthDownTheLeft)
{
    const CTabWidget& tabs =
        ShowTabs("tab_template='left'", "<tab caption='A'/><tab caption='ten letter'/><tab caption='C'/>");
    for (int index = 0; index < 3; ++index)
    {
        // Ten letters of 10 make 100, a width that the other buttons take over. The step down is
        // 30 - 6 = 24.
        EXPECT_EQ(GetRect(*tabs.GetTabButton(index)), RectF(0, 10 + 24 * index, 100, 30));
        EXPECT_EQ(GetRect(*tabs.GetPanel(index)), RectF(100, 0, 86, 100));
    }
    EXPECT_EQ(GetBackgroundRect(), RectF(96, 0, 90, 100));
}

TEST_F(TabWidgetTest, SizesAllPanelsForTheLargestContentAndStretchesThemWithItself)
{
    CTabWidget& tabs = ShowTabs("tab_template='top'", "<tab><image_widget width='300' height='10'/></tab>"
                                                      "<tab><image_widget id='tall' width='10' height='200'/></tab>");
    // The width of 300 comes from one tab and the height of 200 from the other, plus the insets of
    // 3 and 5.
    EXPECT_EQ(tabs.GetPanel(0)->GetSize(), Vector2(303, 205));
    EXPECT_EQ(tabs.GetPanel(1)->GetSize(), Vector2(303, 205));
    EXPECT_EQ(Find("tall").GetPosition(), Vector2(3, 5));

    tabs.SetSize(400, 300);
    EXPECT_EQ(GetRect(*tabs.GetPanel(1)), RectF(0, 30, 400, 270));
    EXPECT_EQ(GetBackgroundRect(), RectF(0, 26, 400, 274));
    EXPECT_EQ(GetRect(*tabs.GetTabButton(1)), RectF(84, 0, 80, 30));
}

TEST_F(TabWidgetTest, KeepsTheSelectedButtonInFrontAndEarlierOnesOverLaterOnes)
{
    CTabWidget& tabs = ShowTabs("tab_template='top' selected='2'");
    EXPECT_EQ(GetCaptionsFrontFirst(), u"CAB....");
    tabs.SelectTab(1);
    EXPECT_EQ(GetCaptionsFrontFirst(), u"BAC....");
}

TEST_F(TabWidgetTest, AButtonBringsUpItsPanel)
{
    const CTabWidget& tabs = ShowTabs("tab_template='top'");
    EXPECT_THAT(GetShownPanels(), ElementsAre(0));
    Click({40, 10});
    EXPECT_THAT(TakeEvents(), IsEmpty());

    Click({120, 10});
    EXPECT_THAT(TakeEvents(), ElementsAre("overed top", "pressed top", "panel_selected tabs"));
    EXPECT_THAT(GetShownPanels(), ElementsAre(1));

    Click({120, 10});
    EXPECT_THAT(TakeEvents(), IsEmpty());
    Click({40, 10});
    EXPECT_EQ(tabs.GetSelectedTab(), 0);
}

TEST_F(TabWidgetTest, OnlyTheShownPanelTakesInputAndItsButtonsSelectNoTab)
{
    ShowTabs("tab_template='top'", "<tab><button_widget id='shown' button_template='b'/></tab>"
                                   "<tab><button_widget id='hidden' button_template='b'/></tab>");
    // Both buttons lie at (3, 35), so input that reached the hidden panel would add events here.
    Click({20, 50});
    EXPECT_THAT(TakeEvents(), ElementsAre("overed shown", "pressed shown"));
}

TEST_F(TabWidgetTest, IgnoresIndexesAndIdsThatNameNoTab)
{
    // The indexes run from 0 to 2, so 3 leaves no tab selected.
    CTabWidget& tabs = ShowTabs("tab_template='top' selected='3'");
    tabs.SelectTab(-1);
    EXPECT_EQ(tabs.GetSelectedTab(), CTabWidget::kNoTab);
    EXPECT_THAT(GetShownPanels(), IsEmpty());
    EXPECT_THAT(TakeEvents(), IsEmpty());

    EXPECT_EQ(tabs.GetPanel(3), nullptr);
    EXPECT_EQ(tabs.GetTabButton(-1), nullptr);
    EXPECT_EQ(tabs.FindPanel("d"), nullptr);
    EXPECT_EQ(tabs.FindPanelIndex("c"), 2);
    EXPECT_EQ(tabs.FindPanel("b"), tabs.GetPanel(1));
}

TEST_F(TabWidgetTest, WithoutTabsItStaysBlank)
{
    ShowWidgets("<tab_widget id='tabs' tab_template='top' width='50'/>", kTemplates);
    EXPECT_EQ(m_Window->FindChild("tabs"), nullptr);
    EXPECT_THAT(Draw(), IsEmpty());
}

} // namespace
} // namespace nf::gui
