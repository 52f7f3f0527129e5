/*
 * Drives the profile list and its edit and delete dialogs by clicks and key presses, then compares
 * the widgets, the profile manager and the files in the saves folder. A test first calls Start
 * with the profile files and settings it needs, and OpenList then brings the list up from the main
 * menu. Sounds and other outside calls gather in a record that TakeCalls reads and empties, so a
 * test empties it just before the action it wants to judge. GetLines reads what the list shows and
 * GetNames what the manager holds, which tells a stale list from a wrong profile set.
 */
#include "game/frontend/ProfileWindows.h"

#include "engine/graphics/StringTable.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/ProfileManager.h"
#include "sound/AudioManager.h"
#include "tests/game/frontend/MenuTest.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace game::test
{
namespace
{

using namespace nf;
using namespace nf::gui;
using testing::ElementsAre;
using testing::IsEmpty;

// Marks a button that cannot act at the moment. It is a colour only: such a button still takes the
// press and plays its click, unlike a button in the Disabled state, which stays silent.
const Color kGreyed(150, 150, 150, 255);
const Color kShown(255, 255, 255, 255);

// Each entry gives the uid, which is also the file's name, then the profile's name and the
// attributes stored with it. Ann has a stored sound volume, Bob has none.
const std::vector<ProfileFile> kAnnAndBob = {{"aaaa0001", "Ann", "sound_vol='30'"}, {"bbbb0002", "Bob", ""}};

// Start has to come before the helpers here, since they read the running menu and the loaded
// profiles.
class ProfileWindows : public CMenuTest
{
protected:
    CProfileManager& Profiles() const { return *CProfileManager::Instance(); }

    // Sorted, because the manager's order follows the folder's listing and may differ between
    // machines.
    std::vector<std::u16string> GetNames() const
    {
        std::vector<std::u16string> names;
        for (uint32_t index = 0; index < Profiles().GetProfileCount(); ++index)
            names.emplace_back(Profiles().GetProfile(index)->Name.GetView());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Null when another window is on top after the click, so callers assert the result before they
    // go on.
    CProfilesWindow* OpenList()
    {
        Click("change_player_button");
        return dynamic_cast<CProfilesWindow*>(GetTopmost());
    }

    // Keeps the order of the lines as shown, without sorting. The list widget has to exist, as its
    // pointer is used unchecked.
    std::vector<std::u16string> GetLines() const
    {
        const auto* list = Find<CListWidget>("profiles_list");
        std::vector<std::u16string> lines;
        for (int32_t line = 0; line < list->GetLineCount(); ++line)
            lines.push_back(list->GetLineText(line));
        return lines;
    }

    /// Selects the line of that profile's name.
    void Select(std::u16string_view name)
    {
        auto* list = Find<CListWidget>("profiles_list");
        const int32_t line = list->FindLine(name);
        // A failed assertion leaves only this helper. The calling test goes on with the old
        // selection, so later failures there may stem from a name that is not in the list.
        ASSERT_GE(line, 0);
        list->SetSelected(line, true);
        Run();
    }

    // The extension brings its own dot: uid "aaaa0001" with ".prf" gives "aaaa0001.prf" in the
    // saves folder.
    static std::string GetFile(const Profile& profile, const char* extension)
    {
        return GetSavesFolder() + "/" + std::string(profile.Uid.GetText()) + extension;
    }

    // Lets the tests name a text by its id, so that rewording the string table does not break
    // them.
    static std::u16string GetString(int32_t id) { return graphics::CStringTable::Instance().GetString(id); }
};

// The cases share one running menu, and accepted profiles stay. Six of the seven are accepted, so
// the count grows from 2 to 8 and stays below the ten at which "new" no longer opens the dialog. A
// further accepted case brings that limit nearer.
TEST_F(ProfileWindows, TheNameRulesOfTheEditDialog)
{
    Start(kAnnAndBob, "current_profile_uid='aaaa0001'");
    CEditWidget::SetClipboardEnabled(true);
    ASSERT_TRUE(OpenList());
    struct Case
    {
        const char* Label;
        std::u16string Typed;
        std::u16string Pasted;
        std::u16string Expected; ///< The new profile's name; empty when the dialog stays with string 15.
    };
    // The same text ends differently by its way in. Typed "A$B" loses the '$' and gives "AB",
    // while pasted it turns the '$' into 'S' and gives "ASB". The uniqueness check sees the
    // converted text: "Bo$" becomes "BoS", which differs from Bob and is accepted.
    const Case cases[] = {
        // The edit box takes only letters, digits and spaces from the keyboard: a '$' comes by pasting.
        {"a typed dollar sign", u"A$B", u"", u"AB"},
        {"a pasted dollar sign", u"", u"A$B", u"ASB"},
        {"a typed space", u"C D", u"", u"CD"},
        {"a pasted space", u"", u"E F", u"E F"},
        {"ten characters at most", u"GHIJKLMNOPQR", u"", u"GHIJKLMNOP"},
        {"another's name", u"Bob", u"", u""},
        {"another's name after the dollar", u"", u"Bo$", u"BoS"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Label);
        // Read before the click, because "new" adds the profile at once and not only on "ok".
        const uint32_t before = Profiles().GetProfileCount();
        Click("new");
        auto* dialog = dynamic_cast<CEditProfileWindow*>(GetTopmost());
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->GetParent()->HasAnyFlag(kWidgetHidden)) << "the list hides";
        EXPECT_EQ(Profiles().GetProfileCount(), before + 1) << "the profile exists from the start";
        EXPECT_EQ(Find<CEditWidget>("edit")->GetText(), GetString(11));
        // Drops the click of "new", so that the check after "ok" sees that button's sound alone.
        TakeCalls();

        Type(test.Typed); // Over the selected default name.
        if (!test.Pasted.empty())
        {
            m_System.Clipboard = test.Pasted;
            // Selects everything and pastes over it. The pasting cases type nothing, so the
            // default name is still in the box and would otherwise mix with the pasted text.
            PressKey('A', true);
            PressKey('V', true);
        }
        Click("ok");
        EXPECT_THAT(TakeCalls(), ElementsAre("play click in sound"));
        if (test.Expected.empty())
        {
            EXPECT_EQ(GetTopmost(), dialog) << "the dialog stays";
            EXPECT_EQ(Find<CLabelWidget>("Message")->GetText(), GetString(15));
            EXPECT_FALSE(dialog->GetParent()->HasAnyFlag(kWidgetHidden)) << "the list shows behind it";
            // Takes back the profile that "new" added. Without it the refused dialog would stay on
            // top and the next case could not press "new".
            Click("cancel");
            EXPECT_EQ(Profiles().GetProfileCount(), before);
            continue;
        }
        // Compares the address only, since the dialog has closed and must not be used through this
        // pointer any more.
        EXPECT_NE(GetTopmost(), dialog);
        ASSERT_TRUE(Profiles().GetCurrentProfile());
        EXPECT_EQ(Profiles().GetCurrentProfile()->Name.GetView(), test.Expected) << "a new profile becomes current";
        EXPECT_EQ(Profiles().GetProfileCount(), before + 1);
        EXPECT_EQ(GetLines().size(), before + 1) << "the list was refreshed";
    }
    // The current profile is here the one of the last case, "BoS". It lives in memory only, as the
    // list itself has not been confirmed.
    EXPECT_FALSE(std::filesystem::exists(GetSavesFolder() + "/" +
                                         std::string(Profiles().GetCurrentProfile()->Uid.GetText()) + ".prf"))
        << "nothing is written before the list's ok";
}

// Walks one dialog through an empty name, another's name and its own name, then renames a profile
// that is not the current one.
TEST_F(ProfileWindows, RenamingKeepsTheOwnNameAndRefusesAnothersAndAnEmptyOne)
{
    Start(kAnnAndBob, "current_profile_uid='aaaa0001'");
    ASSERT_TRUE(OpenList());
    Select(u"Ann");
    Click("rename");
    ASSERT_TRUE(dynamic_cast<CEditProfileWindow*>(GetTopmost()));
    EXPECT_EQ(Find<CEditWidget>("edit")->GetText(), u"Ann");

    // One key press empties the box because the whole name is selected when the dialog opens.
    PressKey(platform::VK_BACK);
    EXPECT_EQ(Find<CButtonWidget>("ok")->GetState(), CButtonWidget::State::Disabled) << "an empty name";
    TakeCalls();
    Click("ok");
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "a disabled ok is not pressed";
    EXPECT_TRUE(dynamic_cast<CEditProfileWindow*>(GetTopmost()));

    Type(u"Bob");
    EXPECT_NE(Find<CButtonWidget>("ok")->GetState(), CButtonWidget::State::Disabled);
    Click("ok");
    EXPECT_EQ(Find<CLabelWidget>("Message")->GetText(), GetString(15));

    // The refused "Bob" is still in the box and no longer selected after typing, so its three
    // letters go one by one.
    PressKey(platform::VK_BACK);
    PressKey(platform::VK_BACK);
    PressKey(platform::VK_BACK);
    Type(u"Ann");
    Click("ok");
    EXPECT_TRUE(dynamic_cast<CProfilesWindow*>(GetTopmost())) << "its own name is accepted";
    EXPECT_THAT(GetNames(), ElementsAre(u"Ann", u"Bob"));

    // Bob is selected but Ann stays current: selecting a line takes effect only with the list's
    // "ok".
    Select(u"Bob");
    Click("rename");
    Type(u"Cy");
    Click("ok");
    EXPECT_THAT(GetLines(), ElementsAre(u"Ann", u"Cy"));
    EXPECT_EQ(Profiles().GetCurrentProfile()->Name.GetView(), u"Ann") << "renaming does not choose";
}

// The count goes from 2 to 3 as the dialog opens and back to 2 on "cancel". The list, hidden
// behind the dialog meanwhile, has to show again.
TEST_F(ProfileWindows, CancellingANewProfileKeepsTheCount)
{
    Start(kAnnAndBob);
    ASSERT_TRUE(OpenList());
    Click("new");
    EXPECT_EQ(Profiles().GetProfileCount(), 3u);
    TakeCalls();
    Click("cancel");
    EXPECT_THAT(TakeCalls(), ElementsAre("play click in sound"));
    EXPECT_EQ(Profiles().GetProfileCount(), 2u);
    EXPECT_THAT(GetLines(), ElementsAre(u"Ann", u"Bob"));
    EXPECT_FALSE(GetTopmost()->HasAnyFlag(kWidgetHidden));
}

TEST_F(ProfileWindows, TenProfilesGreyNewAndOneGreysDeleteAndAPressOnlyClicks)
{
    // Ten profiles are the most the list allows. The uids run from "prof0000" to "prof0009", eight
    // characters like those in the other tests.
    std::vector<ProfileFile> ten;
    for (int index = 0; index < 10; ++index)
        ten.push_back({"prof000" + std::to_string(index), "P" + std::to_string(index), ""});
    Start(ten);
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(Find("new")->GetColor(), kGreyed);
    EXPECT_EQ(Find("delete")->GetColor(), kShown);
    TakeCalls();
    // The press is heard but opens nothing, so the list stays on top and the count stays at ten.
    Click("new");
    EXPECT_THAT(TakeCalls(), ElementsAre("play click in sound"));
    EXPECT_TRUE(dynamic_cast<CProfilesWindow*>(GetTopmost()));
    EXPECT_EQ(Profiles().GetProfileCount(), 10u);
}

// The lower limit mirrors the upper one: with a single profile "delete" is greyed while "new" and
// "rename" remain usable.
TEST_F(ProfileWindows, TheLastProfileCannotBeDeleted)
{
    Start({{"aaaa0001", "Ann", ""}}, "current_profile_uid='aaaa0001'");
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(Find("delete")->GetColor(), kGreyed);
    EXPECT_EQ(Find("new")->GetColor(), kShown);
    EXPECT_EQ(Find("rename")->GetColor(), kShown) << "the current profile's line is selected";
    TakeCalls();
    Click("delete");
    EXPECT_THAT(TakeCalls(), ElementsAre("play click in sound"));
    EXPECT_TRUE(dynamic_cast<CProfilesWindow*>(GetTopmost()));
    EXPECT_EQ(Profiles().GetProfileCount(), 1u);
}

TEST_F(ProfileWindows, RenameIsGreyedWithoutASelectedLine)
{
    Start(kAnnAndBob, "current_profile_uid='none0000'");
    ASSERT_TRUE(OpenList());
    // The splash made the first profile current; the list selects it.
    EXPECT_EQ(Find<CListWidget>("profiles_list")->GetSelected(), 0);
    // Line -1 means that no line is selected, which leaves "rename" without a profile to work on.
    Find<CListWidget>("profiles_list")->SetSelected(-1, true);
    Run();
    EXPECT_EQ(Find("rename")->GetColor(), kGreyed);
    Click("rename");
    EXPECT_TRUE(dynamic_cast<CProfilesWindow*>(GetTopmost()));
}

TEST_F(ProfileWindows, DeletingTheCurrentProfileMakesTheFirstRemainingOneCurrentAndSelected)
{
    Start({{"aaaa0001", "Ann", ""}, {"bbbb0002", "Bob", "sound_vol='20'"}, {"cccc0003", "Cy", ""}},
          "current_profile_uid='bbbb0002'");
    const Profile* bob = Profiles().GetCurrentProfile();
    ASSERT_TRUE(bob);
    // A saved game made by hand, so that the deletion has a second file to remove beside the
    // profile's own.
    nf::test::WriteFile(GetFile(*bob, ".save"), "saved");
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(Find<CListWidget>("profiles_list")->GetLineText(Find<CListWidget>("profiles_list")->GetSelected()),
              u"Bob");

    Click("delete");
    auto* dialog = dynamic_cast<CDeleteProfileWindow*>(GetTopmost());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Find<CLabelWidget>("Profile_name")->GetText(), u"Bob");
    TakeCalls();
    // Declining makes no sound here, unlike "cancel" in the edit dialog, and brings the hidden
    // list back with all three profiles.
    Click("no");
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_EQ(Profiles().GetProfileCount(), 3u);
    EXPECT_FALSE(GetTopmost()->HasAnyFlag(kWidgetHidden));

    const std::string prf = GetFile(*bob, ".prf");
    Click("delete");
    Click("yes");
    EXPECT_FALSE(std::filesystem::exists(prf));
    EXPECT_FALSE(std::filesystem::exists(GetFile(*bob, ".save")));
    // The first by the manager's index, which may be Ann or Cy depending on the folder's listing,
    // so the test compares with the manager and not with a fixed name.
    const Profile* first = Profiles().GetProfile(0);
    EXPECT_EQ(Profiles().GetCurrentProfile(), first);
    const auto* list = Find<CListWidget>("profiles_list");
    ASSERT_GE(list->GetSelected(), 0);
    EXPECT_EQ(list->GetLineText(list->GetSelected()), first->Name.GetView());
    EXPECT_EQ(list->GetLineCount(), 2);
}

TEST_F(ProfileWindows, OpeningTheListDeletesTheLaterProfileOfARepeatedName)
{
    Start({{"aaaa0001", "Twin", ""}, {"bbbb0002", "Twin", ""}, {"cccc0003", "Other", ""}});
    // The folder's listing decides which one comes later.
    const Profile* earlier =
        Profiles().GetProfile(0)->Name.GetView() == u"Twin" ? Profiles().GetProfile(0) : Profiles().GetProfile(1);
    const Profile* later = nullptr;
    for (uint32_t index = 0; index < 3; ++index)
    {
        const Profile* profile = Profiles().GetProfile(index);
        if (profile != earlier && profile->Name.GetView() == u"Twin")
            later = profile;
    }
    ASSERT_TRUE(later);
    // The uids are copied now because opening the list deletes the later profile, after which its
    // pointer can no longer be read.
    const std::string laterUid(later->Uid.GetText());
    const std::string earlierUid(earlier->Uid.GetText());
    nf::test::WriteFile(GetSavesFolder() + "/" + laterUid + ".save", "saved");
    nf::test::WriteFile(GetSavesFolder() + "/" + earlierUid + ".save", "saved");

    ASSERT_TRUE(OpenList());
    EXPECT_EQ(GetLines().size(), 2u);
    EXPECT_THAT(GetNames(), ElementsAre(u"Other", u"Twin"));
    EXPECT_FALSE(std::filesystem::exists(GetSavesFolder() + "/" + laterUid + ".prf"));
    EXPECT_FALSE(std::filesystem::exists(GetSavesFolder() + "/" + laterUid + ".save"));
    // The surviving Twin must keep both its files, which shows that the deletion goes by uid and
    // not by the shared name.
    EXPECT_TRUE(std::filesystem::exists(GetSavesFolder() + "/" + earlierUid + ".prf"));
    EXPECT_TRUE(std::filesystem::exists(GetSavesFolder() + "/" + earlierUid + ".save"));
}

// Confirming the list carries the choice through to the welcome label, the music volume, the
// window and the settings file, which then holds the chosen uid.
TEST_F(ProfileWindows, OkChoosesTheSelectedProfileSavesAndAppliesItsScreenMode)
{
    Start({{"aaaa0001", "Ann", "full_screen_mode='false'"},
           {"bbbb0002", "Bob", "music_vol='40' full_screen_mode='true'"}},
          "current_profile_uid='aaaa0001'");
    auto* menu = dynamic_cast<CMainMenuWindow*>(GetWindow());
    ASSERT_TRUE(menu);
    EXPECT_EQ(Find<CLabelWidget>("welcome_label")->GetText(), u"Ann");
    ASSERT_TRUE(OpenList());
    Select(u"Bob");
    TakeCalls();
    // Drops the setups made during the start, so that only the one caused by "ok" is compared.
    m_System.WindowSetups.clear();
    Click("ok");
    EXPECT_THAT(TakeCalls(), ElementsAre("play click in sound"));
    EXPECT_EQ(GetTopmost(), menu) << "the list closed";
    EXPECT_EQ(Profiles().GetCurrentProfile()->Name.GetView(), u"Bob");
    EXPECT_EQ(Find<CLabelWidget>("welcome_label")->GetText(), u"Bob");
    EXPECT_EQ(sound::CAudioManager::Instance().GetGroupVolume(Name("music")), 40);
    // The first value is the full screen mode stored with the profile: true for Bob here, false
    // for Ann below.
    EXPECT_THAT(m_System.WindowSetups, ElementsAre(core::ScreenMode{true, true, 1024, 768}));
    EXPECT_THAT(nf::test::ReadFile(GetSavesFolder() + "/settings.xml"), testing::HasSubstr("bbbb0002"));

    // A profile stored with a window switches back to one.
    ASSERT_TRUE(OpenList());
    Select(u"Ann");
    m_System.WindowSetups.clear();
    Click("ok");
    EXPECT_THAT(m_System.WindowSetups, ElementsAre(core::ScreenMode{false, true, 1024, 768}));
}

// With line -1 there is no choice to apply, so "ok" must leave Bob current instead of falling back
// to the first profile.
TEST_F(ProfileWindows, OkWithoutASelectedLineKeepsTheCurrentProfile)
{
    Start(kAnnAndBob, "current_profile_uid='bbbb0002'");
    ASSERT_TRUE(OpenList());
    Find<CListWidget>("profiles_list")->SetSelected(-1, true);
    Click("ok");
    ASSERT_TRUE(Profiles().GetCurrentProfile());
    EXPECT_EQ(Profiles().GetCurrentProfile()->Name.GetView(), u"Bob");
    EXPECT_EQ(Find<CLabelWidget>("welcome_label")->GetText(), u"Bob");
}

TEST_F(ProfileWindows, EveryDialogIsCentredOnTheScreenWhereverItsParentIs)
{
    Start(kAnnAndBob, "current_profile_uid='aaaa0001'");
    CProfilesWindow* list = OpenList();
    ASSERT_TRUE(list);
    // Half the space left on the 1024 by 768 screen: a window of 400 by 300 belongs at (312, 234).
    const auto centred = [](const CBaseWindow& window) { return (Vector2(1024, 768) - window.GetSize()) / 2; };
    // Rules out a window without a real size, for which being centred would prove little.
    EXPECT_GT(list->GetSize().X, 100);
    EXPECT_EQ(list->GetAbsolutePosition(true), centred(*list));

    // A dialog's position counts from its parent, so the moved list has to be subtracted. A 400 by
    // 300 dialog sits at (275, 223) within the list to appear at (312, 234) on the screen.
    list->SetPosition(37, 11);
    for (const char* button : {"new", "delete"})
    {
        SCOPED_TRACE(button);
        Click(button);
        CBaseWindow* dialog = GetTopmost();
        ASSERT_NE(dialog, list);
        EXPECT_EQ(dialog->GetAbsolutePosition(true), centred(*dialog));
        EXPECT_EQ(dialog->GetPosition(), centred(*dialog) - Vector2(37, 11));
        // Each dialog is closed by its own button before the next opens, because the next click
        // has to reach the list.
        Click(button == std::string("new") ? "cancel" : "no");
    }
}

} // namespace
} // namespace game::test
