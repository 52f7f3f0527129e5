/*
 * Keeps the main scene and the miniscenes stacked over it, draws them and sends clicks and mouse
 * moves to the topmost one. Opening a main scene empties the stack, while opening a miniscene adds
 * a view on top; the open ones always fill the first m_Count slots without gaps. A click goes
 * first to the top miniscene's frame, which may close it, and then to the scene itself. The owner,
 * if there is one, hears of closed miniscenes, removed views and changes of the shown scene.
 */
#include "game/play/SceneStack.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/MessageBox.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/CursorTable.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "sound/AudioManager.h"

#include <cmath>
#include <string>

namespace game
{

using nf::Point;
using nf::Rect;
using nf::Vector2;

namespace
{

/// The HUD's strip at the bottom, which miniscenes keep clear of.
constexpr int kHudHeight = 150;
constexpr int kTopOffset = 50;
constexpr int kFrameLeft = 50;
constexpr int kFrameTop = 58;
constexpr int kFrameRight = 50;
constexpr int kFrameBottom = 40;
constexpr int kCloseButtonRight = 29;
constexpr int kCloseButtonTop = 27;
constexpr uint32_t kDimColour = 0x40000000;

void PlayClick()
{
    nf::sound::CAudioManager::Instance().PlayInGroup("click", "sound");
}

// The right and bottom edges lie outside: X = 10 with width 5 covers 10 to 14. A rectangle without
// size, such as that of a close button whose image is missing, contains no point.
bool Contains(const Rect& rect, const Point& point)
{
    return point.X >= rect.X && point.Y >= rect.Y && point.X < rect.X + rect.Width && point.Y < rect.Y + rect.Height;
}

bool IsMiniscene(const qe::CScene* scene)
{
    return scene && scene->HasFlag(qe::SceneMini);
}

void ShowSceneNotFound(std::string_view name)
{
    nf::core::ShowMessageBoxFormat("Error", "Scene not found: '%s'.", std::string(name).c_str());
}

} // namespace

Point GetLogicalScreenSize()
{
    const nf::core::CApplicationServices* application = nf::core::CApplicationServices::Get();
    const nf::graphics::CRenderer* renderer = application ? application->GetRenderer() : nullptr;
    const Point size = renderer ? renderer->GetSourceSize() : Point();
    // Without a renderer, or with a source size that is not positive, layouts work with 1024 by
    // 768.
    return size.X > 0 && size.Y > 0 ? size : Point(1024, 768);
}

// Miniscene view.

CMinisceneView::CMinisceneView()
{
    nf::graphics::CTextureManager& textures = nf::graphics::CTextureManager::Instance();
    m_FrameImage = textures.FindTexture("windows_miniframe_miniframe");
    m_CloseButtonImages = {textures.FindTexture("windows_miniframe_button_closed_normal"),
                           textures.FindTexture("windows_miniframe_button_closed_on"),
                           textures.FindTexture("windows_miniframe_button_closed_press")};
}

CMinisceneView::~CMinisceneView() = default;

void CMinisceneView::Draw(nf::graphics::CRenderer& renderer)
{
    if (!GetScene())
        return;
    renderer.PushTransform();
    // The base class draws the scene from its own origin, so the translation puts it at
    // m_SceneRect; the pop keeps the shift from reaching later drawing.
    renderer.MultiplyTransform(
        nf::Matrix3::MakeTranslation(static_cast<float>(m_SceneRect.X), static_cast<float>(m_SceneRect.Y)));
    CSceneView::Draw(renderer);
    renderer.PopTransform();
}

Vector2 CMinisceneView::SceneToScreen(const Vector2& point) const
{
    const Vector2 screen = CSceneView::SceneToScreen(point);
    return {screen.X + static_cast<float>(m_SceneRect.X), screen.Y + static_cast<float>(m_SceneRect.Y)};
}

Vector2 CMinisceneView::ScreenToScene(const Vector2& point) const
{
    // The exact reverse of SceneToScreen: the offset comes off before the base class converts,
    // since that knows only coordinates within the view.
    return CSceneView::ScreenToScene(
        {point.X - static_cast<float>(m_SceneRect.X), point.Y - static_cast<float>(m_SceneRect.Y)});
}

void CMinisceneView::SetScene(qe::CScene* scene)
{
    PlayClick();
    // The scene must be set before UpdateLayout, which reads its size through GetScene.
    CSceneView::SetScene(scene);
    if (scene)
    {
        UpdateLayout();
        return;
    }
    m_SceneRect = {};
    m_FrameRect = {};
    m_CloseButtonRect = {};
}

void CMinisceneView::DrawFrame(nf::graphics::CRenderer& renderer)
{
    const nf::Color white(255, 255, 255);
    if (m_FrameImage)
        renderer.DrawFrameNineSlice(m_FrameImage, nf::RectF(m_FrameRect), 0, white);
    if (const nf::graphics::CTextureHandle* button = m_CloseButtonImages[m_ButtonState])
    {
        renderer.DrawFrameAt(button, static_cast<float>(m_CloseButtonRect.X), static_cast<float>(m_CloseButtonRect.Y),
                             0, white);
    }
}

void CMinisceneView::Relayout()
{
    m_ViewScale = 1;
    if (GetScene())
        UpdateLayout();
}

// A 600 by 400 scene at scale 1 on a 1024 by 768 screen gets x = (1024 - 600) / 2 = 212 and y =
// (768 - 150 - 400) / 2 + 50 = 159. Its frame is then 700 by 498 at (162, 101), and a close button
// 40 wide starts at x = 162 + 700 - 40 - 29 = 793.
void CMinisceneView::UpdateLayout()
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return;
    const Point size = scene->GetSize();
    const int width = static_cast<int>(static_cast<float>(size.X) * m_ViewScale);
    const int height = static_cast<int>(static_cast<float>(size.Y) * m_ViewScale);
    SetViewSize(width, height);

    const Point screen = GetLogicalScreenSize();
    const int x = (screen.X - width) / 2;
    const int y = (screen.Y - kHudHeight - height) / 2 + kTopOffset;
    m_SceneRect = {x, y, width, height};
    m_FrameRect = {x - kFrameLeft, y - kFrameTop, width + kFrameLeft + kFrameRight, height + kFrameTop + kFrameBottom};

    const nf::graphics::CTextureHandle* normal = m_CloseButtonImages[ButtonNormal];
    const int buttonWidth = normal ? normal->GetWidth() : 0;
    const int buttonHeight = normal ? normal->GetHeight() : 0;
    m_CloseButtonRect = {m_FrameRect.X + m_FrameRect.Width - buttonWidth - kCloseButtonRight,
                         m_FrameRect.Y + kCloseButtonTop, buttonWidth, buttonHeight};
    m_ButtonState = ButtonNormal;
}

bool CMinisceneView::OnClick(const Point& point)
{
    if (!GetScene())
        return false;
    // True asks the caller to close the view: for a click on the close button or anywhere outside
    // the frame. A click elsewhere in the frame is left to the scene. The button is tested
    // separately because it lies within the frame.
    if (!Contains(m_CloseButtonRect, point) && Contains(m_FrameRect, point))
        return false;
    m_ButtonState = ButtonPressed;
    PlayClick();
    return true;
}

bool CMinisceneView::OnMouseMove(const Point& point)
{
    if (!GetScene())
        return false;
    if (Contains(m_CloseButtonRect, point))
    {
        nf::gui::CCursorManager::Instance().SetCursor(nf::gui::kCursorHand);
        m_ButtonState = ButtonHovered;
        return true;
    }
    m_ButtonState = ButtonNormal;
    if (Contains(m_FrameRect, point))
        return false;
    // Outside the frame a click closes the miniscene, so the cursor is the same hand as over the
    // button.
    nf::gui::CCursorManager::Instance().SetCursor(nf::gui::kCursorHand);
    return true;
}

bool CMinisceneView::HasNoBackdrop() const
{
    return GetScene() && GetScene()->HasFlag(qe::SceneNoBackdrop);
}

// Scene stack.

CSceneStack::CSceneStack()
{
    m_MainView.SetFitMode(qe::CSceneView::FitStretch);
    const Point screen = GetLogicalScreenSize();
    m_MainView.SetViewSize(screen.X, screen.Y);
}

void CSceneStack::SetLevel(qe::CLevel* level, ISceneStackOwner* owner)
{
    // Changes only the two pointers; scenes already shown stay in their views until DropScenes or
    // another scene replaces them.
    m_Level = level;
    m_Owner = owner;
}

void CSceneStack::OpenSceneByName(std::string_view name)
{
    qe::CScene* scene = m_Level ? m_Level->FindScene(nf::Name(name)) : nullptr;
    if (!scene)
    {
        ShowSceneNotFound(name);
        return;
    }
    OpenScene(scene);
}

void CSceneStack::OpenScene(qe::CScene* scene)
{
    if (!scene)
        return;
    if (!IsMiniscene(scene))
    {
        m_MainView.SetScene(scene);
        // The miniscenes close without OnMinisceneClosed or OnViewRemoved; the owner gets a single
        // OnSceneChanged once the stack is empty.
        for (uint32_t index = 0; index < m_Count; ++index)
            m_Miniscenes[index].SetScene(nullptr);
        m_Count = 0;
        NotifyChanged();
        return;
    }
    // A full stack ignores the request, and the owner is not told.
    if (m_Count >= kMaxMiniscenes)
        return;
    m_Miniscenes[m_Count].SetScene(scene);
    ++m_Count;
    NotifyChanged();
}

void CSceneStack::CloseSceneByName(std::string_view name)
{
    qe::CScene* scene = m_Level ? m_Level->FindScene(nf::Name(name)) : nullptr;
    if (!scene)
    {
        ShowSceneNotFound(name);
        return;
    }
    if (m_Owner)
        m_Owner->OnMinisceneClosed(scene->GetName().GetView());
    CloseScene(scene);
}

void CSceneStack::CloseScene(qe::CScene* scene)
{
    if (!scene)
        return;
    if (!IsMiniscene(scene))
    {
        nf::core::ShowMessageBoxFormat("Error", "Can't close main scene: '%s'.", scene->GetName().GetText());
        return;
    }
    for (uint32_t index = 0; index < m_Count; ++index)
    {
        if (m_Miniscenes[index].GetScene() != scene)
            continue;
        // Has to be worked out before RemoveView lowers m_Count. Closing a miniscene below the top
        // leaves the top scene as it was, so no change is reported.
        const bool wasTop = index + 1 == m_Count;
        if (m_Owner)
            m_Owner->OnMinisceneClosed(scene->GetName().GetView());
        RemoveView(index);
        if (wasTop)
            NotifyChanged();
        return;
    }
}

// With three views open, removing slot 0 moves scene 1 to slot 0 and scene 2 to slot 1, then
// empties slot 2. The owner's OnViewRemoved comes after the count has dropped but before the move,
// so at that moment the slots are not yet in order.
void CSceneStack::RemoveView(uint32_t index)
{
    if (index >= m_Count)
        return;
    m_Miniscenes[index].SetScene(nullptr);
    --m_Count;
    if (m_Owner)
        m_Owner->OnViewRemoved();
    // The views keep their scenes' layout; moving one down hands its scene over without the hooks.
    for (uint32_t slot = index; slot < m_Count; ++slot)
    {
        CMinisceneView& to = m_Miniscenes[slot];
        CMinisceneView& from = m_Miniscenes[slot + 1];
        to.SetSceneDirect(from.GetScene());
        // The layout depends on the scene's size, so the receiving view must compute its
        // rectangles anew.
        to.Relayout();
        from.SetSceneDirect(nullptr);
    }
}

// Empties all slots, not just the open ones, through SetSceneDirect: no click sounds and no call
// to the owner.
void CSceneStack::DropScenes()
{
    m_MainView.SetSceneDirect(nullptr);
    for (CMinisceneView& view : m_Miniscenes)
        view.SetSceneDirect(nullptr);
    m_Count = 0;
}

qe::CSceneView& CSceneStack::GetTopView()
{
    return m_Count > 0 ? static_cast<qe::CSceneView&>(m_Miniscenes[m_Count - 1]) : m_MainView;
}

void CSceneStack::Update()
{
    // The main scene keeps running beneath miniscenes, but those between it and the top stand
    // still. With none open, the top view is the main view, and the condition keeps it from
    // updating twice.
    if (m_Count > 0)
        m_MainView.Update();
    GetTopView().Update();
}

void CSceneStack::Draw(nf::graphics::CRenderer& renderer)
{
    m_MainView.Draw(renderer);
    if (m_Count == 0)
        return;
    // Drawing starts at the topmost miniscene that has a backdrop, which hides the miniscenes
    // below it. If slots 0 and 1 have one and slot 2 does not, slot 1 is drawn dimmed and framed,
    // then slot 2 over it. If none has a backdrop, only the top one is drawn.
    uint32_t first = m_Count - 1;
    for (uint32_t index = m_Count; index-- > 0;)
    {
        if (!m_Miniscenes[index].HasNoBackdrop())
        {
            first = index;
            break;
        }
    }
    const Point screen = GetLogicalScreenSize();
    for (uint32_t index = first; index < m_Count; ++index)
    {
        CMinisceneView& view = m_Miniscenes[index];
        const bool backdrop = !view.HasNoBackdrop();
        if (backdrop)
        {
            renderer.DrawQuad(nf::Quad(0, 0, static_cast<float>(screen.X), static_cast<float>(screen.Y)),
                              nf::Color(kDimColour));
        }
        view.Draw(renderer);
        if (backdrop)
            view.DrawFrame(renderer);
    }
}

bool CSceneStack::OnClick(const Point& point, const char* item)
{
    if (IsLevelBusy())
        return false;
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    const Point scenePoint = ViewToScene(point, top);
    // Comes before the frame's test, so a cheat click is taken even where a normal click would
    // close the miniscene.
    if (scene && scene->OnCheatClick(scenePoint))
        return true;
    if (m_Count > 0 && m_Miniscenes[m_Count - 1].OnClick(point))
    {
        // The owner is told while the view still holds the scene; RemoveView then clears it, and
        // OnSceneChanged follows once the new top is in place.
        if (m_Owner && scene)
            m_Owner->OnMinisceneClosed(scene->GetName().GetView());
        RemoveView(m_Count - 1);
        NotifyChanged();
        return true;
    }
    return scene && scene->OnClick(scenePoint, item ? item : "");
}

bool CSceneStack::OnMouseMove(const Point& point, const char* item)
{
    if (IsLevelBusy())
        return false;
    // When the frame takes the move, the scene below the cursor does not hear of it.
    if (m_Count > 0 && m_Miniscenes[m_Count - 1].OnMouseMove(point))
        return true;
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    return scene && scene->OnMouseMove(ViewToScene(point, top), item ? item : "");
}

void CSceneStack::Relayout()
{
    const Point screen = GetLogicalScreenSize();
    m_MainView.SetViewSize(screen.X, screen.Y);
    for (CMinisceneView& view : m_Miniscenes)
        view.Relayout();
}

Point CSceneStack::ViewToScene(const Point& point, const qe::CSceneView& view)
{
    const Vector2 scene = view.ScreenToScene({static_cast<float>(point.X), static_cast<float>(point.Y)});
    // Rounds towards zero, so 12.9 becomes 12 and -0.5 becomes 0.
    return {static_cast<int>(std::trunc(scene.X)), static_cast<int>(std::trunc(scene.Y))};
}

bool CSceneStack::IsLevelBusy() const
{
    return m_Level && m_Level->IsBusy();
}

void CSceneStack::NotifyChanged()
{
    if (m_Owner)
        m_Owner->OnSceneChanged();
}

} // namespace game
