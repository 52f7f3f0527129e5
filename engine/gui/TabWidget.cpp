/*
 * Switches between panels by a strip of buttons, along the top or down the left side, with each
 * button and its panel paired in m_Tabs. Loading places the buttons, sizes the panels and then the
 * widget, and only then adds them as children. After that a press arrives in OnEvent, which looks
 * up the button's index for SelectTab. Along and Across split lengths by the direction of the
 * strip, so both layouts share one calculation.
 */
#include "engine/gui/TabWidget.h"

#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/Templates.h"

#include <algorithm>

namespace nf::gui
{

namespace
{

constexpr uint32_t kBackImageLayer = 1;
/// The buttons lie above it, the first one highest.
constexpr uint32_t kPanelLayer = 2;

TabRecord LoadTab(const core::CSettingsGroup& element, const core::CSettingsGroup& look,
                  const core::CSettingsGroup& templatesRoot)
{
    const auto button = MakeRef<CButtonWidget>();
    button->LoadFromSettings(look, templatesRoot);
    button->SetText(element.GetWideString("caption"));
    Resize(*button, button->GetPreferredSize());

    const auto panel = MakeRef<CWidget>();
    panel->LoadFromSettings(element, templatesRoot);
    // Set after loading, so that the insets from the template, the layer and the anchors replace
    // what the element left there.
    panel->SetInsets(ReadInsets(look, "tab_insets"));
    panel->SetLayer(kPanelLayer);
    panel->SetAnchors(kAnchorAll);
    return {button, panel};
}

/// The same length on both axes, of which `Along` or `Across` then picks one.
Vector2 OnBothAxes(float length)
{
    return {length, length};
}

} // namespace

// Selecting.

void CTabWidget::SelectTab(int index)
{
    // Also catches the kNoTab that OnEvent passes on when the pressed button is not one of the
    // strip, such as one inside a panel.
    if (!HasTab(index) || index == m_SelectedTab)
        return;
    ShowTab(index, true);
    if (m_SelectedTab != kNoTab)
        ShowTab(m_SelectedTab, false);
    // Changed only after the old tab has been hidden through it, and before the event, so that a
    // listener finds the new index.
    m_SelectedTab = index;
    FireEvent();
}

void CTabWidget::ShowTab(int index, bool selected)
{
    const TabRecord& tab = m_Tabs[index];
    tab.Panel->SwitchFlags(kWidgetStowed, !selected);
    // The selected button cannot be pressed again, and it is raised over its neighbours, which may
    // overlap it.
    tab.Button->SetDisabled(selected);
    tab.Button->SetLayer(selected ? kTopmostLayer : GetButtonLayer(index));
}

uint32_t CTabWidget::GetButtonLayer(int index) const
{
    // Three tabs get the layers 5, 4 and 3, so even the last button stays above the panels.
    return kPanelLayer + static_cast<uint32_t>(GetTabCount() - index);
}

void CTabWidget::FireEvent()
{
    SendEvent(kEventPanelSelected);
}

void CTabWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (IsEvent(name, kEventPressed))
        SelectTab(FindTab([sender](const TabRecord& tab) { return tab.Button.get() == sender; }));
}

// Finding.

CBaseWidget* CTabWidget::GetPanel(int index) const
{
    return HasTab(index) ? m_Tabs[index].Panel.get() : nullptr;
}

CBaseWidget* CTabWidget::GetTabButton(int index) const
{
    return HasTab(index) ? m_Tabs[index].Button.get() : nullptr;
}

int CTabWidget::FindPanelIndex(const Name& id) const
{
    return FindTab([&id](const TabRecord& tab) { return tab.Panel->GetName() == id; });
}

int CTabWidget::FindTab(const std::function<bool(const TabRecord&)>& matches) const
{
    // The first match wins, so of two panels with the same name the earlier one is found.
    const auto found = std::find_if(m_Tabs.begin(), m_Tabs.end(), matches);
    return found != m_Tabs.end() ? static_cast<int>(found - m_Tabs.begin()) : kNoTab;
}

// Loading and layout.

void CTabWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "tab_template");
    m_TabOffsetLeft = look.GetFloat("tab_offset_left");
    m_TabOffsetRight = look.GetFloat("tab_offset_right");
    m_TabOffsetBottom = look.GetFloat("tab_offset_bottom");
    m_LeftAlignment = look.GetBool("alignment_left");

    RemoveAllChildren();
    m_Tabs.clear();
    // Indices from an earlier load mean nothing now, and a stale one could make SelectTab skip the
    // tab it is asked for.
    m_SelectedTab = kNoTab;
    for (const core::CSettingsGroup* tab : GetSectionItems(element, "tabs", "tab"))
        m_Tabs.push_back(LoadTab(*tab, look, templatesRoot));
    // The layout below reads the last tab, so it needs at least one.
    if (m_Tabs.empty())
        return;

    // In a column each panel starts where its button ends, so equal widths give all panels the
    // same left edge.
    if (m_LeftAlignment)
        WidenButtons();
    PlaceStrip(look.GetFloat("tab_space"));
    m_BackImage = MakeRef<CImageWidget>(ReadName(look, "back_image"), Name(), kBackImageLayer);
    ArrangePanels();
    Resize(*this, GetPreferredSize());

    // Only now, or their anchors would stretch them with the widget as it takes its size.
    AddBackImage();
    AddTabs();

    // Comes after AddTabs, which stows every panel and would undo the selection. An index without
    // a tab leaves them all stowed.
    SelectTab(element.GetInt("selected"));
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CTabWidget::WidenButtons()
{
    float widest = 0;
    for (const TabRecord& tab : m_Tabs)
        widest = std::max(widest, tab.Button->GetSize().X);
    for (const TabRecord& tab : m_Tabs)
        tab.Button->SetSize(widest, tab.Button->GetSize().Y);
}

void CTabWidget::PlaceStrip(float overlap)
{
    Vector2 next = Along(OnBothAxes(m_TabOffsetLeft));
    for (const TabRecord& tab : m_Tabs)
    {
        MoveTo(*tab.Button, next);
        MoveTo(*tab.Panel, Across(tab.Button->GetSize()));
        // With an offset of 10, buttons 80 wide and an overlap of 5, the buttons start at 10, 85
        // and 160.
        next += Along(tab.Button->GetSize() - OnBothAxes(overlap));
    }
}

void CTabWidget::ArrangePanels()
{
    if (m_Tabs.empty())
        return;

    const CWidget& lastButton = *m_Tabs.back().Button;
    // The length up to the end of the last button plus the right offset: a button at 160 that is
    // 80 wide, with an offset of 10, gives 250.
    const Vector2 strip = Along(lastButton.GetPosition() + lastButton.GetSize() + OnBothAxes(m_TabOffsetRight));
    Vector2 size = Max(strip, m_BackImage->GetSize() - Across(OnBothAxes(m_TabOffsetBottom)));
    for (const TabRecord& tab : m_Tabs)
    {
        tab.Panel->UpdateLayout();
        size = Max(size, tab.Panel->GetSize());
    }
    // A second pass, since the common size is known only once all panels have been measured.
    // GetPreferredSize relies on the panels being equal when it reads just the last one.
    for (const TabRecord& tab : m_Tabs)
    {
        Resize(*tab.Panel, size);
        tab.Panel->ArrangeLayout();
    }
}

void CTabWidget::AddBackImage()
{
    // The image starts at the panels' edge less the offset: panels at 30 with an offset of 4 put
    // it at 26, so it reaches 4 under the buttons. Along the strip it starts at 0.
    const Vector2 corner = Across(m_Tabs.back().Panel->GetPosition() - OnBothAxes(m_TabOffsetBottom));
    MoveTo(*m_BackImage, corner);
    Resize(*m_BackImage, GetSize() - corner);
    m_BackImage->SetAnchors(kAnchorAll);
    m_BackImage->UseNineSlice();
    AddChild(m_BackImage);
}

void CTabWidget::AddTabs()
{
    for (int index = 0; index < GetTabCount(); ++index)
    {
        const TabRecord& tab = m_Tabs[index];
        // SelectTab gives the selected button another layer later; this is the one it returns to.
        tab.Button->SetLayer(GetButtonLayer(index));
        tab.Panel->AddFlags(kWidgetStowed);
        AddParts(*this, {tab.Button, tab.Panel});
    }
}

Vector2 CTabWidget::GetPreferredSize() const
{
    if (m_Tabs.empty())
        return {};
    // Panels of 250 by 180 below buttons 30 high need 250 by 210.
    return m_Tabs.back().Panel->GetSize() + Across(m_Tabs.back().Button->GetSize());
}

// Clears the other axis instead of returning a number, so that results can be added as vectors: 80
// by 30 becomes 80 by 0 in a row and 0 by 30 in a column.
Vector2 CTabWidget::Along(Vector2 vector) const
{
    return m_LeftAlignment ? Vector2(0, vector.Y) : Vector2(vector.X, 0);
}

} // namespace nf::gui
