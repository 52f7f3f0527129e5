/*
 * Builds a level from a generated quest and drives it frame by frame and click by click, with the
 * test standing where the window would be. Three things have to agree on what is shown: the
 * runner's shown scene, the scene in m_View and the last name in m_Scenes. ShowTop copies the
 * runner's scene into the view, and FollowScripts notices when scripts have moved the runner on.
 * Start must come before input or frames, since it fills the view and m_Scenes. Frames, clicks and
 * moves end in CountCompletes, which notes the newly solved blocks.
 */
#include "tests/support/minigames/MinigameHarness.h"

#include "game/frontend/ProfileManager.h"
#include "game/play/GameWindow.h"
#include "game/play/SceneSounds.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/ScriptBlocks.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/minigames/ProbeMinigame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::test
{
namespace
{

// A profile is made only when none is current, so repeated calls go on using the same one and its
// difficulty setting.
CProfileManager& CurrentProfiles()
{
    CProfileManager& profiles = CProfileManager::Create(u"saves");
    if (!profiles.GetCurrentProfile())
        profiles.SetCurrentProfile(profiles.CreateProfile(u"harness"));
    return profiles;
}

} // namespace

CMinigameHarness::CMinigameHarness(const CMinigameQuest& quest, HarnessOptions options) : m_Options(std::move(options))
{
    // The parameter has been moved from by now, so the body reads m_Options throughout.
    if (m_Options.BuildTextures)
    {
        for (const GeneratedImage& image : quest.GetImages())
            nf::test::DeclareImage(image.Name, image.Width, image.Height, image.Argb);
        nf::test::BuildTextures();
    }
    if (m_Options.RecordingRenderer)
        m_Renderer.emplace();
    // The names have to be registered before Start, because the scripts ask the registry for their
    // minigames there.
    for (const std::string& name : m_Options.Probes)
        CProbeMinigame::Register(name);
    SetDifficulty(m_Options.Difficulty);
    m_Runner =
        std::make_unique<nf::test::CQuestRunner>(quest.ToXml(), CMinigameQuest::kLevel, std::vector<std::string>{});
    // Made after the runner, so that it takes the registry's creation callback.
    m_Links.emplace(MinigameLinks{m_Options.Screen ? *m_Options.Screen : m_InertScreen, m_Tutorial,
                                  m_Options.Audio ? *m_Options.Audio : GetAudioManagerScreenAudio()});
    m_Manager = std::make_unique<CMinigameManager>(*m_Links);
}

CMinigameHarness::~CMinigameHarness()
{
    // The minigames go before the level that their blocks live in.
    m_Manager.reset();
    m_Runner.reset();
    // The registry is shared beyond this harness, so the names are taken out again, after the
    // probes made under them are gone.
    for (const std::string& name : m_Options.Probes)
        qe::CMinigameRegistry::Instance().Unregister(name);
}

void CMinigameHarness::SetDifficulty(uint16_t difficulty)
{
    m_Options.Difficulty = difficulty;
    CurrentProfiles().SetDifficulty(difficulty);
}

// A failed assertion returns from this method only: the test goes on, with no scripts started and
// no scene in the view.
void CMinigameHarness::Start()
{
    m_Runner->Start();
    qe::CScene* start = m_Runner->GetShownScene();
    ASSERT_NE(start, nullptr) << "the quest has no scene";
    // m_Scenes is a stack of names: the main scene at the front, then the open miniscenes, with
    // the top one last.
    m_Scenes = {std::string(start->GetName().GetView())};
    // The scripts go first because they make the minigames; ShowTop could not activate any that
    // did not exist yet.
    GetLevel().StartScripts();
    ShowTop();
    CountCompletes();
}

// Makes the view match the runner's shown scene. It leaves m_Scenes alone, so callers update that
// themselves.
void CMinigameHarness::ShowTop()
{
    qe::CScene* top = m_Runner->GetShownScene();
    m_View.SetSceneDirect(top);
    // A main scene fills the logical screen; a miniscene is shown at its own size (the scene stack's layout of
    // miniscenes is not modelled).
    const bool mini = top && top->HasFlag(qe::SceneMini);
    // A 512 x 512 miniscene gets a 512 x 512 view; a main scene, or no scene at all, gets 1024 x
    // 768. The size is set before the manager is told, so a minigame activated there meets the
    // finished view.
    const nf::Point size = mini ? top->GetSize() : nf::Point(1024, 768);
    m_View.SetViewSize(size.X, size.Y);
    m_View.UpdateFit();
    m_Manager->OnSceneOpened(m_View);
    if (top)
        ApplyObjectVisibilityRules(*top);
}

// Compares the runner's scene with the view and does nothing when they agree. With {room} open, a
// script that opens miniscene "box" gives {room, box}; one that then opens main scene "hall" gives
// {hall}, dropping both.
void CMinigameHarness::FollowScripts()
{
    qe::CScene* shown = m_Runner->GetShownScene();
    if (!shown || shown == m_View.GetScene())
        return;
    const std::string name(shown->GetName().GetView());
    if (shown->HasFlag(qe::SceneMini))
        m_Scenes.push_back(name);
    else
        m_Scenes = {name};
    ShowTop();
}

nf::Point CMinigameHarness::ToScene(nf::Point point) const
{
    const nf::Vector2 scene = m_View.ScreenToScene(nf::Vector2(point));
    return {nf::Truncate(scene.X), nf::Truncate(scene.Y)};
}

void CMinigameHarness::OpenScene(std::string_view name)
{
    qe::CScene* target = GetLevel().FindScene(nf::Name(name));
    ASSERT_NE(target, nullptr) << "no scene " << name;
    if (target->HasFlag(qe::SceneMini))
        m_Scenes.emplace_back(name);
    else
        m_Scenes = {std::string(name)};
    // ShowTop then brings the view level with the runner, so the next FollowScripts sees no change
    // and does not push the name a second time.
    m_Runner->OpenScene(name);
    ShowTop();
}

// The main scene is never popped: {room, box} becomes {room}, and another call returns false and
// changes nothing.
bool CMinigameHarness::CloseScene()
{
    if (m_Scenes.size() < 2)
        return false;
    m_Scenes.pop_back();
    m_Runner->OpenScene(m_Scenes.back());
    ShowTop();
    return true;
}

void CMinigameHarness::Step(int frames, int dt)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        // As the game window's frame: the visibility rules of the top scene, the level's scripts, the main scene
        // under a miniscene and the top scene, then the minigames.
        if (qe::CScene* top = GetTopScene())
            ApplyObjectVisibilityRules(*top);
        m_Runner->FrameLevel(dt);
        // Done straight after the scripts, so that a scene they opened is the one updated in this
        // same frame.
        FollowScripts();
        // Only the front and the top scene are updated; with three open, the middle one stands
        // still.
        if (m_Scenes.size() > 1)
        {
            if (qe::CScene* main = GetLevel().FindScene(nf::Name(m_Scenes.front())))
                main->Update();
        }
        if (qe::CScene* top = GetTopScene())
            top->Update();
        m_Manager->Update();
        CountCompletes();
    }
}

// The predicate is tested before each frame and once more after the last, so a result reached in
// the final frame still counts. A cap of 0 tests it once without stepping. The defaults allow 1000
// frames of 16 ms, 16 seconds of game time.
bool CMinigameHarness::RunUntil(const std::function<bool()>& predicate, int cap, int dt)
{
    for (int frame = 0; frame < cap; ++frame)
    {
        if (predicate())
            return true;
        Step(1, dt);
    }
    return predicate();
}

bool CMinigameHarness::Click(nf::Point point)
{
    bool consumed = false;
    if (!m_Runner->IsBusy())
    {
        // The minigames get the screen point and the scene gets scene coordinates. The scene is
        // not asked when a minigame consumed the click.
        consumed = m_Manager->OnClick(point) || m_Runner->ClickAt(ToScene(point));
        // Scripts run by the click may have opened a scene; following them now lets the next click
        // land there without a Step between.
        FollowScripts();
    }
    CountCompletes();
    return consumed;
}

bool CMinigameHarness::Move(nf::Point point)
{
    bool consumed = false;
    if (!m_Runner->IsBusy())
    {
        consumed = m_Manager->OnMouseMove(point);
        if (!consumed && GetTopScene())
            consumed = GetTopScene()->OnMouseMove(ToScene(point), "");
    }
    CountCompletes();
    return consumed;
}

// A path with a slash is searched in the whole level, a plain name in the top scene. Either way
// the position is converted through the current view, so the point is meaningful for an object of
// the scene on show.
nf::Point CMinigameHarness::GetObjectPoint(std::string_view path) const
{
    const qe::CSceneObject* object = nullptr;
    if (path.find('/') != std::string_view::npos)
        object = GetLevel().FindObject(nf::Name(path));
    else if (const qe::CScene* top = GetTopScene())
        object = top->FindObject(nf::Name(path));
    // This records a failure without stopping the test; the caller gets a default point.
    EXPECT_NE(object, nullptr) << "no object " << path;
    if (!object)
        return {};
    const nf::Vector2 screen = m_View.SceneToScreen(object->GetPosition());
    return {nf::Truncate(screen.X), nf::Truncate(screen.Y)};
}

bool CMinigameHarness::ClickObject(std::string_view path)
{
    return Click(GetObjectPoint(path));
}

CMinigame* CMinigameHarness::FindMinigame(std::string_view blockId) const
{
    for (uint32_t index = 0; index < m_Manager->GetCount(); ++index)
    {
        CMinigame* minigame = m_Manager->GetMinigame(index);
        if (minigame->GetBlock() && minigame->GetBlock()->GetName() == blockId)
            return minigame;
    }
    return nullptr;
}

// Polls the blocks' flags instead of listening for calls. A name enters m_Solved once, so a block
// that stays solved over 50 frames, or is solved again later, adds 1. Blocks are told apart by
// name alone, so two that share one count together.
void CMinigameHarness::CountCompletes()
{
    const qe::CQuestScriptRuntime* scripts = m_Runner->GetScripts();
    if (!scripts)
        return;
    for (const qe::CBlockBase* block : scripts->GetBlocks())
    {
        // Bit 4 is read on minigame blocks only. Flags of 5 (done and solved) pass; flags of 1
        // (done) do not.
        if (!dynamic_cast<const qe::CMinigameBlock*>(block) || (block->GetFlags() & 4) == 0)
            continue;
        const std::string id(block->GetName());
        if (std::find(m_Solved.begin(), m_Solved.end(), id) != m_Solved.end())
            continue;
        m_Solved.push_back(id);
        ++m_Completes;
    }
}

std::vector<uint8_t> CMinigameHarness::SaveRecords()
{
    // Finished minigames go before the size is taken, so that the reserve and the records cover
    // the same set.
    m_Manager->RemoveFinished();
    qe::CBinaryWriter writer;
    writer.Allocate(m_Manager->GetStateSize());
    m_Manager->SaveState(writer);
    EXPECT_FALSE(writer.HasFailed()) << "the records do not fit the reserve";
    return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
}

bool CMinigameHarness::LoadRecords(const std::vector<uint8_t>& bytes)
{
    qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return m_Manager->LoadState(reader);
}

void CMinigameHarness::Draw(nf::graphics::CRenderer& renderer)
{
    m_View.Draw(renderer);
    m_Manager->Draw(renderer);
}

std::vector<nf::test::RecordedDraw> CMinigameHarness::Draw()
{
    EXPECT_TRUE(m_Renderer.has_value()) << "the harness was made without its renderer";
    if (!m_Renderer)
        return {};
    // Discards what was recorded earlier, so the result holds this frame's draws alone.
    m_Renderer->TakeDraws();
    Draw(**m_Renderer);
    return m_Renderer->TakeDraws();
}

nf::test::Frame CMinigameHarness::Picture(nf::graphics::CRenderer& renderer, const std::string& name)
{
    // Without this, whatever the renderer drew before would show through where the scene leaves
    // gaps.
    renderer.Clear(nf::Color(0xFF000000));
    Draw(renderer);
    nf::test::Frame frame = nf::test::Frame::ReadFrom(renderer);
    frame.Keep(name);
    return frame;
}

} // namespace game::test
