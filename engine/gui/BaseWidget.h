#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/PooledName.h"
#include "engine/core/RefCountedObj.h"
#include "engine/gui/Input.h"
#include "engine/gui/WeakLink.h"
#include "engine/gui/WidgetEffect.h"

#include <memory>
#include <string_view>
#include <vector>

namespace nf::core
{
class CSettingsGroup;
}

namespace nf::gui
{

class CLayoutBox;
class CWidget;

using LayoutBoxPtr = std::shared_ptr<CLayoutBox>;
using WidgetPtr = boost::intrusive_ptr<CWidget>;

using WidgetFlags = uint32_t;
/// Not drawn, but still updated and offered input.
inline constexpr WidgetFlags kWidgetHidden = 0x1;
/// Its subtree gets no input; its own `Update` does not run, but its children's does.
inline constexpr WidgetFlags kWidgetDisabled = 0x2;
/// Its subtree's drawing is clipped to its rectangle.
inline constexpr WidgetFlags kWidgetClip = 0x4;
/// Dropped at its parent's next update; until then it has no size and gets no input.
inline constexpr WidgetFlags kWidgetClosed = 0x8;
/// Drawn at its exact position instead of on whole pixels.
inline constexpr WidgetFlags kWidgetFractionalPosition = 0x10;
/// A part of a control that is put away, such as a scroll bar that is not needed.
inline constexpr WidgetFlags kWidgetStowed = kWidgetHidden | kWidgetDisabled;

/// What controls and windows share: geometry, state flags, a list of children, their layout, drawing and input.
///
/// Widgets are always held by intrusive pointers (`MakeRef`) and used on the main thread only. A handler may add and
/// remove widgets while the tree is being walked: a walk visits the children that were there when it began.
class CBaseWidget : public CRefCountedObj, public CLinkTarget
{
public:
    explicit CBaseWidget(const Name& id);
    ~CBaseWidget() override;

    const PooledName& GetName() const { return m_Id; }
    /// The widget that holds this control, or the window that showed this window; null when there is none.
    CBaseWidget* GetParent() const { return m_Parent.Get(); }

    /// Reads the attributes every widget has and builds the layout box with the child widgets the element lists.
    virtual void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot);
    void SetToolTip(std::u16string_view text);

    // Geometry and colour.

    /// The top-left corner in the parent's space.
    const Vector2& GetPosition() const { return m_Position; }
    virtual void SetPosition(float x, float y);
    /// The sum of the positions up to the window, or up to the screen; transforms play no part.
    virtual Vector2 GetAbsolutePosition(bool includeWindows) const = 0;

    /// Zero while the widget is closed, as are its insets.
    const Vector2& GetSize() const;
    /// Also lays out and anchors the children.
    virtual void SetSize(float width, float height);
    /// The natural size of the content, for the layout.
    virtual Vector2 GetPreferredSize() const;

    const MarginsF& GetInsets() const;
    void SetInsets(const MarginsF& insets) { m_Insets = insets; }

    /// Applies to the widget's own space before the position is added.
    const Matrix3& GetTransform() const { return m_Transform; }
    virtual void SetTransform(const Matrix3& transform);

    /// Tints the widget and its subtree.
    const Color& GetColor() const { return m_Color; }
    virtual void SetColor(const Color& color);

    /// Both round to the nearest pixel. A transform that flattens the widget maps every point far outside it.
    Point ToLocal(const Point& inParent) const;
    Point ToParent(const Point& inWidget) const;
    Quad GetParentQuad() const;
    /// Whether a point of the widget's own space lies on it.
    virtual bool HitTest(const Point& point) const;

    // State.

    WidgetFlags GetFlags() const { return m_Flags; }
    void SetFlags(WidgetFlags flags);
    void AddFlags(WidgetFlags mask) { SetFlags(m_Flags | mask); }
    void RemoveFlags(WidgetFlags mask) { SetFlags(m_Flags & ~mask); }
    void SwitchFlags(WidgetFlags mask, bool on) { on ? AddFlags(mask) : RemoveFlags(mask); }
    bool HasAnyFlag(WidgetFlags mask) const { return (m_Flags & mask) != 0; }
    bool AcceptsInput() const { return !HasAnyFlag(kWidgetDisabled | kWidgetClosed); }

    // Children.

    /// Front first: by descending layer, and within a layer the last added first.
    const std::vector<WidgetPtr>& GetChildren() const { return m_Children; }
    /// A child of layer 0 gets the layer of the front child that is not topmost. The layout box is not touched.
    void AddChild(const WidgetPtr& child);
    /// Closes a child, which leaves the list at the next update. False when it is not a child.
    bool RemoveChild(CBaseWidget* child);
    bool RemoveChild(const WidgetPtr& child);
    void RemoveClosedChildren();
    /// Drops every child at once, and the layout box with them.
    void RemoveAllChildren();
    /// Direct children are found before any that lie deeper.
    WidgetPtr FindChild(const Name& id, bool recursive = false) const;
    /// Puts a child on the anchor's layer, directly in front of it.
    void MoveChildBefore(CWidget* child, CWidget* anchor);
    /// Restores the order after a layer has changed, or in any case when forced.
    void SortChildren(bool force);
    virtual void OnChildLayerChanged(CBaseWidget* child);

    // Layout.

    /// Empty until the widget is loaded from an element.
    const LayoutBoxPtr& GetLayoutBox() const { return m_LayoutBox; }
    /// Measures the box tree, then places it.
    void UpdateLayout();
    /// Places the box tree without measuring it.
    void ArrangeLayout();

    // Effects.

    const std::vector<WidgetEffectPtr>& GetEffects() const { return m_Effects; }
    void AddEffect(const WidgetEffectPtr& effect);
    void ClearEffects() { m_Effects.clear(); }

    // The frame.

    /// Drops closed children, then updates the effects, the children and last the widget itself.
    void UpdateTree();
    virtual void Update();
    /// Enters the widget's space, colour and clip, and calls `Render` there.
    void RenderChild(graphics::CRenderer& renderer);
    /// Draws the children that are not hidden, back to front.
    virtual void Render(graphics::CRenderer& renderer);

    // Requests that climb from a control to its window.

    virtual void SetFocus(CWidget* widget);
    /// A named event of a control (GuiEvents.h).
    virtual void OnEvent(const char* name, CBaseWidget* sender);

    // Input. A handler returns true when it has handled the event; these pass it on to the children.

    /// The events that this widget's handlers get in the broadcast phase.
    virtual InputEventMask GetEventMask() const { return 0; }
    InputEventMask GetSubtreeEventMask() const;

    /// Keys go to every child whose subtree asks for them, as broadcasts; the result is always false.
    /// `extra` is the parameter word of the platform's key message.
    virtual bool OnChar(char16_t character, KeyModifiers modifiers, int32_t extra, bool broadcast);
    virtual bool OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast);
    virtual bool OnKeyUp(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast);

    /// A pointer event comes twice, with the point in the receiver's space. The targeted phase offers it to the
    /// children under the point, front first, until one handles it. The broadcast phase then reaches every widget
    /// whose own mask has the event, wherever the point is.
    virtual bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast);
    virtual bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast);
    virtual bool OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast);
    virtual bool OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast);
    virtual bool OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast);

    /// Pointer events of input devices that this platform does not have.
    virtual bool OnPointEvent9(const Point& point, bool broadcast);
    virtual bool OnPointEvent10(const Point& point, bool broadcast);
    virtual bool OnPointEvent11(const Point& point, int value, bool broadcast);
    virtual bool OnPointEvent12(const Point& point, int value, bool broadcast);
    virtual bool OnPointEvent13(const Point& point, float first, float second, int value, bool broadcast);
    virtual bool OnPointEvent14(const Point& point, float first, float second, int value, bool broadcast);
    virtual bool OnPointEvent15(const Point& point, float first, int value, bool broadcast);

    /// Ends every drag in the subtree, because the release of its button will not be seen. A widget that follows the
    /// pointer while a button is held overrides this and calls the base.
    virtual void OnCaptureLost();

protected:
    /// Both run before the new flags are stored.
    virtual void OnHiddenChanged(bool hidden);
    virtual void OnDisabledChanged(bool disabled);

    /// A widget has been dropped from this subtree; the call climbs to the window.
    virtual void OnDescendantDropped();

    void LinkToParent(CBaseWidget* parent) { m_Parent = parent; }

private:
    bool HasChild(const CWidget* widget) const;
    uint32_t GetAutomaticLayer() const;
    void DetachChild(CWidget& child);
    void RenderDebugOutline(graphics::CRenderer& renderer) const;

    template <typename Handler, typename... Args>
    bool DispatchKey(InputEventMask event, Handler handler, Args... args);
    template <typename Handler, typename... Args>
    bool DispatchPointer(InputEventMask event, bool broadcast, Handler handler, const Point& point, Args... args);
    template <typename Handler, typename... Args>
    bool DispatchTargeted(Handler handler, const Point& point, Args... args);
    template <typename Handler, typename... Args>
    bool DispatchBroadcast(InputEventMask event, Handler handler, const Point& point, Args... args);

    PooledName m_Id;
    CWeakLink<CBaseWidget> m_Parent;
    Vector2 m_Position;
    Vector2 m_Size;
    Matrix3 m_Transform;
    Color m_Color;
    WidgetFlags m_Flags = 0;
    MarginsF m_Insets;
    std::vector<WidgetPtr> m_Children;
    LayoutBoxPtr m_LayoutBox;
    bool m_NeedsSorting = false;
    std::vector<WidgetEffectPtr> m_Effects;
};

} // namespace nf::gui
