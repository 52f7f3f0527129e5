/*
 * Builds GUI descriptions from sample widgets and shows them through a real window manager on a
 * recording renderer. GetSampleWidgets gives the widget elements, MakeGuiDescription wraps some of
 * them in a window and adds the templates they need, and CGuiUser loads the parsed result. Its
 * constructor registers the widget creators and builds the images and the font that the templates
 * name. After Show, Advance and Draw can be repeated in any order; Close shuts the window manager
 * down and resets the clipboard.
 */
#include "fuzz/support/Gui.h"

#include "engine/anim/ClipWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/gui/Window.h"
#include "engine/video/FlashWidget.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"

namespace nf::fuzz
{
namespace
{

/// Each template with the attribute by which a description refers to it; those that others refer to come later.
constexpr std::pair<std::string_view, std::string_view> kTemplates[] = {
    {"combobox_template=", R"(<combobox_template id="t" back_image="box" button_template="t" label_template="t"
        list_template="t" justification="left center"><label_insets left="6"/></combobox_template>)"},
    {"tab_template=", R"(<tab_template id="t" button_template="t" back_image="box" tab_offset_left="8" tab_space="6"
        alignment_left="false"><tab_insets left="2" top="2" right="2" bottom="2"/></tab_template>)"},
    {"table_template=", R"(<table_template id="t" default_back_image="box" default_selection_back="box"
        lines_image="strip" scroll_template="t"/>)"},
    {"edit_template=", R"(<edit_template id="t" font="fixed" cursor_image="box" back_image="box" color_text="-1">
        <insets left="2" top="2"/><vertical_scroll scroll_template="t"/></edit_template>)"},
    {"list_template=", R"(<list_template id="t" background="box" font="fixed" scroll_template="t"
        justification="left"><insets left="3" top="3"/><label_insets left="4" top="1"/></list_template>)"},
    {"checkbox_template=", R"(<checkbox_template id="t" box_image="box" check_image="box" font="fixed" indent="6"/>)"},
    {"slider_template=", R"(<slider_template id="t" slider_image="box" thumb_image="box"/>)"},
    {"scroll_template=", R"(<scroll_template id="t" vertical="true" back_image="box" thumb_image="strip"
        top_image="strip" bottom_image="strip"/>)"},
    {"button_template=", R"(<button_template id="t" image="strip" label_template="t" justification="center"/>)"},
    {"label_template=", R"(<label_template id="t" font="fixed"/>)"},
};

} // namespace

const std::map<std::string, std::string>& GetSampleWidgets()
{
    // Shared by the list and the combobox. The fragments come before the map because its values
    // are put together from them.
    static const std::string lines =
        R"(<strings><string text="a"/><string text="b"/><string text="c"/><string text="d"/></strings>)";
    // The table sample takes this row three times. Its second cell gives neither a height nor any
    // content.
    static const std::string row = R"(<row><cell width="30" height="20"><label_widget label_template="t" text="x"/>
        </cell><cell width="30"/></row>)";
    // Every template reference is "t", the id that all entries of kTemplates share, so the
    // element's name alone tells the templates apart. The map is built once, and references to it
    // stay valid while the program runs.
    static const std::map<std::string, std::string> widgets = {
        {"boxes", R"(<vbox align="center" pack="end"><label_widget label_template="t" text="$1 b" flex="1"/>
            <spacer height="4"/><image_widget image="box" width="30"/></vbox>)"},
        {"button", R"(<button_widget id="ok" button_template="t" text="OK" width="40"/>)"},
        {"checkbox", R"(<checkbox_widget checkbox_template="t" text="On" checked="true"/>)"},
        {"clip", R"(<clip_widget clip="none" width="30"><label_widget label_template="t" text="c"/></clip_widget>
            <flash_widget width="20" height="20"/>)"},
        {"combobox", R"(<combobox_widget combobox_template="t" width="60" list_height="2" selected="1">)" + lines +
                         "</combobox_widget>"},
        {"edit", R"(<edit_widget edit_template="t" width="60" text="one two"/>
            <edit_widget edit_template="t" width="80" height="60" multiline="true" text="a b&#10;c"/>)"},
        {"image_box", R"(<image_box_widget frame_image="box" width="40" height="40"><image_widget image="box" flex="1"/>
            </image_box_widget>)"},
        {"list", R"(<list_widget list_template="t" width="60" height="60" selected="2">)" + lines + "</list_widget>"},
        {"progress_bar", R"(<progress_bar_widget frame="box" progress="box" width="40"/>)"},
        {"scroll", R"(<scroll_widget scroll_template="t" height="80" max_value="4" page_size="1" value="1"/>)"},
        {"slider", R"(<slider_widget slider_template="t" width="60" value="0.5"/>)"},
        {"tab", R"(<tab_widget tab_template="t" selected="1" height="60"><tabs><tab caption="a"/>
            <tab caption="b"><image_widget image="box"/></tab></tabs></tab_widget>)"},
        {"table", R"(<table_widget table_template="t" has_title="true" table_height="2"><rows>)" + row + row + row +
                      "</rows></table_widget>"},
    };
    return widgets;
}

std::string MakeGuiDescription(std::string_view widgets)
{
    // The window and the templates stand side by side without a common root, since Show fetches
    // both as children of the description.
    std::string document = R"(<?xml version="1.0" encoding="utf-8"?><window x="0" y="0" align="start">)";
    document.append(widgets).append("</window><GUITemplates>");
    for (const auto& [reference, element] : kTemplates)
    {
        // The search covers the templates added so far, so one pass is enough. A button widget
        // brings in the button template, whose label_template= then brings in the label template
        // further down the table. A new template must therefore stand above those it refers to.
        // Each entry is visited once, so none is added twice.
        if (document.find(reference) != document.npos)
            document += element;
    }
    return document + "</GUITemplates>";
}

CGuiUser::CGuiUser()
{
    // The application keeps the addresses of these members, so this object must stay where it was
    // built.
    m_Application.Settings = &m_Settings;
    m_Application.WindowManager = &m_WindowManager;
    // The clip and flash widgets have registrations of their own, and the "clip" sample uses both.
    gui::RegisterWidgetCreators();
    gui::RegisterClipWidgetCreator();
    gui::RegisterFlashWidgetCreator();

    // The templates and the samples refer to these images by name, so a renamed image has to
    // change there too.
    test::DeclareImage("box", 48, 24);
    test::DeclareImage("strip", 120, 24);
    test::DeclareFixedFont();
    test::BuildTextures();
    test::BuildFonts();
}

void CGuiUser::Show(const core::CSettings& description)
{
    const auto window = MakeRef<gui::CWindow>();
    window->LoadFromSettings(description.GetChild("window"), description.GetChild("GUITemplates"));
    // The window is laid out once before the manager gets it; the manager's update then runs with
    // the window in place.
    window->UpdateLayout();
    m_WindowManager.SetWindow(window);
    m_WindowManager.Update();
}

void CGuiUser::Advance(int milliseconds)
{
    // The clock moves first, so that the update sees the new time.
    m_Clock.AdvanceFrame(milliseconds);
    m_WindowManager.Update();
}

void CGuiUser::Draw()
{
    m_WindowManager.Render(*m_Renderer);
    m_Renderer.NextFrame();
    // The renderer lives as long as this object, so the recording is emptied after each draw.
    m_Renderer.GetRecording().Clear();
}

void CGuiUser::Close()
{
    m_WindowManager.Shutdown();
    // Text that one input put on the clipboard must not reach the next one, or a finding would
    // depend on the inputs before it.
    m_Application.System.Clipboard.reset();
}

} // namespace nf::fuzz
