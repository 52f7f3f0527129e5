/*
 * Shows and hit-tests the skip button in comfort mode only.
 */
#include "game/play/SkipButton.h"

#include "game/frontend/ProfileManager.h"

namespace game
{

bool IsComfortMode()
{
    const CProfileManager* profiles = CProfileManager::Instance();
    return !profiles || profiles->GetDifficulty() == 0;
}

CSkipButton::CSkipButton()
{
    m_Clip.Load("button_skip", true);
    // Half of the 110 x 40 area puts the clip's centre at (958, 115).
    m_Clip.SetPosition(m_Position + nf::Vector2(55, 20));
    m_Clip.Play();
}

void CSkipButton::Draw(nf::graphics::CRenderer& renderer)
{
    if (IsComfortMode())
        m_Clip.Render(renderer);
}

bool CSkipButton::HitTest(const nf::Point& point) const
{
    // The right and bottom edges are outside: x runs from 903 to 1012, y from 95 to 134.
    return IsComfortMode() && point.X >= kArea.X && point.X < kArea.X + kArea.Width && point.Y >= kArea.Y &&
           point.Y < kArea.Y + kArea.Height;
}

} // namespace game
