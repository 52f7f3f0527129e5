#pragma once

#include "quest/Command.h"
#include "quest/ScriptViews.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// The blocks of a level's script network. Each belongs to one scene's scripts, names other blocks as its inputs and
// tells its listeners when it completes. Every kind keeps one flags byte, which is its saved state.
namespace qe
{

class CBinaryReader;
class CBinaryWriter;
class CGameContext;
class CMinigameBase;
class CScene;
class CSceneObject;
class CSceneScriptRuntime;

/// One input list of a block: the guids it expects and those received so far (sorted, without repeats). An empty
/// list is always complete.
class CBlockInputs
{
public:
    CBlockInputs() = default;
    explicit CBlockInputs(GuidRun expected) : m_Expected(expected) {}

    /// False, changing nothing, when the guid is not expected; otherwise records it and reports `IsComplete`.
    bool Receive(uint64_t guid);
    bool Contains(uint64_t guid) const { return m_Expected.Contains(guid); }
    bool IsComplete() const { return m_Received.size() == m_Expected.GetCount(); }
    void Clear() { m_Received.clear(); }
    size_t GetReceivedCount() const { return m_Received.size(); }

private:
    GuidRun m_Expected;
    std::vector<uint64_t> m_Received;
};

class CBlockBase
{
public:
    CBlockBase(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);
    CBlockBase(const CBlockBase&) = delete;
    CBlockBase& operator=(const CBlockBase&) = delete;
    virtual ~CBlockBase();

    virtual void Update() {}
    /// When the level's scripts first run, or after a saved state was loaded.
    virtual void Start() {}
    /// Back to the initial state (by a cycle).
    virtual void Reset() {}
    virtual void Execute() {}
    /// The lists of guids that name this block's inputs; the rest are empty.
    using InputRuns = std::array<GuidRun, 3>;
    virtual InputRuns GetInputRuns() const = 0;
    /// The block's guid is in one of this block's input lists.
    bool IsInput(const CBlockBase& block) const;
    /// An input completed; while restoring a saved state the block only records it.
    virtual void OnInput(const CBlockBase& block, bool restoring) = 0;
    virtual void Block() {}
    virtual void Unblock() {}
    /// The flags byte.
    void SaveState(CBinaryWriter& writer) const;
    /// Reads the flags byte; false only when the reader has failed.
    bool LoadState(CBinaryReader& reader);

    /// Fixed once the level's scripts are wired.
    void SetListeners(std::vector<CBlockBase*> listeners) { m_Listeners = std::move(listeners); }
    const std::vector<CBlockBase*>& GetListeners() const { return m_Listeners; }
    /// `OnInput` on every listener in order.
    void NotifyListeners(bool restoring);

    ScriptBlockKind GetKind() const { return m_Record.GetKind(); }
    uint64_t GetGuid() const { return m_Guid; }
    std::string_view GetName() const { return m_Record.GetName(); }
    const ScriptBlockView& GetRecord() const { return m_Record; }
    CSceneScriptRuntime* GetSceneScripts() const { return m_Scripts; }
    CScene* GetScene() const;
    CGameContext* GetContext() const { return m_Context; }
    uint8_t GetFlags() const { return m_Flags; }
    bool HasCommand() const { return m_Command != nullptr; }

protected:
    /// After the flags byte was read.
    virtual void OnLoaded() {}

    /// Makes the tree and counts it as running; false (nothing counted) when there is no tree or it cannot be made.
    bool StartTree(const uint8_t* tree);
    /// The running tree has finished: deletes it and gives true. The caller ends the running command.
    bool TakeFinishedCommand();
    void BeginCommand();
    void EndCommand();
    /// Loaded as done (flag 1): the listeners hear it again, restoring.
    void NotifyIfDone();
    /// The tree has finished: the block is done (flag 1), its listeners hear it, then the command ends.
    void FinishAsDone();

    ScriptBlockView m_Record;
    ScriptBlockParts m_Parts;
    std::unique_ptr<CCommandBase> m_Command;
    uint8_t m_Flags = 0;

private:
    /// The record's, kept here: wiring, inputs and saved states ask for it of every block, and the record is a cold
    /// line of a large image by then.
    uint64_t m_Guid;
    std::vector<CBlockBase*> m_Listeners;
    CSceneScriptRuntime* m_Scripts;
    CGameContext* m_Context;
};

/// Flags: 1 done, 2 blocked.
class CActionBlock final : public CBlockBase
{
public:
    CActionBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Update() override;
    void Start() override;
    void Reset() override;
    void Execute() override;
    InputRuns GetInputRuns() const override { return {m_Parts.Conditions, m_Parts.Unblockers}; }
    void OnInput(const CBlockBase& block, bool restoring) override;
    void Block() override;
    void Unblock() override;

    bool IsUnblocked() const;
    bool IsActive() const;
    bool IsWaitingForConditions() const;
    bool IsExecuted() const { return m_Executed; }
    /// The scene object of the record's object name, or null.
    CSceneObject* GetObject() const;
    std::string_view GetObjectName() const { return m_ObjectName; }
    std::string_view GetItemName() const { return m_ItemName; }
    bool IsIgnoredByHint() const { return (m_RecordFlags & ActionIgnoredByHint) != 0; }

    bool OnClickCorrect(const CSceneObject& object, std::string_view item);
    bool OnClickEarly(const CSceneObject& object, std::string_view item);
    bool OnClickOther(const CSceneObject& object, std::string_view item);

private:
    void OnLoaded() override;
    void CheckCommandFinished();

    CBlockInputs m_Conditions;
    CBlockInputs m_Unblockers;
    bool m_Executed = false;
    std::string_view m_ObjectName;
    std::string_view m_ItemName;
    uint16_t m_RecordFlags = 0;
};

/// Flags: 1 locked by its own inputs, 2 blocked.
class CEnvironmentBlock final : public CBlockBase
{
public:
    CEnvironmentBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Update() override;
    void Reset() override;
    InputRuns GetInputRuns() const override { return {m_Parts.Blockers, m_Parts.Unblockers}; }
    void OnInput(const CBlockBase& block, bool restoring) override;
    void Block() override { m_Flags |= 2; }
    void Unblock() override { m_Flags &= ~2; }

    bool OnClick(const CSceneObject& object, std::string_view item);

private:
    void CheckCommandFinished();

    CBlockInputs m_Blockers;
    CBlockInputs m_Unblockers;
    std::string_view m_ObjectName;
};

/// Flags: 1 done, 2 blocked.
class CAutoActionBlock final : public CBlockBase
{
public:
    CAutoActionBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Update() override;
    void Start() override { TryRun(); }
    void Reset() override;
    void Execute() override;
    InputRuns GetInputRuns() const override { return {m_Parts.Unblockers}; }
    void OnInput(const CBlockBase& block, bool restoring) override;
    void Block() override { m_Flags |= 2; }
    void Unblock() override;

private:
    void OnLoaded() override;
    void TryRun();
    void CheckCommandFinished();

    CBlockInputs m_Unblockers;
};

/// Flags: 1 locked, 2 blocked, and the phase: 4 ready, 8 preopen tree, 16 "open_scene", 32 postopen tree.
class CSceneBlock final : public CBlockBase
{
public:
    enum : uint8_t
    {
        Locked = 1,
        Blocked = 2,
        Ready = 4,
        Preopen = 8,
        Opening = 16,
        Postopen = 32,
    };

    CSceneBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Update() override;
    void Start() override;
    void Reset() override;
    void Execute() override;
    InputRuns GetInputRuns() const override { return {m_Parts.Blockers, m_Parts.Unblockers}; }
    void OnInput(const CBlockBase& block, bool restoring) override;
    void Block() override;
    void Unblock() override;

    bool IsAvailable() const { return (m_Flags & (Locked | Blocked)) == 0; }
    uint8_t GetPhase() const { return m_Flags & (Ready | Preopen | Opening | Postopen); }
    std::string_view GetTargetScene() const { return m_Target; }
    /// The level's index of the target scene, resolved once by the level's scripts; -1 for a name of no scene.
    int GetTargetIndex() const { return m_TargetIndex; }
    void SetTargetIndex(int index) { m_TargetIndex = index; }
    std::string_view GetObjectName() const { return m_ObjectName; }
    /// The scene object of the record's object name, or null.
    CSceneObject* GetObject() const;
    bool OnClick(const CSceneObject& object);

private:
    void SetPhase(uint8_t phase) { m_Flags = static_cast<uint8_t>((m_Flags & 0xC3) | phase); }
    /// Moves through the phases while the running tree has finished.
    void Advance();
    void Open();
    void Finish(bool counted);

    CBlockInputs m_Blockers;
    CBlockInputs m_Unblockers;
    std::string_view m_ObjectName;
    std::string_view m_Target;
    int m_TargetIndex = -1;
    uint16_t m_RecordFlags = 0;
};

/// Flags: 1 done, 2 blocked.
class CSceneEventBlock final : public CBlockBase
{
public:
    CSceneEventBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Update() override;
    void Reset() override;
    void Execute() override;
    InputRuns GetInputRuns() const override { return {m_Parts.Unblockers}; }
    void OnInput(const CBlockBase& block, bool restoring) override;
    void Block() override { m_Flags |= 2; }
    void Unblock() override { m_Flags &= ~2; }

    void OnSceneEvent(bool opened);

private:
    void OnLoaded() override;
    void CheckCommandFinished();

    CBlockInputs m_Unblockers;
    uint16_t m_RecordFlags = 0;
};

/// Positions in a level's block array filed under guids: each guid's ascending and without repeats.
class CBlockGuidIndex
{
public:
    void Add(uint64_t guid, uint32_t position) { m_Entries.push_back({guid, position}); }
    /// After the last `Add`, before the first `Find`.
    void Seal();
    std::span<const uint32_t> Find(uint64_t guid) const;

private:
    struct Entry
    {
        uint64_t Guid;
        uint32_t Position;
        auto operator<=>(const Entry&) const = default;
    };
    static size_t GetRunSlot(uint64_t guid);

    /// Where a guid's run starts in the sorted arrays and how long it is; a level of tens of thousands of blocks
    /// looks its guids up here in one probe instead of a search through arrays larger than the cache.
    struct Run
    {
        uint64_t Guid = 0;
        uint32_t First = 0;
        uint32_t Count = 0; ///< 0 for a free slot.
    };

    std::vector<Entry> m_Entries;
    std::vector<uint64_t> m_Guids;     ///< Sorted...
    std::vector<uint32_t> m_Positions; ///< ...and where each stands.
    std::vector<Run> m_Runs;           ///< An open table, a power of two in size, at most half full.
};

/// Blocks or unblocks its members. Flags: 1 the members are blocked.
class CGroupBlock : public CBlockBase
{
public:
    CGroupBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    InputRuns GetInputRuns() const override { return {m_Parts.Blockers, m_Parts.Unblockers}; }
    void OnInput(const CBlockBase& block, bool restoring) override;

    /// One entry per time a block's guid stands in the member list, in the order of `blocks`; then blocks them
    /// unless the unblockers are complete. `positions` files every block of `blocks` under its guid.
    void CollectMembers(const std::vector<CBlockBase*>& blocks, const CBlockGuidIndex& positions);
    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }

protected:
    void BlockMembers();
    void UnblockMembers();

    CBlockInputs m_Blockers;
    CBlockInputs m_Unblockers;
    std::vector<CBlockBase*> m_Members;
};

/// A group that can also re-arm its members. Flags: 1 the members are blocked.
class CCycleBlock final : public CGroupBlock
{
public:
    CCycleBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Start() override;
    void Reset() override;
    InputRuns GetInputRuns() const override { return {m_Parts.Blockers, m_Parts.Unblockers, m_Parts.Loops}; }
    void OnInput(const CBlockBase& block, bool restoring) override;

private:
    /// Tells the listeners, unless that is what the cycle is doing already.
    void Notify();

    CBlockInputs m_Loopers;
    bool m_Resetting = false;
    bool m_Notifying = false;
};

/// Completes when any input completes. Flags: 1 done, 2 blocked, 4 an input was seen.
class COrBlock final : public CBlockBase
{
public:
    COrBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Start() override { TryFire(); }
    void Reset() override { m_Flags &= ~5; }
    InputRuns GetInputRuns() const override { return {m_Parts.Members}; }
    void OnInput(const CBlockBase& block, bool restoring) override;
    void Block() override { m_Flags |= 2; }
    void Unblock() override;

private:
    void OnLoaded() override;
    void TryFire();
};

/// Starts a minigame and completes once it is solved. Flags: 1 done, 2 blocked, 4 solved.
class CMinigameBlock final : public CBlockBase
{
public:
    CMinigameBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context);

    void Update() override;
    void Start() override;
    void Execute() override;
    InputRuns GetInputRuns() const override { return {m_Parts.Unblockers, m_Parts.Conditions}; }
    void OnInput(const CBlockBase& block, bool restoring) override;
    void Block() override;
    void Unblock() override;

    bool CanStart() const;
    /// Lists the block as active and makes its minigame unless it holds one.
    void StartMinigame();
    /// The minigame is solved: counts a running command until the next `Update` completes the block. Ignored once
    /// solved or done.
    void OnMinigameComplete();
    void RunCommands();
    bool AreCommandsFinished() const { return !m_Command || m_Command->IsFinished(); }

    CMinigameBase* GetMinigame() const { return m_Minigame; }
    CSceneObject* GetHintObject(std::string_view item) const;
    CSceneObject* GetCheatTarget() const;
    bool IsIgnoredByHint() const { return (m_RecordFlags & MinigameIgnoredByHint) != 0; }
    bool IsDone() const { return (m_Flags & 1) != 0; }
    bool AreConditionsMet() const { return m_Conditions.IsComplete(); }
    std::string_view GetMinigameName() const;
    const uint8_t* GetArguments() const { return m_Parts.Arguments; }
    uint32_t GetArgumentCount() const { return m_Parts.ArgumentCount; }

private:
    void OnLoaded() override;

    CBlockInputs m_Conditions;
    CBlockInputs m_Unblockers;
    CMinigameBase* m_Minigame = nullptr;
    uint32_t m_RecordFlags = 0;
};

/// The block of a record's kind.
std::unique_ptr<CBlockBase> CreateBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts,
                                        CGameContext* context);

} // namespace qe
