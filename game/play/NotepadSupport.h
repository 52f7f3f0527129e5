#pragma once

#include "engine/core/Color.h"
#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "game/play/NotepadTab.h"

#include <string_view>

// What the journal's pages, the journal and its button share: looking up their images and font, their sounds,
// their drawing and their saved names.
namespace game::notepad
{

inline const nf::Color kWhite(255, 255, 255);

NotepadImage FindImage(std::string_view name);
/// The image, or null after the message box "Error".
NotepadImage FindReported(std::string_view name);
/// The font, or null after the message box "Error".
nf::graphics::CFont* FindReportedFont(std::string_view name);
void PlaySound(const char* id);
/// Whether the point lies on the first of the image's `frames` frames side by side at `position`.
bool IsOnFirstFrame(NotepadImage image, int frames, const nf::Vector2& position, nf::Point point);
/// The image at its natural size; nothing without one.
void DrawImage(nf::graphics::CRenderer& renderer, NotepadImage image, float x, float y);
/// A saved name record read into a name; false for a damaged one.
bool ReadNameRecord(qe::CBinaryReader& reader, nf::Name& name);

} // namespace game::notepad
