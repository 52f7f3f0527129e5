#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"
#include "quest/Minigame.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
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
class CLevel;
class CScene;
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

class IHogScreen;
class IScreenAudio;
class ITutorial;

/// The parts of the game in progress that a minigame may use. The minigame manager is made with them and gives them
/// to every minigame it takes, before the minigame's `Init`; they outlive the minigames.
struct MinigameLinks
{
    IHogScreen& Screen;
    ITutorial& Tutorial;
    IScreenAudio& Audio;
};

/// A minigame as the game window drives it over its scene: shown while its scene is on top, updated, drawn and given
/// input every frame, and saved with the game.
class CMinigame : public qe::CMinigameBase
{
public:
    /// Its scene is now shown in this view.
    virtual void Activate(qe::CSceneView& view) = 0;
    /// Its scene is no longer on top.
    virtual void Deactivate() = 0;
    /// Once per frame while active.
    virtual void Update() = 0;
    /// Over the scene, after the scene stack.
    virtual void Draw(nf::graphics::CRenderer& renderer) = 0;
    /// A left click in logical-screen coordinates, as the game window received it; true consumes it.
    virtual bool OnClick(const nf::Point& point) = 0;
    virtual bool OnMouseMove(const nf::Point& point) = 0;
    /// Right after `Activate`.
    virtual void UpdateLayout() = 0;
    /// Appends its record; a minigame without state writes nothing.
    virtual void SaveState(qe::CBinaryWriter& writer) = 0;
    /// False when the record is not this minigame's.
    virtual bool LoadState(qe::CBinaryReader& reader) = 0;

    /// Called by the manager that takes it, before `Init`.
    void Connect(const MinigameLinks& links) { m_Links = &links; }

protected:
    /// Null until a manager took it.
    const MinigameLinks* GetLinks() const { return m_Links; }

    // A scene object that the minigame needs but its scene lacks is null, logged once here when it is looked up; every
    // use skips it, so a missing object is never hit and never shown. Where a puzzle's state lives in an object (a
    // hand's angle, a cap's slot), the minigame keeps that state itself rather than lose it with the object.

    /// The object of exactly that name in its scene.
    qe::CSceneObject* FindSceneObject(std::string_view name) const;
    /// The child of that name of the scene's group object `group`; null also when there is no such group.
    qe::CSceneObject* FindSceneChild(std::string_view group, std::string_view child) const;
    /// The scene's objects in their order, for a minigame that takes them by position; none when the scene holds
    /// fewer than `needed`, and the minigame's puzzle then takes no clicks (its skip button still does).
    std::span<const std::unique_ptr<qe::CSceneObject>> GetSceneObjects(size_t needed) const;

private:
    const MinigameLinks* m_Links = nullptr;
};

// The records that minigames save: a 96-byte tag name, a 32-bit check value, then the data.

void WriteRecordHeader(qe::CBinaryWriter& writer, std::string_view tag, int32_t check);
/// False for another tag or check value, or when the bytes run out.
bool ReadRecordHeader(qe::CBinaryReader& reader, std::string_view tag, int32_t check);

// The block arguments of a minigame.

/// The index of the first key that the argument's name contains, or -1.
int MatchArgumentKey(std::string_view name, std::initializer_list<std::string_view> keys);
/// The block's arguments as name and value, in their order.
std::vector<std::pair<std::string_view, std::string_view>> GetMinigameArguments(const qe::CMinigameBase& minigame);
/// A base-10 integer; a malformed text is 0.
int32_t ParseIntArgument(std::string_view value);
float ParseFloatArgument(std::string_view value);

/// Owns every minigame of the current level and drives those whose scene is on top of the scene stack. Its records
/// are the saved game's minigame part.
class CMinigameManager final : public IMinigameManager
{
public:
    static constexpr uint32_t kMaxMinigames = 30;
    static constexpr uint32_t kMaxActive = 5;
    static constexpr uint32_t kStateSize = 7684;

    /// Takes every minigame the registry makes from now on, and connects it to `links`.
    explicit CMinigameManager(const MinigameLinks& links);
    /// Deletes every minigame, and lets go of the registry unless a newer manager took it.
    ~CMinigameManager() override;
    CMinigameManager(const CMinigameManager&) = delete;
    CMinigameManager& operator=(const CMinigameManager&) = delete;

    /// Appended while fewer than 30 are held. Another one is kept aside, never driven or saved, and deleted at
    /// `Clear` or with the manager.
    void Add(qe::CMinigameBase* minigame);
    /// Before a level is loaded: deletes every minigame.
    void Clear() override;

    /// After every change of the scene stack, with its top view: the minigames of that scene become the active
    /// ones, at most five in creation order.
    void OnSceneOpened(qe::CSceneView& view) override;
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override;
    /// Offered to the active minigames in order until one consumes it.
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    /// Deletes the minigames whose block is done.
    void RemoveFinished() override;
    void UpdateLayoutAll();

    bool IsActiveMinigameScene(const qe::CScene* scene) const override;
    bool AnyActiveInMainScene() const;
    /// The name of the active minigame last offered a click; empty at first.
    std::string_view GetLastClickedName() const override { return m_LastClickedName; }

    uint32_t GetStateSize() const override { return kStateSize; }
    /// A u32 count, then each minigame's record in creation order; false when the records did not fit.
    bool SaveState(qe::CBinaryWriter& writer) override;
    /// False for another count or a record that its minigame refuses.
    bool LoadState(qe::CBinaryReader& reader);
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& /*level*/) override
    {
        return LoadState(reader) && !reader.HasFailed();
    }
    /// The minigames that the refused level's scripts made point into that level: they go before it does.
    void DiscardLoadedState() override { Clear(); }

    uint32_t GetCount() const { return m_Count; }
    CMinigame* GetMinigame(uint32_t index) const { return index < m_Count ? m_Minigames[index] : nullptr; }
    uint32_t GetActiveCount() const { return m_ActiveCount; }
    CMinigame* GetActive(uint32_t index) const { return index < m_ActiveCount ? m_Active[index] : nullptr; }
    bool IsActive(const CMinigame* minigame) const;

private:
    static void OnCreated(std::string_view name, qe::CMinigameBase* minigame, void* userData);
    void RemoveActive(const CMinigame* minigame);

    MinigameLinks m_Links;
    std::string m_LastClickedName;
    std::array<CMinigame*, kMaxMinigames> m_Minigames{};
    uint32_t m_Count = 0;
    std::array<CMinigame*, kMaxActive> m_Active{};
    uint32_t m_ActiveCount = 0;
    /// Made by the registry but not held: beyond the 30, or not a game minigame.
    std::vector<std::unique_ptr<qe::CMinigameBase>> m_Aside;
};

} // namespace game
