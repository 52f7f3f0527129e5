/*
 * Creates the real level from the sample's files and tests it as a player would meet it: by
 * finding objects, by clicking and by drawing. The fixture's constructor prepares the working
 * folder, loads the declarations and creates the level, and the derived fixtures add the renderer
 * that a test needs. One test walks through lookups, hits and the video's life on a recording
 * renderer; the others draw to an offscreen renderer and keep frames as pictures.
 */
#include "engine/anim/ClipDeclarations.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "engine/video/Video.h"
#include "quest/ClipObject.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"
#include "quest/SceneView.h"
#include "quest/VideoObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace qe
{
namespace
{

namespace fs = std::filesystem;
using nf::Name;
using nf::Point;

/// The sample's quest, images and their declarations, in the working folder.
void CopySample()
{
    // The relative paths are those the engine loads from. The copies throw when a target file
    // already exists, so each test needs a working folder without these files.
    fs::create_directory("properties");
    fs::copy_file(NF_SAMPLE_FOLDER "/properties/quest.xml", "properties/quest.xml");
    fs::copy_file(NF_SAMPLE_FOLDER "/properties/resources.xml", "properties/resources.xml");
    fs::copy(NF_SAMPLE_FOLDER "/images", "images", fs::copy_options::recursive);
    fs::copy(NF_SAMPLE_FOLDER "/videos", "videos", fs::copy_options::recursive);
    fs::copy(NF_SAMPLE_FOLDER "/clips", "clips", fs::copy_options::recursive);
}

// The textures are created from the declarations, which must therefore be loaded first. A failed
// ASSERT here leaves only this function; the fixture goes on to create its level.
void LoadSampleTextures()
{
    ASSERT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
    nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
    ASSERT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
}

class SampleLevel : public testing::Test
{
protected:
    SampleLevel()
    {
        CopySample();
        LoadSampleTextures();
        m_Quest.Load();
        // The level may come out null, and a constructor is no place for ASSERT, so the tests
        // check m_Level before they use it.
        m_Level.reset(m_Quest.CreateLevel("sample", nullptr, nullptr));
    }

    // Declared before m_Level and so destroyed after it: the description outlives the level
    // created from it.
    CQuestDescription m_Quest;
    std::unique_ptr<CLevel> m_Level;
};

// As a member of the derived class the renderer is constructed after the level and destroyed
// before it. The same holds for the offscreen renderers further down.
class SampleLevelOnTheRecorder : public SampleLevel
{
protected:
    nf::test::CRecordingRenderer m_Renderer;
};

TEST_F(SampleLevelOnTheRecorder, HasItsScenesAndFindsItsObjects)
{
    ASSERT_NE(m_Level, nullptr);
    ASSERT_EQ(m_Level->GetSceneCount(), nf::test::CountSampleScenes());
    EXPECT_EQ(m_Level->GetStartScene()->GetName(), "Bedroom");
    CScene& pier = *m_Level->GetScene(0);
    EXPECT_EQ(pier.GetName(), "Pier");
    EXPECT_EQ(m_Level->FindScene(Name("Boathouse")), m_Level->GetScene(1));
    EXPECT_GE(pier.GetObjects().size(), 7u);

    // Starts listening before the lookups, so that the empty log below proves that all of them
    // found an object of the right kind.
    nf::test::CLogCapture log;
    CImageObject* lantern = pier.FindImage(Name("lantern"));
    ASSERT_NE(lantern, nullptr);
    ASSERT_NE(lantern->GetTexture(), nullptr);
    EXPECT_TRUE(lantern->GetTexture()->IsAnimated());
    EXPECT_EQ(m_Level->FindObject(Name("Pier/lantern")), lantern);
    CGroupObject* buoys = pier.FindGroup(Name("buoys"));
    ASSERT_NE(buoys, nullptr);
    ASSERT_EQ(buoys->GetChildCount(), 3u);
    // The three buoys cover three cases: the first is plain, the second hidden, and the third
    // visible but not clickable.
    EXPECT_FALSE(buoys->GetChildren()[1]->IsVisible());
    EXPECT_TRUE(buoys->GetChildren()[2]->IsVisible());
    EXPECT_FALSE(buoys->GetChildren()[2]->IsClickable());
    EXPECT_EQ(buoys->GetChildren()[0]->GetPath(), "Pier/buoy1");
    CAreaObject* door = pier.FindArea(Name("door_area"));
    ASSERT_NE(door, nullptr);
    CScene& boathouse = *m_Level->GetScene(1);
    EXPECT_NE(boathouse.FindArea(Name("exit_area")), nullptr);
    EXPECT_NE(boathouse.FindImage(Name("bell")), nullptr);
    EXPECT_THAT(log.GetLines(), testing::IsEmpty());

    // door_area exists, but as an area. Asking for it as an image gives the level's fallback image
    // instead of null, and logs a line. This has to follow the check for an empty log.
    EXPECT_EQ(pier.FindImage(Name("door_area")), m_Level->GetFallbackObjects().GetImage());
    EXPECT_TRUE(log.Contains("Id: 'door_area'  Type: 'Image'  Scene: 'Pier'."));

    // What the clicks find, front first.
    const auto hits = [&pier](Point at) {
        std::vector<std::string> names;
        for (const auto& object : pier.GetObjects())
        {
            if (object->HitTest(at))
                names.emplace_back(object->GetName());
        }
        return names;
    };
    EXPECT_THAT(hits({915, 500}), testing::ElementsAre("door_area", "background"));
    EXPECT_THAT(hits({307, 508}), testing::ElementsAre("lantern", "background"));
    EXPECT_THAT(hits({629, 640}), testing::ElementsAre("buoys", "background"));
    // Only the buoy at the front of the list is hit through its group. A group whose child at that
    // point is inactive or hidden lets the click through to the background.
    EXPECT_THAT(hits({761, 632}), testing::ElementsAre("background")) << "the inactive buoy does not count";
    EXPECT_THAT(hits({702, 652}), testing::ElementsAre("background")) << "nor the hidden one";
    EXPECT_THAT(hits({219, 700}), testing::ElementsAre("background")) << "the waves play only in a shown scene";

    CVideoObject* waves = pier.FindVideo(Name("waves"));
    CVideoObject* flame = m_Level->FindScene(Name("Boathouse"))->FindVideo(Name("flame"));
    EXPECT_TRUE(waves->IsLooping());
    // An exact comparison: the flame plays and is translucent, and any further flag would fail
    // here.
    EXPECT_EQ(flame->GetVideoFlags(), CVideoObject::VideoTranslucent | CVideoObject::VideoPlaying);
    // Entering the scene gives the waves their player, and with it they start to take clicks.
    // Leaving drops the player but not the play flag.
    pier.OnEnter();
    ASSERT_TRUE(waves->HasPlayer());
    EXPECT_EQ(waves->GetPlayer()->GetWidth(), 192);
    EXPECT_THAT(hits({219, 700}), testing::ElementsAre("waves", "background"));
    pier.OnLeave(true);
    EXPECT_FALSE(waves->HasPlayer());
    EXPECT_TRUE(waves->IsPlayFlagSet()) << "it loops, so it plays again at the next visit";
}

/// Both scenes in a view of the window's size in each mode.
void KeepPictures(nf::test::COffscreenRenderer& renderer, CLevel& level, const std::vector<int>& modes)
{
    const Point size = renderer->GetSourceSize();
    for (uint32_t index = 0; index < level.GetSceneCount(); ++index)
    {
        CScene& scene = *level.GetScene(index);
        for (const int mode : modes)
        {
            // A new view for each scene and mode, so no setting is carried over from the picture
            // before.
            CSceneView view;
            view.SetViewSize(size.X, size.Y);
            view.SetFitMode(mode);
            view.SetScene(&scene);
            view.Update();
            // Clears the target to opaque black, so that nothing of the previous scene or mode
            // remains in the frame.
            renderer->Clear(nf::Color(0xFF000000));
            view.Draw(*renderer);
            const nf::test::Frame frame = renderer.ReadFrame();
            // A close-up without the game's backdrop paints its own, through which the room shows.
            if ((!scene.HasFlag(SceneMini) || mode == CSceneView::FitStretch) && !scene.HasFlag(SceneNoBackdrop))
            {
                // Scenes without a backdrop are left out in both modes, and close-ups are checked
                // only when stretched.
                EXPECT_EQ(frame.GetDrawnBounds(), nf::Rect(0, 0, size.X, size.Y)) << "the background fills the view";
            }
            // The scene, size and mode all go into the name, as in "quest_Pier_1024x768_mode" and
            // the mode's number, so no picture replaces another.
            frame.Keep("quest_" + std::string(scene.GetName().GetView()) + "_" + std::to_string(size.X) + "x" +
                       std::to_string(size.Y) + "_mode" + std::to_string(mode));
            view.SetScene(nullptr);
        }
    }
}

class SamplePictures1024 : public SampleLevel
{
protected:
    nf::test::COffscreenRenderer m_Renderer{1024, 768};
};

TEST_F(SamplePictures1024, ShowBothScenesInBothModes)
{
    ASSERT_NE(m_Level, nullptr);
    KeepPictures(m_Renderer, *m_Level, {CSceneView::FitStretch, CSceneView::FitWorkArea});
}

TEST_F(SamplePictures1024, TheBoathouseGullIsSeenOnlyInFlight)
{
    ASSERT_NE(m_Level, nullptr);
    CScene& boathouse = *m_Level->FindScene(Name("Boathouse"));
    auto* gull = dynamic_cast<CClipObject*>(boathouse.FindObject(Name("gull")));
    ASSERT_NE(gull, nullptr);
    ASSERT_EQ(gull->GetAnimationDuration(), 2000);
    CSceneView view;
    view.SetViewSize(1024, 768);
    view.SetScene(&boathouse);
    // The gull's square in the scene at 1 s: halfway between its keys at 300 and 1700 ms.
    const nf::Rect square(490, 35, 40, 24);
    // Counts the pixels of the square, 40 * 24 = 960 in all, that differ between two frames. Scene
    // coordinates are used directly as frame coordinates, which relies on the view showing the
    // scene unscaled.
    const auto gullPixels = [&](const nf::test::Frame& frame, const nf::test::Frame& empty) {
        int changed = 0;
        for (int y = square.Y; y < square.Y + square.Height; ++y)
        {
            for (int x = square.X; x < square.X + square.Width; ++x)
                changed += frame.At(x, y) != empty.At(x, y) ? 1 : 0;
        }
        return changed;
    };
    const auto draw = [&] {
        view.Update();
        m_Renderer->Clear(nf::Color(0xFF000000));
        view.Draw(*m_Renderer);
        return m_Renderer.ReadFrame();
    };
    // Drawn before the gull plays, this frame is the reference that both later frames are compared
    // with.
    const nf::test::Frame rest = draw();
    EXPECT_FALSE(gull->IsPlaying());
    EXPECT_FALSE(gull->HitTest({510, 47})) << "invisible at rest";
    gull->Play();
    // Jumps to the middle of the flight, (300 + 1700) / 2 = 1000 ms, so the test does not have to
    // wait for the clip.
    gull->SetTime(1000);
    const nf::test::Frame flight = draw();
    flight.Keep("quest_Boathouse_gull");
    EXPECT_GT(gullPixels(flight, rest), 100) << "the gull over the wall";
    // The point is the centre of the square: 490 + 20 and 35 + 12. The point tried next is at the
    // same height but 190 pixels to the left, outside the gull.
    EXPECT_TRUE(gull->HitTest({510, 47}));
    EXPECT_FALSE(gull->HitTest({300, 47})) << "the sky around it lets clicks through";
    // 2000 ms is the whole duration, and not a single pixel may differ from the frame at rest.
    gull->SetTime(2000);
    EXPECT_EQ(gullPixels(draw(), rest), 0) << "gone at the end";
    view.SetScene(nullptr);
}

class SamplePictures800 : public SampleLevel
{
protected:
    nf::test::COffscreenRenderer m_Renderer{800, 600};
};

// 800x600 has the same shape as 1024x768, so one factor, 0.78125, serves both width and height.
TEST_F(SamplePictures800, ShowBothScenesFitted)
{
    ASSERT_NE(m_Level, nullptr);
    KeepPictures(m_Renderer, *m_Level, {CSceneView::FitWorkArea});
}

} // namespace
} // namespace qe
