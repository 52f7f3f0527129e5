/*
 * Resolves object paths for commands, runs child commands one after another or side by side, and
 * reads times from text. Both containers build their children through the registry and drop those
 * already finished after construction. A container whose children all finish at once is therefore
 * finished itself before its first Update.
 */
#include "quest/Command.h"

#include "quest/CommandRegistry.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qe
{

// "Hall/box.lid" looks up the scene Hall in the level, the group box in it and the child lid in
// that group; without a slash the command's own scene is searched. Just the first dot splits, so
// "box.a.b" asks for the child "a.b". A part that is not found gives null.
CSceneObject* CCommandBase::FindObject(std::string_view path) const
{
    const CScene* scene = m_Scene;
    if (const size_t slash = path.find('/'); slash != path.npos)
    {
        const CLevel* level = scene ? scene->GetLevel() : nullptr;
        scene = level ? level->FindScene(nf::Name(path.substr(0, slash))) : nullptr;
        path.remove_prefix(slash + 1);
    }
    if (!scene)
        return nullptr;
    const size_t point = path.find('.');
    if (point == path.npos)
        return scene->FindObject(nf::Name(path));
    CSceneObject* group = scene->FindObject(nf::Name(path.substr(0, point)));
    if (!group || group->GetType() != SceneObjectGroup)
        return nullptr;
    return static_cast<const CGroupObject*>(group)->FindChild(nf::Name(path.substr(point + 1)));
}

CSequenceCommand::CSequenceCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context), m_Next(node.GetFirstChild()), m_Remaining(node.GetChildCount())
{
    if (m_Remaining == 0)
        SetFinished();
    else
        StartNext();
}

void CSequenceCommand::StartNext()
{
    // m_Remaining still counts the running child, and Update takes it off when that child ends.
    // The loop lets instant children pass within one call, while a child left running gets its
    // first Update on the sequence's next one.
    while (m_Remaining > 0)
    {
        std::unique_ptr<CCommandBase> child = CCommandRegistry::Instance().Create(m_Next, GetScene(), GetGameWindow());
        m_Next = m_Next.GetNext();
        if (child && !child->IsFinished())
        {
            m_Running = std::move(child);
            return;
        }
        --m_Remaining; // One that could not be made counts as one that finished at once.
    }
    SetFinished();
}

void CSequenceCommand::Update()
{
    if (!m_Running)
        return;
    m_Running->Update();
    if (!m_Running->IsFinished())
        return;
    m_Running.reset();
    --m_Remaining;
    StartNext();
}

CParallelCommand::CParallelCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context)
{
    CommandNodeView child = node.GetFirstChild();
    for (uint32_t index = 0; index < node.GetChildCount(); ++index, child = child.GetNext())
    {
        std::unique_ptr<CCommandBase> command = CCommandRegistry::Instance().Create(child, scene, context);
        if (command && !command->IsFinished())
            m_Running.push_back(std::move(command));
    }
    if (m_Running.empty())
        SetFinished();
}

void CParallelCommand::Update()
{
    for (auto child = m_Running.begin(); child != m_Running.end();)
    {
        (*child)->Update();
        // The iterator from erase already points at the following child, so a removal skips none.
        child = (*child)->IsFinished() ? m_Running.erase(child) : child + 1;
    }
    if (m_Running.empty())
        SetFinished();
}

int ParseCommandTime(std::string_view text)
{
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // NaN would pass through the clamp, and converting it or an out-of-range value to int is
    // undefined. "2.9" gives 2, "1e12" gives INT_MAX, and text without a leading number gives 0.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, double{INT_MIN}, double{INT_MAX})));
}

} // namespace qe
