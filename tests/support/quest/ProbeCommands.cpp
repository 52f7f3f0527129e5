/*
 * Gives test scripts two commands whose effects land in one process-wide journal. "mark" writes
 * its entry as it is constructed, while "wait" stays unfinished until a test releases its value
 * and the command is updated again.
 */
#include "tests/support/quest/ProbeCommands.h"

#include "quest/CommandRegistry.h"

#include <algorithm>

namespace nf::test
{
namespace
{

std::string GetFirstValue(const qe::CommandNodeView& node)
{
    return node.GetArgumentCount() > 0 ? std::string(node.GetArgumentValue(0)) : std::string();
}

class CMarkCommand final : public qe::CCommandBase
{
public:
    CMarkCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CCommandBase(scene, context)
    {
        // All the work is done here, so the entry shows when the command was created.
        CProbeJournal::Instance().Entries.push_back(GetFirstValue(node));
        SetFinished();
    }
};

} // namespace

// Outside the unnamed namespace because the journal's friend declaration names
// `nf::test::CWaitCommand`.
class CWaitCommand final : public qe::CCommandBase
{
public:
    CWaitCommand(const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context)
        : CCommandBase(scene, context), m_Value(GetFirstValue(node))
    {
        CProbeJournal& journal = CProbeJournal::Instance();
        journal.Entries.push_back("wait " + m_Value);
        ++journal.m_Waiting;
    }

    ~CWaitCommand() override
    {
        // A wait destroyed early leaves the count here; a finished one already left it in
        // `Update`.
        if (!IsFinished())
            --CProbeJournal::Instance().m_Waiting;
    }

    void Update() override
    {
        CProbeJournal& journal = CProbeJournal::Instance();
        const auto released = std::find(journal.m_Released.begin(), journal.m_Released.end(), m_Value);
        // A release is not used up: it frees every wait of that value, later ones too, until
        // `Clear`.
        if (released == journal.m_Released.end())
            return;
        journal.Entries.push_back("done " + m_Value);
        --journal.m_Waiting;
        SetFinished();
    }

private:
    std::string m_Value;
};

CProbeJournal& CProbeJournal::Instance()
{
    static CProbeJournal journal;
    return journal;
}

void CProbeJournal::Release(std::string_view value)
{
    m_Released.emplace_back(value);
}

void RegisterProbeCommands()
{
    qe::CCommandRegistry& registry = qe::CCommandRegistry::Instance();
    registry.Register("mark", [](const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context) {
        return std::make_unique<CMarkCommand>(node, scene, context);
    });
    registry.Register("wait", [](const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context) {
        return std::make_unique<CWaitCommand>(node, scene, context);
    });
}

} // namespace nf::test
