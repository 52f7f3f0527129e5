/*
 * Turns the current cursor kind into something visible by one of three paths: the system's cursor
 * with an optional icon beside it, an image shown by the graphics device, or an image drawn by the
 * renderer. A pointer move resets the kind, a caller may then choose another, and ApplyCursor
 * picks the path and remembers the sprites that Render draws. The table of kinds and the sprite
 * array share their indices. The remembered sprites point into that array, so replacing the table
 * has to drop them first.
 */
#include "engine/gui/CursorManager.h"

#include "engine/core/ApplicationServices.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/Viewport.h"

namespace nf::gui
{

using core::CApplicationServices;
using graphics::CSprite;

namespace
{

// With the mouse at (100, 50) the icon's rectangle starts at (109, 59), clear of the system
// pointer's tip.
constexpr Point kIconOffset{9, 9};

void DrawSprite(graphics::CRenderer& renderer, const CSprite& sprite, const Point& position)
{
    if (sprite.GetTexture())
        sprite.DrawInRect(renderer, RectF(position.X, position.Y, sprite.GetSize().X, sprite.GetSize().Y));
}

graphics::CDeviceTexture* FindDeviceTexture(std::string_view imageName)
{
    const graphics::CTextureHandle* image = graphics::CTextureManager::Instance().FindTexture(imageName);
    // Null when the image is undeclared or has no texture; ApplyDeviceCursor then reports failure
    // and the pointer is drawn instead.
    return image && image->GetTexture() ? image->GetTexture()->GetDeviceTexture() : nullptr;
}

} // namespace

struct CCursorManager::Sprites
{
    CSprite Pointer;
    CSprite Icon;
};

CCursorManager& CCursorManager::Instance()
{
    // Never deleted, so the destructor does not run when the program exits.
    static auto* instance = new CCursorManager;
    return *instance;
}

CCursorManager::CCursorManager()
{
    LoadCursors();
}

// Defined here because the sprite array's unique_ptr needs the complete Sprites type, which the
// header only declares.
CCursorManager::~CCursorManager() = default;

void CCursorManager::AddCursors(const CursorTable& table)
{
    // New kinds go behind those already present, so existing indices and their loaded sprites stay
    // valid.
    for (const CursorDeclaration& declaration : table.GetEntries())
        m_Kinds.Add(declaration);
    LoadCursors();
}

void CCursorManager::SetCursorTable(const CursorTable& table)
{
    // These point into m_Sprites and would dangle once the array is emptied below.
    m_DrawnPointer = m_DrawnIcon = nullptr;
    // The new table may give the same id another image, so the device must be handed its image
    // again.
    m_DeviceCursor.reset();
    m_Sprites = {};
    m_Kinds = table;
    LoadCursors();
}

void CCursorManager::AddDefaultCursors()
{
    m_Kinds.Add({kCursorPointer, "gui_cursors_pointer", {}, {platform::IDC_ARROW, {}}});
    m_Kinds.Add({kCursorHand, "gui_cursors_hand", {}, {platform::IDC_HAND, {}}});
    m_Kinds.Add({kCursorText, "gui_cursors_text", {}, {platform::IDC_IBEAM, {}}});
    m_Kinds.Add({kCursorHourglass, "gui_cursors_hourglass", {}, {platform::IDC_WAIT, {}}});
}

size_t CCursorManager::LoadCursors()
{
    // An empty table, as at construction or after SetCursorTable with an empty one, gets the four
    // built-in kinds.
    if (m_Kinds.GetCount() == 0)
        AddDefaultCursors();
    for (size_t index = 0; index < m_Kinds.GetCount(); ++index)
        LoadCursor(index);
    return m_Kinds.GetCount();
}

const CursorDeclaration* CCursorManager::FindCursor(int32_t id) const
{
    const std::optional<size_t> index = FindIndex(id);
    return index ? &m_Kinds.GetEntries()[*index] : nullptr;
}

void CCursorManager::ApplyCursor()
{
    const std::optional<size_t> index = FindIndex(m_CurrentKind);
    core::CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    if (m_Frozen || !index || !system)
        return;

    const CursorDeclaration& declaration = m_Kinds.GetEntries()[*index];
    // Loading again here lets an image that was missing earlier appear as soon as its texture can
    // be found.
    const Sprites& sprites = LoadCursor(*index);
    if (!m_DrawnCursors)
    {
        if (m_Hidden)
            system->ShowCursor(false);
        else
            system->SetSystemCursor(declaration.System, true);
        m_DrawnIcon = &sprites;
    }
    else if (m_UseDeviceCursor && ApplyDeviceCursor(declaration))
    {
        // The device shows the image itself; clearing this keeps RenderPointer from drawing a
        // second pointer.
        m_DrawnPointer = nullptr;
    }
    else if (CApplicationServices::Get()->IsActive())
    {
        // The system's cursor is hidden only while the application is active, and the drawn image
        // takes its place.
        system->ShowCursor(false);
        m_DrawnPointer = &sprites;
    }
}

void CCursorManager::SetMousePosition(const Point& position)
{
    // Runs before a widget can ask for its own kind, so a kind nobody renews lasts for one move.
    // Only the variable changes here; the screen follows with ApplyCursor.
    if (!m_Hidden && m_CurrentKind != kCursorHourglass)
        m_CurrentKind = kCursorPointer;
    m_MousePosition = position;

    const core::CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    graphics::CGraphicsDevice* device = graphics::CDirect3D::Instance().GetDevice();
    if (m_UseDeviceCursor && system && device)
    {
        // The device is given screen coordinates, so the logical position passed in cannot be
        // used.
        const Point screen = system->GetCursorPosition();
        device->SetCursorPosition(screen.X, screen.Y);
    }
}

void CCursorManager::SetCustomCursors(bool drawn)
{
    // Forgetting the state makes the next ApplyDeviceCursor set the image anew. Passing the value
    // already in force keeps it.
    if (drawn != m_DrawnCursors)
        m_DeviceCursor.reset();
    m_DrawnCursors = drawn;
}

void CCursorManager::Render(graphics::CRenderer& renderer) const
{
    if (m_DrawnCursors)
        RenderPointer(renderer);
    else if (m_DrawnIcon)
        DrawSprite(renderer, m_DrawnIcon->Icon, m_MousePosition + kIconOffset);
}

/// A missing image is looked for again each time: the player's settings bring this manager to life before the
/// textures are declared.
CCursorManager::Sprites& CCursorManager::LoadCursor(size_t index)
{
    if (!m_Sprites[index])
        m_Sprites[index] = std::make_unique<Sprites>();
    Sprites& sprites = *m_Sprites[index];
    const CursorDeclaration& declaration = m_Kinds.GetEntries()[index];

    if (!sprites.Pointer.GetTexture() && !declaration.PointerImage.IsEmpty())
    {
        sprites.Pointer.SetTextureByName(declaration.PointerImage, true);
        const Vector2 center = Vector2(sprites.Pointer.GetSize()) / 2;
        // The shift by half the size puts the image's centre on the mouse position: a 32 by 32
        // image moves by (-16, -16).
        sprites.Pointer.SetTransform(Matrix3::MakeTranslation(-center.X, -center.Y));
    }
    if (!sprites.Icon.GetTexture() && !declaration.IconImage.IsEmpty())
        sprites.Icon.SetTextureByName(declaration.IconImage, true);
    return sprites;
}

std::optional<size_t> CCursorManager::FindIndex(int32_t id) const
{
    for (size_t index = 0; index < m_Kinds.GetCount(); ++index)
    {
        // With duplicate ids the first entry wins, and later ones are not reached by id.
        if (m_Kinds.GetEntries()[index].Id == id)
            return index;
    }
    return std::nullopt;
}

/// False when the device cannot show this kind.
bool CCursorManager::ApplyDeviceCursor(const CursorDeclaration& declaration)
{
    graphics::CGraphicsDevice* device = graphics::CDirect3D::Instance().GetDevice();
    if (!device)
        return false;

    const DeviceCursorState wanted{declaration.Id, CApplicationServices::Get()->GetScreenMode().Fullscreen};
    // Setting the image is skipped while kind and screen mode are unchanged. An empty state
    // differs from every wanted one, so the first call always sets it.
    if (m_DeviceCursor != wanted)
    {
        graphics::CDeviceTexture* image = FindDeviceTexture(std::string(declaration.PointerImage.GetView()) + "_acc");
        if (!image || device->SetCursorImage(*image, 0, 0) != graphics::RenderResult::Ok)
            return false;
        m_DeviceCursor = wanted;
    }
    // Called even when the image is unchanged, because the hidden switch may have changed since.
    device->ShowCursor(!m_Hidden);
    return true;
}

/// Asks the system where the pointer is now, so that the image does not trail the queue of messages.
void CCursorManager::RenderPointer(graphics::CRenderer& renderer) const
{
    const core::CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    if (!m_DrawnPointer || m_Frozen || m_Hidden || !system)
        return;

    const RectF viewport = renderer.GetViewportRect();
    const Point pixel = system->ScreenToClient(system->GetCursorPosition());
    const Point inside = graphics::ClampToViewport(pixel, viewport);
    // In a window a pointer outside the viewport is not drawn; in full screen it is drawn at the
    // nearest point inside.
    if (inside == pixel || renderer.IsFullscreen())
        DrawSprite(renderer, m_DrawnPointer->Pointer, graphics::PixelToSource(inside, viewport, renderer.GetAspectK()));
}

} // namespace nf::gui
