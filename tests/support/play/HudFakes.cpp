/*
 * Turns what a part does to the held item or the scene stack into journal lines, in call order.
 * Object and view state change along with the journal. Scenes and objects are plain pointers that
 * the test keeps alive.
 */
#include "tests/support/play/HudFakes.h"

#include "quest/Scene.h"
#include "quest/SceneObject.h"

namespace nf::test
{

namespace
{

std::string NameOf(const qe::CSceneObject* object)
{
    return object ? std::string(object->GetName()) : std::string("(null)");
}

} // namespace

void CFakeHudHeldItem::Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide)
{
    // Has to come before the assignments, as it clears both pointers: with A held, taking B notes
    // "release A", then "take B".
    Release();
    m_Object = object;
    m_Visual = visual;
    m_Journal.push_back("take " + NameOf(object) + (hide ? " hidden" : ""));
}

void CFakeHudHeldItem::Release()
{
    if (!m_Object)
        return;
    m_Journal.push_back("release " + NameOf(m_Object));
    m_Object = nullptr;
    m_Visual = nullptr;
}

nf::Name CFakeHudHeldItem::GetObjectPath() const
{
    return m_Object ? m_Object->GetPath() : nf::Name();
}

bool CFakeHudHeldItem::ReleaseIfHolding(const qe::CSceneObject* object)
{
    if (!m_Object || m_Object != object)
        return false;
    m_Journal.push_back("forget " + NameOf(m_Object));
    m_Object = nullptr;
    m_Visual = nullptr;
    return true;
}

void CFakeHudSceneStack::CloseScene(qe::CScene* scene)
{
    m_Journal.push_back("close " + std::string(scene ? scene->GetName().GetView() : "(null)"));
    // The bottom view stays even when its scene is closed; the call is noted either way.
    if (m_Views.size() > 1 && m_Views.back()->GetScene() == scene)
        m_Views.pop_back();
}

qe::CSceneView& CFakeHudSceneStack::Push(qe::CScene* scene)
{
    auto view = std::make_unique<qe::CSceneView>();
    view->SetViewSize(1024, 768);
    view->SetFitMode(qe::CSceneView::FitWorkArea);
    view->SetSceneDirect(scene);
    view->UpdateFit();
    // Views are held by pointer, so the returned reference survives later pushes until its view is
    // popped.
    m_Views.push_back(std::move(view));
    return *m_Views.back();
}

} // namespace nf::test
