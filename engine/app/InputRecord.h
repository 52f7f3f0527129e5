#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Geometry.h"
#include "engine/gui/Input.h"

#include <optional>
#include <vector>

namespace nf::core
{

/// The kinds from 8 to 15 can be stored but mean nothing.
enum class InputKind : uint8_t
{
    MouseDown,
    MouseUp,
    MouseMove,
    DoubleClick,
    Wheel,
    KeyDown,
    KeyUp,
    Char,
};

/// One event of an input recording, as it is stored.
struct InputRecord
{
    int32_t Time = 0;             ///< Milliseconds since the recording started.
    uint8_t KindAndModifiers = 0; ///< The kind in the low four bits.
    uint8_t Reserved1 = 0;
    uint16_t Value = 0;     ///< Mouse button, wheel notches, key code or character.
    uint32_t Parameter = 0; ///< The point as two int16, or the parameter word of the key message.
    uint32_t Reserved2 = 0;

    static uint8_t PackKind(InputKind kind, gui::KeyModifiers modifiers);
    static uint32_t PackPoint(const Point& point);

    InputKind GetKind() const;
    gui::KeyModifiers GetModifiers() const;
    Point GetPoint() const;
};

static_assert(sizeof(InputRecord) == 16);

/// The replay file: the record size, the record count, the records.
std::vector<uint8_t> WriteInputRecords(std::span<const InputRecord> records);
/// Nothing when the header is not that of a replay file. A file that is cut off gives the records it holds.
std::optional<std::vector<InputRecord>> ReadInputRecords(ByteSpan file);

} // namespace nf::core
