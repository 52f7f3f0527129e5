/*
 * Lays out rows of cells in columns, scrolls the body under a title row and tracks one selected
 * row. Loading builds the rows through AddRow, measures them and then attaches the scroll bar.
 * SetSize measures again, hands out column widths and row heights, and ends in UpdateScrollBar and
 * PositionCells. The scroll bar's value is the one source of the body's offset, both for placing
 * cells and for drawing lines. There are at least as many column widths as cells in the longest
 * row, so the other methods index them by cell without a check.
 */
#include "engine/gui/TableWidget.h"

#include "engine/graphics/Renderer.h"
#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/Templates.h"

#include <algorithm>
#include <numeric>

namespace nf::gui
{

namespace
{

/// Pixels that a button of the scroll bar moves the body.
constexpr float kButtonStep = 35;
/// The part of the visible body that a notch of the wheel moves it.
constexpr float kWheelStepPerPage = 0.2f;

} // namespace

/// What the content of the cells asks for.
struct CTableWidget::Measures
{
    // Both values are the largest among the column's cells, so one cell with a weight makes the
    // whole column flexible.
    struct Column
    {
        float Width = 0;
        float Flex = 0;
    };

    std::vector<Column> Columns;
    std::vector<float> RowHeights;
    float FixedWidth = 0; ///< Of the columns without flex.
    float FlexTotal = 0;
};

CTableWidget::CTableWidget(const Name& id, uint32_t layer, InputEventMask eventMask) : CWidget(id, layer, eventMask)
{
    AddFlags(kWidgetClip);
}

// Loading.

void CTableWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    Clear();
    m_TemplatesRoot = &templatesRoot;

    // The look and the flags come before the rows, as AddRow uses the default background and the
    // title flag. The bar is also made before FitToContent, which counts its width, but becomes a
    // child only afterwards.
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "table_template");
    m_DefaultBackImage = ReadName(look, "default_back_image");
    m_Lines = CTableLines(ReadSprite(look, "lines_image"));

    element.ReadInt("table_height", m_VisibleRows);
    element.ReadBool("has_title", m_HasTitle);
    element.ReadBool("enable_selection", m_SelectionEnabled);
    m_SelectionBackImage = ReadName(element, "selection_back");
    if (m_SelectionBackImage.IsEmpty())
        m_SelectionBackImage = ReadName(look, "default_selection_back");

    LoadScrollBar(look, templatesRoot);
    LoadRows(element, templatesRoot);
    FitToContent();
    if (m_ScrollBar)
        AttachScrollBar();
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CTableWidget::LoadScrollBar(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot)
{
    // Dropped before the look is checked, so that a reload with a look that names no bar leaves
    // none behind.
    DropParts(*this, {std::exchange(m_ScrollBar, nullptr)});
    if (look.GetAttribute("scroll_template").empty())
        return;
    m_ScrollBar = MakeRef<CScrollWidget>();
    m_ScrollBar->LoadFromSettings(look, templatesRoot);
    m_ScrollBar->AddFlags(kWidgetStowed);
    m_ScrollBar->SetStep(kButtonStep);
}

void CTableWidget::LoadRows(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    m_StoredRows.clear();
    for (const core::CSettingsGroup* rowElement : GetSectionItems(element, "rows", "row"))
    {
        rowElement->CopyTo(*m_StoredRows.emplace_back(std::make_shared<core::CSettingsGroup>()));
        AddRow(*rowElement, templatesRoot);
    }
    // Each loaded row now claims the full column count: with rows of two and four cells, removing
    // the longer one still leaves four columns. A row added later keeps its own count, so a fifth
    // column that it alone brought goes with it.
    for (Row& row : m_Rows)
        row.ColumnCount = m_ColumnWidths.size();
}

void CTableWidget::AttachScrollBar()
{
    const float barWidth = m_ScrollBar->GetSize().X;
    m_ScrollBar->SetValue(0);
    m_ScrollBar->SetAnchors(kAnchorRight | kAnchorTop | kAnchorBottom);
    m_ScrollBar->SetPosition(GetSize().X - barWidth, 0);
    m_ScrollBar->SetSize(barWidth, GetSize().Y);
    AddChild(m_ScrollBar);
    UpdateScrollBar();
}

// Rows.

CWidget* CTableWidget::GetCell(int row, int column) const
{
    if (!HasRow(row) || column < 0 || column >= std::ssize(m_Rows[row].Cells))
        return nullptr;
    return m_Rows[row].Cells[column].Widget.get();
}

void CTableWidget::AddRow(const core::CSettingsGroup& rowElement, const core::CSettingsGroup& templatesRoot)
{
    Row row;
    // Two cells followed by one other element make two cells and a column count of three; an
    // element ahead of the first cell counts for nothing.
    for (const core::SettingsGroupPtr& child : rowElement.GetChildren())
    {
        if (child->HasName("cell"))
            row.Cells.push_back(TableCell::Load(*child, templatesRoot, m_DefaultBackImage));
        // From the first cell on, any other element counts as a column too: an empty one at the end of the row.
        if (!row.Cells.empty())
            ++row.ColumnCount;
    }

    // The row is not in m_Rows yet, so the present row count is the index it will get.
    for (const TableCell& cell : row.Cells)
    {
        for (const WidgetPtr& widget : cell.GetWidgets())
        {
            // The title is offered input before the cells that have scrolled under it.
            if (IsTitle(GetRowCount()))
                widget->SetLayer(kTopmostLayer);
            AddChild(widget);
        }
    }
    m_ColumnWidths.resize(std::max(m_ColumnWidths.size(), row.ColumnCount));
    m_Rows.push_back(std::move(row));
}

void CTableWidget::AddStoredRow(size_t index)
{
    if (index < m_StoredRows.size())
        AddRow(*m_StoredRows[index], *m_TemplatesRoot);
}

void CTableWidget::RemoveRow(int row)
{
    if (!HasRow(row))
        return;
    // Comes before the erase, while the old indices still fit MoveSelection. With row 3 selected,
    // removing row 1 moves the index to 2. With a title and row 1 selected, removing row 0 would
    // make the selected row the title, which cannot be selected, so the selection is dropped.
    if (row == m_SelectedRow || (row < m_SelectedRow && IsTitle(m_SelectedRow - 1)))
        MoveSelection(kNoRow);
    else if (row < m_SelectedRow)
        --m_SelectedRow;

    RemoveCells(m_Rows[row]);
    m_Rows.erase(m_Rows.begin() + row);

    size_t columnCount = 0;
    for (const Row& remaining : m_Rows)
        columnCount = std::max(columnCount, remaining.ColumnCount);
    m_ColumnWidths.resize(columnCount);
    // Uses the widths and heights of the last measuring; the scroll bar keeps its range until the
    // caller fits the table.
    PositionCells();
}

void CTableWidget::Clear()
{
    if (!m_ColumnWidths.empty())
        SetFocus(nullptr);
    for (const Row& row : m_Rows)
        RemoveCells(row);
    m_Rows.clear();
    m_ColumnWidths.clear();
    // Set directly, because MoveSelection would look up the old row, which is gone by now.
    m_SelectedRow = kNoRow;
}

void CTableWidget::RemoveCells(const Row& row)
{
    for (const TableCell& cell : row.Cells)
    {
        for (const WidgetPtr& widget : cell.GetWidgets())
            RemoveChild(widget);
    }
}

// Selection.

void CTableWidget::SelectRow(int row)
{
    if (!HasRow(row) || row == m_SelectedRow || IsTitle(row))
        return;
    MoveSelection(row);
    FireEvent();
}

void CTableWidget::MoveSelection(int row)
{
    // The exchange yields the old row and stores the new one, so the old row gets its own
    // backgrounds back before the new one gets the selection's. Skipping kNoRow covers both a
    // first selection and a cleared one.
    for (const int changed : {std::exchange(m_SelectedRow, row), row})
    {
        if (changed == kNoRow)
            continue;
        for (TableCell& cell : m_Rows[changed].Cells)
            cell.SetSelected(changed == row, m_SelectionBackImage);
    }
}

void CTableWidget::FireEvent()
{
    SendEvent(kEventRowSelected);
}

// Measuring and placing.

CTableWidget::Measures CTableWidget::Measure() const
{
    Measures measures;
    // Sized by the column widths rather than the cells, so a place that has no cell in any row
    // still gets a column, of zero width.
    measures.Columns.resize(m_ColumnWidths.size());
    for (const Row& row : m_Rows)
    {
        float& height = measures.RowHeights.emplace_back();
        for (size_t index = 0; index < row.Cells.size(); ++index)
        {
            const Vector2 size = row.Cells[index].GetNaturalSize();
            Measures::Column& column = measures.Columns[index];
            column.Width = std::max(column.Width, size.X);
            column.Flex = std::max(column.Flex, static_cast<float>(row.Cells[index].Flex));
            height = std::max(height, size.Y);
        }
    }
    for (const Measures::Column& column : measures.Columns)
    {
        measures.FlexTotal += column.Flex;
        if (column.Flex == 0)
            measures.FixedWidth += column.Width;
    }
    return measures;
}

Vector2 CTableWidget::GetPreferredSize() const
{
    const Measures measures = Measure();

    float flexibleWidth = 0; // The room in which every flexible column's share holds it.
    for (const Measures::Column& column : measures.Columns)
    {
        // Flex 1 with content 50 beside flex 3 with content 90 asks for 50 * 4 / 1 = 200 and 90 *
        // 4 / 3 = 120. The larger, 200, gives shares of 50 and 150, which hold both.
        if (column.Flex != 0)
            flexibleWidth = std::max(flexibleWidth, column.Width * measures.FlexTotal / column.Flex);
    }
    // Counted even while the bar is stowed, so the preferred width does not depend on whether rows
    // are hidden.
    const float barWidth = m_ScrollBar ? m_ScrollBar->GetSize().X : 0;

    const auto heights = measures.RowHeights.begin();
    return {measures.FixedWidth + flexibleWidth + barWidth,
            std::accumulate(heights, heights + GetVisibleRowCount(), 0.0f)};
}

void CTableWidget::FitToContent()
{
    Resize(*this, GetPreferredSize());
}

void CTableWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);

    const Measures measures = Measure();
    const float freeWidth = std::max(width - measures.FixedWidth, 0.0f);
    // With a width of 400, fixed columns of 100 in all and weights 1 and 2, the free 300 splits
    // into 100 and 200. Fixed columns keep their width in a table too narrow for them, and the
    // flexible ones then get zero.
    std::transform(measures.Columns.begin(), measures.Columns.end(), m_ColumnWidths.begin(),
                   [&](const Measures::Column& column) {
                       return column.Flex == 0 ? column.Width : column.Flex * freeWidth / measures.FlexTotal;
                   });

    for (size_t index = 0; index < m_Rows.size(); ++index)
    {
        Row& row = m_Rows[index];
        row.Height = measures.RowHeights[index];
        for (size_t column = 0; column < row.Cells.size(); ++column)
            row.Cells[column].SetSize(m_ColumnWidths[column], row.Height);
    }
    // Must come last: the bar's range and the places of the cells are sums of the sizes just
    // stored.
    UpdateScrollBar();
}

// The count must not exceed the row count. ShowScrollBar may pass m_VisibleRows because it runs
// only while rows are hidden, when that is the smaller number.
float CTableWidget::GetHeightOfRows(int count) const
{
    return std::accumulate(m_Rows.begin(), m_Rows.begin() + count, 0.0f,
                           [](float height, const Row& row) { return height + row.Height; });
}

void CTableWidget::UpdateScrollBar()
{
    if (m_ColumnWidths.empty())
        return;

    if (m_ScrollBar)
    {
        HasHiddenRows() ? ShowScrollBar() : StowScrollBar();
        // A new range scales the value, which may leave it past the end.
        if (m_ScrollBar->GetValue() > m_ScrollBar->GetRange() - m_ScrollBar->GetPage())
            m_ScrollBar->SetValue(m_ScrollBar->GetValue());
    }
    PositionCells();
}

void CTableWidget::StowScrollBar()
{
    m_ScrollBar->SetRange(0);
    m_ScrollBar->SetPage(0);
    m_ScrollBar->AddFlags(kWidgetStowed);
}

void CTableWidget::ShowScrollBar()
{
    CScrollWidget& bar = *m_ScrollBar;
    // The title does not scroll, so range, page and bar leave it out. Ten rows of 20 with a title
    // and four visible give a page of 60 and a range of 180. At 180 - 60 = 120 the last row ends
    // at 200 - 120 = 80, the height of the visible rows.
    const float titleHeight = m_HasTitle ? m_Rows.front().Height : 0;
    const float page = GetHeightOfRows(m_VisibleRows) - titleHeight;
    bar.RemoveFlags(kWidgetStowed);
    bar.SetRange(GetHeightOfRows(GetRowCount()) - titleHeight);
    bar.SetPage(page);
    bar.SetWheelStep(page * kWheelStepPerPage);
    bar.SetPosition(GetSize().X - bar.GetSize().X, titleHeight);
    bar.SetSize(bar.GetSize().X, GetSize().Y - titleHeight);
}

float CTableWidget::GetScrollOffset() const
{
    return m_ScrollBar ? m_ScrollBar->GetValue() : 0;
}

void CTableWidget::PositionCells()
{
    float y = -GetScrollOffset();
    for (int index = 0; index < GetRowCount(); ++index)
    {
        Row& row = m_Rows[index];
        float x = 0;
        for (size_t column = 0; column < row.Cells.size(); ++column)
        {
            // The title stays at the top, yet its height still counts in y: a title 30 high and an
            // offset of 50 put row 1 at -20.
            row.Cells[column].SetPosition(x, IsTitle(index) ? 0 : y);
            x += m_ColumnWidths[column];
        }
        y += row.Height;
    }
}

// Drawing.

void CTableWidget::Render(graphics::CRenderer& renderer)
{
    // The scroll bar comes last: flexible columns run on under it.
    RenderGrid(renderer);
    CWidget::Render(renderer);
}

void CTableWidget::RenderGrid(graphics::CRenderer& renderer) const
{
    const graphics::RendererStateGuard guard(renderer);
    const TableGrid grid = GetGrid();
    // A pinned title is drawn first with its own lines; the clip then keeps scrolled rows and
    // their lines out of it. When all rows are visible, the title is drawn in the loop like any
    // other row.
    const bool isTitlePinned = m_HasTitle && HasHiddenRows();
    if (isTitlePinned)
    {
        const float titleHeight = m_Rows.front().Height;
        RenderRow(renderer, 0);
        m_Lines.DrawTitle(renderer, grid, titleHeight);
        renderer.ClipToRect(Quad(0, titleHeight, grid.Size.X, grid.Size.Y - titleHeight));
    }
    for (int row = GetRowCount() - 1; row >= (isTitlePinned ? 1 : 0); --row)
        RenderRow(renderer, row);
    m_Lines.Draw(renderer, grid);
}

void CTableWidget::RenderRow(graphics::CRenderer& renderer, int row) const
{
    for (const TableCell& cell : m_Rows[row].Cells)
    {
        for (const WidgetPtr& widget : cell.GetWidgets())
            widget->RenderChild(renderer);
    }
}

TableGrid CTableWidget::GetGrid() const
{
    TableGrid grid;
    grid.Top = -GetScrollOffset();
    grid.Size.Y = GetHeightOfRows(GetVisibleRowCount());
    for (int row = 0; row < GetRowCount(); ++row)
    {
        if (row > 0)
            grid.RowBoundaries.push_back(grid.Top + grid.Height);
        grid.Height += m_Rows[row].Height;
    }
    for (int column = 0; column < GetColumnCount(); ++column)
    {
        // Size.X is still the left edge of this column here: widths of 50, 80 and 30 give
        // boundaries at 50 and 130 and a total of 160.
        if (column > 0)
            grid.ColumnBoundaries.push_back(grid.Size.X);
        grid.Size.X += m_ColumnWidths[column];
    }
    return grid;
}

// Events and input.

void CTableWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // Without the check for null, a null sender would match a table that has no scroll bar.
    if (sender && sender == m_ScrollBar.get() && IsEvent(name, kEventValueChanged))
        PositionCells();
}

std::vector<int> CTableWidget::FindRowsAt(const Point& point) const
{
    std::vector<int> rows;
    for (int row = 0; row < GetRowCount(); ++row)
    {
        for (const TableCell& cell : m_Rows[row].Cells)
        {
            if (Covers(*cell.Widget, point))
                rows.push_back(row);
        }
    }
    return rows;
}

bool CTableWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    if (m_SelectionEnabled)
    {
        // A row listed twice sends one event, since SelectRow ignores the row that is already
        // selected.
        for (const int row : FindRowsAt(point))
            SelectRow(row);
    }
    return CWidget::OnMouseDown(point, button, modifiers, broadcast);
}

bool CTableWidget::OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    for (const int row : FindRowsAt(point))
    {
        if (!IsTitle(row))
            SendEvent(kEventTableDoubleClick);
    }
    return CWidget::OnMouseDoubleClick(point, modifiers, broadcast);
}

bool CTableWidget::OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast)
{
    if (CWidget::OnMouseWheel(point, notches, modifiers, broadcast))
        return true;
    // Reached only when the base class did not take the event. With a bar it then counts as
    // handled, whatever the bar returns.
    if (m_ScrollBar)
        m_ScrollBar->OnMouseWheel(point, notches, modifiers, broadcast);
    return m_ScrollBar != nullptr;
}

} // namespace nf::gui
