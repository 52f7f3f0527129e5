/*
 * Maps a scene into a view's rectangle by subtracting an offset in scene units and then scaling,
 * and passes drawing and updating on to the scene. UpdateFit derives the scale and offset; it runs
 * when SetScene enters a scene and when the view size or fit mode is set. Draw, SceneToScreen and
 * ScreenToScene read that same pair, so points must be converted with the values the scene was
 * drawn with.
 */
#include "quest/SceneView.h"

#include "engine/graphics/Renderer.h"
#include "quest/Scene.h"

#include <cmath>
#include <limits>

namespace qe
{
namespace
{

/// Truncated toward zero, and held inside the int range.
int TruncateToInt(double value)
{
    // Negated so that NaN, which fails every ordered comparison, is caught here and becomes 0.
    // Neither NaN nor a value beyond the int range may reach the cast below, whose result would be
    // undefined.
    if (!(value > std::numeric_limits<int>::min()))
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    if (!(value < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

void CSceneView::Draw(nf::graphics::CRenderer& renderer)
{
    if (!m_Scene)
        return;
    if (m_Scale == nf::Vector2(1, 1) && m_Offset == nf::Point(0, 0))
    {
        m_Scene->Draw(renderer);
        return;
    }
    renderer.PushTransform();
    renderer.MultiplyTransform(
        nf::Matrix3::MakeTranslation(-static_cast<float>(m_Offset.X), -static_cast<float>(m_Offset.Y)) *
        nf::Matrix3::MakeScale(m_Scale.X, m_Scale.Y));
    m_Scene->Draw(renderer);
    renderer.PopTransform();
}

void CSceneView::Update()
{
    if (m_Scene)
        m_Scene->Update();
}

nf::Vector2 CSceneView::SceneToScreen(const nf::Vector2& point) const
{
    return {(point.X - static_cast<float>(m_Offset.X)) * m_Scale.X,
            (point.Y - static_cast<float>(m_Offset.Y)) * m_Scale.Y};
}

nf::Vector2 CSceneView::ScreenToScene(const nf::Vector2& point) const
{
    return {point.X / m_Scale.X + static_cast<float>(m_Offset.X), point.Y / m_Scale.Y + static_cast<float>(m_Offset.Y)};
}

void CSceneView::SetScene(CScene* scene)
{
    // A null new scene counts as no miniscene, so the old one is then left with true.
    if (m_Scene)
        m_Scene->OnLeave(!(scene && scene->HasFlag(SceneMini)));
    m_Scene = scene;
    if (m_Scene)
    {
        m_Scene->OnEnter();
        UpdateFit();
    }
}

void CSceneView::SetViewSize(int width, int height)
{
    m_ViewWidth = width;
    m_ViewHeight = height;
    UpdateFit();
}

void CSceneView::SetFitMode(int mode)
{
    m_FitMode = mode;
    UpdateFit();
}

void CSceneView::UpdateFit()
{
    if (!m_Scene)
        return;
    const nf::Point scene = m_Scene->GetSize();
    const nf::Rect work = m_Scene->GetWorkArea();
    // Equal sizes give the identity in every mode, which lets Draw go without a transform.
    if (m_ViewWidth == scene.X && m_ViewHeight == scene.Y)
    {
        m_Scale = {1, 1};
        m_Offset = {0, 0};
        return;
    }
    // A scale from a zero size would be 0 or infinite, and the screen-to-scene mapping would divide by it.
    if (scene.X <= 0 || scene.Y <= 0 || m_ViewWidth <= 0 || m_ViewHeight <= 0)
        return;
    const float viewWidth = static_cast<float>(m_ViewWidth);
    const float viewHeight = static_cast<float>(m_ViewHeight);
    if (m_FitMode == FitStretch)
    {
        m_Scale = {viewWidth / static_cast<float>(scene.X), viewHeight / static_cast<float>(scene.Y)};
        m_Offset = {0, 0};
        return;
    }
    if (m_FitMode != FitWorkArea)
        return;
    const double viewAspect = double{viewWidth} / viewHeight;
    const double workAspect = static_cast<double>(work.Width) / work.Height;
    if (viewAspect - workAspect <= -0.01)
    {
        const float scale = viewWidth / static_cast<float>(scene.X);
        m_Scale = {scale, scale};
        m_Offset = {work.X, TruncateToInt((int64_t{scene.Y} - m_ViewHeight) / 2)};
        return;
    }
    const float scale = viewHeight / static_cast<float>(scene.Y);
    m_Scale = {scale, scale};
    const double spare = static_cast<double>(scene.X) - work.Width;
    // A work area as wide as the scene has nothing to slide over: its left edge stays at the view's.
    if (spare == 0)
    {
        m_Offset = {work.X, 0};
        return;
    }
    // The width left over beside the work area is shared out in proportion to the scene's margins.
    // A 2000x1000 scene with a 1200x1000 work area at x 400, in a 1500x1000 view, has scale 1 and
    // spare 800: 400 * (1 - 300 / 800) gives 250, so x 250 to 1750 is seen.
    m_Offset = {TruncateToInt(work.X * (1 - (viewWidth / scale - work.Width) / spare)), 0};
}

} // namespace qe
