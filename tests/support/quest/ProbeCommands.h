#pragma once

#include <string>
#include <string_view>
#include <vector>

// Script commands that tell a test what ran and when.
namespace nf::test
{

/// What the probe commands did, in order; process-wide, like the command registry.
class CProbeJournal
{
public:
    static CProbeJournal& Instance();

    /// "mark" writes its first argument's value ("" without one); "wait" writes "wait <value>" when it starts and
    /// "done <value>" when it finishes.
    std::vector<std::string> Entries;

    /// The waits with this first argument finish in their next update.
    void Release(std::string_view value);
    /// Waits that have started and not finished.
    int GetWaitingCount() const { return m_Waiting; }

    void Clear()
    {
        Entries.clear();
        m_Released.clear();
    }

private:
    friend class CWaitCommand;
    std::vector<std::string> m_Released;
    int m_Waiting = 0;
};

/// Registers "mark", which finishes at once, and "wait", which finishes in the update after its release.
void RegisterProbeCommands();

} // namespace nf::test
