#pragma once

#include "engine/gui/BaseWidget.h"

namespace nf::gui
{

/// A node of the layout tree: it lines its child boxes up in a row or a column.
///
/// Every widget loaded from an element owns a box, and is the authority for that box's size and insets. The elements
/// "hbox", "vbox" and "spacer" make pure boxes, which have no owner and only group others.
class CLayoutBox
{
public:
    explicit CLayoutBox(CBaseWidget* owner) : m_Owner(owner) {}

    /// Reads the layout attributes and builds the child boxes; the widgets among them become children of `widgetOwner`.
    void Load(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot, CBaseWidget* widgetOwner);
    /// Takes a widget's box out of the whole subtree.
    void RemoveWidget(const LayoutBoxPtr& box);

    Vector2 GetSize() const;
    /// Resizes the box, no further down than its minimum, and hands the size on to the children.
    void SetSize(float width, float height);
    /// The size that measuring would give if every child had its own preferred size.
    Vector2 GetPreferredSize() const;

    const Vector2& GetMinSize() const { return m_MinSize; }
    /// The minimum only grows.
    void SetMinSize(float width, float height);

    MarginsF GetInsets() const;
    void SetInsets(const MarginsF& insets);

    /// The box's share of the free room in its parent; 0 keeps its own size.
    uint32_t GetFlex() const { return m_Flex; }
    void SetOrientation(bool horizontal) { m_Horizontal = horizontal; }

    /// Measures the tree from the leaves up, then places it.
    void Relayout();
    /// Sizes the flexible children, and stretches all of them across the row when the box aligns that way.
    void Distribute();
    /// Places the box's widget, unless it is the root, and then the children.
    void Arrange(float x, float y, bool isRoot);

private:
    /// Where the run of children lies along the main axis.
    enum class Pack
    {
        Start,
        Center,
        End,
    };

    /// Where each child lies across the main axis.
    enum class Align
    {
        Stretch,
        Start,
        Center,
        End,
    };

    /// A size or an offset along the main axis and across it.
    struct Extent
    {
        float Main = 0;
        float Cross = 0;
    };

    using SizeGetter = Vector2 (CLayoutBox::*)() const;

    void LoadAttributes(const core::CSettingsGroup& element);
    static LayoutBoxPtr LoadChild(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                                  CBaseWidget* widgetOwner);

    void Measure();
    /// The size that holds the children, each as large as `sizeOf` says, and the owner's content.
    Vector2 GetNeededSize(SizeGetter sizeOf) const;
    Vector2 GetChildrenSize(SizeGetter sizeOf) const;
    float GetFlexTotal() const;
    Extent GetInnerExtent() const;

    Extent ToExtent(Vector2 size) const;
    Vector2 ToVector(Extent extent) const;

    CWeakLink<CBaseWidget> m_Owner;
    std::vector<LayoutBoxPtr> m_Children;
    std::vector<LayoutBoxPtr> m_AbsoluteChildren; ///< Measured for their own sake, but neither counted nor moved.
    Vector2 m_Size;
    Vector2 m_MinSize;
    bool m_Horizontal = true;
    bool m_AbsolutePosition = false;
    Pack m_Pack = Pack::Start;
    Align m_Align = Align::Stretch;
    uint32_t m_Flex = 0;
    MarginsF m_Insets;
};

} // namespace nf::gui
