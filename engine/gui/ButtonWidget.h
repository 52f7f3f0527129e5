#pragma once

#include "engine/gui/Fade.h"
#include "engine/gui/ImageWidget.h"

#include <array>
#include <bitset>
#include <string>
#include <string_view>

namespace nf::gui
{

/// A push button: four looks cut from one image strip, a cross-fade between them, and an optional label.
///
/// It sends "overed", "lost_over" and "pressed".
class CButtonWidget : public CWidget
{
public:
    enum class State : int32_t
    {
        Idle,
        Hovered,
        Pressed,
        Disabled,
    };

    /// In the order in which the strip holds them.
    enum Look : uint32_t
    {
        kLookNormal,
        kLookOver,
        kLookPressed,
        kLookDisabled,
    };
    static constexpr size_t kLookCount = 4;

    /// The button is as large as its label, and at least as large as a quarter of the strip.
    explicit CButtonWidget(const graphics::CSprite& strip = graphics::CSprite(), WidgetPtr label = nullptr,
                           const Name& id = {}, uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    State GetState() const { return m_State; }
    /// A disabled button still takes pointer events, to answer a click with its own sound; the widget's disabled flag
    /// is a separate matter.
    void SetDisabled(bool disabled);

    /// Cuts the looks from a horizontal strip. False, changing nothing, when the sprite has no image.
    bool SetImage(const graphics::CSprite& strip);
    /// How many looks the strip holds, and which; the others show its first frame.
    int32_t GetStateCount() const { return static_cast<int32_t>(m_LooksInStrip.count()); }
    bool HasState(Look look) const { return look < kLookCount && m_LooksInStrip[look]; }
    /// Restarts the cross-fade with `shown` lying over `under`.
    void SetState(Look shown, Look under);
    /// The colour of the label in a look.
    void SetStateColor(Look look, const Color& color);

    /// Without a label there is no text.
    std::u16string GetText() const;
    void SetText(std::u16string_view text);

    /// Plays the press sound and sends "pressed".
    virtual void FireEvent();

    /// Takes its looks, label and sounds from the <button_template> that the element names.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    /// Grows to the template's tile steps.
    void SetSize(float width, float height) override;
    Vector2 GetPreferredSize() const override;
    /// With "use_alpha" the transparent pixels of the image are no part of the button.
    bool HitTest(const Point& point) const override;
    void Update() override;

    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    void OnCaptureLost() override;

private:
    void LoadTemplate(const core::CSettingsGroup& look);
    void LoadLabel(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot,
                   std::u16string_view text);

    bool HasLooks() const { return m_Looks[kLookNormal] != nullptr; }
    Point GetStripSize() const;
    /// The room that the strip asks for: a quarter of it, however many looks it holds.
    Vector2 GetImageSize() const;
    void ReturnToRest();
    void ShowLooks();
    void SetLabelColor(const Color& color);

    void OnPointerOver();
    void OnPointerAway();

    State m_State = State::Idle;
    std::array<ImageWidgetPtr, kLookCount> m_Looks; ///< All of them, or none.
    WidgetPtr m_Label;
    std::array<Color, kLookCount> m_LabelColors;
    CFade m_Fade; ///< Of the shown look; it is faded out while the pointer is over the button.
    Look m_Shown = kLookNormal;
    Look m_Under = kLookOver;
    Name m_PressSound;
    Name m_OverSound;
    Name m_DisabledPressSound;
    std::bitset<kLookCount> m_LooksInStrip;
    Point m_TileStep;
    bool m_UseAlpha = false;
};

using ButtonWidgetPtr = boost::intrusive_ptr<CButtonWidget>;

} // namespace nf::gui
