#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "engine/core/SettingsGroup.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace nf::graphics
{
class CFont;
class CSprite;
} // namespace nf::graphics

// What the loaders of all widgets share. Colours, numbers and texts are read with the group's own operations.
namespace nf::gui
{

/// The template that an element names: for the kind "list_template", the child <list_template> of the root whose "id"
/// is the element's "list_template" attribute. The empty group when there is none.
const core::CSettingsGroup& GetTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                                        std::string_view kind);

/// A section of an element, such as "insets" or "rows": the child that has this object name, or else the first one
/// that has it as its element name and no object name.
const core::CSettingsGroup* FindSection(const core::CSettingsGroup& element, std::string_view name);
const core::CSettingsGroup& GetSection(const core::CSettingsGroup& element, std::string_view name);
/// The children of a section that have one element name, in document order: each <tab> of "tabs".
std::vector<const core::CSettingsGroup*> GetSectionItems(const core::CSettingsGroup& element, std::string_view section,
                                                         std::string_view item);

/// "left", "top", "right" and "bottom" of a section; 0 for what is missing.
MarginsF ReadInsets(const core::CSettingsGroup& element, std::string_view section = "insets");

/// The name of a sound, an image or another resource; empty when the attribute is missing.
Name ReadName(const core::CSettingsGroup& element, std::string_view attribute);
/// A sprite over the image that the attribute names; without an image when it names none.
graphics::CSprite ReadSprite(const core::CSettingsGroup& element, std::string_view attribute);
/// The font that the attribute names, or null.
graphics::CFont* ReadFont(const core::CSettingsGroup& element, std::string_view attribute = "font");

/// Stores the value of the attribute's keyword; any other text changes nothing.
template <typename T>
void ReadKeyword(const core::CSettingsGroup& element, std::string_view attribute, T& value,
                 std::initializer_list<std::pair<std::string_view, T>> keywords)
{
    for (const auto& [keyword, meaning] : keywords)
    {
        if (element.GetAttribute(attribute) == keyword)
            value = meaning;
    }
}

/// Updates `step` from "tile_step_x" and "tile_step_y".
void ReadTileStep(const core::CSettingsGroup& element, Point& step);
/// The size to which a widget over a nine-slice image must grow for the middle slice to hold whole tiles; nothing
/// when it already does. A step of 0 leaves its axis free.
std::optional<Vector2> RoundUpToTiles(Vector2 size, Point imageSize, Point step);

} // namespace nf::gui
