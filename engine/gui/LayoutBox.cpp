#include "engine/gui/LayoutBox.h"

#include "engine/core/Log.h"
#include "engine/gui/Templates.h"
#include "engine/gui/WidgetFactory.h"

#include <algorithm>

namespace nf::gui
{

namespace
{

/// Marks an element as being loaded. Controls load their parts from template elements, so a template that lists a
/// control of its own kind would otherwise be built for ever.
class CLoadingScope
{
public:
    explicit CLoadingScope(const core::CSettingsGroup& element) { s_Elements.push_back(&element); }
    CLoadingScope(const CLoadingScope&) = delete;
    CLoadingScope& operator=(const CLoadingScope&) = delete;
    ~CLoadingScope() { s_Elements.pop_back(); }

    bool IsRunaway() const
    {
        return s_Elements.size() > kMaxDepth || std::count(s_Elements.begin(), s_Elements.end(), s_Elements.back()) > 1;
    }

private:
    static constexpr size_t kMaxDepth = 64;
    static inline std::vector<const core::CSettingsGroup*> s_Elements;
};

/// The part of the free room that lies before something placed at the start, the centre or the end.
template <typename Placement>
float GetLeadingShare(Placement placement)
{
    return placement == Placement::End ? 1.0f : placement == Placement::Center ? 0.5f : 0.0f;
}

Vector2 GetTotal(const MarginsF& insets)
{
    return {insets.Left + insets.Right, insets.Top + insets.Bottom};
}

} // namespace

// Building.

void CLayoutBox::Load(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                      CBaseWidget* widgetOwner)
{
    LoadAttributes(element);

    const CLoadingScope scope(element);
    if (scope.IsRunaway())
    {
        core::LogError("gui", "<%s> contains itself or is nested too deeply; its children are skipped",
                       element.GetName().GetText());
        return;
    }
    for (const core::SettingsGroupPtr& child : element.GetChildren())
    {
        if (const LayoutBoxPtr box = LoadChild(*child, templatesRoot, widgetOwner))
            (box->m_AbsolutePosition ? m_AbsoluteChildren : m_Children).push_back(box);
    }
}

void CLayoutBox::LoadAttributes(const core::CSettingsGroup& element)
{
    SetMinSize(element.GetFloat("width"), element.GetFloat("height"));
    element.ReadBool("abs_pos", m_AbsolutePosition);
    ReadKeyword(element, "orient", m_Horizontal, {{"horizontal", true}, {"vertical", false}});
    if (int32_t flex = 0; element.ReadInt("flex", flex))
        m_Flex = static_cast<uint32_t>(flex);
    ReadKeyword(element, "align", m_Align,
                {{"stretch", Align::Stretch}, {"start", Align::Start}, {"center", Align::Center}, {"end", Align::End}});
    ReadKeyword(element, "pack", m_Pack, {{"start", Pack::Start}, {"center", Pack::Center}, {"end", Pack::End}});
    if (FindSection(element, "insets"))
        SetInsets(ReadInsets(element));
}

LayoutBoxPtr CLayoutBox::LoadChild(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                                   CBaseWidget* widgetOwner)
{
    const std::string_view kind = element.GetName().GetView();
    if (kind == "hbox" || kind == "vbox" || kind == "spacer")
    {
        auto box = std::make_shared<CLayoutBox>(nullptr);
        box->SetOrientation(kind == "hbox");
        box->Load(element, templatesRoot, widgetOwner);
        return box;
    }

    const CWidgetFactory& factory = CWidgetFactory::Instance();
    if (!factory.Has(kind))
        return nullptr;
    const WidgetPtr widget = factory.Create(kind);
    widget->LoadFromSettings(element, templatesRoot);
    widgetOwner->AddChild(widget);
    return widget->GetLayoutBox();
}

void CLayoutBox::RemoveWidget(const LayoutBoxPtr& box)
{
    for (std::vector<LayoutBoxPtr>* children : {&m_Children, &m_AbsoluteChildren})
    {
        std::erase(*children, box);
        for (const LayoutBoxPtr& child : *children)
            child->RemoveWidget(box);
    }
}

// Size and insets.

Vector2 CLayoutBox::GetSize() const
{
    const CBaseWidget* owner = m_Owner.Get();
    return owner ? owner->GetSize() : m_Size;
}

void CLayoutBox::SetSize(float width, float height)
{
    m_Size = Max({width, height}, m_MinSize);
    // A widget hands the size down its own box, once it has adjusted it to its liking.
    if (CBaseWidget* owner = m_Owner.Get())
        owner->SetSize(m_Size.X, m_Size.Y);
    else
        Distribute();
}

void CLayoutBox::SetMinSize(float width, float height)
{
    m_MinSize = Max(m_MinSize, {width, height});
    const Vector2 size = Max(GetSize(), m_MinSize);
    if (size != GetSize())
        SetSize(size.X, size.Y);
}

MarginsF CLayoutBox::GetInsets() const
{
    const CBaseWidget* owner = m_Owner.Get();
    return owner ? owner->GetInsets() : m_Insets;
}

void CLayoutBox::SetInsets(const MarginsF& insets)
{
    m_Insets = insets;
    if (CBaseWidget* owner = m_Owner.Get())
        owner->SetInsets(insets);
}

// Measuring.

Vector2 CLayoutBox::GetPreferredSize() const
{
    if (!m_Owner.Get() && m_Children.empty())
        return {};
    return Max(GetNeededSize(&CLayoutBox::GetPreferredSize), m_MinSize);
}

void CLayoutBox::Relayout()
{
    Measure();
    Arrange(0, 0, true);
}

void CLayoutBox::Measure()
{
    for (const LayoutBoxPtr& child : m_Children)
        child->Measure();
    for (const LayoutBoxPtr& child : m_AbsoluteChildren)
        child->Measure();

    const Vector2 size = GetNeededSize(&CLayoutBox::GetSize);
    if (!m_Children.empty() || size != GetSize())
        SetSize(size.X, size.Y);
}

Vector2 CLayoutBox::GetNeededSize(SizeGetter sizeOf) const
{
    // A box with children shrinks to them; a leaf keeps the size it has.
    const Vector2 size = m_Children.empty() ? GetSize() : GetChildrenSize(sizeOf) + GetTotal(GetInsets());
    const CBaseWidget* owner = m_Owner.Get();
    return owner ? Max(size, owner->GetPreferredSize()) : size;
}

Vector2 CLayoutBox::GetChildrenSize(SizeGetter sizeOf) const
{
    const float flexTotal = GetFlexTotal();
    float fixedMain = 0;
    float flexibleMain = 0; // The room in which every flexible child's share holds it.
    float cross = 0;
    for (const LayoutBoxPtr& child : m_Children)
    {
        const Extent extent = ToExtent((*child.*sizeOf)());
        if (child->m_Flex == 0)
            fixedMain += extent.Main;
        else
            flexibleMain = std::max(flexibleMain, extent.Main * flexTotal / static_cast<float>(child->m_Flex));
        cross = std::max(cross, extent.Cross);
    }
    return ToVector({fixedMain + flexibleMain, cross});
}

// Placing.

void CLayoutBox::Distribute()
{
    const Extent inner = GetInnerExtent();
    const float flexTotal = GetFlexTotal();
    float freeMain = inner.Main;
    for (const LayoutBoxPtr& child : m_Children)
    {
        if (child->m_Flex == 0)
            freeMain -= ToExtent(child->GetSize()).Main;
    }

    const bool stretch = m_Align == Align::Stretch;
    for (const LayoutBoxPtr& child : m_Children)
    {
        if (child->m_Flex == 0 && !stretch)
            continue;
        Extent extent = ToExtent(child->GetSize());
        if (child->m_Flex != 0)
            extent.Main = freeMain * static_cast<float>(child->m_Flex) / flexTotal;
        if (stretch)
            extent.Cross = inner.Cross;
        const Vector2 size = ToVector(extent);
        child->SetSize(size.X, size.Y);
    }
}

void CLayoutBox::Arrange(float x, float y, bool isRoot)
{
    Vector2 origin(x, y);
    if (CBaseWidget* owner = m_Owner.Get(); owner && !isRoot)
    {
        // The children of a widget lie in its own space; those of a pure box in the space of the widget above.
        owner->SetPosition(x, y);
        origin = {};
    }
    origin += {GetInsets().Left, GetInsets().Top};

    const Extent inner = GetInnerExtent();
    float freeMain = inner.Main;
    for (const LayoutBoxPtr& child : m_Children)
        freeMain -= ToExtent(child->GetSize()).Main;

    float main = freeMain * GetLeadingShare(m_Pack);
    for (const LayoutBoxPtr& child : m_Children)
    {
        const Extent extent = ToExtent(child->GetSize());
        const Vector2 position = origin + ToVector({main, (inner.Cross - extent.Cross) * GetLeadingShare(m_Align)});
        child->Arrange(position.X, position.Y, false);
        main += extent.Main;
    }
}

// The children and the axes.

float CLayoutBox::GetFlexTotal() const
{
    float total = 0;
    for (const LayoutBoxPtr& child : m_Children)
        total += static_cast<float>(child->m_Flex);
    return total;
}

CLayoutBox::Extent CLayoutBox::GetInnerExtent() const
{
    return ToExtent(GetSize() - GetTotal(GetInsets()));
}

CLayoutBox::Extent CLayoutBox::ToExtent(Vector2 size) const
{
    return m_Horizontal ? Extent{size.X, size.Y} : Extent{size.Y, size.X};
}

Vector2 CLayoutBox::ToVector(Extent extent) const
{
    return m_Horizontal ? Vector2(extent.Main, extent.Cross) : Vector2(extent.Cross, extent.Main);
}

} // namespace nf::gui
