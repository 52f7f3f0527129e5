/*
 * Keeps two lists of square markers, draws them, and turns a point into a tooltip or a forced
 * block. Block state comes in through the two Set calls, which add or remove entries; a marker's
 * place is fixed when it is added, from its object and the markers already there. Hovering stores
 * the tooltip's place for the next Draw. Drawing, hovering and clicking do nothing until the list
 * is enabled, but markers are still added and removed meanwhile.
 */
#include "quest/CheatList.h"

#include "engine/core/Color.h"
#include "engine/graphics/FontManager.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "quest/SceneObject.h"
#include "quest/ScriptBlocks.h"

#include <algorithm>
#include <string>

namespace qe
{

namespace
{

constexpr int32_t kSquareSize = 25;
constexpr int32_t kSquareHalf = 12;
constexpr int32_t kAsideStep = 27;

} // namespace

// The flag is kept apart from the pointer and set before the lookup, so a missing font is not
// searched for again and the warning does not come back with later draw and hover calls. A null
// result turns hovering and tooltips off, while clicks still work.
nf::graphics::CFont* GetCheatFont()
{
    static bool looked = false;
    static nf::graphics::CFont* font = nullptr;
    if (!looked)
    {
        looked = true;
        font = nf::core::CFontManager::Instance().FindFont("cheatfont");
        if (!font)
            nf::core::ShowMessageBox("Warning", "Font 'cheatfont' is not found. Cheat's tooltips are disabled.");
    }
    return font;
}

CCheat::CCheat(CBlockBase* block, CSceneObject* object, bool white, int direction)
    : m_Block(block), m_Object(object), m_White(white), m_Square(0, 0, kSquareSize, kSquareSize)
{
    if (!object)
    {
        const std::string id(block->GetName());
        nf::core::ShowMessageBoxFormat("CCheat ctr", "Can't find scene object in block '%s'!", id.c_str());
        return;
    }
    // Object types outside the three below are marked around (0, 0). An object at (100, 80) gives
    // the corner (88, 68), and direction 1 moves that to (61, 68), which leaves a gap of 2 between
    // the squares. Direction 0 and values above 4 stay on the anchor.
    nf::Vector2 anchor(0.0f, 0.0f);
    const int type = object->GetType();
    if (type == SceneObjectArea || type == SceneObjectImage || type == SceneObjectClip)
        anchor = object->GetPosition();
    m_Square.X = nf::Truncate(anchor.X - kSquareHalf);
    m_Square.Y = nf::Truncate(anchor.Y - kSquareHalf);
    switch (direction)
    {
    case 1: m_Square.X -= kAsideStep; break;
    case 2: m_Square.X += kAsideStep; break;
    case 3: m_Square.Y -= kAsideStep; break;
    case 4: m_Square.Y += kAsideStep; break;
    default: break;
    }
}

void CCheat::Draw(nf::graphics::CRenderer& renderer) const
{
    const nf::RectF square(m_Square.X, m_Square.Y, m_Square.Width, m_Square.Height);
    renderer.DrawQuad(nf::Quad(square), m_White ? nf::Color(255, 255, 255) : nf::Color(200, 0, 0));
    renderer.DrawRectOutline(square, nf::Color(0, 0, 0));
}

void CCheat::DrawTooltip(nf::graphics::CRenderer& renderer) const
{
    const nf::graphics::CFont* font = GetCheatFont();
    if (!font || !m_Hovered)
        return;
    renderer.DrawTextAlignedStr(font, nf::core::Utf8ToWide(m_Block->GetName()), static_cast<float>(m_TooltipPoint.X),
                                static_cast<float>(m_TooltipPoint.Y), 2, 2, 1.0f, nf::Color(255, 255, 255),
                                nf::Color(0, 0, 0));
}

bool CCheat::UpdateHover(const nf::Point& point)
{
    const nf::graphics::CFont* font = GetCheatFont();
    if (!font)
        return false;
    m_Hovered = m_Square.Contains(point.X, point.Y);
    if (m_Hovered)
    {
        m_TooltipPoint = point;
        const std::u16string text = nf::core::Utf8ToWide(m_Block->GetName());
        nf::Point size;
        if (nf::graphics::CTextRender::CalculateTextSize(font, text.c_str(), nf::Rect(0, 0, 1000, 100), 0, 0, size))
        {
            // The text moves left of and above the point where there is room, with the two axes
            // decided apart. For a text 120 wide, a point at X 300 puts it at 180, while a point
            // at X 100 leaves it at 100.
            if (point.X - size.X > 0)
                m_TooltipPoint.X -= size.X;
            if (point.Y - size.Y > 0)
                m_TooltipPoint.Y -= size.Y;
        }
    }
    return m_Hovered;
}

bool CCheat::OnClick(const nf::Point& point) const
{
    return m_Square.Contains(point.X, point.Y);
}

void CCheatList::SetBlockMarker(CBlockBase* block, CSceneObject* object, bool available)
{
    if (available)
    {
        // The old marker goes first because CountOn looks at both lists: if it were still there,
        // it would push the block's new marker one step aside.
        Remove(m_Red, block);
        Add(m_White, block, object, true);
    }
    else
    {
        Remove(m_White, block);
        Add(m_Red, block, object, false);
    }
}

void CCheatList::SetMinigameMarker(CMinigameBlock* block, bool running)
{
    CSceneObject* target = running ? block->GetCheatTarget() : nullptr;
    if (target)
        Add(m_Red, block, target, false);
    else
        Remove(m_Red, block);
}

void CCheatList::Draw(nf::graphics::CRenderer& renderer) const
{
    if (!m_Enabled)
        return;
    for (const auto& marker : m_Red)
        marker->Draw(renderer);
    for (const auto& marker : m_Red)
        marker->DrawTooltip(renderer);
    for (const auto& marker : m_White)
        marker->Draw(renderer);
    for (const auto& marker : m_White)
        marker->DrawTooltip(renderer);
}

bool CCheatList::UpdateHover(const nf::Point& point)
{
    if (!m_Enabled)
        return false;
    for (auto* list : {&m_Red, &m_White})
    {
        for (const auto& marker : *list)
        {
            if (marker->UpdateHover(point))
                return true;
        }
    }
    return false;
}

bool CCheatList::OnClick(const nf::Point& point)
{
    if (!m_Enabled)
        return false;
    CBlockBase* block = nullptr;
    // Red markers are searched first, so a red one wins where squares overlap. The inner break
    // leaves just one list; the check after it keeps the white list from replacing a block already
    // found.
    for (auto* list : {&m_Red, &m_White})
    {
        for (const auto& marker : *list)
        {
            if (marker->OnClick(point))
            {
                block = marker->GetBlock();
                break;
            }
        }
        if (block)
            break;
    }
    if (!block)
        return false;
    // The lists are not walked any more: the block's trees may move or free markers.
    block->Execute();
    return true;
}

// The marker stays owned by its list, so the pointer ends with the marker's removal. Growth of the
// vector does not invalidate it, since the vector holds pointers.
const CCheat* CCheatList::FindMarker(const CBlockBase* block) const
{
    for (const auto* list : {&m_Red, &m_White})
    {
        for (const auto& marker : *list)
        {
            if (marker->GetBlock() == block)
                return marker.get();
        }
    }
    return nullptr;
}

// A block has at most one marker per list, and a repeated call keeps the existing one with its
// object and place. CountOn runs before the insertion, so the first marker on an object gets 0 and
// stays centred.
void CCheatList::Add(std::vector<std::unique_ptr<CCheat>>& list, CBlockBase* block, CSceneObject* object, bool white)
{
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [block](const std::unique_ptr<CCheat>& marker) { return marker->GetBlock() == block; });
    if (listed)
        return;
    list.push_back(std::make_unique<CCheat>(block, object, white, CountOn(object)));
}

// One erase is enough because Add refuses duplicates. A block that is not listed is ignored, so
// callers need not check first.
void CCheatList::Remove(std::vector<std::unique_ptr<CCheat>>& list, const CBlockBase* block)
{
    const auto place = std::find_if(list.begin(), list.end(),
                                    [block](const std::unique_ptr<CCheat>& marker) { return marker->GetBlock() == block; });
    if (place != list.end())
        list.erase(place);
}

int CCheatList::CountOn(const CSceneObject* object) const
{
    if (!object)
        return 0;
    auto on = [object](const std::unique_ptr<CCheat>& marker) { return marker->GetObject() == object; };
    return static_cast<int>(std::count_if(m_White.begin(), m_White.end(), on) +
                            std::count_if(m_Red.begin(), m_Red.end(), on));
}

} // namespace qe
