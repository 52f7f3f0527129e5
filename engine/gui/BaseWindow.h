#pragma once

#include "engine/gui/Widget.h"

namespace nf::gui
{

class CBaseWindow;
using WindowPtr = boost::intrusive_ptr<CBaseWindow>;

/// The root of a widget tree: it keeps the keyboard focus and may show one modal window, which then takes all input.
///
/// A window closes itself with `AddFlags(kWidgetClosed)`; its owner, or the window manager, drops it at the next
/// update.
class CBaseWindow : public CBaseWidget
{
public:
    explicit CBaseWindow(const Name& id = {});
    ~CBaseWindow() override;

    WindowPtr GetModalWindow() const { return m_ModalWindow; }
    /// The last window of the chain of modal windows that starts here.
    WindowPtr GetTopmostWindow();
    /// Replaces the modal window, whatever its `OnClose` answers.
    virtual void ShowModal(WindowPtr window);
    /// Drops the modal window unless its `OnClose` refuses.
    virtual void CloseModal();

    virtual void OnShow();
    /// The window is about to be closed or replaced; true allows closing.
    virtual bool OnClose();

    CWidget* GetFocusedWidget() const { return m_FocusedWidget.Get(); }
    /// Null clears the focus, as does dropping the focused widget from the tree.
    void SetFocus(CWidget* widget) override;

    Vector2 GetAbsolutePosition(bool includeWindows) const override;
    /// The modal window is updated after this one's children and drawn above them, even when this window is hidden.
    void Update() override;
    void Render(graphics::CRenderer& renderer) override;

    /// Keys go to the focused widget, whose answer is the result, and then to the children.
    bool OnChar(char16_t character, KeyModifiers modifiers, int32_t extra, bool broadcast) override;
    bool OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast) override;
    bool OnKeyUp(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast) override;

    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast) override;
    bool OnPointEvent9(const Point& point, bool broadcast) override;
    bool OnPointEvent10(const Point& point, bool broadcast) override;
    bool OnPointEvent11(const Point& point, int value, bool broadcast) override;
    bool OnPointEvent12(const Point& point, int value, bool broadcast) override;
    bool OnPointEvent13(const Point& point, float first, float second, int value, bool broadcast) override;
    bool OnPointEvent14(const Point& point, float first, float second, int value, bool broadcast) override;
    bool OnPointEvent15(const Point& point, float first, int value, bool broadcast) override;

    /// Reaches the modal windows too.
    void OnCaptureLost() override;

protected:
    void OnDescendantDropped() override;

private:
    bool AskToClose();

    template <typename Handler, typename... Args>
    bool RouteToModal(Handler handler, Args... args);
    template <typename Handler, typename... Args>
    bool RoutePointerToModal(Handler handler, const Point& point, Args... args);
    template <typename Handler, typename... Args>
    bool RouteToFocus(Handler handler, Args... args);

    WindowPtr m_ModalWindow;
    CWeakLink<CWidget> m_FocusedWidget;
    bool m_IsClosing = false;
};

} // namespace nf::gui
