/*
 * Checks how a widget tree orders, finds, updates, removes and places its children. Tests hang
 * children on one root, as plain widgets or as spies that write their calls to a shared journal.
 * Changed layers and removals reach the child list at the next UpdateTree, so several tests
 * compare the list before and after that call.
 */
#include "engine/gui/Widget.h"

#include "tests/engine/gui/SpyWidget.h"
#include "tests/support/Printers.h"

#include <numbers>

namespace nf::gui
{
namespace
{

using test::AddSpy;
using testing::ElementsAre;
using testing::IsEmpty;

class BaseWidgetTest : public testing::Test
{
protected:
    WidgetPtr Add(const Name& id, uint32_t layer)
    {
        const auto child = MakeRef<CWidget>(id, layer);
        m_Root->AddChild(child);
        return child;
    }

    /// The children, front first, as "<id>:<layer>".
    std::string Order() const
    {
        std::string order;
        // Layers print as signed numbers, so kTopmostLayer reads as -1. Every entry ends with a
        // space, which the expected strings must keep.
        for (const WidgetPtr& child : m_Root->GetChildren())
            order += child->GetName().GetText() + (":" + std::to_string(static_cast<int32_t>(child->GetLayer())) + " ");
        return order;
    }

    test::CJournal m_Journal;
    WidgetPtr m_Root = MakeRef<CWidget>("root");
};

TEST_F(BaseWidgetTest, ChildrenAreOrderedByLayerWithTheLatestInFront)
{
    Add("top", kTopmostLayer);
    // An automatic layer takes the highest ordinary one: beside only the topmost child it becomes
    // 1, and for "e", after "b" took 3, it becomes 3. Among equal layers the latest stands in
    // front.
    const WidgetPtr first = Add("a", kAutomaticLayer);
    Add("b", 3);
    Add("c", 2);
    Add("d", 2);
    Add("e", kAutomaticLayer);
    m_Root->AddChild(first);
    m_Root->AddChild(nullptr);

    EXPECT_EQ(Order(), "top:-1 e:3 b:3 d:2 c:2 a:1 ");
    EXPECT_EQ(first->GetParent(), m_Root.get());
}

TEST_F(BaseWidgetTest, AChangedLayerIsSortedInAtTheNextUpdate)
{
    const WidgetPtr a = Add("a", 1);
    const WidgetPtr b = Add("b", 2);
    const WidgetPtr c = Add("c", 2);

    a->SetLayer(5);
    EXPECT_EQ(Order(), "c:2 b:2 a:5 ");
    m_Root->UpdateTree();
    EXPECT_EQ(Order(), "a:5 c:2 b:2 ");

    // Moving gives "a" the layer of "b", 2 instead of 5, and puts it directly in front of "b" but
    // still behind "c".
    m_Root->MoveChildBefore(a.get(), b.get());
    m_Root->UpdateTree();
    EXPECT_EQ(Order(), "c:2 a:2 b:2 ");
}

TEST_F(BaseWidgetTest, ARemovedChildIsEmptyAtOnceAndLeavesAtTheNextUpdate)
{
    const WidgetPtr child = Add("child", 1);
    child->SetSize(30, 20);
    child->SetInsets({1, 2, 3, 4});

    // A removal asked of a widget that is not the parent fails and must leave the child unmarked.
    EXPECT_FALSE(MakeRef<CWidget>()->RemoveChild(child));
    EXPECT_FALSE(m_Root->RemoveChild(nullptr));
    EXPECT_EQ(child->GetFlags(), 0u);

    EXPECT_TRUE(m_Root->RemoveChild(child));
    EXPECT_EQ(child->GetSize(), Vector2());
    EXPECT_EQ(child->GetInsets(), MarginsF());
    EXPECT_EQ(Order(), "child:1 ");

    m_Root->UpdateTree();
    EXPECT_EQ(Order(), "");
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetRefCount(), 1u);
}

TEST_F(BaseWidgetTest, AChildThatOutlivesItsParentHasNone)
{
    const WidgetPtr child = Add("child", 1);
    child->SetPosition(3, 4);
    // The fixture held the only reference, so the root dies here. The child's link to it must be
    // cleared, or the calls below would follow a dangling pointer.
    m_Root.reset();

    EXPECT_EQ(child->GetParent(), nullptr);
    child->SetLayer(2);
    child->OnEvent("pressed", child.get());
    EXPECT_EQ(child->GetAbsolutePosition(true), Vector2(3, 4));
}

TEST_F(BaseWidgetTest, FindChildPrefersDirectChildrenThenGoesDepthFirst)
{
    const WidgetPtr direct = Add("twin", 1);
    CWidget& back = AddSpy(m_Journal, *m_Root, "back");
    CWidget& front = AddSpy(m_Journal, *m_Root, "front");
    AddSpy(m_Journal, front, "twin");
    AddSpy(m_Journal, back, "deep");
    // "front" was added after "back" and is searched first, so this widget, two levels below it,
    // is found before the "deep" directly under "back".
    const CWidget& deep = AddSpy(m_Journal, AddSpy(m_Journal, front, "middle"), "deep");

    EXPECT_EQ(m_Root->FindChild("twin", true), direct);
    EXPECT_EQ(m_Root->FindChild("deep", true), &deep);
    EXPECT_EQ(m_Root->FindChild("deep", false), nullptr);
    EXPECT_EQ(m_Root->FindChild("Deep", true), nullptr);
}

TEST_F(BaseWidgetTest, UpdateRunsChildrenFirstAndSkipsOnlyTheDisabledWidgetItself)
{
    CWidget& disabled = AddSpy(m_Journal, *m_Root, "disabled");
    AddSpy(m_Journal, disabled, "inDisabled");
    CWidget& hidden = AddSpy(m_Journal, *m_Root, "hidden");
    AddSpy(m_Journal, hidden, "inHidden");
    disabled.AddFlags(kWidgetDisabled);
    hidden.AddFlags(kWidgetHidden);
    m_Journal.Take();

    m_Root->UpdateTree();
    EXPECT_THAT(m_Journal.Take(), ElementsAre("inHidden update", "hidden update", "inDisabled update"));
}

TEST_F(BaseWidgetTest, AnUpdateMayRebuildTheListItIsCalledFrom)
{
    AddSpy(m_Journal, *m_Root, "old").Action = [this] {
        // This runs inside the root's own walk over its children, which must cope with a list that
        // is emptied and refilled under it.
        m_Root->RemoveAllChildren();
        for (int i = 0; i < 40; ++i)
            Add("new", 1);
    };
    m_Root->UpdateTree();
    EXPECT_EQ(m_Root->GetChildren().size(), 40u);
}

TEST_F(BaseWidgetTest, FlagHooksRunInOrderBeforeTheFlagsAreStored)
{
    CWidget& spy = AddSpy(m_Journal, *m_Root, "w");
    spy.SetFlags(kWidgetStowed);
    spy.AddFlags(kWidgetHidden | kWidgetClip);
    spy.RemoveFlags(kWidgetDisabled);
    // kWidgetStowed sets the hidden and disabled bits together. Adding kWidgetHidden again calls
    // no hook, and 7 still holds the disabled bit because the hook runs before the new value is
    // stored.
    EXPECT_THAT(m_Journal.Take(), ElementsAre("w hidden from 0", "w disabled from 0", "w enabled from 7"));
}

TEST_F(BaseWidgetTest, PointsAreRoundedHalfAwayFromZero)
{
    m_Root->SetPosition(2.4f, 0.5f);
    // 5 - 2.4 = 2.6 gives 3 and 5 - 0.5 = 4.5 gives 5; below, 0 - 0.5 = -0.5 gives -1.
    EXPECT_EQ(m_Root->ToLocal({5, 5}), Point(3, 5));
    EXPECT_EQ(m_Root->ToLocal({2, 0}), Point(0, -1));
    EXPECT_EQ(m_Root->ToParent({-5, 1}), Point(-3, 2));
}

TEST_F(BaseWidgetTest, TheTransformAppliesBeforeThePosition)
{
    m_Root->SetPosition(100, 50);
    m_Root->SetSize(20, 10);
    m_Root->SetTransform(Matrix3::MakeScale(2, 2) * Matrix3::MakeRotation(std::numbers::pi_v<float> / 2));

    // Scaling takes (10, 5) to (20, 10), the quarter turn takes that to (-10, 20), and the
    // position added last gives (90, 70).
    EXPECT_EQ(m_Root->ToParent({10, 5}), Point(90, 70));
    EXPECT_EQ(m_Root->ToLocal({90, 70}), Point(10, 5));
    EXPECT_THAT(m_Root->GetParentQuad().Corners,
                ElementsAre(test::IsNear(100, 50), test::IsNear(100, 90), test::IsNear(80, 90), test::IsNear(80, 50)));
}

TEST_F(BaseWidgetTest, HitTestTruncatesTheSizeAndExcludesTheFarEdges)
{
    // The width counts as 99, so 98 is the last x inside.
    m_Root->SetSize(99.9f, 10);
    for (const Point inside : {Point(0, 0), Point(98, 9)})
        EXPECT_TRUE(m_Root->HitTest(inside)) << testing::PrintToString(inside);
    for (const Point outside : {Point(99, 0), Point(0, 10), Point(-1, 0), Point(0, -1)})
        EXPECT_FALSE(m_Root->HitTest(outside)) << testing::PrintToString(outside);
}

TEST_F(BaseWidgetTest, AWidgetScaledToNothingIsNeverHit)
{
    CWidget& flat = AddSpy(m_Journal, *m_Root, "flat", {0, 0, 50, 50});
    // Neither matrix has an inverse, so a point of the parent cannot be mapped back into the
    // widget.
    for (const Matrix3& transform : {Matrix3::MakeScale(0, 0), Matrix3::MakeScale(1, 0)})
    {
        flat.SetTransform(transform);
        m_Root->OnMouseDown({0, 0}, MouseButton::Left, 0, false);
        m_Root->OnMouseDown({10, 10}, MouseButton::Left, 0, false);
    }
    EXPECT_THAT(m_Journal.Take(), IsEmpty());
}

TEST_F(BaseWidgetTest, AnchorsFollowTheParentsEdges)
{
    const struct
    {
        AnchorFlags Anchors;
        RectF Expected;
    } cases[] = {
        {kAnchorLeft | kAnchorTop, {700, 100, 50, 40}},
        {kAnchorRight | kAnchorTop, {900, 100, 50, 40}},
        {kAnchorLeft | kAnchorBottom, {700, 400, 50, 40}},
        {kAnchorAll, {700, 100, 250, 340}},
        {kAnchorTop, {875, 100, 62.5f, 40}},
        {kAnchorLeft, {700, 150, 50, 60}},
    };
    for (const auto& [anchors, expected] : cases)
    {
        // The parent grows by 200 and 300 after the child is added. A right anchor moves x from
        // 700 to 900, and opposite anchors stretch the width from 50 to 250. An axis with no
        // anchor scales instead: 700 * 1000 / 800 = 875 and 50 * 1.25 = 62.5.
        m_Root->SetSize(800, 600);
        CWidget& child = AddSpy(m_Journal, *m_Root, "child", {700, 100, 50, 40});
        child.SetAnchors(anchors);
        m_Root->SetSize(1000, 900);
        EXPECT_EQ(child.GetParentQuad().GetBounds(), expected) << "anchors " << anchors;
    }
}

TEST_F(BaseWidgetTest, AnUnanchoredChildStaysWhenTheParentGrowsFromNothing)
{
    CWidget& child = AddSpy(m_Journal, *m_Root, "child", {10, 20, 30, 40});
    child.SetAnchors(0);
    // The old size is zero, so there is no ratio to scale by and the child keeps its rectangle.
    // The second call changes nothing and sends no notification.
    m_Root->SetSize(100, 100);
    m_Root->SetSize(100, 100);

    EXPECT_EQ(child.GetParentQuad().GetBounds(), RectF(10, 20, 30, 40));
    EXPECT_THAT(m_Journal.Take(), ElementsAre("child parent resized"));
}

} // namespace
} // namespace nf::gui
