/*
 * Holds a level's scenes, script runtime and clock together and passes calls on to them. `Init`
 * builds the scenes and the index by guid, and `SetScripts` attaches the runtime separately, so
 * the methods here also work without one. A saved state has no directory: scenes are written and
 * read in array order, and the scene count and guids tell whether it fits this level.
 */
#include "quest/Level.h"

#include "engine/core/TimeManager.h"
#include "quest/BinaryStream.h"
#include "quest/SavableState.h"

namespace qe
{

using nf::core::CTimeManager;

CLevel::CLevel(CSavableState* savableState)
    : m_SavableState(savableState), m_Clock(CTimeManager::Instance().CreateGroup(nf::core::TimerGroupName(""), nullptr))
{
}

CLevel::~CLevel()
{
    // The runtime points into the scenes, never the other way round, so it goes first.
    m_Scripts.reset();
    // The index holds bare pointers into the scene array, so it is emptied before the array goes.
    m_ScenesByGuid.clear();
    m_Scenes.reset();
    m_SceneCount = 0;
    m_Fallbacks = CFallbackObjects();
    // The clock goes last, so it still exists while the runtime and the scenes are torn down.
    CTimeManager::Instance().DestroyGroup(m_Clock);
}

void CLevel::Init(const QuestLevelView& record, CGameContext* game, CSavableState* savableState)
{
    m_Name = record.GetRecord().Id;
    m_Game = game;
    m_SavableState = savableState;
    m_SceneCount = record.GetSceneCount();
    // The array is never resized, so pointers to its scenes stay valid until the next `Init` or
    // the destructor.
    m_Scenes = std::make_unique<CScene[]>(m_SceneCount);
    if (m_SceneCount > 0)
    {
        QuestSceneView scene = record.GetFirstScene();
        for (uint32_t index = 0; index < m_SceneCount; ++index, scene = scene.GetNext())
            m_Scenes[index].Init(scene, this);
    }
    m_ScenesByGuid.clear();
    m_ScenesByGuid.reserve(m_SceneCount);
    // `try_emplace` leaves an existing key alone: if scenes 0 and 2 share a guid, the lookup gives
    // scene 0.
    for (uint32_t index = 0; index < m_SceneCount; ++index)
        m_ScenesByGuid.try_emplace(m_Scenes[index].GetGuid(), &m_Scenes[index]);
    // Comes after the scenes, since the start scene is searched among them; it is null when no
    // scene has the flag.
    m_Fallbacks = CFallbackObjects(GetStartScene());
}

void CLevel::SetScripts(std::unique_ptr<CQuestScripts> scripts)
{
    m_Scripts = std::move(scripts);
}

CScene* CLevel::FindScene(const nf::Name& name) const
{
    for (uint32_t index = 0; index < m_SceneCount; ++index)
    {
        if (m_Scenes[index].GetName() == name)
            return &m_Scenes[index];
    }
    return nullptr;
}

CScene* CLevel::FindSceneByGuid(uint64_t guid) const
{
    const auto found = m_ScenesByGuid.find(guid);
    return found == m_ScenesByGuid.end() ? nullptr : found->second;
}

CSceneObject* CLevel::FindObject(const nf::Name& path) const
{
    const std::string_view text = path.GetView();
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return nullptr;
    // Only the first slash splits: "a/b/c" looks in scene "a" for the object "b/c".
    const CScene* scene = FindScene(nf::Name(text.substr(0, slash)));
    return scene ? scene->FindObject(nf::Name(text.substr(slash + 1))) : nullptr;
}

CScene* CLevel::GetStartScene() const
{
    for (uint32_t index = 0; index < m_SceneCount; ++index)
    {
        if (m_Scenes[index].HasFlag(SceneStart))
            return &m_Scenes[index];
    }
    return nullptr;
}

void CLevel::Update()
{
    if (m_Scripts)
        m_Scripts->Update();
}

bool CLevel::IsBusy() const
{
    return m_Scripts && m_Scripts->IsCommandRunning();
}

void CLevel::RequestSave()
{
    if (m_SavableState)
        m_SavableState->SaveState();
}

void CLevel::StartScripts()
{
    if (m_Scripts)
        m_Scripts->StartAll();
}

void CLevel::SetCheatsEnabled(bool enabled)
{
    for (uint32_t index = 0; index < m_SceneCount; ++index)
        m_Scenes[index].SetCheatsEnabled(enabled);
}

void CLevel::SetPaused(bool paused)
{
    if (m_Clock)
        m_Clock->Pause(paused);
}

bool CLevel::IsPaused() const
{
    return m_Clock && m_Clock->IsPaused();
}

bool CLevel::SaveState(CBinaryWriter* writer)
{
    writer->WriteInt(static_cast<int32_t>(m_SceneCount));
    for (uint32_t index = 0; index < m_SceneCount; ++index)
    {
        writer->WriteUInt64(m_Scenes[index].GetGuid());
        m_Scenes[index].SaveState(*writer);
    }
    // Without a runtime a zero takes the place of the script state, and `LoadState` expects it
    // there.
    if (m_Scripts)
        m_Scripts->SaveState(*writer);
    else
        writer->WriteInt(0);
    return !writer->HasFailed();
}

bool CLevel::LoadState(const uint8_t* bytes, uint32_t size)
{
    CBinaryReader reader(bytes, size);
    // A negative count becomes a large unsigned one; the state is accepted only if the count
    // equals the number of scenes.
    const auto count = static_cast<uint32_t>(reader.ReadInt());
    if (reader.HasFailed() || count != m_SceneCount)
        return false;
    for (uint32_t index = 0; index < m_SceneCount; ++index)
    {
        // The order matters: the guid is consumed and compared first, then a short read is ruled
        // out, and only then does the scene read its own part.
        if (reader.ReadUInt64() != m_Scenes[index].GetGuid() || reader.HasFailed() ||
            !m_Scenes[index].LoadState(reader))
            return false;
    }
    if (m_Scripts)
        return m_Scripts->LoadState(reader);
    return reader.ReadInt() == 0 && !reader.HasFailed();
}

uint32_t CLevel::GetSaveSize() const
{
    // Must follow `SaveState` field by field: 4 bytes for the count and 8 for each guid. Two
    // scenes of 100 and 50 bytes without scripts give 4 + 108 + 58 + 4 = 174.
    uint32_t size = 4;
    for (uint32_t index = 0; index < m_SceneCount; ++index)
        size += 8 + m_Scenes[index].GetSaveSize();
    return size + (m_Scripts ? m_Scripts->GetSaveSize() : 4);
}

} // namespace qe
