#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"
#include "quest/SceneView.h"

#include <array>
#include <string_view>

namespace nf::graphics
{
class CTextureHandle;
}

namespace qe
{
class CLevel;
}

namespace game
{

/// What the scene stack tells its game window.
class ISceneStackOwner
{
public:
    /// After every opening or closing that changed the top view.
    virtual void OnSceneChanged() = 0;
    /// A miniscene was closed: by its close button, by a click outside its frame or by name.
    virtual void OnMinisceneClosed(std::string_view name) = 0;
    /// A miniscene view was emptied; the hint's target may have gone with it.
    virtual void OnViewRemoved() = 0;

protected:
    ~ISceneStackOwner() = default;
};

/// The framed view of one miniscene, centred above the HUD's strip, with a close button.
class CMinisceneView final : public qe::CSceneView
{
public:
    enum ButtonState : int32_t
    {
        ButtonNormal = 0,
        ButtonHovered = 1,
        ButtonPressed = 2,
    };

    CMinisceneView();
    ~CMinisceneView() override;

    void Draw(nf::graphics::CRenderer& renderer) override;
    nf::Vector2 SceneToScreen(const nf::Vector2& point) const override;
    nf::Vector2 ScreenToScene(const nf::Vector2& point) const override;
    /// Plays "click" each time, also for null; lays the view out for a scene, and empties the rectangles without.
    void SetScene(qe::CScene* scene) override;

    /// The frame, nine-sliced over its rectangle, and the close button of the current state.
    void DrawFrame(nf::graphics::CRenderer& renderer);
    void Relayout();
    void UpdateLayout();
    /// Taken on the close button and outside the frame: the view wants to close.
    bool OnClick(const nf::Point& point);
    bool OnMouseMove(const nf::Point& point);
    /// The scene is drawn without dimming, frame and close button.
    bool HasNoBackdrop() const;

    int32_t GetButtonState() const { return m_ButtonState; }
    const nf::Rect& GetSceneRect() const { return m_SceneRect; }
    const nf::Rect& GetFrameRect() const { return m_FrameRect; }
    const nf::Rect& GetCloseButtonRect() const { return m_CloseButtonRect; }

private:
    int32_t m_ButtonState = ButtonNormal;
    float m_ViewScale = 1;
    nf::graphics::CTextureHandle* m_FrameImage = nullptr;
    std::array<nf::graphics::CTextureHandle*, 3> m_CloseButtonImages{};
    nf::Rect m_SceneRect;
    nf::Rect m_FrameRect;
    nf::Rect m_CloseButtonRect;
};

/// The main scene view under up to five miniscene views; only the top view gets input.
class CSceneStack final : public ISceneStack
{
public:
    static constexpr uint32_t kMaxMiniscenes = 5;

    CSceneStack();
    CSceneStack(const CSceneStack&) = delete;
    CSceneStack& operator=(const CSceneStack&) = delete;

    void SetLevel(qe::CLevel* level, ISceneStackOwner* owner);
    qe::CLevel* GetLevel() const { return m_Level; }

    /// "Scene not found: '%s'." for a name that the level does not have.
    void OpenSceneByName(std::string_view name);
    /// A main scene replaces the main view's and empties every miniscene view; a miniscene goes on top, unless five
    /// are open already. The same miniscene may take two slots.
    void OpenScene(qe::CScene* scene);
    void CloseSceneByName(std::string_view name);
    /// Closes the lowest view that shows the miniscene; a main scene cannot be closed.
    void CloseScene(qe::CScene* scene) override;
    /// Empties a miniscene view; the views above it move down.
    void RemoveView(uint32_t index);
    /// Every view lets go of its scene without the scenes' hooks, before their level goes.
    void DropScenes();

    qe::CSceneView& GetTopView();
    qe::CSceneView* FindTopView() override { return &GetTopView(); }
    qe::CSceneView& GetMainView() { return m_MainView; }
    CMinisceneView& GetMinisceneView(uint32_t index) { return m_Miniscenes[index]; }
    uint32_t GetMinisceneCount() const { return m_Count; }

    /// The main view when a miniscene is open, then the top view.
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    bool OnClick(const nf::Point& point, const char* item);
    bool OnMouseMove(const nf::Point& point, const char* item);
    void Relayout();
    static nf::Point ViewToScene(const nf::Point& point, const qe::CSceneView& view);

private:
    bool IsLevelBusy() const;
    void NotifyChanged();

    qe::CLevel* m_Level = nullptr;
    ISceneStackOwner* m_Owner = nullptr;
    qe::CSceneView m_MainView;
    std::array<CMinisceneView, kMaxMiniscenes> m_Miniscenes;
    uint32_t m_Count = 0;
};

/// The logical screen's size: the renderer's, or 1024 x 768 without one.
nf::Point GetLogicalScreenSize();

} // namespace game
