#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"

#include <cstdint>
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

} // namespace game
