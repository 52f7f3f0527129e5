#pragma once

#include "engine/core/SettingsGroup.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/TableCell.h"
#include "engine/gui/TableLines.h"

#include <vector>

namespace nf::gui
{

/// A grid of widget containers whose body can scroll under a title row; reports "row_selected" and
/// "table_double_click".
///
/// A row is as high as its highest cell and a column as wide as its widest, unless the column has a flex weight: those
/// columns share what the others leave of the table's width.
class CTableWidget : public CWidget
{
public:
    static constexpr int kNoRow = -1;

    explicit CTableWidget(const Name& id = {}, uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_ColumnWidths.size()); }
    /// Null outside the table and where a short row has no cell.
    CWidget* GetCell(int row, int column) const;

    int GetSelectedRow() const { return m_SelectedRow; }
    /// Ignored for the selected row, the title and an index that names no row.
    void SelectRow(int row);

    // Changing the rows measures nothing: call `FitToContent` or `SetSize` afterwards.

    /// Appends the cells of a <row> element.
    void AddRow(const core::CSettingsGroup& rowElement, const core::CSettingsGroup& templatesRoot);
    /// Appends one of the rows that the table was loaded with once more. The templates must still exist.
    void AddStoredRow(size_t index);
    /// The selection follows its row or goes with it, without an event. An index that names no row is ignored.
    void RemoveRow(int row);
    void Clear();

    void FitToContent();
    /// Fits the scroll bar to the rows, or puts it away when they are all visible.
    void UpdateScrollBar();
    /// Moves the cells to where the scroll bar's value puts them.
    void PositionCells();

    /// Sends "row_selected".
    virtual void FireEvent();

    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    void SetSize(float width, float height) override;
    Vector2 GetPreferredSize() const override;
    void Render(graphics::CRenderer& renderer) override;
    void OnEvent(const char* name, CBaseWidget* sender) override;

    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast) override;

private:
    struct Row
    {
        std::vector<TableCell> Cells;
        size_t ColumnCount = 0; ///< Counts the empty places after the cells too.
        float Height = 0;
    };

    struct Measures;

    bool HasRow(int row) const { return row >= 0 && row < GetRowCount(); }
    bool IsTitle(int row) const { return m_HasTitle && row == 0; }
    bool HasHiddenRows() const { return m_VisibleRows > 0 && m_VisibleRows < GetRowCount(); }
    int GetVisibleRowCount() const { return HasHiddenRows() ? m_VisibleRows : GetRowCount(); }
    float GetHeightOfRows(int count) const;
    float GetScrollOffset() const;
    /// One entry for each cell under the point.
    std::vector<int> FindRowsAt(const Point& point) const;

    void LoadScrollBar(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot);
    void LoadRows(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot);
    void AttachScrollBar();
    void ShowScrollBar();
    void StowScrollBar();
    void RemoveCells(const Row& row);
    void MoveSelection(int row);

    Measures Measure() const;
    TableGrid GetGrid() const;
    void RenderGrid(graphics::CRenderer& renderer) const;
    void RenderRow(graphics::CRenderer& renderer, int row) const;

    std::vector<Row> m_Rows;
    std::vector<float> m_ColumnWidths;
    int m_VisibleRows = 0; ///< How many rows fit, the title included; all of them when not positive.
    bool m_HasTitle = false;
    bool m_SelectionEnabled = false;
    int m_SelectedRow = kNoRow;

    Name m_DefaultBackImage;
    Name m_SelectionBackImage;
    CTableLines m_Lines;
    ScrollWidgetPtr m_ScrollBar; ///< Null when the template names none.

    std::vector<core::SettingsGroupPtr> m_StoredRows;
    const core::CSettingsGroup* m_TemplatesRoot = nullptr;
};

using TableWidgetPtr = boost::intrusive_ptr<CTableWidget>;

} // namespace nf::gui
