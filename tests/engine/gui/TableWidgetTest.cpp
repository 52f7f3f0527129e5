/*
 * Builds table widgets from XML and checks how rows and columns are measured, scrolled, selected,
 * removed and drawn. Cell, Row and Rows put together the markup, ShowTable shows it as the widget
 * with the id table, and GetCellRect and GetBar look up parts of that widget. Rows are numbered
 * from 0 with the title row included. After rows were removed or added, FitToContent measures the
 * table again and adjusts the scroll bar. The derived line fixture traces drawn quads back to the
 * pieces of the strip image they came from.
 */
#include "engine/gui/TableWidget.h"
#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

using test::GetRect;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kTemplates[] = R"(
    <table_template id='plain' default_back_image='cell' default_selection_back='chosen'/>
    <table_template id='scrolled' default_back_image='cell' default_selection_back='chosen' scroll_template='bar'/>
    <table_template id='lined' lines_image='lines' scroll_template='bar'/>
    <scroll_template id='bar' back_image='track' top_image='arrow' bottom_image='arrow'/>)";

std::string Cell(int width, int height, const std::string& attributes = {})
{
    return "<cell " + attributes + "><image_widget width='" + std::to_string(width) + "' height='" +
           std::to_string(height) + "'/></cell>";
}

std::string Row(const std::string& cells)
{
    return "<row>" + cells + "</row>";
}

/// Rows of two cells, 40 and 60 wide and 20 high.
std::string Rows(int count)
{
    std::string rows;
    for (int row = 0; row < count; ++row)
        rows += Row(Cell(40, 20) + Cell(60, 20));
    return rows;
}

class TableWidgetTest : public test::CGuiTest
{
protected:
    TableWidgetTest()
    {
        // Larger than any cell, so that a background is drawn in one piece.
        for (const char* background : {"cell", "own", "chosen"})
            test::DeclareImage(background, 128, 128);
        // The track's width of 20 is what a scroll bar adds to the width of a table, whether the
        // bar is shown or put away.
        test::DeclareImage("track", 20, 10);
        test::DeclareImage("arrow", 80, 10);
    }

    CTableWidget& ShowTable(const std::string& attributes, const std::string& rows)
    {
        ShowWidgets("<table_widget id='table' " + attributes + "><rows>" + rows + "</rows></table_widget>", kTemplates);
        return Find<CTableWidget>("table");
    }

    RectF GetCellRect(int row, int column) { return GetRect(*Find<CTableWidget>("table").GetCell(row, column)); }
    /// The bar takes the id of the table's template.
    CScrollWidget& GetBar() { return Find<CScrollWidget>("scrolled"); }
};

TEST_F(TableWidgetTest, GivesRowsAndColumnsTheSizeOfTheirLargestCell)
{
    CTableWidget& table = ShowTable("table_template='plain'", Row(Cell(10, 30) + Cell(50, 10) + Cell(5, 5)) +
                                                                  "<note/>" + Row(Cell(20, 15)) + Row(""));
    // The columns are 20, 50 and 5 wide and the rows 30, 15 and 0 high. The row without cells
    // still counts, the note element does not.
    EXPECT_EQ(table.GetSize(), Vector2(75, 45));
    EXPECT_EQ(table.GetRowCount(), 3);

    table.SetSize(500, 500);
    EXPECT_EQ(GetCellRect(0, 1), RectF(20, 0, 50, 30));
    EXPECT_EQ(GetCellRect(1, 0), RectF(0, 30, 20, 15));
    EXPECT_EQ(Draw("cell").size(), 4u);
    // X is the row here and Y the column. Row 1 has one cell, so (1, 1) names nothing although
    // column 1 exists.
    for (const Point place : {Point(1, 1), Point(3, 0), Point(0, 3), Point(-1, 0), Point(0, -1)})
        EXPECT_EQ(table.GetCell(place.X, place.Y), nullptr);
}

TEST_F(TableWidgetTest, FlexibleColumnsShareTheFreeWidthByWeight)
{
    const std::string flexible = Cell(40, 20, "flex='1'") + Cell(60, 20, "flex='3'");
    // Without a given width the table grows until a share suits the neediest column: 40 / 1 is
    // more than 60 / 3, so a share is 40 and the table 4 x 40 = 160. The bar's 20 make 180, and
    // since the bar is put away the columns share that as 45 and 135. A fixed column comes off
    // first: (230 - 30) / 4 = 50. A negative weight leaves a column fixed.
    const struct
    {
        const char* Attributes;
        std::string Cells;
        float Width, First, Second;
    } cases[] = {
        {"table_template='plain'", flexible, 160, 40, 120},
        {"table_template='scrolled'", flexible, 180, 45, 135},
        {"width='230'", flexible + Cell(30, 20), 230, 50, 150},
        {"width='230'", Cell(40, 20, "flex='-1'") + Cell(60, 20), 230, 40, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Attributes + c.Cells);
        EXPECT_EQ(ShowTable(c.Attributes, Row(c.Cells)).GetSize().X, c.Width);
        EXPECT_EQ(GetCellRect(0, 0), RectF(0, 0, c.First, 20));
        EXPECT_EQ(GetCellRect(0, 1), RectF(c.First, 0, c.Second, 20));
    }

    // The fixed column needs more than the table's 10, so the flexible ones shrink to nothing and
    // it starts at 0.
    ShowTable("", Row(flexible + Cell(30, 20))).SetSize(10, 20);
    EXPECT_EQ(GetCellRect(0, 2), RectF(0, 0, 30, 20));
}

TEST_F(TableWidgetTest, AFlexibleColumnDoesNotCoverTheScrollBar)
{
    const std::string row = Row(Cell(40, 60, "flex='1'"));
    ShowTable("table_template='scrolled' table_height='1'", row + row);
    EXPECT_EQ(Draw().back().Texture, Draw("arrow").back().Texture);
}

TEST_F(TableWidgetTest, PutsTheScrollBarAwayWhenEveryRowIsVisible)
{
    // Zero and negative heights set no limit; 4 is exactly the number of rows and 9 is more.
    for (const std::string visible : {"0", "-2", "4", "9"})
    {
        SCOPED_TRACE(visible);
        const CTableWidget& table =
            ShowTable("table_template='scrolled' has_title='true' table_height='" + visible + "'", Rows(4));
        EXPECT_EQ(table.GetSize(), Vector2(120, 80));
        EXPECT_EQ(GetBar().GetFlags(), kWidgetStowed);
        TurnWheel({10, 30}, -1);
        EXPECT_EQ(GetCellRect(1, 0).Y, 20);
    }
}

TEST_F(TableWidgetTest, ScrollsTheBodyUnderTheTitle)
{
    const CTableWidget& table = ShowTable("table_template='scrolled' has_title='true' table_height='3'", Rows(10));
    EXPECT_EQ(table.GetSize(), Vector2(120, 60));
    // The title takes the first of the three visible rows, so the bar stands beside the other two.
    // Its range is the nine body rows, 9 x 20 = 180.
    EXPECT_EQ(GetRect(GetBar()), RectF(100, 20, 20, 40));
    EXPECT_EQ(GetBar().GetRange(), 180);
    EXPECT_EQ(GetBar().GetPage(), 40);

    TurnWheel({10, 30}, -2);
    EXPECT_EQ(GetCellRect(0, 0).Y, 0);
    EXPECT_EQ(GetCellRect(1, 0).Y, 20 - 16);

    Click({110, 55});
    EXPECT_EQ(GetCellRect(1, 0).Y, 20 - 16 - 35);
}

TEST_F(TableWidgetTest, WithoutATitleTheFirstRowScrollsToo)
{
    ShowTable("table_template='scrolled' table_height='3'", Rows(10));
    EXPECT_EQ(GetRect(GetBar()), RectF(100, 0, 20, 60));
    // The scroll stops at the end of the rows: 200 high less 60 visible is 140.
    TurnWheel({10, 30}, -100);
    EXPECT_EQ(GetCellRect(0, 0).Y, -140);

    // Without a scroll template there is nothing to scroll, and the wheel event is left unhandled.
    EXPECT_FALSE(ShowTable("table_height='3'", Rows(10)).OnMouseWheel({10, 30}, -1, 0, false));
}

TEST_F(TableWidgetTest, TheTitleTakesAPressBeforeTheCellsUnderIt)
{
    const auto buttonRow = [](const std::string& id) {
        return Row("<cell><button_widget id='" + id + "' width='40' height='20'/></cell>");
    };
    ShowTable("table_template='scrolled' has_title='true' table_height='2'",
              buttonRow("title") + buttonRow("first") + buttonRow("second"));
    // Moves the first body row from 20 to 0, right under the title.
    GetBar().SetValue(20);
    TakeEvents();

    Press({10, 10});
    Release({10, 10});
    EXPECT_THAT(TakeEvents(), ElementsAre("pressed title"));
}

TEST_F(TableWidgetTest, APressSelectsABodyRowAndSwapsItsBackgrounds)
{
    const CTableWidget& table = ShowTable("table_template='plain' has_title='true' enable_selection='true'",
                                          Rows(2) + Row(Cell(40, 20, "back_image='own'")));
    // The title cannot be selected, and (50, 50) lies beside the one cell of the last row, which
    // is 40 wide.
    Click({10, 10});
    Click({50, 50});
    EXPECT_EQ(table.GetSelectedRow(), CTableWidget::kNoRow);

    Click({10, 50}, MouseButton::Right);
    Click({20, 50});
    EXPECT_THAT(TakeEvents(), ElementsAre("row_selected table"));
    EXPECT_THAT(DrawRects("chosen"), ElementsAre(RectF(0, 40, 40, 20)));

    Click({50, 30});
    EXPECT_EQ(table.GetSelectedRow(), 1);
    EXPECT_THAT(DrawRects("chosen"), ElementsAre(RectF(0, 20, 40, 20), RectF(40, 20, 60, 20)));
    EXPECT_THAT(DrawRects("own"), ElementsAre(RectF(0, 40, 40, 20)));
}

TEST_F(TableWidgetTest, TheElementMayNameItsOwnSelectionImage)
{
    CTableWidget& table = ShowTable("table_template='plain' selection_back='own'", Rows(1));
    // There is one row, so 1 and -1 are ignored and row 0 stays selected.
    for (const int row : {0, 1, -1})
        table.SelectRow(row);
    EXPECT_EQ(table.GetSelectedRow(), 0);
    EXPECT_EQ(Draw("own").size(), 2u);
}

TEST_F(TableWidgetTest, ReportsADoubleClickOnTheBodyEvenWithoutSelection)
{
    ShowTable("has_title='true'", Rows(2));
    DoubleClick({10, 10});
    EXPECT_THAT(TakeEvents(), IsEmpty());
    DoubleClick({10, 30});
    EXPECT_THAT(TakeEvents(), ElementsAre("table_double_click table"));
}

TEST_F(TableWidgetTest, TheSelectionFollowsItsRowWhenRowsAreRemoved)
{
    // Removing a row behind the selected one changes nothing, and removing one before it lowers
    // the index: 2 becomes 1. In the fourth case the title goes and the selected row 1 becomes the
    // new title, which ends the selection. 4 and -1 name no row.
    const struct
    {
        int Selected, Removed, SelectedAfter, RowsAfter;
    } cases[] = {{2, 3, 2, 3}, {2, 2, -1, 3}, {2, 1, 1, 3}, {1, 0, -1, 3}, {2, 4, 2, 4}, {2, -1, 2, 4}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "selected " << c.Selected << ", removed " << c.Removed);
        CTableWidget& table = ShowTable("table_template='plain' has_title='true'", Rows(4));
        table.SelectRow(c.Selected);
        table.RemoveRow(c.Removed);
        EXPECT_EQ(table.GetSelectedRow(), c.SelectedAfter);
        EXPECT_EQ(table.GetRowCount(), c.RowsAfter);
        EXPECT_EQ(Draw("chosen").size(), c.SelectedAfter < 0 ? 0u : 2u);
    }
}

TEST_F(TableWidgetTest, RowsCloseUpBehindARemovedOneAndTheBodyStaysInView)
{
    CTableWidget& table = ShowTable("table_template='scrolled' table_height='1'", Row(Cell(40, 10)) + Rows(3));
    // Row 1 is the former row 2. It has moved up from 30 to 20 without a call to FitToContent.
    table.RemoveRow(0);
    EXPECT_EQ(GetCellRect(1, 0).Y, 20);

    // The value is far past the end; after the fit the offset is 60 - 20 = 40, which puts the last
    // row at 0.
    GetBar().SetValue(1000);
    table.FitToContent();
    EXPECT_EQ(GetCellRect(2, 0), RectF(0, 0, 40, 20));
}

TEST_F(TableWidgetTest, AScrollBarThatWasPutAwayComesBackAtTheTop)
{
    CTableWidget& table = ShowTable("table_template='scrolled' table_height='2'", Rows(3));
    GetBar().SetValue(20);
    table.RemoveRow(2);
    table.FitToContent();
    // Both remaining rows fit, so the offset of 20 has to go too; otherwise the first row would
    // stay out of reach without a bar.
    EXPECT_EQ(GetBar().GetFlags(), kWidgetStowed);
    EXPECT_EQ(GetCellRect(0, 0).Y, 0);

    table.AddStoredRow(0);
    table.FitToContent();
    EXPECT_EQ(GetBar().GetFlags(), 0u);
    EXPECT_EQ(GetCellRect(0, 0).Y, 0);
}

TEST_F(TableWidgetTest, IsRefilledFromItsStoredRowsAfterItWasCleared)
{
    CTableWidget& table = ShowTable("table_template='plain'", Row(Cell(10, 10)) + Rows(1));
    table.SelectRow(1);
    m_Window->SetFocus(table.GetCell(1, 0));
    table.Clear();
    EXPECT_EQ(table.GetSelectedRow(), CTableWidget::kNoRow);
    EXPECT_EQ(m_Window->GetFocusedWidget(), nullptr);
    Advance();
    EXPECT_THAT(table.GetChildren(), IsEmpty());

    // Clearing keeps the stored rows. There are two, so 2 adds nothing, and 0 may be added twice.
    for (const size_t stored : {0, 1, 2, 0})
        table.AddStoredRow(stored);
    EXPECT_EQ(table.GetRowCount(), 3);
    Draw(); // Rows that have not been measured yet must do no harm.
    table.FitToContent();
    EXPECT_EQ(table.GetSize(), Vector2(100, 40));
    EXPECT_EQ(GetCellRect(2, 0), RectF(0, 30, 40, 10));
}

/// The strip lies at (8, 8) of a larger texture; its pieces are 6 texels apart and 4 x 4 when drawn.
class TableLinesTest : public TableWidgetTest
{
protected:
    using Piece = std::pair<int, RectF>;

    void DeclareStrip(int width)
    {
        test::DeclareImagePart("lines", test::ImageBuffer(kTextureSide, kTextureSide), {8, 8, width, 4});
    }

    std::vector<Piece> DrawPieces()
    {
        std::vector<Piece> pieces;
        for (const test::DrawnQuad& quad : Draw("lines"))
        {
            const Rect texels(quad.Uv.X * kTextureSide, quad.Uv.Y * kTextureSide, quad.Uv.Width * kTextureSide,
                              quad.Uv.Height * kTextureSide);
            // A piece starts one texel into its step of 6, and the integer division drops that
            // texel: for piece 13, (87 - 8) / 6 gives 13.
            const int index = (texels.X - 8) / 6;
            EXPECT_EQ(texels, Rect(8 + 6 * index + 1, 8, 4, 4));
            pieces.emplace_back(index, quad.Bounds);
        }
        return pieces;
    }

    static constexpr uint32_t kTextureSide = 128;
};

TEST_F(TableLinesTest, DrawsEachPieceOfTheStripInItsPlace)
{
    DeclareStrip(95);
    ShowTable("table_template='lined'", Rows(2));
    // The order counts too: inner lines and their crossing, outer edges, junctions on the edges,
    // corners. A later piece covers an earlier one where they meet. Inner lines straddle a border,
    // at 40 - 2 = 38 and 20 - 2 = 18, while outer ones lie within the 100 x 40 of the table.
    const std::vector<Piece> expected = {
        {13, {0, 18, 100, 4}}, {14, {38, 0, 4, 40}}, {8, {38, 18, 4, 4}}, {9, {0, 0, 100, 4}}, {10, {0, 36, 100, 4}},
        {11, {0, 0, 4, 40}},   {12, {96, 0, 4, 40}}, {5, {38, 0, 4, 4}},  {7, {38, 36, 4, 4}}, {4, {0, 18, 4, 4}},
        {6, {96, 18, 4, 4}},   {0, {0, 0, 4, 4}},    {1, {96, 0, 4, 4}},  {3, {96, 36, 4, 4}}, {2, {0, 36, 4, 4}},
    };
    EXPECT_EQ(DrawPieces(), expected);
}

TEST_F(TableLinesTest, DrawsNothingFromAStripTooNarrowToCut)
{
    DeclareStrip(29);
    ShowTable("table_template='lined' has_title='true' table_height='2'", Rows(3));
    EXPECT_THAT(DrawPieces(), IsEmpty());
}

} // namespace
} // namespace nf::gui
