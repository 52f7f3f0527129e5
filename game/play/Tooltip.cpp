/*
 * Turns the object under the pointer into a text and draws it: SetFromScene asks the scene for the
 * object, SetObject reads its hint as a string-table number, and Draw prints the stored text near
 * the position. An empty text means that no tooltip is drawn.
 */
#include "game/play/Tooltip.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "quest/QuestViews.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

#include <charconv>

namespace game
{

using namespace nf;

CTooltip::CTooltip() : m_Font(core::CFontManager::Instance().FindFont(kFontName))
{
    if (!m_Font)
        core::ShowMessageBoxFormat("Error", "Can't load font '%s'.", std::string(kFontName).c_str());
}

void CTooltip::SetObject(const qe::CSceneObject* object)
{
    const uint8_t* record = object ? object->GetRecordData() : nullptr;
    std::string_view hint = record ? qe::QuestObjectView(record).GetHint() : std::string_view{};
    // std::from_chars does not skip leading blanks, so " 12" would otherwise read as 0.
    while (!hint.empty() && (hint.front() == ' ' || hint.front() == '\t'))
        hint.remove_prefix(1);
    if (hint.empty())
    {
        m_Text.clear();
        return;
    }
    // A hint that is no number reads as 0, whose text the table lacks.
    int32_t number = 0;
    // Digits are read up to the first other character: "12a" gives 12.
    std::from_chars(hint.data(), hint.data() + hint.size(), number);
    m_Text = graphics::CStringTable::Instance().GetString(number);
}

void CTooltip::SetFromScene(const qe::CSceneView& view)
{
    const qe::CScene* scene = view.GetScene();
    qe::CSceneObject* object = nullptr;
    // A zero result means that nothing was found; the old text is then cleared so that it does not
    // linger.
    if (scene && scene->GetHoverObject(&object) != 0)
        SetObject(object);
    else
        m_Text.clear();
}

void CTooltip::Draw(graphics::CRenderer& renderer)
{
    if (m_Text.empty())
        return;
    // Centred horizontally, top aligned.
    renderer.DrawTextAlignedStr(m_Font, m_Text, static_cast<float>(m_Position.X), static_cast<float>(m_Position.Y - 50),
                                0, 2, 1.0f, Color(255, 255, 255), Color(0, 0, 0));
}

} // namespace game
