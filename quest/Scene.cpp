/*
 * Turns a scene record into prototypes, clones them into the live objects, and updates, draws,
 * searches, saves and loads that live list. The front of the list is the top of the picture:
 * clicks walk it forwards, drawing walks it backwards. Removals, and additions to a list that is
 * not empty, wait in queues that Update applies before it walks the objects, so the list does not
 * shift under a walk. Clicks, hints and hover need m_Scripts; without it they answer false, null
 * or 0. Object states are saved by position, so loading must restore the order first.
 */
#include "quest/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "quest/AreaObject.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/SceneScripts.h"
#include "quest/VideoObject.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace qe
{
namespace
{

// One hook serves all scenes. The local static is constructed at the first call, so it does not
// depend on the initialisation order of other files.
CScene::WrongItemHook& GetWrongItemHook()
{
    static CScene::WrongItemHook hook;
    return hook;
}

/// How each record kind becomes an object: its creator, and its initialisation of what the creator made. Kinds that
/// have no row make no object.
struct ObjectKind
{
    QuestObjectKind Kind;
    std::unique_ptr<CSceneObject> (CScene::*Create)(std::string_view ctype);
    /// False when the object is not of the kind.
    bool (*Init)(CSceneObject& object, const QuestObjectView& record, int depth);
};

// The cast can fail because a custom creator, chosen by ctype, may return a class other than the
// one the record kind needs. The object is then left uninitialised and CreateObject drops it.
template <typename Object>
bool InitObject(CSceneObject& object, const QuestObjectView& record, int /*depth*/)
{
    auto* typed = dynamic_cast<Object*>(&object);
    if (typed)
        typed->Init(record);
    return typed;
}

// Separate from InitObject because a group also needs its depth, the value CreateObject checks
// against kMaxGroupDepth.
bool InitGroup(CSceneObject& object, const QuestObjectView& record, int depth)
{
    auto* group = dynamic_cast<CGroupObject*>(&object);
    if (group)
        group->Init(record, depth);
    return group;
}

constexpr ObjectKind kObjectKinds[] = {
    {QuestObjectKind::Image, &CScene::NewImageObject, &InitObject<CImageObject>},
    {QuestObjectKind::Group, &CScene::NewGroupObject, &InitGroup},
    {QuestObjectKind::Area, &CScene::NewAreaObject, &InitObject<CAreaObject>},
    {QuestObjectKind::Clip, &CScene::NewClipObject, &InitObject<CClipObject>},
    {QuestObjectKind::Video, &CScene::NewVideoObject, &InitObject<CVideoObject>},
};

/// The live videos and the videos among the children of live groups, one level deep.
template <typename Visit>
void ForEachSceneVideo(const std::vector<std::unique_ptr<CSceneObject>>& objects, Visit visit)
{
    for (const auto& object : objects)
    {
        if (auto* video = dynamic_cast<CVideoObject*>(object.get()))
            visit(*video);
        else if (const auto* group = dynamic_cast<const CGroupObject*>(object.get()))
        {
            for (const auto& child : group->GetChildren())
            {
                if (auto* nested = dynamic_cast<CVideoObject*>(child.get()))
                    visit(*nested);
            }
        }
    }
}

const ObjectKind* FindObjectKind(uint16_t code)
{
    for (const ObjectKind& kind : kObjectKinds)
    {
        if (static_cast<uint16_t>(kind.Kind) == code)
            return &kind;
    }
    return nullptr;
}

/// One (guid, depth) pair of a saved scene and its place in the state.
struct SavedDepth
{
    uint64_t Guid;
    uint32_t Order;
    float Depth;

    // Order breaks ties between equal guids, so std::sort, which is not stable, still leaves
    // repeated guids in the order they were saved. LoadState relies on this to pick the last one.
    bool operator<(const SavedDepth& other) const
    {
        return Guid != other.Guid ? Guid < other.Guid : Order < other.Order;
    }
};

/// Larger depths first, then larger guids as signed values; NaN depths go last.
bool IsDrawnAfter(const std::unique_ptr<CSceneObject>& a, const std::unique_ptr<CSceneObject>& b)
{
    // A NaN compares false with everything, which would break the strict weak ordering that the
    // standard sorts require; mapping it to minus infinity gives it a fixed place.
    const auto key = [](float depth) { return std::isnan(depth) ? -std::numeric_limits<float>::infinity() : depth; };
    const float depthA = key(a->GetDepth());
    const float depthB = key(b->GetDepth());
    if (depthA != depthB)
        return depthA > depthB;
    return static_cast<int64_t>(a->GetGuid()) > static_cast<int64_t>(b->GetGuid());
}

} // namespace

void ShowMissingObjectBox(const nf::Name& name, const char* kindWord, std::string_view owner)
{
    // A string_view need not end in a NUL, which %s requires, so the text is copied.
    const std::string ownerText(owner);
    nf::core::ShowMessageBoxFormat(
        "Error", "Can't find object or object has different type.\nId: '%s'  Type: '%s'  Scene: '%s'.", name.GetText(),
        kindWord, ownerText.c_str());
}

const CFallbackObjects* GetLevelFallbacks(const CScene& scene)
{
    return scene.GetLevel() ? &scene.GetLevel()->GetFallbackObjects() : nullptr;
}

// A queued insertion holds its object by raw pointer but owns it until ApplyInsertions hands it to
// m_Live. Objects still waiting must therefore be deleted here; prototypes and live objects free
// themselves.
CScene::~CScene()
{
    for (const Insertion& insertion : m_Insertions)
        delete insertion.Object;
}

// With a null level the scene is left as it was. Otherwise both object lists are rebuilt from the
// record.
void CScene::Init(const QuestSceneView& record, CLevel* level)
{
    if (!level)
        return;
    const QuestSceneRecord fields = record.GetRecord();
    m_Name = fields.Id;
    m_Guid = fields.Guid;
    m_Flags = fields.Flags;
    m_Size = fields.Size;
    m_WorkArea = fields.WorkArea;
    m_Level = level;
    m_Prototypes.clear();
    m_Live.clear();
    m_Prototypes.reserve(fields.ObjectCount);
    // Room for twice the objects lets scripts add some later without moving the array.
    m_Live.reserve(size_t{fields.ObjectCount} * 2);
    // The first-object view is valid only when there is at least one object.
    if (fields.ObjectCount == 0)
        return;
    QuestObjectView cursor = record.GetFirstObject();
    for (uint32_t index = 0; index < fields.ObjectCount; ++index)
    {
        // CreateObject moves the cursor on even when it returns null, so a skipped record does not
        // stop the loop from reaching the next one.
        if (std::unique_ptr<CSceneObject> prototype = CreateObject(cursor))
            m_Prototypes.push_back(std::move(prototype));
    }
    // The live objects are made after all prototypes, so that they lie together: loading a state and starting the
    // scripts walk them, never the prototypes.
    for (const auto& prototype : m_Prototypes)
    {
        std::unique_ptr<CSceneObject> live = prototype->Clone();
        // Depths run -1, -2, -3 in record order, so the first record ends up on top and the list
        // already satisfies IsDrawnAfter.
        live->SetDepth(-static_cast<float>(m_Live.size() + 1));
        m_Live.push_back(std::move(live));
    }
}

// Makes one object from the record at the cursor, or logs a warning and returns null. The checks
// form a chain in which each step needs the one before: a known kind, an allowed nesting depth, a
// creator that delivers, then an object of the right class.
std::unique_ptr<CSceneObject> CScene::CreateObject(QuestObjectView& cursor, int depth)
{
    const QuestObjectView record = cursor;
    // Advanced before anything can fail. For a group this passes all its children too, so a
    // rejected group takes its whole subtree with it.
    cursor = record.GetNext();
    const uint16_t code = record.GetKindCode();
    const ObjectKind* kind = FindObjectKind(code);
    const char* problem = nullptr;
    std::unique_ptr<CSceneObject> object;
    if (!kind)
        problem = "is of a kind that makes no object";
    else if (kind->Kind == QuestObjectKind::Group && depth > kMaxGroupDepth)
        problem = "is a group nested too deep";
    else if (!(object = (this->*kind->Create)(record.GetCType())))
        problem = "has a ctype that no creator knows";
    else if (!kind->Init(*object, record, depth))
    {
        object.reset();
        problem = "has a ctype whose creator makes another kind";
    }
    if (problem)
    {
        const std::string name(record.GetName());
        const std::string ctype(record.GetCType());
        nf::core::LogWarning("game", "scene '%s': object '%s' (kind %u, ctype '%s') %s; skipped", m_Name.GetText(),
                             name.c_str(), unsigned{code}, ctype.c_str(), problem);
    }
    return object;
}

// An empty ctype selects the built-in class, here and in the four creators below. Any other ctype
// goes to the registered creators, whose result may be of another class; the Init step in
// CreateObject checks that.
std::unique_ptr<CSceneObject> CScene::NewImageObject(std::string_view ctype)
{
    return ctype.empty() ? std::make_unique<CImageObject>(this) : NewCustomObject(ctype);
}

std::unique_ptr<CSceneObject> CScene::NewGroupObject(std::string_view ctype)
{
    return ctype.empty() ? std::make_unique<CGroupObject>(this) : NewCustomObject(ctype);
}

std::unique_ptr<CSceneObject> CScene::NewAreaObject(std::string_view ctype)
{
    return ctype.empty() ? std::make_unique<CAreaObject>(this) : NewCustomObject(ctype);
}

std::unique_ptr<CSceneObject> CScene::NewClipObject(std::string_view ctype)
{
    return ctype.empty() ? std::make_unique<CClipObject>(this) : NewCustomObject(ctype);
}

std::unique_ptr<CSceneObject> CScene::NewVideoObject(std::string_view ctype)
{
    return ctype.empty() ? std::make_unique<CVideoObject>(this) : NewCustomObject(ctype);
}

// An unregistered ctype and one registered with an empty function both give null, which
// CreateObject reports as a ctype that no creator knows.
std::unique_ptr<CSceneObject> CScene::NewCustomObject(std::string_view ctype)
{
    const auto& creators = CustomObjectCreators();
    const auto creator = creators.find(ctype);
    return creator != creators.end() && creator->second ? creator->second(this) : nullptr;
}

// Replaces the hook for all scenes at once; an empty function switches the reports off, since
// OnClick tests the hook before use.
void CScene::SetWrongItemHook(WrongItemHook hook)
{
    GetWrongItemHook() = std::move(hook);
}

void CScene::OnEnter()
{
    // The count stops at 2, so it tells apart no visit, the first visit and any later one.
    // LoadState refuses larger values.
    if (m_Visits < 2)
        ++m_Visits;
    ForEachSceneVideo(m_Live, [](CVideoObject& video) { video.OnSceneEnter(); });
    if (m_Scripts)
        m_Scripts->OnSceneEvent(true);
}

// The scripts hear of the leaving whether or not the videos are stopped.
void CScene::OnLeave(bool stopVideos)
{
    if (stopVideos)
        ForEachSceneVideo(m_Live, [](CVideoObject& video) { video.OnSceneLeave(); });
    if (m_Scripts)
        m_Scripts->OnSceneEvent(false);
}

// Compares addresses only and never reads through the pointer, so a null or unknown object simply
// gives end(). Children of groups are not searched.
std::vector<std::unique_ptr<CSceneObject>>::iterator CScene::FindLive(const CSceneObject* object)
{
    return std::find_if(m_Live.begin(), m_Live.end(), [object](const auto& live) { return live.get() == object; });
}

// Moves the queued objects into the live list in the order they were queued, so an object added
// earlier in the batch can already serve as an anchor for a later one. A null or absent anchor
// puts the object at the end, below the rest. With A, B live, X after A gives A, X, B.
void CScene::ApplyInsertions()
{
    std::vector<Insertion> insertions;
    insertions.swap(m_Insertions);
    for (const Insertion& insertion : insertions)
    {
        // Ownership passes to a unique_ptr at once, so the object is freed should the insertion
        // throw.
        std::unique_ptr<CSceneObject> object(insertion.Object);
        auto anchor = insertion.Anchor ? FindLive(insertion.Anchor) : m_Live.end();
        // end() must not be stepped past, so After counts only for an anchor that was found.
        if (anchor != m_Live.end() && insertion.After)
            ++anchor;
        m_Live.insert(anchor, std::move(object));
    }
}

// Erasing destroys the object. A pointer that is not in the live list is ignored.
void CScene::ApplyRemovals()
{
    std::vector<CSceneObject*> removals;
    removals.swap(m_Removals);
    for (CSceneObject* object : removals)
    {
        const auto live = FindLive(object);
        if (live != m_Live.end())
            m_Live.erase(live);
    }
}

void CScene::Sort()
{
    // A loaded state mostly keeps the order it was saved in; a stable sort of a sorted array changes nothing, and
    // skipping it saves the sort's buffer for every scene of the level.
    if (!std::is_sorted(m_Live.begin(), m_Live.end(), IsDrawnAfter))
        std::stable_sort(m_Live.begin(), m_Live.end(), IsDrawnAfter);
}

void CScene::Update()
{
    // Insertions go before removals, so an anchor that is itself about to be removed still marks
    // the place for the new object.
    ApplyInsertions();
    ApplyRemovals();
    // Objects may ask for additions or removals while they update; with the list not empty these
    // only join the queues and take effect at the next Update.
    for (const auto& object : m_Live)
        object->Update();
    // Sorting comes after the updates so that depths changed by them count at once.
    if (m_SortWanted)
        Sort();
}

// Walks from the back of the list to its front, so the topmost object is painted last. The cheat
// markers follow and cover the objects.
void CScene::Draw(nf::graphics::CRenderer& renderer)
{
    for (auto object = m_Live.rbegin(); object != m_Live.rend(); ++object)
    {
        if ((*object)->IsVisible())
            (*object)->Render(renderer);
    }
    if (m_Scripts)
        m_Scripts->DrawCheats(renderer);
}

// Offers the click to the objects under the point from the top down, first to the object itself if
// clickable, then to the scripts, and stops at the first taker. Without scripts no object gets the
// click, not even a clickable one.
bool CScene::OnClick(const nf::Point& point, const char* item)
{
    if (!m_Scripts)
        return false;
    const char* held = item ? item : "";
    const WrongItemHook& hook = GetWrongItemHook();
    std::vector<std::string_view> wanted;
    // Index and size are read afresh on each pass, so no iterator is held across the calls into
    // objects and scripts.
    for (size_t index = 0; index < m_Live.size(); ++index)
    {
        CSceneObject& object = *m_Live[index];
        if (!object.HitTest(point))
            continue;
        // The scripts hear of hidden and inactive objects too, once their hit test accepts the point.
        if (object.IsClickable() && object.OnClick(point))
            return true;
        if (m_Scripts->OnClick(object, held))
            return true;
        // Reached when neither the object nor the scripts took the click. If an item is held, the
        // hook receives each item this object would have accepted. The walk then goes on, so
        // several objects under one point can report.
        if (*held != '\0' && hook)
        {
            wanted.clear();
            m_Scripts->CollectWantedItems(object, wanted);
            for (const std::string_view expected : wanted)
                hook(expected);
        }
    }
    return false;
}

bool CScene::OnCheatClick(const nf::Point& point)
{
    return m_Scripts && m_Scripts->OnCheatClick(point);
}

bool CScene::OnMouseMove(const nf::Point& point, const char* item)
{
    return m_Scripts && m_Scripts->OnMouseMove(point, item ? item : "");
}

// With repeated names the one nearest the front wins. Queued objects are not found until Update
// has made them live, and children of groups are not looked into.
CSceneObject* CScene::FindObject(const nf::Name& name) const
{
    for (const auto& object : m_Live)
    {
        if (object->HasName(name))
            return object.get();
    }
    return nullptr;
}

// Returns whether an object of the name and type is live. The out parameter is filled even on
// failure, with the level's fallback of the wanted type, or null if the scene has no level;
// callers must go by the return value to tell a real hit. A first match of another type counts as
// a miss, and later objects of the same name are not tried.
template <typename Object>
bool CScene::TryFind(const nf::Name& name, CSceneObject** object) const
{
    CSceneObject* found = FindObject(name);
    Object* typed = found ? dynamic_cast<Object*>(found) : nullptr;
    if (object)
    {
        const CFallbackObjects* fallbacks = GetLevelFallbacks(*this);
        Object* fallback = nullptr;
        if (fallbacks)
        {
            // The choice has to be made at compile time: in each instantiation the other branches
            // would assign a pointer of the wrong class to fallback.
            if constexpr (std::is_same_v<Object, CImageObject>)
                fallback = fallbacks->GetImage();
            else if constexpr (std::is_same_v<Object, CAreaObject>)
                fallback = fallbacks->GetArea();
            else if constexpr (std::is_same_v<Object, CClipObject>)
                fallback = fallbacks->GetClip();
            else if constexpr (std::is_same_v<Object, CVideoObject>)
                fallback = fallbacks->GetVideo();
            else
                fallback = fallbacks->GetGroup();
        }
        *object = typed ? static_cast<CSceneObject*>(typed) : fallback;
    }
    return typed;
}

// Like TryFind, but a miss also shows a message box. The caller gets the fallback and can carry
// on, though the result can still be null.
template <typename Object>
Object* CScene::FindTyped(const nf::Name& name, const char* kindWord) const
{
    CSceneObject* object = nullptr;
    if (!TryFind<Object>(name, &object))
        ShowMissingObjectBox(name, kindWord, m_Name.GetView());
    // The static cast holds because TryFind stores only a pointer of the wanted type, found or
    // fallback, or null.
    return static_cast<Object*>(object);
}

CImageObject* CScene::FindImage(const nf::Name& name) const
{
    return FindTyped<CImageObject>(name, "Image");
}

CAreaObject* CScene::FindArea(const nf::Name& name) const
{
    return FindTyped<CAreaObject>(name, "Area");
}

CGroupObject* CScene::FindGroup(const nf::Name& name) const
{
    return FindTyped<CGroupObject>(name, "Group");
}

CClipObject* CScene::FindClip(const nf::Name& name) const
{
    return FindTyped<CClipObject>(name, "Clip");
}

CVideoObject* CScene::FindVideo(const nf::Name& name) const
{
    return FindTyped<CVideoObject>(name, "Video");
}

bool CScene::TryFindImage(const nf::Name& name, CSceneObject** object) const
{
    return TryFind<CImageObject>(name, object);
}

bool CScene::TryFindArea(const nf::Name& name, CSceneObject** object) const
{
    return TryFind<CAreaObject>(name, object);
}

bool CScene::TryFindGroup(const nf::Name& name, CSceneObject** object) const
{
    return TryFind<CGroupObject>(name, object);
}

bool CScene::TryFindClip(const nf::Name& name, CSceneObject** object) const
{
    return TryFind<CClipObject>(name, object);
}

bool CScene::TryFindVideo(const nf::Name& name, CSceneObject** object) const
{
    return TryFind<CVideoObject>(name, object);
}

CSceneObject* CScene::FindHintObject(const char* item, bool thisSceneOnly) const
{
    return m_Scripts ? m_Scripts->FindHintObject(item ? item : "", thisSceneOnly) : nullptr;
}

// Without scripts the result is null and distance is not written.
CScene* CScene::FindHintScene(const char* item, int* distance) const
{
    return m_Scripts ? m_Scripts->FindHintScene(item ? item : "", distance) : nullptr;
}

int CScene::GetHoverObject(CSceneObject** object) const
{
    if (m_Scripts)
        return m_Scripts->GetHoverObject(object);
    // The out parameter is cleared here so that a caller does not read a stale pointer beside the
    // 0.
    if (object)
        *object = nullptr;
    return 0;
}

CScene* CScene::GetHoverScene() const
{
    return m_Scripts ? m_Scripts->GetHoverScene() : nullptr;
}

int CScene::GetActiveMinigameCount() const
{
    return m_Scripts ? m_Scripts->GetActiveMinigameCount() : 0;
}

void CScene::SetCheatsEnabled(bool enabled)
{
    if (m_Scripts)
        m_Scripts->SetCheatsEnabled(enabled);
}

// Guards ownership: an object queued or listed twice would be deleted twice.
bool CScene::IsKnown(const CSceneObject* object)
{
    return FindLive(object) != m_Live.end() ||
           std::any_of(m_Insertions.begin(), m_Insertions.end(),
                       [object](const Insertion& insertion) { return insertion.Object == object; });
}

// Takes ownership of the object, placing it above the current front; null and already known
// objects are ignored. Since the anchor is the front at the time of the call, adding X and then Y
// to a list holding A gives X, Y, A. An empty list has no front to anchor to, so there the object
// goes live at once.
void CScene::AddObject(CSceneObject* object)
{
    if (!object || IsKnown(object))
        return;
    if (m_Live.empty())
        m_Live.emplace_back(object);
    else
        m_Insertions.push_back({object, m_Live.front().get(), false});
}

// Takes ownership unless the object is null or known. The anchor is looked up only when the queue
// is applied, so it may itself still be queued now. The object's depth is not changed, so a later
// sort can move it elsewhere.
void CScene::InsertObjectBefore(CSceneObject* object, CSceneObject* anchor)
{
    if (object && !IsKnown(object))
        m_Insertions.push_back({object, anchor, false});
}

void CScene::InsertObjectAfter(CSceneObject* object, CSceneObject* anchor)
{
    if (object && !IsKnown(object))
        m_Insertions.push_back({object, anchor, true});
}

// A live object is only marked and stays in the list until the next Update. One still waiting for
// insertion is destroyed right here, so the caller's pointer is dead on return.
void CScene::RemoveObject(CSceneObject* object)
{
    if (!object)
        return;
    if (FindLive(object) == m_Live.end())
    {
        const auto queued = std::find_if(m_Insertions.begin(), m_Insertions.end(),
                                         [object](const Insertion& insertion) { return insertion.Object == object; });
        if (queued != m_Insertions.end())
        {
            delete queued->Object;
            m_Insertions.erase(queued);
            return;
        }
    }
    // Repeated requests are kept as one, so the object's address appears once in the queue.
    if (std::find(m_Removals.begin(), m_Removals.end(), object) == m_Removals.end())
        m_Removals.push_back(object);
}

// Copies the prototype, not the live object, so changes made to the scene since Init do not show
// in the result. The caller owns the clone, and it is not part of the scene until added.
std::unique_ptr<CSceneObject> CScene::CloneObjectByName(const nf::Name& name) const
{
    for (const auto& prototype : m_Prototypes)
    {
        if (prototype->HasName(name))
            return prototype->Clone();
    }
    return nullptr;
}

// Writes the count and the visits, then a guid and depth per object, then the object states. The
// states carry no guid at this level, so they are matched by list order alone.
void CScene::SaveState(CBinaryWriter& writer)
{
    writer.WriteInt(static_cast<int32_t>(m_Live.size()));
    writer.WriteInt(static_cast<int32_t>(m_Visits));
    // A pending sort is done first because LoadState sorts by the saved depths and expects the
    // states in that order.
    if (m_SortWanted)
        Sort();
    for (const auto& object : m_Live)
    {
        writer.WriteUInt64(object->GetGuid());
        writer.WriteFloat(object->GetDepth());
    }
    for (const auto& object : m_Live)
        object->SaveState(writer);
}

// Returns false on a failed read or values that do not fit the scene. Nothing is rolled back:
// visits, depths or some objects may already have taken the loaded values.
bool CScene::LoadState(CBinaryReader& reader)
{
    const auto count = static_cast<uint32_t>(reader.ReadInt());
    const auto visits = static_cast<uint32_t>(reader.ReadInt());
    if (reader.HasFailed() || visits > 2)
        return false;
    m_Visits = visits;
    // Checked before the count is used to reserve memory. A negative count has become a huge
    // unsigned one and fails here as well.
    if (count != m_Live.size())
        return false;
    // The saved depths sorted by guid, and for a repeated guid by where it was saved, so that the later one wins.
    // Kept from scene to scene: a level loads thousands of them.
    thread_local std::vector<SavedDepth> depths;
    depths.clear();
    depths.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
    {
        const uint64_t guid = reader.ReadUInt64();
        const float depth = reader.ReadFloat();
        if (reader.HasFailed() || !std::isfinite(depth))
            return false;
        depths.push_back({guid, index, depth});
    }
    std::sort(depths.begin(), depths.end());
    for (const auto& object : m_Live)
    {
        const uint64_t guid = object->GetGuid();
        // upper_bound gives the place after the last entry of the guid, so the entry before it is
        // the one saved last. For guid 7 saved with depth -1 and later with 2, the object gets 2.
        // A guid that was not saved gets depth 0.
        const auto after =
            std::upper_bound(depths.begin(), depths.end(), guid,
                             [](uint64_t wanted, const SavedDepth& saved) { return wanted < saved.Guid; });
        object->SetDepth(after != depths.begin() && std::prev(after)->Guid == guid ? std::prev(after)->Depth : 0.0f);
    }
    // Needed whatever m_SortWanted says, since the states below are read in the order this sort
    // produces.
    Sort();
    for (const auto& object : m_Live)
    {
        if (!object->LoadState(reader))
            return false;
    }
    return true;
}

uint32_t CScene::GetSaveSize() const
{
    // Must match SaveState: 8 bytes for the two integers, then 12 per object for guid and depth,
    // plus its state. Two objects with 5-byte states give 8 + 2 * 17 = 42.
    uint32_t size = 8;
    for (const auto& object : m_Live)
        size += 12 + object->GetStateSize();
    return size;
}

} // namespace qe
