// The game's entry point.

#include "engine/core/CrashHandler.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "game/frontend/GameApplication.h"
#include "game/minigames/Minigames.h"
#include "game/play/GamePlay.h"
#include "platform/system/Folders.h"
#include "platform/system/MessageDialog.h"
#include "quest/QuestScriptDescription.h"

#include <cstdio>
#include <cstdlib>

namespace
{

using namespace nf;

/// Also on the terminal, where there may be no desktop to show a box on.
void ShowVersion()
{
    std::u16string banner;
    qe::GetQuestEngineVersionString(banner);
    const std::string text = "Korvenn VRENA Engine 1.0\n" + core::WideToUtf8(banner);
    std::puts(text.c_str());
    // Flushed before the dialog opens, so that the text is on the terminal even while the dialog
    // waits for an answer.
    std::fflush(stdout);
    platform::ShowMessageDialog("Version", text);
}

/// The content lies beside the program. Where that folder is unknown, the working folder has to do.
void EnterExecutableFolder()
{
    if (const std::string folder = platform::GetExecutableFolder(); !folder.empty())
        platform::SetWorkingFolder(folder);
}

void ReportMissingContent()
{
    // Names the working folder as it is now, which is the program's own only if
    // EnterExecutableFolder could find and enter it.
    std::fprintf(stderr,
                 "No game content was found in %s: the game needs its game.xml, which names company and product.\n",
                 platform::GetWorkingFolder().c_str());
}

void ReportFailedStart(const core::CApplication& application)
{
    const std::string log = core::WideToUtf8(application.GetUserDataFolder() + std::u16string(core::kLogFileName));
    std::fprintf(stderr,
                 "The game cannot open its window. It needs a graphical session: is DISPLAY or WAYLAND_DISPLAY set?\n"
                 "The log has the details: %s\n",
                 log.c_str());
}

// Gives the exit status. A second instance only prints a notice and still counts as success;
// missing content and a failed start give EXIT_FAILURE. Shutdown runs on each of these paths,
// after a failed Init too.
int RunGame(const game::CCommandLine& commandLine)
{
    game::CGameApplication application(commandLine);
    int status = EXIT_SUCCESS;
    if (application.Init())
    {
        application.Run();
    }
    else if (application.IsSecondInstance())
    {
        std::fputs("The game is already running.\n", stderr);
    }
    else
    {
        application.IsContentMissing() ? ReportMissingContent() : ReportFailedStart(application);
        status = EXIT_FAILURE;
    }
    application.Shutdown();
    return status;
}

} // namespace

// A version request is answered first and starts nothing else: no crash handler, no change of
// folder, no application.
int main(int argc, char** argv)
{
    const game::CCommandLine commandLine({argv, argv + argc});
    if (commandLine.IsVersionRequested())
    {
        ShowVersion();
        return EXIT_SUCCESS;
    }
    diag::InstallCrashHandler();
    // Comes before RunGame, because relative paths are resolved against the working folder from
    // here on. The game's classes are likewise registered before the application exists.
    EnterExecutableFolder();
    game::RegisterGamePlay(game::RegisterMinigameClasses);
    return RunGame(commandLine);
}
