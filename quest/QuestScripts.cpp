/*
 * Turns a level's script record into running blocks and drives them: starting, per-frame updates,
 * clicks, hints and saved state. The level runtime builds one scene runtime per record whose scene
 * it can find, copies their block pointers into one flat list, then links listeners, group members
 * and scene targets by guid or name. Calls run downwards from level to scene to block, while
 * blocks report activation and running commands back up through their scene runtime. Save and load
 * walk scenes and blocks in construction order, so both need the same script image.
 */
#include "quest/QuestScripts.h"

#include "engine/core/Log.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"

#include <algorithm>
#include <span>

namespace qe
{

// The base class has no blocks, so its whole state is a single zero count.
bool CQuestScripts::SaveState(CBinaryWriter& writer) const
{
    writer.WriteInt(0);
    return !writer.HasFailed();
}

// Accepts just what the base SaveState writes: any other count means the state came from a runtime
// with content.
bool CQuestScripts::LoadState(CBinaryReader& reader)
{
    return reader.ReadInt() == 0 && !reader.HasFailed();
}

// One scene's share.

CSceneScriptRuntime::CSceneScriptRuntime(CQuestScriptRuntime* levelScripts, const ScriptSceneView& record,
                                         CScene* scene, CGameContext* context)
    : m_Scene(scene), m_LevelScripts(levelScripts), m_Guid(record.GetGuid()),
      m_Hints(this, levelScripts, record.GetCount(ScriptBlockKind::Action), record.GetCount(ScriptBlockKind::Scene),
              record.GetCount(ScriptBlockKind::Minigame)),
      m_Cheats(this)
{
    m_Blocks.reserve(record.GetBlockCount());
    int first = 0;
    // Blocks are stored grouped by kind, in enum order, and m_First and m_Count describe each
    // group. Counts of 3, 0 and 2 for the first three kinds give starts of 0, 3 and 3. An empty
    // kind still gets a valid start, but its first block is not asked for.
    for (size_t kind = 0; kind < kScriptBlockKindCount; ++kind)
    {
        const auto blockKind = static_cast<ScriptBlockKind>(kind);
        m_First[kind] = first;
        m_Count[kind] = static_cast<int>(record.GetCount(blockKind));
        first += m_Count[kind];
        if (m_Count[kind] == 0)
            continue;
        ScriptBlockView block = record.GetFirstBlock(blockKind);
        for (int index = 0; index < m_Count[kind]; ++index, block = block.GetNext())
            m_Blocks.push_back(CreateBlock(block, this, context));
    }
    // Raw pointers in the same order as the owning list, so that GetKindBlocks can hand out a
    // slice by offset. The two lists must keep the same order and size.
    m_BlockPointers.reserve(m_Blocks.size());
    for (const auto& block : m_Blocks)
        m_BlockPointers.push_back(block.get());
    if (m_Scene)
        m_Scene->SetScripts(this);
}

// The scene is detached only if it still points here; a runtime installed in the meantime stays in
// place.
CSceneScriptRuntime::~CSceneScriptRuntime()
{
    if (m_Scene && m_Scene->GetScripts() == this)
        m_Scene->SetScripts(nullptr);
}

// The result points into m_BlockPointers and is not owned by the caller. With a count of 0 it must
// not be dereferenced. Callers cast the entries to the class of the kind they asked for, which
// relies on the grouping made in the constructor.
CBlockBase* const* CSceneScriptRuntime::GetKindBlocks(ScriptBlockKind kind, int* count) const
{
    const auto index = static_cast<size_t>(kind);
    *count = m_Count[index];
    return m_BlockPointers.data() + m_First[index];
}

void CSceneScriptRuntime::Update()
{
    for (size_t index = 0; index < m_BlockPointers.size(); ++index)
        m_BlockPointers[index]->Update();
}

void CSceneScriptRuntime::StartAll()
{
    for (size_t index = 0; index < m_BlockPointers.size(); ++index)
        m_BlockPointers[index]->Start();
}

// Only scene event blocks hear of it, both for opening and for closing.
void CSceneScriptRuntime::OnSceneEvent(bool opened)
{
    int count = 0;
    CBlockBase* const* blocks = GetKindBlocks(ScriptBlockKind::SceneEvent, &count);
    for (int index = 0; index < count; ++index)
        static_cast<CSceneEventBlock*>(blocks[index])->OnSceneEvent(opened);
}

// Offers the click to blocks in order of priority and stops at the first one that takes it. Each
// action pass covers the whole scene before the next begins, so a correct answer from the last
// action block still beats an early or other answer from the first.
bool CSceneScriptRuntime::OnClick(CSceneObject& object, const char* item)
{
    // Clicks are refused while a command runs anywhere in the level, as the counter is shared by
    // its scenes.
    if (!m_LevelScripts || m_LevelScripts->IsCommandRunning())
        return false;
    // A string_view must not be built from a null pointer, so no held item becomes the empty name.
    const std::string_view held = item ? item : "";
    int count = 0;
    CBlockBase* const* actions = GetKindBlocks(ScriptBlockKind::Action, &count);
    for (int index = 0; index < count; ++index)
    {
        if (static_cast<CActionBlock*>(actions[index])->OnClickCorrect(object, held))
            return true;
    }
    for (int index = 0; index < count; ++index)
    {
        if (static_cast<CActionBlock*>(actions[index])->OnClickEarly(object, held))
            return true;
    }
    for (int index = 0; index < count; ++index)
    {
        if (static_cast<CActionBlock*>(actions[index])->OnClickOther(object, held))
            return true;
    }
    // Environment blocks come after the action passes, and scene blocks last; the latter are not
    // told the held item.
    CBlockBase* const* environments = GetKindBlocks(ScriptBlockKind::Environment, &count);
    for (int index = 0; index < count; ++index)
    {
        if (static_cast<CEnvironmentBlock*>(environments[index])->OnClick(object, held))
            return true;
    }
    CBlockBase* const* scenes = GetKindBlocks(ScriptBlockKind::Scene, &count);
    for (int index = 0; index < count; ++index)
    {
        if (static_cast<CSceneBlock*>(scenes[index])->OnClick(object))
            return true;
    }
    return false;
}

// Appends without clearing, and an item wanted by two active actions appears twice. The entries
// are views, so they must not outlive the text they refer to.
void CSceneScriptRuntime::CollectWantedItems(const CSceneObject& object, std::vector<std::string_view>& items) const
{
    int count = 0;
    CBlockBase* const* actions = GetKindBlocks(ScriptBlockKind::Action, &count);
    for (int index = 0; index < count; ++index)
    {
        const auto* action = static_cast<const CActionBlock*>(actions[index]);
        if (action->IsActive() && action->GetObjectName() == object.GetName() && !action->GetItemName().empty())
            items.push_back(action->GetItemName());
    }
}

// Hint lists and cheat markers must change together, otherwise a hint could point to a block whose
// marker is gone.
void CSceneScriptRuntime::SetActionBlockActive(CActionBlock* block, bool active)
{
    m_Hints.SetActionBlockActive(block, active);
    m_Cheats.SetBlockMarker(block, block->GetObject(), active);
}

void CSceneScriptRuntime::SetSceneBlockActive(CSceneBlock* block, bool active)
{
    m_Hints.SetSceneBlockActive(block, active);
    m_Cheats.SetBlockMarker(block, block->GetObject(), active);
}

void CSceneScriptRuntime::SetMinigameBlockActive(CMinigameBlock* block, bool active)
{
    m_Hints.SetMinigameBlockActive(block, active);
    m_Cheats.SetMinigameMarker(block, active);
}

// A true result means the cheat markers took the hover; the hint classification is then left as it
// was.
bool CSceneScriptRuntime::OnMouseMove(const nf::Point& point, const char* item)
{
    if (m_Cheats.UpdateHover(point))
        return true;
    m_Hints.ClassifyHover(point, item ? item : "");
    return false;
}

CSceneObject* CSceneScriptRuntime::FindHintObject(const char* item, bool thisSceneOnly)
{
    return m_Hints.FindHintObject(item ? item : "", thisSceneOnly);
}

CScene* CSceneScriptRuntime::FindHintScene(const char* item, int* distance)
{
    return m_Hints.FindHintScene(item ? item : "", distance);
}

void CSceneScriptRuntime::BeginCommand()
{
    if (m_LevelScripts)
        m_LevelScripts->BeginCommand();
}

void CSceneScriptRuntime::EndCommand()
{
    if (m_LevelScripts)
        m_LevelScripts->EndCommand();
}

// Layout: block count, then each block's guid followed by its own state. The guids let LoadState
// notice a block that has moved or been replaced.
void CSceneScriptRuntime::SaveState(CBinaryWriter& writer) const
{
    writer.WriteInt(static_cast<int32_t>(m_BlockPointers.size()));
    for (const CBlockBase* block : m_BlockPointers)
    {
        writer.WriteUInt64(block->GetGuid());
        block->SaveState(writer);
    }
}

// Blocks are restored in place, so on false those before the mismatch already hold loaded state.
// The caller must treat the whole runtime as not loaded.
bool CSceneScriptRuntime::LoadState(CBinaryReader& reader)
{
    // The unsigned cast turns a negative count into a huge one, which then fails the comparison.
    const auto count = static_cast<uint32_t>(reader.ReadInt());
    if (reader.HasFailed() || count != m_BlockPointers.size())
        return false;
    for (CBlockBase* block : m_BlockPointers)
    {
        // The guid must be read before the block's state, and the short-circuit keeps a block from
        // reading data that belongs to another.
        if (reader.ReadUInt64() != block->GetGuid() || reader.HasFailed() || !block->LoadState(reader))
            return false;
    }
    return true;
}

// The level's network.

CQuestScriptRuntime::CQuestScriptRuntime(const ScriptLevelView& record, CLevel* level, CGameContext* context)
    : m_Level(level)
{
    // Upper bounds for the reserves: skipped scenes leave the lists shorter.
    const uint32_t sceneCount = record.GetSceneCount();
    m_Scenes.reserve(sceneCount);
    m_SceneIndex.Reserve(sceneCount);
    m_Blocks.reserve(record.GetBlockCount());
    ScriptSceneView sceneRecord = record.GetFirstScene();
    for (uint32_t index = 0; index < sceneCount; ++index, sceneRecord = sceneRecord.GetNext())
    {
        // Without a level no scene is found, so the runtime ends up with no scenes and no blocks.
        CScene* scene = level ? level->FindSceneByGuid(sceneRecord.GetGuid()) : nullptr;
        if (!scene)
        {
            nf::core::LogWarning("game", "CQuestScripts: no scene of guid %llu in level '%s'; its blocks are skipped",
                                 static_cast<unsigned long long>(sceneRecord.GetGuid()),
                                 std::string(record.GetName()).c_str());
            continue;
        }
        // Indices count the scenes kept, not the records: if the second of three records is
        // skipped, the third gets index 1. The name index and the distance search both use these
        // indices.
        m_Scenes.push_back(std::make_unique<CSceneScriptRuntime>(this, sceneRecord, scene, context));
        // The first scene of a name is the one that name leads to.
        m_SceneIndex.Add(scene->GetName().GetView(), static_cast<int>(m_Scenes.size() - 1));
        // m_Blocks borrows the pointers; the scene runtimes own the blocks.
        const auto& blocks = m_Scenes.back()->GetBlockList();
        m_Blocks.insert(m_Blocks.end(), blocks.begin(), blocks.end());
    }

    // Listeners and members in level order; the arrays stay fixed from here on. Scene blocks learn where they lead.
    // The blocks are filed by their own guids and by the guids of their inputs, so that each block finds its
    // listeners and members without asking every block of the level.
    CBlockGuidIndex positions;
    // Maps an input guid to the positions of the blocks that list it. If the block at position 4
    // has inputs 10 and 20, position 4 is filed under both, and looking up block 10 yields 4 as a
    // listener.
    CBlockGuidIndex listeners;
    for (uint32_t position = 0; position < m_Blocks.size(); ++position)
    {
        positions.Add(m_Blocks[position]->GetGuid(), position);
        for (const GuidRun& run : m_Blocks[position]->GetInputRuns())
        {
            for (uint32_t index = 0; index < run.GetCount(); ++index)
                listeners.Add(run.Get(index), position);
        }
    }
    // Both indexes are filled completely before the first lookup, since a block may refer to one
    // that comes later in the level.
    positions.Seal();
    listeners.Seal();
    for (CBlockBase* block : m_Blocks)
    {
        if (block->GetKind() == ScriptBlockKind::Scene)
        {
            auto* sceneBlock = static_cast<CSceneBlock*>(block);
            // Resolved once here, so the distance search can follow indices instead of comparing
            // names. The index is -1 if no kept scene has the name.
            sceneBlock->SetTargetIndex(m_SceneIndex.Find(sceneBlock->GetTargetScene()));
        }
        const std::span<const uint32_t> found = listeners.Find(block->GetGuid());
        if (!found.empty())
        {
            std::vector<CBlockBase*> blockListeners;
            blockListeners.reserve(found.size());
            for (const uint32_t position : found)
                blockListeners.push_back(m_Blocks[position]);
            block->SetListeners(std::move(blockListeners));
        }
        // Both kinds are handled through CGroupBlock; members are found through the positions
        // index, which holds offsets into m_Blocks.
        if (block->GetKind() == ScriptBlockKind::Group || block->GetKind() == ScriptBlockKind::Cycle)
            static_cast<CGroupBlock*>(block)->CollectMembers(m_Blocks, positions);
    }
}

CQuestScriptRuntime::~CQuestScriptRuntime() = default;

// The blocks are started on the first update rather than in the constructor, when the links
// between them are complete. That same call then goes on to update them.
void CQuestScriptRuntime::Update()
{
    if (!m_Started)
        StartAll();
    for (size_t index = 0; index < m_Scenes.size(); ++index)
        m_Scenes[index]->Update();
}

void CQuestScriptRuntime::StartAll()
{
    // Set before the blocks start, so an Update reached from within a block's start does not start
    // them again.
    m_Started = true;
    for (size_t index = 0; index < m_Scenes.size(); ++index)
        m_Scenes[index]->StartAll();
}

// Commands may overlap, so a counter is kept. With two running, the first end lowers it to 1 and
// does nothing more; the second brings it to 0 and requests the save, so no save is requested in
// mid-command.
void CQuestScriptRuntime::EndCommand()
{
    if (m_RunningCommands <= 0)
    {
        // Only a damaged saved state ends a command never begun (a minigame block loaded solved, not done).
        nf::core::LogWarning("game", "CQuestScripts: a command ended while none was running");
        m_RunningCommands = 0;
        return;
    }
    if (--m_RunningCommands == 0 && m_Level)
        m_Level->RequestSave();
}

CScene* CQuestScriptRuntime::FindScene(const nf::Name& name) const
{
    return m_Level ? m_Level->FindScene(name) : nullptr;
}

namespace
{

/// The level's scenes as the distance search sees them, for one item: the targets of a scene's available scene
/// blocks, as their blocks resolved them when the level's scripts were made.
class CLevelSceneGraph final : public CSceneDistanceGraph
{
public:
    // Keeps references and a view only, so it must not outlive the runtime's lists or the item
    // text. It is built for a single search.
    CLevelSceneGraph(const std::vector<std::unique_ptr<CSceneScriptRuntime>>& scenes, const CSceneNameIndex& index,
                     std::string_view item)
        : m_Scenes(scenes), m_Index(index), m_Item(item)
    {
    }

    size_t GetSceneCount() const override { return m_Scenes.size(); }

    // The targets are positions in m_Scenes, the same numbering as the scene argument.
    std::span<const int> GetTargets(size_t scene) const override
    {
        return m_Scenes[scene]->GetHintTracker().GetSceneTargetIndices();
    }

    bool HasLocalTarget(size_t scene) const override { return m_Scenes[scene]->HasLocalHintTarget(m_Item); }

    /// The first scene of that name, or -1.
    int Resolve(std::string_view name) const { return m_Index.Find(name); }

private:
    const std::vector<std::unique_ptr<CSceneScriptRuntime>>& m_Scenes;
    const CSceneNameIndex& m_Index;
    std::string_view m_Item;
};

} // namespace

// Works on indices: a `from` that is null or not of this level leaves fromIndex at the scene
// count, one past the last, and an unknown target name becomes -1. Both are passed on for the
// search to deal with.
int CQuestScriptRuntime::GetSceneDistance(const CSceneScriptRuntime* from, std::string_view target,
                                          std::string_view item)
{
    const CLevelSceneGraph graph(m_Scenes, m_SceneIndex, item);
    size_t fromIndex = m_Scenes.size();
    for (size_t index = 0; index < m_Scenes.size(); ++index)
    {
        if (m_Scenes[index].get() == from)
            fromIndex = index;
    }
    return m_DistanceSearch.Find(graph, fromIndex, graph.Resolve(target));
}

// A linear search over the level; the first block with the guid wins, and null means there is
// none.
CBlockBase* CQuestScriptRuntime::FindBlock(uint64_t guid) const
{
    for (CBlockBase* block : m_Blocks)
    {
        if (block->GetGuid() == guid)
            return block;
    }
    return nullptr;
}

// Layout: scene count, then each scene's guid and its blocks. GetSaveSize must change along with
// it.
bool CQuestScriptRuntime::SaveState(CBinaryWriter& writer) const
{
    writer.WriteInt(static_cast<int32_t>(m_Scenes.size()));
    for (const auto& scene : m_Scenes)
    {
        writer.WriteUInt64(scene->GetGuid());
        scene->SaveState(writer);
    }
    return !writer.HasFailed();
}

// Succeeds only if the scenes match in number, order and guid. Scenes read before a mismatch keep
// what they loaded.
bool CQuestScriptRuntime::LoadState(CBinaryReader& reader)
{
    const auto count = static_cast<uint32_t>(reader.ReadInt());
    if (reader.HasFailed() || count != m_Scenes.size())
        return false;
    for (const auto& scene : m_Scenes)
    {
        if (reader.ReadUInt64() != scene->GetGuid() || reader.HasFailed() || !scene->LoadState(reader))
            return false;
    }
    return true;
}

uint32_t CQuestScriptRuntime::GetSaveSize() const
{
    // 4 bytes for the scene count, then 8 for each scene's guid plus its own size. Two scenes of
    // 100 and 50 bytes give 4 + 108 + 58 = 170.
    uint32_t size = 4;
    for (const auto& scene : m_Scenes)
        size += 8 + scene->GetSaveSize();
    return size;
}

} // namespace qe
