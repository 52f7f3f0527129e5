/*
 * Implements the widget tree: geometry, children, layout, effects, and the update and drawing of
 * each frame. Children are kept with the highest layer first, so drawing walks the list backwards.
 * RemoveChild only marks a child as closed; the next UpdateTree drops it, then updates effects,
 * children and the widget itself, and finally repairs the order of layers. Loops that call into
 * children or effects run over copies of the lists, so that those calls may change the originals.
 */
#include "engine/gui/BaseWidget.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Settings.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/ChildSnapshot.h"
#include "engine/gui/LayoutBox.h"
#include "engine/gui/ToolTipHelperWidget.h"
#include "engine/gui/Widget.h"

#include <boost/range/adaptor/reversed.hpp>

#include <algorithm>
#include <cmath>

namespace nf::gui
{

namespace
{

/// Beyond any screen, and still small enough for whole-number arithmetic on points.
constexpr float kFarAway = 1 << 24;

// GetSize and GetInsets return references, so the empty values need storage that outlives the
// call.
constexpr Vector2 kNoSize;
constexpr MarginsF kNoInsets;

// 2.5 becomes 3 and -2.5 becomes -3. The clamp keeps huge values within what an int32_t can hold.
int32_t RoundHalfAwayFromZero(float value)
{
    return Truncate(Clamp(value > 0 ? value + 0.5f : value - 0.5f, -kFarAway, kFarAway));
}

Point RoundToPixel(Vector2 point)
{
    // One coordinate that is infinite or not a number sends the whole point far to the upper left,
    // where HitTest finds nothing. Converting such a value to an integer would be undefined.
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
        point = {-kFarAway, -kFarAway};
    return {RoundHalfAwayFromZero(point.X), RoundHalfAwayFromZero(point.Y)};
}

// Must be false for equal layers, since std::stable_sort requires a strict order.
bool IsAbove(const WidgetPtr& a, const WidgetPtr& b)
{
    return a->GetLayer() > b->GetLayer();
}

bool IsClosed(const WidgetPtr& widget)
{
    return widget->HasAnyFlag(kWidgetClosed);
}

// False when there is no application or it has no settings.
bool ReadDebugRenderSetting()
{
    const core::CApplicationServices* application = core::CApplicationServices::Get();
    const core::CSettings* settings = application ? application->GetSettings() : nullptr;
    return settings && settings->GetChild("settings").GetBool("debug_render");
}

} // namespace

CBaseWidget::CBaseWidget(const Name& id) : m_Id(id) {}

CBaseWidget::~CBaseWidget()
{
    BreakLinks();
}

void CBaseWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    if (const std::string& id = element.GetAttribute("id"); !id.empty())
        m_Id = PooledName(id);
    element.ReadFloat("x", m_Position.X);
    element.ReadFloat("y", m_Position.Y);
    element.ReadColor("color", m_Color);

    m_LayoutBox = std::make_shared<CLayoutBox>(this);
    m_LayoutBox->Load(element, templatesRoot, this);

    if (const std::u16string toolTip = element.GetWideString("tool_tip_text"); !toolTip.empty())
        SetToolTip(toolTip);
}

void CBaseWidget::SetToolTip(std::u16string_view text)
{
    const auto helper = MakeRef<CToolTipHelperWidget>();
    helper->SetText(text);
    // The helper takes the size that the widget has now; later changes reach it through
    // OnParentResized, like any other child.
    helper->SetSize(GetSize().X, GetSize().Y);
    AddChild(helper);
}

// Geometry and colour.

void CBaseWidget::SetPosition(float x, float y)
{
    m_Position = {x, y};
}

// A closed widget has no size from the moment it is marked, though it stays in its parent's list
// until the next update.
const Vector2& CBaseWidget::GetSize() const
{
    return HasAnyFlag(kWidgetClosed) ? kNoSize : m_Size;
}

void CBaseWidget::SetSize(float width, float height)
{
    // Has to be a copy: GetSize returns a reference to m_Size, which changes on the next line.
    const Vector2 oldSize = GetSize();
    m_Size = {width, height};

    if (m_LayoutBox)
        m_LayoutBox->Distribute();
    ArrangeLayout();

    // The layout is redone even for an unchanged size, but children hear only of a real change. A
    // closed widget reports no size before and after, so its children hear nothing.
    if (GetSize() == oldSize)
        return;
    for (const WidgetPtr& child : SnapshotChildren(*this))
        child->OnParentResized(oldSize.X, oldSize.Y);
}

Vector2 CBaseWidget::GetPreferredSize() const
{
    return {};
}

const MarginsF& CBaseWidget::GetInsets() const
{
    return HasAnyFlag(kWidgetClosed) ? kNoInsets : m_Insets;
}

void CBaseWidget::SetTransform(const Matrix3& transform)
{
    m_Transform = transform;
}

void CBaseWidget::SetColor(const Color& color)
{
    m_Color = color;
}

// Undoes ToParent in reverse order, position first and then the transform. At position (100, 50)
// with a scale of 2, the parent's point (120, 70) is (10, 10) here.
Point CBaseWidget::ToLocal(const Point& inParent) const
{
    return RoundToPixel((Vector2(inParent) - m_Position).Transform(m_Transform.Inverse()));
}

Point CBaseWidget::ToParent(const Point& inWidget) const
{
    return RoundToPixel(Vector2(inWidget).Transform(m_Transform) + m_Position);
}

Quad CBaseWidget::GetParentQuad() const
{
    return Quad(0, 0, GetSize().X, GetSize().Y) * m_Transform + m_Position;
}

bool CBaseWidget::HitTest(const Point& point) const
{
    return Rect(0, 0, GetSize().X, GetSize().Y).Contains(point.X, point.Y);
}

// State.

void CBaseWidget::SetFlags(WidgetFlags flags)
{
    // The exclusive or leaves only the bits that differ, so setting the same state again calls no
    // handler. The handlers run before the new flags are stored and still find the old ones in
    // m_Flags.
    if ((m_Flags ^ flags) & kWidgetHidden)
        OnHiddenChanged((flags & kWidgetHidden) != 0);
    if ((m_Flags ^ flags) & kWidgetDisabled)
        OnDisabledChanged((flags & kWidgetDisabled) != 0);
    m_Flags = flags;
}

void CBaseWidget::OnHiddenChanged(bool) {}

void CBaseWidget::OnDisabledChanged(bool) {}

// Children.

void CBaseWidget::AddChild(const WidgetPtr& child)
{
    if (!child || HasChild(child.get()))
        return;
    if (child->GetLayer() == kAutomaticLayer)
        child->SetLayer(GetAutomaticLayer());

    // Not a binary search: a changed layer leaves the list out of order until the next update.
    const auto isNotAbove = [&](const WidgetPtr& other) { return !IsAbove(other, child); };
    // The child goes in front of its equals: added to layers 5, 3, 3, 1, a child of layer 3 lands
    // right after the 5 and is drawn over the other two.
    const auto added = m_Children.insert(std::find_if(m_Children.begin(), m_Children.end(), isNotAbove), child);
    (*added)->SetParent(this);
}

bool CBaseWidget::HasChild(const CWidget* widget) const
{
    return std::find(m_Children.begin(), m_Children.end(), widget) != m_Children.end();
}

// The first child below the topmost layer has the highest ordinary one, as long as the list is in
// order. Layers topmost, 7, 2 give 7, so the new child covers the ordinary children but not the
// topmost.
uint32_t CBaseWidget::GetAutomaticLayer() const
{
    for (const WidgetPtr& child : m_Children)
    {
        if (child->GetLayer() != kTopmostLayer)
            return child->GetLayer();
    }
    return 1;
}

// The child stays in the list until RemoveClosedChildren runs, so this can be called while the
// children are being walked. False means that it was not a child of this widget.
bool CBaseWidget::RemoveChild(CBaseWidget* child)
{
    if (!child || child->GetParent() != this)
        return false;
    child->AddFlags(kWidgetClosed);
    return true;
}

bool CBaseWidget::RemoveChild(const WidgetPtr& child)
{
    return RemoveChild(child.get());
}

void CBaseWidget::RemoveClosedChildren()
{
    if (std::none_of(m_Children.begin(), m_Children.end(), IsClosed))
        return;

    // The snapshot keeps the dropped children alive until everybody has been told.
    const ChildSnapshot children = SnapshotChildren(*this);
    // The list is cleaned before any child is detached, so code called from there no longer finds
    // the closed ones.
    std::erase_if(m_Children, IsClosed);
    for (const WidgetPtr& child : children)
    {
        if (IsClosed(child))
            DetachChild(*child);
    }
    OnDescendantDropped();
}

void CBaseWidget::RemoveAllChildren()
{
    // With the layout box gone, DetachChild need not take each widget out of it.
    m_LayoutBox.reset();
    const std::vector<WidgetPtr> children = std::exchange(m_Children, {});
    for (const WidgetPtr& child : children)
        DetachChild(*child);
    OnDescendantDropped();
}

void CBaseWidget::DetachChild(CWidget& child)
{
    // A child that has found another parent in the meantime keeps it.
    if (child.GetParent() == this)
        child.ClearParent();
    if (m_LayoutBox)
        m_LayoutBox->RemoveWidget(child.GetLayoutBox());
}

// Climbs from parent to parent up to the root.
void CBaseWidget::OnDescendantDropped()
{
    if (CBaseWidget* parent = GetParent())
        parent->OnDescendantDropped();
}

// Direct children are checked before any goes deeper, so a near match wins over one further down
// with the same id.
WidgetPtr CBaseWidget::FindChild(const Name& id, bool recursive) const
{
    for (const WidgetPtr& child : m_Children)
    {
        if (child->GetName() == id)
            return child;
    }
    if (!recursive)
        return nullptr;
    for (const WidgetPtr& child : m_Children)
    {
        if (WidgetPtr found = child->FindChild(id, true))
            return found;
    }
    return nullptr;
}

void CBaseWidget::MoveChildBefore(CWidget* child, CWidget* anchor)
{
    if (child == anchor || !anchor || !HasChild(child))
        return;
    // Holds a reference while the child is out of the list, which might otherwise have held the
    // last one.
    const WidgetPtr moved = child;
    // Sharing the anchor's layer keeps the list in order, and the stable sort then preserves the
    // place just before the anchor, which is drawn over it.
    moved->SetLayer(anchor->GetLayer());
    std::erase(m_Children, moved);
    m_Children.insert(std::find(m_Children.begin(), m_Children.end(), anchor), moved);
}

void CBaseWidget::SortChildren(bool force)
{
    if (!m_NeedsSorting && !force)
        return;
    std::stable_sort(m_Children.begin(), m_Children.end(), IsAbove);
    m_NeedsSorting = false;
}

void CBaseWidget::OnChildLayerChanged(CBaseWidget*)
{
    // Sorting waits for the end of UpdateTree, so several changes cost one sort and no running
    // loop sees the list reordered.
    m_NeedsSorting = true;
}

// Layout and effects.

void CBaseWidget::UpdateLayout()
{
    if (m_LayoutBox)
        m_LayoutBox->Relayout();
}

void CBaseWidget::ArrangeLayout()
{
    if (m_LayoutBox)
        m_LayoutBox->Arrange(0, 0, true);
}

void CBaseWidget::AddEffect(const WidgetEffectPtr& effect)
{
    if (!effect)
        return;
    m_Effects.push_back(effect);
    effect->Attach(*this);
}

// The frame.

void CBaseWidget::UpdateTree()
{
    RemoveClosedChildren();

    // Finished effects go before the update, so one that finishes during it is still there for the
    // next drawing.
    std::erase_if(m_Effects, [](const WidgetEffectPtr& effect) { return effect->IsFinished(); });
    for (const WidgetEffectPtr& effect : std::vector(m_Effects))
        effect->Update(*this);

    for (const WidgetPtr& child : SnapshotChildren(*this))
        child->UpdateTree();
    // A disabled widget skips only its own Update; its children have been updated already.
    if (!HasAnyFlag(kWidgetDisabled))
        Update();
    SortChildren(false);
}

void CBaseWidget::Update() {}

void CBaseWidget::RenderChild(graphics::CRenderer& renderer)
{
    // Restores the renderer's state on return, so transform, colour and clip apply to this widget
    // and its descendants but not to its siblings.
    const graphics::RendererStateGuard guard(renderer);

    const Vector2 origin = HasAnyFlag(kWidgetFractionalPosition) ? m_Position : Vector2(Point(m_Position));
    renderer.MultiplyTransform(m_Transform * Matrix3::MakeTranslation(origin.X, origin.Y));
    renderer.SetColor(renderer.GetColor() * m_Color);
    if (HasAnyFlag(kWidgetClip))
        renderer.ClipToRect(Quad(0, 0, GetSize().X, GetSize().Y));

    // One copy serves both loops, so each effect that gets BeforeRender also gets AfterRender,
    // even if drawing changes m_Effects.
    const std::vector<WidgetEffectPtr> effects = m_Effects;
    for (const WidgetEffectPtr& effect : effects)
        effect->BeforeRender(*this, renderer);
    Render(renderer);
    for (const WidgetEffectPtr& effect : effects)
        effect->AfterRender(*this, renderer);
}

void CBaseWidget::Render(graphics::CRenderer& renderer)
{
    // Read once, at the first drawing of any widget; later changes of the setting have no effect.
    static const bool debugRender = ReadDebugRenderSetting();
    if (debugRender)
        RenderDebugOutline(renderer);

    const ChildSnapshot children = SnapshotChildren(*this);
    for (const WidgetPtr& child : boost::adaptors::reverse(children))
    {
        if (!child->HasAnyFlag(kWidgetHidden))
            child->RenderChild(renderer);
    }
}

void CBaseWidget::RenderDebugOutline(graphics::CRenderer& renderer) const
{
    // The outline undoes the transform's scale, so that it shows the size that the layout works with.
    const auto& m = m_Transform.M;
    // The length of a row is the scale along that axis. At a scale of 2, a width of 100 is drawn
    // as 50 and appears as 100; a zero scale draws nothing, as it cannot be divided by.
    const float scaleX = std::hypot(m[0][0], m[0][1], m[0][2]);
    const float scaleY = std::hypot(m[1][0], m[1][1], m[1][2]);
    if (scaleX != 0 && scaleY != 0)
        renderer.DrawRectOutline({0, 0, GetSize().X / scaleX, GetSize().Y / scaleY}, m_Color);
}

void CBaseWidget::SetFocus(CWidget*) {}

void CBaseWidget::OnEvent(const char*, CBaseWidget*) {}

} // namespace nf::gui
