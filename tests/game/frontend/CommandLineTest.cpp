/*
 * Checks which argument lists make the command line ask for the version or for the widget
 * previewer, and that the previewer's widget id is filled in only when the previewer is requested.
 */
#include "game/frontend/CommandLine.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

TEST(CommandLine, AsksForTheVersionOrThePreviewer)
{
    // The cases keep only a pointer into this string, so it has to outlive them.
    const std::string longWord(300, 'w');
    const struct
    {
        // The first word is the program: "--version" inside it does not count, while inside a
        // later word it does, even as part of "--no--versions".
        std::vector<const char*> Words;
        bool Version;
        std::string WidgetId;
    } kCases[] = {
        {{}, false, ""},
        {{"game", "x", "--version"}, true, ""},
        {{"game", "--no--versions"}, true, ""},
        {{"/opt/--version/game"}, false, ""},
        {{"./game", "-widget_id", "menu", "-widget_template", "x", "more"}, false, "menu"},
        {{"game", "-widget_id", "menu"}, false, ""},
        {{"game", "-widget_id", "menu", "-widget_template", ""}, false, ""},
        {{"game", "-widget_template", "x", "-widget_id", "menu"}, false, ""},
        {{"my game", "-widget_id", "menu", "-widget_template", "x"}, false, ""},
        {{"game", "-widget_id", longWord.c_str(), "-widget_template", "x"}, false, ""},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::PrintToString(c.Words));
        const CCommandLine line(c.Words);
        EXPECT_EQ(line.IsVersionRequested(), c.Version);
        EXPECT_EQ(line.IsPreviewerRequested(), !c.WidgetId.empty());
        EXPECT_EQ(line.GetPreviewerArguments().WidgetId, c.WidgetId);
    }
}

} // namespace
} // namespace game
