#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"

#include <cstdint>

namespace nf::graphics
{
class CRenderer;
}
namespace qe
{
class CBinaryReader;
class CBinaryWriter;
} // namespace qe

namespace game
{

class CNotepad;
class INotepadOwner;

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
