/*
 * A minigame that plays nothing but writes the calls it receives to a shared journal, so tests can
 * check which came and in what order. Its answers to clicks, moves and saving come from Does, set
 * up from Defaults when a probe is made. Live lists the probes that exist at the moment.
 */
#include "tests/support/minigames/ProbeMinigame.h"

#include "quest/BinaryStream.h"
#include "quest/ScriptBlocks.h"

#include <algorithm>

namespace game::test
{
namespace
{

// Holds plain pointers without owning them; the constructor adds a probe and the destructor
// removes it.
std::vector<CProbeMinigame*>& LiveProbes()
{
    static std::vector<CProbeMinigame*> probes;
    return probes;
}

std::string Where(const nf::Point& point)
{
    return std::to_string(point.X) + " " + std::to_string(point.Y);
}

} // namespace

// Lives as long as the process, so entries of an earlier test stay until they are cleared.
std::vector<std::string>& CProbeMinigame::Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

CProbeMinigame::Behaviour& CProbeMinigame::Defaults()
{
    static Behaviour defaults;
    return defaults;
}

const std::vector<CProbeMinigame*>& CProbeMinigame::Live()
{
    return LiveProbes();
}

// The factory ignores the requested name; probes are told apart by their block's name.
void CProbeMinigame::Register(std::string_view name)
{
    qe::CMinigameRegistry::Instance().Register(
        name, [](std::string_view) -> qe::CMinigameBase* { return new CProbeMinigame(); });
}

CProbeMinigame::CProbeMinigame() : Does(Defaults())
{
    LiveProbes().push_back(this);
}

CProbeMinigame::~CProbeMinigame()
{
    Write("delete");
    std::erase(LiveProbes(), this);
}

// The id is kept once found, so later entries, "delete" among them, do not depend on the block.
// Before that it is "?".
std::string CProbeMinigame::GetId() const
{
    if (m_Id.empty() && GetBlock())
        m_Id = std::string(GetBlock()->GetName());
    return m_Id.empty() ? std::string("?") : m_Id;
}

void CProbeMinigame::Write(const std::string& call) const
{
    Journal().push_back(GetId() + " " + call);
}

void CProbeMinigame::Init()
{
    Write("init");
}

void CProbeMinigame::Complete()
{
    ++Completes;
    // Written before the base call, so entries which that call causes come after "complete".
    Write("complete");
    CMinigame::Complete();
}

qe::CSceneObject* CProbeMinigame::GetHintObject(std::string_view /*item*/)
{
    return nullptr;
}

void CProbeMinigame::Skip()
{
    Write("skip");
    Complete();
}

void CProbeMinigame::Activate(qe::CSceneView& view)
{
    View = &view;
    Write("activate");
}

void CProbeMinigame::Deactivate()
{
    View = nullptr;
    Write("deactivate");
}

void CProbeMinigame::Update()
{
    Write("update");
}

void CProbeMinigame::Draw(nf::graphics::CRenderer& /*renderer*/)
{
    Write("draw");
}

bool CProbeMinigame::OnClick(const nf::Point& point)
{
    ++Clicks;
    Write("click " + Where(point));
    if (Does.CompleteOnClick)
        Complete();
    // Read before the callback, so a callback that changes Does affects the next click, not this
    // one.
    const bool consume = Does.ConsumeClicks;
    if (Does.OnClick)
        Does.OnClick(*this);
    return consume;
}

bool CProbeMinigame::OnMouseMove(const nf::Point& point)
{
    Write("move " + Where(point));
    return Does.ConsumeMoves;
}

void CProbeMinigame::UpdateLayout()
{
    Write("layout");
}

void CProbeMinigame::SaveState(qe::CBinaryWriter& writer)
{
    Write("save");
    // The call is journalled either way, but a probe without state adds no bytes, and LoadState
    // likewise reads none.
    if (!Does.KeepsState)
        return;
    WriteRecordHeader(writer, "ProbeMinigame", 7);
    writer.WriteInt(Clicks);
}

bool CProbeMinigame::LoadState(qe::CBinaryReader& reader)
{
    Write("load");
    if (!Does.KeepsState)
        return true;
    if (!ReadRecordHeader(reader, "ProbeMinigame", 7))
        return false;
    const int32_t clicks = reader.ReadInt();
    // Clicks is assigned only after this check, so a short or negative record leaves the old count
    // in place.
    if (reader.HasFailed() || clicks < 0)
        return false;
    Clicks = clicks;
    return true;
}

} // namespace game::test
