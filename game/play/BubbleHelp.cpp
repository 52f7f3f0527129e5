/*
 * Lays out and draws one bubble of text, either in a centred box or above an arrow whose corner
 * sits on a scene point. The show methods store the text and compute the areas, and Draw only
 * reads them, so a view that has moved since then affects the bubble only once LayoutAnchored runs
 * again. The text doubles as the shown state: an empty one makes Draw do nothing. A font or image
 * that was not found at construction is looked up again by the layout that needs it.
 */
#include "game/play/BubbleHelp.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureHandle.h"
#include "game/frontend/GameSettings.h"
#include "quest/SceneView.h"

#include <algorithm>

namespace game
{

using namespace nf;
using namespace display;

namespace
{

// Margins of the anchored bubble.
constexpr int kBubbleLeft = 25;
constexpr int kBubbleRight = 25;
constexpr int kBubbleTop = 7;
constexpr int kBubbleBottom = 7;
constexpr int kBubbleWidth = 300;
constexpr int kWideBubbleWidth = 500;
/// A text that reaches this height in the narrow bubble is laid out in the wide one instead.
constexpr int kTallTextHeight = 300;

} // namespace

CBubbleHelp::CBubbleHelp(const ITopViewSource& topView)
    : m_TopView(topView), m_Font(FindDisplayFont()), m_BubbleImage(FindImage(kBubbleImage)),
      m_ArrowImage(FindImage(kArrowImage)), m_BoxImage(FindImage(CReplicaWindow::kFrameImage))
{
}

void CBubbleHelp::ShowCentred(std::u16string_view text)
{
    if (!m_Font)
        m_Font = FindDisplayFont();
    if (!m_BoxImage)
        m_BoxImage = FindImage(CReplicaWindow::kFrameImage);
    m_Text.Assign(text);
    m_Anchored = false;
    CReplicaWindow::LayoutTopBox(m_Font, m_BoxImage, m_Text.GetText(), m_TextArea, m_FrameArea);
}

void CBubbleHelp::ShowCentredById(int textId)
{
    ShowCentred(StringById(textId));
}

void CBubbleHelp::ShowAnchored(std::u16string_view text, int x, int y)
{
    m_Text.Assign(text);
    // Kept in scene coordinates, so that a later LayoutAnchored can place the same bubble for the
    // view as it is then.
    m_Anchor = Point(x, y);
    LayoutAnchored();
    m_Anchored = true;
}

void CBubbleHelp::ShowAnchoredById(int textId, int x, int y)
{
    ShowAnchored(StringById(textId), x, y);
}

void CBubbleHelp::LayoutAnchored()
{
    if (!m_Font)
        m_Font = FindDisplayFont();
    if (!m_BubbleImage)
        m_BubbleImage = FindImage(kBubbleImage);
    if (!m_ArrowImage)
        m_ArrowImage = FindImage(kArrowImage);
    // The arrow's size places everything below; without it the areas keep their former values.
    if (!m_ArrowImage)
        return;
    Vector2 anchor(static_cast<float>(m_Anchor.X), static_cast<float>(m_Anchor.Y));
    // Without a top view the anchor is taken as screen coordinates.
    if (const qe::CSceneView* view = m_TopView.GetTopView())
        anchor = view->SceneToScreen(anchor);
    const int x = static_cast<int>(anchor.X);
    const int y = static_cast<int>(anchor.Y);
    const float arrowWidth = m_ArrowImage->GetWidth() * m_Scale;
    const float arrowHeight = m_ArrowImage->GetHeight() * m_Scale;
    // The arrow's bottom left corner is on the anchor. Its area already includes the scale,
    // because Draw paints it outside the scaled transform.
    m_ArrowArea =
        Rect(x, static_cast<int>(y - arrowHeight), static_cast<int>(arrowWidth), static_cast<int>(arrowHeight));

    int width = kBubbleWidth;
    int measured = MeasureHeight(m_Font, m_Text.GetText(), width);
    if (measured >= kTallTextHeight)
    {
        width = kWideBubbleWidth;
        measured = MeasureHeight(m_Font, m_Text.GetText(), width);
    }
    const int bubbleHeight = m_BubbleImage ? m_BubbleImage->GetHeight() : 0;
    // Keeps the frame at least as tall as the bubble image, once the margins are added back.
    const int height = std::max(measured, bubbleHeight - (kBubbleTop + kBubbleBottom));
    // Divided by the scale, since Draw multiplies these areas by it again. At scale 1, with the
    // arrow's top left at (400, 250) and a text 60 high, the text area is (425, 183, 300, 60) and
    // the frame (400, 176, 350, 74), whose bottom edge at 250 meets the arrow's top.
    m_TextArea = Rect(static_cast<int>(m_ArrowArea.X / m_Scale + kBubbleLeft),
                      static_cast<int>(m_ArrowArea.Y / m_Scale - height - kBubbleBottom), width, height);
    m_FrameArea = Rect(m_TextArea.X - kBubbleLeft, m_TextArea.Y - kBubbleTop, width + kBubbleLeft + kBubbleRight,
                       height + kBubbleTop + kBubbleBottom);
}

bool CBubbleHelp::OnClick(Point /*point*/)
{
    Close();
    return false;
}

void CBubbleHelp::Draw(graphics::CRenderer& renderer)
{
    if (!m_Font || m_Text.IsEmpty())
        return;
    const Color white(255, 255, 255);
    const Color none(0, 0, 0, 0);
    if (m_Anchored)
    {
        renderer.DrawTexture(m_ArrowImage, RectF(m_ArrowArea), m_ArrowImage ? m_ArrowImage->GetDefaultUV() : UVBox{},
                             white);
        renderer.PushTransform();
        renderer.MultiplyTransform(Matrix3::MakeScale(m_Scale, m_Scale));
        renderer.DrawFrameNineSlice(m_BubbleImage, RectF(m_FrameArea), 0, white);
        renderer.DrawText(m_Font, m_Text.GetText(), m_TextArea, kAnchoredTextFlags, 0, white, none, none, none, -1, -1);
        renderer.PopTransform();
        return;
    }
    renderer.PushTransform();
    const float centre = kScreenWidth / 2.0f;
    // The shifts around the scaling keep the middle of the screen in place, so the box stays
    // centred at other scales.
    renderer.MultiplyTransform(Matrix3::MakeTranslation(-centre, 0) * Matrix3::MakeScale(m_Scale, m_Scale) *
                               Matrix3::MakeTranslation(centre, 0));
    renderer.DrawFrameNineSlice(m_BoxImage, RectF(m_FrameArea), 0, white);
    renderer.DrawText(m_Font, m_Text.GetText(), m_TextArea, CReplicaWindow::kTextFlags, 0, white, none, none, none, -1,
                      -1);
    renderer.PopTransform();
}

} // namespace game
