#pragma once

#include "game/frontend/ProfileManager.h"
#include "game/play/GameCommands.h"
#include "game/play/GameWindow.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"
#include "quest/QuestScriptDescription.h"
#include "quest/Scene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/play/FakeGameParts.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/sound/AudioCallRecorder.h"

#include <string>
#include <vector>

// Game windows over quests that a test writes, with fake parts, driven through the window manager.
namespace game::test
{

struct SceneSpec
{
    std::string Id;
    std::string Guid;
    uint32_t Flags = 0;
    nf::Point Size{1024, 768};
    std::string Objects; ///< The <objects> element's content, front first.
    std::string Scripts; ///< The <scripts> element's content.
};

struct LevelSpec
{
    std::string Id;
    std::vector<SceneSpec> Scenes;
};

/// A quest.xml of these levels.
std::string MakeGameQuest(const std::vector<LevelSpec>& levels);
/// An area of four corners.
std::string Area(const std::string& id, nf::Rect rect, const std::string& attributes = {});
/// An image of a declared picture, drawn white at its natural place.
std::string Image(const std::string& id, const std::string& image, nf::Rect rect, const std::string& attributes = {});

/// The miniscene frame's images, as the scene stack looks them up: the frame 150 x 150 (a band of 40 round an empty
/// middle) and the close buttons 40 x 40.
void DeclareMiniframeImages();

/// `Base` is `nf::test::CGuiTest` (recorded drawing) or `nf::test::CGuiPictureTest` (pictures).
template <typename Base>
class CGameTestOf : public Base
{
protected:
    CGameTestOf()
    {
        m_Profiles = &CProfileManager::Create(u"saves");
        Profile* profile = m_Profiles->FindProfileByName(u"player");
        m_Profiles->SetCurrentProfile(profile ? profile : m_Profiles->CreateProfile(u"player"));
        nf::test::RegisterProbeCommands();
        RegisterGameCommands();
        UseFakeParts(m_Parts);
        CPartsJournal::Instance().Clear();
        nf::test::CProbeJournal::Instance().Clear();
    }

    ~CGameTestOf() override
    {
        this->m_WindowManager.SetWindow(nf::MakeRef<nf::gui::CBaseWindow>());
        this->m_WindowManager.Update();
        m_Game.reset();
        SetGamePartsFactory({});
    }

    /// Writes and loads the quest and its scripts.
    void LoadQuest(const std::vector<LevelSpec>& levels)
    {
        if (!std::exchange(m_ImagesDeclared, true))
            DeclareMiniframeImages();
        this->BuildContent();
        nf::test::WriteFile("properties/quest.xml", MakeGameQuest(levels));
        m_Quest.Load();
        qe::CQuestScriptDescription::Instance().Load();
    }

    /// A new game window, the application's window; not started.
    CGameWindow& MakeWindow()
    {
        m_Game = nf::MakeRef<CGameWindow>(&m_Quest);
        this->m_WindowManager.SetWindow(m_Game);
        this->m_WindowManager.Update();
        return *m_Game;
    }

    /// A new window that starts the first level, then one frame.
    CGameWindow& StartGame()
    {
        MakeWindow();
        EXPECT_TRUE(m_Game->StartNewGame());
        this->Advance(16);
        return *m_Game;
    }

    void SetProfile(std::u16string_view name, uint16_t difficulty)
    {
        Profile* profile = m_Profiles->FindProfileByName(name);
        m_Profiles->SetCurrentProfile(profile ? profile : m_Profiles->CreateProfile(name));
        m_Profiles->SetDifficulty(difficulty);
    }

    /// Frames of 16 ms until the level is idle.
    bool Settle(int limitMs = 5000)
    {
        for (int elapsed = 0; elapsed < limitMs; elapsed += 16)
        {
            if (!m_Game->GetLevel() || !m_Game->GetLevel()->IsBusy())
                return true;
            this->Advance(16);
        }
        return false;
    }

    qe::CScene* Top() { return m_Game->GetSceneStack().GetTopView().GetScene(); }
    std::string TopName() { return Top() ? std::string(Top()->GetName().GetView()) : "null"; }
    qe::CSceneObject* Object(const std::string& path) { return m_Game->GetLevel()->FindObject(nf::Name(path)); }

    std::vector<std::string> TakeJournal(std::string_view prefix = {})
    {
        return CPartsJournal::Instance().Take(prefix);
    }
    std::vector<std::string> TakeMarks() { return std::exchange(nf::test::CProbeJournal::Instance().Entries, {}); }

    nf::test::CLogCapture m_Log;
    nf::test::CAudioCallRecorder m_Calls;
    CProfileManager* m_Profiles = nullptr;
    qe::CQuestDescription m_Quest;
    FakeParts m_Parts;
    boost::intrusive_ptr<CGameWindow> m_Game;

private:
    bool m_ImagesDeclared = false;
};

using CGameTest = CGameTestOf<nf::test::CGuiTest>;
using CGamePictureTest = CGameTestOf<nf::test::CGuiPictureTest>;

} // namespace game::test
