#pragma once

#include <array>
#include <cstdint>

namespace game
{

/// What the in-game screen shows, and so which of its parts take part.
enum ScreenState : int32_t
{
    Scene = 1,
    /// Like `Scene`, without the tooltip and without input to the replica window.
    SceneNoTooltip = 2,
    Hog = 3,
    Notepad = 4,
    /// Always over `Notepad`.
    Map = 5,
    Credits = 6,
};

/// The screen states on a stack of five, `Scene` at the bottom. No two adjacent entries are equal; the part that
/// pushes a state pops it.
class CScreenStateStack
{
public:
    static constexpr int32_t kCapacity = 5;

    /// Pushes a state other than the current one and returns it. A push on a full stack is refused with a log line;
    /// it still returns the state asked for.
    int32_t Push(int32_t state);
    /// The bottom entry is never popped: that is refused with a log line.
    void Pop();
    int32_t Get() const { return m_Entries[m_Top]; }
    /// Entries in use, at least 1.
    int32_t GetDepth() const { return m_Top + 1; }
    int32_t GetEntry(int32_t index) const { return index >= 0 && index <= m_Top ? m_Entries[index] : 0; }

private:
    std::array<int32_t, kCapacity> m_Entries{Scene};
    int32_t m_Top = 0;
};

} // namespace game
