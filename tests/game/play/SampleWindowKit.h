#pragma once

#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/MainMenuHook.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "game/play/GamePlay.h"
#include "game/play/GameScreen.h"
#include "game/play/Hog.h"
#include "quest/QuestScripts.h"
#include "quest/SceneView.h"
#include "quest/ScriptBlocks.h"
#include "tests/support/play/GameTest.h"

#include <filesystem>

// The sample game on a game window made of the game's own parts: the real screen, minigames, cursors and dialogs,
// over the whole of sample/ copied into the working folder.
namespace game::test
{

/// Whether a click at the point of a hidden-object scene of the screen's size would find the listed item: one found or
/// still under something is hit nowhere, one with an area named after it ("<name>*") by that area, any other by its
/// target.
inline bool HitsHogItem(CHog& hog, int item, nf::Point point)
{
    const CHogLogic::Item& listed = hog.GetLogic().GetItem(item);
    if (listed.Found || listed.Object->HasFlags(qe::ObjectInactive))
        return false;
    qe::CSceneObject* area = nullptr;
    if (hog.GetScene()->TryFindArea(nf::Name(std::string(listed.Object->GetName()) + "*"), &area) && area)
        return area->HitTest(point);
    return CHogLogic::GetTarget(listed.Object)->HitTest(point);
}

template <typename Base>
class CSampleWindowTestOf : public CGameTestOf<Base>
{
protected:
    CSampleWindowTestOf()
    {
        namespace fs = std::filesystem;
        SetGamePartsFactory({});
        for (const char* folder : {"properties", "images", "fonts", "clips", "sounds", "videos"})
            fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
        EXPECT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
        nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
        nf::core::DeclarationGroup fonts;
        fonts.LoadFile("properties/fonts.xml");
        nf::core::CFontManager::Instance().LoadGroup(&fonts);
        EXPECT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
        EXPECT_TRUE(nf::misc::CParticleDeclarations::Instance().Load());
        nf::graphics::CStringTable::Instance().Load();
        this->m_Quest.Load();
        qe::CQuestScriptDescription::Instance().Load();
        LoadGuiDescription();
        // The kit registers the minigames itself, below.
        RegisterGamePlay({});
        RegisterHog();
        RegisterMinigameClasses();
        RegisterGameMinigames();
        // The menu that the end of the game and the options lead back to, made as the application makes it.
        SetMainMenuCreator([](bool playBackground) {
            const auto menu = nf::MakeRef<CMainMenuWindow>();
            if (playBackground)
                menu->PlayBackground();
            return nf::gui::WindowPtr(menu);
        });
    }

    ~CSampleWindowTestOf() override
    {
        SetMainMenuCreator({});
        SetGameServices(nullptr);
    }

    CGameScreen& Screen() { return dynamic_cast<CGameScreen&>(this->m_Game->GetGameScreen()); }
    int ScreenState() { return this->m_Game->GetGameScreen().GetScreenState(); }
    qe::CSceneView& TopView() { return this->m_Game->GetSceneStack().GetTopView(); }

    /// Frames until the level is idle, no cutscene plays and no character speaks: a cutscene is stopped as its key
    /// does, and each line is clicked on.
    void SettleStory()
    {
        for (int elapsed = 0; elapsed < 20000; elapsed += 16)
        {
            if (this->m_Game->IsCutscenePlaying())
                this->m_Game->GetCutscenePlayer().Stop();
            else if (Screen().IsReplicaShown())
                this->Click({512, 300});
            else if (!this->m_Game->GetLevel() || !this->m_Game->GetLevel()->IsBusy())
                break;
            this->Advance(16);
        }
        EXPECT_FALSE(this->m_Game->GetLevel() && this->m_Game->GetLevel()->IsBusy()) << "the story rests";
        this->Advance(16);
    }

    /// The opening passed: the letter read, the tutorial declined, the bedroom on top.
    void EnterTheBedroom()
    {
        this->StartGame();
        SettleStory();
        ClickObject("Bedroom_Letter/letter_text");
        this->m_Game->CloseModal();
        SettleStory();
        ASSERT_EQ(this->TopName(), "Bedroom");
    }

    /// A screen point of the object that nothing in front of it takes; fails the test when there is none.
    nf::Point ScreenPointOf(const std::string& path)
    {
        qe::CSceneView& view = TopView();
        qe::CScene* scene = view.GetScene();
        EXPECT_TRUE(scene && path.starts_with(std::string(scene->GetName().GetView()) + "/")) << path;
        qe::CSceneObject* target = this->Object(path);
        EXPECT_NE(target, nullptr) << path;
        if (!scene || !target)
            return {};
        const nf::Point size = scene->GetSize();
        for (int y = 2; y < size.Y; y += 4)
        {
            for (int x = 2; x < size.X; x += 4)
            {
                qe::CSceneObject* front = nullptr;
                for (const std::unique_ptr<qe::CSceneObject>& object : scene->GetObjects())
                {
                    if (object->IsClickable() && object->HitTest({x, y}))
                    {
                        front = object.get();
                        break;
                    }
                }
                if (front != target)
                    continue;
                const nf::Vector2 screen = view.SceneToScreen({static_cast<float>(x), static_cast<float>(y)});
                const nf::Point point(static_cast<int>(screen.X), static_cast<int>(screen.Y));
                // Clear of the screen's bar and buttons along the bottom.
                if (point.Y < 600)
                    return point;
            }
        }
        ADD_FAILURE() << "nothing of " << path << " can be clicked";
        return {};
    }

    /// A click on the object, then the story until it rests.
    void ClickObject(const std::string& path)
    {
        this->Click(ScreenPointOf(path));
        SettleStory();
    }

    /// The block of that id in the level's scripts, or null.
    template <typename Block = qe::CBlockBase>
    Block* FindBlock(std::string_view id)
    {
        auto* scripts = dynamic_cast<qe::CQuestScriptRuntime*>(this->m_Game->GetLevel()->GetScripts());
        if (!scripts)
            return nullptr;
        for (qe::CBlockBase* block : scripts->GetBlocks())
        {
            if (block->GetName() == id)
                return dynamic_cast<Block*>(block);
        }
        return nullptr;
    }

    /// Picks the item up from the bar, as the player does, and uses it on the object.
    void UseItemOn(const std::string& item, const std::string& target)
    {
        CInventory& bar = Screen().GetInventoryPart();
        // Until it has flown into the bar.
        this->Advance(2000);
        int slot = -1;
        for (int index = 0; index < bar.GetCount(); ++index)
        {
            if (bar.GetItem(index) == this->Object(item))
                slot = index;
        }
        ASSERT_GE(slot, 0) << item << " is not in the bar";
        // The closed bar shows its top edge along the bottom of the screen; the pointer there opens it.
        const nf::Vector2 cell = bar.ScrollToShow(slot);
        this->MoveTo({static_cast<int>(cell.X), 762});
        this->Advance(1000);
        const nf::Vector2 shown = bar.GetCellPosition(slot);
        this->MoveTo({static_cast<int>(shown.X), static_cast<int>(shown.Y)});
        this->Click({static_cast<int>(shown.X), static_cast<int>(shown.Y)});
        this->Advance(16);
        ASSERT_EQ(Screen().GetHeldItemPart().GetObjectPath().GetView(), item) << "held";
        ClickObject(target);
    }

    /// Clicks the object when its scene is on top and says where the game is after.
    std::string Walk(const std::string& path)
    {
        ClickObject(path);
        return this->TopName();
    }
};

} // namespace game::test
