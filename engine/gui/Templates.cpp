/*
 * Looks up templates, sections, names, images and fonts in settings elements, and rounds sizes to
 * whole tiles. GetSection puts the empty group in place of a missing section, so GetSectionItems
 * and ReadInsets need no null check, and a missing section simply has no items. The pointers that
 * the lookups return refer to groups held by the settings, not to copies.
 */
#include "engine/gui/Templates.h"

#include "engine/graphics/FontManager.h"
#include "engine/graphics/Sprite.h"

#include <cmath>

namespace nf::gui
{

namespace
{

/// Beyond this a float no longer holds every whole number, so a length cannot be set to a multiple of a step.
constexpr int64_t kMaxTiledLength = 1 << 24;

/// The length, in whole pixels, at which the part between two borders is a multiple of the step.
int64_t RoundUpToTiles(int32_t length, int32_t imageLength, int32_t step)
{
    // An image 32 long has borders of 32 / 3 = 10, together 20. A length of 50 with a step of 8
    // leaves an inner part of 30, which becomes (30 / 8 + 1) * 8 = 32, so the result is 52.
    const int64_t borders = 2 * (imageLength / 3);
    const int64_t inner = length - borders;
    // A step of zero leaves the axis as it is, and has to be tested first because the remainder
    // would divide by zero.
    if (step == 0 || inner % step == 0)
        return length;
    const int64_t rounded = (inner / step + 1) * step + borders;
    return std::abs(rounded) <= kMaxTiledLength ? rounded : length;
}

} // namespace

const core::CSettingsGroup& GetTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot,
                                        std::string_view kind)
{
    return templatesRoot.GetChildByAttribute(kind, "id", element.GetAttribute(kind));
}

const core::CSettingsGroup* FindSection(const core::CSettingsGroup& element, std::string_view name)
{
    // A named child takes precedence. Otherwise the first child with this element name is taken,
    // passing over those that the element holds as named children.
    if (const core::CSettingsGroup* named = element.FindNamedChild(name))
        return named;
    for (const core::SettingsGroupPtr& child : element.GetChildren())
    {
        if (child->HasName(name) && !element.IsNamedChild(*child))
            return child.get();
    }
    return nullptr;
}

const core::CSettingsGroup& GetSection(const core::CSettingsGroup& element, std::string_view name)
{
    const core::CSettingsGroup* section = FindSection(element, name);
    return section ? *section : core::CSettingsGroup::GetEmpty();
}

std::vector<const core::CSettingsGroup*> GetSectionItems(const core::CSettingsGroup& element, std::string_view section,
                                                         std::string_view item)
{
    std::vector<const core::CSettingsGroup*> items;
    for (const core::SettingsGroupPtr& child : GetSection(element, section).GetChildren())
    {
        if (child->HasName(item))
            items.push_back(child.get());
    }
    return items;
}

MarginsF ReadInsets(const core::CSettingsGroup& element, std::string_view section)
{
    const core::CSettingsGroup& insets = GetSection(element, section);
    return {insets.GetFloat("left"), insets.GetFloat("top"), insets.GetFloat("right"), insets.GetFloat("bottom")};
}

Name ReadName(const core::CSettingsGroup& element, std::string_view attribute)
{
    return Name(element.GetAttribute(attribute));
}

graphics::CSprite ReadSprite(const core::CSettingsGroup& element, std::string_view attribute)
{
    return graphics::CSprite::CreateByName(ReadName(element, attribute));
}

graphics::CFont* ReadFont(const core::CSettingsGroup& element, std::string_view attribute)
{
    const std::string& name = element.GetAttribute(attribute);
    // An empty attribute gives null without asking the font manager.
    return name.empty() ? nullptr : core::CFontManager::Instance().FindFont(name);
}

void ReadTileStep(const core::CSettingsGroup& element, Point& step)
{
    element.ReadInt("tile_step_x", step.X);
    element.ReadInt("tile_step_y", step.Y);
}

std::optional<Vector2> RoundUpToTiles(Vector2 size, Point imageSize, Point step)
{
    const Point whole(size);
    const int64_t width = RoundUpToTiles(whole.X, imageSize.X, step.X);
    const int64_t height = RoundUpToTiles(whole.Y, imageSize.Y, step.Y);
    // No value means that neither side changes. If only one does, the other is returned with it,
    // in whole pixels.
    if (width == whole.X && height == whole.Y)
        return std::nullopt;
    return Vector2(width, height);
}

} // namespace nf::gui
