/*
 * Maps pointer input over a fixed rectangle to one of four clips and to the opening of the
 * journal. OnMouseMove picks the clip from the pointer's place and the unread flag. OnClick clears
 * that flag, but the clip follows only with the next mouse move, as it does after LoadState.
 */
#include "game/play/NotepadButton.h"

#include "game/play/Notepad.h"
#include "quest/BinaryStream.h"

#include <string_view>

namespace game
{

using namespace nf;

namespace
{

constexpr int kScreenStateHiddenObject = 3;
constexpr int kScreenStateNotepad = 4;

/// The scenes in which the journal's button does nothing.
constexpr std::string_view kInertScenes[] = {"Gallery1", "Desertwell_Closeup_Thorn", "Alchlaboratory_Closeup_Garemdoor",
                                             "Rockgarden_Closeup_Frog", "Alchlaboratory1"};

} // namespace

const Rect CNotepadButton::kArea(0, 620, 120, 150);

CNotepadButton::CNotepadButton(INotepadOwner& owner, CNotepad& notepad) : m_Owner(owner), m_Notepad(notepad)
{
    SetClipState(1);
}

void CNotepadButton::SetClipState(int state)
{
    // Mouse moves repeat the same state; returning here keeps the running clip from being reloaded
    // and restarted each time.
    if (state == m_ClipState)
        return;
    static constexpr const char* kClips[] = {"notepad_normal", "notepad_over", "notepad_unread_normal",
                                             "notepad_unread_over"};
    m_ClipState = state;
    // An unknown state is remembered, but the clip loaded before stays.
    if (state < 1 || state > 4)
        return;
    m_Clip.Load(kClips[state - 1], true);
    const Vector2 size = m_Clip.GetDeclaredSize();
    m_Clip.SetSize(size);
    // Half the size in from the left and bottom edges: a 120 by 150 clip goes to (60, 693).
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
        // An inert scene still takes a click inside the area, without opening anything.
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
    // Hover adds 1 and unread adds 2 to the base state 1.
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
