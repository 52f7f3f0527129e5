/*
 * Steps through a conversation held as two lists, text ids and portrait names, and draws each line
 * in a box at the top of the screen. Start stores the lists and shows the first line; each click
 * then takes one entry from both through ShowNextLine, which calls Close when no id is left.
 * Update raises the fade while there is text and lowers it otherwise. Draw derives the dimming,
 * the box's slide and the portraits' alpha from that single value.
 */
#include "game/play/ReplicaWindow.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GameSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game
{

using namespace nf;
using graphics::CTextureHandle;
using namespace display;

namespace
{

// A full fade takes 1000 milliseconds at this rate.
constexpr float kFadePerMillisecond = 0.001f;

// Margins of the top box: left, right, top, bottom.
constexpr int kBoxLeft = 45;
constexpr int kBoxRight = 45;
constexpr int kBoxTop = 2;
constexpr int kBoxBottom = 37;

// Scales the step by the frame's duration, so the speed does not depend on the frame rate; the
// clamp keeps the fade within 0 to 1 after a long frame.
void FadeByFrame(float& fade, bool growing)
{
    const float step = static_cast<float>(core::CTimeManager::Instance().GetFrameDelta()) * kFadePerMillisecond;
    fade = std::clamp(fade + (growing ? step : -step), 0.0f, 1.0f);
}

} // namespace

namespace display
{

graphics::CFont* FindDisplayFont()
{
    return core::CFontManager::Instance().FindFont(CReplicaWindow::kFontName);
}

const CTextureHandle* FindImage(std::string_view name)
{
    return graphics::CTextureManager::Instance().FindTexture(name);
}

/// The bottom of the last character's cell of the text laid out in a box of that width; 0 for an empty text.
int MeasureHeight(const graphics::CFont* font, const char16_t* text, int width)
{
    int32_t length = 0;
    while (text[length])
        ++length;
    if (length == 0)
        return 0;
    Rect cell;
    // The layout box starts at Y 0, so the bottom of the last cell is the height of the whole
    // text.
    if (!graphics::CTextRender::CalculateCharPos(font, text, Rect(0, 0, width, 0), CReplicaWindow::kTextFlags, 0,
                                                 length - 1, cell))
        return 0;
    return cell.Y + cell.Height;
}

const char16_t* StringById(int textId)
{
    return graphics::CStringTable::Instance().GetString(textId);
}

} // namespace display

CReplicaWindow::CReplicaWindow() : m_Font(FindDisplayFont()), m_FrameImage(FindImage(kFrameImage)) {}

void CReplicaWindow::Start(std::string_view textIds, std::string_view portraits)
{
    m_TextIds.Assign(textIds);
    m_Portraits.Assign(portraits);
    m_Fade = 0;
    // Forgetting the last name makes the first portrait count as new, even if the previous
    // conversation ended with it.
    m_PortraitName.Clear();
    m_LeftPortrait = nullptr;
    m_RightPortrait = nullptr;
    ShowNextLine();
}

void CReplicaWindow::ShowNextLine()
{
    const int textId = TakeNextTextId();
    // 0 stands for the end of the list, so a text id of 0 in the list ends the conversation too.
    if (textId == 0)
    {
        Close();
        return;
    }
    NextPortrait();
    m_Text.Assign(StringById(textId));
    Layout();
}

// Reads one signed number off the front of the list: "12 -7" yields 12 and leaves " -7", the next
// call yields -7. Without digits it returns 0 and leaves the list as it is.
int CReplicaWindow::TakeNextTextId()
{
    const std::string_view list = m_TextIds.GetView();
    size_t at = 0;
    while (at < list.size() && std::isspace(static_cast<unsigned char>(list[at])))
        ++at;
    const size_t start = at;
    if (at < list.size() && (list[at] == '-' || list[at] == '+'))
        ++at;
    int value = 0;
    bool digits = false;
    while (at < list.size() && std::isdigit(static_cast<unsigned char>(list[at])))
    {
        // Bounded so that a long run of digits cannot overflow.
        value = std::min(value * 10 + (list[at] - '0'), 99999999);
        digits = true;
        ++at;
    }
    if (!digits)
        return 0;
    // Digits were found, so `start` lies within the list.
    if (list[start] == '-')
        value = -value;
    // The rest is copied before the assignment because `list` is a view into m_TextIds itself.
    const Name rest(list.substr(at));
    m_TextIds = rest;
    return value;
}

void CReplicaWindow::NextPortrait()
{
    // When the names run out before the texts, the remaining lines have no portrait.
    if (m_Portraits.IsEmpty())
    {
        m_LeftPortrait = nullptr;
        m_RightPortrait = nullptr;
        return;
    }
    std::string_view list = m_Portraits.GetView();
    while (!list.empty() && list.front() == ' ')
        list.remove_prefix(1);
    const size_t space = list.find(' ');
    const std::string_view word = list.substr(0, space);
    const Name rest(space == std::string_view::npos ? std::string_view{} : list.substr(space));
    const Name portrait(word);
    m_Portraits = rest;
    // A repeated name is the same speaker going on, so the portrait keeps its side.
    if (portrait.GetView() == m_PortraitName.GetView())
        return;
    m_PortraitName = portrait;
    const CTextureHandle* image = FindImage(portrait.GetView());
    // A new name takes the other side: the first goes left, the next right, the third left again.
    // Only one side is filled at a time.
    if (m_LeftPortrait)
    {
        m_LeftPortrait = nullptr;
        m_RightPortrait = image;
    }
    else
    {
        m_LeftPortrait = image;
        m_RightPortrait = nullptr;
    }
}

void CReplicaWindow::Update()
{
    FadeByFrame(m_Fade, !m_Text.IsEmpty());
}

bool CReplicaWindow::OnClick()
{
    if (!m_Text.IsEmpty())
        ShowNextLine();
    return IsVisible();
}

// Hangs the frame by its bottom edge, so it grows down with the text. For a text 40 high and a
// frame 100 high the bottom is at 2 + 40 + 37 = 79 and the frame starts at -21, its top beyond the
// screen's edge.
bool CReplicaWindow::LayoutTopBox(const graphics::CFont* font, const CTextureHandle* frame, const char16_t* text,
                                  Rect& textArea, Rect& frameArea)
{
    if (!font)
        return false;
    const int height = MeasureHeight(font, text, kTextWidth);
    textArea = Rect((kScreenWidth - kTextWidth) / 2, kBoxTop, kTextWidth, height);
    const int frameHeight = frame ? frame->GetHeight() : 0;
    frameArea = Rect(textArea.X - kBoxLeft, textArea.Y + height + kBoxBottom - frameHeight,
                     kTextWidth + kBoxLeft + kBoxRight, frameHeight);
    return true;
}

void CReplicaWindow::Layout()
{
    // Lookups that found nothing in the constructor are tried again for each line.
    if (!m_Font)
        m_Font = FindDisplayFont();
    if (!m_FrameImage)
        m_FrameImage = FindImage(kFrameImage);
    LayoutTopBox(m_Font, m_FrameImage, m_Text.GetText(), m_TextArea, m_FrameArea);
}

void CReplicaWindow::Draw(graphics::CRenderer& renderer)
{
    if (!m_Font || m_Fade <= 0)
        return;
    const Point screen = renderer.GetSourceSize();
    // At full fade the scene is darkened by black at alpha 191 of 255.
    renderer.DrawQuad(Quad(0, 0, static_cast<float>(screen.X), static_cast<float>(screen.Y)),
                      Color(static_cast<int>(191 * m_Fade), 0, 0, 0));

    // The box slides in from above: with a frame 100 high, a fade of 0.25 lifts it by 75 and a
    // fade of 1 by nothing. Text and frame share the offset and so move together.
    const int slide = m_FrameImage ? static_cast<int>(m_FrameImage->GetHeight() * (1 - m_Fade)) : 0;
    Rect frame = m_FrameArea;
    frame.Y -= slide;
    renderer.DrawFrameNineSlice(m_FrameImage, RectF(frame), 0, Color(255, 255, 255));
    Rect text = m_TextArea;
    text.Y -= slide;
    const Color none(0, 0, 0, 0);
    renderer.DrawText(m_Font, m_Text.GetText(), text, kTextFlags, 0, Color(255, 255, 255), none, none, none, -1, -1);

    // White at alpha 0 times (1 - fade) plus opaque white times fade.
    const int alpha = std::clamp(static_cast<int>(255 * m_Fade), 0, 255);
    const Color portraitColor(alpha, 255, 255, 255);
    // Centred on a quarter of the screen's width, at its natural size.
    if (m_LeftPortrait)
    {
        const int width = m_LeftPortrait->GetWidth();
        const int height = m_LeftPortrait->GetHeight();
        renderer.DrawFrameNineSlice(
            m_LeftPortrait, RectF(Rect((kScreenWidth / 2 - width) / 2, (kScreenHeight - height) / 2, width, height)), 0,
            portraitColor);
    }
    // X is the right edge here: a portrait 200 wide starts 100 right of its centre and extends 200
    // to the left.
    if (m_RightPortrait)
    {
        const int width = m_RightPortrait->GetWidth();
        const int height = m_RightPortrait->GetHeight();
        // A negative width mirrors it about three quarters of the screen.
        renderer.DrawFrameNineSlice(
            m_RightPortrait,
            RectF(Rect(kScreenWidth * 3 / 4 + width / 2, (kScreenHeight - height) / 2, -width, height)), 0,
            portraitColor);
    }
}

} // namespace game
