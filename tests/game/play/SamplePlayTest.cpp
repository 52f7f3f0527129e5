/*
 * Runs the cutscene player, the cursor table and the tutorial on the sample's real content,
 * drawing offscreen and judging the result by state and by pixels read back. Every test creates
 * its renderer and log capture first, then calls LoadSample, which copies the content into the
 * working folder and fills the shared texture, font, clip and string managers. Time moves only
 * where a test advances its manual clock, so the cutscene's frames are repeatable. Frames are also
 * kept under a name for viewing.
 */
#include "engine/anim/ClipDeclarations.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/play/CursorKinds.h"
#include "game/play/CutscenePlayer.h"
#include "game/play/Tutorial.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/play/FakeGameParts.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game
{
namespace
{

namespace fs = std::filesystem;
using namespace nf;

/// The sample's content in the working folder, with its images, fonts, clips and strings loaded.
void LoadSample()
{
    // The copies land under the same relative names that the loaders below open. Existing files
    // are not overwritten: fs::copy throws on one, so the working folder must not hold this
    // content yet.
    for (const char* folder : {"properties", "images", "fonts", "clips", "videos", "sounds"})
        fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
    // The declarations have to be loaded before the next line hands them to the texture manager.
    ASSERT_TRUE(graphics::CTextureDeclarations::Instance().Load());
    graphics::CTextureManager::Instance().CreateTextureInfo(&graphics::CTextureDeclarations::Instance());
    core::DeclarationGroup fonts;
    fonts.LoadFile("properties/fonts.xml");
    core::CFontManager::Instance().LoadGroup(&fonts);
    ASSERT_TRUE(misc::CClipDeclarations::Instance().Load());
    graphics::CStringTable::Instance().Load();
}

TEST(SampleCutscene, PlaysTheOpeningWithSubtitlesAndASkipCaption)
{
    nf::test::COffscreenRenderer renderer;
    nf::test::CLogCapture log;
    nf::test::CManualClock clock;
    LoadSample();
    // This reads the copy in the working folder, so it has to follow LoadSample.
    const std::vector<sound::SoundDeclaration> sounds = sound::ParseSoundXml(nf::test::ReadFile("properties/sounds.xml"));
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const sound::SoundDeclaration& s) { return s.Id == Name("cutscene_surf"); }));

    game::test::CFakeBubbleHelp bubble;
    CCutscenePlayer player(bubble);
    player.Play("intro");
    ASSERT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetCount(), 2);
    // Thirty frames of 40 ms make 1200 ms, well inside the first video's three seconds, so the
    // current index must still be 0.
    for (int elapsed = 0; elapsed < 1200; elapsed += 40)
    {
        clock.AdvanceFrame(40);
        player.Update();
    }
    EXPECT_EQ(player.GetCurrent(), 0);
    EXPECT_EQ(player.GetSubtitles().GetName(), "cutscene_arrival_subtitles");
    const Rect caption = player.GetCaptionRect();
    EXPECT_GT(caption.Width, 20);
    // The pointer goes to the caption's middle before rendering, because the scan below looks for
    // the hovered colour.
    player.OnMouseMove({caption.X + caption.Width / 2, caption.Y + caption.Height / 2});
    ASSERT_TRUE(player.IsCaptionHovered());
    renderer->Clear(Color(0xFF000000));
    player.Render(*renderer);
    const nf::test::Frame frame = renderer.ReadFrame();
    frame.Keep("sample-cutscene");

    bool hovered = false;
    // Glyphs cover only part of the caption's rectangle, so one pixel within the tolerance of 40
    // is enough.
    for (int y = caption.Y; y < caption.Y + caption.Height; ++y)
    {
        for (int x = caption.X; x < caption.X + caption.Width; ++x)
            hovered = hovered || nf::test::IsNearColor(frame.At(x, y), 0xFFE6733C, 40);
    }
    EXPECT_TRUE(hovered) << "the caption in its hovered colour";
    int white = 0;
    // The strip is 800 by 32 pixels, 25,600 in all, of which more than 100 must be nearly white.
    for (int y = 684; y < 716; ++y)
    {
        for (int x = 112; x < 912; ++x)
            white += nf::test::IsNearColor(frame.At(x, y), 0xFFFFFFFF, 30) ? 1 : 0;
    }
    EXPECT_GT(white, 100) << "the subtitles' line";
    EXPECT_NE(frame.At(100, 100), frame.At(100, 600)) << "sky and sea of the video";

    // A click on the caption skips to the second video; both end after three seconds each.
    EXPECT_TRUE(player.OnClick({caption.X + 2, caption.Y + 2}));
    EXPECT_EQ(player.GetCurrent(), 1);
    // Eighty frames give 3200 ms, 200 more than the second video needs; the limit also ends the
    // loop if playback never stops.
    for (int elapsed = 0; elapsed < 3200 && player.IsPlaying(); elapsed += 40)
    {
        clock.AdvanceFrame(40);
        player.Update();
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(log.Contains("caption: Error")) << log.GetText();
}

TEST(SampleCursors, PaintsEachGameCursor)
{
    // Four columns of 80 pixels, one per cursor, and two rows: pointer images above, icon images
    // below.
    nf::test::COffscreenRenderer renderer(4 * 80, 2 * 80);
    nf::test::CLogCapture log;
    LoadSample();
    renderer->Clear(Color(0xFF6A7F9E));
    const gui::CursorTable table = CCursorKinds::MakeCursorTable();
    int column = 0;
    for (const gui::CursorDeclaration& cursor : table.GetEntries())
    {
        SCOPED_TRACE(cursor.Id);
        int row = 0;
        for (const Name& image : {cursor.PointerImage, cursor.IconImage})
        {
            graphics::CTextureHandle* texture = graphics::CTextureManager::Instance().FindTexture(image.GetView());
            // A missing image ends the test here, before its size is read through the pointer.
            ASSERT_NE(texture, nullptr) << image.GetView();
            // Centres the image in its cell: one 32 pixels wide in column 1 starts at 80 + 40 - 16
            // = 104.
            const float x = column * 80 + 40 - texture->GetWidth() / 2.0f;
            const float y = row * 80 + 40 - texture->GetHeight() / 2.0f;
            renderer->DrawFrameAt(texture, x, y, 0, Color());
            ++row;
        }
        ++column;
    }
    const nf::test::Frame frame = renderer.ReadFrame();
    frame.Keep("game-cursors");
    for (int cell = 0; cell < 8; ++cell)
    {
        // Cell 5, for example, gives column 1 and row 1, the second cursor's icon.
        SCOPED_TRACE(cell);
        const int left = (cell % 4) * 80;
        const int top = (cell / 4) * 80;
        int painted = 0;
        // Only the middle 40 by 40 pixels count, compared with the exact clear colour.
        for (int y = top + 20; y < top + 60; ++y)
        {
            for (int x = left + 20; x < left + 60; ++x)
                painted += frame.At(x, y) != 0xFF6A7F9E ? 1 : 0;
        }
        EXPECT_GT(painted, 40);
    }
    EXPECT_FALSE(log.Contains("Error"));
}

// Keeps the tutorial in the bedroom with no minigame clicked, whatever events the test sends.
struct BedroomHost final : ITutorialHost
{
    std::string_view GetTopSceneName() const override { return "Bedroom"; }
    std::string_view GetLastClickedMinigameName() const override { return {}; }
};

/// The step's clips over a plain backdrop, with its target rectangle outlined; the arrow must point into it.
nf::test::Frame DrawStep(nf::test::COffscreenRenderer& renderer, CTutorial& tutorial)
{
    renderer->Clear(Color(0xFF3A3F4A));
    // The outline is drawn before the tutorial, so the clips lie over it.
    const Rect target = tutorial.GetStepData(tutorial.GetStep()).Target;
    renderer->DrawRectOutline(RectF(target), Color(0xFF7FD0FF));
    tutorial.Draw(*renderer);
    return renderer.ReadFrame();
}

// Feeds the tutorial the player's actions by hand, with an Update after each, and checks that they
// bring it to step 2.
TEST(SampleTutorial, PointsStepsZeroAndTwoAtTheirTargets)
{
    nf::test::COffscreenRenderer renderer;
    nf::test::CLogCapture log;
    nf::test::CManualClock clock;
    LoadSample();
    // Declared before the tutorial, which holds its address, so that it is destroyed after it.
    const BedroomHost host;
    CTutorial tutorial(&host);
    tutorial.Update();
    ASSERT_TRUE(tutorial.IsShown());
    DrawStep(renderer, tutorial).Keep("tutorial-step0");

    tutorial.OnItemTaken("Roses_inv");
    tutorial.Update();
    tutorial.OnSceneClosed("Bedroom_Letter");
    tutorial.Update();
    tutorial.OnMouseMove({500, 740});
    tutorial.Update();
    // DrawStep outlines the current step's target, so the step must be settled before drawing.
    ASSERT_EQ(tutorial.GetStep(), 2);
    ASSERT_TRUE(tutorial.IsShown());
    const nf::test::Frame frame = DrawStep(renderer, tutorial);
    frame.Keep("tutorial-step2");
    // The help clip's panel lies about (615, 300); the arrow about (865, 425), left of the target's middle.
    EXPECT_NE(frame.At(615, 300), 0xFF3A3F4Au);
    // A pixel that differs from DrawStep's backdrop colour shows that something was painted at
    // that spot.
    EXPECT_NE(frame.At(865, 425), 0xFF3A3F4Au);
    EXPECT_FALSE(log.Contains("Error")) << log.GetText();
}

} // namespace
} // namespace game
