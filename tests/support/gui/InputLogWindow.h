/*
 * Turns every call that a window receives into one line of text, so that a test can compare the
 * order and the arguments of input. All handlers pass through one private helper, which either
 * counts a broadcast call or appends an entry and then runs the test's callback. They all return
 * false, whatever the input.
 */
#pragma once

#include "engine/gui/BaseWindow.h"

#include <functional>
#include <sstream>
#include <utility>

namespace nf::test
{

/// A window that writes what reaches it into a log: "down 10 20 1 0" is a press at (10, 20) of button 1 without
/// modifiers. Of the broadcast phase, only a count is kept.
class CInputLogWindow : public gui::CBaseWindow
{
public:
    /// Runs after each entry has been written.
    std::function<void()> AfterEach;
    // Keeps growing until the test resets it; Take empties only the log.
    int BroadcastCount = 0;

    /// The entries since the last call.
    std::vector<std::string> Take() { return std::exchange(m_Log, {}); }

    // These four have no broadcast phase, so they are always logged.
    void OnShow() override { Note(false, "show"); }
    bool OnClose() override { return Note(false, "close"); }
    void Update() override { Note(false, "update"); }
    void OnCaptureLost() override { Note(false, "capture lost"); }

    // The character is logged as its number: 'A' without modifiers and with extra 0 gives "char 65
    // 0 0".
    bool OnChar(char16_t character, gui::KeyModifiers modifiers, int32_t extra, bool broadcast) override
    {
        return Note(broadcast, "char", character, modifiers, extra);
    }

    bool OnKeyDown(gui::KeyCode key, gui::KeyModifiers modifiers, int32_t extra, bool broadcast) override
    {
        return Note(broadcast, "key down", key, modifiers, extra);
    }

    bool OnKeyUp(gui::KeyCode key, gui::KeyModifiers modifiers, int32_t extra, bool broadcast) override
    {
        return Note(broadcast, "key up", key, modifiers, extra);
    }

    bool OnMouseMove(const Point& point, gui::KeyModifiers modifiers, bool broadcast) override
    {
        return Note(broadcast, "move", point.X, point.Y, modifiers);
    }

    bool OnMouseDown(const Point& point, gui::MouseButton button, gui::KeyModifiers modifiers, bool broadcast) override
    {
        return Note(broadcast, "down", point.X, point.Y, button, modifiers);
    }

    bool OnMouseUp(const Point& point, gui::MouseButton button, gui::KeyModifiers modifiers, bool broadcast) override
    {
        return Note(broadcast, "up", point.X, point.Y, button, modifiers);
    }

    bool OnMouseDoubleClick(const Point& point, gui::KeyModifiers modifiers, bool broadcast) override
    {
        return Note(broadcast, "double", point.X, point.Y, modifiers);
    }

    // Notches keep their sign: one notch of -1 at (5, 6) gives "wheel 5 6 -1 0".
    bool OnMouseWheel(const Point& point, int notches, gui::KeyModifiers modifiers, bool broadcast) override
    {
        return Note(broadcast, "wheel", point.X, point.Y, notches, modifiers);
    }

private:
    // Values are appended in the order of the arguments, each after a space. The cast to int lets
    // key codes, buttons, characters and coordinates share one format.
    template <typename... Values>
    bool Note(bool broadcast, const char* event, Values... values)
    {
        if (broadcast)
        {
            // Leaves before the log and the callback, so AfterEach does not run for broadcast
            // calls.
            ++BroadcastCount;
            return false;
        }
        std::ostringstream entry;
        entry << event;
        ((entry << ' ' << static_cast<int>(values)), ...);
        m_Log.push_back(entry.str());
        // The entry is already in the log, so the callback can Take it or send further input,
        // whose entries then follow it. The check is needed because calling an empty std::function
        // throws.
        if (AfterEach)
            AfterEach();
        return false;
    }

    std::vector<std::string> m_Log;
};

} // namespace nf::test
