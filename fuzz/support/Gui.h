#pragma once

#include "engine/core/Settings.h"
#include "engine/gui/WindowManager.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestRenderer.h"

#include <map>

namespace nf::fuzz
{

/// Widgets by name, as elements for `MakeGuiDescription`: every kind there is.
const std::map<std::string, std::string>& GetSampleWidgets();

/// A document of one window with these widgets side by side from the corner of the screen, and of their templates.
std::string MakeGuiDescription(std::string_view widgets);

/// The real GUI on the recording device, with the images and the font that `MakeGuiDescription` names.
class CGuiUser
{
public:
    CGuiUser();

    /// Shows the window of a description, which must live until `Close`.
    void Show(const core::CSettings& description);
    /// Lets time pass and updates the window.
    void Advance(int milliseconds);
    void Draw();
    void Close();

    gui::CWindowManager& GetWindowManager() { return m_WindowManager; }

private:
    test::CManualClock m_Clock;
    core::CSettings m_Settings;
    test::CFakeApplication m_Application;
    test::CRecordingRenderer m_Renderer;
    gui::CWindowManager m_WindowManager;
};

} // namespace nf::fuzz
