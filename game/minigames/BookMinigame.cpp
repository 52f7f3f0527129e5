/*
 * Runs a lock whose symbols toggle on a click and whose order of presses is kept as one decimal
 * number, m_Code. OnClick changes the code and the pictures and moves the hint; Update judges the
 * code once all five symbols are down. Init has to run first, as it binds the symbols to scene
 * objects by their position in the scene. If those are lacking, clicks and updates do nothing.
 */
#include "game/minigames/BookMinigame.h"

#include "quest/Scene.h"
#include "quest/SceneObject.h"

namespace game
{

namespace
{
constexpr float kOpaque = 100;
constexpr float kHidden = 0;
constexpr int kPlaying = 0;
constexpr int kSolved = 1;
constexpr int kCompleting = 2;
constexpr int kWrongCodeUpdates = 10;
// The scene's first object is not a symbol; each symbol takes four after it.
constexpr size_t kObjectsNeeded = 1 + 4 * CBookMinigame::kSymbols;
} // namespace

void CBookMinigame::Init()
{
    m_Finished = false;
    const auto objects = GetSceneObjects(kObjectsNeeded);
    m_Inert = objects.empty();
    for (int index = 0; index < kSymbols; ++index)
    {
        Symbol& symbol = m_Symbols[index];
        const auto object = [&](size_t offset) -> qe::CSceneObject* {
            // Symbol 3 has index 2 and so takes the objects 9 to 12.
            const size_t at = 1 + 4 * static_cast<size_t>(index) + offset;
            return !m_Inert ? objects[at].get() : nullptr;
        };
        symbol.PressedArea = object(0);
        symbol.Pressed = false;
        symbol.PressedImage = object(1);
        symbol.Area = object(2);
        symbol.Normal = object(3);
        symbol.Id = index + 1;
    }
    // Only after the loop, since Reset takes the first hint from the third symbol and sets the
    // pictures of them all.
    Reset();
    m_State = kPlaying;
}

qe::CSceneObject* CBookMinigame::GetHintObject(std::string_view /*item*/)
{
    return m_HintObject;
}

void CBookMinigame::Reset()
{
    for (Symbol& symbol : m_Symbols)
    {
        symbol.Pressed = false;
        ShowPressed(symbol);
    }
    m_HintObject = m_Symbols[2].Normal;
    m_WrongCounter = 0;
    m_Code = 0;
}

void CBookMinigame::ShowPressed(Symbol& symbol)
{
    if (symbol.Normal)
        symbol.Normal->SetAlpha(symbol.Pressed ? kHidden : kOpaque);
    if (symbol.PressedImage)
        symbol.PressedImage->SetAlpha(symbol.Pressed ? kOpaque : kHidden);
}

void CBookMinigame::MoveHint()
{
    switch (m_Code)
    {
    case 0:
        return;
    case 30:
        m_HintObject = m_Symbols[3].Normal;
        return;
    case 340:
        m_HintObject = m_Symbols[0].Normal;
        return;
    case 3410:
        m_HintObject = m_Symbols[4].Normal;
        return;
    case 34150:
        m_HintObject = m_Symbols[1].Normal;
        return;
    default:
        break;
    }
    // Off the right path: the hint points at the symbol to release.
    const int last = (m_Code / 10) % 10;
    if (last >= 1 && last <= kSymbols)
        m_HintObject = m_Symbols[last - 1].PressedImage;
}

bool CBookMinigame::OnClick(const nf::Point& point)
{
    if (!m_View || m_Inert)
        return false;
    const nf::Point local(point.X - kSceneOrigin.X, point.Y - kSceneOrigin.Y);
    if (m_State == kSolved)
        return true;
    for (Symbol& symbol : m_Symbols)
    {
        // The pressed and the released picture have click areas of their own, so the one that
        // matches the current state is tested.
        const qe::CSceneObject* area = symbol.Pressed ? symbol.PressedArea : symbol.Area;
        if (!area || !area->HitTest(local))
            continue;
        symbol.Pressed = !symbol.Pressed;
        ShowPressed(symbol);
        if (symbol.Pressed)
        {
            // The last digit is always a free 0 that takes the next id: 0, then 3 gives 30, then 4
            // gives 340, and the full order gives 341520.
            m_Code = (m_Code + symbol.Id) * 10;
        }
        else if (symbol.Id == (m_Code / 10) % 10)
        {
            // Takes back the last press: 340 / 100 is 3, times 10 is 30, the code as it was before
            // the 4.
            m_Code = (m_Code / 100) * 10;
        }
        else
        {
            // Releasing any symbol but the last one pressed starts over.
            Reset();
            return true;
        }
        MoveHint();
        return true;
    }
    return false;
}

void CBookMinigame::Update()
{
    if (m_Finished || m_Inert)
        return;
    switch (m_State)
    {
    case kPlaying:
        // Four presses reach 54320 at most and five give at least 123450, so this limit tells
        // whether all symbols are down.
        if (m_Code <= 100000)
            return;
        if (m_Code == kSolution)
        {
            m_State = kSolved;
        }
        else if (++m_WrongCounter == kWrongCodeUpdates)
        {
            Reset();
        }
        return;
    case kSolved:
        m_State = kCompleting;
        return;
    case kCompleting:
        // Set before Complete, so that later updates return at the top and do not complete the
        // game twice.
        m_Finished = true;
        Complete();
        return;
    default:
        return;
    }
}

} // namespace game
