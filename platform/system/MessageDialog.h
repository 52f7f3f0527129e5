#pragma once

#include <string>

namespace nf::platform
{

/// Shows a modal box with an OK button; does nothing where no box can be shown.
void ShowMessageDialog(const std::string& caption, const std::string& text);

} // namespace nf::platform
