// Runs the game's executable.

#include "tests/game/frontend/SampleGame.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

namespace game
{
namespace
{

namespace fs = std::filesystem;
using nf::test::ReadFile;
using testing::ContainsRegex;
using testing::HasSubstr;

/// The exit status of a shell script, in which $GAME is the executable. Its output goes to "out" and "err".
int RunScript(const std::string& script)
{
    // What the display libraries keep when they are unloaded would count as leaked.
    const std::string setup = "export ASAN_OPTIONS=detect_leaks=0; GAME='" NF_GAME_PROGRAM "'; exec >out 2>err; ";
    const int status = std::system((setup + script).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GetDataFolder()
{
    return std::getenv("XDG_DATA_HOME");
}

TEST(Program, ShowsItsVersionAndDoesNothingElse)
{
    EXPECT_EQ(RunScript(R"("$GAME" -widget_id x --version)"), 0);
    EXPECT_EQ(ReadFile("out"),
              "Korvenn VRENA Engine 1.0\nNorvane Framework Quest Engine 2.1.2:14090 (stable, branches)\n");
    EXPECT_TRUE(fs::is_empty(GetDataFolder()));
}

/// Puts the program and the sample beside it, in a game of a name of its own, since all games of one name count as one
/// instance. Returns the game's data folder.
std::string Install(const std::string& folder)
{
    nf::test::CopySampleTo(folder);
    fs::copy(NF_GAME_PROGRAM, folder + "/game");
    const std::string product = "test" + std::to_string(getpid());
    nf::test::WriteFile(folder + "/game.xml", "<?xml version='1.0'?><settings company='c' product='" + product + "'/>");
    return GetDataFolder() + "/c/" + product;
}

TEST(Program, FailsWithAClearMessageWithoutADisplay)
{
    if (fs::exists("/dev/dri"))
        GTEST_SKIP() << "With a graphics card, the game may take over the console's display.";
    const std::string data = Install("installed");
    EXPECT_EQ(RunScript(R"(unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR; installed/game)"), 1);
    EXPECT_THAT(ReadFile("err"), HasSubstr("The game cannot open its window."));
    EXPECT_THAT(ReadFile("err"), HasSubstr(data + "/log.nflog"));
    EXPECT_THAT(ReadFile(data + "/log.nflog"), HasSubstr("no display can be reached"));
}

TEST(Program, FailsWithAClearMessageAndWritesNothingWithoutItsContent)
{
    // The bare program of the build, which finds no game.xml beside it.
    EXPECT_EQ(RunScript(R"("$GAME")"), 1);
    EXPECT_THAT(ReadFile("err"),
                HasSubstr("No game content was found in " + fs::path(NF_GAME_PROGRAM).parent_path().string() +
                          ": the game needs its game.xml, which names company and product.\n"));
    EXPECT_TRUE(fs::is_empty(GetDataFolder()));
}

TEST(Program, FindsItsContentFromAnyFolderRunsOnlyOnceAndEndsWhenAskedTo)
{
    const std::string data = Install("installed");

    EXPECT_EQ(RunScript("installed/game -widget_id showcase -widget_template dialog & first=$!\n"
                        "until [ -d '" +
                        data +
                        "/saves' ]; do kill -0 $first || exit 2; sleep 0.05; done\n"
                        "installed/game; second=$?\n"
                        "kill $first; wait $first && exit $second"),
              0)
        << ReadFile("err");
    EXPECT_THAT(ReadFile("err"), HasSubstr("The game is already running."));

    const std::string log = ReadFile(data + "/log.nflog");
    EXPECT_THAT(log, ContainsRegex(R"(^\[00:00:[0-9]{2}:[0-9]{3}\]\[log\]\[1\]: log created)"));
    EXPECT_THAT(log, HasSubstr("loading properties/gui.xml"));
    EXPECT_THAT(log, HasSubstr("shutdown complete"));
    EXPECT_THAT(log, testing::Not(ContainsRegex(R"(\]\[[23]\]: )")));
}

} // namespace
} // namespace game
