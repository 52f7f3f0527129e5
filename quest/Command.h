#pragma once

#include "quest/ScriptViews.h"

#include <memory>
#include <string_view>
#include <vector>

namespace qe
{

class CGameContext;
class CScene;
class CSceneObject;

/// The base of every script command. A command may finish in its constructor; otherwise its owner updates it once per
/// frame and deletes it as soon as it reports that it finished.
class CCommandBase
{
public:
    CCommandBase(CScene* scene, CGameContext* context) : m_Scene(scene), m_Context(context) {}
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;
    virtual ~CCommandBase() = default;

    /// One frame of work; only while not finished.
    virtual void Update() {}

    bool IsFinished() const { return m_Finished; }
    /// For good.
    void SetFinished() { m_Finished = true; }

    /// The scene of the block that runs the tree.
    CScene* GetScene() const { return m_Scene; }
    /// The game window, passed through from the level's creation.
    CGameContext* GetGameWindow() const { return m_Context; }

    /// "object", "group.child", "scene/object" or "scene/group.child": "scene" names a scene of the command's level,
    /// the part before the first '.' a group of that scene. Null when any part names nothing.
    CSceneObject* FindObject(std::string_view path) const;

private:
    bool m_Finished = false;
    CScene* m_Scene;
    CGameContext* m_Context;
};

/// The children of a sequence node, one after the other; a run of children that finish at once runs in one call.
class CSequenceCommand final : public CCommandBase
{
public:
    CSequenceCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
    void Update() override;

private:
    void StartNext();

    CommandNodeView m_Next;
    uint32_t m_Remaining;
    std::unique_ptr<CCommandBase> m_Running;
};

/// The children of a parallel node, all at once; finished when the last has.
class CParallelCommand final : public CCommandBase
{
public:
    CParallelCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
    void Update() override;

private:
    std::vector<std::unique_ptr<CCommandBase>> m_Running;
};

/// A time argument in whole milliseconds, truncated toward zero; texts that are no number give 0, and numbers beyond
/// the int range are clamped to it first.
int ParseCommandTime(std::string_view text);

} // namespace qe
