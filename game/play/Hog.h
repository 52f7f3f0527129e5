#pragma once

#include "engine/core/Geometry.h"
#include "game/play/HogLogic.h"
#include "game/play/Minigame.h"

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
