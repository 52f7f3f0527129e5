/*
 * Hides a scene's help objects by their name prefix, measures the time since the last reset and
 * looks up the test button's image.
 */
#include "game/play/ScreenHelpers.h"

#include "engine/core/AsciiText.h"
#include "engine/core/Clock.h"
#include "engine/core/MessageBox.h"
#include "engine/graphics/TextureManager.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

namespace game
{

CTestButton::CTestButton()
{
    m_Image = nf::graphics::CTextureManager::Instance().FindTexture("gui_test");
    if (!m_Image)
        nf::core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", "gui_test");
}

void HideHelpObjects(const qe::CSceneView& view)
{
    const qe::CScene* scene = view.GetScene();
    if (!scene)
        return;
    constexpr std::string_view kPrefix = "help_8";
    for (const auto& object : scene->GetObjects())
    {
        // The prefix alone decides: "help_8" and "Help_8_8" are hidden, "help_7" is not. Shorter
        // names fail on their length.
        const std::string_view name = object->GetName();
        if (name.size() >= kPrefix.size() && nf::EqualsNoCase(name.substr(0, kPrefix.size()), kPrefix))
            object->SetAlpha(0);
    }
}

void CIdleTime::Reset()
{
    m_Since = nf::core::GetTickCountMs();
}

bool CIdleTime::IsIdleFor(uint32_t seconds) const
{
    // Strictly more: IsIdleFor(2) is still false at 2000 ms and true at 2001 ms.
    return nf::core::GetTickCountMs() - m_Since > seconds * 1000u;
}

} // namespace game
