#pragma once

#include "engine/core/Geometry.h"

#include <string_view>
#include <vector>

namespace nf::graphics
{
class CRenderer;
}

namespace qe
{

class CBinaryReader;
class CBinaryWriter;
class CScene;
class CSceneObject;

/// What a scene asks of its share of the level's script runtime. Every answer here is the one of a scene without
/// scripts; the runtime gives its own.
class CSceneScripts
{
public:
    virtual ~CSceneScripts() = default;

    /// The scene was entered (true) or left (false).
    virtual void OnSceneEvent(bool /*opened*/) {}
    /// A click that hit the object; true takes it. The held item is "" when none is.
    virtual bool OnClick(CSceneObject& /*object*/, const char* /*item*/) { return false; }
    /// The items that the active action blocks on this object wait for.
    virtual void CollectWantedItems(const CSceneObject& /*object*/, std::vector<std::string_view>& /*items*/) const {}
    /// True when the pointer is over a cheat marker; otherwise classifies what lies under it for `GetHoverObject`.
    virtual bool OnMouseMove(const nf::Point& /*point*/, const char* /*item*/) { return false; }

    virtual bool OnCheatClick(const nf::Point& /*point*/) { return false; }
    virtual void DrawCheats(nf::graphics::CRenderer& /*renderer*/) {}
    virtual void SetCheatsEnabled(bool /*enabled*/) {}

    virtual CSceneObject* FindHintObject(const char* /*item*/, bool /*thisSceneOnly*/) { return nullptr; }
    virtual CScene* FindHintScene(const char* /*item*/, int* /*distance*/) { return nullptr; }
    /// The class of what lay under the pointer at the last mouse move, 0 for nothing, and its object.
    virtual int GetHoverObject(CSceneObject** object) const
    {
        if (object)
            *object = nullptr;
        return 0;
    }
    virtual CScene* GetHoverScene() const { return nullptr; }
    virtual int GetActiveMinigameCount() const { return 0; }
};

/// What a level asks of its script runtime. A level without one does nothing of this: its scripts never run, and it
/// is never busy.
class CQuestScripts
{
public:
    virtual ~CQuestScripts() = default;

    /// Once per frame.
    virtual void Update() {}
    /// Starts every block, after a saved state was loaded.
    virtual void StartAll() {}
    virtual bool IsCommandRunning() const { return false; }

    /// The script state of the saved game: that of a level without scenes, the u32 0, unless the runtime has its
    /// own. False when the writer ran out of room.
    virtual bool SaveState(CBinaryWriter& writer) const;
    /// False when the state is not that of these scripts.
    virtual bool LoadState(CBinaryReader& reader);
    virtual uint32_t GetSaveSize() const { return 4; }
};

} // namespace qe
