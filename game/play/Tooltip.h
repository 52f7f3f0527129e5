#pragma once

#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <string>
#include <string_view>

namespace nf::graphics
{
class CFont;
class CRenderer;
} // namespace nf::graphics
namespace qe
{
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

/// The name of the thing under the pointer: the string-table text whose number is the object's hint.
class CTooltip final : public ITooltip
{
public:
    static constexpr std::string_view kFontName = "font_tooltip";

    /// A missing font is reported here only.
    CTooltip();

    void SetPosition(nf::Point point) { m_Position = point; }
    /// Clears the text for no object or an object without a hint.
    void SetObject(const qe::CSceneObject* object);
    /// The object that the view's scene finds under the pointer, or none.
    void SetFromScene(const qe::CSceneView& view) override;
    void Clear() override { m_Text.clear(); }
    /// Centred on the position, its top 50 px above it.
    void Draw(nf::graphics::CRenderer& renderer);
    void Update() {}

    const std::u16string& GetText() const { return m_Text; }
    nf::Point GetPosition() const { return m_Position; }

private:
    nf::graphics::CFont* m_Font = nullptr;
    nf::Point m_Position;
    std::u16string m_Text;
};

} // namespace game
