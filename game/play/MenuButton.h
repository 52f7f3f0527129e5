#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"

#include <string_view>

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace game
{

/// What the menu button tells the game around it.
class IMenuButtonOwner
{
public:
    /// The owner's menu-button operation, given the event name.
    virtual void OnMenuButton(const char* eventName) = 0;

protected:
    ~IMenuButtonOwner() = default;
};

/// The button in the bottom-left corner that opens the in-game menu. It only reports "pressed" to its owner.
class CMenuButton
{
public:
    static constexpr std::string_view kImageName = "windows_button";
    static constexpr std::string_view kClipName = "MenuButton";
    explicit CMenuButton(IMenuButtonOwner& owner);

    /// The first of the image's four frames at the button's position.
    bool HitTest(nf::Point point) const;
    bool OnClick(nf::Point point);
    bool OnMouseMove(nf::Point point);
    void Draw(nf::graphics::CRenderer& renderer);

    int GetHover() const { return m_Hover; }
    const nf::misc::CClip& GetClip() const { return m_Clip; }

private:
    int32_t m_Hover = 0;
    nf::Vector2 m_Position{0, 726};
    const nf::graphics::CTextureHandle* m_Image = nullptr;
    nf::misc::CClip m_Clip;
    IMenuButtonOwner& m_Owner;
};

} // namespace game
