#pragma once

#include "engine/graphics/TextFlags.h"
#include "engine/gui/EditBuffer.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/TextHistory.h"

#include <array>
#include <optional>

namespace nf::graphics
{
class CFont;
}

namespace nf::gui
{

/// A field of one or more lines for typing letters, digits and spaces, with selection, undo and optional scroll bars.
///
/// It sends "text_changed" after every edit, also one that leaves the text as it was, and "got_focus" and "lost_focus".
class CEditWidget : public CWidget
{
public:
    enum ColorIndex
    {
        TextColor,
        SelectedTextColor,
        SelectionColor,
        ColorCount,
    };

    CEditWidget();
    /// The widget is as large as the back image, or as the text within the insets if that is larger.
    CEditWidget(const graphics::CSprite& backImage, const graphics::CSprite& caretImage, std::u16string text,
                const graphics::CFont* font, const MarginsF& insets, const Name& id = {},
                uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    /// Whether all edit widgets copy, cut and paste; off at first.
    static void SetClipboardEnabled(bool enabled) { s_ClipboardEnabled = enabled; }
    /// Characters that cannot be typed into any edit widget; none at first.
    static void SetForbiddenChars(std::u16string_view characters) { s_ForbiddenChars = characters; }

    const std::u16string& GetText() const { return m_Buffer.GetText(); }
    /// An edit like any other: cut to the longest length, undoable and announced. The caret goes to the end.
    void SetText(std::u16string_view text);
    /// 0 for no limit. The present text is not cut until the next edit.
    void SetMaxChars(uint32_t maxChars) { m_MaxChars = maxChars; }

    int32_t GetCaretPos() const { return m_Buffer.GetCaret(); }
    void SetCaretPos(int32_t index, bool scrollIntoView);
    TextRange GetSelection() const { return m_Buffer.GetSelection(); }
    /// The two may come in either order. A caret that is at neither goes to the later one.
    void SetSelection(int32_t first, int32_t second);

    /// An index that is no `ColorIndex` is ignored.
    void SetColorByIndex(int index, const Color& color);
    /// -1 left, 0 centre, 1 right; anything else is ignored.
    void SetJustification(int justification);

    /// The box in which the text is laid out, in the widget's space; scrolling moves it.
    Rect GetTextBox() const;
    /// The place for the caret nearest to a point of the widget's space; 0 when no line is at that height.
    int32_t GetIndexAtPoint(int32_t x, int32_t y) const;

    /// Reads "text", "max_chars", "multiline", "horz_scroll" and "vert_scroll", and the looks from "edit_template".
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    void SetSize(float width, float height) override;
    void Render(graphics::CRenderer& renderer) override;
    void OnEvent(const char* name, CBaseWidget* sender) override;
    void OnFocus(bool focused) override;
    bool OnChar(char16_t character, KeyModifiers modifiers, int32_t extra, bool broadcast) override;
    bool OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast) override;
    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    void OnCaptureLost() override;

protected:
    /// Sends "text_changed".
    virtual void FireEvent();

private:
    static constexpr size_t kUndoSteps = 40;

    // Set-up.
    void LoadLooks(const core::CSettingsGroup& looks);
    void SetImages(const graphics::CSprite& backImage, const graphics::CSprite& caretImage);
    void GrowToContent();
    ScrollWidgetPtr AddScrollBar(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                                 AnchorFlags anchors);
    void PlaceScrollBars();

    // Changes of the text.
    void ApplyText(std::u16string text);
    void OnTextChanged();
    void Replace(TextRange range, std::u16string_view text);
    bool HasRoomAfterErasing(TextRange range) const;

    // Geometry.
    uint32_t GetTextFlags() const;
    RectF GetTextArea() const;
    Vector2 GetScrollOffset() const;
    Vector2 GetScrollBarThickness() const;
    Rect GetCharCell(const std::u16string& text, int32_t index) const;
    Rect GetCaretCell() const;
    void UpdateScrollRanges();
    void ScrollToCaret();
    void PlaceCaretImage();

    // Input (EditWidgetInput.cpp).
    bool CanType(char16_t character) const;
    std::optional<int32_t> GetMoveTarget(KeyCode key) const;
    int32_t GetIndexOnNeighborLine(bool below) const;
    void MoveCaret(int32_t index, bool extendSelection);
    bool HandleShortcut(KeyCode key);
    bool HandleClipboardShortcut(KeyCode key);
    void Erase(TextRange range);
    void Delete(bool wholeWord);
    void Paste();

    static inline bool s_ClipboardEnabled = false;
    static inline std::u16string s_ForbiddenChars;

    CEditBuffer m_Buffer;
    TextHistory m_History{kUndoSteps};
    uint32_t m_MaxChars = 0;
    bool m_Multiline = false;
    bool m_Dragging = false;

    const graphics::CFont* m_Font;
    graphics::TextFlags m_Alignment = graphics::TextAlignLeft;
    MarginsF m_TextInsets;
    std::array<Color, ColorCount> m_Colors{Color(255, 255, 255), Color(64, 64, 64), Color(192, 192, 192)};
    ImageWidgetPtr m_BackImage = MakeRef<CImageWidget>();
    ImageWidgetPtr m_CaretImage = MakeRef<CImageWidget>();
    ScrollWidgetPtr m_HorizontalScroll; ///< Either may be null.
    ScrollWidgetPtr m_VerticalScroll;
};

using EditWidgetPtr = boost::intrusive_ptr<CEditWidget>;

} // namespace nf::gui
