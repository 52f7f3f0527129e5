/*
 * Gives minigames their helpers for scene lookup, record headers and arguments, and runs the
 * manager that owns them. The registry's callback hands each created minigame to the manager,
 * which keeps it in m_Minigames if it can be played and in m_Aside otherwise. Opening a scene
 * rebuilds m_Active, a list of non-owning pointers into m_Minigames, and updates, drawing and
 * input go through that list. Finished minigames are deleted only after such a pass, so no loop
 * loses the object it is calling.
 */
#include "game/play/Minigame.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsValues.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"
#include "quest/GroupObject.h"
#include "quest/QuestViews.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "quest/ScriptRecords.h"

#include <cstddef>
#include <cstring>

namespace game
{
namespace
{

constexpr const char* kLogChannel = "game";

/// The one line for every scene object that a minigame misses; `group` is empty for an object of the scene itself.
void LogMissingObject(const CMinigame& minigame, std::string_view name, std::string_view group)
{
    const qe::CScene* scene = minigame.GetScene();
    const std::string sceneName = scene ? std::string(scene->GetName().GetView()) : std::string();
    const std::string inGroup = group.empty() ? std::string() : " in the group '" + std::string(group) + "'";
    // The names are views without a promised terminator, so they are copied into strings before %s
    // reads them.
    nf::core::LogError("minigame", "Minigame '%s': its scene '%s' has no object '%s'%s.",
                       std::string(minigame.GetName()).c_str(), sceneName.c_str(), std::string(name).c_str(),
                       inGroup.c_str());
}

} // namespace

qe::CSceneObject* CMinigame::FindSceneObject(std::string_view name) const
{
    const qe::CScene* scene = GetScene();
    qe::CSceneObject* object = scene ? scene->FindObject(nf::Name(name)) : nullptr;
    if (!object)
        LogMissingObject(*this, name, {});
    return object;
}

qe::CSceneObject* CMinigame::FindSceneChild(std::string_view group, std::string_view child) const
{
    const qe::CScene* scene = GetScene();
    // The cast yields null for a missing object and for one that is not a group, so both end in
    // the same log line as a missing child.
    const auto* found = scene ? dynamic_cast<const qe::CGroupObject*>(scene->FindObject(nf::Name(group))) : nullptr;
    qe::CSceneObject* object = found ? found->FindChild(nf::Name(child)) : nullptr;
    if (!object)
        LogMissingObject(*this, child, group);
    return object;
}

// All or nothing: with at least `needed` objects the caller gets the scene's whole list, which may
// be longer, and otherwise an empty span. A caller that finds the span non-empty may index up to
// needed - 1.
std::span<const std::unique_ptr<qe::CSceneObject>> CMinigame::GetSceneObjects(size_t needed) const
{
    const qe::CScene* scene = GetScene();
    const size_t count = scene ? scene->GetObjects().size() : 0;
    if (scene && count >= needed)
        return scene->GetObjects();
    const std::string sceneName = scene ? std::string(scene->GetName().GetView()) : std::string();
    nf::core::LogError(
        "minigame", "Minigame '%s': its scene '%s' has %zu objects, not the %zu it needs: its puzzle takes no clicks.",
        std::string(GetName()).c_str(), sceneName.c_str(), count, needed);
    return {};
}

void WriteRecordHeader(qe::CBinaryWriter& writer, std::string_view tag, int32_t check)
{
    WriteSavedName(writer, tag);
    writer.WriteInt(check);
}

// Reads in the order WriteRecordHeader writes. On a wrong tag it returns before the check value is
// read, so the reader is then not at the start of the record's body.
bool ReadRecordHeader(qe::CBinaryReader& reader, std::string_view tag, int32_t check)
{
    const std::optional<nf::Name> name = ReadSavedName(reader);
    if (!name || name->GetView() != tag)
        return false;
    const int32_t value = reader.ReadInt();
    // The failure test comes along with the comparison because a value from a failed read could
    // happen to equal `check`.
    return !reader.HasFailed() && value == check;
}

// Returns the position of the first key contained anywhere in `name`, or -1. List order decides,
// not the best fit: with the keys "Speed", "SpeedX" the name "SpeedX" gives 0, so a longer key
// must stand before its own substring.
int MatchArgumentKey(std::string_view name, std::initializer_list<std::string_view> keys)
{
    int index = 0;
    for (std::string_view key : keys)
    {
        if (name.find(key) != std::string_view::npos)
            return index;
        ++index;
    }
    return -1;
}

// The pairs hold string views and own no text. Without records the count is taken as zero and the
// result is empty.
std::vector<std::pair<std::string_view, std::string_view>> GetMinigameArguments(const qe::CMinigameBase& minigame)
{
    std::vector<std::pair<std::string_view, std::string_view>> arguments;
    const uint8_t* records = minigame.GetArguments();
    const int count = records ? minigame.GetArgumentCount() : 0;
    for (int index = 0; index < count; ++index)
    {
        // The records are addressed as raw bytes, so the step is the size of one CommandArgument
        // and the key and value are found by their offsets in it.
        const uint8_t* argument = records + size_t(index) * sizeof(qe::CommandArgument);
        arguments.emplace_back(qe::GetStoredName(argument + offsetof(qe::CommandArgument, Key)),
                               qe::GetStoredName(argument + offsetof(qe::CommandArgument, Value)));
    }
    return arguments;
}

int32_t ParseIntArgument(std::string_view value)
{
    return nf::core::ParseInt(value);
}

float ParseFloatArgument(std::string_view value)
{
    return nf::core::ParseFloat(value);
}

CMinigameManager::CMinigameManager(const MinigameLinks& links) : m_Links(links)
{
    // The registry keeps a bare pointer to this manager, which is why the destructor has to
    // withdraw it.
    qe::CMinigameRegistry::Instance().SetCreationCallback(&CMinigameManager::OnCreated, this);
}

CMinigameManager::~CMinigameManager()
{
    Clear();
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    // Another manager may have registered itself in the meantime; its callback must stay in place.
    if (registry.HasCreationCallback(&CMinigameManager::OnCreated, this))
        registry.SetCreationCallback(nullptr, nullptr);
}

void CMinigameManager::OnCreated(std::string_view /*name*/, qe::CMinigameBase* minigame, void* userData)
{
    static_cast<CMinigameManager*>(userData)->Add(minigame);
}

// Takes ownership in every case. A game minigame beyond kMaxMinigames is still connected, but goes
// to m_Aside, where it gets no scene, update, input or saved state and lives until Clear.
void CMinigameManager::Add(qe::CMinigameBase* minigame)
{
    if (!minigame)
        return;
    auto* own = dynamic_cast<CMinigame*>(minigame);
    // The block calls `Init` once the registry's callback is back, so every game minigame it made is connected by then.
    if (own)
        own->Connect(m_Links);
    if (own && m_Count < kMaxMinigames)
    {
        m_Minigames[m_Count++] = own;
        return;
    }
    const std::string name(minigame->GetName());
    if (own)
        nf::core::LogError(kLogChannel, "Minigame '%s' is not played: a level holds at most %u minigames.",
                           name.c_str(), kMaxMinigames);
    else
        nf::core::LogError(kLogChannel, "Minigame '%s' is not played: it is not a game minigame.", name.c_str());
    m_Aside.emplace_back(minigame);
}

void CMinigameManager::Clear()
{
    m_ActiveCount = 0;
    m_Active.fill(nullptr);
    // Emptied before the deletes: a destructor that reaches the manager finds nothing.
    const uint32_t count = m_Count;
    std::array<CMinigame*, kMaxMinigames> minigames = m_Minigames;
    m_Count = 0;
    m_Minigames.fill(nullptr);
    for (uint32_t index = 0; index < count; ++index)
        delete minigames[index];
    std::vector<std::unique_ptr<qe::CMinigameBase>> aside = std::move(m_Aside);
    m_Aside.clear();
    aside.clear();
}

void CMinigameManager::OnSceneOpened(qe::CSceneView& view)
{
    // The old list is copied and emptied before the Deactivate calls, so code that asks the
    // manager during them sees no active minigame.
    const uint32_t active = m_ActiveCount;
    std::array<CMinigame*, kMaxActive> previous = m_Active;
    m_ActiveCount = 0;
    m_Active.fill(nullptr);
    for (uint32_t index = 0; index < active; ++index)
        previous[index]->Deactivate();

    const qe::CScene* scene = view.GetScene();
    // Minigames of the opened scene become active in creation order until kMaxActive is reached.
    // Each enters the list only after its activation and first layout.
    for (uint32_t index = 0; index < m_Count && m_ActiveCount < kMaxActive; ++index)
    {
        CMinigame* minigame = m_Minigames[index];
        if (!scene || minigame->GetScene() != scene)
            continue;
        minigame->Activate(view);
        minigame->UpdateLayout();
        m_Active[m_ActiveCount++] = minigame;
    }
}

void CMinigameManager::Update()
{
    // By index: a minigame's update may open a scene, which changes the active list.
    for (uint32_t index = 0; index < m_ActiveCount; ++index)
        m_Active[index]->Update();
    RemoveFinished();
}

void CMinigameManager::Draw(nf::graphics::CRenderer& renderer)
{
    for (uint32_t index = 0; index < m_ActiveCount; ++index)
        m_Active[index]->Draw(renderer);
}

// Asks the active minigames in list order and stops at the first that consumes the click.
// m_LastClickedName ends as the last one asked, even if it declined.
bool CMinigameManager::OnClick(const nf::Point& point)
{
    bool consumed = false;
    for (uint32_t index = 0; index < m_ActiveCount && !consumed; ++index)
    {
        CMinigame* minigame = m_Active[index];
        m_LastClickedName.assign(minigame->GetName());
        consumed = minigame->OnClick(point);
    }
    RemoveFinished();
    return consumed;
}

bool CMinigameManager::OnMouseMove(const nf::Point& point)
{
    bool consumed = false;
    for (uint32_t index = 0; index < m_ActiveCount && !consumed; ++index)
        consumed = m_Active[index]->OnMouseMove(point);
    RemoveFinished();
    return consumed;
}

void CMinigameManager::RemoveActive(const CMinigame* minigame)
{
    for (uint32_t index = 0; index < m_ActiveCount; ++index)
    {
        if (m_Active[index] != minigame)
            continue;
        // Closing the gap keeps the order of the rest: removing B from A, B, C leaves A, C and a
        // null slot.
        for (uint32_t next = index + 1; next < m_ActiveCount; ++next)
            m_Active[next - 1] = m_Active[next];
        m_Active[--m_ActiveCount] = nullptr;
        return;
    }
}

void CMinigameManager::RemoveFinished()
{
    // The index advances only past a minigame that stays. After a removal the next one has moved
    // into the same slot and must be tested there.
    for (uint32_t index = 0; index < m_Count;)
    {
        CMinigame* minigame = m_Minigames[index];
        if (!minigame->IsDone())
        {
            ++index;
            continue;
        }
        // The active list must drop its pointer before the delete, or the next pass would call a
        // destroyed object.
        RemoveActive(minigame);
        for (uint32_t next = index + 1; next < m_Count; ++next)
            m_Minigames[next - 1] = m_Minigames[next];
        m_Minigames[--m_Count] = nullptr;
        delete minigame;
    }
}

void CMinigameManager::UpdateLayoutAll()
{
    for (uint32_t index = 0; index < m_ActiveCount; ++index)
        m_Active[index]->UpdateLayout();
}

bool CMinigameManager::IsActive(const CMinigame* minigame) const
{
    for (uint32_t index = 0; index < m_ActiveCount; ++index)
    {
        if (m_Active[index] == minigame)
            return true;
    }
    return false;
}

bool CMinigameManager::IsActiveMinigameScene(const qe::CScene* scene) const
{
    for (uint32_t index = 0; index < m_ActiveCount; ++index)
    {
        // A null scene never matches, not even a minigame that has no scene itself.
        if (scene && m_Active[index]->GetScene() == scene)
            return true;
    }
    return false;
}

bool CMinigameManager::AnyActiveInMainScene() const
{
    for (uint32_t index = 0; index < m_ActiveCount; ++index)
    {
        if (m_Active[index]->IsInMainScene())
            return true;
    }
    return false;
}

// The count is followed by the records in m_Minigames order, with no name added here, so loading
// depends on the same minigames in the same order.
bool CMinigameManager::SaveState(qe::CBinaryWriter& writer)
{
    writer.WriteInt(static_cast<int32_t>(m_Count));
    for (uint32_t index = 0; index < m_Count; ++index)
        m_Minigames[index]->SaveState(writer);
    return !writer.HasFailed();
}

bool CMinigameManager::LoadState(qe::CBinaryReader& reader)
{
    // A negative count turns into a huge unsigned one, -1 into 4294967295, and so fails the
    // comparison with m_Count.
    const uint32_t count = static_cast<uint32_t>(reader.ReadInt());
    if (reader.HasFailed() || count != m_Count)
        return false;
    for (uint32_t index = 0; index < m_Count; ++index)
    {
        // Loading stops at the first failure; the minigames before it have already taken their
        // loaded state.
        if (!m_Minigames[index]->LoadState(reader) || reader.HasFailed())
            return false;
    }
    return true;
}

} // namespace game
