#pragma once

#include "engine/app/InputRecord.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text form of a "replay" file: one event per line, as the delay in ms since the previous event, the kind and its
// arguments, then any of the modifiers "shift", "ctrl" and "alt". A "#" that begins a word begins a comment.
//
//     # type a name, then press Enter with the pointer on the button
//     500 move 512 400
//     16  char A
//     16  char U+0020             # a character that is blank or "#" goes by its code
//     16  keydown Enter
//     0   keyup Enter
//     100 down 512 400            # left by default; "right" or "middle" after the point
//     50  up 512 400
//     0   frame 1                 # a mark: playback skips it, the runner reads it
//
// Kinds: down X Y [BUTTON], up X Y [BUTTON], move X Y, double X Y, wheel X Y NOTCHES, keydown KEY [PARAMETER],
// keyup KEY [PARAMETER], char CHARACTER [PARAMETER], and the marks frame [NUMBER] and save [NUMBER]. A key is a letter
// or digit, a name (Enter, Escape, F1 ...) or "code:N". "raw BYTE VALUE PARAMETER" stores any record as it is, BYTE
// being the kind plus 16 times the modifiers.
namespace nf::tools
{

/// The kinds of record that playback skips and that mark a moment for the one who plays the recording.
enum class ReplayMark : uint8_t
{
    Frame = 8, ///< Read the frame now.
    Save = 9,  ///< Copy the saved game now.
};

/// The mark a record is, if it is one.
std::optional<ReplayMark> GetReplayMark(const core::InputRecord& record);

/// The records of a script in its order, whose times are the sums of the delays. Nothing when a line is wrong; then
/// `error` says which line and why ("line 3: ...").
std::optional<std::vector<core::InputRecord>> CompileReplayScript(std::string_view script, std::string& error);

/// A script that compiles into the same records, one line per record, without comments.
std::string PrintReplayScript(std::span<const core::InputRecord> records);

} // namespace nf::tools
