#pragma once

#include "engine/core/Geometry.h"
#include "engine/gui/CursorTable.h"

#include <array>
#include <memory>
#include <optional>

namespace nf::graphics
{
class CRenderer;
}

namespace nf::gui
{

/// Decides what the mouse pointer looks like, and whether pointer input is let through. Main thread only.
///
/// Every pointer move falls back to the plain pointer; a widget that wants another kind asks for it again while the
/// move is delivered.
class CCursorManager
{
public:
    static CCursorManager& Instance();

    // Kinds. The built-in ones always come first.

    void AddCursors(const CursorTable& table);
    void SetCursorTable(const CursorTable& table);
    void AddDefaultCursors();
    /// Looks up the images that the kinds still lack. Returns the number of kinds.
    size_t LoadCursors();
    const CursorDeclaration* FindCursor(int32_t id) const;

    // The current kind.

    /// Shows from the next `ApplyCursor`.
    void SetCursor(int32_t id) { m_CurrentKind = id; }
    int32_t GetCursor() const { return m_CurrentKind; }
    /// Puts the current kind on the screen; an unknown kind leaves the previous one there.
    void ApplyCursor();
    void OnSetCursor() { ApplyCursor(); }

    /// In logical coordinates. Returns to the plain pointer unless the cursor is hidden or shows the hourglass.
    void SetMousePosition(const Point& position);
    const Point& GetMousePosition() const { return m_MousePosition; }

    // Switches.

    /// Drawn pointer images instead of the system's cursors.
    void SetCustomCursors(bool drawn);
    bool GetCustomCursors() const { return m_DrawnCursors; }
    /// Has the graphics device show those drawn cursors that have an image "<pointer image>_acc", so that they move
    /// independently of the frame rate.
    void SetDeviceCursor(bool on) { m_UseDeviceCursor = on; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsHidden() const { return m_Hidden; }
    /// While frozen, `ApplyCursor` does nothing.
    void SetFrozen(bool frozen) { m_Frozen = frozen; }
    /// While blocked, the window manager drops all pointer input.
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }

    /// Draws the pointer image, or the icon beside the system's pointer; the last thing of a frame.
    void Render(graphics::CRenderer& renderer) const;

private:
    struct Sprites;

    /// What the device's cursor image was set for; a change of screen mode loses the image.
    struct DeviceCursorState
    {
        int32_t Kind;
        bool Fullscreen;

        bool operator==(const DeviceCursorState&) const = default;
    };

    CCursorManager();
    ~CCursorManager();

    Sprites& LoadCursor(size_t index);
    std::optional<size_t> FindIndex(int32_t id) const;
    bool ApplyDeviceCursor(const CursorDeclaration& declaration);
    void RenderPointer(graphics::CRenderer& renderer) const;

    CursorTable m_Kinds;
    std::array<std::unique_ptr<Sprites>, CursorTable::kCapacity> m_Sprites; ///< In the table's order.
    int32_t m_CurrentKind = kCursorPointer;
    const Sprites* m_DrawnPointer = nullptr;
    const Sprites* m_DrawnIcon = nullptr;
    Point m_MousePosition;
    bool m_Hidden = false;
    bool m_InputBlocked = false;
    bool m_Frozen = false;
    bool m_DrawnCursors = false;
    bool m_UseDeviceCursor = false;
    std::optional<DeviceCursorState> m_DeviceCursor;
};

} // namespace nf::gui
