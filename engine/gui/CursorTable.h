#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/SystemIntegration.h"

#include <span>
#include <vector>

namespace nf::gui
{

// The built-in cursor kinds; a game gives its own kinds other ids.
inline constexpr int32_t kCursorPointer = 100;
inline constexpr int32_t kCursorHand = 101;
inline constexpr int32_t kCursorText = 102;
inline constexpr int32_t kCursorHourglass = 103;

/// One cursor kind: how it looks as a drawn cursor, and as a system cursor.
struct CursorDeclaration
{
    int32_t Id = -1;
    Name PointerImage{}; ///< Drawn in place of the system's pointer, centred on the hot spot.
    Name IconImage{};    ///< Drawn beside the system's pointer; may be empty.
    core::SystemCursor System{};
};

/// A list of at most 32 cursor kinds.
class CursorTable
{
public:
    static constexpr size_t kCapacity = 32;

    /// False, with a log line, when the table is full.
    bool Add(const CursorDeclaration& declaration);
    std::span<const CursorDeclaration> GetEntries() const { return m_Entries; }
    size_t GetCount() const { return m_Entries.size(); }

private:
    std::vector<CursorDeclaration> m_Entries;
};

} // namespace nf::gui
