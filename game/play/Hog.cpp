#include "game/play/Hog.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ShortRect.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/CursorManager.h"
#include "game/play/GameMinigames.h"
#include "game/play/SavedNames.h"
#include "game/play/SceneSounds.h"
#include "game/play/ScreenState.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/QuestViews.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace game
{

namespace
{

constexpr float kPi = 3.1415927f;
constexpr int kEffectStopped = 0x8000;
constexpr uint32_t kCentredText = 72;

int32_t Now()
{
    return nf::core::CTimeManager::Instance().GetTime();
}

nf::graphics::CTextureHandle* FindTexture(std::string_view name)
{
    return nf::graphics::CTextureManager::Instance().FindTexture(name);
}

void LogNoScreen(const char* what)
{
    nf::core::LogError("game", "Hidden-object scene: no game screen to %s.", what);
}

void StopEffect(nf::misc::CParticleEmitter& effect)
{
    effect.SetFlags(effect.GetFlags() | kEffectStopped);
}

void StartEffect(nf::misc::CParticleEmitter& effect, const nf::Point& point)
{
    effect.SetFlags(effect.GetFlags() & ~kEffectStopped);
    effect.Restart();
    // Jumps there rather than trailing from where it last was.
    effect.ResetMovement();
    effect.MoveTo(nf::Vector2(static_cast<float>(point.X), static_cast<float>(point.Y)));
}

bool IsRunning(const nf::misc::CParticleEmitter& effect)
{
    return (effect.GetFlags() & kEffectStopped) == 0;
}

nf::Vector2 ToVector(const nf::Point& point)
{
    return {static_cast<float>(point.X), static_cast<float>(point.Y)};
}

/// An image drawn centred on a point, turned about it.
void DrawImageAround(nf::graphics::CRenderer& renderer, const nf::graphics::CTextureHandle* image, nf::Vector2 centre,
                     float angle, int alpha)
{
    const float width = image->GetWidth();
    const float height = image->GetHeight();
    const nf::Quad quad = nf::Quad(centre.X - width / 2, centre.Y - height / 2, width, height) *
                          nf::Matrix3::MakeRotationAbout(angle, centre.X, centre.Y);
    renderer.DrawTextureQuad(image, quad, image->GetFrameUV(0), nf::Color(alpha, 255, 255, 255));
}

} // namespace

// Punishment

// The effects run on game time.
CHogPunishment::CHogPunishment(CHog& owner) : m_Owner(owner), m_Effect(nf::core::CTimeManager::Instance().CreateTimer())
{
}

void CHogPunishment::Init()
{
    m_Effect.Load(nf::Name("hog_punishment"));
    StopEffect(m_Effect);
    m_Drawing = false;
    m_LockStart = 0;
    m_LastMiss = 0;
    m_MissCount = 0;
    m_Locked = false;
    m_ForcedCursors = false;
}

void CHogPunishment::Miss(const nf::Point& point)
{
    const int32_t now = Now();
    if (m_MissCount == 0 || now - m_LastMiss > kMissWindow)
        m_MissCount = 1;
    else if (++m_MissCount >= kMisses && !m_Locked)
    {
        nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
        cursors.SetHidden(true);
        cursors.SetInputBlocked(true);
        m_Locked = true;
        m_LockStart = now;
        if (IHogScreen* screen = m_Owner.GetScreen())
            screen->SetHogLocked(true);
        StartEffect(m_Effect, point);
        m_Drawing = true;
        m_Owner.PlaySound("ispy_crash");
        // Forced in the cursor manager only: the profile keeps the player's choice even when the game is quit
        // during the lock.
        if (!cursors.GetCustomCursors())
        {
            cursors.SetCustomCursors(true);
            m_ForcedCursors = true;
        }
    }
    m_LastMiss = now;
}

void CHogPunishment::Update()
{
    if (m_Locked && Now() - m_LockStart > kLockTime)
        Reset();
    if (m_Drawing && IsRunning(m_Effect))
        m_Effect.Update();
}

void CHogPunishment::Draw(nf::graphics::CRenderer& renderer)
{
    if (m_Drawing && IsRunning(m_Effect))
        m_Effect.Render(renderer);
}

void CHogPunishment::MoveTo(const nf::Point& point)
{
    if (m_Drawing && IsRunning(m_Effect))
        m_Effect.MoveTo(ToVector(point));
}

void CHogPunishment::Reset()
{
    nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
    const bool wasLocked = m_Locked;
    if (wasLocked)
    {
        cursors.SetInputBlocked(false);
        cursors.SetHidden(false);
    }
    if (m_ForcedCursors)
        cursors.SetCustomCursors(false);
    m_ForcedCursors = false;
    m_MissCount = 0;
    m_Locked = false;
    m_Drawing = false;
    StopEffect(m_Effect);
    if (wasLocked)
    {
        if (IHogScreen* screen = m_Owner.GetScreen())
            screen->SetHogLocked(false);
    }
}

// Result banner

void CHogResultBanner::Init(CHog* owner)
{
    m_Owner = owner;
    const char16_t* text = nf::graphics::CStringTable::Instance().GetString(2002);
    m_Text = text ? text : u"";
    m_Background = FindTexture("screens_hog_backgound");
    m_Button = FindTexture("screens_hog_button_hog");
    const int width = m_Background ? m_Background->GetWidth() : 0;
    const int height = m_Background ? m_Background->GetHeight() : 0;
    m_Position = nf::Point((1024 - width) / 2, (768 - height) / 3);
    const int buttonWidth = m_Button ? m_Button->GetWidth() / 4 : 0;
    const int buttonHeight = m_Button ? m_Button->GetHeight() : 0;
    m_ButtonRect = nf::Rect(m_Position.X + 280, m_Position.Y + 27, buttonWidth, buttonHeight);
    m_Hover = 0;
}

bool CHogResultBanner::HitButton(const nf::Point& point) const
{
    const int quarter = m_Button ? m_Button->GetWidth() / 4 : 0;
    return m_ButtonRect.Contains(point.X + quarter, point.Y);
}

void CHogResultBanner::Draw(nf::graphics::CRenderer& renderer, int alpha)
{
    renderer.DrawQuad(nf::Quad(0, 0, 1024, 768), nf::Color(alpha * 180 / 255, 0, 0, 0));
    const nf::Color tint(alpha, 255, 255, 255);
    if (m_Background)
    {
        renderer.DrawFrameAt(m_Background, static_cast<float>(m_Position.X), static_cast<float>(m_Position.Y), 0, tint);
    }
    nf::graphics::CFont* font = m_Owner ? m_Owner->GetBannerFont() : nullptr;
    if (font)
    {
        renderer.DrawTextStr(font, m_Text, nf::Rect(m_Position.X + 45, m_Position.Y + 140, 300, 100), kCentredText, -1,
                             tint, nf::Color(0, 0, 0, 0), tint, nf::Color(0, 0, 0, 0), 0, 0);
    }
    if (m_Button)
    {
        const int quarter = m_Button->GetWidth() / 4;
        const nf::graphics::ShortRect frame{static_cast<int16_t>(quarter * (m_Hover == 1 ? 1 : 0)), 0,
                                            static_cast<int16_t>(quarter), static_cast<int16_t>(m_Button->GetHeight())};
        renderer.DrawTexturePixelsAt(m_Button, static_cast<float>(m_ButtonRect.X - quarter),
                                     static_cast<float>(m_ButtonRect.Y), frame, tint);
    }
}

// Logic

CHogLogic::CHogLogic(CHog& owner)
    : m_Owner(owner), m_FindEffect(nf::core::CTimeManager::Instance().CreateTimer()), m_Punishment(owner)
{
}

void CHogLogic::Reset()
{
    m_Finished = false;
    m_ResultShown = false;
    m_Items = {};
    m_ItemCount = 0;
    m_CompletionStart = -1;
    m_FlyingImage = nullptr;
    m_FlyingObject = nullptr;
    m_FlyStart = -1;
    m_Progress = 0;
    m_CompletionProgress = 0;
    m_FlyingIndex = -1;
    m_FoundCount = 0;
    m_ExtraItems = {};
    m_ExtraImages = {};
    m_ExtraStart = {};
    m_ExtraCurrent = {};
    m_ExtraCount = 0;
    m_BackArrowShown = false;
    m_FindEffect.Load(nf::Name("02_05_lamp_explosion_smoke copy"));
    StopEffect(m_FindEffect);
    m_FindEffectRunning = false;
    m_BackArrow.Load("guifx_screens_game_arrow", true);
    m_BackArrow.SetPosition(nf::Vector2(509.5f, 620));
    m_BackArrow.Play();
    m_Punishment.Init();
}

nf::Point CHogLogic::GetNamePosition(int index)
{
    static constexpr std::array<int, 4> kColumns{250, 360, 550, 740};
    static constexpr std::array<int, 3> kRows{685, 715, 745};
    return nf::Point(kColumns[static_cast<size_t>(index % 4)], kRows[static_cast<size_t>(index / 4 % 3)]);
}

int32_t CHogLogic::NameWidth(int index) const
{
    const nf::graphics::CFont* font = m_Owner.GetItemFont();
    return font ? font->GetTextWidth(GetItem(index).Text) : 0;
}

void CHogLogic::CollectItems(qe::CScene& scene, int32_t index)
{
    const std::string prefix = "hog" + std::to_string(index) + "_";
    const nf::graphics::CFont* font = m_Owner.GetItemFont();
    for (const auto& object : scene.GetObjects())
    {
        const std::string_view name = object->GetName();
        if (name.find(prefix) == std::string_view::npos || name.find('*') != std::string_view::npos)
            continue;
        if (m_ItemCount == kItems)
        {
            nf::core::LogError("game", "Hidden-object scene '%s': more than twelve objects '%s...', '%s' left out.",
                               std::string(scene.GetName().GetView()).c_str(), prefix.c_str(),
                               std::string(name).c_str());
            continue;
        }
        const int i = m_ItemCount++;
        Item& item = m_Items[static_cast<size_t>(i)];
        item.Object = object.get();
        item.Text = CHog::GetHintText(object.get());
        item.Found = object->HasFlags(qe::ObjectRemoved);
        nf::misc::CClip& strike = m_Strikes[static_cast<size_t>(i)];
        strike.Load("hog_strikethrough", true);
        const nf::Point at = GetNamePosition(i);
        const float half = font ? static_cast<float>(font->GetPixHeight()) / 2 : 0;
        strike.SetPosition(nf::Vector2(static_cast<float>(at.X), static_cast<float>(at.Y) + half));
        strike.SetSize(nf::Vector2(static_cast<float>(NameWidth(i)), strike.GetDeclaredSize().Y));
        strike.Stop();
    }
    if (m_ItemCount < kItems)
    {
        nf::core::LogInfo("game", "Hidden-object scene '%s' lists %d objects '%s...' instead of twelve.",
                          std::string(scene.GetName().GetView()).c_str(), m_ItemCount, prefix.c_str());
    }
    // Objects removed before the scene starts count as found, so that the last find still ends the scene.
    ApplyLoadedFlags();
}

void CHogLogic::AddExtraItem(qe::CSceneObject* item)
{
    if (!item || m_ExtraCount >= kMaxExtraItems)
        return;
    nf::graphics::CTextureHandle* image = nullptr;
    if (item->GetType() == qe::SceneObjectGroup)
    {
        auto* inv = static_cast<qe::CGroupObject*>(item)->FindChild(nf::Name("__inv"));
        if (inv && inv->GetType() == qe::SceneObjectImage)
            image = static_cast<qe::CImageObject*>(inv)->GetTexture();
    }
    if (!image)
    {
        nf::core::LogError("game", "Hidden-object scene: extra item '%s' has no image '__inv'.",
                           std::string(item->GetName()).c_str());
    }
    m_ExtraItems[static_cast<size_t>(m_ExtraCount)] = item;
    m_ExtraImages[static_cast<size_t>(m_ExtraCount)] = image;
    ++m_ExtraCount;
}

void CHogLogic::SetUpBanner()
{
    m_Banner.Init(&m_Owner);
    const nf::Point corner = m_Banner.GetPosition();
    for (int j = 0; j < m_ExtraCount; ++j)
    {
        const nf::Point start(corner.X + 10 + (j + 1) * 300 / (m_ExtraCount + 1), corner.Y + 150);
        m_ExtraStart[static_cast<size_t>(j)] = start;
        m_ExtraCurrent[static_cast<size_t>(j)] = start;
    }
}

void CHogLogic::ApplyLoadedFlags()
{
    m_FoundCount = 0;
    for (int i = 0; i < m_ItemCount; ++i)
    {
        Item& item = m_Items[static_cast<size_t>(i)];
        if (!item.Found)
            continue;
        ++m_FoundCount;
        m_Strikes[static_cast<size_t>(i)].Play();
        if (item.Object)
            item.Object->SetFlags(qe::ObjectHidden);
    }
}

qe::CSceneObject* CHogLogic::GetTarget(qe::CSceneObject* object)
{
    if (object && object->GetType() == qe::SceneObjectGroup)
    {
        if (qe::CSceneObject* child = static_cast<qe::CGroupObject*>(object)->FindChild(nf::Name("object")))
            return child;
    }
    return object;
}

nf::Vector2 CHogLogic::GetObjectCentre(qe::CSceneObject* object)
{
    qe::CSceneObject* target = GetTarget(object);
    if (!target)
        return {};
    if (target->GetType() == qe::SceneObjectClip)
        return target->GetPosition() + target->GetSize() * 0.5f;
    return target->GetPosition();
}

bool CHogLogic::HitsItem(const Item& item, const nf::Point& point) const
{
    qe::CSceneObject* object = item.Object;
    if (!object || item.Found || object->HasFlags(qe::ObjectInactive))
        return false;
    qe::CSceneObject* area = nullptr;
    const std::string areaName = std::string(object->GetName()) + "*";
    if (object->GetScene() && object->GetScene()->TryFindArea(nf::Name(areaName), &area) && area)
        return area->HitTest(point);
    const qe::CSceneObject* target = GetTarget(object);
    return target && target->HitTest(point);
}

bool CHogLogic::OnClick(const nf::Point& point)
{
    if (IsCompleting() || m_Punishment.IsLocked())
        return false;
    if (m_ResultShown)
    {
        if (m_Banner.GetHover() != 1)
            return false;
        for (int j = 0; j < m_ExtraCount; ++j)
        {
            m_Owner.PlaySound("button_press");
            if (IHogScreen* screen = m_Owner.GetScreen())
                screen->AddInventoryItem(m_ExtraItems[static_cast<size_t>(j)]);
            else
                LogNoScreen("take an extra item");
        }
        m_CompletionStart = Now();
        m_ResultShown = false;
        m_Punishment.Reset();
        return false;
    }
    if (m_Owner.GetLeaveStrip().Contains(point.X, point.Y))
    {
        m_Owner.Leave(true);
        m_Punishment.Reset();
        return true;
    }
    for (int i = 0; i < m_ItemCount; ++i)
    {
        if (HitsItem(m_Items[static_cast<size_t>(i)], point))
        {
            Find(i, point);
            return true;
        }
    }
    m_Owner.PlaySound("ispy_wrong");
    m_Punishment.Miss(point);
    return false;
}

void CHogLogic::Find(int index, const nf::Point& point)
{
    // A flight still running lands at once, so that each found object ends hidden.
    if (IsFlying())
        EndFlight();
    Item& item = m_Items[static_cast<size_t>(index)];
    qe::CSceneObject* object = item.Object;
    const int kind = object->GetType();
    m_FlyingImage = nullptr;
    m_FlyingObject = nullptr;
    if (kind == qe::SceneObjectImage || kind == qe::SceneObjectGroup)
    {
        qe::CSceneObject* target = GetTarget(object);
        if (target && target->GetType() == qe::SceneObjectImage)
            m_FlyingImage = static_cast<qe::CImageObject*>(target)->GetTexture();
        object->SetFlags(qe::ObjectRemoved);
    }
    else
        m_FlyingObject = object;
    item.Found = true;
    m_Strikes[static_cast<size_t>(index)].Seek(0);
    m_Strikes[static_cast<size_t>(index)].Play();
    m_Owner.PlaySound(m_FoundCount + 1 >= m_ItemCount ? "win" : "ispy");
    m_FlyFrom = GetObjectCentre(object);
    m_FlyTo = ToVector(GetNamePosition(index));
    m_FlyStart = Now();
    m_Progress = 0;
    m_FlyingIndex = index;
    ++m_FoundCount;
    StartEffect(m_FindEffect, point);
    m_FindEffectRunning = true;
    m_Punishment.Reset();
    if (AllFound())
        m_ResultShown = true;
}

nf::Vector2 CHogLogic::GetFlightPoint() const
{
    return m_FlyFrom + (m_FlyTo - m_FlyFrom) * m_Progress;
}

float CHogLogic::GetFlightAngle() const
{
    return m_Progress * kPi;
}

float CHogLogic::GetFlightAlpha() const
{
    return (1 - m_Progress) * 255;
}

void CHogLogic::EndFlight()
{
    m_Progress = 1;
    m_FlyStart = -1;
    if (m_FlyingIndex >= 0)
    {
        qe::CSceneObject* object = m_Items[static_cast<size_t>(m_FlyingIndex)].Object;
        if (object && !object->HasFlags(qe::ObjectRemoved))
            object->SetFlags(qe::ObjectHidden | qe::ObjectRemoved);
    }
    m_FlyingImage = nullptr;
    m_FlyingObject = nullptr;
    m_FlyingIndex = -1;
    if (AllFound() && !IsCompleting() && !m_Finished)
        m_ResultShown = true;
}

void CHogLogic::UpdateFlight(int32_t now)
{
    if (!IsFlying())
        return;
    const int32_t elapsed = now - m_FlyStart;
    if (elapsed >= kFlightTime)
    {
        EndFlight();
        return;
    }
    m_Progress = static_cast<float>(elapsed) / kFlightTime;
    if (m_FlyingObject)
    {
        const nf::Vector2 at = GetFlightPoint();
        const nf::Vector2 offset =
            m_FlyingObject->GetType() == qe::SceneObjectClip ? m_FlyingObject->GetSize() * 0.5f : nf::Vector2();
        m_FlyingObject->SetPosition(at.X - offset.X, at.Y - offset.Y);
        m_FlyingObject->SetAlpha(1 - m_Progress);
        if (m_FlyingObject->GetType() == qe::SceneObjectClip)
            m_FlyingObject->SetAngle(GetFlightAngle());
    }
}

void CHogLogic::UpdateCompletion(int32_t now)
{
    bool done = false;
    if (IsCompleting())
    {
        const int32_t elapsed = now - m_CompletionStart;
        m_CompletionProgress = std::min(1.0f, static_cast<float>(elapsed) / kCompletionTime);
        const nf::Point screen = m_Owner.GetScreenSize();
        const nf::Vector2 target(static_cast<float>(screen.X) / 2, static_cast<float>(screen.Y) + 50);
        for (int j = 0; j < m_ExtraCount; ++j)
        {
            const nf::Vector2 start = ToVector(m_ExtraStart[static_cast<size_t>(j)]);
            const nf::Vector2 at = start + (target - start) * m_CompletionProgress;
            m_ExtraCurrent[static_cast<size_t>(j)] = nf::Point(static_cast<int>(at.X), static_cast<int>(at.Y));
        }
        done = elapsed > kCompletionTime;
    }
    else if (!m_ResultShown && AllFound() && !IsFlying())
        done = true; // all found in a game saved before the banner's button
    if (!done)
        return;
    m_CompletionStart = -1;
    m_Finished = true;
    m_Punishment.Reset();
    m_Owner.Complete();
    m_Owner.Leave(true);
}

void CHogLogic::Update()
{
    if (m_Finished)
        return;
    const int32_t now = Now();
    UpdateFlight(now);
    UpdateCompletion(now);
    for (int i = 0; i < m_ItemCount; ++i)
    {
        if (m_Items[static_cast<size_t>(i)].Found)
            m_Strikes[static_cast<size_t>(i)].Update();
    }
    if (m_FindEffectRunning && !m_Finished)
        m_FindEffect.Update();
    m_Punishment.Update();
    m_BackArrow.Update();
}

nf::Color CHogLogic::GetNameColor(int index) const
{
    const Item& item = GetItem(index);
    if (item.Found)
        return nf::Color(180, 145, 140, 120);
    if (item.Object && item.Object->HasFlags(qe::ObjectInactive))
        return nf::Color(255, 230, 115, 65);
    return nf::Color(255, 205, 200, 170);
}

void CHogLogic::DrawNames(nf::graphics::CRenderer& renderer)
{
    nf::graphics::CFont* font = m_Owner.GetItemFont();
    if (!font)
        return;
    for (int i = 0; i < m_ItemCount; ++i)
    {
        const nf::Point at = GetNamePosition(i);
        const int32_t width = NameWidth(i);
        const nf::Color color = GetNameColor(i);
        renderer.DrawTextStr(font, GetItem(i).Text, nf::Rect(at.X - width / 2, at.Y, width, font->GetPixHeight()), 0,
                             -1, color, nf::Color(0, 0, 0, 0), color, nf::Color(0, 0, 0, 0), 0, 0);
    }
}

void CHogLogic::DrawExtraItems(nf::graphics::CRenderer& renderer, int alpha)
{
    nf::graphics::CFont* font = m_Owner.GetBannerFont();
    const nf::Color tint(alpha, 255, 255, 255);
    for (int j = 0; j < m_ExtraCount; ++j)
    {
        const nf::Point start = m_ExtraStart[static_cast<size_t>(j)];
        const nf::Point current = m_ExtraCurrent[static_cast<size_t>(j)];
        const nf::graphics::CTextureHandle* image = m_ExtraImages[static_cast<size_t>(j)];
        const int imageWidth = image ? image->GetWidth() : 0;
        if (font)
        {
            const std::u16string text = CHog::GetHintText(m_ExtraItems[static_cast<size_t>(j)]);
            renderer.DrawTextStr(font, text, nf::Rect(start.X - 5 + (imageWidth - 100) / 2, start.Y + 100, 100, 1),
                                 kCentredText, -1, tint, nf::Color(0, 0, 0, 0), tint, nf::Color(0, 0, 0, 0), 0, 0);
        }
        if (image)
        {
            renderer.DrawFrameAt(image, static_cast<float>(current.X), static_cast<float>(current.Y + 30), 0, tint);
        }
    }
}

void CHogLogic::DrawFlyingImage(nf::graphics::CRenderer& renderer)
{
    if (IsFlying() && m_FlyingImage)
    {
        DrawImageAround(renderer, m_FlyingImage, GetFlightPoint(), GetFlightAngle(),
                        static_cast<int>(GetFlightAlpha()));
    }
}

void CHogLogic::Draw(nf::graphics::CRenderer& renderer)
{
    DrawNames(renderer);
    for (int i = 0; i < m_ItemCount; ++i)
    {
        if (m_Items[static_cast<size_t>(i)].Found)
            m_Strikes[static_cast<size_t>(i)].Render(renderer);
    }
    if (m_FindEffectRunning && IsRunning(m_FindEffect))
        m_FindEffect.Render(renderer);
    m_Punishment.Draw(renderer);
    if (!m_ResultShown && !IsCompleting())
    {
        if (m_BackArrowShown)
            m_BackArrow.Render(renderer);
    }
    else
    {
        const int alpha = IsCompleting() ? static_cast<int>((1 - m_CompletionProgress) * 255) : 255;
        m_Banner.Draw(renderer, alpha);
        DrawExtraItems(renderer, alpha);
    }
    DrawFlyingImage(renderer);
}

void CHogLogic::OnMouseMove(const nf::Point& point)
{
    m_Punishment.MoveTo(point);
    m_BackArrowShown = m_Owner.GetLeaveStrip().Contains(point.X, point.Y);
    if (m_ResultShown)
        m_Banner.SetHover(m_Banner.HitButton(point) ? 1 : 0);
}

// The minigame

CHog::CHog() : m_Logic(*this) {}

std::u16string CHog::GetHintText(const qe::CSceneObject* object)
{
    const uint8_t* record = object ? object->GetRecordData() : nullptr;
    int32_t id = 0;
    if (record)
    {
        const std::string_view hint = qe::QuestObjectView(record).GetHint();
        std::from_chars(hint.data(), hint.data() + hint.size(), id);
    }
    if (id != 0)
    {
        if (const char16_t* text = nf::graphics::CStringTable::Instance().GetString(id))
            return text;
    }
    return u"<empty_label>";
}

void CHog::Init()
{
    m_Logic.Reset();
    m_PreviousScene = nullptr;
    m_LeaveArea = nullptr;
    m_Index = 0;
    qe::CScene* scene = GetScene();
    qe::CLevel* level = scene ? scene->GetLevel() : nullptr;
    for (const auto& [name, value] : GetMinigameArguments(*this))
    {
        if (name.find("leave_area") != std::string_view::npos)
            m_LeaveArea = scene ? scene->FindObject(nf::Name(value)) : nullptr;
        else if (name.find("index") != std::string_view::npos)
            m_Index = ParseIntArgument(value);
        else if (name.find("prev_scene") != std::string_view::npos)
            m_PreviousScene = level ? level->FindScene(nf::Name(value)) : nullptr;
        else if (name.find("item1") != std::string_view::npos || name.find("item2") != std::string_view::npos)
            m_Logic.AddExtraItem(scene ? scene->FindObject(nf::Name(value)) : nullptr);
    }
    if (!m_PreviousScene)
        nf::core::LogError("game", "Hidden-object scene '%s' has no scene 'prev_scene' to leave to.",
                           std::string(GetName()).c_str());
    if (!m_LeaveArea)
        nf::core::LogError("game", "Hidden-object scene '%s' has no object 'leave_area'.",
                           std::string(GetName()).c_str());
    m_ItemFont = nf::core::CFontManager::Instance().FindFont("font_14");
    m_BannerFont = nf::core::CFontManager::Instance().FindFont("font_20");
    if (scene)
        m_Logic.CollectItems(*scene, m_Index);
    m_Logic.SetUpBanner();
    m_Panel = FindTexture("screens_hog_menu_hog");
    UpdateLayout();
}

IHogScreen* CHog::GetScreen() const
{
    return GetLinks() ? &GetLinks()->Screen : nullptr;
}

void CHog::PlaySound(std::string_view id) const
{
    IScreenAudio& audio = GetLinks() ? GetLinks()->Audio : GetAudioManagerScreenAudio();
    audio.PlayInGroup(nf::Name(id), nf::Name("sound"));
}

void CHog::Activate(qe::CSceneView& view)
{
    m_View = &view;
    if (IHogScreen* screen = GetScreen())
        screen->PushScreenState(ScreenState::Hog);
    else
        LogNoScreen("push its state");
}

void CHog::UpdateLayout()
{
    if (m_View)
    {
        const nf::Point size = m_View->GetViewSize();
        if (size.X > 0 && size.Y > 0)
            m_ScreenSize = size;
    }
    const int panelHeight = m_Panel ? m_Panel->GetHeight() : 0;
    m_LeaveStrip = nf::Rect(0, m_ScreenSize.Y - panelHeight + kPanelStripInset, m_ScreenSize.X, kPanelStripHeight);
}

void CHog::Draw(nf::graphics::CRenderer& renderer)
{
    if (m_Logic.IsFinished())
        return;
    if (m_Panel)
    {
        const float height = m_Panel->GetHeight();
        renderer.DrawTexture(
            m_Panel,
            nf::RectF(0, static_cast<float>(m_ScreenSize.Y) - height, static_cast<float>(m_ScreenSize.X), height),
            m_Panel->GetFrameUV(0), nf::Color(255, 255, 255, 255));
    }
    m_Logic.Draw(renderer);
}

bool CHog::OnClick(const nf::Point& point)
{
    if (m_Logic.IsFinished())
        return false;
    const bool consumed = m_Logic.OnClick(point);
    if (consumed)
    {
        qe::CScene* scene = GetScene();
        if (qe::CLevel* level = scene ? scene->GetLevel() : nullptr)
            level->RequestSave();
    }
    return consumed;
}

bool CHog::OnMouseMove(const nf::Point& point)
{
    if (!m_Logic.IsFinished())
        m_Logic.OnMouseMove(point);
    return false;
}

qe::CSceneObject* CHog::GetHintObject(std::string_view /*item*/)
{
    const int count = m_Logic.GetItemCount();
    if (count == 0 || m_Logic.AllFound())
        return m_LeaveArea;
    // Drawn among the listed items only, so that a scene with fewer than twelve still ends the search.
    for (;;)
    {
        const int index = std::rand() % count;
        const CHogLogic::Item& item = m_Logic.GetItem(index);
        if (!item.Found)
            return CHogLogic::GetTarget(item.Object);
    }
}

void CHog::Leave(bool pop)
{
    if (!m_PreviousScene)
    {
        nf::core::LogError("game", "Hidden-object scene '%s' has no previous scene to leave to.",
                           std::string(GetName()).c_str());
        // A finished scene gives its state back all the same.
        if (!pop || !m_Logic.IsFinished())
            return;
    }
    IHogScreen* screen = GetScreen();
    if (!screen)
    {
        LogNoScreen("leave");
        return;
    }
    if (pop)
        screen->PopScreenState();
    if (m_PreviousScene)
        screen->OpenSceneByName(m_PreviousScene->GetName().GetView());
}

void CHog::SaveState(qe::CBinaryWriter& writer)
{
    WriteSavedName(writer, kTag);
    writer.WriteInt(kVersion);
    writer.WriteInt(m_Logic.IsResultShown() ? 1 : 0);
    for (int i = 0; i < CHogLogic::kItems; ++i)
        writer.WriteInt(m_Logic.GetItem(i).Found ? 1 : 0);
}

bool CHog::LoadState(qe::CBinaryReader& reader)
{
    if (!ReadRecordHeader(reader, kTag, kVersion))
        return false;
    const bool resultShown = reader.ReadInt() != 0;
    std::array<bool, CHogLogic::kItems> found{};
    for (bool& flag : found)
        flag = reader.ReadInt() != 0;
    if (reader.HasFailed())
        return false;
    for (int i = 0; i < CHogLogic::kItems; ++i)
        m_Logic.GetItem(i).Found = found[static_cast<size_t>(i)] && i < m_Logic.GetItemCount();
    m_Logic.ApplyLoadedFlags();
    // The banner shows only once every item is found; shown earlier, its click would end the search unfinished.
    m_Logic.SetResultShown(resultShown && m_Logic.AllFound());
    return true;
}

void RegisterHog()
{
    SetGameMinigameFactory("hog", []() -> qe::CMinigameBase* { return new CHog; });
}

} // namespace game
