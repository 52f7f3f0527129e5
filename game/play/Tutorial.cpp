/*
 * Leads the player through a fixed list of steps, each with an arrow, a help clip, a scene and a
 * target rectangle. The On... handlers note items, scenes and button presses, and Update turns the
 * notes into step changes; mouse moves, clicks and buttons can also move the step directly.
 * FilterClick tells the caller whether a click may go through, and Draw shows the current step's
 * clips if IsShown agrees. They share the step number and the per-step Active, Reached and InScene
 * flags, which SaveState and LoadState write and read.
 */
#include "game/play/Tutorial.h"

#include "engine/graphics/TextureManager.h"
#include "game/frontend/ProfileManager.h"
#include "quest/BinaryStream.h"

#include <optional>

namespace game
{

namespace
{

constexpr char kArrowClip[] = "guifx_screens_tutorial_arrow";

// One row of fixed data per step, indexed by the step number; the constructor copies it into the
// live steps.
struct StepTable
{
    const char* Scene;
    bool HasArrow;
    nf::Vector2 ArrowAt;
    float Angle; ///< Radians.
    const char* HelpClip;
    nf::Vector2 HelpAt;
    nf::Rect Target;
};

// clang-format off
constexpr StepTable kSteps[CTutorial::kStepCount] = {
    {"Bedroom",                    true,  {225, 565}, 2.5f,  "help_1",   {460, 600}, {95, 455, 216, 114}},
    {"Bedroom",                    true,  {515, 675}, 0,     "help_12",  {515, 550}, {155, 725, 716, 47}},
    {"Bedroom",                    true,  {865, 425}, 3.42f, "help_2",   {615, 300}, {791, 85, 233, 443}},
    {"Bedroom_Closeup_Table",      true,  {475, 425}, 2.5f,  "help_4",   {735, 300}, {261, 108, 498, 508}},
    {"Bedroom_Closeup_Table",      false, {0, 0},     0,     "help_3",   {525, 300}, {261, 108, 498, 508}},
    {"Bedroom",                    true,  {295, 365}, 4,     "help_8_8", {615, 300}, {325, 193, 81, 211}},
    {"Guestroom",                  true,  {495, 495}, 4,     "help_5",   {515, 620}, {475, 303, 195, 219}},
    {"HOG_Fireplace",              true,  {355, 635}, 0,     "help_6",   {670, 500}, {0, 0, 1024, 768}},
    {"Guestroom",                  true,  {845, 625}, 5,     "help_13",  {615, 490}, {929, 646, 122, 83}},
    {"Gallery",                    true,  {175, 575}, 0.7f,  "help_8",   {415, 460}, {0, 610, 165, 121}},
    {"Gallery",                    true,  {355, 135}, 4,     "help_10",  {520, 310}, {0, 0, 1024, 768}},
    {"Guestroom_Closeup_Musicbox", true,  {855, 155}, 4,     "help_7",   {785, 310}, {0, 0, 1024, 768}},
};
// clang-format on

constexpr std::string_view kLetter = "Bedroom_Letter";
constexpr std::string_view kTable = "Bedroom_Closeup_Table";
constexpr std::string_view kGuestroom = "Guestroom";
constexpr std::string_view kFireplace = "HOG_Fireplace";
constexpr std::string_view kMusicbox = "Guestroom_Closeup_Musicbox";
constexpr std::string_view kMusicboxMinigame = "minigame_musicbox";
constexpr std::string_view kRoses = "Roses_inv";
constexpr std::string_view kOil = "Table_Ether_Oil_inv";

bool IsComfort()
{
    const CProfileManager* profiles = CProfileManager::Instance();
    return !profiles || profiles->GetDifficulty() == 0;
}

bool HasTutorialFlag()
{
    const CProfileManager* profiles = CProfileManager::Instance();
    return !profiles || profiles->GetTutorialFlag();
}

bool HasMapFlag()
{
    const CProfileManager* profiles = CProfileManager::Instance();
    return profiles && profiles->GetMapFlag();
}

} // namespace

CTutorial::CTutorial(const ITutorialHost* host)
    : m_ArrowImage(nf::graphics::CTextureManager::Instance().FindTexture("gui_as")), m_Host(host)
{
    for (size_t index = 0; index < m_Steps.size(); ++index)
    {
        const StepTable& table = kSteps[index];
        TutorialStep& step = m_Steps[index];
        step.Arrow.Load(kArrowClip, true);
        step.Arrow.SetPosition(table.ArrowAt);
        step.Arrow.SetAngle(table.Angle);
        // Only step 4 has no arrow. Its clip is cleared rather than left out, so Update and Draw
        // can treat every step alike.
        if (!table.HasArrow)
            step.Arrow.Clear();
        step.Help.Load(table.HelpClip, true);
        step.Help.SetPosition(table.HelpAt);
        step.Scene = table.Scene;
        step.Target = table.Target;
    }
    m_Steps[0].Active = true;
    m_Steps[0].InScene = true;
    for (TutorialStep& step : m_Steps)
    {
        step.Arrow.Play();
        step.Help.Play();
    }
}

TutorialStep* CTutorial::GetCurrent()
{
    return m_Step >= 0 && m_Step < kStepCount ? &m_Steps[static_cast<size_t>(m_Step)] : nullptr;
}

const TutorialStep* CTutorial::GetCurrent() const
{
    return m_Step >= 0 && m_Step < kStepCount ? &m_Steps[static_cast<size_t>(m_Step)] : nullptr;
}

std::string_view CTutorial::GetTopScene() const
{
    return m_Host ? m_Host->GetTopSceneName() : std::string_view();
}

// Leaves the current step reached and inactive and makes the new one active. InScene is not
// touched here; Update works it out for the new step. A number outside the list has no step to
// activate and only sets m_Step.
void CTutorial::AdvanceTo(int32_t step)
{
    if (TutorialStep* current = GetCurrent())
    {
        current->Active = false;
        current->Reached = true;
    }
    m_Step = step;
    if (TutorialStep* next = GetCurrent())
        next->Active = true;
}

void CTutorial::Update()
{
    // Update does not bring the step back when the difficulty returns to comfort.
    if (!IsComfort())
        m_Step = kOff;
    for (TutorialStep& step : m_Steps)
    {
        step.Arrow.Update();
        step.Help.Update();
    }
    ApplyRules();
    if (m_Step >= kFinished || m_Step < kOff)
        m_Step = kOff;
    // Runs after the rules, so the flag belongs to the step they chose. Step 1 counts as in scene
    // whatever scene is on top.
    if (TutorialStep* current = GetCurrent())
        current->InScene = m_Step == 1 || GetTopScene() == current->Scene;
}

// Moves the step on by what the handlers noted. The last event is not consumed, so it can match
// again on later updates until another replaces it; of two events between updates only the second
// is seen. The Reached flags set in OnSceneOpened outlast that, which is why some steps test them
// first.
void CTutorial::ApplyRules()
{
    const bool closedLetter = m_LastEvent == EventSceneClosed && m_ClosedScene == kLetter;
    switch (m_Step)
    {
    // The item's name is tested without the event kind, so the roses still count if, say, a scene
    // closes before the next update.
    case 0:
        if (m_TakenItem == kRoses)
        {
            m_Steps[0].Active = false;
            m_Step = 1;
            // Step 1 is current but not yet active: clicks are free and its help waits until the
            // letter is closed.
            m_Steps[1].Reached = true;
            m_FreeClicks = true;
        }
        break;
    case 1:
        if (closedLetter)
        {
            m_FreeClicks = false;
            m_Steps[1].Active = true;
        }
        break;
    case 2:
        // OnSceneOpened sets this flag during any step, so a table visited early leads straight to
        // step 3 instead of being asked for again.
        if (m_Steps[2].Reached)
        {
            m_Steps[2].Active = false;
            AdvanceTo(3);
            break;
        }
        if (closedLetter)
            m_Steps[2].Active = true;
        if (m_Steps[2].Active && m_LastEvent == EventSceneOpened && m_OpenedScene == kTable)
            AdvanceTo(3);
        break;
    case 3:
        if (m_LastEvent == EventItemRemoved && m_RemovedItem == kRoses)
            AdvanceTo(4);
        break;
    case 4:
        if (m_LastEvent == EventItemTaken && m_TakenItem == kOil)
            AdvanceTo(5);
        break;
    case 5:
        if (m_Steps[5].Reached)
        {
            m_Step = 6;
            m_Steps[6].Active = true;
        }
        else if (m_LastEvent == EventSceneOpened && m_OpenedScene == kGuestroom)
        {
            AdvanceTo(6);
            m_FreeClicks = true;
        }
        break;
    case 6:
        if (m_Steps[6].Reached)
        {
            m_Step = 7;
            m_Steps[7].Active = true;
        }
        else if (m_LastEvent == EventSceneOpened && m_OpenedScene == kFireplace)
        {
            AdvanceTo(7);
        }
        break;
    case 7:
        m_FreeClicks = true;
        break;
    case 11:
        if (m_LastEvent == EventSceneOpened && m_OpenedScene == kMusicbox)
            m_Steps[11].Active = true;
        if (m_Steps[11].Active && m_Host && m_Host->GetLastClickedMinigameName() == kMusicboxMinigame)
        {
            m_Steps[11].Active = false;
            m_Steps[11].Reached = true;
        }
        break;
    // Steps 8 to 10 wait for the hint button, the notepad button and a notepad tab, whose handlers
    // move the number.
    default:
        break;
    }
}

// Step 1 ends when the pointer enters its target strip, for example at (500, 740), once closing
// the letter has turned free clicks off. If the table was opened before, step 2 has nothing left
// to ask for and is passed over.
void CTutorial::OnMouseMove(const nf::Point& point)
{
    if (!IsComfort() || m_Step != 1 || m_FreeClicks || !m_Steps[1].Target.Contains(point.X, point.Y))
        return;
    if (m_Steps[2].Reached)
    {
        m_Step = 3;
        m_Steps[3].Active = true;
        return;
    }
    AdvanceTo(2);
    m_Steps[2].InScene = true;
}

// Returns whether the click may go on to the game. Without a current step, outside comfort mode or
// without the tutorial flag, each click passes.
bool CTutorial::FilterClick(const nf::Point& point)
{
    const TutorialStep* current = GetCurrent();
    if (!current || !IsComfort() || !HasTutorialFlag())
        return true;
    const bool inside = current->Target.Contains(point.X, point.Y);
    switch (m_Step)
    {
    case 2:
        // Free clicks are ignored here: only the target rectangle passes.
        return inside;
    case 3:
        // The roses to be used wait in the item bar, outside the close-up: without its strip nothing could be taken.
        return inside || m_FreeClicks || m_Steps[1].Target.Contains(point.X, point.Y);
    case 7:
        // The target is 1024 x 768 from the origin, so on a screen of that size a click nearly
        // anywhere moves on to step 8.
        if (inside)
        {
            AdvanceTo(8);
            return true;
        }
        return m_FreeClicks;
    default:
        return inside || m_FreeClicks;
    }
}

// Step 8 shows in any scene, step 9 outside the fireplace until the notepad is opened, step 10 in
// any scene with the map flag, and step 11 by its scene alone. These cases do not rely on Active
// because the button handlers change the number without setting it for the next step.
bool CTutorial::IsShown() const
{
    const TutorialStep* current = GetCurrent();
    if (!current || !IsComfort() || !HasTutorialFlag())
        return false;
    const bool general = current->Active && current->InScene;
    switch (m_Step)
    {
    case 8:
        return true;
    case 9:
        return m_NotepadOpened ? general : GetTopScene() != kFireplace;
    case 10:
        return HasMapFlag() || general;
    case 11:
        return GetTopScene() == kMusicbox;
    default:
        return general;
    }
}

void CTutorial::Draw(nf::graphics::CRenderer& renderer)
{
    if (!IsShown())
        return;
    TutorialStep& current = *GetCurrent();
    current.Arrow.Render(renderer);
    current.Help.Render(renderer);
}

void CTutorial::OnItemTaken(std::string_view name)
{
    m_LastEvent = EventItemTaken;
    m_TakenItem = name;
}

void CTutorial::OnItemRemoved(std::string_view name)
{
    m_LastEvent = EventItemRemoved;
    m_RemovedItem = name;
}

void CTutorial::OnSceneOpened(std::string_view name)
{
    // Marked whatever the current step is, so ApplyRules can still see it after later events have
    // replaced m_LastEvent.
    if (name == kFireplace)
        m_Steps[6].Reached = true;
    else if (name == kGuestroom)
        m_Steps[5].Reached = true;
    else if (name == kTable)
        m_Steps[2].Reached = true;
    m_LastEvent = EventSceneOpened;
    m_OpenedScene = name;
}

void CTutorial::OnSceneClosed(std::string_view name)
{
    m_LastEvent = EventSceneClosed;
    m_ClosedScene = name;
}

void CTutorial::OnHintButton()
{
    if (m_Step != 8)
        return;
    m_Steps[8].Reached = true;
    m_Step = 9;
    m_FreeClicks = true;
}

void CTutorial::OnNotepadButton()
{
    if (m_Step != 9)
        return;
    m_NotepadOpened = true;
    m_Step = 10;
}

void CTutorial::OnNotepadTab()
{
    if (m_Step != 10)
        return;
    m_TabOpened = true;
    m_Steps[10].Reached = true;
    m_Step = 11;
}

void CTutorial::Advance()
{
    // Any step past the last one ends the tutorial at the next update.
    m_Step = std::min(m_Step + 1, kFinished);
}

// LoadState reads the same order: three flags for each step, then seven values. The item and scene
// names are not written, so a loaded event comes without its name.
void CTutorial::SaveState(qe::CBinaryWriter& writer) const
{
    for (const TutorialStep& step : m_Steps)
    {
        writer.WriteInt(step.Active ? 1 : 0);
        writer.WriteInt(step.Reached ? 1 : 0);
        writer.WriteInt(step.InScene ? 1 : 0);
    }
    writer.WriteInt(m_InventoryOpen ? 1 : 0);
    writer.WriteInt(m_LastEvent);
    writer.WriteInt(m_Step);
    writer.WriteInt(m_FreeClicks ? 1 : 0);
    writer.WriteInt(m_TabOpened ? 1 : 0);
    writer.WriteInt(m_SpareFlag2 ? 1 : 0);
    writer.WriteInt(m_NotepadOpened ? 1 : 0);
}

bool CTutorial::LoadState(qe::CBinaryReader& reader)
{
    // Everything is read into locals first, so a failed read returns false with the tutorial
    // unchanged.
    std::array<int32_t, kStepCount * 3> flags{};
    for (int32_t& flag : flags)
        flag = reader.ReadInt();
    std::array<int32_t, 7> rest{};
    for (int32_t& value : rest)
        value = reader.ReadInt();
    if (reader.HasFailed())
        return false;
    for (size_t index = 0; index < m_Steps.size(); ++index)
    {
        // The flags lie in threes as saved: step 2 takes entries 6, 7 and 8.
        m_Steps[index].Active = flags[index * 3] != 0;
        m_Steps[index].Reached = flags[index * 3 + 1] != 0;
        m_Steps[index].InScene = flags[index * 3 + 2] != 0;
    }
    m_InventoryOpen = rest[0] != 0;
    // Values past their kinds are what no play leaves: the event becomes none, the step off.
    m_LastEvent = rest[1] >= EventNone && rest[1] <= EventItemRemoved ? rest[1] : EventNone;
    m_Step = rest[2] >= kOff && rest[2] <= kFinished ? rest[2] : kOff;
    m_FreeClicks = rest[3] != 0;
    m_TabOpened = rest[4] != 0;
    m_SpareFlag2 = rest[5] != 0;
    m_NotepadOpened = rest[6] != 0;
    return true;
}

} // namespace game
