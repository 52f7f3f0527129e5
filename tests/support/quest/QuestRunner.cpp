/*
 * Plays one level on a clock advanced by hand: construction writes and loads the quest and then
 * builds the level, and each frame advances the clock, updates the level and then updates the
 * shown scene. The runner itself keeps track of the shown scene, which Start, OpenScene and Reload
 * change. Commands and minigame factories sit in process-wide registries and find their way back
 * through one global pointer and a creation callback. A reload replaces the whole level, so
 * pointers to its scenes, objects or blocks must not be kept across it.
 */
#include "tests/support/quest/QuestRunner.h"

#include "quest/BinaryStream.h"
#include "quest/CommandRegistry.h"
#include "quest/QuestDescription.h"
#include "quest/QuestScriptDescription.h"
#include "quest/Scene.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/ProbeCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nf::test
{

// The header only declares this class, so the runner's destructor has to be defined below it,
// where unique_ptr sees the complete type.
class CQuestDescriptionHolder
{
public:
    qe::CQuestDescription Quest;
    /// The runner's own: several runners may live at once.
    qe::CQuestScriptDescription Scripts;
};

namespace
{

// The runner constructed last; when it goes the pointer becomes null, and an older runner still
// alive is not put back.
CQuestRunner* g_Current = nullptr;

/// Leaves the shown scene and enters the argument's, through the runner.
class COpenSceneCommand final : public qe::CCommandBase
{
public:
    // All the work is done during construction, so the command is already finished when its
    // factory returns it.
    COpenSceneCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CCommandBase(scene, context)
    {
        std::string target;
        for (uint32_t index = 0; index < node.GetArgumentCount(); ++index)
        {
            if (node.GetArgumentKey(index) == "scene")
                target = std::string(node.GetArgumentValue(index));
        }
        // Written before the change, so the entry precedes whatever leaving and entering add, and
        // it appears even when no scene has that name.
        CProbeJournal::Instance().Entries.push_back("open " + target);
        if (CQuestRunner* runner = CQuestRunner::GetCurrent())
            runner->OpenScene(target);
        SetFinished();
    }
};

} // namespace

CQuestRunner* CQuestRunner::GetCurrent()
{
    return g_Current;
}

qe::CSceneObject* CKitMinigame::GetCheatTarget()
{
    if (CheatTargetName.empty() || !GetScene())
        return nullptr;
    return GetScene()->FindObject(nf::Name(CheatTargetName));
}

qe::CSceneObject* CKitMinigame::GetHintObject(std::string_view item)
{
    // Recorded before the lookup, so items without a hint are listed too.
    HintQueries.emplace_back(item);
    const auto target = HintTargets.find(item);
    if (target == HintTargets.end() || !GetScene())
        return nullptr;
    return GetScene()->FindObject(nf::Name(target->second));
}

CQuestRunner::CQuestRunner(std::string_view questXml, std::string_view level, std::vector<std::string> minigames)
    : m_LevelName(level), m_MinigameNames(std::move(minigames)), m_Quest(std::make_unique<CQuestDescriptionHolder>())
{
    g_Current = this;
    // The registrations come before MakeLevel, so that whatever is created while the level is
    // built already finds them.
    RegisterProbeCommands();
    CProbeJournal::Instance().Clear();
    qe::CCommandRegistry::Instance().Register(
        "open_scene", [](const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context) {
            return std::make_unique<COpenSceneCommand>(node, scene, context);
        });
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    for (const std::string& name : m_MinigameNames)
        registry.Register(name, [](std::string_view) -> qe::CMinigameBase* { return new CKitMinigame(); });
    registry.SetCreationCallback(&CQuestRunner::OnMinigameCreated, this);

    WriteFile("properties/quest.xml", questXml);
    m_Quest->Quest.Load();
    m_Quest->Scripts.Load();
    if (m_LevelName.empty())
    {
        const std::optional<qe::QuestLevelView> first = m_Quest->Quest.GetLevelRecord(0);
        if (first)
            m_LevelName = std::string(first->GetName());
    }
    m_Clock.AdvanceFrame(0);
    MakeLevel();
}

CQuestRunner::~CQuestRunner()
{
    // The level was built from the loaded descriptions and uses the runner's minigames, so it goes
    // before both.
    m_Level.reset();
    m_Minigames.clear();
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    // Without this, a minigame made later would call back with a destroyed runner as its user
    // data.
    registry.SetCreationCallback(nullptr, nullptr);
    for (const std::string& name : m_MinigameNames)
        registry.Unregister(name);
    m_Quest->Scripts.Unload();
    m_Quest->Quest.Unload();
    if (g_Current == this)
        g_Current = nullptr;
}

void CQuestRunner::MakeLevel()
{
    m_Shown = nullptr;
    const std::optional<qe::QuestLevelView> record = qe::QuestLevels(m_Quest->Quest.GetImage()).Find(m_LevelName);
    // The assertion leaves only this function: an unknown name fails the test and m_Level stays
    // null, which IsBusy and GetScripts allow for.
    ASSERT_TRUE(record.has_value()) << "no level '" << m_LevelName << "'";
    // As the quest description makes a level, with the runner's scripts.
    m_Level = std::make_unique<qe::CLevel>(this);
    m_Level->Init(*record, nullptr, this);
    m_Level->SetScripts(std::unique_ptr<qe::CQuestScripts>(m_Quest->Scripts.CreateLevelScripts(*m_Level, nullptr)));
}

qe::CQuestScriptRuntime* CQuestRunner::GetScripts() const
{
    return m_Level ? dynamic_cast<qe::CQuestScriptRuntime*>(m_Level->GetScripts()) : nullptr;
}

void CQuestRunner::OnMinigameCreated(std::string_view /*name*/, qe::CMinigameBase* minigame, void* userData)
{
    auto* runner = static_cast<CQuestRunner*>(userData);
    ++runner->m_MinigamesMade;
    // Takes ownership of the bare pointer from the factory. The cast requires that only kit
    // minigames are made while the callback is set.
    runner->m_Minigames.emplace_back(static_cast<CKitMinigame*>(minigame));
}

void CQuestRunner::Start()
{
    qe::CScene* start = m_Level->GetStartScene();
    if (!start && m_Level->GetSceneCount() > 0)
        start = m_Level->GetScene(0);
    m_Shown = start;
    if (m_Shown)
        m_Shown->OnEnter();
}

void CQuestRunner::OpenScene(std::string_view name)
{
    qe::CScene* target = m_Level->FindScene(nf::Name(name));
    if (!target)
        return;
    // m_Shown moves only after the loop, so a doubled change from A to B runs leave A, enter B,
    // leave A, enter B.
    const int changes = m_Doubled ? 2 : 1;
    for (int change = 0; change < changes; ++change)
    {
        if (m_Shown)
            m_Shown->OnLeave(true);
        target->OnEnter();
    }
    m_Shown = target;
}

void CQuestRunner::Frame(int milliseconds)
{
    FrameLevel(milliseconds);
    // Read after the level update: if that ran "open_scene", the new scene gets this update.
    if (m_Shown)
        m_Shown->Update();
}

void CQuestRunner::FrameLevel(int milliseconds)
{
    m_Clock.AdvanceFrame(milliseconds);
    m_Level->Update();
}

bool CQuestRunner::Settle(int frameMs, int limitMs)
{
    // An idle level gets no frame. With the defaults a level that stays busy gets 626 frames, at
    // 0, 16 and so on up to 10000; frameMs must be above zero for the limit to be reached.
    for (int elapsed = 0; IsBusy() && elapsed <= limitMs; elapsed += frameMs)
        Frame(frameMs);
    return !IsBusy();
}

bool CQuestRunner::Click(std::string_view path, std::string_view item)
{
    qe::CSceneObject* object = nullptr;
    qe::CScene* scene = m_Shown;
    if (path.find('/') != std::string_view::npos)
    {
        object = m_Level->FindObject(nf::Name(path));
        scene = object ? object->GetScene() : nullptr;
    }
    else if (m_Shown)
        object = m_Shown->FindObject(nf::Name(path));
    if (!object || !scene || !scene->GetScripts())
        return false;
    // A string_view need not end in a null character, which c_str() guarantees.
    const std::string held(item);
    return scene->GetScripts()->OnClick(*object, held.c_str());
}

bool CQuestRunner::ClickAt(nf::Point point, std::string_view item)
{
    const std::string held(item);
    return m_Shown && m_Shown->OnClick(point, held.c_str());
}

std::vector<uint8_t> CQuestRunner::Capture()
{
    qe::CBinaryWriter writer;
    writer.Allocate(m_Level->GetSaveSize());
    const bool saved = m_Level->SaveState(&writer);
    EXPECT_TRUE(saved);
    EXPECT_EQ(writer.GetLength(), writer.GetCapacity()) << "the size is what is written";
    return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
}

void CQuestRunner::SaveState()
{
    // The capture comes first, while finished minigames still exist; pointers to those are invalid
    // afterwards.
    m_Captures.push_back(Capture());
    // The game lets go of finished minigames with every capture.
    std::erase_if(m_Minigames, [](const std::unique_ptr<CKitMinigame>& minigame) { return minigame->IsDone(); });
}

bool CQuestRunner::Reload()
{
    return Reload(Capture());
}

bool CQuestRunner::Reload(const std::vector<uint8_t>& bytes)
{
    // Copied as text because the scene goes away with its level.
    const std::string shown = m_Shown ? std::string(m_Shown->GetName().GetView()) : std::string();
    m_Level.reset();
    m_Minigames.clear();
    MakeLevel();
    // After a refusal the new level stays, with no shown scene and its scripts not started.
    if (!m_Level->LoadState(bytes.data(), static_cast<uint32_t>(bytes.size())))
        return false;
    m_Level->StartScripts();
    // The scene is shown again without OnEnter, unlike in Start.
    m_Shown = shown.empty() ? nullptr : m_Level->FindScene(nf::Name(shown));
    return true;
}

qe::CBlockBase* CQuestRunner::FindBlock(std::string_view id) const
{
    const qe::CQuestScriptRuntime* scripts = GetScripts();
    if (!scripts)
        return nullptr;
    for (qe::CBlockBase* block : scripts->GetBlocks())
    {
        if (block->GetName() == id)
            return block;
    }
    return nullptr;
}

int CQuestRunner::GetFlags(std::string_view id) const
{
    const qe::CBlockBase* block = FindBlock(id);
    return block ? block->GetFlags() : -1;
}

std::vector<std::string>& CQuestRunner::GetJournal() const
{
    return CProbeJournal::Instance().Entries;
}

} // namespace nf::test
