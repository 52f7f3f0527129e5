#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

namespace nf::graphics
{
class CRenderer;
}

namespace game
{

/// What the end of the credits needs of the game around it.
class ICreditsOwner
{
public:
    /// The game window's capture of its state into the save buffer.
    virtual void CaptureGameState() = 0;
    /// Clears the options window's pause.
    virtual void ClearPause() = 0;
    /// A fresh game window that loads the player's saved game becomes the application's window; false when the load
    /// failed, and nothing changed.
    virtual bool LoadGameInNewWindow() = 0;
    /// A new main menu with its background playing becomes the application's window.
    virtual void ShowMainMenu() = 0;

protected:
    ~ICreditsOwner() = default;
};

/// The closing credits in screen state 6. When they end, the game window gives way to a fresh game window that
/// loads the saved game, or to the main menu.
class CCredits final : public ICredits
{
public:
    static constexpr int kUpdates = 7505;

    explicit CCredits(ICreditsOwner& owner);

    /// Unless playing: captures the state, stops every sound, then plays.
    void Start(bool newGameFollows) override;
    /// Unless playing: plays, without a capture.
    void Resume() override;
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    /// Every click is consumed; one while playing ends the credits.
    bool OnClick(nf::Point point);
    void Finish();

    bool IsPlaying() const { return m_Playing; }
    int GetUpdateCount() const { return m_UpdateCount; }
    bool IsNewGameFollowing() const { return m_NewGameFollows; }

private:
    ICreditsOwner& m_Owner;
    bool m_NewGameFollows = false;
    int32_t m_UpdateCount = 0;
    nf::misc::CClip m_Clip;
    bool m_Playing = false;
};

} // namespace game
