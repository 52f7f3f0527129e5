#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GuiDescription.h"
#include "game/play/GameMinigames.h"
#include "game/play/GameScreen.h"
#include "game/play/Hog.h"
#include "game/play/Minigame.h"
#include "game/play/SceneStack.h"
#include "game/play/ScreenState.h"
#include "quest/GroupObject.h"
#include "quest/QuestScripts.h"
#include "quest/ScriptBlocks.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/play/GameTest.h"

#include <gmock/gmock.h>

#include <filesystem>

// The sample's house on a game window with the game's own parts: the opening, the hidden-object scene in the
// fireplace and the items it gives.
namespace game::test
{
namespace
{

namespace fs = std::filesystem;

nf::Point Center(const nf::Rect& rect)
{
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

class SampleHouse : public CGameTestOf<nf::test::CGuiPictureTest>
{
protected:
    SampleHouse()
    {
        for (const char* folder : {"properties", "images", "fonts", "clips", "videos", "sounds"})
            fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
        EXPECT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
        nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
        nf::core::DeclarationGroup fonts;
        fonts.LoadFile("properties/fonts.xml");
        nf::core::CFontManager::Instance().LoadGroup(&fonts);
        EXPECT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
        nf::misc::CParticleDeclarations::Instance().Load();
        nf::graphics::CStringTable::Instance().Load();
        m_Quest.Load();
        qe::CQuestScriptDescription::Instance().Load();
        LoadGuiDescription();
        RegisterHog();
        RegisterGameMinigames();
        SetGamePartsFactory({}); // the game's own parts
        m_Profiles->SetTutorialFlag(false);
    }

    CGameScreen& Screen() { return *dynamic_cast<CGameScreen*>(m_Game->GetGameScreen()); }
    CSceneStack& Stack() { return m_Game->GetSceneStack(); }

    /// Frames until nothing runs any more, clicking through whatever waits for a click (the character lines).
    bool SettleClicking(int limitMs = 20000)
    {
        for (int elapsed = 0; elapsed < limitMs; elapsed += 100)
        {
            if (!m_Game->GetLevel()->IsBusy())
                return true;
            if (Screen().IsReplicaShown())
                Click({512, 100});
            Advance(100);
        }
        return false;
    }

    /// The letter read.
    void PassTheOpening()
    {
        StartGame();
        ASSERT_TRUE(SettleClicking());
        ASSERT_EQ(TopName(), "Bedroom_Letter");
        ClickObject("Bedroom_Letter/letter_text");
        ASSERT_EQ(TopName(), "Bedroom");
        m_Game->CloseModal(); // the offer of the tutorial
        Advance(16);
    }

    /// A point of the scene's object where nothing in front of it takes the click, on the screen.
    nf::Point ScreenPointOf(const std::string& path)
    {
        qe::CSceneView& view = Stack().GetTopView();
        qe::CScene* scene = view.GetScene();
        qe::CSceneObject* target = Object(path);
        EXPECT_NE(target, nullptr) << path;
        if (!scene || !target)
            return {};
        for (int y = 2; y < scene->GetSize().Y; y += 4)
        {
            for (int x = 2; x < scene->GetSize().X; x += 4)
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
                if (front == target)
                {
                    const nf::Vector2 screen = view.SceneToScreen({static_cast<float>(x), static_cast<float>(y)});
                    return {static_cast<int>(screen.X), static_cast<int>(screen.Y)};
                }
            }
        }
        ADD_FAILURE() << "nothing of " << path << " can be clicked";
        return {};
    }

    void ClickObject(const std::string& path)
    {
        Click(ScreenPointOf(path));
        EXPECT_TRUE(SettleClicking()) << path;
        Advance(16);
    }

    /// The minigame of the fireplace's block.
    CHog* FindHog()
    {
        const auto* scripts = dynamic_cast<const qe::CQuestScriptRuntime*>(m_Game->GetLevel()->GetScripts());
        if (!scripts)
            return nullptr;
        for (const qe::CBlockBase* block : scripts->GetBlocks())
        {
            if (const auto* minigame = dynamic_cast<const qe::CMinigameBlock*>(block))
            {
                if (auto* hog = dynamic_cast<CHog*>(minigame->GetMinigame()))
                    return hog;
            }
        }
        return nullptr;
    }

    /// Where a click finds item `index` of the scene and no other item still to find; the fireplace is a main scene
    /// of the screen's size, so its points are the screen's.
    static nf::Point ItemPoint(CHog& hog, int index)
    {
        const auto hits = [&](int item, nf::Point point) {
            const CHogLogic::Item& listed = hog.GetLogic().GetItem(item);
            if (listed.Found || listed.Object->HasFlags(qe::ObjectInactive))
                return false;
            qe::CSceneObject* area = nullptr;
            if (hog.GetScene()->TryFindArea(nf::Name(std::string(listed.Object->GetName()) + "*"), &area) && area)
                return area->HitTest(point);
            return CHogLogic::GetTarget(listed.Object)->HitTest(point);
        };
        for (int y = 2; y < 768; y += 3)
        {
            for (int x = 2; x < 1024; x += 3)
            {
                if (hog.GetLeaveStrip().Contains(x, y) || !hits(index, {x, y}))
                    continue;
                bool alone = true;
                for (int other = 0; other < index && alone; ++other)
                    alone = !hits(other, {x, y});
                if (alone)
                    return {x, y};
            }
        }
        ADD_FAILURE() << "item " << index << " cannot be found by a click";
        return {};
    }
};

TEST_F(SampleHouse, TheFireplaceIsSearchedToTheEndAndGivesTwoThingsToTheBar)
{
    PassTheOpening();
    m_Game->OpenSceneByName("Guestroom");
    ASSERT_TRUE(SettleClicking());
    Advance(16);
    ClickObject("Guestroom/area_HOG");
    ASSERT_EQ(TopName(), "HOG_Fireplace");
    EXPECT_EQ(Screen().GetScreenState(), ScreenState::Hog);
    CHog* hog = FindHog();
    ASSERT_NE(hog, nullptr);
    CHogLogic& logic = hog->GetLogic();
    ASSERT_EQ(logic.GetItemCount(), CHogLogic::kItems);
    EXPECT_EQ(hog->GetPreviousScene(), Stack().GetLevel()->FindScene(nf::Name("Guestroom")));
    EXPECT_EQ(hog->GetLeaveArea(), Object("HOG_Fireplace/HOG_exit"));
    ASSERT_EQ(logic.GetExtraItemCount(), 2);

    // Every kind is there: an image, a group, a clip, one through its area and one inactive at first.
    int ring = -1;
    std::vector<int> kinds;
    for (int index = 0; index < logic.GetItemCount(); ++index)
    {
        const CHogLogic::Item& item = logic.GetItem(index);
        SCOPED_TRACE(item.Object->GetName());
        EXPECT_TRUE(item.Object->GetName().starts_with("hog1_"));
        EXPECT_NE(item.Text, u"<empty_label>") << "each has a name in the string table";
        EXPECT_EQ(item.Text.find(u"not found"), std::u16string::npos);
        kinds.push_back(item.Object->GetType());
        if (item.Object->HasFlags(qe::ObjectInactive))
            ring = index;
    }
    EXPECT_THAT(kinds, testing::IsSupersetOf({qe::SceneObjectImage, qe::SceneObjectGroup, qe::SceneObjectClip}));
    ASSERT_NE(ring, -1);
    EXPECT_EQ(logic.GetNameColor(ring), nf::Color(255, 230, 115, 65)) << "drawn orange while inactive";

    // Before the ashes are stirred the ring cannot be found; stirring them makes it findable.
    const nf::Vector2 ringAt = logic.GetItem(ring).Object->GetPosition();
    const nf::Point ringPoint(static_cast<int>(ringAt.X), static_cast<int>(ringAt.Y) - 10);
    Click(ringPoint);
    Advance(16);
    EXPECT_FALSE(logic.GetItem(ring).Found);
    ClickObject("HOG_Fireplace/hog_ashes");
    EXPECT_FALSE(Object("HOG_Fireplace/hog1_ring")->HasFlags(qe::ObjectInactive));

    m_Audio.Take();
    for (int index = 0; index < logic.GetItemCount(); ++index)
    {
        SCOPED_TRACE(logic.GetItem(index).Object->GetName());
        Click(ItemPoint(*hog, index));
        ASSERT_TRUE(logic.GetItem(index).Found);
        Advance(600);
        if (index == 3)
        {
            Draw().Keep("sample-hog-names");
        }
        Advance(500);
    }
    EXPECT_EQ(logic.GetFoundCount(), CHogLogic::kItems);
    ASSERT_TRUE(logic.IsResultShown()) << "the banner is up";
    for (int index = 0; index < logic.GetItemCount(); ++index)
        EXPECT_TRUE(logic.GetItem(index).Object->HasFlags(qe::ObjectHidden | qe::ObjectRemoved));

    // The banner's button gives the key and the lens without a flight, then the game returns to the guest room.
    const nf::Rect button = logic.GetBanner().GetButtonRect();
    nf::Point onButton(button.X - button.Width, button.Y + button.Height / 2);
    while (!logic.GetBanner().HitButton(onButton) && onButton.X < button.X + button.Width)
        ++onButton.X;
    onButton.X += 4;
    MoveTo(onButton);
    ASSERT_EQ(logic.GetBanner().GetHover(), 1);
    Draw().Keep("sample-hog-banner");
    Click(onButton);
    EXPECT_TRUE(logic.IsCompleting());
    CInventory& inventory = Screen().GetInventoryPart();
    ASSERT_EQ(inventory.GetCount(), 2);
    EXPECT_EQ(inventory.GetItem(0), Object("HOG_Fireplace/Fireplace_Key_inv"));
    EXPECT_EQ(inventory.GetItem(1), Object("HOG_Fireplace/Fireplace_Lens_inv"));
    Advance(1100);
    ASSERT_TRUE(SettleClicking());
    Advance(16);
    EXPECT_EQ(TopName(), "Guestroom");
    EXPECT_EQ(Screen().GetScreenState(), IGameScreen::kStateScene);
    EXPECT_FALSE(Object("Guestroom/area_HOG")->IsClickable()) << "searched, the fireplace closes";
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

TEST_F(SampleHouse, TheFireplacesStripLeavesItAndASecondVisitResumes)
{
    PassTheOpening();
    m_Game->OpenSceneByName("Guestroom");
    ASSERT_TRUE(SettleClicking());
    ClickObject("Guestroom/area_HOG");
    CHog* hog = FindHog();
    ASSERT_NE(hog, nullptr);
    Click(ItemPoint(*hog, 0));
    Advance(1100);
    Click(Center(hog->GetLeaveStrip()));
    ASSERT_TRUE(SettleClicking());
    Advance(16);
    EXPECT_EQ(TopName(), "Guestroom");
    EXPECT_EQ(Screen().GetScreenState(), IGameScreen::kStateScene);
    ClickObject("Guestroom/area_HOG");
    ASSERT_EQ(TopName(), "HOG_Fireplace");
    EXPECT_EQ(Screen().GetScreenState(), ScreenState::Hog);
    EXPECT_TRUE(hog->GetLogic().GetItem(0).Found);
    EXPECT_EQ(hog->GetLogic().GetFoundCount(), 1);
}

} // namespace
} // namespace game::test
