/*
 * Holds the rules of a hidden-object round. A click that hits a listed object marks it found and
 * sends it flying to its name; Update moves the flight by game time, and once all are found the
 * banner's button starts a closing animation, after which the owner is told to complete and leave.
 * A start time of -1 means that the flight or the closing is not running. Items and
 * strike-throughs share one index, which also fixes the place of the name. Reset must run before
 * items are added, and the banner is set up after the extra items are known.
 */
#include "game/play/HogLogic.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureHandle.h"
#include "game/play/Hog.h"
#include "game/play/HogHelpers.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <algorithm>

namespace game
{

using namespace hog;

namespace
{

constexpr float kPi = 3.1415927f;

/// An image drawn centred on a point, turned about it.
void DrawImageAround(nf::graphics::CRenderer& renderer, const nf::graphics::CTextureHandle* image, nf::Vector2 centre,
                     float angle, int alpha)
{
    const float width = image->GetWidth();
    const float height = image->GetHeight();
    // The quad is built around the centre and turned about that same point, so the image spins in
    // place.
    const nf::Quad quad = nf::Quad(centre.X - width / 2, centre.Y - height / 2, width, height) *
                          nf::Matrix3::MakeRotationAbout(angle, centre.X, centre.Y);
    renderer.DrawTextureQuad(image, quad, image->GetFrameUV(0), nf::Color(alpha, 255, 255, 255));
}

} // namespace

CHogLogic::CHogLogic(CHog& owner)
    : m_Owner(owner), m_FindEffect(nf::core::CTimeManager::Instance().CreateTimer()), m_Punishment(owner)
{
}

// The strike-through clips are left alone here; CollectItems loads and stops each one it uses.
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
    // Fills four columns row by row: index 5 is column 1, row 1, which gives (360, 715). X is the
    // middle of the name and Y its top. The last remainder keeps the row inside the table for
    // indices above 11.
    return nf::Point(kColumns[static_cast<size_t>(index % 4)], kRows[static_cast<size_t>(index / 4 % 3)]);
}

int32_t CHogLogic::NameWidth(int index) const
{
    const nf::graphics::CFont* font = m_Owner.GetItemFont();
    return font ? font->GetTextWidth(GetItem(index).Text) : 0;
}

void CHogLogic::CollectItems(qe::CScene& scene, int32_t index)
{
    // The underscore closes the number, so that "hog1_" does not match a name such as "hog10_cup".
    const std::string prefix = "hog" + std::to_string(index) + "_";
    const nf::graphics::CFont* font = m_Owner.GetItemFont();
    for (const auto& object : scene.GetObjects())
    {
        const std::string_view name = object->GetName();
        // A name with '*' belongs to a click area, which HitsItem looks up, and is not an object
        // to list.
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
        // The scene goes on owning the object, so this pointer is good only as long as the scene's
        // object is.
        item.Object = object.get();
        item.Text = CHog::GetHintText(object.get());
        item.Found = object->HasFlags(qe::ObjectRemoved);
        nf::misc::CClip& strike = m_Strikes[static_cast<size_t>(i)];
        strike.Load("hog_strikethrough", true);
        const nf::Point at = GetNamePosition(i);
        // The name's Y is its top, so half the font height puts the line through the middle: 695
        // for a name at 685 in a font 20 high. Without a font the width is 0.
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
    // A null item or one beyond the limit is ignored without a message.
    if (!item || m_ExtraCount >= kMaxExtraItems)
        return;
    nf::graphics::CTextureHandle* image = nullptr;
    if (item->GetType() == qe::SceneObjectGroup)
    {
        auto* inv = static_cast<qe::CGroupObject*>(item)->FindChild(nf::Name("__inv"));
        if (inv && inv->GetType() == qe::SceneObjectImage)
            image = static_cast<qe::CImageObject*>(inv)->GetTexture();
    }
    // An item without an image is still kept: it goes to the inventory and its name is drawn, but
    // no picture.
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
        // Spreads the items evenly over 300 pixels: one sits at 150, two at 100 and 200, each 10
        // further right of the corner. The added 1 also avoids a division by zero.
        const nf::Point start(corner.X + 10 + (j + 1) * 300 / (m_ExtraCount + 1), corner.Y + 150);
        m_ExtraStart[static_cast<size_t>(j)] = start;
        m_ExtraCurrent[static_cast<size_t>(j)] = start;
    }
}

void CHogLogic::ApplyLoadedFlags()
{
    // Counted from zero, because this runs both when the items are collected and again after a
    // load.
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
    // A group stands for its child "object"; a group without one, another type or null comes back
    // unchanged.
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
    // A clip's position is a corner, so half its size is added; for other types the position
    // itself serves as the centre.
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
    // An area named after the object, such as "hog1_cup*" for "hog1_cup", decides alone: a click
    // outside it misses even if it touches the object.
    if (object->GetScene() && object->GetScene()->TryFindArea(nf::Name(areaName), &area) && area)
        return area->HitTest(point);
    const qe::CSceneObject* target = GetTarget(object);
    return target && target->HitTest(point);
}

// True means that the click was consumed. The banner comes before the leave strip and the strip
// before the items, so each hides what follows it.
bool CHogLogic::OnClick(const nf::Point& point)
{
    if (IsCompleting() || m_Punishment.IsLocked())
        return false;
    if (m_ResultShown)
    {
        // Goes by the hover set in OnMouseMove, not by the click's point. While the banner is up,
        // clicks off its button do nothing.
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
        // From here the start time, not m_ResultShown, keeps the banner on screen while it fades.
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
    // The first item in list order wins where objects overlap, so one click finds one object at
    // most.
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
    // An image or group leaves the scene at once and only its texture flies. An object of another
    // type flies itself, so it must stay in the scene until EndFlight removes it.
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
    // The count is raised further down, hence the 1: with eleven of twelve found, this find plays
    // "win".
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
    // The banner comes up with the last find, while that object is still flying.
    if (AllFound())
        m_ResultShown = true;
}

nf::Vector2 CHogLogic::GetFlightPoint() const
{
    return m_FlyFrom + (m_FlyTo - m_FlyFrom) * m_Progress;
}

float CHogLogic::GetFlightAngle() const
{
    // Half a turn over the whole flight.
    return m_Progress * kPi;
}

float CHogLogic::GetFlightAlpha() const
{
    // For the image's colour, on a scale of 255: a quarter of the way gives 191.
    return (1 - m_Progress) * 255;
}

void CHogLogic::EndFlight()
{
    m_Progress = 1;
    m_FlyStart = -1;
    if (m_FlyingIndex >= 0)
    {
        qe::CSceneObject* object = m_Items[static_cast<size_t>(m_FlyingIndex)].Object;
        // Images and groups were already removed in Find, so this acts on an object that flew
        // itself.
        if (object && !object->HasFlags(qe::ObjectRemoved))
            object->SetFlags(qe::ObjectHidden | qe::ObjectRemoved);
    }
    m_FlyingImage = nullptr;
    m_FlyingObject = nullptr;
    m_FlyingIndex = -1;
    // The banner's button can be clicked during the last flight; the two extra checks keep the
    // banner from opening again when that flight lands.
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
        // Takes off the half size that GetObjectCentre added, so that a clip's centre follows the
        // path.
        const nf::Vector2 offset =
            m_FlyingObject->GetType() == qe::SceneObjectClip ? m_FlyingObject->GetSize() * 0.5f : nf::Vector2();
        m_FlyingObject->SetPosition(at.X - offset.X, at.Y - offset.Y);
        // The object takes its alpha from 0 to 1, unlike the image's colour.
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
        // The extra items slide to the middle of the bottom edge and 50 pixels beyond it: (512,
        // 818) on a screen of 1024 by 768.
        const nf::Vector2 target(static_cast<float>(screen.X) / 2, static_cast<float>(screen.Y) + 50);
        for (int j = 0; j < m_ExtraCount; ++j)
        {
            const nf::Vector2 start = ToVector(m_ExtraStart[static_cast<size_t>(j)]);
            const nf::Vector2 at = start + (target - start) * m_CompletionProgress;
            m_ExtraCurrent[static_cast<size_t>(j)] = nf::Point(static_cast<int>(at.X), static_cast<int>(at.Y));
        }
        // Progress is capped at 1, so the items rest at their end point until an update falls
        // beyond the time.
        done = elapsed > kCompletionTime;
    }
    else if (!m_ResultShown && AllFound() && !IsFlying())
        done = true; // all found in a game saved before the banner's button
    if (!done)
        return;
    m_CompletionStart = -1;
    // Must be set before Leave, which lets a scene with no previous one pop its state only if it
    // is finished.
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
    // Checked again because UpdateCompletion may just have ended the round.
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
    // An inactive object stays in the list in a colour of its own; HitsItem refuses clicks on it.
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
        // The column's X is the middle: a name 80 wide at 360 starts at 320.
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
            // The name stays at the start point while the image moves with the current one. For an
            // image 60 wide the box of 100 begins 25 to the left of the start.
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
    // An object that flies itself has no image here; UpdateFlight moves it within the scene.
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
    // The back arrow and the banner exclude each other, and the arrow stays away during the
    // closing too.
    if (!m_ResultShown && !IsCompleting())
    {
        if (m_BackArrowShown)
            m_BackArrow.Render(renderer);
    }
    else
    {
        // Fades with the closing: at 0.4 progress alpha is 153.
        const int alpha = IsCompleting() ? static_cast<int>((1 - m_CompletionProgress) * 255) : 255;
        m_Banner.Draw(renderer, alpha);
        DrawExtraItems(renderer, alpha);
    }
    // Drawn last so that the final object passes over the banner.
    DrawFlyingImage(renderer);
}

void CHogLogic::OnMouseMove(const nf::Point& point)
{
    m_Punishment.MoveTo(point);
    m_BackArrowShown = m_Owner.GetLeaveStrip().Contains(point.X, point.Y);
    // Hover changes only while the banner is up, and OnClick relies on it.
    if (m_ResultShown)
        m_Banner.SetHover(m_Banner.HitButton(point) ? 1 : 0);
}

} // namespace game
