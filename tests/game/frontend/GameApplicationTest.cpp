/*
 * Tests the application from start-up to quitting on a fake desktop: the order of loading, the
 * refusals to start, the previewer's reload, the sample's content and what is saved at the end. A
 * test first puts its files into the working folder and sets up the fake system, then calls Start,
 * which builds the game, runs Init and one pass of the loop. From then on input goes in as window
 * messages through m_System, and time moves by a manual clock where a test declares one. The
 * captured log shows the order of steps and any complaints. The quit tests add a probe in place of
 * the game behind the front end.
 */
#include "game/frontend/GameApplication.h"

#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ClipWidget.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/anim/ParticleObject.h"
#include "engine/core/Settings.h"
#include "engine/core/TextConversion.h"
#include "engine/core/ThreadPool.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/EditWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ToolTipHelperWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/gui/Window.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/ProfileManager.h"
#include "sound/AudioManager.h"
#include "tests/game/frontend/SampleGame.h"
#include "tests/support/FakeSystemIntegration.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <set>

namespace game
{
namespace
{

using namespace nf;
using namespace nf::platform;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A std::string, so that the tests can join literals to it with +, which two bare literals do not
// allow.
const std::string kDeclaration = "<?xml version='1.0'?>";
// Asks for the window "showcase", so a test that writes its own gui.xml has to give a window that
// id to see it.
constexpr const char* kPreviewShowcase[] = {"game", "-widget_id", "showcase", "-widget_template", "dialog"};

/// The game on a fake desktop, in a working folder that the test fills.
class GameApplication : public testing::Test
{
protected:
    // The default for these tests; one that reads pixels back switches to the offscreen driver
    // before it calls Start.
    GameApplication() { test::UseRecordingDriver(); }

    /// Without a game.xml of the test's own, one that names the game.
    bool Start(std::span<const char* const> commandLine = kPreviewShowcase)
    {
        // A game.xml that the test has written is kept, which lets a test start the game with a
        // file that names no company or product.
        if (!std::filesystem::exists("game.xml"))
            test::WriteFile("game.xml", kDeclaration + "<settings company='Yard' product='Game'/>");
        m_Game.emplace(CCommandLine(commandLine));
        // Has to come before Init, which already asks the system whether this is the only instance
        // and has it set up the window.
        m_Game->SetSystemIntegration(&m_System);
        if (!m_Game->Init())
            return false;
        // Runs only after a successful Init, so a test that goes on has the first pass of the loop
        // behind it.
        m_System.RunPass();
        return true;
    }

    void PressFunctionKey(int number)
    {
        // The function keys have consecutive codes: for 5 this is VK_F1 + 4, which is VK_F5.
        m_System.Send(WM_KEYDOWN, VK_F1 + number - 1);
        m_System.RunPass();
    }

    // Uses the topmost window without a check, so it may be called only while a window is shown.
    gui::WidgetPtr Find(const Name& id) const { return m_Game->GetTopmostWindow()->FindChild(id, true); }

    /// Of the game that `Start` names.
    static std::string GetSavesFolder() { return std::getenv("XDG_DATA_HOME") + std::string("/Yard/Game/saves"); }

    // Replaces the whole file, so windows from an earlier call are gone from it. A running game is
    // not told; the test has to press F5.
    static void WriteGui(const std::string& windows)
    {
        test::WriteFile("properties/gui.xml", kDeclaration + "<GUI><dialogs>" + windows + "</dialogs></GUI>");
    }

    void ExpectNoComplaints() const
    {
        // A line counts as a complaint when it starts with "[message]" or has 2 or 3 in its second
        // brackets. "[game][3]: ..." fails the check, while "[game][1]: ..." would pass.
        EXPECT_THAT(m_Log.GetLines(), Each(Not(testing::ContainsRegex(R"(^\[message\]|^\[[a-z_]+\]\[[23]\])"))));
    }

    // Members are destroyed in reverse order, so the game goes first, while the system it was
    // given a pointer to and the log still exist. Keep m_Game last.
    test::CLogCapture m_Log;
    test::CFakeSystemIntegration m_System;
    std::optional<CGameApplication> m_Game;
};

TEST_F(GameApplication, ReadsTheGuiThenTheSavesThenOpensItsWindowThenReadsTheResources)
{
    test::CopySampleTo(".");
    // The sample's own game.xml would name another saves folder. Without it Start writes the one
    // that matches GetSavesFolder, where the next two files go.
    std::filesystem::remove("game.xml");
    test::WriteFile(GetSavesFolder() + "/abcd1234.prf", kDeclaration + "<Profile uid='abcd1234'/>");
    test::WriteFile(GetSavesFolder() + "/settings.xml", kDeclaration + "<GameSettings screen_mode='0'/>");
    ASSERT_TRUE(Start());

    const std::string log = m_Log.GetText();
    // The search for a step begins at the place of the one before it, so a step that was logged
    // only earlier counts as missing.
    size_t position = 0;
    for (const char* step : {"app init complete", "properties/guitemplates.xml", "properties/gui.xml", "abcd1234.prf",
                             "saves/settings.xml", "screen mode changed", "Texture information created", "Clips loaded",
                             "loading properties/quest.xml", "loading properties/quest.xml"})
    {
        position = log.find(step, position);
        ASSERT_NE(position, log.npos) << step << " is missing or out of order in\n" << log;
    }
    // One element also means that the window was set up a single time, already in the mode from
    // settings.xml and not first in another.
    EXPECT_THAT(m_System.WindowSetups, ElementsAre(core::ScreenMode{false, true, 1024, 768}));
    EXPECT_TRUE(mt::CThreadPool::Instance()->IsStarted());
}

TEST_F(GameApplication, StartsInFullScreenWithoutSettingsAndEvenWithoutResources)
{
    // The braces make an empty command line, which takes the place of the default preview
    // arguments.
    ASSERT_TRUE(Start({}));
    EXPECT_THAT(m_System.WindowSetups, ElementsAre(core::ScreenMode{true, true, 1920, 1080}));
    // The picture keeps the shape of 1024 by 768: at a height of 1080 it is 1080 × 4 / 3 = 1440
    // wide, which leaves (1920 - 1440) / 2 = 240 on the left.
    EXPECT_EQ(m_Game->GetRenderer()->GetViewportRect(), RectF(240, 0, 1440, 1080));
}

TEST_F(GameApplication, RefusesToStartWhereGameXmlNamesNoGame)
{
    // The file exists, so Start leaves it alone, and it has neither a company nor a product.
    test::WriteFile("game.xml", kDeclaration + "<settings window_title='Bare'/>");
    EXPECT_FALSE(Start());
    EXPECT_TRUE(m_Game->IsContentMissing());
    EXPECT_FALSE(m_Game->IsSecondInstance());
    EXPECT_TRUE(
        m_Log.Contains("[game][3]: No game content was found in \"" + std::filesystem::current_path().string() + "\""));
    EXPECT_THAT(m_System.WindowSetups, testing::IsEmpty());
    // The refusal has to come before the saves folder is made, or an empty folder would be left
    // behind in the player's data.
    EXPECT_TRUE(std::filesystem::is_empty(std::getenv("XDG_DATA_HOME")));
}

TEST_F(GameApplication, ASecondInstanceTouchesNeitherContentNorSaves)
{
    // Set before Start, because the answer is needed during Init.
    m_System.IsOnlyInstance = false;
    EXPECT_FALSE(Start());
    EXPECT_TRUE(m_Game->IsSecondInstance());
    EXPECT_FALSE(m_Log.Contains("properties/gui"));
    EXPECT_FALSE(std::filesystem::exists(GetSavesFolder()));
}

TEST_F(GameApplication, DoesNotRunWithoutAWindow)
{
    m_System.SetupWindowSucceeds = false;
    EXPECT_FALSE(Start());
    // Tells this failure apart from the other reason for which Init gives up.
    EXPECT_FALSE(m_Game->IsSecondInstance());
}

TEST_F(GameApplication, QuittingSavesOnlyOnceThereIsAProfileAndClearsItsStartFlag)
{
    ASSERT_TRUE(Start());
    m_System.Send(WM_CLOSE);
    EXPECT_FALSE(m_System.RunPass());
    // The folder itself has to exist by now, since is_empty throws on a missing path; there is
    // just no profile to write into it.
    EXPECT_TRUE(std::filesystem::is_empty(GetSavesFolder()));

    CProfileManager& profiles = *CProfileManager::Instance();
    // Made first and not current, to show that quitting writes the other profiles too.
    const Profile* other = profiles.CreateProfile(u"Other");
    profiles.SetCurrentProfile(profiles.CreateProfile(u"Current"));
    profiles.SetStartFlag(true);
    profiles.SetMapFlag(true);
    // No pass of the loop follows, so the files must be written while the message is being
    // handled.
    m_System.Send(WM_ENDSESSION);

    const auto read = [](const Profile* profile) {
        return test::ReadFile(GetSavesFolder() + "/" + std::string(profile->Uid.GetText()) + ".prf");
    };
    EXPECT_THAT(read(other), HasSubstr("Other"));
    // Both flags were set to true above. The start flag is written as false, while the Map flag
    // stays, as this fixture sets no game services.
    EXPECT_THAT(read(profiles.GetCurrentProfile()), HasSubstr(R"(Map="true" start="false")"));
    EXPECT_THAT(test::ReadFile(GetSavesFolder() + "/settings.xml"), HasSubstr("current_profile_uid"));
}

TEST_F(GameApplication, ThePreviewerShowsTheFileAsItIsAtEachF5)
{
    // The edit widget in the first window also has the id "other", so Find would come upon it if
    // the wrong window were shown.
    WriteGui(
        "<window id='other'><edit_widget id='other'/></window><window id='showcase'><edit_widget id='old'/></window>");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Find("old"));
    EXPECT_FALSE(Find("other"));

    WriteGui("<window id='showcase'><edit_widget id='new'/></window>");
    // Another function key must not reload: the file has changed, but the old widget is still
    // there.
    PressFunctionKey(4);
    EXPECT_TRUE(Find("old"));
    PressFunctionKey(5);
    EXPECT_TRUE(Find("new"));
    EXPECT_FALSE(Find("old"));
    // A reload has to replace the description. If it were added to the old one, a second GUI group
    // would appear here.
    EXPECT_EQ(m_Game->GetSettings()->GetChildCount("GUI"), 1);

    // With the file gone, F5 drops the old content and logs the reason. A topmost window must
    // remain even so, since Find goes through it.
    std::filesystem::remove("properties/gui.xml");
    PressFunctionKey(5);
    EXPECT_FALSE(Find("new"));
    EXPECT_TRUE(m_Log.Contains("There is no window \"showcase\""));

    // A failed reload must not stop the previewer: the next F5 picks up the file once it is back.
    WriteGui("<window id='showcase'><edit_widget id='back'/></window>");
    PressFunctionKey(5);
    EXPECT_TRUE(Find("back"));
}

TEST_F(GameApplication, TheFirstWindowFindsItsClipsAndTheirParticles)
{
    // Declared before Start, so the game runs on this clock from its first pass.
    test::CManualClock clock;
    WriteGui("<window id='showcase'><clip_widget id='clip' clip='sparks'/></window>");
    test::WriteFile("properties/particles/spark.xml",
                    kDeclaration + "<particles><particle id='spark' flags='2048' emission='100' life_time_min='5000' "
                                   "life_time_max='5000' max_life_particles='100' emiter_size='20 20'/></particles>");
    test::WriteFile("clips/sparks.xml",
                    kDeclaration + "<Clip id='sparks' w='300' h='200'><particle id='p' vis='true' p='150 100' c='-1' "
                                   "py='-10 -10 10 -10 10 10 -10 10' p_id='spark'/></Clip>");
    ASSERT_TRUE(Start());
    EXPECT_NE(misc::CParticleDeclarations::Instance().Find(Name("spark")), nullptr);
    EXPECT_TRUE(misc::CClipDeclarations::Instance().Find("sparks"));

    const auto clip = boost::dynamic_pointer_cast<gui::CClipWidget>(Find("clip"));
    ASSERT_TRUE(clip);
    // The widget's description gives no size, so this one comes from the clip's w and h.
    EXPECT_EQ(clip->GetSize(), Vector2(300, 200));
    ASSERT_EQ(clip->GetClip().GetLayers().size(), 1u);
    // A bare pointer into the clip; it is good for as long as the widget held above keeps that
    // clip.
    const auto* particles = dynamic_cast<const misc::CParticleObject*>(clip->GetClip().GetLayers()[0]);
    ASSERT_NE(particles, nullptr);
    // Five passes of 100 ms make 500 ms. A particle lives for 5000 ms, so those emitted on the way
    // are still there to be counted.
    for (int frame = 0; frame < 5; ++frame)
    {
        clock.Advance(100);
        m_System.RunPass();
    }
    EXPECT_GT(particles->GetEmitter().GetParticleCount(), 0);
}

/// The engine passes over what it does not know without a word, so the sample is held to its own declarations here.
void ExpectEveryNameIsDeclared(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const std::string_view kind = element.GetName().GetView();
    // Elements whose name does not end in "_widget" pass by the first condition, so groups and
    // other plain elements need no entry in the factory.
    EXPECT_TRUE(!kind.ends_with("_widget") || gui::CWidgetFactory::Instance().Has(kind)) << kind;
    for (int i = 0; i < element.GetAttributeCount(); ++i)
    {
        const std::string_view name = element.GetAttributeName(i).GetView();
        const std::string& value = element.GetAttribute(name);
        // Stays true for an attribute that matches none of the branches, such as a size or an id.
        bool isDeclared = true;
        // A template is looked up among the elements that bear the attribute's own name, so an id
        // declared for one kind of template does not satisfy another. Sounds further down are
        // tested by playing them: an undeclared one gives kNoSound.
        if (name.ends_with("_template"))
            isDeclared = templates.FindChildByAttribute(name, "id", value);
        else if (name.ends_with("image") || name.ends_with("background"))
            isDeclared = graphics::CTextureManager::Instance().FindTexture(value);
        else if (name.starts_with("sound") || name.ends_with("sound"))
            isDeclared = sound::CAudioManager::Instance().Play(Name(value)) != sound::kNoSound;
        else if (name == "font")
            isDeclared = core::CFontManager::Instance().FindFont(value);
        // EXPECT lets the walk go on, so one run lists all undeclared names and not just the
        // first.
        EXPECT_TRUE(isDeclared) << '<' << kind << ' ' << name << "=\"" << value << "\">";
    }
    for (const core::SettingsGroupPtr& child : element.GetChildren())
        ExpectEveryNameIsDeclared(*child, templates);
}

/// Every name that a clip of the sample gives: images, particles, nested clips, fonts, texts, paths and sounds.
void ExpectEveryNameOfTheClipIsDeclared(const core::CSettingsGroup& element, const std::set<std::string>& paths)
{
    // Needed for the attribute "id", which names a sound on an "sd" element; on other elements it
    // passes unchecked.
    const std::string_view kind = element.GetName().GetView();
    for (int i = 0; i < element.GetAttributeCount(); ++i)
    {
        const std::string_view name = element.GetAttributeName(i).GetView();
        const std::string& value = element.GetAttribute(name);
        bool isDeclared = true;
        if (name == "i_id" || name == "bk")
            isDeclared = graphics::CTextureManager::Instance().FindTexture(value);
        else if (name == "p_id")
            isDeclared = misc::CParticleDeclarations::Instance().Find(Name(value));
        else if (name == "clip_id")
            isDeclared = bool(misc::CClipDeclarations::Instance().Find(value));
        else if (name == "ft")
            isDeclared = core::CFontManager::Instance().FindFont(value);
        else if (name == "path")
            isDeclared = paths.contains(value);
        else if (kind == "sd" && name == "id")
            isDeclared = sound::CAudioManager::Instance().Play(Name(value)) != sound::kNoSound;
        else if (name == "tx")
        {
            // Expanding the text gives no success value. A string that is missing from the table
            // shows itself by the words "is not found" in the result.
            const std::u16string text = graphics::CStringTable::Instance().ExpandNarrow(value);
            isDeclared = text.find(u"is not found") == text.npos;
        }
        EXPECT_TRUE(isDeclared) << '<' << kind << ' ' << name << "=\"" << value << "\">";
    }
    for (const core::SettingsGroupPtr& child : element.GetChildren())
        ExpectEveryNameOfTheClipIsDeclared(*child, paths);
}

/// The clips are read from their own files, which the GUI description does not name.
void ExpectEveryNameOfTheClipsIsDeclared()
{
    // A failed ASSERT leaves this function alone; the test that called it goes on. Without the
    // folder the iterator below would throw.
    ASSERT_TRUE(std::filesystem::exists("clips"));
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator("clips"))
    {
        // Adds the file to the messages of any failure below, which otherwise name just the
        // element and the attribute.
        SCOPED_TRACE(file.path().string());
        core::CSettings document;
        ASSERT_TRUE(document.LoadXml(file.path().string()));
        for (const core::SettingsGroupPtr& clip : document.GetChildren())
        {
            // The file is parsed here a second time, so this checks that the game has loaded the
            // clip as well.
            EXPECT_TRUE(misc::CClipDeclarations::Instance().Find(clip->GetAttribute("id")));
            // Gathered from the whole clip before its names are checked, so a layer may refer to a
            // path that stands after it. The set is fresh for each clip: a path of another clip
            // does not count.
            std::set<std::string> paths;
            for (const core::SettingsGroupPtr& layer : clip->GetChildren())
            {
                if (layer->GetName().GetView() == "path")
                    paths.insert(layer->GetAttribute("id"));
            }
            ExpectEveryNameOfTheClipIsDeclared(*clip, paths);
        }
    }
}

TEST_F(GameApplication, TheSampleShowsItsShowcaseWithoutComplaint)
{
    test::CManualClock clock;
    test::CopySampleTo(".");
    // Takes the place of the recording driver from the constructor, since the frame is read back
    // at the end. It has to come before Start.
    test::UseOffscreenDriver();
    // The same size as the game's own screen, so widget positions can be sent as mouse positions
    // without scaling.
    m_System.DesktopResolution = {1024, 768};
    ASSERT_TRUE(Start());
    // The window bears the game's name, in the previewer as in the game; the showcase keeps its own inside.
    EXPECT_EQ(m_Game->GetWindowTitle(), u"The House on the Cliff");
    const auto title = boost::dynamic_pointer_cast<gui::CLabelWidget>(Find("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetText(), u"Widget showcase");
    const core::CSettings& settings = *m_Game->GetSettings();
    // The templates are passed along on their own, since the walk goes down to elements from which
    // they could not be reached.
    ExpectEveryNameIsDeclared(settings, settings.GetChild("GUITemplates"));
    ExpectEveryNameOfTheClipsIsDeclared();

    // The clip's sparkles start after a second; its dust is there from the start.
    const auto clip = boost::dynamic_pointer_cast<gui::CClipWidget>(Find("showcase_clip"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetSize(), Vector2(560, 180));
    // Held in a local variable, so that begin and end belong to one container and the iterator to
    // the gull stays valid while the frames run.
    const auto layers = clip->GetClip().GetLayers();
    const auto gull =
        std::find_if(layers.begin(), layers.end(), [](auto* layer) { return layer->GetName() == "gull"; });
    ASSERT_NE(gull, layers.end());
    const Vector2 start = (*gull)->GetPosition();
    // 15 passes of 100 ms make 1.5 s, enough for the sparkles that start after one second.
    for (int frame = 0; frame < 15; ++frame)
    {
        clock.Advance(100);
        m_System.RunPass();
    }
    int particleLayers = 0;
    for (const misc::anim::CClipObject* layer : clip->GetClip().GetLayers())
    {
        if (const auto* particles = dynamic_cast<const misc::CParticleObject*>(layer))
        {
            ++particleLayers;
            EXPECT_GT(particles->GetEmitter().GetParticleCount(), 0) << particles->GetName();
        }
    }
    // Without this count the loop would also pass if the clip had no particle layers at all.
    EXPECT_EQ(particleLayers, 2);
    EXPECT_GT(((*gull)->GetPosition() - start).Length(), 20) << "the gull flies along its path";

    const auto name = boost::dynamic_pointer_cast<gui::CEditWidget>(Find("name"));
    ASSERT_TRUE(name);
    // A point 200 to the right of the field's corner lies behind the text, so the click puts the
    // caret at its end and the typed letter is appended to "Marlowe".
    const Point textEnd(name->GetAbsolutePosition(true) + Vector2(200, 15));
    m_System.Send(WM_LBUTTONDOWN, 0, PackWords(textEnd.X, textEnd.Y));
    m_System.Send(WM_LBUTTONUP, 0, PackWords(textEnd.X, textEnd.Y));
    m_System.Send(WM_CHAR, u'ñ');
    EXPECT_EQ(name->GetText(), u"Marloweñ");

    graphics::CRenderer& renderer = *m_Game->GetRenderer();
    ASSERT_TRUE(renderer.BeginScene());
    m_Game->GetWindow()->RenderChild(renderer);
    // Read before EndScene, while the scene that was just drawn is still open.
    const test::Frame frame = test::Frame::ReadFrom(renderer);
    renderer.EndScene();
    frame.Keep("showcase");
    const Rect drawn = frame.GetDrawnBounds();
    // The left margin has to equal the right one: with X = 200 and a width of 624, 1024 - 200 -
    // 624 is 200 again.
    EXPECT_EQ(drawn.X, 1024 - drawn.X - drawn.Width) << "the dialog is centred";
    EXPECT_GT(drawn.Height, 600);
    EXPECT_LT(drawn.Y + drawn.Height, 768);
    // Stands last, so that it covers the log of the start, the clip, the typing and the drawing.
    ExpectNoComplaints();
}

/// The tooltips of the widgets that are shown. A tooltip's own widget is always hidden.
void CollectToolTips(const gui::CBaseWidget& widget, std::vector<const gui::CToolTipHelperWidget*>& helpers)
{
    // Comes before the test for hidden widgets. The helpers are hidden themselves, so in the other
    // order none would be collected.
    if (const auto* helper = dynamic_cast<const gui::CToolTipHelperWidget*>(&widget))
        return helpers.push_back(helper);
    // Leaves out everything below a hidden widget, as the mouse could not bring up a tooltip
    // there.
    if (widget.HasAnyFlag(gui::kWidgetHidden))
        return;
    for (const gui::WidgetPtr& child : widget.GetChildren())
        CollectToolTips(*child, helpers);
}

TEST_F(GameApplication, EveryTooltipOfTheSampleShowsOverItsWidget)
{
    test::CManualClock clock;
    test::CopySampleTo(".");
    m_System.DesktopResolution = {1024, 768};
    ASSERT_TRUE(Start());
    const auto* window = dynamic_cast<const gui::CWindow*>(m_Game->GetTopmostWindow());
    ASSERT_TRUE(window);

    std::vector<const gui::CToolTipHelperWidget*> helpers;
    for (const gui::WidgetPtr& child : window->GetChildren())
        CollectToolTips(*child, helpers);
    // Keeps the loop below from passing with nothing to check.
    EXPECT_GE(helpers.size(), 5u);
    for (const gui::CToolTipHelperWidget* helper : helpers)
    {
        const std::string text = core::WideToUtf8(helper->GetText());
        SCOPED_TRACE(text);
        const Point over(helper->GetAbsolutePosition(true) + helper->GetSize() / 2);
        // The pointer goes to the corner first, so that it enters the next widget from outside,
        // even when two widgets lie side by side.
        m_System.Send(WM_MOUSEMOVE, 0, PackWords(0, 0));
        m_System.Send(WM_MOUSEMOVE, 0, PackWords(over.X, over.Y));
        // Three passes of 300 ms leave the pointer at rest for 900 ms, time for the tooltip to
        // appear.
        for (int frame = 0; frame < 3; ++frame)
        {
            clock.Advance(300);
            m_System.RunPass();
        }
        // The text is compared as well, since a tooltip left over from the widget before would
        // also count as shown.
        EXPECT_TRUE(window->GetToolTip().IsShown() && window->GetToolTip().GetLabel()->GetText() == helper->GetText());
    }
}

} // namespace
} // namespace game

namespace game
{
namespace
{

/// A game in progress as the quit path asks it: whether it is the shown window, and its tutorial.
class CQuitProbe final : public IGameServices, public IGameSession
{
public:
    nf::gui::WindowPtr CreateGameWindow() override { return nullptr; }
    // One object plays both the services and the session, so a test has a single place for its
    // switches and counters.
    IGameSession* GetGameSession() override { return this; }
    // Which window is asked about does not matter, as long as there is one: IsShown alone decides
    // whether it passes for the game's window.
    IGameSession* AsGameSession(nf::gui::CBaseWindow* window) override { return window && IsShown ? this : nullptr; }
    void RegisterCommandsAndMinigames() override { ++Registrations; }

    nf::gui::CBaseWindow& GetWindow() override { return m_Window; }
    bool LoadGame() override { return false; }
    bool StartNewGame() override { return false; }
    void ShowCredits(bool) override {}
    bool SaveState() override { return false; }
    void WriteSaveFile() override { ++Writes; }
    bool IsTutorialRunning() const override { return TutorialRunning; }
    void ClearTutorialNotepadFlag() override {}
    void ClearPause() override {}
    void OpenSceneByName(std::string_view) override {}
    void SetWorkshopScene(std::string_view) override {}

    // The tests set these two after Start and before quitting; the two counters below tell what
    // the application called.
    bool IsShown = false;
    bool TutorialRunning = false;
    int Writes = 0;
    int Registrations = 0;

private:
    nf::gui::CBaseWindow m_Window;
};

class GameApplicationQuit : public GameApplication
{
protected:
    // The members are constructed by the time this body runs, so the probe is ready, and it is set
    // before any test calls Start.
    GameApplicationQuit() { SetGameServices(&m_Probe); }
    // Runs before the members and the base fixture are destroyed, so the services are cleared
    // while both the probe and the game still exist.
    ~GameApplicationQuit() override { SetGameServices(nullptr); }

    /// Quits with a current profile whose start and Map flags are set; answers its Map flag afterwards.
    bool QuitKeepsTheMap()
    {
        // The instance exists once the game has started, so call this after Start.
        CProfileManager& profiles = *CProfileManager::Instance();
        profiles.SetCurrentProfile(profiles.CreateProfile(u"Player"));
        profiles.SetStartFlag(true);
        profiles.SetMapFlag(true);
        m_System.Send(WM_ENDSESSION);
        // Checked here because the start flag has to be cleared in both cases; the Map flag is
        // what differs between them.
        EXPECT_FALSE(profiles.GetStartFlag());
        return profiles.GetMapFlag();
    }

    CQuitProbe m_Probe;
};

TEST_F(GameApplicationQuit, RegistersTheGameCommandsBeforeTheQuest)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_Probe.Registrations, 1);
}

TEST_F(GameApplicationQuit, WritesTheSavedGameOfTheShownGameWindowAndClearsTheMapAfterTheTutorial)
{
    ASSERT_TRUE(Start());
    // The tutorial stays off, so the session counts as shown and past its tutorial: the save file
    // is written and the Map flag is cleared.
    m_Probe.IsShown = true;
    EXPECT_FALSE(QuitKeepsTheMap());
    EXPECT_EQ(m_Probe.Writes, 1);
}

TEST_F(GameApplicationQuit, WritesNothingFromAnotherWindowAndKeepsTheMapDuringTheTutorial)
{
    ASSERT_TRUE(Start());
    // IsShown stays false, so AsGameSession answers null and the save file must not be written,
    // although a session exists.
    m_Probe.TutorialRunning = true;
    EXPECT_TRUE(QuitKeepsTheMap());
    EXPECT_EQ(m_Probe.Writes, 0);
}

} // namespace
} // namespace game
