#pragma once

#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ScrollWidget.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nf::gui
{

/// A vertical list of one-line texts of which one can be chosen, with a scroll bar that appears when it is needed.
///
/// It sends "line_selected". An index that names no line is ignored wherever one is taken.
class CListWidget : public CWidget
{
public:
    static constexpr int32_t kNoLine = -1;

    enum ColorIndex : uint32_t
    {
        kColorText,
        kColorSelectedText,
        kColorHoveredText,
        kColorSelection, ///< The bar behind the selected line.
    };

    /// The scroll bar and the font may be null; without a font the list takes no lines.
    explicit CListWidget(const graphics::CSprite& background = graphics::CSprite(), ScrollWidgetPtr scrollBar = nullptr,
                         graphics::CFont* font = nullptr, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                         InputEventMask eventMask = 0);

    // Lines.

    int32_t GetLineCount() const { return static_cast<int32_t>(m_Lines.size()); }
    void AddLine(std::u16string_view text);
    /// Adds a line for each <string> of the element's "strings" section.
    void AddLines(const core::CSettingsGroup& element);
    /// The selection stays on its text, or goes with it; the event is sent when its index changes.
    void RemoveLine(int32_t index);
    /// Also drops the selection, without an event.
    void Clear();

    std::u16string GetLineText(int32_t index) const;
    void SetLineText(int32_t index, std::u16string_view text);
    /// The first line that shows this text, or `kNoLine`.
    int32_t FindLine(std::u16string_view text) const;

    // Selection.

    int32_t GetSelected() const { return m_Selected; }
    /// A negative index selects nothing. With `notify` the event is sent, also when nothing has changed.
    void SetSelected(int32_t index, bool notify);
    /// Sends "line_selected".
    virtual void FireEvent();

    // Look.

    Color GetColorByIndex(ColorIndex index) const;
    /// The lines follow at the next change of the selection or move of the pointer.
    void SetColorByIndex(ColorIndex index, const Color& color);
    /// Takes `TextAlignment` values.
    void SetJustification(int32_t horizontal, int32_t vertical);
    /// How many lines the preferred size makes room for; 0 or less gives the default.
    void SetListHeight(int32_t lines) { m_ListHeight = lines > 0 ? lines : kDefaultListHeight; }
    /// Includes the insets; 0 without a font.
    float GetHeightForLines(int32_t lines) const;

    // Scrolling.

    float GetScrollBarWidth() const { return m_ScrollBar ? m_ScrollBar->GetSize().X : 0; }
    /// The first visible line; it stays 0 while no scroll bar is in use.
    int32_t GetScrollPosition() const;
    void SetScrollPosition(int32_t line);

    /// Takes its look from the <list_template> that the element names, and its lines from the element.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    void SetSize(float width, float height) override;
    Vector2 GetPreferredSize() const override;
    void Render(graphics::CRenderer& renderer) override;
    void OnEvent(const char* name, CBaseWidget* sender) override;

    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast) override;

private:
    static constexpr int32_t kDefaultListHeight = 5;
    static constexpr size_t kColorCount = 4;

    void LoadTemplate(const core::CSettingsGroup& look);
    void LoadScrollBar(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot);
    void AttachParts(Vector2 size);
    void AppendLine(std::u16string_view text);

    bool HasLine(int32_t index) const { return index >= 0 && index < GetLineCount(); }
    bool IsScrollBarInUse() const { return m_ScrollBar && !m_ScrollBar->HasAnyFlag(kWidgetStowed); }
    float GetLineHeight() const;
    /// Where the lines can be seen: inside the insets and beside the scroll bar.
    RectF GetTextArea() const;
    int32_t FindLineAt(const Point& point) const;

    /// Follows a change of the size or of the number of lines.
    void Rearrange();
    void UpdateScrollBar();
    void LayoutLines();
    void RefreshLineColors();
    void ClearHover();

    ScrollWidgetPtr m_ScrollBar; ///< Its value counts lines.
    ImageWidgetPtr m_Background;
    graphics::CFont* m_Font;
    std::vector<LabelWidgetPtr> m_Lines; ///< They are not children: the list lays them out and draws them itself.
    std::array<Color, kColorCount> m_Colors;
    int32_t m_ListHeight = kDefaultListHeight;
    Justification m_Justification;
    int32_t m_Selected = kNoLine;
    int32_t m_Hovered = kNoLine;
    Name m_SelectSound;
    MarginsF m_LabelInsets;
};

using ListWidgetPtr = boost::intrusive_ptr<CListWidget>;

} // namespace nf::gui
