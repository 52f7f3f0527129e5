/*
 * Keeps two lists of tabs, the registered ones and the visible ones in the order they were shown,
 * and passes drawing, input and updates to the selected visible tab. A tab has to be registered
 * before it can be shown, and the first one shown becomes selected. Notes reach the notes tab by
 * its id even while it is hidden. While open, the notepad consumes every click and mouse move.
 * Saving covers all registered tabs but not the selection, which loading sets anew.
 */
#include "game/play/Notepad.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/graphics/Renderer.h"
#include "game/frontend/ProfileManager.h"
#include "game/play/FourFrameImage.h"
#include "game/play/NotepadSupport.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"

#include <numbers>
#include <string>

namespace game
{

using namespace nf;
using namespace game::notepad;

namespace
{

constexpr int kCloseFrames = 4;

void SetProfileMapFlag(bool on)
{
    // Without a profile manager the flag is simply not set.
    if (CProfileManager* profiles = CProfileManager::Instance())
        profiles->SetMapFlag(on);
}

} // namespace

CNotepad::CNotepad(INotepadOwner& owner, CNotepadButton& button) : m_Owner(owner), m_Button(button)
{
    m_Patch = FindReported("gui_notepad_patch");
    m_Font = FindReportedFont("font_14");
    m_Book = FindReported("gui_notepad_book01");
    m_CloseButton = FindReported("gui_notepad_close_button");
    m_NotesTab = std::make_unique<CNotesNotepadTab>(m_Owner);
    // Registration has to come first, because ShowTab searches only the registered tabs.
    RegisterTab(m_NotesTab.get());
    ShowTab("notes");
}

CNotepad::~CNotepad() = default;

// Stores the pointer without taking ownership, so the tab must live as long as the notepad uses
// it. The order of registration is also the order of the tab records in a saved game. A refused
// tab leaves the list unchanged.
bool CNotepad::RegisterTab(CNotepadTab* tab)
{
    for (int index = 0; index < m_RegisteredCount; ++index)
    {
        if (m_Registered[index] == tab)
        {
            core::ShowMessageBoxFormat("Error", "Can't register tab '%s'. It is already registered.",
                                       tab->GetId().GetText());
            return false;
        }
        if (m_Registered[index]->GetId().GetView() == tab->GetId().GetView())
        {
            core::ShowMessageBoxFormat("Error", "Can't register tab '%s'. Its id is not unique.",
                                       tab->GetId().GetText());
            return false;
        }
    }
    if (m_RegisteredCount == kMaxTabs)
    {
        core::LogError("game", "Notepad: can't register tab '%s': the notepad holds %d tabs.", tab->GetId().GetText(),
                       kMaxTabs);
        return false;
    }
    m_Registered[m_RegisteredCount++] = tab;
    return true;
}

// Appends the tab after those already visible. An id that is already visible or not registered
// changes nothing.
void CNotepad::ShowTab(std::string_view id)
{
    for (int index = 0; index < m_VisibleCount; ++index)
    {
        if (m_Visible[index].Tab->GetId().GetView() == id)
            return;
    }
    for (int index = 0; index < m_RegisteredCount; ++index)
    {
        if (m_Registered[index]->GetId().GetView() != id)
            continue;
        // Registered tabs are unique, so there is always room among the visible ones.
        m_Visible[m_VisibleCount] = TabEntry{0, Rect(), m_Registered[index]};
        // The count is raised before the call, since SelectTab rejects an index that is not below
        // it.
        if (++m_VisibleCount == 1)
            SelectTab(0);
        return;
    }
}

// An index out of range is ignored, which HideTab relies on after removing the last visible tab.
void CNotepad::SelectTab(int index)
{
    if (index < 0 || index >= m_VisibleCount)
        return;
    m_Selected = index;
    // 2 marks the selected tab, while OnMouseMove gives the others 1 under the pointer and 0
    // elsewhere.
    m_Visible[index].State = 2;
    m_Visible[index].Tab->Open();
}

CNotepadTab* CNotepad::FindTabForNote(std::string_view tabId) const
{
    for (int index = 0; index < m_RegisteredCount; ++index)
    {
        if (m_Registered[index]->GetId().GetView() == tabId)
            return m_Registered[index];
    }
    // The id is copied into a string because %s needs a terminated text, which a string view does
    // not promise.
    core::ShowMessageBoxFormat("Error", "Notepad: can't find tab with id '%s'.", std::string(tabId).c_str());
    return nullptr;
}

void CNotepad::AddNote(std::string_view clipName, std::string_view tabId)
{
    m_Button.SetUnread(true);
    // Only the notes tab takes notes.
    if (FindTabForNote(tabId) == m_NotesTab.get())
        m_NotesTab->AddNote(clipName);
}

void CNotepad::RemoveNote(std::string_view clipName, std::string_view tabId)
{
    if (FindTabForNote(tabId) == m_NotesTab.get())
        m_NotesTab->RemoveNote(clipName);
}

// Takes the tab out of the visible list only; it stays registered, still receives notes and is
// still saved.
void CNotepad::HideTab(std::string_view id)
{
    int hidden = 0;
    while (hidden < m_VisibleCount && m_Visible[hidden].Tab->GetId().GetView() != id)
        ++hidden;
    if (hidden == m_VisibleCount)
        return;
    for (int index = hidden; index + 1 < m_VisibleCount; ++index)
        m_Visible[index] = m_Visible[index + 1];
    m_Visible[--m_VisibleCount] = TabEntry{};
    // Keeps the selection on the same tab after the shift: with three tabs and index 2 selected,
    // hiding index 0 makes it 1.
    if (m_Selected > hidden)
        --m_Selected;
    else if (m_Selected == hidden)
    {
        // The first remaining tab takes over; if none is left, the selection stays at -1.
        m_Selected = -1;
        SelectTab(0);
    }
}

void CNotepad::DrawTabCaption(graphics::CRenderer& renderer, const CNotepadTab& tab, const Rect& area) const
{
    graphics::RendererStateGuard state(renderer);
    // Turns the text a quarter turn about the origin, then moves the origin to the middle of the
    // area: for an area at (10, 20) of size 30 by 80 that is (25, 60). The caption is therefore
    // drawn at 0, 0.
    renderer.MultiplyTransform(Matrix3::MakeRotation(-std::numbers::pi_v<float> / 2) *
                               Matrix3::MakeTranslation(static_cast<float>(area.X) + area.Width / 2.0f,
                                                        static_cast<float>(area.Y) + area.Height / 2.0f));
    renderer.DrawTextAlignedStr(m_Font, tab.GetCaption(), 0, 0, 0, 0, 1.0f, kWhite, Color(0, 0, 0));
}

void CNotepad::Open()
{
    // Otherwise the close button could still show the hover frame from the last time the notepad
    // was open.
    m_CloseFrame = 0;
    PlaySound("journal_open");
    SetProfileMapFlag(true);
    if (m_Selected >= 0)
    {
        // The selected tab is opened again each time, not just when it is first selected.
        m_Visible[m_Selected].State = 2;
        m_Visible[m_Selected].Tab->Open();
    }
    m_Open = true;
}

void CNotepad::Close()
{
    m_Owner.PopScreenState();
    SetProfileMapFlag(false);
    m_Owner.OnTutorialNotepadClosed();
    m_Open = false;
}

void CNotepad::Update()
{
    if (m_Selected >= 0)
        m_Visible[m_Selected].Tab->Update();
}

void CNotepad::Draw(graphics::CRenderer& renderer)
{
    if (!m_Open)
        return;
    // Drawn from back to front: the book, the patch, the tab's content, then the close button on
    // top.
    DrawImage(renderer, m_Book, 0, 0);
    if (m_Selected >= 0)
    {
        DrawImage(renderer, m_Patch, 66, 66);
        m_Visible[m_Selected].Tab->Draw(renderer);
    }
    DrawFourFrameImage(renderer, m_CloseButton, m_CloseFrame, m_ClosePosition);
}

bool CNotepad::IsOnCloseButton(Point point) const
{
    return IsOnFirstFrame(m_CloseButton, kCloseFrames, m_ClosePosition, point);
}

bool CNotepad::OnClick(Point point)
{
    if (!m_Open)
        return false;
    // The selected tab gets the click first, so the tab strip and the close button see only what
    // it leaves.
    if (m_Selected >= 0 && m_Visible[m_Selected].Tab->OnClick(point))
    {
        PlaySound("journal_nextpage");
        return true;
    }
    for (int index = 0; index < m_VisibleCount; ++index)
    {
        if (m_Visible[index].Area.Contains(point.X - 100, point.Y))
        {
            if (index != m_Selected)
                SelectTab(index);
            return true;
        }
    }
    if (IsOnCloseButton(point))
        Close();
    // Clicks that hit nothing are consumed too, so they do not reach what lies beneath the open
    // notepad.
    return true;
}

bool CNotepad::OnMouseMove(Point point)
{
    if (!m_Open)
        return false;
    if (m_Selected >= 0)
        m_Visible[m_Selected].Tab->OnMouseMove(point);
    for (int index = 0; index < m_VisibleCount; ++index)
    {
        if (index != m_Selected)
            m_Visible[index].State = m_Visible[index].Area.Contains(point.X, point.Y) ? 1 : 0;
    }
    m_CloseFrame = IsOnCloseButton(point) ? 1 : 0;
    return true;
}

uint32_t CNotepad::GetStateSize() const
{
    uint32_t size = kHeaderSize;
    // Hidden tabs count as well, since SaveState writes a record for every registered tab.
    for (int index = 0; index < m_RegisteredCount; ++index)
        size += m_Registered[index]->GetStateSize();
    return size;
}

// Writes the two counts, the ids of the visible tabs in their order, then the records of all
// registered tabs in registration order. LoadState reads them back in exactly this sequence.
void CNotepad::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteByte(m_RegisteredCount);
    writer.WriteByte(m_VisibleCount);
    for (int index = 0; index < m_VisibleCount; ++index)
        WriteSavedName(writer, m_Visible[index].Tab->GetId().GetView());
    for (int index = 0; index < m_RegisteredCount; ++index)
        m_Registered[index]->SaveState(writer);
}

bool CNotepad::LoadState(qe::CBinaryReader& reader)
{
    const int registered = reader.ReadByte();
    const int visible = reader.ReadByte();
    // With the registered count equal to ours, a visible count no greater than it also fits the
    // array of ids below.
    if (reader.HasFailed() || registered != m_RegisteredCount || visible > registered)
        return false;
    std::array<Name, kMaxTabs> ids;
    for (int index = 0; index < visible; ++index)
    {
        if (!ReadNameRecord(reader, ids[index]))
            return false;
    }
    // The ids are all read by now, so a failure up to here leaves the visible tabs as they were.
    // Emptying the list first lets ShowTab rebuild it in the saved order and select the first tab.
    m_VisibleCount = 0;
    m_Selected = -1;
    for (int index = 0; index < visible; ++index)
        ShowTab(ids[index].GetView());
    // A tab that refuses its record leaves every record after it misaligned: the whole load fails.
    bool loaded = true;
    for (int index = 0; index < m_RegisteredCount; ++index)
        loaded = m_Registered[index]->LoadState(reader) && loaded;
    return loaded && !reader.HasFailed();
}

} // namespace game
