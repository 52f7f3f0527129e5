#pragma once

#include "engine/anim/Clip.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Geometry.h"
#include "game/play/Minigame.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nf::graphics
{
class CFont;
class CTextureHandle;
} // namespace nf::graphics

namespace qe
{
class CSceneObject;
}

namespace game
{

/// What a hidden-object scene asks of the in-game screen around it; the minigame manager connects the scene to it.
/// A scene that no manager took logs each call and does nothing.
class IHogScreen
{
public:
    /// `CGameScreen::PushScreenState`, with the state `ScreenState::Hog`.
    virtual int PushScreenState(int state) = 0;
    virtual void PopScreenState() = 0;
    /// While locked, the screen lets no click through to anything else.
    virtual void SetHogLocked(bool locked) = 0;
    /// `CInventory::AddItem` without the fly effect.
    virtual void AddInventoryItem(qe::CSceneObject* item) = 0;
    /// `CSceneStack::OpenSceneByName`.
    virtual void OpenSceneByName(std::string_view name) = 0;

protected:
    ~IHogScreen() = default;
};

class CHog;

/// Five misses in a row, each at most 500 ms after the previous one, lock the mouse for five seconds.
class CHogPunishment
{
public:
    static constexpr int kMisses = 5;
    static constexpr int32_t kMissWindow = 500;
    static constexpr int32_t kLockTime = 5000;

    explicit CHogPunishment(CHog& owner);

    void Init();
    /// A wrong click at `point`, now.
    void Miss(const nf::Point& point);
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    void Reset();
    void MoveTo(const nf::Point& point);

    bool IsLocked() const { return m_Locked; }
    bool IsDrawing() const { return m_Drawing; }
    int32_t GetMissCount() const { return m_MissCount; }

private:
    CHog& m_Owner;
    nf::misc::CParticleEmitter m_Effect;
    bool m_Drawing = false;
    int32_t m_LockStart = 0;
    int32_t m_LastMiss = 0;
    int32_t m_MissCount = 0;
    bool m_Locked = false;
    /// The drawn cursors were switched on for the lock, and go off with it.
    bool m_ForcedCursors = false;
};

/// The banner over the scene once everything is found, with the button that takes the extra items.
class CHogResultBanner
{
public:
    void Init(CHog* owner);
    void Draw(nf::graphics::CRenderer& renderer, int alpha);
    /// Where the pointer would hover the button: its x shifted by a quarter of the button image's width.
    bool HitButton(const nf::Point& point) const;

    nf::Point GetPosition() const { return m_Position; }
    const nf::Rect& GetButtonRect() const { return m_ButtonRect; }
    int32_t GetHover() const { return m_Hover; }
    void SetHover(int32_t hover) { m_Hover = hover; }
    const nf::graphics::CTextureHandle* GetBackground() const { return m_Background; }

private:
    std::u16string m_Text;
    nf::graphics::CTextureHandle* m_Background = nullptr;
    nf::graphics::CTextureHandle* m_Button = nullptr;
    nf::Point m_Position;
    nf::Rect m_ButtonRect;
    int32_t m_Hover = 0;
    CHog* m_Owner = nullptr;
};

/// The finding: the listed objects, their names in the panel, the flight of a found object, the banner and the
/// completion.
class CHogLogic
{
public:
    static constexpr int kItems = 12;
    static constexpr int32_t kFlightTime = 1000;
    static constexpr int32_t kCompletionTime = 1000;
    static constexpr int kMaxExtraItems = 2;

    struct Item
    {
        bool Found = false;
        std::u16string Text;
        qe::CSceneObject* Object = nullptr;
    };

    explicit CHogLogic(CHog& owner);

    /// Everything idle, the effects and the back arrow loaded.
    void Reset();
    /// The first twelve top-level objects of the scene whose names hold the prefix and no "*"; the rest is logged.
    void CollectItems(qe::CScene& scene, int32_t index);
    void AddExtraItem(qe::CSceneObject* item);
    /// The banner and the extra items' places; after the items and the extra items.
    void SetUpBanner();

    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    bool OnClick(const nf::Point& point);
    void OnMouseMove(const nf::Point& point);

    /// After a load: the found count recounted, the found names struck and their objects hidden.
    void ApplyLoadedFlags();

    bool IsFinished() const { return m_Finished; }
    bool IsResultShown() const { return m_ResultShown; }
    void SetResultShown(bool shown) { m_ResultShown = shown; }
    bool IsCompleting() const { return m_CompletionStart >= 0; }
    bool IsFlying() const { return m_FlyStart >= 0; }
    bool IsBackArrowShown() const { return m_BackArrowShown; }
    int GetItemCount() const { return m_ItemCount; }
    int GetFoundCount() const { return m_FoundCount; }
    bool AllFound() const { return m_ItemCount > 0 && m_FoundCount >= m_ItemCount; }
    Item& GetItem(int index) { return m_Items[static_cast<size_t>(index)]; }
    const Item& GetItem(int index) const { return m_Items[static_cast<size_t>(index)]; }
    int GetExtraItemCount() const { return m_ExtraCount; }
    nf::Point GetExtraItemPoint(int index) const { return m_ExtraCurrent[static_cast<size_t>(index)]; }
    CHogResultBanner& GetBanner() { return m_Banner; }
    CHogPunishment& GetPunishment() { return m_Punishment; }

    /// Where the flown object is drawn now, its angle and its alpha 0..255.
    nf::Vector2 GetFlightPoint() const;
    float GetFlightAngle() const;
    float GetFlightAlpha() const;
    int GetFlyingIndex() const { return m_FlyingIndex; }

    /// Where item i's name is centred horizontally, and its top.
    static nf::Point GetNamePosition(int index);
    /// The colour of item i's name.
    nf::Color GetNameColor(int index) const;
    /// The point that an object flies from.
    static nf::Vector2 GetObjectCentre(qe::CSceneObject* object);
    /// The object that a click or the hint goes for: for a group, its child "object".
    static qe::CSceneObject* GetTarget(qe::CSceneObject* object);

private:
    bool HitsItem(const Item& item, const nf::Point& point) const;
    void Find(int index, const nf::Point& point);
    void UpdateFlight(int32_t now);
    void UpdateCompletion(int32_t now);
    void EndFlight();
    void DrawNames(nf::graphics::CRenderer& renderer);
    void DrawFlyingImage(nf::graphics::CRenderer& renderer);
    void DrawExtraItems(nf::graphics::CRenderer& renderer, int alpha);
    int32_t NameWidth(int index) const;

    CHog& m_Owner;
    bool m_Finished = false;
    bool m_ResultShown = false;
    std::array<Item, kItems> m_Items{};
    int m_ItemCount = 0;
    int32_t m_CompletionStart = -1;
    nf::graphics::CTextureHandle* m_FlyingImage = nullptr;
    qe::CSceneObject* m_FlyingObject = nullptr;
    int32_t m_FlyStart = -1;
    nf::Vector2 m_FlyFrom;
    nf::Vector2 m_FlyTo;
    /// Of the flight.
    float m_Progress = 0;
    /// Of the completion, apart from the flight's: the banner's button may be pressed while the last find flies.
    float m_CompletionProgress = 0;
    int m_FlyingIndex = -1;
    int m_FoundCount = 0;
    std::array<nf::misc::CClip, kItems> m_Strikes;
    nf::misc::CClip m_BackArrow;
    bool m_BackArrowShown = false;
    std::array<nf::Point, kMaxExtraItems> m_ExtraStart{};
    std::array<nf::Point, kMaxExtraItems> m_ExtraCurrent{};
    std::array<qe::CSceneObject*, kMaxExtraItems> m_ExtraItems{};
    std::array<nf::graphics::CTextureHandle*, kMaxExtraItems> m_ExtraImages{};
    nf::misc::CParticleEmitter m_FindEffect;
    bool m_FindEffectRunning = false;
    int m_ExtraCount = 0;
    CHogResultBanner m_Banner;
    CHogPunishment m_Punishment;
};

/// A main scene in which twelve listed objects are to be found; the block "hog".
class CHog final : public CMinigame
{
public:
    static constexpr std::string_view kTag = "Hog";
    static constexpr int32_t kVersion = 4;
    static constexpr uint32_t kRecordSize = 152;
    static constexpr int kPanelStripInset = 5;
    static constexpr int kPanelStripHeight = 35;

    CHog();

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view item) override;
    /// A hidden-object scene cannot be skipped.
    void Skip() override {}

    void Activate(qe::CSceneView& view) override;
    void Deactivate() override {}
    void Update() override { m_Logic.Update(); }
    void Draw(nf::graphics::CRenderer& renderer) override;
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    void UpdateLayout() override;
    void SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader) override;

    /// Back to the previous scene, popping the screen's state when asked.
    void Leave(bool pop);

    CHogLogic& GetLogic() { return m_Logic; }
    const nf::Rect& GetLeaveStrip() const { return m_LeaveStrip; }
    nf::Point GetScreenSize() const { return m_ScreenSize; }
    nf::graphics::CFont* GetItemFont() const { return m_ItemFont; }
    nf::graphics::CFont* GetBannerFont() const { return m_BannerFont; }
    qe::CSceneObject* GetLeaveArea() const { return m_LeaveArea; }
    qe::CScene* GetPreviousScene() const { return m_PreviousScene; }
    int32_t GetIndex() const { return m_Index; }
    /// The screen it was connected to; null while no manager took it.
    IHogScreen* GetScreen() const;
    /// A declared sound in the "sound" group.
    void PlaySound(std::string_view id) const;

    /// The string-table text of an object's hint read as a number, or "<empty_label>".
    static std::u16string GetHintText(const qe::CSceneObject* object);

private:
    CHogLogic m_Logic;
    qe::CSceneView* m_View = nullptr;
    nf::Point m_ScreenSize{1024, 768};
    qe::CScene* m_PreviousScene = nullptr;
    qe::CSceneObject* m_LeaveArea = nullptr;
    int32_t m_Index = 0;
    nf::graphics::CTextureHandle* m_Panel = nullptr;
    nf::graphics::CFont* m_ItemFont = nullptr;
    nf::graphics::CFont* m_BannerFont = nullptr;
    nf::Rect m_LeaveStrip;
};

/// Gives the block name "hog" its class; before `RegisterGameMinigames`.
void RegisterHog();

} // namespace game
