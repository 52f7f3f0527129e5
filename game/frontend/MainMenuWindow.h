#pragma once

#include "engine/anim/Clip.h"
#include "engine/gui/BaseWindow.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/LabelWidget.h"

#include <cstddef>

namespace game
{

class CBranch;

/// Set once a profile has been chosen after the splash, or the first one created; never cleared. Until then the menu
/// does not look for the hidden background.
extern bool g_ProfileChosen;
/// Set by the start-up once its first menu is built: the next menu shows the logo splash and clears it.
extern bool g_ShowLogoSplash;

/// The menu the game starts in and returns to: the animated background, the greeting and the four buttons.
class CMainMenuWindow : public nf::gui::CBaseWindow
{
public:
    /// The profile whose name shows the hidden background.
    static constexpr char kEasterEggName[] = "qiwex82";

    /// Silences every sound. The background stands still until the splash is over or `PlayBackground` is called.
    CMainMenuWindow();
    ~CMainMenuWindow() override;

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    void Render(nf::graphics::CRenderer& renderer) override;
    void Update() override;
    /// Greets the current profile.
    void OnShow() override;

    /// Starts both backgrounds.
    void PlayBackground();
    /// Makes the first profile current and greets it.
    void SelectFirstProfile();
    /// The current profile's saved-game path; false without a profile or when it does not fit.
    bool GetSaveFilePath(char16_t* buffer, size_t capacity) const;

    bool IsEasterEggOn() const { return m_EasterEggOn; }
    bool IsSplashRunning() const { return m_Splash != nullptr; }
    const nf::misc::CClip& GetBackground() const { return m_EasterEggOn ? m_EasterEggClip : m_NormalClip; }

private:
    void RefreshWelcome();
    /// Once the splash is over: asks for a first profile, or makes one current.
    void FinishSplash();
    void StartGame();

    boost::intrusive_ptr<CBranch> m_Splash;
    nf::gui::LabelWidgetPtr m_WelcomeLabel;
    nf::gui::ButtonWidgetPtr m_ChangePlayerButton;
    nf::misc::CClip m_EasterEggClip;
    nf::misc::CClip m_NormalClip;
    bool m_EasterEggOn = false;
};

} // namespace game
