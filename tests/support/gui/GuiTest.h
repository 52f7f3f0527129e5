#pragma once

#include "engine/core/Settings.h"
#include "engine/gui/Window.h"
#include "engine/gui/WindowManager.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/gui/AudioRecorder.h"

// The fixtures for tests of widgets and windows:
//
//     TEST_F(ButtonTest, ...) // class ButtonTest : public test::CGuiTest
//     {
//         test::DeclareImage("strip", 400, 50);
//         ShowWidgets("<button_widget id='ok' button_template='b'/>", "<button_template id='b' image='strip'/>");
//         Click({10, 10});
//         EXPECT_THAT(TakeEvents(), ElementsAre("overed ok", "pressed ok"));
//     }
namespace nf::test
{

/// A template window that notes the GUI events that reach it.
class CEventWindow : public gui::CWindow
{
public:
    void OnEvent(const char* name, gui::CBaseWidget* sender) override;

    /// The events since the last call, each as "<name> <id of the sender>", or "<name>" for a sender without an id.
    std::vector<std::string> TakeEvents() { return std::exchange(m_Events, {}); }

private:
    std::vector<std::string> m_Events;
};

/// The real GUI with a manual clock, recorded sounds and generated content. Derive from one of the two classes below,
/// which add a renderer.
class CGuiTestBase : public testing::Test
{
protected:
    CGuiTestBase();

    // Content and windows.

    /// Builds the images and fonts declared so far, and the font "fixed". Loading a window does it too; only the first
    /// call counts.
    void BuildContent();
    /// Loads a <window> element and lays it out. Besides `templates` it can use <label_template id='fixed'>.
    boost::intrusive_ptr<CEventWindow> LoadWindow(const std::string& window, const std::string& templates = {});
    /// Loads a window and puts it on the screen in place of the previous one.
    CEventWindow& ShowWindow(const std::string& window, const std::string& templates = {});
    /// Shows a fixed window over the whole screen with these widgets in a row from its corner, each at its own size.
    CEventWindow& ShowWidgets(const std::string& widgets, const std::string& templates = {});

    /// A widget of the shown window; ends the test program when there is none of that id and class.
    template <typename Widget = gui::CWidget>
    Widget& Find(const Name& id)
    {
        auto* widget = dynamic_cast<Widget*>(m_Window->FindChild(id, true).get());
        if (!widget)
            FailToFind(id);
        return *widget;
    }

    std::vector<std::string> TakeEvents() { return m_Window->TakeEvents(); }
    std::vector<std::string> TakeSounds() { return m_Audio.Take(); }

    /// Lets time pass, then updates the windows.
    void Advance(int milliseconds = 0);

    // Input through the window manager; points are on the screen.

    void MoveTo(Point point, gui::KeyModifiers modifiers = 0);
    void Press(Point point, gui::MouseButton button = gui::MouseButton::Left, gui::KeyModifiers modifiers = 0);
    void Release(Point point, gui::MouseButton button = gui::MouseButton::Left, gui::KeyModifiers modifiers = 0);
    /// Moves there, presses and releases.
    void Click(Point point, gui::MouseButton button = gui::MouseButton::Left, gui::KeyModifiers modifiers = 0);
    /// A click, then the double click and its release.
    void DoubleClick(Point point);
    /// Moves to `from`, presses, moves to `to` and releases.
    void Drag(Point from, Point to);
    void TurnWheel(Point point, int notches);
    /// Down and up, without a character.
    void PressKey(gui::KeyCode key, gui::KeyModifiers modifiers = 0);
    /// The characters, without their keys.
    void Type(std::u16string_view text, gui::KeyModifiers modifiers = 0);

    CManualClock m_Clock;
    CAudioRecorder m_Audio;
    core::CSettings m_Settings;
    CFakeApplication m_Application;
    gui::CWindowManager m_WindowManager;
    boost::intrusive_ptr<CEventWindow> m_Window;

private:
    [[noreturn]] static void FailToFind(const Name& id);

    bool m_ContentBuilt = false;
    std::vector<std::unique_ptr<core::CSettings>> m_Documents; ///< Widgets may keep pointers to their templates.
};

/// An image, a slice of one, a glyph or a filled rectangle as it reached the device.
struct DrawnQuad
{
    RectF Bounds; ///< On the screen.
    RectF Uv;     ///< The part of the texture, as position and size.
    Color Tint;
    const platform::CDeviceTexture* Texture = nullptr;
};

/// The GUI on the recording device.
class CGuiTest : public CGuiTestBase
{
protected:
    /// Draws the windows and returns what was drawn, in order. Lines are left out; clipping may cut quads apart.
    std::vector<DrawnQuad> Draw();
    /// Only what was drawn of one declared image.
    std::vector<DrawnQuad> Draw(std::string_view image);
    /// Where that image was drawn.
    std::vector<RectF> DrawRects(std::string_view image);
    /// The cells of the characters that were drawn in the font "fixed"; a space draws none.
    std::vector<RectF> DrawGlyphs();

    CRecordingRenderer m_Renderer;
};

/// The GUI on a device that really draws.
class CGuiPictureTest : public CGuiTestBase
{
protected:
    /// Draws the windows over a plain colour. `Frame::Keep` saves the picture for people to look at.
    Frame Draw(const Color& background = Color(0, 0, 0));

    COffscreenRenderer m_Renderer;
};

/// A widget's rectangle in its parent's space.
RectF GetRect(const gui::CBaseWidget& widget);

} // namespace nf::test
