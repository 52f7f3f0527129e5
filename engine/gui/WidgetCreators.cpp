/*
 * Fills the widget factory with creators for the engine's controls, so that a control can be made
 * from an element name. Registration stores only functions; no widget is made until the factory is
 * asked for one.
 */
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/ComboBoxWidget.h"
#include "engine/gui/EditWidget.h"
#include "engine/gui/ImageBoxWidget.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/ProgressBarWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/SliderWidget.h"
#include "engine/gui/TabWidget.h"
#include "engine/gui/TableWidget.h"
#include "engine/gui/WidgetFactory.h"

namespace nf::gui
{

namespace
{

/// A widget is created blank; everything about it comes from its element afterwards.
template <typename Widget>
void RegisterKind(std::string_view kind)
{
    // The result is dropped: a name that is already taken keeps its first creator, so a second
    // call of RegisterWidgetCreators changes nothing.
    CWidgetFactory::Instance().Register(kind, [] { return MakeRef<Widget>(); });
}

} // namespace

void RegisterWidgetCreators()
{
    // A new kind needs its header above and a line here; Create ends the program for a name that
    // is not registered.
    RegisterKind<CLabelWidget>("label_widget");
    RegisterKind<CImageWidget>("image_widget");
    RegisterKind<CButtonWidget>("button_widget");
    RegisterKind<CCheckboxWidget>("checkbox_widget");
    RegisterKind<CEditWidget>("edit_widget");
    RegisterKind<CScrollWidget>("scroll_widget");
    RegisterKind<CListWidget>("list_widget");
    RegisterKind<CSliderWidget>("slider_widget");
    RegisterKind<CComboBoxWidget>("combobox_widget");
    RegisterKind<CTabWidget>("tab_widget");
    RegisterKind<CTableWidget>("table_widget");
    RegisterKind<CImageBoxWidget>("image_box_widget");
    RegisterKind<CProgressBarWidget>("progress_bar_widget");
}

} // namespace nf::gui
