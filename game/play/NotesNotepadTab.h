#pragma once

#include "engine/anim/Clip.h"
#include "game/play/NotepadTab.h"

#include <array>

namespace game
{

class INotepadOwner;

/// The notes page: up to 90 note clips, leafed through with two arrows, and the compass that opens the map.
class CNotesNotepadTab final : public CNotepadTab
{
public:
    static constexpr int kMaxNotes = 90;
    static constexpr uint32_t kStateSize = kIdRecordSize + 8648;
    /// Arrow frames: normal, hover, pressed, disabled.
    static constexpr int kArrowDisabled = 3;

    explicit CNotesNotepadTab(INotepadOwner& owner);
    ~CNotesNotepadTab() override;

    /// False, with a log line, once 90 notes are held.
    bool AddNote(std::string_view clipName);
    /// Takes the first note of that clip out, and the later ones move up. When the page shown was that note or a
    /// later one, the page before it is shown. False when no note has that clip.
    bool RemoveNote(std::string_view clipName);
    void ShowNote(int index);
    void UpdateArrowStates();

    void Open() override;
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override;
    bool OnClick(nf::Point point) override;
    bool OnMouseMove(nf::Point point) override;
    uint32_t GetStateSize() const override { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const override;
    bool LoadState(qe::CBinaryReader& reader) override;

    int GetNoteCount() const { return m_NoteCount; }
    int GetCurrentNote() const { return m_CurrentNote; }
    std::string_view GetNote(int index) const { return m_Notes[index].GetView(); }
    bool IsPaperShown() const { return m_PaperShown; }
    int GetLeftArrowFrame() const { return m_LeftArrow.Frame; }
    int GetRightArrowFrame() const { return m_RightArrow.Frame; }
    bool IsCompassHovered() const { return m_CompassHovered; }
    const nf::misc::CClip& GetNoteClip() const { return m_NoteClip; }

    static const nf::Rect kCompassArea;

private:
    struct Arrow
    {
        int32_t Frame = kArrowDisabled;
        nf::Vector2 Position;
        NotepadImage Image = nullptr;
    };
    bool IsOnArrow(const Arrow& arrow, nf::Point point) const;

    INotepadOwner& m_Owner;
    std::array<nf::Name, kMaxNotes> m_Notes;
    int32_t m_NoteCount = 0;
    int32_t m_CurrentNote = -1;
    NotepadImage m_Paper = nullptr;
    bool m_PaperShown = false;
    nf::misc::CClip m_NoteClip;
    nf::misc::CClip m_Compass;
    nf::misc::CClip m_CompassSelect;
    nf::misc::CClip m_CompassUnselect;
    bool m_CompassHovered = false;
    bool m_CompassAtRest = true;
    NotepadImage m_Plate = nullptr;
    NotepadImage m_JournalPlate = nullptr;
    nf::misc::CClip m_HintClip;
    NotepadImage m_Pen = nullptr;
    NotepadImage m_Feeler = nullptr;
    nf::graphics::CFont* m_Font = nullptr;
    Arrow m_LeftArrow;
    Arrow m_RightArrow;
};

} // namespace game
