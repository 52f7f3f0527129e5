/*
 * Builds a table cell from its element and keeps content and background on one rectangle: every
 * size and position goes to both widgets, while only the content decides how much room the cell
 * asks for.
 */
#include "engine/gui/TableCell.h"

#include "engine/gui/LayoutBox.h"
#include "engine/gui/Templates.h"

namespace nf::gui
{

TableCell TableCell::Load(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                          const Name& defaultBackImage)
{
    TableCell cell;
    cell.Flex = element.GetInt("flex");
    // Kept after loading, since SetSelected goes back to this name when the selection leaves the
    // cell.
    cell.BackImageName =
        element.GetAttribute("back_image").empty() ? defaultBackImage : ReadName(element, "back_image");

    cell.Widget = MakeRef<CWidget>();
    cell.Widget->LoadFromSettings(element, templatesRoot);
    cell.BackImage = MakeRef<CImageWidget>(cell.BackImageName);
    cell.BackImage->UseNineSlice();
    for (const WidgetPtr& widget : cell.GetWidgets())
        widget->AddFlags(kWidgetHidden);
    return cell;
}

Vector2 TableCell::GetNaturalSize() const
{
    // A cell whose widget has no layout box asks for no room, so it widens no column and raises no
    // row.
    const LayoutBoxPtr& box = Widget->GetLayoutBox();
    return box ? box->GetPreferredSize() : Vector2();
}

void TableCell::SetSize(float width, float height)
{
    for (const WidgetPtr& widget : GetWidgets())
        widget->SetSize(width, height);
}

void TableCell::SetPosition(float x, float y)
{
    for (const WidgetPtr& widget : GetWidgets())
        widget->SetPosition(x, y);
}

void TableCell::SetSelected(bool selected, const Name& selectionImage)
{
    BackImage->SetImageByName(selected ? selectionImage : BackImageName);
    BackImage->UseNineSlice();
}

} // namespace nf::gui
