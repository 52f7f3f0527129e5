/*
 * Keeps one scene object on the mouse pointer and draws it there, using raw pointers into the
 * running level. A take first settles what to draw, then releases the previous object and only
 * then fills the fields. A release undoes what the take did to the object, the cursor and the
 * profile, while forgetting only clears the fields. Because a release still touches the held
 * object, it has to happen while that object's level is alive. Saving stores paths instead of
 * pointers, and loading uses them to put the object back in its scene, not on the pointer.
 */
#include "game/play/HeldItem.h"

#include "engine/anim/Clip.h"
#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/SystemIntegration.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/gui/CursorManager.h"
#include "game/frontend/ProfileManager.h"
#include "game/play/SavedNames.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"

#include <string>

namespace game
{

void CHeldItem::Take(qe::CSceneObject* object, qe::CSceneObject* visualSource, bool hide)
{
    if (!object || !visualSource)
        return;
    qe::CSceneObject* visual = visualSource;
    if (visualSource->GetType() == qe::SceneObjectGroup)
    {
        visual = static_cast<qe::CGroupObject*>(visualSource)->FindChild(nf::Name("__inv"));
        if (!visual)
        {
            nf::core::ShowMessageBoxFormat("Error", "Group '%s' doesn't contain __inv child.",
                                           std::string(visualSource->GetName()).c_str());
            return;
        }
    }
    // Checked before anything changes: a visual that cannot be drawn would hide the object with nothing held to
    // show it again.
    const int kind = visual->GetType();
    if (kind != qe::SceneObjectImage && kind != qe::SceneObjectClip)
    {
        nf::core::LogError("game", "Can't hold '%s': its visual '%s' is neither an image nor a clip.",
                           std::string(object->GetPath().GetView()).c_str(),
                           std::string(visual->GetPath().GetView()).c_str());
        return;
    }
    // This comes before the hiding: if the same object is taken again, the release clears its
    // hidden flag, and a flag set earlier would be lost. It also empties the fields that are
    // filled below.
    Release();
    if (hide)
        object->SetFlags(qe::ObjectHidden);
    // Remembered so that a release leaves the flags of an object taken without hiding alone.
    m_HidObject = hide;
    m_Visual = visual;
    m_Object = object;
    // Both sources are null at this point, so only the one matching the visual's kind is filled
    // in. It is borrowed from the visual.
    if (kind == qe::SceneObjectImage)
        m_Image = static_cast<qe::CImageObject*>(visual)->GetTexture();
    else
        m_Clip = &static_cast<qe::CClipObject*>(visual)->GetClip();
}

void CHeldItem::TakeHidingCursor(qe::CSceneObject* object, bool hide)
{
    Take(object, object, hide);
    // Only over something held: nothing else would show the cursor again.
    if (IsEmpty())
        return;
    nf::gui::CCursorManager::Instance().SetHidden(true);
    CProfileManager* profiles = CProfileManager::Instance();
    // The setting is forced only when it was off, so a player who has it on keeps it after the
    // release. When one forced take follows another, the release inside the take has already
    // switched it off again, so this test sees the player's own value.
    if (profiles && !profiles->GetCustomCursors())
    {
        profiles->SetCustomCursors(true);
        m_ForcedCustomCursors = true;
    }
}

void CHeldItem::Release()
{
    if (!m_Object)
        return;
    if (m_HidObject)
        m_Object->ClearFlags(qe::ObjectHidden);
    // Copied first, because forgetting clears the flag.
    const bool forced = m_ForcedCustomCursors;
    Forget();
    nf::gui::CCursorManager::Instance().SetHidden(false);
    if (forced)
    {
        if (CProfileManager* profiles = CProfileManager::Instance())
            profiles->SetCustomCursors(false);
    }
}

bool CHeldItem::ReleaseIfHolding(const qe::CSceneObject* object)
{
    // Paths are compared, not pointers; null matches nothing.
    if (!m_Object || !object || !(m_Object->GetPath() == object->GetPath()))
        return false;
    Forget();
    return true;
}

void CHeldItem::Forget()
{
    m_Object = nullptr;
    m_Visual = nullptr;
    m_Clip = nullptr;
    m_Image = nullptr;
    m_HidObject = false;
    m_ForcedCustomCursors = false;
}

nf::Name CHeldItem::GetObjectPath() const
{
    return m_Object ? m_Object->GetPath() : nf::Name();
}

void CHeldItem::Update()
{
    if (m_Clip)
        m_Clip->Update();
}

nf::Point CHeldItem::GetPointerPosition(const nf::graphics::CRenderer& renderer)
{
    nf::Point client;
    if (const nf::core::CSystemIntegration* system = nf::core::CApplicationServices::FindSystemIntegration())
        client = system->ScreenToClient(system->GetCursorPosition());
    const nf::RectF area = renderer.GetViewportRect();
    // With an area starting at 100, 800 wide, and a scale of 2, a cursor at 500 gives 200, and one
    // at 50 is clamped to 100 and gives 0.
    const float x = nf::Clamp(static_cast<float>(client.X), area.X, area.X + area.Width);
    const float y = nf::Clamp(static_cast<float>(client.Y), area.Y, area.Y + area.Height);
    const nf::Vector2& scale = renderer.GetAspectK();
    const auto logical = [](float offset, float k) { return k > 0 ? nf::Truncate(offset / k) : 0; };
    return {logical(x - area.X, scale.X), logical(y - area.Y, scale.Y)};
}

void CHeldItem::Draw(nf::graphics::CRenderer& renderer)
{
    if (!m_Clip && !m_Image)
        return;
    const nf::Point pointer = GetPointerPosition(renderer);
    const nf::Vector2 at(pointer.X, pointer.Y);
    if (m_Clip)
    {
        const nf::Vector2 position = m_Clip->GetPosition();
        renderer.PushTransform();
        // Cancels the clip's own position before moving it to the pointer: at scale 1, a clip
        // placed at (300, 200) is drawn at (50, 60) when the pointer is there.
        renderer.MultiplyTransform(nf::Matrix3::MakeTranslation(-position.X, -position.Y) *
                                   nf::Matrix3::MakeScale(m_Scale, m_Scale) * nf::Matrix3::MakeTranslation(at.X, at.Y));
        m_Clip->Render(renderer);
        renderer.PopTransform();
    }
    if (m_Image)
    {
        const float width = m_Image->GetWidth();
        const float height = m_Image->GetHeight();
        // Centred on the pointer: a 64 by 32 image at (100, 100) has its corner at (68, 84).
        renderer.DrawFrame(m_Image, {at.X - width / 2, at.Y - height / 2, width, height}, -1, nf::Color());
    }
}

void CHeldItem::SaveState(qe::CBinaryWriter& writer) const
{
    // An object that was not hidden needs no restoring, so it is saved as two empty names, which
    // keeps the record's layout the same.
    const bool saved = m_Object && m_HidObject;
    WriteSavedName(writer, saved ? m_Object->GetPath().GetView() : std::string_view());
    WriteSavedName(writer, saved && m_Visual ? m_Visual->GetPath().GetView() : std::string_view());
}

bool CHeldItem::LoadState(qe::CBinaryReader& reader, qe::CLevel& level)
{
    const std::optional<nf::Name> objectPath = ReadSavedName(reader);
    const std::optional<nf::Name> visualPath = objectPath ? ReadSavedName(reader) : std::nullopt;
    if (!objectPath || !visualPath)
        return false;
    // Nothing was carried. Both names have been read by now, so the reader stands past the record.
    if (objectPath->IsEmpty())
        return true;
    qe::CSceneObject* object = level.FindObject(*objectPath);
    if (!object)
        return false;
    qe::CSceneObject* visual = visualPath->IsEmpty() ? nullptr : level.FindObject(*visualPath);
    // A visual that is unnamed or not found in the level falls back to the object's own.
    if (visual)
        Take(object, visual, true);
    else
        TakeHidingCursor(object, true);
    Release();
    // A take that held nothing (a visual that cannot be drawn) still shows the carried object again.
    object->ClearFlags(qe::ObjectHidden);
    return true;
}

} // namespace game
