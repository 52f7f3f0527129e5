#pragma once

#include "engine/core/Geometry.h"

namespace nf::graphics
{
class CRenderer;
}

namespace qe
{

class CScene;

/// Shows one scene in a rectangle of the screen: scene points map to the screen by a scale and an offset. Scenes are
/// updated only through views, and learn from them when they start and stop being shown.
class CSceneView
{
public:
    enum FitMode : int
    {
        FitStretch = 0,  ///< The whole scene over the whole view.
        FitWorkArea = 1, ///< The scene's aspect kept, and its work area in view.
    };

    CSceneView() = default;
    CSceneView(const CSceneView&) = delete;
    CSceneView& operator=(const CSceneView&) = delete;
    virtual ~CSceneView() = default;

    /// Without a transform at scale 1 and offset 0.
    virtual void Draw(nf::graphics::CRenderer& renderer);
    virtual void Update();
    virtual nf::Vector2 SceneToScreen(const nf::Vector2& point) const;
    virtual nf::Vector2 ScreenToScene(const nf::Vector2& point) const;
    /// Leaves the scene shown (stopping its videos unless the new one is a miniscene), enters the new one and refits.
    /// Setting the scene shown leaves it and enters it again.
    virtual void SetScene(CScene* scene);

    CScene* GetScene() const { return m_Scene; }
    /// Without the scenes' hooks and without refitting.
    void SetSceneDirect(CScene* scene) { m_Scene = scene; }
    /// Takes the other view's scene, size, scale, offset and fit mode, without the scenes' hooks.
    void CopyFields(const CSceneView& other)
    {
        m_Scene = other.m_Scene;
        m_ViewWidth = other.m_ViewWidth;
        m_ViewHeight = other.m_ViewHeight;
        m_Scale = other.m_Scale;
        m_Offset = other.m_Offset;
        m_FitMode = other.m_FitMode;
    }
    void SetViewSize(int width, int height);
    nf::Point GetViewSize() const { return {m_ViewWidth, m_ViewHeight}; }
    void SetFitMode(int mode);
    int GetFitMode() const { return m_FitMode; }
    nf::Vector2 GetScale() const { return m_Scale; }
    nf::Point GetOffset() const { return m_Offset; }

    /// Recomputes scale and offset for the scene, the view size and the mode. A scene or view of no area leaves them
    /// as they are.
    void UpdateFit();

private:
    CScene* m_Scene = nullptr;
    int m_ViewWidth = 0;
    int m_ViewHeight = 0;
    nf::Vector2 m_Scale{1, 1};
    nf::Point m_Offset;
    int m_FitMode = FitStretch;
};

} // namespace qe
