#pragma once

#include "engine/core/FixedString.h"

#include <optional>
#include <string_view>

namespace qe
{
class CBinaryReader;
class CBinaryWriter;
} // namespace qe

namespace game
{

// The 96-byte name records of the saved game: the length, the capacity 88, the hash of the text, then the text
// ended by a NUL and zeros after it.

/// Writes the text as a whole name record with its hash computed, so that the bytes never depend on how the name
/// was made. A text longer than 87 characters is cut.
void WriteSavedName(qe::CBinaryWriter& writer, std::string_view text);
/// A record of capacity 88 whose text ends with a NUL at its length and holds none before it, and whose hash is
/// either 0 (not stored, as in older saves) or that of the text. Nothing for any other record, and when the bytes
/// run out (the reader then fails).
std::optional<nf::Name> ReadSavedName(qe::CBinaryReader& reader);

} // namespace game
