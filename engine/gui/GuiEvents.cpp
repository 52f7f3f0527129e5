/*
 * Matches event names by spelling alone, so "Pressed" equals "pressed".
 */
#include "engine/gui/GuiEvents.h"

#include "engine/core/AsciiText.h"

namespace nf::gui
{

bool IsEvent(std::string_view name, std::string_view expected)
{
    return EqualsNoCase(name, expected);
}

} // namespace nf::gui
