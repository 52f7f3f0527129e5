#pragma once

#include <span>
#include <string>

namespace game
{

/// What the command line names for the window previewer; both are empty unless it names both.
struct PreviewerArguments
{
    std::string WidgetId;
    std::string WidgetTemplate; ///< Required, but its value means nothing.
};

/// What the program was asked to do.
class CCommandLine
{
public:
    CCommandLine() = default;
    /// The first word is the program's path.
    explicit CCommandLine(std::span<const char* const> words);

    /// "--version" stands anywhere among the arguments, even inside one.
    bool IsVersionRequested() const { return m_VersionRequested; }

    /// The line begins "<program> -widget_id <id> -widget_template <any word>", with no blank in the program's path.
    bool IsPreviewerRequested() const { return !m_Previewer.WidgetId.empty() && !m_Previewer.WidgetTemplate.empty(); }
    const PreviewerArguments& GetPreviewerArguments() const { return m_Previewer; }

private:
    bool m_VersionRequested = false;
    PreviewerArguments m_Previewer;
};

} // namespace game
