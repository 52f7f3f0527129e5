#pragma once

#include "engine/core/Geometry.h"
#include "game/play/Minigame.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qe
{
class CSceneView;
}

// A minigame that writes down every call the game makes of it.
namespace game::test
{

/// Journals "<block id> <call>" for every call, into one process-wide journal. What it answers is set through its
/// public fields, or for minigames made later through `Defaults`.
class CProbeMinigame final : public CMinigame
{
public:
    struct Behaviour
    {
        bool ConsumeClicks = false;
        bool ConsumeMoves = false;
        /// A click solves it (after it is journalled).
        bool CompleteOnClick = false;
        /// Writes the record "ProbeMinigame", check value 7, then its click count; else nothing.
        bool KeepsState = true;
        /// Runs inside each click, before the answer: to change the scenes or the manager meanwhile.
        std::function<void(CProbeMinigame&)> OnClick;
    };

    static std::vector<std::string>& Journal();
    /// Copied into every probe that is made from now on.
    static Behaviour& Defaults();
    /// Probes alive now, oldest first.
    static const std::vector<CProbeMinigame*>& Live();
    /// Registers the probe's factory under the name.
    static void Register(std::string_view name);

    CProbeMinigame();
    ~CProbeMinigame() override;

    void Init() override;
    void Complete() override;
    qe::CSceneObject* GetHintObject(std::string_view item) override;
    void Skip() override;

    void Activate(qe::CSceneView& view) override;
    void Deactivate() override;
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override;
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    void UpdateLayout() override;
    void SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader) override;

    /// The block's id, which names the probe in the journal.
    std::string GetId() const;

    Behaviour Does;
    int Clicks = 0;
    int Completes = 0;
    qe::CSceneView* View = nullptr;

private:
    void Write(const std::string& call) const;

    /// The id, kept for the journal line of the destructor: the block may be gone by then.
    mutable std::string m_Id;
};

} // namespace game::test
