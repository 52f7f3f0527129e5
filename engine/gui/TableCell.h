#pragma once

#include "engine/gui/ImageWidget.h"

#include <array>

namespace nf::gui
{

/// One cell of a table: a container of widgets over a background of the same rectangle.
struct TableCell
{
    /// Builds both widgets from a <cell> element. They are hidden, since the table draws them itself.
    static TableCell Load(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                          const Name& defaultBackImage);

    /// Back to front.
    std::array<WidgetPtr, 2> GetWidgets() const { return {BackImage, Widget}; }

    /// The room that the content asks for.
    Vector2 GetNaturalSize() const;
    void SetSize(float width, float height);
    void SetPosition(float x, float y);
    /// Swaps the cell's own background for the selection's, or back.
    void SetSelected(bool selected, const Name& selectionImage);

    WidgetPtr Widget;
    ImageWidgetPtr BackImage;
    int32_t Flex = 0; ///< The weight of the cell's column in the free width; 0 for a fixed width.
    Name BackImageName;
};

} // namespace nf::gui
