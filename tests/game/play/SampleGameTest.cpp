/*
 * Copies the sample into the working folder, loads it through the engine's singletons and plays it
 * with simulated clicks. A path such as Bedroom/to_table becomes a screen point by asking the top
 * scene which object would take a click there, so a covered object fails the test. The fakes in
 * m_Parts stand for the screen: tests end the cutscene and the dialog through them and read what
 * the scripts asked for from the journal. One fixture template serves the plain tests and those
 * that draw frames.
 */
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GuiDescription.h"
#include "quest/Minigame.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/play/GameTest.h"

#include <gmock/gmock.h>

#include <filesystem>

// The sample game on the game window, the parts that are not built yet standing in as fakes.
namespace game::test
{
namespace
{

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;

// Integer halves round down, so a rect with X 10 and Width 25 gives 22.
nf::Point Center(const nf::Rect& rect)
{
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

/// The sample's quest and images in the working folder, loaded.
template <typename Base>
class CSampleGameTestOf : public CGameTestOf<Base>
{
protected:
    CSampleGameTestOf()
    {
        // copy_file does not create missing parent folders, so this one is made first; the
        // recursive copies below create images and videos themselves.
        fs::create_directory("properties");
        // Without an overwrite option copy_file throws when the target exists, so a test needs a
        // working folder that does not hold these files yet.
        fs::copy_file(NF_SAMPLE_FOLDER "/properties/quest.xml", "properties/quest.xml");
        fs::copy_file(NF_SAMPLE_FOLDER "/properties/resources.xml", "properties/resources.xml");
        fs::copy_file(NF_SAMPLE_FOLDER "/properties/gui.xml", "properties/gui.xml");
        fs::copy_file(NF_SAMPLE_FOLDER "/properties/guitemplates.xml", "properties/guitemplates.xml");
        fs::copy(NF_SAMPLE_FOLDER "/images", "images", fs::copy_options::recursive);
        fs::copy(NF_SAMPLE_FOLDER "/videos", "videos", fs::copy_options::recursive);
        EXPECT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
        // Works on the declarations loaded just above, so the two steps cannot change places.
        nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
        this->m_Quest.Load();
        qe::CQuestScriptDescription::Instance().Load();
        LoadGuiDescription();
        // The puzzles are played in SamplePuzzlesTest; here their blocks make nothing.
        for (const std::string& name : nf::test::ListSampleMinigames())
            qe::CMinigameRegistry::Instance().Register(name,
                                                       [](std::string_view) -> qe::CMinigameBase* { return nullptr; });
    }

    /// A point of the object that nothing in front of it takes, on the screen; fails the test when there is none.
    nf::Point ScreenPointOf(const std::string& path)
    {
        qe::CSceneView& view = this->m_Game->GetSceneStack().GetTopView();
        qe::CScene* scene = view.GetScene();
        // The slash belongs to the prefix: with Bedroom_Letter on top, a path into Bedroom fails
        // here, and the other way round.
        EXPECT_TRUE(scene && path.starts_with(std::string(scene->GetName().GetView()) + "/")) << path;
        qe::CSceneObject* target = this->Object(path);
        EXPECT_NE(target, nullptr) << path;
        // EXPECT only records a failure and runs on, so the null cases have to leave before scene
        // is used.
        if (!scene || !target)
            return {};
        const nf::Point size = scene->GetSize();
        // Samples every fourth pixel, 2, 6, 10 and so on. An object narrower than 4 pixels can
        // fall between the samples and is then reported as not clickable.
        for (int y = 2; y < size.Y; y += 4)
        {
            for (int x = 2; x < size.X; x += 4)
            {
                qe::CSceneObject* front = nullptr;
                // The first clickable hit counts as the front one, which takes the list to run
                // from front to back. Objects that take no click are passed over even where they
                // cover the target.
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
                // Hit tests use scene coordinates, clicks use screen coordinates, and a close-up
                // does not start at the screen's corner.
                const nf::Vector2 screen = view.SceneToScreen({static_cast<float>(x), static_cast<float>(y)});
                return {static_cast<int>(screen.X), static_cast<int>(screen.Y)};
            }
        }
        ADD_FAILURE() << "nothing of " << path << " can be clicked";
        return {};
    }

    void ClickObject(const std::string& path)
    {
        this->Click(ScreenPointOf(path));
        EXPECT_TRUE(this->Settle()) << path;
        this->Advance(16);
    }

    /// Starts the game and lets the opening cutscene and the dialog over the letter end.
    void StartPastTheOpening()
    {
        // An ASSERT that fails in here leaves only this helper; the calling test runs on with the
        // failure recorded.
        this->StartGame();
        ASSERT_TRUE(this->m_Parts.Cutscenes->Playing) << "the opening cutscene first";
        this->m_Parts.Cutscenes->Finish();
        this->Advance(16);
        this->Advance(16);
        ASSERT_TRUE(this->m_Parts.Screen->Replica.Shown) << "the dialog over the letter";
        this->m_Parts.Screen->Replica.Close();
        ASSERT_TRUE(this->Settle());
    }
};

using SampleGame = CSampleGameTestOf<nf::test::CGuiTest>;

TEST_F(SampleGame, PlaysFromTheBedroomThroughTheHouseToThePierAndTheEnd)
{
    StartPastTheOpening();
    Advance(16);
    EXPECT_EQ(TopName(), "Bedroom_Letter") << "the letter is read first";
    EXPECT_EQ(m_Game->GetSceneStack().GetMainView().GetScene()->GetName().GetView(), "Bedroom");

    // Throws away what the opening wrote, so the exact lists below hold only what the next click
    // causes.
    TakeJournal();
    ClickObject("Bedroom_Letter/letter_text");
    // A filtered take removes entries of its own kind only: the dialogs entry of the same click is
    // still there for the next line.
    EXPECT_THAT(TakeJournal("notepad"), ElementsAre("notepad add note_castle notes"));
    EXPECT_THAT(TakeJournal("dialogs"), ElementsAre("dialogs tutorial_mode")) << "in comfort difficulty";
    EXPECT_EQ(TopName(), "Bedroom");
    m_Game->CloseModal();

    EXPECT_EQ(Object("Bedroom/light_lamp")->GetAlpha(), 100);
    EXPECT_EQ(Object("Bedroom/kage2")->GetAlpha(), 0);
    ClickObject("Bedroom/Roses_inv");
    EXPECT_THAT(TakeJournal("inventory"), ElementsAre("inventory add Roses_inv fly"));
    EXPECT_TRUE(Object("Bedroom/Roses_inv")->HasFlags(qe::ObjectHidden));
    ASSERT_EQ(TopName(), "Bedroom_Letter") << "the last page lay under the roses";
    EXPECT_THAT(TakeJournal("bubble"), ElementsAre("bubble centred 2335"));
    Click(Center(m_Game->GetSceneStack().GetMinisceneView(0).GetCloseButtonRect()));
    ASSERT_EQ(TopName(), "Bedroom");

    ClickObject("Bedroom/to_table");
    ASSERT_EQ(TopName(), "Bedroom_Closeup_Table");
    const nf::Rect table = m_Game->GetSceneStack().GetMinisceneView(0).GetSceneRect();
    // The whole frame has to lie in a box of 498 by 508 pixels at (261, 108), so its right edge is
    // at most 759 and its bottom at most 616.
    EXPECT_GE(table.X, 261);
    EXPECT_GE(table.Y, 108);
    EXPECT_LE(table.X + table.Width, 261 + 498);
    EXPECT_LE(table.Y + table.Height, 108 + 508);

    // The roses, held, are used on the oil.
    m_Parts.Screen->Held.Object = Object("Bedroom/Roses_inv");
    ClickObject("Bedroom_Closeup_Table/Table_Ether_Oil_inv");
    // ElementsAre checks the order too: the roses leave the bar before the oil enters it.
    EXPECT_THAT(TakeJournal("inventory"),
                ElementsAre("inventory remove Roses_inv", "inventory add Table_Ether_Oil_inv fly"));
    EXPECT_TRUE(m_Parts.Screen->Held.IsEmpty());
    EXPECT_EQ(TopName(), "Bedroom") << "the table closes once the oil is taken";

    ClickObject("Bedroom/to_guestroom");
    ASSERT_EQ(TopName(), "Guestroom");
    EXPECT_EQ(Object("Guestroom/HOG_glint")->GetAlpha(), 100);
    ClickObject("Guestroom/area_HOG");
    ASSERT_EQ(TopName(), "HOG_Fireplace");
    m_Game->OpenSceneByName("Guestroom"); // the hidden-object scene itself is the minigame's
    ASSERT_TRUE(Settle());
    ClickObject("Guestroom/to_musicbox");
    ASSERT_EQ(TopName(), "Guestroom_Closeup_Musicbox");
    // This click has to close the close-up, since the next path names the guest room and fails
    // while another scene is on top.
    Click({5, 5}); // outside the frame
    ClickObject("Guestroom/to_gallery");
    ASSERT_EQ(TopName(), "Gallery");
    ClickObject("Gallery/exit_to_pier");
    ASSERT_EQ(TopName(), "Pier");
    ClickObject("Pier/rope");
    ClickObject("Pier/door_area");
    ASSERT_EQ(TopName(), "Boathouse");

    // The tea window's choice leads to the bad end, which closes the game.
    TakeJournal();
    m_Game->OpenSceneByName("Bad_End");
    ASSERT_TRUE(Settle());
    Advance(16);
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_THAT(TakeJournal("credits"), Contains("credits start menu"));
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
    EXPECT_FALSE(m_Log.Contains("There is no window")) << "the sample has the game window's template";
    EXPECT_EQ(m_Game->GetSize(), nf::Vector2(1024, 768));
}

/// A dialog that paints its panel, to be seen over the dim.
class CPanelDialog final : public nf::gui::CBaseWindow
{
public:
    void Render(nf::graphics::CRenderer& renderer) override
    {
        // Centred on the 1024 by 768 screen: (1024 - 400) / 2 is 312 and (768 - 300) / 2 is 234.
        renderer.DrawQuad(nf::Quad(312, 234, 400, 300), nf::Color(0xFF31405E));
        renderer.DrawQuad(nf::Quad(332, 254, 360, 40), nf::Color(0xFFE0B25C));
    }
};

using SampleGamePictures = CSampleGameTestOf<nf::test::CGuiPictureTest>;

TEST_F(SampleGamePictures, TheBedroomUnderTheTableWithItsCloseButtonHovered)
{
    StartPastTheOpening();
    // The letter has to go first, or the table would not be the close-up at index 0.
    m_Game->GetSceneStack().CloseSceneByName("Bedroom_Letter");
    m_Game->GetSceneStack().OpenSceneByName("Bedroom_Closeup_Table");
    const CMinisceneView& view = m_Game->GetSceneStack().GetMinisceneView(0);
    MoveTo(Center(view.GetCloseButtonRect()));
    EXPECT_EQ(view.GetButtonState(), CMinisceneView::ButtonHovered);
    const nf::test::Frame frame = Draw();
    frame.Keep("game_bedroom_under_table_close_hovered");
    // The room is dimmed around the frame; the close-up is not.
    const nf::Rect scene = view.GetSceneRect();
    EXPECT_EQ(frame.GetDrawnBounds(), nf::Rect(0, 0, 1024, 768));
    const uint32_t inside = frame.At(scene.X + 20, scene.Y + 20);
    EXPECT_NE(inside, frame.At(5, 5));
}

TEST_F(SampleGamePictures, ADialogOverTheDimmedGame)
{
    StartPastTheOpening();
    m_Game->GetSceneStack().CloseSceneByName("Bedroom_Letter");
    const uint32_t before = Draw().At(20, 700);
    m_Game->ShowModal(nf::MakeRef<CPanelDialog>());
    const nf::test::Frame frame = Draw();
    frame.Keep("game_dialog_over_the_dim");
    const auto red = [](uint32_t argb) { return (argb >> 16) & 0xFF; };
    // A red of 200 gives the limit 200 * 3 / 4 + 2 = 152, so 151 still passes. The added 2 keeps
    // the limit above zero for a black pixel.
    EXPECT_LT(red(frame.At(20, 700)), red(before) * 3 / 4 + 2) << "the game is dimmed";
    // (500, 400) lies in the panel and below its lighter bar, which ends at 254 + 40 = 294.
    EXPECT_EQ(frame.At(500, 400), 0xFF31405Eu) << "the dialog is not";
}

} // namespace
} // namespace game::test
