#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace nf::graphics
{
class CFont;
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics
namespace qe
{
class CBinaryReader;
class CBinaryWriter;
} // namespace qe

namespace game
{

using NotepadImage = const nf::graphics::CTextureHandle*;

/// What the journal, its notes page and its button need of the game around them: the screen-state stack, the
/// tutorial's notices, the map and the scene the player is in.
class INotepadOwner
{
public:
    virtual int PushScreenState(int state) = 0;
    virtual void PopScreenState() = 0;
    virtual int GetScreenState() const = 0;
    /// The scene of the scene stack's top view; empty when none.
    virtual std::string_view GetTopSceneName() const = 0;
    virtual void OnTutorialNotepadOpened() = 0;
    virtual void OnTutorialNotepadTab() = 0;
    virtual void OnTutorialNotepadClosed() = 0;
    virtual void OpenMap() = 0;

protected:
    ~INotepadOwner() = default;
};

/// A page of the journal; the base keeps its caption and id, and its record is the id.
class CNotepadTab
{
public:
    static constexpr uint32_t kIdRecordSize = 96;

    CNotepadTab(std::string_view id, int captionTextId);
    virtual ~CNotepadTab();
    virtual void Open() {}
    virtual void Update() {}
    virtual void Draw(nf::graphics::CRenderer& /*renderer*/) {}
    virtual bool OnClick(nf::Point /*point*/) { return false; }
    virtual bool OnMouseMove(nf::Point /*point*/) { return false; }
    virtual uint32_t GetStateSize() const { return kIdRecordSize; }
    virtual void SaveState(qe::CBinaryWriter& writer) const;
    /// True when the record holds this tab's id.
    virtual bool LoadState(qe::CBinaryReader& reader);

    const nf::Name& GetId() const { return m_Id; }
    const std::u16string& GetCaption() const { return m_Caption; }

private:
    std::u16string m_Caption;
    nf::Name m_Id;
};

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

class CNotepadButton;

/// The journal: the open book over the scene, its registry of pages and the notes page.
class CNotepad final : public INotepad
{
public:
    static constexpr int kMaxTabs = 3;
    static constexpr uint32_t kHeaderSize = 290;

    /// New notes mark `button` unread; it opens this notepad.
    CNotepad(INotepadOwner& owner, CNotepadButton& button);
    ~CNotepad();
    CNotepad(const CNotepad&) = delete;
    CNotepad& operator=(const CNotepad&) = delete;

    /// False, with a message box or a log line, for a tab already there, an id in use or a full registry.
    bool RegisterTab(CNotepadTab* tab);
    void ShowTab(std::string_view id);
    void SelectTab(int index);
    /// Marks the button unread and gives the note to the tab of that id.
    void AddNote(std::string_view clipName, std::string_view tabId) override;
    /// Takes the note out of the tab of that id.
    void RemoveNote(std::string_view clipName, std::string_view tabId);
    /// Takes the tab of that id out of the book. When it was the selected one, the first tab left is selected.
    void HideTab(std::string_view id);
    /// The tab's caption as a handle: centred on the area and turned by -90 degrees, in the journal's font.
    void DrawTabCaption(nf::graphics::CRenderer& renderer, const CNotepadTab& tab, const nf::Rect& area) const;
    void Open();
    /// Pops the screen state and clears the profile's map flag.
    void Close();
    bool IsOpen() const override { return m_Open; }
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    bool OnClick(nf::Point point);
    bool OnMouseMove(nf::Point point);

    uint32_t GetStateSize() const;
    void SaveState(qe::CBinaryWriter& writer) const;
    bool LoadState(qe::CBinaryReader& reader);

    CNotesNotepadTab& GetNotesTab() { return *m_NotesTab; }
    int GetVisibleTabCount() const { return m_VisibleCount; }
    int GetRegisteredTabCount() const { return m_RegisteredCount; }
    int GetSelectedTab() const { return m_Selected; }
    int GetCloseFrame() const { return m_CloseFrame; }

private:
    /// The registered tab of that id, or null after the "Error" box.
    CNotepadTab* FindTabForNote(std::string_view tabId) const;

    struct TabEntry
    {
        int32_t State = 0; ///< 0 normal, 1 hover, 2 selected
        nf::Rect Area;     ///< Never placed: the pointer never switches tabs.
        CNotepadTab* Tab = nullptr;
    };
    bool IsOnCloseButton(nf::Point point) const;

    INotepadOwner& m_Owner;
    CNotepadButton& m_Button;
    NotepadImage m_Book = nullptr;
    NotepadImage m_Patch = nullptr;
    nf::graphics::CFont* m_Font = nullptr;
    std::array<CNotepadTab*, kMaxTabs> m_Registered{};
    int32_t m_RegisteredCount = 0;
    std::array<TabEntry, kMaxTabs> m_Visible{};
    int32_t m_VisibleCount = 0;
    int32_t m_Selected = -1;
    bool m_Open = false;
    int32_t m_CloseFrame = 3;
    nf::Vector2 m_ClosePosition{908, 15};
    NotepadImage m_CloseButton = nullptr;
    std::unique_ptr<CNotesNotepadTab> m_NotesTab;
};

/// The button in the bottom-left corner that opens the journal and shows whether unread notes wait.
class CNotepadButton
{
public:
    static constexpr uint32_t kStateSize = 4;
    static const nf::Rect kArea;

    /// A click opens `notepad`.
    CNotepadButton(INotepadOwner& owner, CNotepad& notepad);

    void SetClipState(int state);
    int GetClipState() const { return m_ClipState; }
    bool OnClick(nf::Point point);
    bool OnMouseMove(nf::Point point);
    void Update() { m_Clip.Update(); }
    void Draw(nf::graphics::CRenderer& renderer) { m_Clip.Render(renderer); }
    void SetUnread(bool unread) { m_Unread = unread; }
    bool IsUnread() const { return m_Unread; }

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    bool LoadState(qe::CBinaryReader& reader);

private:
    INotepadOwner& m_Owner;
    CNotepad& m_Notepad;
    int32_t m_ClipState = 0;
    nf::misc::CClip m_Clip;
    bool m_Unread = false;
};

} // namespace game
