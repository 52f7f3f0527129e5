#pragma once

#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"
#include "game/play/ReplicaWindow.h"

#include <cstdint>
#include <string_view>

namespace nf::graphics
{
class CFont;
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics
namespace qe
{
class CSceneView;
}

namespace game
{

/// Where the bubble help finds the view that converts an anchor from scene to screen coordinates: the top view of
/// the scene stack, or null while there is none.
class ITopViewSource
{
public:
    virtual const qe::CSceneView* GetTopView() const = 0;

protected:
    ~ITopViewSource() = default;
};

/// A speech bubble: a centred box like the character line, or a bubble with an arrow anchored at a scene point.
/// Any click closes it.
class CBubbleHelp final : public IBubbleHelp
{
public:
    static constexpr std::string_view kBubbleImage = "windows_bubblehelp";
    static constexpr std::string_view kArrowImage = "windows_bubblehelp_arrow";
    static constexpr uint32_t kAnchoredTextFlags = 584;

    /// An anchor is converted to the screen by the view of `topView`.
    explicit CBubbleHelp(const ITopViewSource& topView);

    void ShowCentred(std::u16string_view text);
    void ShowCentredById(int textId) override;
    /// `x`, `y` in scene coordinates.
    void ShowAnchored(std::u16string_view text, int x, int y);
    void ShowAnchoredById(int textId, int x, int y) override;
    void LayoutAnchored();
    void Close() override { m_Text.Clear(); }
    bool IsShown() const { return !m_Text.IsEmpty(); }
    /// Closes the bubble; the click goes on.
    bool OnClick(nf::Point point);
    bool OnMouseMove(nf::Point /*point*/) const { return false; }
    void Draw(nf::graphics::CRenderer& renderer);

    bool IsAnchored() const { return m_Anchored; }
    const DisplayText& GetText() const { return m_Text; }
    const nf::Rect& GetFrameArea() const { return m_FrameArea; }
    const nf::Rect& GetTextArea() const { return m_TextArea; }
    const nf::Rect& GetArrowArea() const { return m_ArrowArea; }

private:
    bool m_Anchored = false;
    DisplayText m_Text;
    nf::Rect m_FrameArea;
    nf::Rect m_TextArea;
    nf::Rect m_ArrowArea;
    nf::Point m_Anchor;
    float m_Scale = 1.0f;
    const ITopViewSource& m_TopView;
    nf::graphics::CFont* m_Font = nullptr;
    const nf::graphics::CTextureHandle* m_BubbleImage = nullptr;
    const nf::graphics::CTextureHandle* m_ArrowImage = nullptr;
    const nf::graphics::CTextureHandle* m_BoxImage = nullptr;
};

} // namespace game
