#pragma once

#include "engine/core/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qe
{
class CLevel;
}

// A saved game taken apart field by field, so that a difference between two of them can be named.
namespace game::test
{

/// One value of a saved game where the file holds it.
struct SavedField
{
    std::string Record; ///< "header", "scene Bedroom", "object Bedroom/Roses_inv", "inventory", "minigame 0 clock" ...
    std::string Field;  ///< "flags", "item 2", "word 3" ...
    uint32_t Offset = 0;
    uint32_t Size = 0;
    std::string Value; ///< As text: a number, a name, flags in hex.
};

struct SavedGameFields
{
    std::vector<SavedField> Fields; ///< In file order, up to and with the CRC.
    /// Why the walk stopped before the CRC; empty when it reached it. The bytes after the last field are then
    /// compared as they are.
    std::string Stopped;
};

/// Walks the file along the saved game's layout: the header, every scene's objects (groups with their children), the
/// scripts' block flags, the in-game screen's seven records, each minigame's record and the CRC. `level` is the
/// running level of the same quest; it names scenes and objects by their guids and tells groups from other objects.
SavedGameFields DecodeSavedGame(nf::ByteSpan file, const qe::CLevel& level);

/// Empty when the two files are equal byte for byte; otherwise the first differing record and field with both values,
/// as one line.
std::string DescribeFirstDifference(std::string_view expected, std::string_view actual, const qe::CLevel& level);

} // namespace game::test
