#include "game/play/Notepad.h"

#include "engine/core/Bytes.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/ProfileManager.h"
#include "game/play/FourFrameImage.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace game
{

using namespace nf;

namespace
{

constexpr int kArrowFrames = 4;
constexpr int kCloseFrames = 4;
constexpr int kScreenStateHiddenObject = 3;
constexpr int kScreenStateNotepad = 4;
constexpr int kScreenStateMap = 5;
const Color kWhite(255, 255, 255);

/// The scenes in which the journal's button does nothing.
constexpr std::string_view kInertScenes[] = {"Gallery1", "Desertwell_Closeup_Thorn", "Alchlaboratory_Closeup_Garemdoor",
                                             "Rockgarden_Closeup_Frog", "Alchlaboratory1"};

NotepadImage FindImage(std::string_view name)
{
    return graphics::CTextureManager::Instance().FindTexture(name);
}

NotepadImage FindReported(std::string_view name)
{
    NotepadImage image = FindImage(name);
    if (!image)
        core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", std::string(name).c_str());
    return image;
}

graphics::CFont* FindReportedFont(std::string_view name)
{
    graphics::CFont* font = core::CFontManager::Instance().FindFont(name);
    if (!font)
        core::ShowMessageBoxFormat("Error", "Can't load font '%s'.", std::string(name).c_str());
    return font;
}

void PlaySound(const char* id)
{
    sound::CAudioManager::Instance().PlayInGroup(Name(id), Name("sound"));
}

void SetProfileMapFlag(bool on)
{
    if (CProfileManager* profiles = CProfileManager::Instance())
        profiles->SetMapFlag(on);
}

bool IsOnFirstFrame(NotepadImage image, int frames, const Vector2& position, Point point)
{
    if (!image)
        return false;
    const Rect area(static_cast<int>(position.X), static_cast<int>(position.Y), image->GetWidth() / frames,
                    image->GetHeight());
    return area.Contains(point.X, point.Y);
}

void DrawImage(graphics::CRenderer& renderer, NotepadImage image, float x, float y)
{
    if (image)
        renderer.DrawFrameAt(image, x, y, 0, kWhite);
}

/// A saved name record read into a name; false for a damaged one.
bool ReadNameRecord(qe::CBinaryReader& reader, Name& name)
{
    std::optional<Name> saved = ReadSavedName(reader);
    if (!saved)
        return false;
    name = *saved;
    return true;
}

} // namespace

const Rect CNotesNotepadTab::kCompassArea(415, 0, 205, 175);
const Rect CNotepadButton::kArea(0, 620, 120, 150);

CNotepadTab::CNotepadTab(std::string_view id, int captionTextId)
    : m_Caption(graphics::CStringTable::Instance().GetString(captionTextId)), m_Id(id)
{
}

CNotepadTab::~CNotepadTab() = default;

void CNotepadTab::SaveState(qe::CBinaryWriter& writer) const
{
    WriteSavedName(writer, m_Id.GetView());
}

bool CNotepadTab::LoadState(qe::CBinaryReader& reader)
{
    Name id;
    return ReadNameRecord(reader, id) && id.GetView() == m_Id.GetView();
}

CNotesNotepadTab::CNotesNotepadTab(INotepadOwner& owner) : CNotepadTab("notes", 1210), m_Owner(owner)
{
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
    m_Notes[--m_NoteCount].Clear();
    if (m_CurrentNote < removed)
        return true;
    if (m_NoteCount == 0)
    {
        m_CurrentNote = -1;
        m_NoteClip.Clear();
        return true;
    }
    ShowNote(std::max(m_CurrentNote - 1, 0));
    return true;
}

void CNotesNotepadTab::ShowNote(int index)
{
    if (index < 0 || index >= m_NoteCount)
        return;
    if (!m_NoteClip.Load(m_Notes[index].GetView(), true))
        core::ShowMessageBoxFormat("Error", "NotesNotepadTab can't load note clip '%s'.", m_Notes[index].GetText());
    m_NoteClip.SetPosition({512, 384});
    m_CurrentNote = index;
}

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
    if (m_CompassHovered)
        m_CompassSelect.Render(renderer);
    else if (!m_CompassAtRest)
        m_CompassUnselect.Render(renderer);
    DrawImage(renderer, m_Plate, 0, 610);
    DrawImage(renderer, m_JournalPlate, 0, 610);
    if (m_CurrentNote >= 0 && m_Font)
    {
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
    if (m_NoteCount == 0)
        return false;
    for (Arrow* arrow : {&m_LeftArrow, &m_RightArrow})
    {
        if (arrow->Frame != kArrowDisabled)
            arrow->Frame = IsOnArrow(*arrow, point) ? 1 : 0;
    }
    UpdateArrowStates();
    if (kCompassArea.Contains(point.X, point.Y))
    {
        m_CompassAtRest = false;
        m_CompassUnselect.Stop();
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
        const int target = m_CurrentNote + (arrow == &m_LeftArrow ? -1 : 1);
        // A page outside the notes is not turned.
        if (target < 0 || target >= m_NoteCount)
            return false;
        PlaySound("journal_nextpage");
        arrow->Frame = 2;
        m_PaperShown = m_CurrentNote % 2 == 0;
        ShowNote(target);
        return false;
    }
    if (kCompassArea.Contains(point.X, point.Y))
    {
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
    std::array<Name, kMaxNotes> notes;
    for (int index = 0; index < count; ++index)
    {
        if (!ReadNameRecord(reader, notes[index]))
            return false;
    }
    const int32_t current = reader.ReadInt();
    if (reader.HasFailed() || current < -1 || current >= count)
        return false;
    m_Notes = notes;
    m_NoteCount = count;
    m_CurrentNote = current;
    return true;
}

CNotepad::CNotepad(INotepadOwner& owner, CNotepadButton& button) : m_Owner(owner), m_Button(button)
{
    m_Patch = FindReported("gui_notepad_patch");
    m_Font = FindReportedFont("font_14");
    m_Book = FindReported("gui_notepad_book01");
    m_CloseButton = FindReported("gui_notepad_close_button");
    m_NotesTab = std::make_unique<CNotesNotepadTab>(m_Owner);
    RegisterTab(m_NotesTab.get());
    ShowTab("notes");
}

CNotepad::~CNotepad() = default;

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
        if (++m_VisibleCount == 1)
            SelectTab(0);
        return;
    }
}

void CNotepad::SelectTab(int index)
{
    if (index < 0 || index >= m_VisibleCount)
        return;
    m_Selected = index;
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
    if (m_Selected > hidden)
        --m_Selected;
    else if (m_Selected == hidden)
    {
        m_Selected = -1;
        SelectTab(0);
    }
}

void CNotepad::DrawTabCaption(graphics::CRenderer& renderer, const CNotepadTab& tab, const Rect& area) const
{
    graphics::RendererStateGuard state(renderer);
    renderer.MultiplyTransform(Matrix3::MakeRotation(-std::numbers::pi_v<float> / 2) *
                               Matrix3::MakeTranslation(static_cast<float>(area.X) + area.Width / 2.0f,
                                                        static_cast<float>(area.Y) + area.Height / 2.0f));
    renderer.DrawTextAlignedStr(m_Font, tab.GetCaption(), 0, 0, 0, 0, 1.0f, kWhite, Color(0, 0, 0));
}

void CNotepad::Open()
{
    m_CloseFrame = 0;
    PlaySound("journal_open");
    SetProfileMapFlag(true);
    if (m_Selected >= 0)
    {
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
    for (int index = 0; index < m_RegisteredCount; ++index)
        size += m_Registered[index]->GetStateSize();
    return size;
}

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
    if (reader.HasFailed() || registered != m_RegisteredCount || visible > registered)
        return false;
    std::array<Name, kMaxTabs> ids;
    for (int index = 0; index < visible; ++index)
    {
        if (!ReadNameRecord(reader, ids[index]))
            return false;
    }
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

CNotepadButton::CNotepadButton(INotepadOwner& owner, CNotepad& notepad) : m_Owner(owner), m_Notepad(notepad)
{
    SetClipState(1);
}

void CNotepadButton::SetClipState(int state)
{
    if (state == m_ClipState)
        return;
    static constexpr const char* kClips[] = {"notepad_normal", "notepad_over", "notepad_unread_normal",
                                             "notepad_unread_over"};
    m_ClipState = state;
    if (state < 1 || state > 4)
        return;
    m_Clip.Load(kClips[state - 1], true);
    const Vector2 size = m_Clip.GetDeclaredSize();
    m_Clip.SetSize(size);
    m_Clip.SetPosition({size.X / 2, 768 - size.Y / 2});
    m_Clip.Stop();
    m_Clip.Play();
}

bool CNotepadButton::OnClick(Point point)
{
    const bool inside = kArea.Contains(point.X, point.Y);
    const std::string_view scene = m_Owner.GetTopSceneName();
    for (const std::string_view inert : kInertScenes)
    {
        if (scene == inert)
            return inside;
    }
    const int state = m_Owner.GetScreenState();
    if (state == kScreenStateHiddenObject || !inside)
        return false;
    m_Unread = false;
    m_Owner.OnTutorialNotepadOpened();
    m_Notepad.Open();
    m_Owner.PushScreenState(kScreenStateNotepad);
    return true;
}

bool CNotepadButton::OnMouseMove(Point point)
{
    const bool inside = kArea.Contains(point.X, point.Y);
    SetClipState(inside ? (m_Unread ? 4 : 2) : (m_Unread ? 3 : 1));
    return inside;
}

void CNotepadButton::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteBool(m_Unread);
}

bool CNotepadButton::LoadState(qe::CBinaryReader& reader)
{
    const bool unread = reader.ReadBool();
    if (reader.HasFailed())
        return false;
    m_Unread = unread;
    return true;
}

} // namespace game
