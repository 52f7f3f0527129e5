#pragma once

#include "engine/anim/Clip.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/play/HogPunishment.h"
#include "game/play/HogResultBanner.h"

#include <array>
#include <cstdint>
#include <string>

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CHog;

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

} // namespace game
