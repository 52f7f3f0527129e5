/*
 * Loads the whole sample into the engine's shared instances and drives each display with it,
 * partly by looking names up and partly by drawing offscreen and counting pixels. LoadSample comes
 * first in each test, because textures, fonts, clips and strings are found through those
 * instances. The picture tests bring a display to a known state with pointer moves, clicks and
 * fixed time steps, draw it, and probe small areas for the painters' colours. SampleScene gives
 * several of them a running quest with a scene behind the display. Most tests also require that
 * the captured log holds no error.
 */
#include "engine/anim/ClipDeclarations.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/play/BubbleHelp.h"
#include "game/play/Credits.h"
#include "game/play/GameCommands.h"
#include "game/play/Map.h"
#include "game/play/MenuButton.h"
#include "game/play/NavigationArrows.h"
#include "game/play/Notepad.h"
#include "game/play/ReplicaWindow.h"
#include "game/play/Tooltip.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "sound/SoundDeclarations.h"
#include "tests/game/play/HudOwners.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/play/HudFakes.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

// The journal, the map, the character lines, the arrows, the menu button, the tooltip and the credits with the
// sample's own content: every name they look up is there, and pictures of each.
namespace game
{
namespace
{

namespace fs = std::filesystem;
using namespace nf;
// The engine's test kit; the owners of the game's parts are game::test's.
namespace test = nf::test;
using game::test::JournalParts;
using game::test::RecordingHudOwner;

/// The sample's content in the working folder, with its images, fonts, clips and strings loaded.
void LoadSample()
{
    // The engine reads by relative path, so the folders keep their names. Without an overwrite
    // option fs::copy throws on a file that already exists, so every test needs a working folder
    // that does not hold these files yet.
    for (const char* folder : {"properties", "images", "fonts", "clips", "sounds", "videos"})
        fs::copy(fs::path(NF_SAMPLE_FOLDER) / folder, folder, fs::copy_options::recursive);
    // A failed ASSERT returns from this helper alone. A plain TEST then carries on with half the
    // content, while under SampleScene GoogleTest skips the test body after a fatal failure in
    // SetUp.
    ASSERT_TRUE(graphics::CTextureDeclarations::Instance().Load());
    // Takes its entries from the declarations just loaded; HasImage searches the result.
    graphics::CTextureManager::Instance().CreateTextureInfo(&graphics::CTextureDeclarations::Instance());
    core::DeclarationGroup fonts;
    fonts.LoadFile("properties/fonts.xml");
    core::CFontManager::Instance().LoadGroup(&fonts);
    ASSERT_TRUE(misc::CClipDeclarations::Instance().Load());
    graphics::CStringTable::Instance().Load();
}

bool HasImage(std::string_view name)
{
    return graphics::CTextureManager::Instance().FindTexture(name) != nullptr;
}

bool HasClip(std::string_view name)
{
    return static_cast<bool>(misc::CClipDeclarations::Instance().Find(name));
}

/// Whether the table has the entry rather than its notice of a missing one.
bool HasString(int id)
{
    // A missing id gives a notice instead of an empty text, so the notice's wording is what tells
    // the two apart. A real string holding that phrase would count as missing.
    const std::u16string text = graphics::CStringTable::Instance().GetString(id);
    return text.find(u" is not found !") == std::u16string::npos;
}

/// Whether any pixel of the area is near the colour.
bool Shows(const test::Frame& frame, const Rect& area, uint32_t color, int tolerance = 30)
{
    // Unlike Count, this does not clip: the area has to lie inside the frame, because a negative
    // coordinate would become a huge one in the cast to uint32_t. It stops at the first match, and
    // an empty area shows nothing.
    for (int y = area.Y; y < area.Y + area.Height; ++y)
    {
        for (int x = area.X; x < area.X + area.Width; ++x)
        {
            if (test::IsNearColor(frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), color, tolerance))
                return true;
        }
    }
    return false;
}

/// The pixels of the area that are near the colour; what lies off the frame counts for nothing.
int Count(const test::Frame& frame, const Rect& area, uint32_t color, int tolerance = 30)
{
    int count = 0;
    // Clipped at both ends: an area with X = -10 and Width = 30 is scanned from 0 to 19. An area
    // wholly off the frame gives 0.
    for (int y = std::max(area.Y, 0); y < std::min<int>(area.Y + area.Height, frame.Height); ++y)
    {
        for (int x = std::max(area.X, 0); x < std::min<int>(area.X + area.Width, frame.Width); ++x)
            count += test::IsNearColor(frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), color, tolerance);
    }
    return count;
}

// Colours of the sample's painters.
constexpr uint32_t kBrass = 0xFFE0B25C;
// Alpha is in the top byte, then red, green and blue, as CountReddish unpacks them; ivory is red
// 244, green 238, blue 223.
constexpr uint32_t kIvory = 0xFFF4EEDF;
constexpr uint32_t kGreen = 0xFF5FAE6A;
constexpr uint32_t kSeal = 0xFFB8473F;
constexpr uint32_t kBrooch = 0xFFB8473F;

// Filled by a lambda so that fixed names, the classes' own constants and numbered names can share
// one constant list.
const std::vector<std::string> kImageNames = [] {
    std::vector<std::string> names{"gui_map_back",
                                   "gui_map_dot",
                                   "gui_map_button_green",
                                   "gui_map_frame_front",
                                   "gui_map_tonnel",
                                   "gui_map_map_close",
                                   "gui_gui_plita",
                                   "gui_gui_journal_open",
                                   "gui_notepad_book01",
                                   "gui_notepad_patch",
                                   "gui_notepad_close_button",
                                   "gui_notepad_book_paper_2",
                                   "gui_notepad_book_pero",
                                   "gui_notepad_feeler",
                                   "gui_notepad_arrow_left",
                                   "gui_notepad_arrow_right",
                                   std::string(CReplicaWindow::kFrameImage),
                                   std::string(CBubbleHelp::kBubbleImage),
                                   std::string(CBubbleHelp::kArrowImage),
                                   "portrait_heroine",
                                   "portrait_keeper",
                                   std::string(CMenuButton::kImageName)};
    // Gives gui_map_0, gui_map_1 and so on, one for each location, so the list follows
    // kLocationCount.
    for (int index = 0; index < CMap::kLocationCount; ++index)
        names.push_back("gui_map_" + std::to_string(index));
    // Four images for each picture: picture 0 needs gui_map_0_off, gui_map_0_on, gui_map_0_up and
    // gui_map_0_win.
    for (int index = 0; index < CMap::kPictureCount; ++index)
        for (const char* suffix : {"_off", "_on", "_up", "_win"})
            names.push_back("gui_map_" + std::to_string(index) + suffix);
    return names;
}();

const std::vector<std::string> kClipNames = {"map_dot_anim",
                                             "map_picture_on",
                                             "map_picture_select",
                                             "map_portal",
                                             "map_portal_active",
                                             "compas",
                                             "compas_select",
                                             "compas_unselect",
                                             "hint_normal",
                                             "notepad_normal",
                                             "notepad_over",
                                             "notepad_unread_normal",
                                             "notepad_unread_over",
                                             "note_castle",
                                             "note_letter",
                                             "note_musicbox",
                                             std::string(CNavigationArrows::kClipName),
                                             "guifx_compas_normal",
                                             "guifx_compas_over",
                                             "guifx_compas_apply",
                                             std::string(CMenuButton::kClipName),
                                             "Credits"};

// Checks twice over: first the names listed above against the loaded content, then the displays
// themselves, whose own lookups would leave an error in the log if a name were absent from both
// the lists and the content.
TEST(SampleJournal, FindsEverythingItLooksUp)
{
    // Made before LoadSample, so the check at the end covers errors from the loading as well.
    test::CLogCapture log;
    LoadSample();
    for (const std::string& name : kImageNames)
        EXPECT_TRUE(HasImage(name)) << name;
    for (const std::string& name : kClipNames)
        EXPECT_TRUE(HasClip(name)) << name;
    for (const char* name : {"font_14", "font_20", "font_24", "font_tooltip"})
        EXPECT_NE(core::CFontManager::Instance().FindFont(name), nullptr) << name;
    std::vector<int> strings{236, 374, 377, 379, 380, 1210};
    // Both ranges include their last id: 14 strings here and 6 below, with the 6 listed singly 26
    // in all.
    for (int id = 292; id <= 305; ++id)
        strings.push_back(id);
    for (int id = 545; id <= 550; ++id)
        strings.push_back(id);
    for (const int id : strings)
        EXPECT_TRUE(HasString(id)) << id;
    const std::vector<sound::SoundDeclaration> sounds = sound::ParseSoundXml(test::ReadFile("properties/sounds.xml"));
    for (const char* id : {"journal_open", "journal_nextpage"})
    {
        // A sound needs both its entry in sounds.xml and its file; either could be missing without
        // the other.
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [&](const sound::SoundDeclaration& s) {
            return s.Id == Name(id);
        })) << id;
        EXPECT_TRUE(fs::exists(std::string("sounds/") + id + ".ogg")) << id;
    }

    // The parts themselves report nothing missing as they are made and as they show their clips.
    RecordingHudOwner owner;
    CMap map(owner);
    JournalParts journal(owner);
    CNotepad& notepad = journal.Notepad;
    CNotepadButton& button = journal.Button;
    // Three notes go in first, so that the indices 0 to 2 shown below all exist.
    for (const char* note : {"note_letter", "note_castle", "note_musicbox"})
        notepad.AddNote(note, "notes");
    for (int index = 0; index < 3; ++index)
        notepad.GetNotesTab().ShowNote(index);
    // Runs through every state so that each one's clip is looked up; state 4, for one, is the
    // unread button under the pointer.
    for (int state = 1; state <= 4; ++state)
        button.SetClipState(state);
    CReplicaWindow replica;
    replica.Start("2201", "portrait_heroine");
    EXPECT_NE(replica.GetLeftPortrait(), nullptr);
    const nf::test::CFakeTopView noView;
    CBubbleHelp bubble(noView);
    bubble.ShowAnchored(u"?", 100, 300);
    CNavigationArrows arrows;
    arrows.LoadClip();
    CCompass compass(arrows);
    // Counts through the states as integers, the last included, so kNormal to kApply have to stay
    // consecutive. The arrows' clip is loaded before the compass is made from them.
    for (int state = CCompass::kNormal; state <= CCompass::kApply; ++state)
        compass.SetState(state);
    CMenuButton menu(owner);
    CTooltip tooltip;
    CCredits credits(owner);
    EXPECT_FALSE(log.Contains("caption: Error")) << log.GetText();
    EXPECT_EQ(menu.GetClip().GetDeclaredSize(), Vector2(142, 42)) << "the clip over the first of four frames";
}

// Searches the clip files as plain text, so a reference is checked even when no test here plays
// the clip.
TEST(SampleJournal, ClipsNameOnlyDeclaredImagesFontsAndStrings)
{
    LoadSample();
    const std::regex image(R"re(i_id="([^"]+)")re");
    const std::regex font(R"re(ft="([^"]+)")re");
    // Matches only references to the string table: tx="$2201" yields 2201, while a text written
    // out in the clip has no dollar sign and is passed over. The digits-only group is also what
    // lets std::stoi take the match without throwing.
    const std::regex text(R"re(tx="\$([0-9]+)")re");
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("clips"))
    {
        const std::string xml = test::ReadFile(entry.path().string());
        // Adds the clip file's name to any failure in this round, since the checks themselves
        // print just the missing name.
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        // The iterator refers to xml and to the regex instead of copying them, so both have to
        // outlive the loop. A default-made iterator marks the end.
        for (auto match = std::sregex_iterator(xml.begin(), xml.end(), image); match != std::sregex_iterator(); ++match)
            EXPECT_TRUE(HasImage((*match)[1].str())) << (*match)[1];
        for (auto match = std::sregex_iterator(xml.begin(), xml.end(), font); match != std::sregex_iterator(); ++match)
            EXPECT_NE(core::CFontManager::Instance().FindFont((*match)[1].str()), nullptr) << (*match)[1];
        for (auto match = std::sregex_iterator(xml.begin(), xml.end(), text); match != std::sregex_iterator(); ++match)
            EXPECT_TRUE(HasString(std::stoi((*match)[1].str()))) << (*match)[1];
    }
    // With an empty folder the loop would check nothing and pass; this makes sure that a full set
    // of clips was read.
    EXPECT_GT(files, 40);
}

TEST(SampleJournal, ArrowsLeadOutOfTheSampleLevelsScenes)
{
    test::CLogCapture log;
    LoadSample();
    // Registered before the runner is made from quest.xml; SampleScene's SetUp keeps the same
    // order.
    RegisterGameCommands();
    test::CQuestRunner runner(test::ReadFile("properties/quest.xml"), {}, test::ListSampleMinigames());
    runner.Start();
    runner.Frame();
    CNavigationArrows arrows;
    arrows.LoadForLevel(runner.GetLevel());
    EXPECT_FALSE(log.Contains("caption: Error")) << log.GetText();
    // Without a record the loop below would pass with nothing checked.
    ASSERT_GT(arrows.GetSceneRecordCount(), 0);
    for (int index = 0; index < arrows.GetSceneRecordCount(); ++index)
    {
        const CNavigationArrows::SceneRecord& record = arrows.GetSceneRecord(index);
        // Has to stop the test, because the scene is dereferenced in the messages below.
        ASSERT_NE(record.Scene, nullptr) << index;
        // Makes the scene the current one; GetCurrentArrows then answers for it. Each scene must
        // have at least one arrow, and each arrow a scene to lead to.
        arrows.OnSceneOpened(record.Scene);
        EXPECT_GT(arrows.GetCurrentArrows().size(), 0u) << record.Scene->GetName().GetText();
        for (const CNavigationArrows::Arrow& arrow : arrows.GetCurrentArrows())
            EXPECT_NE(arrow.Target, nullptr) << record.Scene->GetName().GetText();
    }
}

/// The map of a game a little way on: Bedroom current, three places and two pictures open, one won, and the portal.
TEST(SampleJournal, ThePictureOfTheMap)
{
    test::COffscreenRenderer renderer;
    // The map's time moves only by AdvanceFrame, so the ring is in the same phase in every run.
    test::CManualClock clock;
    test::CLogCapture log;
    LoadSample();
    RecordingHudOwner owner;
    CMap map(owner);
    for (const char* scene : {"Guestroom", "Gallery", "Hall", "Tonnel_To_Atanor"})
        map.MakeLocationAvailable(scene);
    map.MakePictureAvailable("Desertboudoir");
    map.MakePictureAvailable("Rockgarden");
    map.SetPictureWon(0);
    map.Open();
    // Index 5 is Hall, opened above. The pointer goes 20 px inside its button, and the hover it
    // causes is what brings up the caption checked further down.
    const MapLocation& hall = map.GetLocation(5);
    map.OnMouseMove({hall.X + 20, hall.Y + 20});
    ASSERT_EQ(map.GetHoveredPlace(), 5);
    // 600 ms: the ring about the current place at its widest.
    for (int frame = 0; frame < 30; ++frame)
    {
        clock.AdvanceFrame(20);
        map.Update();
    }
    // Opaque black is far from all the colours looked for, so whatever matches was drawn by the
    // map.
    renderer->Clear(Color(0xFF000000));
    map.Draw(renderer.Get());
    const test::Frame frame = renderer.ReadFrame();
    frame.Keep("sample-map");

    for (const int index : {0, 2, 4, 5})
    {
        // A 10 px square from 18 px inside the button's corner is enough to tell the green of an
        // open place; the same probe on hidden place 6 has to find none.
        const MapLocation& place = map.GetLocation(index);
        EXPECT_TRUE(Shows(frame, {place.X + 18, place.Y + 18, 10, 10}, kGreen)) << place.Scene.GetText();
    }
    EXPECT_TRUE(Shows(frame, {300, 362, 5, 4}, kIvory, 60)) << "the ring about Bedroom, the current place";
    // The same size of probe at Gallery, an open place as well, shows that the ring marks the
    // current place and not every open one.
    EXPECT_FALSE(Shows(frame, {423, 332, 5, 4}, kIvory, 60)) << "none about Gallery";
    const MapLocation& secret = map.GetLocation(6);
    EXPECT_FALSE(Shows(frame, {secret.X + 18, secret.Y + 18, 10, 10}, kGreen)) << "a hidden place";
    // Gallery's path from (422, 357) down to the left: its fifth dot, clear of the button.
    EXPECT_TRUE(Shows(frame, {392, 375, 6, 6}, kBrass, 40)) << "a dot of the path";
    EXPECT_GT(Count(frame, {hall.CaptionX + 20, hall.CaptionY + 7, 280, 30}, kIvory, 60), 30) << "Hall's caption";
    // The two probes have the same offset within their pictures, which stand 100 px apart: they
    // start at (216, 686) and (316, 686). Only picture 0 was set as won, so the seal may show in
    // the first alone.
    EXPECT_TRUE(Shows(frame, {176 + 40, 620 + 66, 36, 36}, kSeal)) << "the won seal over the first picture";
    EXPECT_FALSE(Shows(frame, {276 + 40, 620 + 66, 36, 36}, kSeal)) << "the second is not won";
    EXPECT_GT(Count(frame, {500, 500, 95, 97}, 0xFF8496B8, 60), 20) << "the portal's swirl";
    EXPECT_FALSE(log.Contains("caption: Error")) << log.GetText();
}

/// The journal open on the second of three notes, turned back from the third, with the compass under the pointer.
TEST(SampleJournal, ThePictureOfTheJournal)
{
    test::COffscreenRenderer renderer;
    test::CManualClock clock;
    test::CLogCapture log;
    LoadSample();
    RecordingHudOwner owner;
    JournalParts journal(owner);
    CNotepad& notepad = journal.Notepad;
    CNotepadButton& button = journal.Button;
    for (const char* note : {"note_letter", "note_castle", "note_musicbox"})
        notepad.AddNote(note, "notes");
    // The pointer comes before the click so that the hovered state can be checked while the notes
    // are still unread.
    button.OnMouseMove({60, 700});
    EXPECT_EQ(button.GetClipState(), 4) << "unread, under the pointer";
    ASSERT_TRUE(button.OnClick({60, 700}));
    ASSERT_TRUE(notepad.IsOpen());
    notepad.OnMouseMove({400, 640});
    // The journal opens on the last note, index 2, and this click on the page's arrow turns back
    // to index 1, as asserted below.
    notepad.OnClick({400, 640});
    CNotesNotepadTab& notes = notepad.GetNotesTab();
    ASSERT_EQ(notes.GetCurrentNote(), 1);
    ASSERT_TRUE(notes.IsPaperShown());
    // Moved away from the page arrow and onto the compass, and left there, so that it is lit in
    // the picture.
    notepad.OnMouseMove({515, 60});
    ASSERT_TRUE(notes.IsCompassHovered());
    // 30 frames of 16 ms, 480 ms in all, let the clips move on before the picture is taken.
    for (int frame = 0; frame < 30; ++frame)
    {
        clock.AdvanceFrame(16);
        notepad.Update();
    }
    renderer->Clear(Color(0xFF2E3F6A));
    notepad.Draw(renderer.Get());
    const test::Frame frame = renderer.ReadFrame();
    frame.Keep("sample-journal");

    // The thresholds lie well above a few stray pixels but do not fix the exact drawing, so small
    // changes in the font or the picture do not break the test.
    EXPECT_GT(Count(frame, {690, 160, 180, 200}, 0xFF4A3826, 40), 200) << "the castle drawn on the right page";
    EXPECT_GT(Count(frame, {110, 110, 340, 40}, 0xFF4A3826, 60), 40) << "the note's title";
    EXPECT_GT(Count(frame, {503, 645, 20, 20}, 0xFFFFFFFF, 60), 5) << "the page number";
    EXPECT_GT(Count(frame, {420, 0, 200, 30}, 0xFFFFE9A8, 90), 50) << "the compass lit";
    EXPECT_FALSE(log.Contains("caption: Error")) << log.GetText();
}

/// The Boathouse as the scene behind the displays; the runner's frames move the time.
class SampleScene : public testing::Test
{
protected:
    // The order matters: content first, then the commands, then the quest that is built on both.
    // As in the other tests, one frame follows Start before anything is asked of the runner; only
    // then is the Boathouse opened and given to the view.
    void SetUp() override
    {
        LoadSample();
        RegisterGameCommands();
        m_Runner = std::make_unique<test::CQuestRunner>(test::ReadFile("properties/quest.xml"), std::string_view(),
                                                        test::ListSampleMinigames());
        m_Runner->Start();
        m_Runner->Frame();
        m_Runner->OpenScene("Boathouse");
        m_View.SetSceneDirect(m_Runner->GetShownScene());
    }
    // Lets go of the scene while the runner is still alive; the members are destroyed only after
    // this. GoogleTest calls it even when SetUp or the test has failed.
    void TearDown() override { m_View.SetSceneDirect(nullptr); }

    // Every call starts from a cleared frame with the scene redrawn below the parts, so nothing
    // from an earlier picture is left in the next. It moves no time: two calls in a row show the
    // same moment unless the test changes something between them.
    test::Frame Draw(const std::function<void(graphics::CRenderer&)>& parts)
    {
        m_Renderer->Clear(Color(0xFF000000));
        m_View.Draw(m_Renderer.Get());
        parts(m_Renderer.Get());
        return m_Renderer.ReadFrame();
    }

    // Members are destroyed from the last to the first, so the renderer goes last, after the view
    // and the runner. The log is captured from construction on, which is before SetUp loads the
    // content.
    test::COffscreenRenderer m_Renderer;
    test::CLogCapture m_Log;
    std::unique_ptr<test::CQuestRunner> m_Runner;
    qe::CSceneView m_View;
};

/// Red well above green and blue, at any alpha over a dark scene.
int CountReddish(const test::Frame& frame, const Rect& area)
{
    int count = 0;
    for (int y = area.Y; y < area.Y + area.Height; ++y)
    {
        for (int x = area.X; x < area.X + area.Width; ++x)
        {
            const uint32_t pixel = frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            // Red has to lead both others by more than 30. The brooch's 184, 71, 63 passes, and
            // still does at half alpha over black as 92, 35, 31. Brass at 224, 178, 92 passes too,
            // so the area has to keep clear of brass parts.
            count += red > green + 30 && red > blue + 30;
        }
    }
    return count;
}

/// The brooch's pixels left and right of the portrait's middle, which show which way it is turned; the band lies
/// inside the oval frame's brass rim.
std::pair<int, int> BroochSides(const test::Frame& frame, int centreX)
{
    // Two bands mirrored about the middle: for centre 256 they cover x from 208 to 225 and from
    // 286 to 303, in rows 500 to 515. The first number is the left band's count.
    return {CountReddish(frame, {centreX - 48, 500, 18, 16}), CountReddish(frame, {centreX + 30, 500, 18, 16})};
}

TEST_F(SampleScene, ThePicturesOfTheReplicaWindowLeftThenRight)
{
    CReplicaWindow replica;
    // Lines and portraits pair up by position: 2201 with the heroine, 2203 with the keeper.
    replica.Start("2201 2203", "portrait_heroine portrait_keeper");
    // 10 frames of 50 ms, 500 ms, bring the fade to one half; the slide worked out below depends
    // on that value.
    for (int frame = 0; frame < 10; ++frame)
    {
        m_Runner->Frame(50);
        replica.Update();
    }
    ASSERT_NEAR(replica.GetFade(), 0.5f, 0.01f);
    const test::Frame left = Draw([&](graphics::CRenderer& renderer) { replica.Draw(renderer); });
    left.Keep("sample-replica-left");
    // Goes on to the second line, and with it to the portrait on the right. No update follows, so
    // the second picture is still half faded in.
    ASSERT_TRUE(replica.OnClick());
    ASSERT_NE(replica.GetRightPortrait(), nullptr);
    const test::Frame right = Draw([&](graphics::CRenderer& renderer) { replica.Draw(renderer); });
    right.Keep("sample-replica-right");

    // The heroine's brooch on her right shoulder (the picture's left); the keeper's, mirrored, on the picture's right.
    const auto [leftOfHeroine, rightOfHeroine] = BroochSides(left, 256);
    EXPECT_GT(leftOfHeroine, 20);
    EXPECT_EQ(rightOfHeroine, 0);
    const auto [leftOfKeeper, rightOfKeeper] = BroochSides(right, 768);
    EXPECT_EQ(leftOfKeeper, 0) << "the right portrait is mirrored";
    EXPECT_GT(rightOfKeeper, 20);
    // Looks where the heroine stood in the first picture; no red there means she is gone once the
    // keeper speaks.
    EXPECT_EQ(BroochSides(right, 256), std::make_pair(0, 0)) << "only one portrait at a time";
    // Half faded in: the frame is slid up by half its height, the text with it, so only its last line shows.
    const Rect text = replica.GetTextArea();
    // Half of the frame's 160 px height, so everything is drawn 80 px above its final place.
    // GetTextArea gives the place without the slide, which is why the checks below subtract it.
    const int slide = 160 / 2;
    EXPECT_GT(Count(right, {text.X, text.Y - slide, text.Width, text.Height}, 0xFFFFFFFF, 80), 100) << "the line";
    // The frame ends 37 px below the text area. Less the slide of 80 and the strip's own 3 rows,
    // the probe starts 46 px above the text area's bottom and covers the frame's last three rows.
    EXPECT_TRUE(Shows(right, {200, text.Y + text.Height + 37 - slide - 3, 600, 3}, kBrass, 40)) << "the frame's edge";
    EXPECT_FALSE(m_Log.Contains("caption: Error")) << m_Log.GetText();
}

TEST_F(SampleScene, ThePictureOfAnAnchoredBubbleAndTheCentredBox)
{
    const nf::test::CFakeTopView sceneView(&m_View);
    CBubbleHelp anchored(sceneView);
    anchored.ShowAnchoredById(2205, 520, 560);
    CBubbleHelp centred(sceneView);
    centred.ShowCentredById(2203);
    const test::Frame frame = Draw([&](graphics::CRenderer& renderer) {
        // The anchored bubble is drawn second and so lies on top wherever the two overlap.
        centred.Draw(renderer);
        anchored.Draw(renderer);
    });
    frame.Keep("sample-bubbles");

    const Rect bubble = anchored.GetFrameArea();
    EXPECT_EQ(bubble.Width, 350) << "a short text keeps the narrow bubble";
    EXPECT_EQ(bubble.Y + bubble.Height, anchored.GetArrowArea().Y) << "the bubble rests on its arrow";
    // The top three rows of the bubble, less 40 px at each side, so the probe stays on the
    // straight part of the rim.
    EXPECT_TRUE(Shows(frame, {bubble.X + 40, bubble.Y, bubble.Width - 80, 3}, kBrass, 40)) << "the bubble's rim";
    EXPECT_GT(Count(frame, {bubble.X + 25, bubble.Y + 7, bubble.Width - 50, bubble.Height - 14}, 0xFFFFFFFF, 40), 300)
        << "its white text";
    // Covers rows 556 to 559, just above the anchor at y = 560: the arrow has to reach down to the
    // point it was given.
    EXPECT_TRUE(Shows(frame, {520, 556, 4, 4}, kBrass, 60)) << "the arrow's tip on the anchor";
    const Rect box = centred.GetFrameArea();
    EXPECT_EQ(box.X, 117);
    EXPECT_TRUE(Shows(frame, {box.X + 100, box.Y + box.Height - 4, 600, 4}, kBrass, 40)) << "the box's brass edge";
    EXPECT_FALSE(m_Log.Contains("caption: Error")) << m_Log.GetText();
}

TEST_F(SampleScene, ThePictureOfALitArrowTurnedDown)
{
    CNavigationArrows arrows;
    arrows.LoadClip();
    arrows.LoadForLevel(m_Runner->GetLevel());
    qe::CScene* boathouse = m_Runner->GetShownScene();
    arrows.OnSceneOpened(boathouse);
    // Has to stop the test on any other count, as the checks below index the first arrow.
    ASSERT_EQ(arrows.GetCurrentArrows().size(), 1u);
    ASSERT_EQ(arrows.GetCurrentArrows()[0].Angle, 63) << "90 degrees";
    // The scene takes the pointer before the arrows are told of it with the same position; the
    // tooltip test keeps this order too.
    boathouse->OnMouseMove({512, 740}, "");
    arrows.OnMouseMove(boathouse, {512, 740});
    ASSERT_EQ(arrows.GetHoveredArrow(), 0) << "the way out along the bottom leads to the pier";
    for (int frame = 0; frame < 30; ++frame)
    {
        m_Runner->Frame(16);
        arrows.Update();
    }
    // At full alpha the arrow's pixels are the painter's own colours, so they can be compared with
    // brass and ivory without allowing for the scene behind.
    ASSERT_EQ(arrows.GetCurrentArrows()[0].Alpha, 255);
    const test::Frame frame = Draw([&](graphics::CRenderer& renderer) { arrows.Draw(renderer); });
    frame.Keep("sample-arrow");

    // The arrow, 80 x 56 and pointing right before it is turned, stands upright about (512, 700).
    EXPECT_GT(Count(frame, {500, 660, 24, 80}, kIvory, 60) + Count(frame, {500, 660, 24, 80}, kBrass, 60), 200);
    // An arrow lying flat, 80 px wide about x = 512, would reach from 472 to 552 and so into this
    // band, which ends at 479. Upright it is 56 px wide and starts at 484.
    EXPECT_EQ(Count(frame, {450, 690, 30, 20}, kBrass, 40), 0) << "nothing of it lies across";
    // Upright, the arrow covers rows 660 to 740, so this probe sees its lowest end.
    EXPECT_TRUE(Shows(frame, {500, 730, 24, 12}, kBrass, 60)) << "the tip points down";
    EXPECT_FALSE(m_Log.Contains("caption: Error")) << m_Log.GetText();
}

/// The boathouse's bell named by the sample's string of its tooltip.
constexpr std::string_view kBellQuest = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="sample">
<scene id="Boathouse" guid="S1" flags="1" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S1"><objects>
<image id="bell" guid="a" image_id="quest_bell" hint="2260" offset="512 300" size="64 72" color="-1"/>
<image id="background" guid="b" image_id="quest_boathouse" offset="512 384" size="1024 768" color="-1" object_flags="1"/>
</objects><scripts>
<action_block guid="A1" id="ring" object="bell"><correct_commands><mark v="rung"/></correct_commands></action_block>
</scripts></scene_content></quest>
)";

TEST(SampleJournal, ThePictureOfATooltip)
{
    test::COffscreenRenderer renderer;
    test::CLogCapture log;
    LoadSample();
    // A quest of its own instead of the sample's: the bell's hint attribute is the id of the
    // string that the tooltip has to show, 2260.
    test::CQuestRunner runner(kBellQuest);
    runner.Start();
    runner.Frame();
    qe::CSceneView view;
    view.SetSceneDirect(runner.GetShownScene());
    CTooltip tooltip;
    // The bell's own offset, so the pointer is over it.
    const Point pointer(512, 300);
    // The scene has to learn of the pointer first, since the tooltip takes its text from what the
    // view's scene has under it.
    runner.GetShownScene()->OnMouseMove(pointer, "");
    tooltip.SetFromScene(view);
    tooltip.SetPosition(pointer);
    EXPECT_EQ(tooltip.GetText(), graphics::CStringTable::Instance().GetString(2260));
    renderer->Clear(Color(0xFF000000));
    view.Draw(renderer.Get());
    tooltip.Draw(renderer.Get());
    const test::Frame frame = renderer.ReadFrame();
    frame.Keep("sample-tooltip");
    // Detached while the runner and its scene still exist, as SampleScene does in TearDown.
    view.SetSceneDirect(nullptr);
    EXPECT_GT(Count(frame, {412, 250, 200, 22}, 0xFFFFFFFF, 40), 40) << "its top 50 px above the pointer";
    // The same band 24 px higher, rows 226 to 247, has to hold no text. With rows 250 to 271
    // filled above, this pins the tooltip's top from both sides.
    EXPECT_EQ(Count(frame, {412, 226, 200, 22}, 0xFFFFFFFF, 40), 0);
    EXPECT_FALSE(log.Contains("caption: Error")) << log.GetText();
}

TEST_F(SampleScene, ThePictureOfTheCreditsAndTheMenuButton)
{
    RecordingHudOwner owner;
    CCredits credits(owner);
    credits.Start(false);
    // Half a minute in, at 60 frames a second.
    for (int frame = 0; frame < 1800; ++frame)
    {
        m_Runner->Frame(17);
        credits.Update();
    }
    // Had the credits already ended, the counts below would fail without saying why.
    ASSERT_TRUE(credits.IsPlaying());
    const test::Frame frame = Draw([&](graphics::CRenderer& renderer) { credits.Draw(renderer); });
    frame.Keep("sample-credits");
    EXPECT_GT(Count(frame, {112, 0, 800, 768}, kBrass, 40), 200) << "headings";
    EXPECT_GT(Count(frame, {112, 0, 800, 768}, kIvory, 40), 400) << "names";

    CMenuButton menu(owner);
    // The pointer is put on the button first, so it is drawn in its hovered state.
    menu.OnMouseMove({40, 740});
    // Draw clears the frame again, so no ivory from the credits can be counted as the button's
    // label.
    const test::Frame button = Draw([&](graphics::CRenderer& renderer) { menu.Draw(renderer); });
    button.Keep("sample-menu-button");
    EXPECT_GT(Count(button, {20, 730, 100, 30}, kIvory, 40), 40) << "the label";
    EXPECT_FALSE(m_Log.Contains("caption: Error")) << m_Log.GetText();
}

} // namespace
} // namespace game
