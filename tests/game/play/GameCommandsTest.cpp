/*
 * Runs quest script commands by name against a started game whose parts note each call they get in
 * a journal. A test builds a command through Run or RunIn, which write its tree as bytes and let
 * the command registry create it on the top scene. The work of a command is already done when it
 * is created, so most tests compare the journal, the message log and the object flags right away.
 * Commands that wait are driven on with Update until they finish. Reading the journal also empties
 * it, so each check sees only what came after the last one.
 */
#include "game/play/GameCommands.h"

#include "quest/CommandRegistry.h"
#include "tests/support/play/GameTest.h"
#include "tests/support/quest/ScriptImageWriter.h"

#include <gmock/gmock.h>

namespace game::test
{
namespace
{

using nf::test::MakeCommand;
using testing::ElementsAre;
using testing::IsEmpty;
using Arguments = std::vector<nf::test::ScriptImage::Argument>;

/// The room (a key, a lens, a box with a lid), the guest room (a coin) that the map shows, the hidden-object scene
/// and a close-up.
class GameCommands : public CGameTest
{
protected:
    GameCommands()
    {
        // The lid sits inside a group, so its full name is "Room/box.lid", while the key is plain
        // "Room/key".
        LoadQuest({{"one",
                    {{"Room",
                      "R1",
                      qe::SceneStart,
                      {1024, 768},
                      Area("key", {0, 0, 10, 10}) + Area("lens", {20, 0, 10, 10}) + "<group id=\"box\" guid=\"BX\">" +
                          Area("lid", {40, 0, 10, 10}) + "</group>",
                      ""},
                     {"Guestroom", "G1", 0, {1024, 768}, Area("coin", {0, 0, 10, 10}), ""},
                     {"HOG_Fireplace", "F1", 0, {1024, 768}, "", ""},
                     {"Closeup", "C1", qe::SceneMini, {400, 300}, "", ""}}}});
        StartGame();
        // The guest room is the only place on the map: the table below expects "map reset true"
        // for it and "map reset false" for the unknown Cellar.
        m_Parts.Screen->Map.Places = {"Guestroom"};
        // Drops the calls made while the game started, so that tests see only their own.
        TakeJournal();
    }

    std::unique_ptr<qe::CCommandBase> Run(const std::string& name, const Arguments& arguments)
    {
        return RunIn(m_Game.get(), name, arguments);
    }

    // A null context stands for a level without a game; the command still gets the top scene.
    std::unique_ptr<qe::CCommandBase> RunIn(qe::CGameContext* context, const std::string& name,
                                            const Arguments& arguments)
    {
        // The node view holds a bare pointer into these bytes, so they are kept as long as the
        // fixture. When the outer vector grows, only the owning pointers move and the bytes stay
        // where they are.
        m_Trees.push_back(
            std::make_unique<std::vector<uint8_t>>(nf::test::WriteCommandTree(MakeCommand(name, arguments)).Bytes));
        return qe::CCommandRegistry::Instance().Create(qe::CommandNodeView(m_Trees.back()->data()), Top(), context);
    }

    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_Trees;
};

// The argument names in the table are arbitrary, since values are read by position. Rows with a
// wrong argument count, such as take with two, expect no call and no message.
TEST_F(GameCommands, EachCommandCallsItsPartsByPosition)
{
    struct Case
    {
        std::string Name;
        Arguments Values;
        // The complete list in order, apart from plain releases of the held item, which the loop
        // filters out.
        std::vector<std::string> Calls;
        std::string Box; ///< A message box's text, or "".
    };
    // Numbers keep their leading digits: "20px" arrives as 20, "12abc" as 12 and "abc" as 0. A
    // failing command may still have told some parts: opening Cellar marks the map and informs the
    // tutorial before the scene is found missing, and removing a coin nobody holds asks the
    // inventory, tutorial and held item before the message appears.
    const Case cases[] = {
        {"dialog", {{"portraits", "anna"}}, {}, ""},
        {"take", {{"x", "key"}}, {"inventory add key fly", "tutorial taken key"}, ""},
        {"take", {{"x", "nothing"}}, {}, "Object not found 'nothing'."},
        {"take", {{"x", "key"}, {"y", "lens"}}, {}, ""},
        {"say_bubble", {{"a", "300"}, {"b", "10"}, {"c", "20px"}}, {"bubble anchored 300 10 20"}, ""},
        {"say_bubble", {{"a", "300"}, {"b", "10"}}, {}, ""},
        {"say", {{"id", "12abc"}}, {"bubble centred 12"}, ""},
        {"say", {{"id", "abc"}}, {"bubble centred 0"}, ""},
        {"add_note", {{"n", "note_rose"}}, {"notepad add note_rose notes"}, ""},
        {"add_note", {{"n", "note_castle"}}, {"notepad add note_castle notes", "dialogs tutorial_mode"}, ""},
        {"hog_toggle", {{"o", "Room/nothing"}}, {}, ""},
        {"remove",
         {{"o", "Room/nothing"}},
         {},
         "Remove command failed. Object 'Room/nothing' is not in inventory or cursor."},
        {"remove",
         {{"o", "Guestroom/coin"}},
         {"inventory remove coin", "tutorial removed coin", "held release_if coin"},
         "Remove command failed. Object 'Guestroom/coin' is not in inventory or cursor."},
        {"open_scene",
         {{"scene", "HOG_Fireplace"}},
         {"tutorial opened HOG_Fireplace", "cursor scene HOG_Fireplace", "minigames scene HOG_Fireplace",
          "screen scene HOG_Fireplace", "hint hide_glow", "hint hide_glow"},
         ""},
        {"open_scene",
         {{"scene", "Guestroom"}},
         {"map mark Guestroom", "map reset true", "map mark Guestroom", "tutorial opened Guestroom",
          "cursor scene Guestroom", "minigames scene Guestroom", "screen scene Guestroom", "hint hide_glow",
          "hint hide_glow"},
         ""},
        {"open_scene",
         {{"scene", "Cellar"}},
         {"map mark Cellar", "map reset false", "map mark Cellar", "tutorial opened Cellar", "hint hide_glow"},
         "Scene not found: 'Cellar'."},
        {"close_miniscene", {{"scene", "Cellar"}}, {"tutorial closed Cellar"}, "Scene not found: 'Cellar'."},
        {"take_to_cursor", {{"v", ""}, {"o", "key"}}, {"held take key key hide"}, ""},
        {"take_to_cursor", {{"v", "lens"}, {"o", "key"}}, {"held take key lens hide"}, ""},
        {"take_to_cursor", {{"v", "lens"}, {"o", "nothing"}}, {}, "Object not found 'nothing'."},
        {"take_to_cursor", {{"v", "glass"}, {"o", "key"}}, {}, "Object not found 'glass'."},
        {"close_capture", {{"i", "3"}}, {"map won 3"}, ""},
        {"close_capture", {{"i", "7"}}, {}, "close_capture: there is no map picture 7."},
        {"close_capture", {{"i", "-1"}}, {}, "close_capture: there is no map picture -1."},
        {"tea", {}, {"dialogs tea"}, ""},
    };
    for (const Case& command : cases)
    {
        m_Log.Clear();
        // Must come before the journal is emptied, because releasing an item can write an entry of
        // its own.
        m_Parts.Screen->Held.Release();
        TakeJournal();
        const auto made = Run(command.Name, command.Values);
        ASSERT_NE(made, nullptr) << command.Name;
        // No Update was called, so this also proves that none of these commands keeps the script
        // waiting.
        EXPECT_TRUE(made->IsFinished()) << command.Name;
        std::vector<std::string> calls = TakeJournal();
        // The space at the end of the prefix matters: it drops "held release Room/key" but keeps
        // "held release_if coin", which the remove row expects.
        std::erase_if(calls, [](const std::string& call) { return call.starts_with("held release "); });
        // The argument count in the failure text tells apart rows that share a command name.
        EXPECT_EQ(calls, command.Calls) << command.Name << " " << command.Values.size();
        if (!command.Box.empty())
        {
            EXPECT_TRUE(m_Log.Contains(command.Box)) << command.Name << ": " << m_Log.GetText();
        }
        else
        {
            // Looks for the marker of any message box, so an unexpected text fails too.
            EXPECT_FALSE(m_Log.Contains("[message]")) << command.Name << ": " << m_Log.GetText();
        }
        // Rows share one game. A box left open or another scene on top would change the next row,
        // where names without a scene, such as "key", are looked up from the room.
        m_Game->CloseModal();
        m_Game->GetSceneStack().OpenSceneByName("Room");
    }
}

TEST_F(GameCommands, ReachTheGameWindowOnlyThroughTheirContext)
{
    // A level made outside the game, while a game window exists: the commands act on their scene only.
    TakeJournal();
    for (const char* name : {"say", "add_note", "tea", "complete_level"})
    {
        // In the table this note also opens a tutorial dialog, so it would leave the most traces
        // if a command reached the game.
        const auto made = RunIn(nullptr, name, {{"", "note_castle"}});
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->IsFinished()) << name;
    }
    // Nothing empties the journal inside the loop, so this one check covers all four commands.
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(m_Game->IsLevelEnded());
    // The object is found through the scene, so it is hidden even without a game.
    const auto taken = RunIn(nullptr, "take", {{"", "key"}});
    EXPECT_TRUE(Object("Room/key")->HasFlags(qe::ObjectHidden));
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "no inventory or tutorial is told";
}

TEST_F(GameCommands, TakeHidesTheObjectAndHogToggleFlipsItsInactiveFlag)
{
    Run("take", {{"", "key"}});
    EXPECT_TRUE(Object("Room/key")->HasFlags(qe::ObjectHidden));
    // A bare base command, used only for its name lookup.
    const qe::CCommandBase finder(Top(), m_Game.get());
    qe::CSceneObject* lid = finder.FindObject("Room/box.lid");
    ASSERT_NE(lid, nullptr);
    Run("hog_toggle", {{"", "Room/box.lid"}});
    EXPECT_TRUE(lid->HasFlags(qe::ObjectInactive));
    // The second toggle undoes the first. It names the lid without its scene and passes a surplus
    // argument, which changes nothing.
    Run("hog_toggle", {{"", "box.lid"}, {"", "ignored"}});
    EXPECT_FALSE(lid->HasFlags(qe::ObjectInactive));
}

TEST_F(GameCommands, RemoveFindsTheObjectInTheNamedSceneAndFallsBackToTheHeldItem)
{
    qe::CSceneObject* coin = Object("Guestroom/coin");
    // With the coin really in the inventory, the held item is not asked, unlike in the table's
    // remove row.
    m_Parts.Screen->Inventory.Items = {coin};
    Run("remove", {{"", "Guestroom/coin"}});
    EXPECT_THAT(TakeJournal(), ElementsAre("inventory remove coin", "tutorial removed coin"));
    EXPECT_TRUE(m_Parts.Screen->Inventory.Items.empty());

    // Set directly, so no "held take" entry gets into the journal.
    m_Parts.Screen->Held.Object = Object("Room/key");
    Run("remove", {{"", "key"}});
    EXPECT_THAT(TakeJournal(), ElementsAre("inventory remove key", "tutorial removed key", "held release_if key",
                                           "held release Room/key"));
    // The log is not cleared between the two removals, so this holds for both.
    EXPECT_FALSE(m_Log.Contains("Remove command failed"));
}

TEST_F(GameCommands, OnlyDialogAndCutSceneWait)
{
    // Portraits are the first argument and texts the second, yet the window is handed the texts
    // first.
    const auto dialog = Run("dialog", {{"portraits", "anna bob"}, {"texts", "101 102"}});
    EXPECT_THAT(TakeJournal(), ElementsAre("replica start 101 102 | anna bob"));
    dialog->Update(); // before the window had a frame to fade in
    dialog->Update();
    EXPECT_FALSE(dialog->IsFinished());
    // Closing the window does not finish the command by itself; its next Update notices.
    m_Parts.Screen->Replica.Close();
    dialog->Update();
    EXPECT_TRUE(dialog->IsFinished());

    const auto cutscene = Run("cut_scene", {{"id", "intro"}, {"x", "1"}, {"y", "2"}});
    EXPECT_THAT(TakeJournal(), ElementsAre("cutscene play intro"));
    cutscene->Update();
    EXPECT_FALSE(cutscene->IsFinished());
    m_Parts.Cutscenes->Finish();
    cutscene->Update();
    EXPECT_TRUE(cutscene->IsFinished());

    // A cutscene that plays nothing still keeps the script until the command's next update.
    m_Parts.Cutscenes->Known = {"intro"};
    const auto missing = Run("cut_scene", {{"id", "nowhere"}});
    // If something were playing, the unfinished command below would prove nothing about an unknown
    // cutscene.
    ASSERT_FALSE(m_Parts.Cutscenes->Playing);
    EXPECT_FALSE(missing->IsFinished());
    missing->Update();
    EXPECT_TRUE(missing->IsFinished());
}

TEST_F(GameCommands, CompleteLevelEndsTheGame)
{
    // The argument is ignored. Screen state 6, pushed here, is the credits.
    Run("complete_level", {{"", "whatever"}});
    EXPECT_TRUE(m_Game->IsLevelEnded());
    EXPECT_THAT(TakeJournal(), ElementsAre("credits start menu", "screen push 6"));
}

TEST_F(GameCommands, CloseMinisceneClosesTheNamedCloseUp)
{
    Run("open_scene", {{"", "Closeup"}});
    ASSERT_EQ(m_Game->GetSceneStack().GetMinisceneCount(), 1u);
    // Drops the calls made by opening, which would otherwise be counted below.
    TakeJournal();
    Run("close_miniscene", {{"", "Closeup"}});
    EXPECT_EQ(m_Game->GetSceneStack().GetMinisceneCount(), 0u);
    EXPECT_EQ(TakeJournal("tutorial").size(), 3u); // the command, the name and the scene
}

// Text without a leading number gives 0, just as "0" would. A minus sign is accepted, and a value
// too large for int is held at the maximum instead of wrapping.
TEST(GameCommandNumbers, ReadTheLeadingDigitsOnly)
{
    EXPECT_EQ(ParseCommandNumber("42"), 42);
    EXPECT_EQ(ParseCommandNumber("42px"), 42);
    EXPECT_EQ(ParseCommandNumber("px42"), 0);
    EXPECT_EQ(ParseCommandNumber(""), 0);
    EXPECT_EQ(ParseCommandNumber("-3"), -3);
    EXPECT_EQ(ParseCommandNumber("99999999999"), std::numeric_limits<int>::max());
}

} // namespace
} // namespace game::test
