#pragma once

#include "engine/core/Geometry.h"

#include <memory>
#include <vector>

namespace nf::graphics
{
class CFont;
class CRenderer;
} // namespace nf::graphics

// Developer markers over a scene: a square on the object of every action and scene block (white when available,
// red when not) and on the cheat target of every running minigame. A click on one forces its block's Execute.
namespace qe
{

class CBlockBase;
class CMinigameBlock;
class CSceneObject;
class CSceneScriptRuntime;

/// The font of the markers' tooltips, looked up once; the first miss warns.
nf::graphics::CFont* GetCheatFont();

class CCheat
{
public:
    /// `direction` is the number of markers already on the object: 1 to 4 move this one aside.
    CCheat(CBlockBase* block, CSceneObject* object, bool white, int direction);

    void Draw(nf::graphics::CRenderer& renderer) const;
    void DrawTooltip(nf::graphics::CRenderer& renderer) const;
    bool UpdateHover(const nf::Point& point);
    /// True when the point lies on the marker; the list runs the block once it has stopped walking.
    bool OnClick(const nf::Point& point) const;

    CBlockBase* GetBlock() const { return m_Block; }
    CSceneObject* GetObject() const { return m_Object; }
    bool IsWhite() const { return m_White; }
    const nf::Rect& GetSquare() const { return m_Square; }
    bool IsHovered() const { return m_Hovered; }
    const nf::Point& GetTooltipPoint() const { return m_TooltipPoint; }

private:
    CBlockBase* m_Block;
    CSceneObject* m_Object;
    bool m_White;
    nf::Rect m_Square;
    bool m_Hovered = false;
    nf::Point m_TooltipPoint;
};

class CCheatList
{
public:
    explicit CCheatList(CSceneScriptRuntime* owner) : m_Owner(owner) {}

    /// Action and scene blocks: a white marker while available, a red one otherwise.
    void SetBlockMarker(CBlockBase* block, CSceneObject* object, bool available);
    /// A red marker on the cheat target while the minigame runs and has one.
    void SetMinigameMarker(CMinigameBlock* block, bool running);

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    CSceneScriptRuntime* GetOwner() const { return m_Owner; }

    void Draw(nf::graphics::CRenderer& renderer) const;
    bool UpdateHover(const nf::Point& point);
    /// Finds the marker under the point, then forces its block: the block's trees may change the markers.
    bool OnClick(const nf::Point& point);

    const std::vector<std::unique_ptr<CCheat>>& GetWhiteMarkers() const { return m_White; }
    const std::vector<std::unique_ptr<CCheat>>& GetRedMarkers() const { return m_Red; }
    /// The block's marker in either list, or null.
    const CCheat* FindMarker(const CBlockBase* block) const;

private:
    void Add(std::vector<std::unique_ptr<CCheat>>& list, CBlockBase* block, CSceneObject* object, bool white);
    static void Remove(std::vector<std::unique_ptr<CCheat>>& list, const CBlockBase* block);
    int CountOn(const CSceneObject* object) const;

    bool m_Enabled = false;
    CSceneScriptRuntime* m_Owner;
    std::vector<std::unique_ptr<CCheat>> m_White;
    std::vector<std::unique_ptr<CCheat>> m_Red;
};

} // namespace qe
