/*
 * Turns a level's XML table into two flat arrays, scene records and the arrows they index, then
 * shows the arrows of one scene at a time. Loading a level fills the arrays and opening a scene
 * picks the current record. After that, mouse moves choose the lit arrow, the frame update moves
 * the alphas towards 0 or 255, and drawing skips arrows whose alpha is 0. The compass is a
 * separate three-state button that affects the arrows only through their shown flag.
 */
#include "game/play/NavigationArrows.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{

using namespace nf;

namespace
{

constexpr std::string_view kErrorCaption = "Error";
// Alpha gained or lost per millisecond: a full fade over 255 steps takes about 300 ms.
constexpr double kFadePerMillisecond = 0.85;
constexpr float kPi = 3.1415f;
// The hover code of an exit that leads to a main scene.
constexpr int kHoverMainSceneExit = 4;

qe::CScene* FindLevelScene(const qe::CLevel& level, const std::string& name)
{
    Name key;
    key.Assign(name);
    return level.FindScene(key);
}

void ReportMissingScene(const std::string& scene, const qe::CLevel& level)
{
    core::ShowMessageBoxFormat(kErrorCaption, "Navigation arrows: can't find scene '%s' in level '%s'.", scene.c_str(),
                               level.GetName().GetText());
}

} // namespace

CNavigationArrows::CNavigationArrows() = default;

CNavigationArrows::~CNavigationArrows() = default;

void CNavigationArrows::LoadClip()
{
    if (!m_Clip.Load(kClipName, true))
        core::ShowMessageBoxFormat(kErrorCaption, "Can't load clip '%s'.", std::string(kClipName).c_str());
}

// The parsed document lives only for this call. The table keeps scene pointers and numbers,
// nothing that points into the document.
void CNavigationArrows::LoadForLevel(const qe::CLevel& level)
{
    Clear();
    core::CSettings document;
    const core::CSettingsGroup* root = document.LoadXml(kFileName) ? document.FindFirstChild() : nullptr;
    if (!root)
    {
        core::ShowMessageBoxFormat(kErrorCaption, "Can't load '%s'", std::string(kFileName).c_str());
        return;
    }
    LoadForLevel(level, *root);
}

// Works in two passes: the first counts scenes and arrows so that both arrays are allocated once
// at their final size, the second fills them. Both passes must apply the same limits, or the
// second would write past the arrays.
void CNavigationArrows::LoadForLevel(const qe::CLevel& level, const core::CSettingsGroup& root)
{
    Clear();
    const core::CSettingsGroup* levelElement = root.FindChildByAttribute("level", "id", level.GetName().GetView());
    if (!levelElement)
    {
        core::ShowMessageBoxFormat(kErrorCaption,
                                   "Naviagtion arrows: can't find level '%s' in properties/navigation_arrows.xml",
                                   level.GetName().GetText());
        return;
    }

    // The counts are stored in 8 and 16 bits: what lies past them is left out rather than read wrongly.
    size_t sceneCount = 0;
    size_t arrowCount = 0;
    for (const core::SettingsGroupPtr& scene : levelElement->GetChildren())
    {
        if (sceneCount == kMaxScenes)
        {
            core::LogWarning("game", "Navigation arrows: level '%s' has more than %d scenes; the rest are left out.",
                             level.GetName().GetText(), kMaxScenes);
            break;
        }
        ++sceneCount;
        // Capped just as the filling loop is: a scene with 300 arrows counts as 255 here, and that
        // loop stops after 255.
        arrowCount += std::min(scene->GetChildCount("arrow"), kMaxArrowsPerScene);
    }
    m_Records = std::make_unique<SceneRecord[]>(sceneCount);
    m_Arrows = std::make_unique<Arrow[]>(arrowCount);

    size_t nextArrow = 0;
    for (size_t index = 0; index < sceneCount; ++index)
    {
        const core::CSettingsGroup& sceneElement = *levelElement->GetChildren()[index];
        SceneRecord& record = m_Records[index];
        const std::string& sceneName = sceneElement.GetAttribute("id");
        record.Scene = FindLevelScene(level, sceneName);
        if (!record.Scene)
            ReportMissingScene(sceneName, level);
        // The runs of arrows lie back to back: if the first scene has 3 arrows and the second has
        // 2, they start at 0 and 3.
        record.FirstArrow = static_cast<uint32_t>(nextArrow);
        int arrows = 0;
        for (const core::SettingsGroupPtr& element : sceneElement.GetChildren())
        {
            if (!element->HasName("arrow"))
                continue;
            if (arrows == kMaxArrowsPerScene)
            {
                core::LogWarning("game",
                                 "Navigation arrows: scene '%s' of level '%s' has more than %d arrows; the rest are "
                                 "left out.",
                                 sceneName.c_str(), level.GetName().GetText(), kMaxArrowsPerScene);
                break;
            }
            Arrow& arrow = m_Arrows[nextArrow++];
            const std::string& target = element->GetAttribute("crossscene_id");
            arrow.Target = FindLevelScene(level, target);
            if (!arrow.Target)
                ReportMissingScene(target, level);
            arrow.Position = element->GetVector2Attribute("pos");
            arrow.Angle = EncodeAngle(element->GetInt("angle"));
            arrow.Alpha = 0;
            ++arrows;
        }
        // Fits the byte, because the loop above stops at 255.
        record.ArrowCount = static_cast<uint8_t>(arrows);
        ++m_SceneRecordCount;
    }
}

void CNavigationArrows::OnSceneOpened(const qe::CSceneView& view)
{
    OnSceneOpened(view.GetScene());
}

// Looks the scene up in the table and takes the first record that names it. A scene without a
// record leaves no current one, so updating, drawing and hovering then find no arrows.
void CNavigationArrows::OnSceneOpened(const qe::CScene* scene)
{
    if (!m_Records)
        return;
    m_HoveredArrow = -1;
    m_Current = nullptr;
    for (int index = 0; index < m_SceneRecordCount; ++index)
    {
        if (m_Records[index].Scene == scene)
        {
            m_Current = &m_Records[index];
            break;
        }
    }
    // Alphas stay in the table between visits, so without this an arrow lit on the last visit
    // would start out visible.
    for (Arrow& arrow : CurrentArrows())
        arrow.Alpha = 0;
}

void CNavigationArrows::Update()
{
    const std::span<Arrow> arrows = CurrentArrows();
    if (arrows.empty())
        return;
    // Truncated to whole alpha steps: a 16 ms frame gives 13.6, so 13.
    const int step = static_cast<int>(core::CTimeManager::Instance().GetFrameDelta() * kFadePerMillisecond);
    for (size_t index = 0; index < arrows.size(); ++index)
    {
        const bool lit = m_Shown || static_cast<int>(index) == m_HoveredArrow;
        // The sum is computed as an int, so it can leave the byte range before the clamp: 250 + 13
        // ends at 255, and 5 - 13 at 0.
        arrows[index].Alpha = static_cast<uint8_t>(std::clamp(arrows[index].Alpha + (lit ? step : -step), 0, 255));
    }
    // All arrows share this one clip, so it advances once per frame, outside the loop.
    m_Clip.Update();
}

void CNavigationArrows::Draw(graphics::CRenderer& renderer)
{
    for (const Arrow& arrow : CurrentArrows())
    {
        if (arrow.Alpha == 0)
            continue;
        graphics::RendererStateGuard state(renderer);
        renderer.SetColor(Color(arrow.Alpha, 255, 255, 255));
        // Turned about the clip's own origin, then moved to the arrow.
        renderer.MultiplyTransform(Matrix3::MakeRotation(DecodeAngle(arrow.Angle)) *
                                   Matrix3::MakeTranslation(arrow.Position.X, arrow.Position.Y));
        m_Clip.Render(renderer);
    }
}

// Finds the exit through the scene's own hover state, not through the point, and lights the first
// arrow whose target is the scene behind that exit. The index is reset first, so an arrow starts
// to fade out as soon as the pointer leaves its exit.
bool CNavigationArrows::OnMouseMove(const qe::CScene* topScene, Point /*point*/)
{
    const std::span<Arrow> arrows = CurrentArrows();
    if (arrows.empty())
        return false;
    m_HoveredArrow = -1;
    if (!topScene || topScene->GetHoverObject(nullptr) != kHoverMainSceneExit)
        return false;
    const qe::CScene* exit = topScene->GetHoverScene();
    for (size_t index = 0; index < arrows.size(); ++index)
    {
        if (arrows[index].Target == exit)
        {
            m_HoveredArrow = static_cast<int32_t>(index);
            break;
        }
    }
    return false;
}

// The current record points into the record array, so it has to be dropped together with it. The
// shown flag and the clip belong to no level and stay.
void CNavigationArrows::Clear()
{
    m_Records.reset();
    m_Arrows.reset();
    m_SceneRecordCount = 0;
    m_Current = nullptr;
    m_HoveredArrow = -1;
}

// Maps 0 to 359 degrees onto 0 to 255, dropping the fraction: 90 gives 63 and 360 wraps to 0. A
// negative angle wraps through the mask: -90 gives -63, stored as 193. The cast goes through int
// because converting a negative double straight to an unsigned byte is undefined.
uint8_t CNavigationArrows::EncodeAngle(int degrees)
{
    const double value = std::trunc(std::fmod(static_cast<double>(degrees), 360.0) / 359.0 * 255.0);
    return static_cast<uint8_t>(static_cast<int>(value) & 0xFF);
}

// Counts 128 steps to the half turn. The result is close to the encoded angle but not equal to it:
// 90 degrees is stored as 63 and comes back as about 1.546 radians, or 88.6 degrees.
float CNavigationArrows::DecodeAngle(uint8_t angle)
{
    return static_cast<float>(angle) / 128.0f * kPi;
}

std::span<const CNavigationArrows::Arrow> CNavigationArrows::GetCurrentArrows() const
{
    if (!m_Current)
        return {};
    return {m_Arrows.get() + m_Current->FirstArrow, m_Current->ArrowCount};
}

// The span points into the arrow array and is valid only until the table is cleared or loaded
// again.
std::span<CNavigationArrows::Arrow> CNavigationArrows::CurrentArrows()
{
    if (!m_Current)
        return {};
    return {m_Arrows.get() + m_Current->FirstArrow, m_Current->ArrowCount};
}

// The state starts at 0, which is none of the three, so this call is not taken for a repeat and
// does load the first clip.
CCompass::CCompass(CNavigationArrows& arrows) : m_Arrows(arrows)
{
    SetState(kNormal);
}

void CCompass::SetState(int state)
{
    // Mouse moves ask for the same state again and again; returning here keeps the clip from being
    // reloaded and restarted each time.
    if (state == m_State)
        return;
    static constexpr std::string_view kClips[] = {"guifx_compas_normal", "guifx_compas_over", "guifx_compas_apply"};
    if (state >= kNormal && state <= kApply)
        m_Clip.Load(kClips[state - kNormal], true);
    // Skipped for the first state set by the constructor, so that building a compass leaves the
    // arrows' shown flag alone. Later on, both over and apply show every arrow.
    if (m_State != 0)
        m_Arrows.SetShown(state != kNormal);
    m_State = state;
    const Vector2 size = m_Clip.GetDeclaredSize();
    m_Clip.SetSize(size);
    m_Clip.SetPosition({size.X / 2, 768.0f - size.Y / 2});
    m_Clip.Stop();
    m_Clip.Play();
}

bool CCompass::OnClick(Point point)
{
    if (!m_Area.Contains(point.X, point.Y))
        return false;
    // Switching off leads to over, not normal, because the pointer is still inside the area;
    // moving out then brings it back to normal.
    SetState(m_State == kApply ? kOver : kApply);
    return true;
}

// Apply is sticky: neither entering nor leaving the area changes it, only a click or a loaded
// state does.
void CCompass::OnMouseMove(Point point)
{
    if (m_Area.Contains(point.X, point.Y))
    {
        if (m_State != kApply)
            SetState(kOver);
    }
    else if (m_State == kOver)
    {
        SetState(kNormal);
    }
}

void CCompass::Update()
{
    m_Clip.Update();
}

void CCompass::Draw(graphics::CRenderer& renderer)
{
    m_Clip.Render(renderer);
}

// Writes the flag lowest byte first whatever the machine's byte order, so applied is 1, 0, 0, 0.
// Over is saved as not applied and comes back as normal. A buffer that is too small is left
// untouched.
bool CCompass::SaveState(uint8_t* buffer, size_t size) const
{
    if (size < kStateSize)
        return false;
    const uint32_t applied = m_State == kApply ? 1 : 0;
    for (size_t index = 0; index < kStateSize; ++index)
        buffer[index] = static_cast<uint8_t>(applied >> (8 * index));
    return true;
}

bool CCompass::LoadState(const uint8_t* buffer, size_t size)
{
    if (size < kStateSize)
        return false;
    // Any non-zero byte counts as applied. The state is then set through SetState, so that clip
    // and arrows follow it.
    const bool applied = (buffer[0] | buffer[1] | buffer[2] | buffer[3]) != 0;
    SetState(applied ? kApply : kNormal);
    return true;
}

} // namespace game
