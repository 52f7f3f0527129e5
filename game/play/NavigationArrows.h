#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace nf::core
{
class CSettingsGroup;
}
namespace nf::graphics
{
class CRenderer;
}
namespace qe
{
class CLevel;
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

/// The direction arrows over the current scene, one per way out, from "properties/navigation_arrows.xml". An arrow
/// fades in while the pointer rests on the exit that leads where it points.
class CNavigationArrows final : public INavigationArrows
{
public:
    static constexpr std::string_view kFileName = "properties/navigation_arrows.xml";
    static constexpr std::string_view kClipName = "guifx_screens_game_arrow";
    /// What one scene element or one scene may hold: the counts are stored in 8 and 16 bits.
    static constexpr int kMaxArrowsPerScene = 255;
    static constexpr int kMaxScenes = 65535;

    /// One arrow of a scene record.
    struct Arrow
    {
        qe::CScene* Target = nullptr;
        nf::Vector2 Position;
        uint8_t Angle = 0;
        uint8_t Alpha = 0;
    };

    /// One scene element of the level's table and its arrows.
    struct SceneRecord
    {
        qe::CScene* Scene = nullptr;
        uint8_t ArrowCount = 0;
        /// Index of the record's first arrow in the table's arrows.
        uint32_t FirstArrow = 0;
    };

    CNavigationArrows();
    ~CNavigationArrows();
    CNavigationArrows(const CNavigationArrows&) = delete;
    CNavigationArrows& operator=(const CNavigationArrows&) = delete;

    /// Loads the arrow clip; a failure is reported by a message box.
    void LoadClip();
    /// Reads the level's table from the file. Every problem is reported by a message box; a missing file or level
    /// leaves the arrows empty, a scene the level lacks keeps its record with no scene.
    void LoadForLevel(const qe::CLevel& level) override;
    /// The same from a document already read, whose document element is `root`.
    void LoadForLevel(const qe::CLevel& level, const nf::core::CSettingsGroup& root);
    /// The arrows of the view's scene become current, all invisible.
    void OnSceneOpened(const qe::CSceneView& view);
    void OnSceneOpened(const qe::CScene* scene);
    /// Fades the arrows by the frame time.
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    /// Lights the arrow of the exit under the pointer in `topScene`. Never consumes the move.
    bool OnMouseMove(const qe::CScene* topScene, nf::Point point);
    void SetShown(bool shown) { m_Shown = shown; }
    bool IsShown() const { return m_Shown; }
    void Clear();

    /// The angle byte stored for an "angle" attribute in whole degrees.
    static uint8_t EncodeAngle(int degrees);
    /// The rotation drawn for an angle byte, in radians.
    static float DecodeAngle(uint8_t angle);

    int GetSceneRecordCount() const { return m_SceneRecordCount; }
    const SceneRecord& GetSceneRecord(int index) const { return m_Records[index]; }
    /// The current scene's arrows; empty when its scene has no record.
    std::span<const Arrow> GetCurrentArrows() const;
    /// Index in the current record of the lit arrow, -1 when none.
    int GetHoveredArrow() const { return m_HoveredArrow; }
    const nf::misc::CClip& GetClip() const { return m_Clip; }

private:
    std::span<Arrow> CurrentArrows();

    // The table: the scene records in document order, each naming its run of arrows.
    std::unique_ptr<SceneRecord[]> m_Records;
    std::unique_ptr<Arrow[]> m_Arrows;
    uint16_t m_SceneRecordCount = 0;
    const SceneRecord* m_Current = nullptr;
    nf::misc::CClip m_Clip;
    bool m_Shown = false;
    int32_t m_HoveredArrow = -1;
};

/// A button meant to show every arrow at once. The screen builds it and gives it nothing more, so it stays inert;
/// its other operations are kept for a screen that drives it.
class CCompass
{
public:
    static constexpr int kNormal = 1;
    static constexpr int kOver = 2;
    static constexpr int kApply = 3;
    static constexpr size_t kStateSize = 4;

    explicit CCompass(CNavigationArrows& arrows);

    void SetState(int state);
    int GetState() const { return m_State; }
    /// Toggles between apply and over inside the area.
    bool OnClick(nf::Point point);
    void OnMouseMove(nf::Point point);
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    /// One 4-byte bool: true when applied.
    bool SaveState(uint8_t* buffer, size_t size) const;
    bool LoadState(const uint8_t* buffer, size_t size);

    const nf::Rect& GetArea() const { return m_Area; }

private:
    CNavigationArrows& m_Arrows;
    nf::Rect m_Area{904, 0, 120, 120};
    int32_t m_State = 0;
    nf::misc::CClip m_Clip;
};

} // namespace game
