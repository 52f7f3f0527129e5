#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <array>
#include <cstdint>

namespace nf::graphics
{
class CRenderer;
}

namespace qe
{
class CBinaryReader;
class CBinaryWriter;
class CSceneObject;
} // namespace qe

namespace game
{

class CInventory;
class IScreenAudio;

/// The hint button in the screen's bottom-right corner. A click while it is ready asks the scene's hint search for
/// the next object to click, the inventory item to use or the exit to take, makes the target glow, and (unless the
/// hint is an exit) applies for a second and recharges for a while that depends on the difficulty.
class CHintButton final : public IHintButton
{
public:
    enum State : int32_t
    {
        StateReady = 0,
        StateApplying = 1,
        StateRecharging = 2,
    };

    static constexpr int32_t kApplyingMs = 999; ///< Applying ends on the first update beyond it.
    static constexpr int32_t kComfortRechargeMs = 30000;
    static constexpr int32_t kRechargeMs = 120000;
    static constexpr int32_t kRechargeClipMs = 3400;
    static constexpr uint32_t kStateSize = 8;

    /// Loads the four state clips and the two glows, reporting each that is missing. It searches the top scene of
    /// `sceneStack` and the items of `inventory`, tells the tutorial of presses, shows no glow while the notepad is
    /// open, and plays its sounds through `audio`.
    CHintButton(ISceneStack& sceneStack, CInventory& inventory, ITutorial& tutorial, const INotepad& notepad,
                IScreenAudio& audio);
    CHintButton(const CHintButton&) = delete;
    CHintButton& operator=(const CHintButton&) = delete;

    /// Fills the screen's bottom-right corner with the clips; the click area is (929, 646, 83, 122).
    void Layout();
    /// Ready again (each level start).
    void Reset() { SetState(StateReady); }
    /// Ready at once, whatever it was doing.
    void MakeReady() override { SetState(StateReady); }
    /// No glow is drawn until the next hint.
    void HideGlow() override { m_GlowHidden = true; }
    void SetState(int32_t state);
    /// Looks for the hint's target; false when nothing was found or the hint is an exit.
    bool FindTarget();
    void ClearTarget();

    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    bool OnClick(const nf::Point& point);
    /// True while the pointer is on the button.
    bool OnMouseMove(const nf::Point& point);

    uint32_t GetStateSize() const { return kStateSize; }
    /// The state and the time spent in it.
    void SaveState(qe::CBinaryWriter& writer) const;
    /// False, changing nothing, for a state outside 0..2 or a time outside 0..120000 ms.
    bool LoadState(qe::CBinaryReader& reader);

    /// The index of the state clip shown: normal, over, applying or refreshing.
    int GetClipIndex() const;

    int32_t GetState() const { return m_State; }
    int32_t GetElapsed() const { return m_Elapsed; }
    bool IsHovered() const { return m_Hovered; }
    const nf::Rect& GetArea() const { return m_Area; }
    qe::CSceneObject* GetTarget() const { return m_Target; }
    qe::CSceneObject* GetItem() const { return m_Item; }
    int32_t GetItemSlot() const { return m_ItemSlot; }
    bool IsHintAsked() const { return m_HintAsked; }
    bool IsGlowHidden() const { return m_GlowHidden; }
    const nf::misc::CClip& GetStateClip(int index) const { return m_StateClips.at(static_cast<size_t>(index)); }
    const nf::misc::CClip& GetTargetGlow() const { return m_TargetGlow; }
    const nf::misc::CClip& GetItemGlow() const { return m_ItemGlow; }

private:
    /// The recharge time at the current profile's difficulty.
    static int32_t GetRechargeTime();
    /// The clip for the state, from its start.
    void RestartStateClip();
    void PlaySound(const char* sound) const;

    ISceneStack& m_SceneStack;
    CInventory& m_Inventory;
    ITutorial& m_Tutorial;
    const INotepad& m_Notepad;
    IScreenAudio& m_Audio;
    std::array<nf::misc::CClip, 4> m_StateClips;
    nf::misc::CClip m_TargetGlow;
    qe::CSceneObject* m_Target = nullptr;
    nf::misc::CClip m_ItemGlow;
    qe::CSceneObject* m_Item = nullptr;
    int32_t m_State = StateReady;
    bool m_Hovered = false;
    nf::Rect m_Area;
    int32_t m_Elapsed = 0;
    int32_t m_ItemSlot = -1;
    bool m_HintAsked = false;
    bool m_GlowHidden = false;
};

} // namespace game
