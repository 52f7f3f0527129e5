/*
 * Tests the profile manager on real files below the working directory. A typical test writes
 * files, calls Start, which makes a new manager and loads them, changes something, calls SaveAll
 * and reads the files back. What the manager does to the rest of the game is seen in the fake
 * application's screen mode requests, the renderer's aspect flag, the audio groups, the cursor and
 * the log. Files, log and group volumes carry over from one Start to the next within a test, so
 * tests that start repeatedly clear or rewrite what they depend on.
 */
#include "game/frontend/ProfileManager.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/CursorManager.h"
#include "sound/AudioManager.h"
#include "tests/support/FakeApplication.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game
{
namespace
{

using namespace nf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// This serves for writing input and also as the expected beginning of saved files, so its quotes
// and its line break must match the manager's output exactly.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Full screen is requested with 0 x 0, that is, without a size; the window names its size.
constexpr core::ScreenMode kFullScreen{true, true, 0, 0};
constexpr core::ScreenMode kWindow{false, true, 1024, 768};

// The uid goes in as it stands, so a caller can pass an XML escape such as `&quot;`. The
// attributes must not contain another uid.
void WriteProfile(const std::string& path, const std::string& uid, const std::string& attributes = "")
{
    test::WriteFile(path, kDeclaration + "<Profile uid=\"" + uid + "\" " + attributes + "/>");
}

// The order of the names is unspecified, so callers must not depend on it. The folder has to
// exist, or the iterator throws.
std::vector<std::string> ListFolder(const std::string& folder = "saves")
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

std::string FileOf(const Profile* profile, const char* extension)
{
    return std::string(profile->Uid.GetText()) + extension;
}

float GetGroupVolume(const Name& group)
{
    return sound::CAudioManager::Instance().GetGroupVolume(group);
}

class Profiles : public testing::Test
{
protected:
    Profiles() { m_App.Renderer = &m_Renderer; }

    /// What the next start of the game has.
    CProfileManager& Start(std::u16string_view folder = u"saves")
    {
        // Old requests are dropped and the aspect flag is set, so that what a test sees afterwards
        // comes from this start.
        m_App.ScreenModeRequests.clear();
        m_Renderer.SetKeepAspect(true);
        // This destroys the manager of an earlier Start, so a Profile pointer obtained from it
        // must not be used any more.
        CProfileManager& manager = m_Manager.emplace(folder);
        manager.Load();
        return manager;
    }

    /// Whether the game draws the pointer itself.
    bool AreCursorsDrawn()
    {
        // The setting reaches the system only when the cursor is applied, so this has to come
        // before the question. The system's own pointer is hidden while the game draws one.
        gui::CCursorManager::Instance().ApplyCursor();
        return !m_App.System.IsCursorShown();
    }

    test::CLogCapture m_Log;
    test::CFakeApplication m_App;
    graphics::CRenderer m_Renderer;
    std::optional<CProfileManager> m_Manager;
};

// Only the first Create makes a manager; a later one ignores its folder and returns the same
// object. That object stays for the rest of the process, so the first check holds only while
// nothing has called Create before.
TEST_F(Profiles, TheProgramsManagerIsMadeOnceAndKeptToTheEnd)
{
    EXPECT_EQ(CProfileManager::Instance(), nullptr);
    CProfileManager& manager = CProfileManager::Create(u"saves");
    const Profile* profile = manager.CreateProfile(u"Ann");
    EXPECT_EQ(&CProfileManager::Create(u"elsewhere"), &manager);
    EXPECT_EQ(CProfileManager::Instance(), &manager);
    EXPECT_EQ(manager.GetProfile(0), profile);
    EXPECT_EQ(profile->Name, u"Ann");
    EXPECT_FALSE(std::filesystem::exists("elsewhere"));
}

TEST_F(Profiles, FirstRunMakesTheFolderAndGoesFullScreenWithoutComplaint)
{
    CProfileManager& manager = Start(u"company/product/saves");
    EXPECT_EQ(manager.GetProfileCount(), 0u);
    EXPECT_THAT(m_App.ScreenModeRequests, ElementsAre(kFullScreen));
    EXPECT_THAT(m_Log.GetLines(), IsEmpty());

    // With no profile at all, SaveAll writes nothing, not even settings.xml.
    manager.SaveAll();
    EXPECT_THAT(ListFolder("company/product/saves"), IsEmpty());
}

TEST_F(Profiles, WithoutACurrentProfileSettersDoNothingAndGettersHaveFixedAnswers)
{
    CProfileManager& manager = Start();
    // The profile exists but is never made current, so the setters below have nothing to work on.
    const Profile* profile = manager.CreateProfile(u"Ann");
    manager.SetSoundVolume(5);
    manager.SetDifficulty(1);
    manager.SetCustomCursors(true);
    manager.SetStartFlag(true);
    manager.SetScreenMode(kScreenModeWindow);

    EXPECT_EQ(profile->Settings, ProfileSettings());
    // The volume of 5 must not reach the audio either.
    EXPECT_EQ(GetGroupVolume("sound"), 100);
    EXPECT_EQ(manager.GetCurrentProfileName(), u"");
    // None of the three can be negative, so the sum is 0 only when each of them is.
    EXPECT_EQ(manager.GetSoundVolume() + manager.GetMusicVolume() + manager.GetDifficulty(), 0);
    // These two flags answer true without a player; the other three answer false.
    EXPECT_TRUE(manager.GetTutorialFlag() && manager.GetEndGameFlag());
    EXPECT_FALSE(manager.GetCustomCursors() || manager.GetStartFlag() || manager.GetMapFlag());
}

TEST_F(Profiles, AreWrittenInTheirFormatAndReadBack)
{
    // The name holds the five characters that XML escapes, letters outside ASCII and an emoji. It
    // is ten UTF-16 units long, the most a name can have: eight single ones and the emoji's pair.
    constexpr std::u16string_view kName = u"&<\"'>é Я😀";
    CProfileManager& manager = Start();
    Profile* profile = manager.CreateProfile(kName);
    manager.SetCurrentProfile(profile);
    manager.SetSoundVolume(11);
    manager.SetMusicVolume(22);
    manager.SetCustomCursors(false);
    manager.SetDifficulty(1);
    manager.SetTutorialFlag(true);
    manager.SetEndGameFlag(true);
    manager.SetMapFlag(true);
    manager.SetStartFlag(true);
    manager.SetScreenMode(kScreenModeWindow);
    manager.SaveAll();

    // A copy is needed because the Start below replaces the manager that `profile` came from.
    const Profile saved = *profile;
    const std::string uid(saved.Uid.GetText());
    EXPECT_THAT(uid, testing::MatchesRegex("[0-9a-z]{8}"));
    EXPECT_EQ(test::ReadFile("saves/" + uid + ".prf"),
              kDeclaration + "<Profile name=\"&amp;&lt;&quot;&apos;&gt;é Я😀\" uid=\"" + uid +
                  R"(" sound_vol="11" music_vol="22" custom_cursors="false" difficulty="1" tutorial="true" )"
                  "full_screen_mode=\"false\" endGame=\"true\" Map=\"true\" start=\"true\" />\n");
    EXPECT_EQ(test::ReadFile("saves/settings.xml"),
              kDeclaration + R"(<GameSettings screen_mode="0" preserve_aspect_ratio="true" current_profile_uid=")" +
                  uid + "\" />\n");

    // The file says 11 and the group now says 100, so the last check can tell whether loading
    // touches the audio.
    sound::CAudioManager::Instance().SetGroupVolume("sound", 100);
    const Profile* loaded = Start().GetCurrentProfile();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name, kName);
    EXPECT_EQ(loaded->Settings, saved.Settings);
    EXPECT_EQ(GetGroupVolume("sound"), 100) << "loading does not apply the current profile";
}

TEST_F(Profiles, SavingReplacesAFileInsteadOfWritingIntoIt)
{
    WriteProfile("saves/aaaaaaaa.prf", "aaaaaaaa", "name='Old'");
    // The link is a second name for the old file's content. Writing into the file would change
    // what is read through the link, whereas putting a new file in its place leaves the old text
    // there.
    std::filesystem::create_hard_link("saves/aaaaaaaa.prf", "previous");
    CProfileManager& manager = Start();
    manager.GetProfile(0)->SetName(u"New");
    manager.SaveAll();

    // Never written in place, so there is no moment at which a crash finds it half done.
    EXPECT_THAT(test::ReadFile("previous"), testing::HasSubstr("Old"));
    EXPECT_THAT(test::ReadFile("saves/aaaaaaaa.prf"), testing::HasSubstr("New"));
    // The list also shows that no temporary file stays behind.
    EXPECT_THAT(ListFolder(), UnorderedElementsAre("aaaaaaaa.prf", "settings.xml"));
}

TEST_F(Profiles, OddValuesInAFileAreCutClampedOrDefaulted)
{
    // The long name is cut to its first ten units. The second one has eleven, and a cut after ten
    // would split the emoji's pair, so the emoji goes as a whole and nine digits are left. The
    // extension is accepted in capitals too.
    WriteProfile("saves/1.prf", "aaaaaaaa", "name='123456789012' sound_vol='300' music_vol='loud'");
    WriteProfile("saves/2.PRF", "bbbbbbbb", "name='123456789😀'");
    CProfileManager& manager = Start();
    ASSERT_EQ(manager.GetProfileCount(), 2u);
    EXPECT_EQ(manager.GetProfile(1)->Name, u"123456789");
    EXPECT_EQ(manager.GetProfile(1)->Settings, ProfileSettings());

    Profile* profile = manager.FindProfileByName(u"1234567890");
    ASSERT_NE(profile, nullptr);
    manager.SetCurrentProfile(profile);
    EXPECT_EQ(manager.GetSoundVolume(), 100);
    EXPECT_EQ(manager.GetMusicVolume(), 70);
}

TEST_F(Profiles, ANumberOutOfRangeIsClampedAndOneThatIsNoneTakesTheDefault)
{
    // Each text is used for both volumes and for the difficulty, so a row is judged against 0 to
    // 100 and 0 to 1 at once. "101" becomes 100 and 1. " 42 " is a good volume in spite of its
    // spaces and is logged only because the difficulty is cut to 1. "-7" becomes 0 for both. A
    // text that is not a decimal number from end to end, such as "12abc" or "0x10", gives the
    // defaults, 70 and 0.
    const struct
    {
        const char* Text;
        uint16_t Volume;
        uint16_t Difficulty;
        bool IsLogged;
    } kCases[] = {
        {"loud", 70, 0, true},  {"99999999", 100, 1, true}, {"-7", 0, 0, true},   {"", 70, 0, true},
        {"12abc", 70, 0, true}, {"0x10", 70, 0, true},      {"1e3", 70, 0, true}, {"101", 100, 1, true},
        {" 42 ", 42, 1, true},  {"100", 100, 1, true},      {"0", 0, 0, false},   {"1", 1, 1, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.Text);
        m_Log.Clear();
        const std::string value = std::string("'") + c.Text + "'";
        WriteProfile("saves/aaaaaaaa.prf", "aaaaaaaa",
                     "name='Ann' sound_vol=" + value + " music_vol=" + value + " difficulty=" + value);
        CProfileManager& manager = Start();
        Profile* profile = manager.GetProfile(0);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->Settings.SoundVolume, c.Volume);
        EXPECT_EQ(profile->Settings.MusicVolume, c.Volume);
        EXPECT_EQ(profile->Settings.Difficulty, c.Difficulty);
        // Making the profile current is what carries its volume to the audio, which is checked
        // below.
        manager.SetCurrentProfile(profile);
        manager.SaveAll();
        const std::string saved = test::ReadFile("saves/aaaaaaaa.prf");
        EXPECT_THAT(saved, testing::HasSubstr("sound_vol=\"" + std::to_string(c.Volume) + "\" music_vol=\"" +
                                              std::to_string(c.Volume) + "\""));
        EXPECT_THAT(saved, testing::HasSubstr("difficulty=\"" + std::to_string(c.Difficulty) + "\""));
        EXPECT_EQ(GetGroupVolume("sound"), c.Volume);
        EXPECT_EQ(m_Log.Contains("[game][2]: Profile \"Ann\""), c.IsLogged);
    }
    // The first case, as it reads in the log.
    WriteProfile("saves/aaaaaaaa.prf", "aaaaaaaa", "name='Ann' sound_vol='loud' difficulty='99999999'");
    m_Log.Clear();
    Start();
    EXPECT_THAT(
        m_Log.GetLines(),
        testing::IsSupersetOf({"[game][2]: Profile \"Ann\": sound_vol=\"loud\" is not a number from 0 to 100, 70 is "
                               "taken instead.",
                               "[game][2]: Profile \"Ann\": difficulty=\"99999999\" is not a number from 0 to 1, 1 is "
                               "taken instead."}));
    // The file has no music_vol, and that is not reported: a missing attribute takes its default
    // silently.
    EXPECT_EQ(m_Log.Count("[game][2]"), 2);
}

TEST_F(Profiles, AFileWithoutASafeUidIsDropped)
{
    // A uid is eight lower-case letters or digits, since file names are built from it. "../../ab"
    // has the right length but the wrong characters. "abc&quot;defg" is read as eight characters,
    // one of them a quote. "abcdefé" has seven characters although it takes eight bytes in UTF-8,
    // so counting bytes alone would let it through.
    for (const char* uid : {"../../ab", "abcdefg", "abcdefghi", "ABCDEFGH", "abc&quot;defg", "abcdefé", ""})
    {
        SCOPED_TRACE(uid);
        m_Log.Clear();
        WriteProfile("saves/planted.prf", uid);
        EXPECT_EQ(Start().GetProfileCount(), 0u);
        EXPECT_EQ(m_Log.Count("[game][2]: Can't load profile: \"saves/planted.prf\" has no valid uid."), 1);
    }
    test::WriteFile("saves/planted.prf", "not XML");
    EXPECT_EQ(Start().GetProfileCount(), 0u);
}

TEST_F(Profiles, ThereAreTenSlots)
{
    test::WriteFile("saves/0.prf", "takes no slot");
    // There are twelve good files, a to l, for ten slots. Two are left over, yet the message
    // appears only once.
    for (char letter = 'a'; letter < 'a' + 12; ++letter)
        WriteProfile(std::string("saves/") + letter + ".prf", std::string(8, letter));
    CProfileManager& manager = Start();
    EXPECT_EQ(manager.GetProfileCount(), 10u);
    EXPECT_EQ(m_Log.Count("[game][2]: Can't load profile: maximum number of profiles reached."), 1);
    EXPECT_EQ(manager.CreateProfile(u"Eleventh"), nullptr);

    Profile* third = manager.GetProfile(2);
    third->Settings.EndGame = true;
    manager.DeleteProfile(third);
    // The later profiles move up by one index, so "d" is now third and index 9 is empty.
    EXPECT_EQ(manager.GetProfile(2)->Uid.GetText(), "dddddddd");
    EXPECT_EQ(manager.GetProfile(9), nullptr);
    // The freed object is used again for the newcomer, so a pointer kept to a deleted profile may
    // come to mean another player. Its settings, here EndGame, must be back at their defaults.
    EXPECT_EQ(manager.CreateProfile(u"Newcomer"), third);
    EXPECT_EQ(third->Settings, ProfileSettings());
}

TEST_F(Profiles, DeletingTheCurrentOneRemovesItsFilesAndAppliesTheFirst)
{
    CProfileManager& manager = Start();
    Profile* first = manager.CreateProfile(u"First");
    Profile* second = manager.CreateProfile(u"Second");
    // Values written straight into Settings are not applied to anything until the profile becomes
    // current.
    first->Settings = {.SoundVolume = 10, .MusicVolume = 20, .CustomCursors = false};
    manager.SetCurrentProfile(second);
    EXPECT_TRUE(AreCursorsDrawn());
    manager.SaveAll();
    test::WriteFile("saves/" + FileOf(second, ".save"), "game");
    test::WriteFile("saves/" + FileOf(second, ".save.bp"), "game");

    // The copy has the same uid but is not one of the manager's own objects, so deleting it and
    // choosing it both do nothing. The same goes for `second` once it is deleted.
    Profile stranger = *first;
    manager.DeleteProfile(&stranger);
    manager.SetCurrentProfile(&stranger);
    manager.DeleteProfile(second);
    manager.SetCurrentProfile(second);
    // The saved game goes with its profile, while the ".save.bp" file stays.
    EXPECT_THAT(ListFolder(), UnorderedElementsAre(FileOf(first, ".prf"), FileOf(second, ".save.bp"), "settings.xml"));
    EXPECT_EQ(manager.GetCurrentProfile(), first);
    EXPECT_EQ(GetGroupVolume("sound"), 10);
    EXPECT_EQ(GetGroupVolume("music"), 20);
    EXPECT_FALSE(AreCursorsDrawn());

    const std::string settings = test::ReadFile("saves/settings.xml");
    manager.DeleteProfile(first);
    // No profile is left, so settings.xml stays exactly as it was.
    manager.SaveAll();
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(test::ReadFile("saves/settings.xml"), settings);
}

TEST_F(Profiles, TheSettingsFileChoosesModeAspectAndPlayer)
{
    // The element's name is not checked, as the first row shows. A screen mode that is missing or
    // is not a known number means the window, and a missing aspect attribute means false. A uid
    // must be complete and belong to a loaded profile, which "zzzzzzzz" does not. The last row is
    // not well-formed, so none of it counts, not even its screen_mode of 0: the result is full
    // screen, as on a first run.
    const struct
    {
        std::string Element;
        core::ScreenMode Mode;
        bool KeepsAspect;
        bool HasCurrent;
    } kCases[] = {
        {"<S screen_mode='1' preserve_aspect_ratio='true' current_profile_uid='abcd1234'/>", kFullScreen, true, true},
        {"<GameSettings/>", kWindow, false, false},
        {"<GameSettings screen_mode='2' current_profile_uid='abcd123'/>", kWindow, false, false},
        {"<GameSettings screen_mode='full' current_profile_uid='abcd12345'/>", kWindow, false, false},
        {"<GameSettings current_profile_uid='zzzzzzzz'/>", kWindow, false, false},
        {"<GameSettings screen_mode='0' current_profile_uid='abcd1234' <", kFullScreen, true, false},
    };
    WriteProfile("saves/abcd1234.prf", "abcd1234");
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.Element);
        test::WriteFile("saves/settings.xml", kDeclaration + c.Element);
        CProfileManager& manager = Start();
        EXPECT_THAT(m_App.ScreenModeRequests, ElementsAre(c.Mode));
        EXPECT_EQ(manager.GetPreserveAspectRatio(), c.KeepsAspect);
        EXPECT_EQ(manager.GetCurrentProfile() != nullptr, c.HasCurrent);
        // The new profile is never saved, so the next row again finds only the one file.
        EXPECT_EQ(manager.CreateProfile(u"New")->Settings.FullScreenMode, c.Mode == kFullScreen)
            << "a new player keeps the mode shown";
    }
}

TEST_F(Profiles, TheScreenModeFollowsTheCurrentProfileOnlyWhenAskedFor)
{
    CProfileManager& manager = Start();
    Profile* profile = manager.CreateProfile(u"Ann");
    profile->Settings.FullScreenMode = false;
    manager.SetCurrentProfile(profile);
    EXPECT_EQ(manager.GetScreenMode(), kScreenModeWindow);
    // The single request comes from Start; choosing a profile that wants the window adds none.
    EXPECT_THAT(m_App.ScreenModeRequests, ElementsAre(kFullScreen));
}

TEST_F(Profiles, TheSavedGamePathNeedsRoomForItsNul)
{
    WriteProfile("saves/abcd1234.prf", "abcd1234");
    constexpr std::u16string_view kPath = u"saves/abcd1234.save";
    char16_t buffer[kPath.size() + 1];
    CProfileManager& manager = Start();
    // The size passed in includes the terminating NUL. The path has 19 characters, so room for 19
    // is refused and room for 20 is just enough.
    EXPECT_FALSE(manager.GetSaveFilePath(*manager.GetProfile(0), buffer, kPath.size()));
    ASSERT_TRUE(manager.GetSaveFilePath(*manager.GetProfile(0), buffer, std::size(buffer)));
    EXPECT_EQ(buffer, kPath);
}

TEST_F(Profiles, AFolderWithALongPathIsReadOnlyOrUnusedButTheGameGetsItsWindow)
{
    // The rows lie on both sides of the two limits: up to 241 characters the folder is read and
    // written, up to 255 it is only read, and from 256 on it is not used at all.
    const struct
    {
        size_t Length;
        bool IsRead;
        bool IsWritten;
    } kCases[] = {{241, true, true}, {242, true, false}, {255, true, false}, {256, false, false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.Length);
        m_Log.Clear();
        // "d/" makes up two of the characters. The split also keeps the last part short enough for
        // common file systems, which allow 255 bytes in a name: for 256 it has 254.
        const std::string folder = "d/" + std::string(c.Length - 2, 'x');
        WriteProfile(folder + "/abcd1234.prf", "abcd1234");
        CProfileManager& manager = Start(core::Utf8ToWide(folder));
        EXPECT_EQ(manager.GetProfileCount(), c.IsRead ? 1u : 0u);
        EXPECT_THAT(m_App.ScreenModeRequests, ElementsAre(kFullScreen));

        manager.CreateProfile(u"Ann");
        manager.SaveAll();
        // The three files are the one given, Ann's profile and settings.xml. Where nothing may be
        // written, only the given one is there.
        EXPECT_EQ(ListFolder(folder).size(), c.IsWritten ? 3u : 1u);
        EXPECT_EQ(m_Log.Contains("nothing will be saved"), !c.IsWritten);
        std::filesystem::remove_all(folder);
        // An entry left here would mean that something was written under a shortened path next to
        // the folder.
        EXPECT_THAT(ListFolder("d"), IsEmpty());
    }
}

} // namespace
} // namespace game
