#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "game/play/GameParts.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nf::graphics
{
class CFont;
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics
namespace qe
{
class CBinaryReader;
class CBinaryWriter;
} // namespace qe

namespace game
{

using MapImage = const nf::graphics::CTextureHandle*;

/// One of the house's places on the map: a button, a caption and the dotted path that leads to it.
struct MapLocation
{
    int32_t State = 0; ///< 0 hidden, 1 available, 2 current
    MapImage Dot = nullptr;
    double StepX = 0, StepY = 0;
    double FromX = 0, ToX = 0, FromY = 0, ToY = 0;
    int32_t Direction = -1; ///< -1 none, 1 to 4
    MapImage Button = nullptr;
    MapImage Caption = nullptr;
    MapImage CaptionFrame = nullptr;
    std::u16string CaptionText;
    nf::misc::CClip DotClip;
    int32_t X = 0, Y = 0;
    int32_t CaptionX = 0, CaptionY = 0;
    bool Visited = false;
    bool Current = false;
    nf::Name Scene;
};

/// A level picture along the bottom of the map.
struct MapLevelPicture
{
    bool Current = false;
    int32_t State = 0; ///< 0 off, 1 available, 2 current, 3 hovered
    nf::Point Position;
    MapImage Off = nullptr;
    MapImage On = nullptr;
    MapImage Up = nullptr;
    nf::misc::CClip OnClip;
    nf::misc::CClip SelectClip;
    MapImage Win = nullptr;
    bool Won = false;
    bool Visited = false;
    nf::Name Scene;
};

/// The way to the far tower, shown only by the developer's operations.
struct MapPortal
{
    int32_t State = 0; ///< 0 hidden, 1 available, 2 current
    nf::misc::CClip Clip;
    nf::misc::CClip ActiveClip;
    std::u16string CaptionText;
    MapImage Caption = nullptr;
    MapImage CaptionFrame = nullptr;
    nf::Point Position{500, 500};
    nf::Point CaptionPosition{385, 370};
    nf::Rect HitArea{515, 515, 65, 67};
    MapImage Dot = nullptr;
    bool Visited = false;
    bool Current = false;
    nf::Name Scene;
};

/// What travel needs of the game: the screen state's pop, the notepad's close (which pops the state under the map),
/// and the scene stack's opening by name.
class IMapOwner
{
public:
    virtual void PopScreenState() = 0;
    virtual void CloseNotepad() = 0;
    virtual void OpenSceneByName(std::string_view scene) = 0;

protected:
    ~IMapOwner() = default;
};

/// The map screen: the house's places joined by dotted paths, the level pictures and the portal. It remembers where
/// the player has been and travels there.
class CMap final : public IMap
{
public:
    static constexpr int kLocationCount = 18;
    static constexpr int kPictureCount = 7;
    static constexpr int kPortalIndex = 100;
    static constexpr uint32_t kStateSize = 336;
    static constexpr int kWorkshopLocation = 8;

    explicit CMap(IMapOwner& owner);
    virtual ~CMap();
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    virtual void SaveState(qe::CBinaryWriter& writer) const;
    /// A state out of range leaves the field as it was; false only for a record cut short.
    virtual bool LoadState(qe::CBinaryReader& reader);

    void Open();
    /// Pops the screen state and hides the map.
    void Close();
    bool IsVisible() const { return m_Visible; }
    /// The clips run while the map is closed too.
    void Update();
    void Draw(nf::graphics::CRenderer& renderer);
    bool OnClick(nf::Point point);
    bool OnMouseMove(nf::Point point);

    /// The picture or else the location of that scene becomes current and visited; false when none has it.
    bool MarkCurrent(std::string_view sceneName) override;
    /// With `reset`, every shown place and picture, and the portal, go back to available.
    void ResetCurrent(bool reset) override;
    void SetPictureWon(int index) override;
    /// The workshop's scene until the next load.
    void SetWorkshopScene(std::string_view sceneName) override;
    void RevealAll() override;
    void MakeLocationAvailable(std::string_view sceneName);
    void MakePictureAvailable(std::string_view sceneName);

    const MapLocation& GetLocation(int index) const { return m_Locations[index]; }
    const MapLevelPicture& GetPicture(int index) const { return m_Pictures[index]; }
    const MapPortal& GetPortal() const { return m_Portal; }
    int GetHoveredPlace() const { return m_HoveredPlace; }
    int GetHoveredPicture() const { return m_HoveredPicture; }
    int GetCloseFrame() const { return m_CloseFrame; }

    /// The points at which a location's dotted path draws its dots.
    static std::vector<nf::Vector2> GetPathDots(const MapLocation& location);
    static std::vector<nf::Vector2> GetPortalDots();

private:
    bool IsOnCloseButton(nf::Point point) const;
    nf::Rect GetButtonArea(const MapLocation& location) const;
    nf::Rect GetPictureArea(const MapLevelPicture& picture) const;
    void Travel(std::string_view sceneName);
    void DrawCaption(nf::graphics::CRenderer& renderer, MapImage picture, MapImage frame, const std::u16string& text,
                     nf::Point position, int textOffsetY);

    MapImage m_Background = nullptr;
    nf::graphics::CFont* m_Font = nullptr;
    IMapOwner& m_Owner;
    int32_t m_HoveredPlace = -1;
    int32_t m_HoveredPicture = -1;
    bool m_Visible = false;
    std::array<MapLocation, kLocationCount> m_Locations;
    std::array<MapLevelPicture, kPictureCount> m_Pictures;
    MapPortal m_Portal;
    MapImage m_Plate = nullptr;
    MapImage m_JournalPlate = nullptr;
    int32_t m_CloseFrame = 3;
    nf::Vector2 m_ClosePosition{880, 15};
    MapImage m_CloseButton = nullptr;
};

} // namespace game
