/*
 * Asks the front end's short questions and passes on the answers: difficulty, quitting, the
 * tutorial, a story choice, a damaged profile and a general message; it also starts the credits.
 * The dialogs build themselves from a named template and wait for a button press in OnEvent. An
 * answer goes to the profile manager, the game session, the application, the opener or a callback
 * given by the caller. The manager, the session and the application are looked up when the answer
 * comes, and each may be absent.
 */
#include "game/frontend/SmallDialogs.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiEvents.h"
#include "game/frontend/DialogSupport.h"
#include "game/frontend/FrontendAudio.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/ProfileManager.h"

#include <string>

namespace game
{

using namespace nf;
using namespace nf::gui;

namespace
{

// These values are stored in the profile. GetDifficulty also returns 0 when no profile is current,
// so the comfort box is then the one checked.
constexpr uint16_t kComfort = 0;
constexpr uint16_t kChallenge = 1;

/// A label's text that the string table fills in.
std::u16string StringReference(int32_t entry)
{
    // Entry 15 becomes "$15". The characters are plain ASCII, so widening them one by one gives
    // the same text in UTF-16.
    const std::string digits = "$" + std::to_string(entry);
    return {digits.begin(), digits.end()};
}

} // namespace

// Difficulty.

CDifficultyWindow::CDifficultyWindow()
{
    // The boxes are not set here but in OnShow, so that each showing starts from the stored
    // difficulty.
    LoadWindow(*this, "difficulty_window");
    m_ComfortBox = FindControl<CCheckboxWidget>(*this, "comfort_checkbox");
    m_ChallengeBox = FindControl<CCheckboxWidget>(*this, "challenge_checkbox");
    UpdateLayout();
}

CDifficultyWindow::~CDifficultyWindow() = default;

void CDifficultyWindow::OnShow()
{
    CWindow::OnShow();
    CenterOnScreen(*this);
    const CProfileManager* profiles = CProfileManager::Instance();
    // Any value but 0 counts as the challenge: a stored 2 would check that box, and confirming
    // would then store 1. Without a manager comfort is chosen.
    m_ChallengeChosen = profiles && profiles->GetDifficulty() != kComfort;
    m_ComfortChosen = !m_ChallengeChosen;
    if (m_ComfortBox)
        m_ComfortBox->SetChecked(m_ComfortChosen, false);
    if (m_ChallengeBox)
        m_ChallengeBox->SetChecked(m_ChallengeChosen, false);
}

void CDifficultyWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    if (IsNamed(name, kEventCheckChanged))
    {
        PlayClick();
        // A click on the checked box unchecks it: it is checked again, so that one of the two always is.
        const bool comfort = sender && sender == m_ComfortBox.get();
        const bool challenge = sender && sender == m_ChallengeBox.get();
        // An event from any other sender would make both values false and clear both boxes, so it
        // changes nothing.
        if ((comfort || challenge) && m_ComfortBox && m_ChallengeBox)
        {
            // Only the boxes change here. The profile keeps its difficulty until Confirm, so
            // cancelling has nothing to undo.
            m_ComfortBox->SetChecked(comfort, false);
            m_ChallengeBox->SetChecked(challenge, false);
        }
        return;
    }
    if (!IsNamed(name, kEventPressed))
        return;
    ShowOpener(*this);
    if (IsSender(sender, "cancel_button"))
    {
        PlayClick();
        CloseDialog(*this);
    }
    else if (IsSender(sender, "ok_button"))
        Confirm();
}

// Stores and saves the difficulty before a game can start, so that a new game finds the chosen
// value in the profile.
void CDifficultyWindow::Confirm()
{
    PlayClick();
    m_ComfortChosen = m_ComfortBox && m_ComfortBox->IsChecked();
    m_ChallengeChosen = m_ChallengeBox && m_ChallengeBox->IsChecked();
    if (CProfileManager* profiles = CProfileManager::Instance())
    {
        // The comfort box alone decides; if it is missing, the challenge is stored.
        profiles->SetDifficulty(m_ComfortChosen ? kComfort : kChallenge);
        profiles->SaveAll();
    }
    CloseDialog(*this);
    // Without this flag the dialog only changes the difficulty; with it, confirming goes on to a
    // new game.
    if (!m_NewGameForm)
        return;
    // When no session is returned, no game starts, but the difficulty stays saved.
    if (IGameSession* game = ReplaceByNewGameWindow("start a new game in"))
        game->StartNewGame();
}

// Quit.

CQuitWindow::CQuitWindow()
{
    LoadWindow(*this, "Close");
    m_Yes = FindControl<CButtonWidget>(*this, "yes");
    m_No = FindControl<CButtonWidget>(*this, "no");
    UpdateLayout();
}

CQuitWindow::~CQuitWindow() = default;

void CQuitWindow::OnShow()
{
    CWindow::OnShow();
    CenterOnScreen(*this);
}

void CQuitWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    if (!IsNamed(name, kEventPressed))
        return;
    ShowOpener(*this);
    // "Yes" does not close the dialog itself; it only asks the application to quit. "No" is the
    // answer that closes it.
    if (IsSender(sender, "yes"))
    {
        if (core::g_Application)
            core::g_Application->Quit();
        else
            core::LogError("game", "There is no application to quit.");
    }
    else if (IsSender(sender, "no"))
        CloseDialog(*this);
}

// Tutorial.

CTutorialModeWindow::CTutorialModeWindow()
{
    LoadWindow(*this, "tutorial_window");
    m_Yes = FindControl<CButtonWidget>(*this, "yes");
    m_No = FindControl<CButtonWidget>(*this, "no");
    UpdateLayout();
    CenterOnScreen(*this);
}

CTutorialModeWindow::~CTutorialModeWindow() = default;

// "Yes" sets the flag in the current profile's memory, and the next SaveAll writes it. "No" leaves
// the flag as it stands instead of clearing it.
void CTutorialModeWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    if (!IsNamed(name, kEventPressed))
        return;
    ShowOpener(*this);
    if (IsSender(sender, "yes"))
    {
        if (CProfileManager* profiles = CProfileManager::Instance())
            profiles->SetTutorialFlag(true);
        CloseDialog(*this);
    }
    else if (IsSender(sender, "no"))
        CloseDialog(*this);
    // Placed after the branches, so a press on any control is heard.
    PlayClick();
}

// The story's choice.

CTeaWindow::CTeaWindow()
{
    LoadWindow(*this, "tea_window");
    m_Yes = FindControl<CButtonWidget>(*this, "yes");
    m_No = FindControl<CButtonWidget>(*this, "no");
    UpdateLayout();
    CenterOnScreen(*this);
}

CTeaWindow::~CTeaWindow() = default;

// Both answers act on the session that is already there, and the dialog closes even when none is
// found.
void CTeaWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    if (!IsNamed(name, kEventPressed))
        return;
    ShowOpener(*this);
    if (IsSender(sender, "yes"))
    {
        if (IGameSession* game = FindGameSession("open the bad end in"))
            game->OpenSceneByName("Bad_End");
        CloseDialog(*this);
    }
    else if (IsSender(sender, "no"))
    {
        if (IGameSession* game = FindGameSession("open the workshop in"))
        {
            // The workshop scene is recorded before it is opened, so the session already knows it
            // when the scene starts. The other answer leaves the recorded scene unchanged.
            game->SetWorkshopScene("Workshop1");
            game->OpenSceneByName("Workshop1");
        }
        CloseDialog(*this);
    }
    PlayClick();
}

// The damaged profile.

CCCorruptProfileDlg::CCCorruptProfileDlg()
{
    LoadWindow(*this, "corrupt_dlg", /*descend=*/false);
    UpdateLayout();
}

CCCorruptProfileDlg::~CCCorruptProfileDlg() = default;

// The event goes to the base class first, and then only "ok_button" matters. What happens next is
// left to the opener, which is told by "corrupt_dlg_ok" before this dialog closes.
void CCCorruptProfileDlg::OnEvent(const char* name, CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (!IsNamed(name, kEventPressed) || !IsSender(sender, "ok_button"))
        return;
    if (CBaseWidget* opener = GetParent())
        opener->OnEvent("corrupt_dlg_ok", nullptr);
    CloseDialog(*this);
}

// The generic message.

CGenericDialog::CGenericDialog(Kind kind, std::optional<int32_t> titleString, int32_t messageString, Callback positive,
                               Callback negative, void* userValue)
    : m_Kind(kind), m_Positive(std::move(positive)), m_Negative(std::move(negative)), m_UserValue(userValue)
{
    // The title decides between two templates, and its label is looked up only in the one that has
    // it.
    LoadWindow(*this, titleString ? "generic_dialog_with_title" : "generic_dialog_without_title");
    m_Ok = FindControl<CButtonWidget>(*this, "ok_button");
    m_Cancel = FindControl<CButtonWidget>(*this, "cancel_button");
    m_Yes = FindControl<CButtonWidget>(*this, "yes_button");
    m_No = FindControl<CButtonWidget>(*this, "no_button");
    if (titleString)
        m_Title = FindControl<CLabelWidget>(*this, "title_label");
    m_Message = FindControl<CLabelWidget>(*this, "message_label");
    // m_Title can be set only when titleString holds a value, so this test covers the dereference
    // as well.
    if (m_Title)
        m_Title->SetText(StringReference(*titleString));
    if (m_Message)
        m_Message->SetText(StringReference(messageString));
    UpdateLayout();
    // Follows the layout because it reads the sizes of the window and the buttons, and its
    // positions must be the last ones set.
    ArrangeButtons();
    CenterOnScreen(*this);
}

CGenericDialog::~CGenericDialog() = default;

// Keeps the buttons that the kind calls for, hides the others and spreads the kept ones over the
// width.
void CGenericDialog::ArrangeButtons()
{
    std::vector<CButtonWidget*> kept;
    // A button missing from the template is skipped, so if only one of a pair exists it is placed
    // in the middle.
    const auto keep = [&](const ButtonWidgetPtr& button, bool used) {
        if (!button)
            return;
        if (used)
            kept.push_back(button.get());
        else
            button->AddFlags(kWidgetHidden | kWidgetClosed);
    };
    // The order of these calls is the order from left to right: "ok" before "cancel", "yes" before
    // "no".
    keep(m_Ok, m_Kind == Kind::Ok || m_Kind == Kind::OkCancel);
    keep(m_Cancel, m_Kind == Kind::OkCancel);
    keep(m_Yes, m_Kind == Kind::YesNo);
    keep(m_No, m_Kind == Kind::YesNo);

    // One button in the middle, two with their middles at a quarter and three quarters of the width.
    const float width = GetSize().X;
    for (size_t index = 0; index < kept.size(); ++index)
    {
        // In a window 400 wide a single button has its middle at 200; two have theirs at 400 * 1 /
        // 4 = 100 and 400 * 3 / 4 = 300.
        const float middle = kept.size() == 1 ? width / 2 : width * (1 + 2 * static_cast<float>(index)) / 4;
        CButtonWidget& button = *kept[index];
        // The position is the left edge, hence half the button's width is taken off: a button 80
        // wide with its middle at 100 starts at 60. The height from the template is kept.
        button.SetPosition(middle - button.GetSize().X / 2, button.GetPosition().Y);
    }
}

// "ok" and "yes" share the positive callback, "cancel" and "no" the negative one, so the kind need
// not be looked at here.
void CGenericDialog::OnEvent(const char* name, CBaseWidget* sender)
{
    if (!IsNamed(name, kEventPressed))
        return;
    if (IsSender(sender, "ok_button") || IsSender(sender, "yes_button"))
        Answer(m_Positive);
    else if (IsSender(sender, "cancel_button") || IsSender(sender, "no_button"))
        Answer(m_Negative);
}

void CGenericDialog::Answer(const Callback& callback)
{
    // The dialog stays alive through the callback, which may drop the last reference to it elsewhere.
    const boost::intrusive_ptr<CGenericDialog> self(this);
    // An empty callback is allowed, and the dialog then just closes. The callback runs before the
    // dialog is flagged closed, so it still receives an open one.
    if (callback)
        callback(*this, m_UserValue);
    AddFlags(kWidgetClosed | kWidgetDisabled);
    ShowOpener(*this);
}

// The credits.

CCreditsWindow::CCreditsWindow(bool fromGame)
{
    // Loads no template of its own: building this object hands the credits over to a game session,
    // or does nothing when there is none.
    if (IGameSession* game = ReplaceByNewGameWindow("show the credits in"))
        game->ShowCredits(fromGame);
}

CCreditsWindow::~CCreditsWindow() = default;

// Empty on purpose of overriding: events stop here and do not reach CWindow, as this window has no
// controls to serve.
void CCreditsWindow::OnEvent(const char*, CBaseWidget*) {}

// Leaves out the base class's work and the centring, as there is no layout to place.
void CCreditsWindow::OnShow() {}

} // namespace game
