/*
 * Connects a hidden-object scene to the engine: it reads the scene's arguments, hands input,
 * updates and drawing to its logic object, and turns the outcome into screen calls. Init must come
 * first, since it empties the logic and then fills it with extra items and listed objects.
 * Activate pushes the screen state that Leave pops. The logic calls back here for fonts, sounds,
 * the leave strip and the way out, and a click it reports as consumed leads to a request to save.
 */
#include "game/play/Hog.h"

#include "engine/core/Log.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureHandle.h"
#include "game/play/GameMinigames.h"
#include "game/play/HogHelpers.h"
#include "game/play/SavedNames.h"
#include "game/play/SceneSounds.h"
#include "game/play/ScreenState.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/QuestViews.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

#include <charconv>
#include <cstdlib>

namespace game
{

using namespace hog;

CHog::CHog() : m_Logic(*this) {}

std::u16string CHog::GetHintText(const qe::CSceneObject* object)
{
    const uint8_t* record = object ? object->GetRecordData() : nullptr;
    int32_t id = 0;
    if (record)
    {
        const std::string_view hint = qe::QuestObjectView(record).GetHint();
        // Text that does not start with a number leaves the id at 0, which gives the placeholder
        // below, as a missing object or record does. Digits followed by other text still count:
        // "12a" reads as 12.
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
    // The reset has to precede the argument loop, which adds extra items to the logic; done later,
    // it would drop them.
    m_Logic.Reset();
    m_PreviousScene = nullptr;
    m_LeaveArea = nullptr;
    m_Index = 0;
    qe::CScene* scene = GetScene();
    qe::CLevel* level = scene ? scene->GetLevel() : nullptr;
    for (const auto& [name, value] : GetMinigameArguments(*this))
    {
        // Names are matched by a part of them, and the first branch that fits takes the argument.
        if (name.find("leave_area") != std::string_view::npos)
            m_LeaveArea = scene ? scene->FindObject(nf::Name(value)) : nullptr;
        else if (name.find("index") != std::string_view::npos)
            m_Index = ParseIntArgument(value);
        else if (name.find("prev_scene") != std::string_view::npos)
            m_PreviousScene = level ? level->FindScene(nf::Name(value)) : nullptr;
        else if (name.find("item1") != std::string_view::npos || name.find("item2") != std::string_view::npos)
            m_Logic.AddExtraItem(scene ? scene->FindObject(nf::Name(value)) : nullptr);
    }
    // A missing scene or leave area is logged, and the setup goes on without it.
    if (!m_PreviousScene)
        nf::core::LogError("game", "Hidden-object scene '%s' has no scene 'prev_scene' to leave to.",
                           std::string(GetName()).c_str());
    if (!m_LeaveArea)
        nf::core::LogError("game", "Hidden-object scene '%s' has no object 'leave_area'.",
                           std::string(GetName()).c_str());
    // The fonts are needed before CollectItems, which measures each name to size its
    // strike-through.
    m_ItemFont = nf::core::CFontManager::Instance().FindFont("font_14");
    m_BannerFont = nf::core::CFontManager::Instance().FindFont("font_20");
    if (scene)
        m_Logic.CollectItems(*scene, m_Index);
    // Comes after the argument loop because the banner spaces the extra items by their number.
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
    // Without links the sound still plays, through the audio manager.
    IScreenAudio& audio = GetLinks() ? GetLinks()->Audio : GetAudioManagerScreenAudio();
    audio.PlayInGroup(nf::Name(id), nf::Name("sound"));
}

void CHog::Activate(qe::CSceneView& view)
{
    // UpdateLayout measures this view; until one is set it keeps the default 1024 by 768.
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
        // An empty view size is ignored, so the last usable size stays.
        if (size.X > 0 && size.Y > 0)
            m_ScreenSize = size;
    }
    const int panelHeight = m_Panel ? m_Panel->GetHeight() : 0;
    // On a screen 768 high with a panel of 100, the strip starts at 673, 5 pixels below the
    // panel's top, and is 35 high.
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
    // Finds and clicks on the leave strip are consumed and ask for a save; a miss or a click on
    // the banner's button is not.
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
    // Stops a remainder by zero on an empty list, and ensures that the random draw below has an
    // unfound item to hit.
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
    // Null here only when a finished scene came through to pop its state; then no scene is opened.
    if (m_PreviousScene)
        screen->OpenSceneByName(m_PreviousScene->GetName().GetView());
}

void CHog::SaveState(qe::CBinaryWriter& writer)
{
    WriteSavedName(writer, kTag);
    writer.WriteInt(kVersion);
    writer.WriteInt(m_Logic.IsResultShown() ? 1 : 0);
    // All twelve flags are written even for a shorter list, so the record's layout does not depend
    // on the scene; unused slots give 0.
    for (int i = 0; i < CHogLogic::kItems; ++i)
        writer.WriteInt(m_Logic.GetItem(i).Found ? 1 : 0);
}

// Init must have run, because the flags are matched to the listed items by position. Everything is
// read into locals first, so a failed read leaves the round as it was.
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
    // A flag past the end of the list is dropped, so a slot without an object cannot count as
    // found.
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
