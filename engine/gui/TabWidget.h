#pragma once

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ImageWidget.h"

#include <functional>
#include <vector>

namespace nf::gui
{

/// A panel and the button that brings it up.
struct TabRecord
{
    ButtonWidgetPtr Button;
    WidgetPtr Panel;
};

/// Shows one of several panels, chosen on a strip of buttons along the top or left edge; reports "panel_selected".
class CTabWidget : public CWidget
{
public:
    static constexpr int kNoTab = -1;

    using CWidget::CWidget;

    int GetTabCount() const { return static_cast<int>(m_Tabs.size()); }
    int GetSelectedTab() const { return m_SelectedTab; }
    /// Ignored for the selected tab and for an index that names none.
    void SelectTab(int index);

    /// Both give null for an index that names no tab.
    CBaseWidget* GetPanel(int index) const;
    CBaseWidget* GetTabButton(int index) const;
    /// The first panel with this id; null or `kNoTab` when there is none.
    CBaseWidget* FindPanel(const Name& id) const { return GetPanel(FindPanelIndex(id)); }
    int FindPanelIndex(const Name& id) const;

    /// Gives all panels one size, which holds the content of each, spans the strip and covers the background.
    void ArrangePanels();

    /// Sends "panel_selected".
    virtual void FireEvent();

    /// An element without tabs is not read at all.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    Vector2 GetPreferredSize() const override;
    void OnEvent(const char* name, CBaseWidget* sender) override;

private:
    bool HasTab(int index) const { return index >= 0 && index < GetTabCount(); }
    int FindTab(const std::function<bool(const TabRecord&)>& matches) const;
    void ShowTab(int index, bool selected);
    uint32_t GetButtonLayer(int index) const;

    void WidenButtons();
    void PlaceStrip(float overlap);
    void AddBackImage();
    void AddTabs();

    /// The parts of a vector that point along the strip and across it.
    Vector2 Along(Vector2 vector) const;
    Vector2 Across(Vector2 vector) const { return vector - Along(vector); }

    ImageWidgetPtr m_BackImage;
    std::vector<TabRecord> m_Tabs;
    int m_SelectedTab = kNoTab;
    float m_TabOffsetLeft = 0;    ///< The room before the first button.
    float m_TabOffsetRight = 0;   ///< The room after the last one.
    float m_TabOffsetBottom = 0;  ///< How far the background reaches under the strip.
    bool m_LeftAlignment = false; ///< The strip runs down the left edge.
};

using TabWidgetPtr = boost::intrusive_ptr<CTabWidget>;

} // namespace nf::gui
