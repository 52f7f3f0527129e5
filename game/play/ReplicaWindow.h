#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <string_view>

namespace nf::graphics
{
class CFont;
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace game
{

/// A text of the string table as the two displays hold it: 511 characters at most.
using DisplayText = nf::FixedString<char16_t, 512>;

/// The character line: a framed text box at the top of the screen that slides in and dims the scene, with the
/// speaker's portrait at the left or the right quarter. Each click shows the next line of its list.
class CReplicaWindow final : public IReplicaWindow
{
public:
    static constexpr std::string_view kFontName = "font_24";
    static constexpr std::string_view kFrameImage = "windows_window_replica";
    static constexpr int kTextWidth = 700;
    static constexpr uint32_t kTextFlags = 72;

    CReplicaWindow();

    /// `textIds`: decimal string-table numbers; `portraits`: image names; both separated by white space.
    void Start(std::string_view textIds, std::string_view portraits) override;
    /// The next number's text, or the fade-out after the last.
    void ShowNextLine();
    /// The first number of the list, which keeps what follows it; 0 when there is none.
    int TakeNextTextId();
    /// The next portrait word; a new speaker shows on the side opposite the last one.
    void NextPortrait();
    void Close() { m_Text.Clear(); }
    /// Fades by the frame time: 1000 ms in or out.
    void Update();
    bool IsVisible() const { return m_Fade > 0; }
    /// Shows the next line while a text is shown; consumes every click while visible.
    bool OnClick();
    bool OnMouseMove() const { return IsVisible(); }
    void Draw(nf::graphics::CRenderer& renderer);

    const DisplayText& GetText() const { return m_Text; }
    float GetFade() const { return m_Fade; }
    const nf::Rect& GetTextArea() const { return m_TextArea; }
    const nf::Rect& GetFrameArea() const { return m_FrameArea; }
    const nf::graphics::CTextureHandle* GetLeftPortrait() const { return m_LeftPortrait; }
    const nf::graphics::CTextureHandle* GetRightPortrait() const { return m_RightPortrait; }
    std::string_view GetPortraitName() const { return m_PortraitName.GetView(); }

    /// The text and frame areas of the top box for a text, shared with the bubble help's centred box. False without
    /// a font.
    static bool LayoutTopBox(const nf::graphics::CFont* font, const nf::graphics::CTextureHandle* frame,
                             const char16_t* text, nf::Rect& textArea, nf::Rect& frameArea);

private:
    void Layout();

    DisplayText m_Text;
    nf::Rect m_FrameArea;
    nf::Rect m_TextArea;
    nf::graphics::CFont* m_Font = nullptr;
    const nf::graphics::CTextureHandle* m_FrameImage = nullptr;
    nf::Name m_TextIds;
    nf::Name m_Portraits;
    float m_Fade = 0;
    nf::Name m_PortraitName;
    const nf::graphics::CTextureHandle* m_LeftPortrait = nullptr;
    const nf::graphics::CTextureHandle* m_RightPortrait = nullptr;
};

/// What the character line and the bubble help share to find and lay out their texts.
namespace display
{

nf::graphics::CFont* FindDisplayFont();
const nf::graphics::CTextureHandle* FindImage(std::string_view name);
/// The bottom of the last character's cell of the text laid out in a box of that width; 0 for an empty text.
int MeasureHeight(const nf::graphics::CFont* font, const char16_t* text, int width);
const char16_t* StringById(int textId);

} // namespace display

} // namespace game
