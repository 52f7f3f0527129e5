#pragma once

#include <string_view>

// The names that controls pass to their parent's `OnEvent`.
namespace nf::gui
{

inline constexpr char kEventPressed[] = "pressed";
inline constexpr char kEventOvered[] = "overed";
inline constexpr char kEventLostOver[] = "lost_over";
inline constexpr char kEventCheckChanged[] = "check_changed";
inline constexpr char kEventTextChanged[] = "text_changed";
inline constexpr char kEventValueChanged[] = "value_changed";
inline constexpr char kEventGotFocus[] = "got_focus";
inline constexpr char kEventLostFocus[] = "lost_focus";
inline constexpr char kEventLineSelected[] = "line_selected";
inline constexpr char kEventListShowed[] = "list_showed";
inline constexpr char kEventPanelSelected[] = "panel_selected";
inline constexpr char kEventRowSelected[] = "row_selected";
inline constexpr char kEventTableDoubleClick[] = "table_double_click";
inline constexpr char kEventOnMouseDown[] = "on_mouse_down";

/// Compares two event names, which are the same in any letter case.
bool IsEvent(std::string_view name, std::string_view expected);

} // namespace nf::gui
