/*
 * Plays the credits clip for a fixed number of updates or until a click, then hands over to
 * another window. Start or Resume sets the playing flag that Update and OnClick test, and both
 * ways to the end go through Finish, which asks the owner for the saved game or the main menu.
 */
#include "game/play/Credits.h"

#include "engine/core/Log.h"
#include "sound/AudioManager.h"

namespace game
{

CCredits::CCredits(ICreditsOwner& owner) : m_Owner(owner)
{
    if (!m_Clip.Load("Credits", true))
        nf::core::LogError("game", "Can't load clip '%s'.", "Credits");
    m_Clip.SetPosition({512, 384});
    m_Clip.Stop();
}

void CCredits::Start(bool newGameFollows)
{
    // A start while already playing keeps the first capture and the first choice of what follows.
    if (!m_Playing)
    {
        m_Owner.CaptureGameState();
        nf::sound::CAudioManager::Instance().StopAll(0);
        m_NewGameFollows = newGameFollows;
    }
    m_Clip.Play();
    m_Playing = true;
}

void CCredits::Resume()
{
    if (m_Playing)
        return;
    m_Clip.Play();
    m_Playing = true;
}

void CCredits::Update()
{
    if (!m_Playing)
        return;
    m_Clip.Update();
    if (++m_UpdateCount == kUpdates)
    {
        m_Clip.Stop();
        Finish();
        m_Playing = false;
        m_UpdateCount = 0;
    }
}

void CCredits::Draw(nf::graphics::CRenderer& renderer)
{
    m_Clip.Render(renderer);
}

bool CCredits::OnClick(nf::Point /*point*/)
{
    if (m_Playing)
    {
        m_Clip.Stop();
        Finish();
        m_Playing = false;
    }
    return true;
}

void CCredits::Finish()
{
    m_Owner.ClearPause();
    // After a failed load the player would be left in a started window without a level: the menu instead.
    if (m_NewGameFollows && m_Owner.LoadGameInNewWindow())
        return;
    m_Owner.ShowMainMenu();
}

} // namespace game
