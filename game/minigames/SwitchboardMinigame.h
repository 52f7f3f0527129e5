#pragma once

#include "game/play/Minigame.h"
#include "game/play/SkipButton.h"

#include <array>
#include <vector>

namespace game
{

/// A lamp puzzle: nine switches each toggle a fixed set of nine lamps, and all nine must be lit. A lever puts the
/// lamps back to the starting pattern.
///
/// The scene's live objects, front first: 0 to 8 the switches, 9 to 17 the lamps, 18 the lever. A switch that is a
/// group with the children "up" and "down" shows which way it was thrown: each throw swaps them and the lever puts
/// every switch up again, so the handles always agree with the lamps. The scene keeps their flags in the saved game.
class CSwitchboardMinigame final : public CMinigame
{
public:
    static constexpr int kSwitches = 9;
    static constexpr int kLamps = 9;
    static constexpr size_t kObjectsNeeded = kSwitches + kLamps + 1;
    static constexpr int32_t kCheck = 18;
    static constexpr std::string_view kTag = "SwitchboardMinigame";
    /// Updates for which a pulled lever stays hidden.
    static constexpr int kLeverHiddenUpdates = 10;

    /// The lamps each switch toggles, in toggling order.
    static const std::array<std::vector<int>, kSwitches>& GetWiring();
    /// Whether some presses of the switches turn the starting pattern into this one.
    static bool IsReachablePattern(const std::array<bool, kLamps>& on);

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view /*item*/) override { return m_HintObject; }
    void Skip() override;

    void Activate(qe::CSceneView& view) override { m_View = &view; }
    void Deactivate() override { m_View = nullptr; }
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override { m_SkipButton.Draw(renderer); }
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& /*point*/) override { return m_View != nullptr; }
    void UpdateLayout() override {}
    void SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader) override;

    /// 0 playing, 1 solved, 2 completing.
    int GetState() const { return m_State; }
    bool IsSolved() const { return m_Solved; }
    bool IsLampOn(int lamp) const { return m_Lamps[lamp].On; }
    bool IsLeverHidden() const { return m_LeverHidden; }
    /// Whether the switch shows its "down" image; false for a switch without the two images.
    bool IsSwitchDown(int index) const;
    /// A scene short of the objects leaves the switchboard without them; only the skip button ends it.
    bool IsInert() const { return m_Inert; }

private:
    struct Lamp
    {
        qe::CSceneObject* Object = nullptr;
        bool On = false;
    };
    struct Switch
    {
        qe::CSceneObject* Object = nullptr;
        const std::vector<int>* Lamps = nullptr;
        /// Both or neither.
        qe::CSceneObject* Up = nullptr;
        qe::CSceneObject* Down = nullptr;
    };
    void ResetLamps();
    static void ShowSwitch(const Switch& item, bool down);
    void SetLamp(Lamp& lamp, bool on);

    CSkipButton m_SkipButton;
    qe::CSceneView* m_View = nullptr;
    qe::CSceneObject* m_HintObject = nullptr;
    qe::CSceneObject* m_Lever = nullptr;
    std::array<Lamp, kLamps> m_Lamps;
    std::array<Switch, kSwitches> m_Switches;
    bool m_Solved = false;
    int32_t m_State = 0;
    bool m_LeverHidden = false;
    int32_t m_LeverCounter = 0;
    bool m_Inert = false;
};

} // namespace game
