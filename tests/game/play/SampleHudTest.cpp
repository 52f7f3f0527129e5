/*
 * Runs the inventory bar and the hint button on the sample's real content, with fakes for the
 * parts of the game around them. Both tests first copy the content into the working folder and
 * load it into the shared declaration instances. One then checks that what the two parts look up
 * by name is present. The other plays a small quest up to the moment a hint is being applied and
 * keeps a picture of it.
 */
#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/play/HintButton.h"
#include "game/play/Inventory.h"
#include "quest/Level.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/play/HudFakes.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game::test
{
namespace
{

namespace fs = std::filesystem;

/// The sample's images, clips, particles and sounds in the working folder, declared.
void LoadSampleContent()
{
    // copy_file makes no folders, so both levels have to exist first. It also throws when the
    // target file is already there, so each run needs a working folder without these files.
    fs::create_directories("properties/particles");
    fs::copy_file(NF_SAMPLE_FOLDER "/properties/resources.xml", "properties/resources.xml");
    fs::copy_file(NF_SAMPLE_FOLDER "/properties/sounds.xml", "properties/sounds.xml");
    fs::copy(NF_SAMPLE_FOLDER "/properties/particles", "properties/particles", fs::copy_options::recursive);
    fs::copy(NF_SAMPLE_FOLDER "/images", "images", fs::copy_options::recursive);
    fs::copy(NF_SAMPLE_FOLDER "/clips", "clips", fs::copy_options::recursive);
    // A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(nf::graphics::CTextureDeclarations::Instance().Load());
    // The texture info is built from the declarations, so they have to be loaded before this.
    nf::graphics::CTextureManager::Instance().CreateTextureInfo(&nf::graphics::CTextureDeclarations::Instance());
    ASSERT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
    ASSERT_TRUE(nf::misc::CParticleDeclarations::Instance().Load());
}

/// Items drawn with the sample's pictures, and a chest that wants the rope.
constexpr std::string_view kQuestXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="house">
<scene id="Bedroom" guid="S1" flags="1" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S1"><objects>
<image id="lantern" guid="a" image_id="quest_lantern" offset="120 300" size="40 60" color="-1"/>
<image id="rope" guid="b" image_id="quest_rope" offset="220 300" size="60 60" color="-1"/>
<image id="bell" guid="c" image_id="quest_bell" offset="320 300" size="60 60" color="-1"/>
<image id="buoy" guid="d" image_id="quest_buoy" offset="420 300" size="60 60" color="-1"/>
<image id="door" guid="e" image_id="quest_door" offset="700 360" size="90 150" color="-1"/>
<image id="boat" guid="f" image_id="quest_boat" offset="900 80" size="120 60" color="-1"/>
<image id="sea" guid="g" image_id="seascape" offset="512 384" size="1024 768" color="-1"/>
</objects><scripts>
<action_block guid="A1" id="open" object="door" active_object="Bedroom/rope"><correct_commands><mark v="open"/></correct_commands></action_block>
</scripts></scene_content></quest>
)";

TEST(SampleHud, FindsEverythingItLooksUp)
{
    LoadSampleContent();
    nf::sound::CSoundDeclarations sounds;
    ASSERT_TRUE(sounds.Load());
    const std::optional<std::vector<nf::sound::SoundDeclaration>> declared =
        nf::sound::ReadSoundImage(sounds.GetImage());
    // Stops here on an empty result, since the loop below dereferences it.
    ASSERT_TRUE(declared.has_value());
    for (const char* id : {"hint_use", "hint_done"})
    {
        EXPECT_TRUE(std::any_of(declared->begin(), declared->end(), [&](const nf::sound::SoundDeclaration& sound) {
            return sound.Id == id;
        })) << id;
        // Looked up in the sample folder itself, because LoadSampleContent copies sounds.xml but
        // not the sound files.
        EXPECT_TRUE(fs::exists(std::string(NF_SAMPLE_FOLDER "/sounds/") + id + ".ogg")) << id;
    }

    // Capturing starts after the loading, so the checks below cover just what the inventory and
    // the hint button report.
    nf::test::CLogCapture log;
    nf::test::CFakeHudHeldItem held;
    nf::test::CFakeHudSceneStack stack;
    nf::test::CFakeHudTutorial tutorial;
    nf::test::CFakeHudNotepad notepad;
    nf::test::CHudSoundRecorder played;
    CInventory inventory(held, stack, tutorial);
    CHintButton hint(stack, inventory, tutorial, notepad, played);
    inventory.OnShow();
    EXPECT_FALSE(log.Contains("Can't load")) << log.GetText();
    EXPECT_FALSE(log.Contains("not declared")) << log.GetText();
    EXPECT_EQ(inventory.GetLeftButton(), nf::Rect(183, 663, 56, 76)) << "buttons of 48 x 56 in four frames";
    EXPECT_EQ(inventory.GetLockRect().Y, 1123);
    EXPECT_EQ(hint.GetStateClip(0).GetDeclaredSize(), nf::Vector2(95, 122));
}

TEST(SampleHud, ThePictureOfTheSampleBarAndHint)
{
    nf::test::COffscreenRenderer renderer;
    LoadSampleContent();
    nf::test::CQuestRunner runner(kQuestXml);
    runner.Start();
    runner.Frame();
    nf::test::CFakeHudHeldItem held;
    nf::test::CFakeHudSceneStack stack;
    nf::test::CFakeHudTutorial tutorial;
    nf::test::CFakeHudNotepad notepad;
    nf::test::CHudSoundRecorder sounds;
    stack.Push(runner.GetLevel().GetStartScene());
    CInventory inventory(held, stack, tutorial);
    inventory.OnShow();
    CHintButton hint(stack, inventory, tutorial, notepad, sounds);
    hint.Layout();
    // The runner moves the time first, then the hint and the inventory catch up with it.
    const auto frames = [&](int count, int ms) {
        for (int frame = 0; frame < count; ++frame)
        {
            runner.Frame(ms);
            hint.Update();
            inventory.Update();
        }
    };
    for (const char* name : {"lantern", "rope", "bell", "buoy"})
    {
        qe::CSceneObject* item = runner.GetLevel().FindObject(nf::Name(std::string("Bedroom/") + name));
        inventory.AddItem(item, false);
        // Flagged only after the inventory has taken the item; the boat below goes through the
        // same order.
        item->SetFlags(2);
    }
    qe::CSceneObject* boat = runner.GetLevel().FindObject(nf::Name("Bedroom/boat"));
    inventory.AddItem(boat, true);
    boat->SetFlags(2);
    // The lantern, added first, is in hand, while the quest's door wants the rope. The hint
    // therefore has to settle on item 1, not on the held one.
    held.Take(inventory.GetItem(0), inventory.GetItem(0), false);
    ASSERT_TRUE(hint.OnClick({970, 700}));
    // 62 frames of 16 ms make 992 ms: the hint is then being applied and the boat, fifth item and
    // so cell 4, is still in flight. Other numbers here could miss either state, which the asserts
    // below would show.
    frames(62, 16);
    ASSERT_EQ(hint.GetState(), CHintButton::StateApplying);
    ASSERT_EQ(hint.GetItem(), inventory.GetItem(1));
    ASSERT_TRUE(inventory.GetCell(4).Flying);
    inventory.OnMouseMove({400, 700});

    // Back to front: the scene, the bar over it, then the hint button.
    stack.FindTopView()->Draw(renderer.Get());
    inventory.Draw(renderer.Get());
    hint.Draw(renderer.Get());
    renderer.ReadFrame().Keep("hud_sample");
}

} // namespace
} // namespace game::test
