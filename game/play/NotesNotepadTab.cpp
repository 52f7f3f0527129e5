/*
 * Keeps an ordered list of note clip names and the index of the current one, and turns clicks into
 * page turns or the opening of the map. AddNote and LoadState change only the list and the index;
 * ShowNote loads the clip, so Open has to run before such a note is seen. OnMouseMove refreshes
 * the arrow frames from the index and the count, and OnClick relies on those frames. An index of
 * -1 means no current note and hides the page number.
 */
#include "game/play/NotesNotepadTab.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/Renderer.h"
#include "game/play/FourFrameImage.h"
#include "game/play/Notepad.h"
#include "game/play/NotepadSupport.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"

#include <algorithm>
#include <string>

namespace game
{

using namespace nf;
using namespace game::notepad;

namespace
{

constexpr int kArrowFrames = 4;
constexpr int kScreenStateMap = 5;

} // namespace

const Rect CNotesNotepadTab::kCompassArea(415, 0, 205, 175);

CNotesNotepadTab::CNotesNotepadTab(INotepadOwner& owner) : CNotepadTab("notes", 1210), m_Owner(owner)
{
    // The paper is looked up without a message box; DrawImage skips it when it is missing.
    m_Paper = FindImage("gui_notepad_book_paper_2");
    for (misc::CClip* clip : {&m_Compass, &m_CompassSelect, &m_CompassUnselect})
    {
        const char* name = clip == &m_Compass         ? "compas"
                           : clip == &m_CompassSelect ? "compas_select"
                                                      : "compas_unselect";
        clip->Load(name, true);
        clip->SetPosition({515, 100});
    }
    m_Compass.Play();
    m_Plate = FindReported("gui_gui_plita");
    m_JournalPlate = FindReported("gui_gui_journal_open");
    m_HintClip.Load("hint_normal", true);
    m_HintClip.SetPosition({937, 660});
    m_HintClip.Play();
    m_Pen = FindReported("gui_notepad_book_pero");
    m_Feeler = FindReported("gui_notepad_feeler");
    m_Font = FindReportedFont("font_14");
    m_LeftArrow.Position = {385, 623};
    m_LeftArrow.Image = FindReported("gui_notepad_arrow_left");
    m_RightArrow.Position = {527, 623};
    m_RightArrow.Image = FindReported("gui_notepad_arrow_right");
}

CNotesNotepadTab::~CNotesNotepadTab() = default;

bool CNotesNotepadTab::AddNote(std::string_view clipName)
{
    if (m_NoteCount >= kMaxNotes)
    {
        core::LogWarning("game", "Notepad: the notes are full; note '%s' is left out.", std::string(clipName).c_str());
        return false;
    }
    m_Notes[m_NoteCount].Assign(clipName);
    // The newest note becomes the current one, so the next Open shows it. Its clip is not loaded
    // here.
    m_CurrentNote = m_NoteCount;
    ++m_NoteCount;
    return true;
}

bool CNotesNotepadTab::RemoveNote(std::string_view clipName)
{
    int removed = 0;
    while (removed < m_NoteCount && m_Notes[removed].GetView() != clipName)
        ++removed;
    if (removed == m_NoteCount)
        return false;
    for (int index = removed; index + 1 < m_NoteCount; ++index)
        m_Notes[index] = m_Notes[index + 1];
    // After the move the last slot holds a duplicate, or the removed note itself when that was the
    // last; it is cleared as the count drops.
    m_Notes[--m_NoteCount].Clear();
    // A current note ahead of the removed one keeps its index, and its clip stays loaded.
    if (m_CurrentNote < removed)
        return true;
    if (m_NoteCount == 0)
    {
        m_CurrentNote = -1;
        m_NoteClip.Clear();
        return true;
    }
    // With notes A, B, C and C current (2), removing B shows index 1, which is C again after the
    // move. With B current, index 0 shows A. Removing a current A stays at 0, now B.
    ShowNote(std::max(m_CurrentNote - 1, 0));
    return true;
}

void CNotesNotepadTab::ShowNote(int index)
{
    if (index < 0 || index >= m_NoteCount)
        return;
    // A clip that fails to load is reported, yet its index still becomes current, so paging can go
    // on past it.
    if (!m_NoteClip.Load(m_Notes[index].GetView(), true))
        core::ShowMessageBoxFormat("Error", "NotesNotepadTab can't load note clip '%s'.", m_Notes[index].GetText());
    m_NoteClip.SetPosition({512, 384});
    m_CurrentNote = index;
}

// Moves the arrows only into or out of the disabled frame, so a hover or pressed frame on a usable
// arrow survives. With a single note both ends are reached at once and both arrows are disabled.
void CNotesNotepadTab::UpdateArrowStates()
{
    if (m_NoteCount == 0)
    {
        m_LeftArrow.Frame = kArrowDisabled;
        m_RightArrow.Frame = kArrowDisabled;
        return;
    }
    if (m_CurrentNote == 0)
        m_LeftArrow.Frame = kArrowDisabled;
    else if (m_LeftArrow.Frame == kArrowDisabled)
        m_LeftArrow.Frame = 0;
    if (m_CurrentNote + 1 == m_NoteCount)
        m_RightArrow.Frame = kArrowDisabled;
    else if (m_RightArrow.Frame == kArrowDisabled)
        m_RightArrow.Frame = 0;
}

void CNotesNotepadTab::Open()
{
    // Reloads the current note's clip each time the page is opened, which also picks up notes
    // added or restored since.
    if (m_NoteCount > 0 && m_CurrentNote >= 0)
        ShowNote(m_CurrentNote);
}

void CNotesNotepadTab::Update()
{
    m_NoteClip.Update();
    m_HintClip.Update();
    m_Compass.Update();
    m_CompassSelect.Update();
    m_CompassUnselect.Update();
}

void CNotesNotepadTab::Draw(graphics::CRenderer& renderer)
{
    if (m_PaperShown)
        DrawImage(renderer, m_Paper, 75, 40);
    m_NoteClip.Render(renderer);
    DrawImage(renderer, m_Feeler, 462, 617);
    DrawImage(renderer, m_Pen, 0, 0);
    m_Compass.Render(renderer);
    // The unselect clip is drawn only after the pointer has been on the compass; at rest neither
    // overlay appears.
    if (m_CompassHovered)
        m_CompassSelect.Render(renderer);
    else if (!m_CompassAtRest)
        m_CompassUnselect.Render(renderer);
    DrawImage(renderer, m_Plate, 0, 610);
    DrawImage(renderer, m_JournalPlate, 0, 610);
    if (m_CurrentNote >= 0 && m_Font)
    {
        // Indices start at 0, page numbers at 1.
        const std::u16string page = core::Utf8ToWide(std::to_string(m_CurrentNote + 1));
        renderer.DrawTextAlignedStr(m_Font, page, 513, 655, 0, 0, 1.0f, kWhite, Color(0, 0, 0));
    }
    DrawFourFrameImage(renderer, m_LeftArrow.Image, m_LeftArrow.Frame, m_LeftArrow.Position);
    DrawFourFrameImage(renderer, m_RightArrow.Image, m_RightArrow.Frame, m_RightArrow.Position);
}

bool CNotesNotepadTab::IsOnArrow(const Arrow& arrow, Point point) const
{
    return IsOnFirstFrame(arrow.Image, kArrowFrames, arrow.Position, point);
}

bool CNotesNotepadTab::OnMouseMove(Point point)
{
    // Without notes the compass does not react either, here or in OnClick.
    if (m_NoteCount == 0)
        return false;
    for (Arrow* arrow : {&m_LeftArrow, &m_RightArrow})
    {
        // Disabled arrows are skipped here and may be enabled just below, so such an arrow shows
        // its hover frame one mouse move later.
        if (arrow->Frame != kArrowDisabled)
            arrow->Frame = IsOnArrow(*arrow, point) ? 1 : 0;
    }
    UpdateArrowStates();
    if (kCompassArea.Contains(point.X, point.Y))
    {
        m_CompassAtRest = false;
        m_CompassUnselect.Stop();
        // Played only on entering the area; moves within it would otherwise start the clip again.
        if (!m_CompassHovered)
            m_CompassSelect.Play();
        m_CompassHovered = true;
    }
    else
    {
        m_CompassSelect.Stop();
        if (m_CompassHovered)
            m_CompassUnselect.Play();
        m_CompassHovered = false;
    }
    return false;
}

bool CNotesNotepadTab::OnClick(Point point)
{
    if (m_NoteCount == 0)
        return false;
    for (Arrow* arrow : {&m_LeftArrow, &m_RightArrow})
    {
        if (arrow->Frame == kArrowDisabled || !IsOnArrow(*arrow, point))
            continue;
        // The pressed frame stays until the next mouse move, even when the turn reached the first
        // or last note. A second click without a move can therefore get here with a target of -1
        // or m_NoteCount.
        const int target = m_CurrentNote + (arrow == &m_LeftArrow ? -1 : 1);
        // A page outside the notes is not turned.
        if (target < 0 || target >= m_NoteCount)
            return false;
        PlaySound("journal_nextpage");
        arrow->Frame = 2;
        // Must come before ShowNote, which changes the index: leaving note 0 shows the paper,
        // leaving note 1 hides it, in either direction.
        m_PaperShown = m_CurrentNote % 2 == 0;
        ShowNote(target);
        return false;
    }
    if (kCompassArea.Contains(point.X, point.Y))
    {
        // Puts the compass back at rest before the map covers the journal, so no overlay is drawn
        // until the pointer enters it again.
        m_CompassSelect.Stop();
        m_CompassUnselect.Stop();
        m_CompassHovered = false;
        m_CompassAtRest = true;
        // The map's opening is the tutorial's notice of a journal tab.
        m_Owner.OnTutorialNotepadTab();
        m_Owner.OpenMap();
        m_Owner.PushScreenState(kScreenStateMap);
    }
    return false;
}

// Writes the id, the count, that many names and the current index; LoadState reads them in the
// same order.
void CNotesNotepadTab::SaveState(qe::CBinaryWriter& writer) const
{
    CNotepadTab::SaveState(writer);
    writer.WriteInt(m_NoteCount);
    for (int index = 0; index < m_NoteCount; ++index)
        WriteSavedName(writer, m_Notes[index].GetView());
    writer.WriteInt(m_CurrentNote);
}

bool CNotesNotepadTab::LoadState(qe::CBinaryReader& reader)
{
    // The id is read past; its comparison counts for nothing here.
    CNotepadTab::LoadState(reader);
    const int32_t count = reader.ReadInt();
    if (reader.HasFailed() || count < 0 || count > kMaxNotes)
        return false;
    // Everything is read into locals and stored only at the end, so a damaged record leaves the
    // page's notes untouched.
    std::array<Name, kMaxNotes> notes;
    for (int index = 0; index < count; ++index)
    {
        if (!ReadNameRecord(reader, notes[index]))
            return false;
    }
    const int32_t current = reader.ReadInt();
    // -1 is valid with any count; with a count of 0 it is the only index accepted.
    if (reader.HasFailed() || current < -1 || current >= count)
        return false;
    m_Notes = notes;
    m_NoteCount = count;
    m_CurrentNote = current;
    return true;
}

} // namespace game
