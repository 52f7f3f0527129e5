#pragma once

#include "quest/SceneObject.h"

#include <vector>

namespace qe
{

class CAreaObject;
class CClipObject;
class CFallbackObjects;
class CGroupObject;
class CImageObject;
class CLevel;
class CSceneScripts;
class CBinaryReader;
class CBinaryWriter;
class CVideoObject;

/// One scene of a level with its objects. The live objects are shown, clicked and saved, front first; the prototypes
/// are one untouched object per top-level record. Objects animate only while a view shows the scene.
class CScene
{
public:
    /// Called with the item that an active action block of a clicked object waits for, when another one is held.
    using WrongItemHook = std::function<void(std::string_view expectedItem)>;

    CScene() = default;
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;
    ~CScene();

    /// Copies the record's fields and creates its objects, the live ones at depths -1, -2, ... in record order.
    /// Nothing for a null level.
    void Init(const QuestSceneView& record, CLevel* level);
    /// The scripts stay the runtime's.
    void SetScripts(CSceneScripts* scripts) { m_Scripts = scripts; }
    CSceneScripts* GetScripts() const { return m_Scripts; }

    const nf::Name& GetName() const { return m_Name; }
    uint64_t GetGuid() const { return m_Guid; }
    nf::Point GetSize() const { return m_Size; }
    nf::Rect GetWorkArea() const { return m_WorkArea; }
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint32_t mask) const { return (m_Flags & mask) != 0; }
    CLevel* GetLevel() const { return m_Level; }
    /// 0 never shown, 1 once, 2 more often.
    uint32_t GetVisits() const { return m_Visits; }

    void OnEnter();
    void OnLeave(bool stopVideos);
    /// Applies the queued insertions and removals, updates every live object and sorts them when asked to.
    void Update();
    /// The visible live objects from the back to the front, then the cheat markers.
    void Draw(nf::graphics::CRenderer& renderer);

    /// A click in scene coordinates: every object under the point, front to back, until its own hook or the scripts
    /// take it. False without scripts. The held item is "" when none is.
    bool OnClick(const nf::Point& point, const char* item);
    bool OnCheatClick(const nf::Point& point);
    /// True when the pointer is over a cheat marker; false without scripts.
    bool OnMouseMove(const nf::Point& point, const char* item);

    /// The first live object of that name, front to back.
    CSceneObject* FindObject(const nf::Name& name) const;
    /// These show the "Error" box and give the level's fallback object when the name is missing or of another kind.
    CImageObject* FindImage(const nf::Name& name) const;
    CAreaObject* FindArea(const nf::Name& name) const;
    CGroupObject* FindGroup(const nf::Name& name) const;
    CClipObject* FindClip(const nf::Name& name) const;
    CVideoObject* FindVideo(const nf::Name& name) const;
    /// Quiet forms: false, with the fallback object, when the name is missing or of another kind.
    bool TryFindImage(const nf::Name& name, CSceneObject** object) const;
    bool TryFindArea(const nf::Name& name, CSceneObject** object) const;
    bool TryFindGroup(const nf::Name& name, CSceneObject** object) const;
    bool TryFindClip(const nf::Name& name, CSceneObject** object) const;
    bool TryFindVideo(const nf::Name& name, CSceneObject** object) const;

    CSceneObject* FindHintObject(const char* item, bool thisSceneOnly) const;
    CScene* FindHintScene(const char* item, int* distance) const;
    int GetHoverObject(CSceneObject** object) const;
    CScene* GetHoverScene() const;
    int GetActiveMinigameCount() const;
    void SetCheatsEnabled(bool enabled);

    /// The object for the record under the cursor, which moves past the record (with its children); null for a record
    /// that makes no object. `depth` is the nesting depth of the record: 1 for a scene's own objects.
    std::unique_ptr<CSceneObject> CreateObject(QuestObjectView& cursor, int depth = 1);
    /// A new default object of each kind for an empty ctype, else what the custom creator of the ctype makes.
    std::unique_ptr<CSceneObject> NewImageObject(std::string_view ctype);
    std::unique_ptr<CSceneObject> NewGroupObject(std::string_view ctype);
    std::unique_ptr<CSceneObject> NewAreaObject(std::string_view ctype);
    std::unique_ptr<CSceneObject> NewClipObject(std::string_view ctype);
    std::unique_ptr<CSceneObject> NewVideoObject(std::string_view ctype);
    /// Null for a ctype that no creator knows.
    std::unique_ptr<CSceneObject> NewCustomObject(std::string_view ctype);

    /// Process-wide; unset unless set here.
    static void SetWrongItemHook(WrongItemHook hook);

    /// The scene owns the object from now on. Placed at once into an empty scene, else queued before the front-most.
    void AddObject(CSceneObject* object);
    /// Queued; `anchor` not live puts the object at the back. An object that the scene holds already is ignored.
    void InsertObjectBefore(CSceneObject* object, CSceneObject* anchor);
    void InsertObjectAfter(CSceneObject* object, CSceneObject* anchor);
    /// Cancels and deletes a queued insertion, or queues a live object's removal.
    void RemoveObject(CSceneObject* object);
    void SetSortWanted(bool wanted) { m_SortWanted = wanted; }

    /// The live count, the visits, every live object's guid and depth front to back, then their states.
    void SaveState(CBinaryWriter& writer);
    /// False for another count, visits above 2, a depth that is not finite, or an object state that does not match;
    /// what was read before stays applied.
    bool LoadState(CBinaryReader& reader);
    uint32_t GetSaveSize() const;
    /// A new clone of the prototype of that name; null when there is none.
    std::unique_ptr<CSceneObject> CloneObjectByName(const nf::Name& name) const;

    const std::vector<std::unique_ptr<CSceneObject>>& GetObjects() const { return m_Live; }
    const std::vector<std::unique_ptr<CSceneObject>>& GetPrototypes() const { return m_Prototypes; }

private:
    struct Insertion
    {
        CSceneObject* Object;
        CSceneObject* Anchor;
        bool After;
    };

    template <typename Object>
    bool TryFind(const nf::Name& name, CSceneObject** object) const;
    template <typename Object>
    Object* FindTyped(const nf::Name& name, const char* kindWord) const;

    /// Live or queued for insertion: the scene owns it already.
    bool IsKnown(const CSceneObject* object);
    std::vector<std::unique_ptr<CSceneObject>>::iterator FindLive(const CSceneObject* object);
    void ApplyInsertions();
    void ApplyRemovals();
    void Sort();

    nf::Name m_Name;
    uint64_t m_Guid = 0;
    nf::Point m_Size;
    nf::Rect m_WorkArea;
    uint32_t m_Flags = 0;
    std::vector<std::unique_ptr<CSceneObject>> m_Live;
    std::vector<std::unique_ptr<CSceneObject>> m_Prototypes;
    uint32_t m_Visits = 0;
    CSceneScripts* m_Scripts = nullptr;
    CLevel* m_Level = nullptr;
    bool m_SortWanted = false;
    std::vector<Insertion> m_Insertions;
    std::vector<CSceneObject*> m_Removals;
};

/// The "Error" box of a typed lookup that found nothing of its kind, in a scene or a group.
void ShowMissingObjectBox(const nf::Name& name, const char* kindWord, std::string_view owner);
/// Null for a scene of no level.
const CFallbackObjects* GetLevelFallbacks(const CScene& scene);

} // namespace qe
