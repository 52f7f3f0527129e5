/*
 * Wraps the texture, font and audio managers for the journal's code, with a reporting variant of
 * the lookups for images that must exist, plus small helpers for hit tests, drawing and saved
 * names. Lookups hand back null on a miss, and the image helpers accept that null.
 */
#include "game/play/NotepadSupport.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "game/play/SavedNames.h"
#include "sound/AudioManager.h"

#include <optional>
#include <string>

namespace game::notepad
{

using namespace nf;

NotepadImage FindImage(std::string_view name)
{
    return graphics::CTextureManager::Instance().FindTexture(name);
}

NotepadImage FindReported(std::string_view name)
{
    NotepadImage image = FindImage(name);
    if (!image)
        core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", std::string(name).c_str());
    return image;
}

graphics::CFont* FindReportedFont(std::string_view name)
{
    graphics::CFont* font = core::CFontManager::Instance().FindFont(name);
    if (!font)
        core::ShowMessageBoxFormat("Error", "Can't load font '%s'.", std::string(name).c_str());
    return font;
}

// The id is looked up within the group "sound".
void PlaySound(const char* id)
{
    sound::CAudioManager::Instance().PlayInGroup(Name(id), Name("sound"));
}

bool IsOnFirstFrame(NotepadImage image, int frames, const Vector2& position, Point point)
{
    if (!image)
        return false;
    // The image's width covers all frames, so it is divided: 200 pixels with 4 frames give an area
    // 50 wide. `frames` must not be 0.
    const Rect area(static_cast<int>(position.X), static_cast<int>(position.Y), image->GetWidth() / frames,
                    image->GetHeight());
    return area.Contains(point.X, point.Y);
}

void DrawImage(graphics::CRenderer& renderer, NotepadImage image, float x, float y)
{
    if (image)
        renderer.DrawFrameAt(image, x, y, 0, kWhite);
}

/// A saved name record read into a name; false for a damaged one.
bool ReadNameRecord(qe::CBinaryReader& reader, Name& name)
{
    // The caller's name is written only after a good read, so a damaged record leaves it as it
    // was.
    std::optional<Name> saved = ReadSavedName(reader);
    if (!saved)
        return false;
    name = *saved;
    return true;
}

} // namespace game::notepad
