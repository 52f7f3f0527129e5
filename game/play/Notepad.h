#pragma once

#include "game/play/GameParts.h"
#include "game/play/NotepadButton.h"
#include "game/play/NotepadTab.h"
#include "game/play/NotesNotepadTab.h"

#include <array>
#include <memory>
#include <string_view>

// The journal and its owner. Its pages are in NotepadTab.h (the base) and NotesNotepadTab.h, its button in
// NotepadButton.h; NotepadSupport.h holds what their files share.
namespace game
{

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

} // namespace game
