/*
 * Shows the map of the house, on which a click on a place or picture travels to its scene. The
 * constructor fills the entries from fixed tables, and the State of each entry then decides what
 * is drawn and what can be clicked: 0 is closed, 1 open, 2 the current one, and 3 a picture under
 * the pointer. OnMouseMove records what is hovered, OnClick acts on that record, and Travel closes
 * the map before it asks the owner for the scene. A change of the current place takes two steps,
 * ResetCurrent and then the new mark. The states are saved in table order.
 */
#include "game/play/Map.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "game/play/FourFrameImage.h"
#include "quest/BinaryStream.h"

#include <string>

namespace game
{

using namespace nf;

namespace
{

/// One row of the house's fixed table; from and to include the construction's additions, the captions their
/// adjustments.
struct LocationRow
{
    // Compared exactly with the scene names passed to MarkCurrent and MakeLocationAvailable, so
    // the spelling has to match that of the scenes.
    const char* Scene;
    int X, Y;
    int CaptionX, CaptionY;
    int CaptionText;
    // Which way the dotted path runs, 1 to 4 as in GetPathDots; -1 means no path.
    int Direction;
    // Lengths without a sign; the direction supplies the signs.
    double StepX, StepY;
    double FromX, FromY;
    double ToX, ToY;
};

// The row number matters: it selects the caption image "gui_map_<row>", is what kWorkshopLocation
// refers to and fixes the place in the saved record. Moving a row changes all three.
constexpr LocationRow kLocationTable[CMap::kLocationCount] = {
    {"Bedroom", 280, 368, 150, 278, 292, -1, 0, 0, 0, 0, 0, 0},
    {"Alchlaboratory", 332, 513, 202, 317, 296, 3, 3.2, 8, 351, 532, 365, 465},
    {"Gallery", 403, 338, 273, 248, 293, 2, 7.3, 4.6, 422, 357, 350, 397},
    {"Garem", 280, 550, 150, 280, 297, 3, 7, 5, 299, 569, 342, 530},
    {"Guestroom", 340, 380, 210, 290, 236, 4, 7.5, 1.2, 359, 399, 290, 385},
    {"Hall", 495, 257, 365, 167, 294, 2, 6.8, 6.2, 514, 276, 413, 355},
    {"Secretcorridor", 355, 448, 225, 358, 295, 4, 1.8, 8, 374, 467, 360, 397},
    {"Wintergarden", 560, 183, 430, 93, 302, 2, 6, 7, 579, 202, 505, 274},
    {"Workshop", 405, 530, 275, 300, 305, 4, 5, 8, 424, 549, 370, 465},
    {"Tortoreroom", 450, 465, 320, 365, 374, 4, 9, 2, 469, 384, 370, 465},
    {"Dvor", 460, 150, 330, 60, 547, 1, 2.5, 7.6, 479, 169, 505, 274},
    {"Teplica", 420, 80, 290, 28, 545, 1, 3.6, 7, 439, 89, 470, 167},
    {"Kuhnya", 550, 100, 420, 10, 546, 2, 7, 4, 569, 119, 470, 167},
    {"Koridor", 610, 245, 480, 155, 377, 2, 8, 1, 629, 264, 505, 274},
    {"Garderob", 700, 300, 570, 210, 380, 4, 7.5, 4.2, 719, 319, 620, 262},
    {"Kunstkamera", 590, 350, 460, 260, 379, 3, 1.6, 8, 609, 369, 620, 262},
    {"Liblary", 530, 400, 400, 310, 548, 3, 6, 5, 549, 419, 600, 367},
    {"Podvalcheg", 610, 420, 480, 330, 549, 4, 8, 2, 629, 439, 540, 417},
};

// The position selects the images "gui_map_<index>_off", "_on", "_up" and "_win", and is the index
// that SetPictureWon takes.
constexpr const char* kPictureScenes[CMap::kPictureCount] = {"Desertboudoir", "Rockgarden", "Kabare",    "Forest",
                                                             "Rinok",         "Palata",     "PhotoStudy"};
constexpr int kPortalCaptionText = 550;
constexpr const char* kPortalScene = "Tonnel_To_Atanor";
constexpr int kCloseFrames = 4;
constexpr uint32_t kCaptionFlags = 72;
// A walk never needs more dots than this; a longer one is a broken table.
constexpr size_t kMaxDots = 1000;

const Color kWhite(255, 255, 255);

// The result may be null; DrawImage and ImageArea accept that, so a missing picture leaves a blank
// and does not stop the map.
MapImage FindImage(const std::string& name)
{
    return graphics::CTextureManager::Instance().FindTexture(name);
}

/// A texture the map cannot do without is reported once, here.
MapImage FindReported(const std::string& name)
{
    MapImage image = FindImage(name);
    if (!image)
        core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", name.c_str());
    return image;
}

std::u16string StringById(int id)
{
    return graphics::CStringTable::Instance().GetString(id);
}

void LoadPlaying(misc::CClip& clip, const char* name, Vector2 centre)
{
    clip.Load(name, true);
    clip.SetPosition(centre);
    clip.Play();
}

void DrawImage(graphics::CRenderer& renderer, MapImage image, float x, float y)
{
    if (image)
        renderer.DrawFrameAt(image, x, y, 0, kWhite);
}

Rect ImageArea(MapImage image, int x, int y)
{
    // Without an image the area has no size, so the place offers nothing to point at.
    return image ? Rect(x, y, image->GetWidth(), image->GetHeight()) : Rect(x, y, 0, 0);
}

bool Contains(const Rect& area, Point point)
{
    return area.Contains(point.X, point.Y);
}

} // namespace

CMap::CMap(IMapOwner& owner) : m_Owner(owner)
{
    m_Background = FindImage("gui_map_back");
    m_Font = core::CFontManager::Instance().FindFont("font_14");
    if (!m_Font)
        core::ShowMessageBoxFormat("Error", "Can't load font '%s'.", "font_14");
    if (!m_Background)
        core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", "gui_map_back");

    for (int index = 0; index < kLocationCount; ++index)
    {
        const LocationRow& row = kLocationTable[index];
        MapLocation& location = m_Locations[index];
        location.Dot = FindImage("gui_map_dot");
        location.StepX = row.StepX;
        location.StepY = row.StepY;
        location.FromX = row.FromX;
        location.ToX = row.ToX;
        location.FromY = row.FromY;
        location.ToY = row.ToY;
        location.Direction = row.Direction;
        location.Button = FindImage("gui_map_button_green");
        location.Caption = FindImage("gui_map_" + std::to_string(index));
        location.CaptionFrame = FindImage("gui_map_frame_front");
        location.CaptionText = StringById(row.CaptionText);
        location.X = row.X;
        location.Y = row.Y;
        // The clip is placed by its centre, 22.5 pixels in from the corner at which the button is
        // drawn.
        LoadPlaying(location.DotClip, "map_dot_anim",
                    {static_cast<float>(row.X) + 22.5f, static_cast<float>(row.Y) + 22.5f});
        location.CaptionX = row.CaptionX;
        location.CaptionY = row.CaptionY;
        location.Scene.Assign(row.Scene);
    }
    // Row 0, the bedroom, begins as the current place.
    m_Locations[0].State = 2;

    for (int index = 0; index < kPictureCount; ++index)
    {
        MapLevelPicture& picture = m_Pictures[index];
        const std::string stem = "gui_map_" + std::to_string(index);
        // The seven pictures stand in a row 100 pixels apart, from x = 176 to 776.
        picture.Position = Point(176 + 100 * index, 620);
        picture.Off = FindImage(stem + "_off");
        picture.On = FindImage(stem + "_on");
        picture.Up = FindImage(stem + "_up");
        const Vector2 centre(static_cast<float>(picture.Position.X + 42), static_cast<float>(picture.Position.Y + 55));
        LoadPlaying(picture.OnClip, "map_picture_on", centre);
        LoadPlaying(picture.SelectClip, "map_picture_select", centre);
        picture.Win = FindImage(stem + "_win");
        picture.Scene.Assign(kPictureScenes[index]);
    }

    // Both clips share one centre, so the portal stays in place when its state changes from open
    // to current.
    LoadPlaying(m_Portal.Clip, "map_portal", {547.5f, 548.5f});
    LoadPlaying(m_Portal.ActiveClip, "map_portal_active", {547.5f, 548.5f});
    m_Portal.CaptionText = StringById(kPortalCaptionText);
    m_Portal.Caption = FindImage("gui_map_tonnel");
    m_Portal.CaptionFrame = FindImage("gui_map_frame_front");
    m_Portal.Dot = FindImage("gui_map_dot");
    m_Portal.Scene.Assign(kPortalScene);

    m_CloseButton = FindReported("gui_map_map_close");
    m_Plate = FindReported("gui_gui_plita");
    m_JournalPlate = FindReported("gui_gui_journal_open");
}

CMap::~CMap() = default;

void CMap::Open()
{
    m_Visible = true;
    m_CloseFrame = 0;
}

void CMap::Close()
{
    // Open pushes no screen state itself, so the one taken off here must come from whoever shows
    // the map. There is no check for a map already closed: a second call would take off another
    // state.
    m_Owner.PopScreenState();
    m_Visible = false;
}

void CMap::Update()
{
    // The clips run on while the map is hidden; Draw is what checks the visibility.
    for (MapLocation& location : m_Locations)
        location.DotClip.Update();
    for (MapLevelPicture& picture : m_Pictures)
    {
        picture.SelectClip.Update();
        picture.OnClip.Update();
    }
    m_Portal.Clip.Update();
    m_Portal.ActiveClip.Update();
}

// Lays dots from one end of the path towards the other, a fixed step apart. The walk goes on until
// both axes have arrived, so the quicker one may run a little past its end. For the gallery, x
// needs 10 steps of 7.3 to cover 72 and y needs 9 of 4.6 to cover 40, which makes ten dots.
std::vector<Vector2> CMap::GetPathDots(const MapLocation& location)
{
    std::vector<Vector2> dots;
    double x = location.FromX;
    double y = location.FromY;
    const auto walk = [&](auto going, double dx, double dy) {
        // The test captures x and y by reference and so sees each step. The cap ends a walk whose
        // step is zero on an axis that has not arrived.
        while (going() && dots.size() < kMaxDots)
        {
            dots.emplace_back(static_cast<float>(x), static_cast<float>(y));
            x += dx;
            y += dy;
        }
    };
    switch (location.Direction)
    {
    case 1:
        walk([&] { return location.ToX > x || location.ToY > y; }, location.StepX, location.StepY);
        break;
    case 2:
        walk([&] { return location.ToX < x || location.ToY > y; }, -location.StepX, location.StepY);
        break;
    case 3:
        walk([&] { return location.ToX > x || location.ToY < y; }, location.StepX, -location.StepY);
        break;
    case 4:
        // This direction is walked backwards, from the far end to the start, so that both steps
        // are positive. The dots are therefore spaced from the To point.
        x = location.ToX;
        y = location.ToY;
        walk([&] { return location.FromX > x || location.FromY > y; }, location.StepX, location.StepY);
        break;
    default:
        break;
    }
    return dots;
}

std::vector<Vector2> CMap::GetPortalDots()
{
    std::vector<Vector2> dots;
    double x = 547;
    double y = 545;
    // y starts at its limit, so x alone decides: it falls from 547 by 9 until it is 405 or less,
    // which takes 16 rounds.
    while ((405 < x || 545 > y) && dots.size() < kMaxDots)
    {
        // The first round is left out because the portal itself stands there; 15 dots remain, from
        // x = 538 to 412. The comparison is exact because x holds whole numbers.
        if (x != 547)
            dots.emplace_back(static_cast<float>(x), static_cast<float>(y));
        x -= 9.0;
        y += 0.3;
    }
    return dots;
}

void CMap::Draw(graphics::CRenderer& renderer)
{
    if (!m_Visible)
        return;
    DrawImage(renderer, m_Background, 0, 0);
    DrawFourFrameImage(renderer, m_CloseButton, m_CloseFrame, m_ClosePosition);

    for (MapLevelPicture& picture : m_Pictures)
    {
        const float x = static_cast<float>(picture.Position.X);
        const float y = static_cast<float>(picture.Position.Y);
        // A closed picture shows its "off" image and nothing else; the continue skips the layers
        // below.
        if (picture.State == 0)
        {
            DrawImage(renderer, picture.Off, x, y);
            continue;
        }
        DrawImage(renderer, picture.On, x, y);
        if (picture.Won)
            DrawImage(renderer, picture.Win, x, y);
        if (picture.State == 2)
            picture.OnClip.Render(renderer);
        // A picture already won gets no highlight, in line with OnClick, which does not travel to
        // it.
        if (picture.State == 3 && !picture.Won)
        {
            DrawImage(renderer, picture.Up, x, y);
            picture.SelectClip.Render(renderer);
        }
    }

    // The dots of all paths are drawn before the first button, so that no path runs across a
    // button.
    for (const MapLocation& location : m_Locations)
    {
        if (location.State == 0 || location.Direction == -1)
            continue;
        for (const Vector2& dot : GetPathDots(location))
            DrawImage(renderer, location.Dot, dot.X, dot.Y);
    }
    if (m_Portal.State != 0)
    {
        for (const Vector2& dot : GetPortalDots())
            DrawImage(renderer, m_Portal.Dot, dot.X, dot.Y);
    }

    for (MapLocation& location : m_Locations)
    {
        if (location.State == 0)
            continue;
        DrawImage(renderer, location.Button, static_cast<float>(location.X), static_cast<float>(location.Y));
        if (location.State == 2)
            location.DotClip.Render(renderer);
    }
    if (m_Portal.State == 1)
        m_Portal.Clip.Render(renderer);
    else if (m_Portal.State == 2)
        m_Portal.ActiveClip.Render(renderer);

    // The caption comes after the buttons and clips so that neighbouring places do not cover it.
    // kPortalIndex lies outside the range of the locations and needs its own branch.
    if (m_HoveredPlace >= 0 && m_HoveredPlace < kLocationCount)
    {
        const MapLocation& location = m_Locations[m_HoveredPlace];
        DrawCaption(renderer, location.Caption, location.CaptionFrame, location.CaptionText,
                    Point(location.CaptionX, location.CaptionY), 7);
    }
    else if (m_HoveredPlace == kPortalIndex)
    {
        DrawCaption(renderer, m_Portal.Caption, m_Portal.CaptionFrame, m_Portal.CaptionText, m_Portal.CaptionPosition,
                    5);
    }

    DrawImage(renderer, m_Plate, 0, 610);
    DrawImage(renderer, m_JournalPlate, 0, 610);
}

void CMap::DrawCaption(graphics::CRenderer& renderer, MapImage picture, MapImage frame, const std::u16string& text,
                       Point position, int textOffsetY)
{
    DrawImage(renderer, picture, static_cast<float>(position.X), static_cast<float>(position.Y));
    // The frame is larger than the picture and is laid over it, 12 pixels to the left and 27
    // above. Both are drawn even if the font is not found.
    DrawImage(renderer, frame, static_cast<float>(position.X - 12), static_cast<float>(position.Y - 27));
    // The captions' font is looked up as they are drawn.
    if (const graphics::CFont* font = core::CFontManager::Instance().FindFont("font_20"))
    {
        const Color none(0, 0, 0, 0);
        renderer.DrawTextStr(font, text, Rect(position.X + 20, position.Y + textOffsetY, 280, 100), kCaptionFlags, 0,
                             kWhite, none, none, none, -1, -1);
    }
}

Rect CMap::GetButtonArea(const MapLocation& location) const
{
    return ImageArea(location.Button, location.X, location.Y);
}

Rect CMap::GetPictureArea(const MapLevelPicture& picture) const
{
    // The "off" image gives the size in every state, so the area does not change under the pointer
    // as the picture changes its look.
    return ImageArea(picture.Off, picture.Position.X, picture.Position.Y);
}

bool CMap::IsOnCloseButton(Point point) const
{
    if (!m_CloseButton)
        return false;
    // The image holds four frames side by side, so the button is a quarter of its width.
    const Rect area(static_cast<int>(m_ClosePosition.X), static_cast<int>(m_ClosePosition.Y),
                    m_CloseButton->GetWidth() / kCloseFrames, m_CloseButton->GetHeight());
    return Contains(area, point);
}

bool CMap::OnMouseMove(Point point)
{
    if (!m_Visible)
        return false;
    // An entry that is already hovered is kept and the search skipped, so where two areas overlap
    // the first one found stays until the pointer leaves it.
    for (int index = 0; index < kLocationCount && m_HoveredPlace == -1; ++index)
    {
        if (m_Locations[index].State != 0 && Contains(GetButtonArea(m_Locations[index]), point))
            m_HoveredPlace = index;
    }
    if (m_HoveredPlace == -1 && m_Portal.State != 0 && Contains(m_Portal.HitArea, point))
        m_HoveredPlace = kPortalIndex;

    for (int index = 0; index < kPictureCount && m_HoveredPicture == -1; ++index)
    {
        MapLevelPicture& picture = m_Pictures[index];
        if (Contains(GetPictureArea(picture), point))
        {
            m_HoveredPicture = index;
            // State 3 overwrites 1 or 2; the Current flag is what remembers which of them to
            // restore. A closed picture is recorded as hovered but keeps state 0.
            if (picture.State != 0)
                picture.State = 3;
        }
    }

    // Leaving is tested after entering. A jump straight from one place to another clears the old
    // one on this move, and the new one is found on the next.
    if (m_HoveredPlace >= 0 && m_HoveredPlace < kLocationCount &&
        !Contains(GetButtonArea(m_Locations[m_HoveredPlace]), point))
        m_HoveredPlace = -1;
    else if (m_HoveredPlace == kPortalIndex && !Contains(m_Portal.HitArea, point))
        m_HoveredPlace = -1;
    if (m_HoveredPicture != -1 && !Contains(GetPictureArea(m_Pictures[m_HoveredPicture]), point))
    {
        MapLevelPicture& picture = m_Pictures[m_HoveredPicture];
        // Gives back the state from before the hover: 2 for the current picture, 1 for another.
        if (picture.State != 0)
            picture.State = picture.Current ? 2 : 1;
        m_HoveredPicture = -1;
    }
    m_CloseFrame = IsOnCloseButton(point) ? 1 : 0;
    // A visible map takes every move, so nothing beneath it reacts.
    return true;
}

bool CMap::OnClick(Point point)
{
    if (!m_Visible)
        return false;
    if (IsOnCloseButton(point))
    {
        Close();
        return true;
    }
    // Uses the place found by the last pointer move, not the click point. A closed place is never
    // recorded as hovered, so its state needs no test here.
    if (m_HoveredPlace != -1)
    {
        const bool portal = m_HoveredPlace == kPortalIndex;
        // Copied before the states change and Travel clears the hover index, so the name does not
        // depend on the map's own data while the scene is opened.
        const std::string scene(portal ? std::string_view(kPortalScene) : m_Locations[m_HoveredPlace].Scene.GetView());
        // Has to come before the new mark, because it lowers each open entry to 1, the new one
        // included.
        ResetCurrent(true);
        (portal ? m_Portal.State : m_Locations[m_HoveredPlace].State) = 2;
        Travel(scene);
        return true;
    }
    if (m_HoveredPicture != -1 && m_Pictures[m_HoveredPicture].State != 0)
    {
        MapLevelPicture& picture = m_Pictures[m_HoveredPicture];
        // The click is used up, but a picture that has been won cannot be entered again.
        if (picture.Won)
            return true;
        const std::string scene(picture.Scene.GetView());
        ResetCurrent(true);
        MarkCurrent(scene);
        Travel(scene);
    }
    return true;
}

void CMap::Travel(std::string_view sceneName)
{
    // Cleared so that the map does not open next time with the caption of the place just left.
    m_HoveredPlace = -1;
    m_HoveredPicture = -1;
    // The map's screen state is taken off first because it lies above the notepad's.
    Close();
    // The notepad under the map closes properly, which takes its screen state off too.
    m_Owner.CloseNotepad();
    m_Owner.OpenSceneByName(sceneName);
}

bool CMap::MarkCurrent(std::string_view sceneName)
{
    // Pictures are searched before places and the first match ends the search. The previous mark
    // is not removed here, so ResetCurrent has to run first. False means that no picture or place
    // has this name, which is also the answer for the portal's scene.
    for (MapLevelPicture& picture : m_Pictures)
    {
        if (picture.Scene.GetView() == sceneName)
        {
            picture.State = 2;
            picture.Current = true;
            picture.Visited = true;
            return true;
        }
    }
    for (MapLocation& location : m_Locations)
    {
        if (location.Scene.GetView() == sceneName)
        {
            location.State = 2;
            location.Current = true;
            location.Visited = true;
            return true;
        }
    }
    return false;
}

void CMap::ResetCurrent(bool reset)
{
    // With false the call does nothing.
    if (!reset)
        return;
    for (MapLevelPicture& picture : m_Pictures)
    {
        // Closed entries stay closed. State 3 falls to 1 as well, while Visited and Won are kept.
        if (picture.State != 0)
        {
            picture.State = 1;
            picture.Current = false;
        }
    }
    for (MapLocation& location : m_Locations)
    {
        if (location.State != 0)
        {
            location.State = 1;
            location.Current = false;
        }
    }
    if (m_Portal.State != 0)
    {
        m_Portal.State = 1;
        m_Portal.Current = false;
    }
}

void CMap::SetPictureWon(int index)
{
    // An index outside the row is ignored.
    if (index >= 0 && index < kPictureCount)
        m_Pictures[index].Won = true;
}

void CMap::SetWorkshopScene(std::string_view sceneName)
{
    // From now on the workshop button leads to this scene, and lookups by name find the workshop
    // under it alone. SaveState does not write the name, so it has to be set again after a load.
    m_Locations[kWorkshopLocation].Scene.Assign(sceneName);
}

void CMap::RevealAll()
{
    for (MapLevelPicture& picture : m_Pictures)
    {
        // Just the closed entries are raised, so the current picture or place keeps its mark.
        if (picture.State == 0)
        {
            picture.State = 1;
            picture.Current = false;
        }
    }
    for (MapLocation& location : m_Locations)
    {
        if (location.State == 0)
            location.State = 1;
    }
    m_Portal.State = 1;
}

void CMap::MakeLocationAvailable(std::string_view sceneName)
{
    // The portal is compared first because it is not part of the location array. A name that
    // matches nothing changes nothing.
    if (m_Portal.Scene.GetView() == sceneName)
    {
        m_Portal.State = 1;
        return;
    }
    for (MapLocation& location : m_Locations)
    {
        if (location.Scene.GetView() == sceneName)
        {
            location.State = 1;
            return;
        }
    }
}

void CMap::MakePictureAvailable(std::string_view sceneName)
{
    for (MapLevelPicture& picture : m_Pictures)
    {
        // Sets the state alone; Visited, Current and Won stay as they were.
        if (picture.Scene.GetView() == sceneName)
        {
            picture.State = 1;
            return;
        }
    }
}

void CMap::SaveState(qe::CBinaryWriter& writer) const
{
    // The record has no names, counts or version, so LoadState must read the same fields in the
    // same order: places, pictures, portal. A new row or field shifts everything after it.
    for (const MapLocation& location : m_Locations)
    {
        writer.WriteBool(location.Visited);
        writer.WriteBool(location.Current);
        writer.WriteInt(location.State);
    }
    for (const MapLevelPicture& picture : m_Pictures)
    {
        writer.WriteBool(picture.Visited);
        writer.WriteBool(picture.Current);
        writer.WriteBool(picture.Won);
        writer.WriteInt(picture.State);
    }
    writer.WriteBool(m_Portal.Current);
    writer.WriteInt(m_Portal.State);
}

bool CMap::LoadState(qe::CBinaryReader& reader)
{
    const auto readState = [&reader](int32_t& state, int32_t last) {
        // The number is read before it is judged, so a bad value is skipped without losing the
        // position in the stream, and the entry keeps the state it had.
        const int32_t value = reader.ReadInt();
        if (value >= 0 && value <= last)
            state = value;
    };
    // Values go straight into the map as they are read. When the result is false, part of the map
    // may already have changed.
    for (MapLocation& location : m_Locations)
    {
        location.Visited = reader.ReadBool();
        location.Current = reader.ReadBool();
        readState(location.State, 2);
    }
    for (MapLevelPicture& picture : m_Pictures)
    {
        picture.Visited = reader.ReadBool();
        picture.Current = reader.ReadBool();
        picture.Won = reader.ReadBool();
        readState(picture.State, 3);
    }
    m_Portal.Current = reader.ReadBool();
    readState(m_Portal.State, 2);
    // Out-of-range states are only ignored, but a record cut short is refused.
    return !reader.HasFailed();
}

} // namespace game
