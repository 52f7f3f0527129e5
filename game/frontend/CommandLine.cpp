/*
 * Joins the command-line words with single blanks and searches the resulting text for the version
 * and previewer requests.
 */
#include "game/frontend/CommandLine.h"

#include <cstdio>

namespace game
{

namespace
{

std::string Join(std::span<const char* const> words)
{
    std::string line;
    for (const char* word : words)
        line.append(line.empty() ? "" : " ").append(word);
    return line;
}

PreviewerArguments ParsePreviewerArguments(const std::string& line)
{
    char program[1024];
    char id[256];
    char widgetTemplate[256];
    // The literals fix the order of the options, and fewer than three matches yield two empty
    // strings. Each width leaves room for the terminating null.
    if (std::sscanf(line.c_str(), "%1023s -widget_id %255s -widget_template %255s", program, id, widgetTemplate) != 3)
        return {};
    return {id, widgetTemplate};
}

} // namespace

CCommandLine::CCommandLine(std::span<const char* const> words)
    : m_VersionRequested(!words.empty() && Join(words.subspan(1)).find("--version") != std::string::npos),
      m_Previewer(ParsePreviewerArguments(Join(words)))
{
}

} // namespace game
