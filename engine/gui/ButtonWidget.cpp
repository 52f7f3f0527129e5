/*
 * Builds a push button from an image strip, cut into four stacked looks with a label in front. The
 * state says what the pointer is doing, while a pair of looks says what is drawn, the fade giving
 * the opacity of the shown one over the one under it. Pointer handlers change the state, pick the
 * pair and turn the fade round, and each update turns that into opacities and a label colour. A
 * press is armed on mouse down and reported on release over the button.
 */
#include "engine/gui/ButtonWidget.h"

#include "engine/graphics/TextureAlphaMasks.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/gui/ControlParts.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/Templates.h"

namespace nf::gui
{

namespace
{

constexpr size_t kLookCount = CButtonWidget::kLookCount;
using LookSet = std::bitset<kLookCount>;

/// The button must see the pointer leave, and a release anywhere.
constexpr InputEventMask kButtonEvents = kInputMouseMove | kInputMouseUp | kInputPointEvent11 | kInputPointEvent15;

/// The letter of each look in a "states_mask".
constexpr std::string_view kLookLetters = "nopd";
constexpr std::array<std::string_view, kLookCount> kColorAttributes = {"color_normal", "color_over", "color_pressed",
                                                                       "color_disabled"};

/// A mask that names no look stands for all of them.
LookSet ParseStatesMask(std::string_view mask)
{
    LookSet looks;
    for (size_t look = 0; look < kLookCount; ++look)
        looks[look] = mask.find(kLookLetters[look]) != std::string_view::npos;
    return looks.any() ? looks : looks.set();
}

ImageWidgetPtr CreateLook(const graphics::CSprite& strip, const Rect& texels, Vector2 size)
{
    const auto look = MakeRef<CImageWidget>(strip);
    Resize(*look, size);
    look->SetAnchors(kAnchorAll);
    look->GetSprite().SetSourceRect(texels);
    look->UseNineSlice();
    return look;
}

Color Blend(const Color& from, const Color& to, float share)
{
    // Halfway from 0 to 255 gives 127, as the fraction is cut off. The clamp keeps a channel valid
    // when the share lies outside 0 to 1.
    const auto mix = [share](int a, int b) { return Clamp(Truncate(a + (b - a) * share), 0, 255); };
    return {mix(from.A, to.A), mix(from.R, to.R), mix(from.G, to.G), mix(from.B, to.B)};
}

bool IsOpaqueAt(const graphics::CSprite& sprite, const Point& point)
{
    const graphics::CTextureHandle* image = sprite.GetTexture();
    if (const auto& masks = graphics::CTextureAlphaMasks::Instance(); masks.IsLoaded())
        return masks.IsOpaque(image, point.X, point.Y);

    // Only an empty buffer is filled, so the texture is read back at the first test and not at
    // every mouse move.
    if (graphics::CTexture* texture = image->GetTexture(); texture && texture->GetPixelBuffer().empty())
    {
        texture->CreatePixelBuffer();
        texture->ReadPixels();
    }
    const uint32_t* pixel = image->GetPixelPtrConst(point.X, point.Y, sprite.GetCurrentFrame());
    return pixel && Color(*pixel).A != 0;
}

} // namespace

CButtonWidget::CButtonWidget(const graphics::CSprite& strip, WidgetPtr label, const Name& id, uint32_t layer,
                             InputEventMask eventMask)
    : CWidget(id, layer, eventMask | kButtonEvents), m_Label(std::move(label)), m_LooksInStrip(LookSet().set())
{
    // The size below is taken from the looks that this call creates. It needs m_LooksInStrip to be
    // set already, as that decides how the strip is cut.
    SetImage(strip);
    AddChild(m_Label);
    Resize(*this, Max(m_Label ? m_Label->GetSize() : Vector2(), GetImageSize()));
    ReturnToRest();
}

// Loading.

void CButtonWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "button_template");
    LoadTemplate(look);

    const bool hasLabel = !look.GetAttribute("label_template").empty();
    // The label has to exist before the button is sized, as the preferred size counts it, and it
    // is added only after it has the button's size.
    if (hasLabel)
        LoadLabel(look, templatesRoot, element.GetWideString("text"));
    Resize(*this, GetPreferredSize());
    if (hasLabel)
    {
        Resize(*m_Label, GetSize());
        AddChild(m_Label);
    }

    ReturnToRest();
    // Follows the reset to idle, as this call does nothing when the state already matches: an
    // enabled button keeps the pair of normal and over.
    SetDisabled(element.GetBool("disabled"));
    // Read after the template, so the element's own value wins.
    element.ReadBool("use_alpha", m_UseAlpha);
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CButtonWidget::LoadTemplate(const core::CSettingsGroup& look)
{
    ReadTileStep(look, m_TileStep);
    m_Fade.SetDuration(look.GetFloat("image_fade_time"));
    m_PressSound = ReadName(look, "sound_on_press");
    m_OverSound = ReadName(look, "sound_on_over");
    m_DisabledPressSound = ReadName(look, "sound_on_disabled_press");
    look.ReadBool("use_alpha", m_UseAlpha);
    for (size_t i = 0; i < kLookCount; ++i)
        look.ReadColor(kColorAttributes[i], m_LabelColors[i]);

    m_LooksInStrip = ParseStatesMask(look.GetAttribute("states_mask"));
    SetImage(ReadSprite(look, "image"));
}

void CButtonWidget::LoadLabel(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot,
                              std::u16string_view text)
{
    const auto label = MakeRef<CLabelWidget>();
    label->LoadFromSettings(look, templatesRoot);
    label->SetAnchors(kAnchorAll);
    label->SetText(text);
    label->FitToText(true);

    // The old label leaves the children while m_Label still points to it. The new one is added by
    // the caller.
    DropParts(*this, {m_Label});
    m_Label = label;
}

// Looks and label.

bool CButtonWidget::SetImage(const graphics::CSprite& strip)
{
    if (!strip.GetTexture())
        return false;

    const graphics::ShortRect texels = graphics::CSprite(strip.GetTexture()).GetSourceRect();
    const int32_t frameWidth = texels.Width / GetStateCount();
    int32_t nextFrame = 0;
    for (size_t look = 0; look < kLookCount; ++look)
    {
        // Looks missing from the strip borrow its first frame. With "npd" and frames 100 texels
        // wide, normal starts at 0, pressed at 100 and disabled at 200, while over uses 0 again.
        const int32_t frame = m_LooksInStrip[look] ? nextFrame++ : 0;
        DropParts(*this, {m_Looks[look]});
        m_Looks[look] =
            CreateLook(strip, {texels.X + frame * frameWidth, texels.Y, frameWidth, texels.Height}, GetSize());
    }

    // Each look must lie over the one that it fades into, and the label over them all.
    AddParts(*this, {m_Looks[kLookDisabled], m_Looks[kLookPressed], m_Looks[kLookOver], m_Looks[kLookNormal]});
    MoveChildBefore(m_Label.get(), m_Looks[kLookNormal].get());
    ShowLooks();
    return true;
}

// Changes only what is drawn; m_State is the caller's to set. Giving the same look twice stops the
// fading, as Update then has nothing to do.
void CButtonWidget::SetState(Look shown, Look under)
{
    if (shown >= kLookCount || under >= kLookCount)
        return;
    m_Shown = shown;
    m_Under = under;
    m_Fade.JumpToStart();
    ShowLooks();
    SetLabelColor(m_LabelColors[shown]);
}

void CButtonWidget::ReturnToRest()
{
    m_State = State::Idle;
    SetState(kLookNormal, kLookOver);
    m_Fade.FadeIn();
}

void CButtonWidget::ShowLooks()
{
    if (!HasLooks())
        return;
    for (size_t look = 0; look < kLookCount; ++look)
    {
        // Update may have left a look at opacity 0, so every look is reset before the pair is
        // chosen.
        SetOpacity(*m_Looks[look], 1);
        SetVisible(*m_Looks[look], look == m_Shown || look == m_Under);
    }
}

void CButtonWidget::SetDisabled(bool disabled)
{
    const State target = disabled ? State::Disabled : State::Idle;
    if (m_State == target)
        return;
    m_State = target;
    const Look look = disabled ? kLookDisabled : kLookNormal;
    SetState(look, look);
}

void CButtonWidget::Update()
{
    if (m_Shown == m_Under || !HasLooks())
        return;

    const float opacity = m_Fade.Advance();
    SetOpacity(*m_Looks[m_Shown], opacity);
    // The look beneath stays until it is covered, so the background never shines through.
    SetOpacity(*m_Looks[m_Under], opacity < 1 ? 1 : 0);
    // The label follows the fade: at opacity 0.25 its colour is three quarters of the way to that
    // of the look beneath.
    SetLabelColor(Blend(m_LabelColors[m_Shown], m_LabelColors[m_Under], 1 - opacity));
}

void CButtonWidget::SetStateColor(Look look, const Color& color)
{
    if (look < kLookCount)
        m_LabelColors[look] = color;
}

void CButtonWidget::SetLabelColor(const Color& color)
{
    if (m_Label)
        m_Label->SetColor(color);
}

std::u16string CButtonWidget::GetText() const
{
    const auto* label = dynamic_cast<const CLabelWidget*>(m_Label.get());
    return label ? label->GetText() : std::u16string();
}

void CButtonWidget::SetText(std::u16string_view text)
{
    if (auto* label = dynamic_cast<CLabelWidget*>(m_Label.get()))
        label->SetText(text);
}

// Geometry.

Point CButtonWidget::GetStripSize() const
{
    return HasLooks() ? m_Looks[kLookNormal]->GetSprite().GetSize() : Point();
}

Vector2 CButtonWidget::GetImageSize() const
{
    const Point strip = GetStripSize();
    return Vector2(Point(strip.X / static_cast<int32_t>(kLookCount), strip.Y));
}

void CButtonWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    if (!HasLooks())
        return;
    // The steps count from borders of a third of the whole strip, not of one look: GUI files are measured that way.
    if (const std::optional<Vector2> tiled = RoundUpToTiles({width, height}, GetStripSize(), m_TileStep))
        Resize(*this, *tiled);
}

Vector2 CButtonWidget::GetPreferredSize() const
{
    return Max(m_Label ? m_Label->GetPreferredSize() : Vector2(), GetImageSize());
}

bool CButtonWidget::HitTest(const Point& point) const
{
    if (!CWidget::HitTest(point))
        return false;
    // The normal look is tested whatever look is shown, so the sensitive area does not change with
    // the state.
    return !m_UseAlpha || !HasLooks() || IsOpaqueAt(m_Looks[kLookNormal]->GetSprite(), point);
}

// The pointer.

void CButtonWidget::FireEvent()
{
    PlayGuiSound(m_PressSound);
    SendEvent(kEventPressed);
}

bool CButtonWidget::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseMove(point, modifiers, broadcast);
    if (m_State == State::Disabled)
        return false;

    // The targeted phase comes only after the parent's hit test; a broadcast comes wherever the
    // pointer is, which is how leaving is noticed.
    const bool isOver = !broadcast || HitTest(point);
    isOver ? OnPointerOver() : OnPointerAway();
    return isOver;
}

void CButtonWidget::OnPointerOver()
{
    CCursorManager::Instance().SetCursor(kCursorHand);
    // Fading out uncovers the look beneath, which is over at rest and pressed while held, so it
    // comes before the state test.
    m_Fade.FadeOut();
    // Only the step from idle gets the sound and the event, so further moves stay silent.
    if (m_State != State::Idle)
        return;
    PlayGuiSound(m_OverSound);
    m_State = State::Hovered;
    SendEvent(kEventOvered);
}

void CButtonWidget::OnPointerAway()
{
    // A held button only changes its look here and stays pressed, so dragging back and releasing
    // still counts.
    m_Fade.FadeIn();
    if (m_State != State::Hovered)
        return;
    m_State = State::Idle;
    SendEvent(kEventLostOver);
}

bool CButtonWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseDown(point, button, modifiers, broadcast);
    if (broadcast || m_State == State::Disabled)
        return false;
    m_State = State::Pressed;
    SetState(kLookOver, kLookPressed);
    return true;
}

bool CButtonWidget::OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseDoubleClick(point, modifiers, broadcast);
    // Stands in for the press, so the release that follows fires the button again.
    return OnMouseDown(point, MouseButton::Left, modifiers, broadcast);
}

bool CButtonWidget::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseUp(point, button, modifiers, broadcast);
    const bool hit = HitTest(point);
    if (m_State == State::Disabled)
    {
        if (hit)
            PlayGuiSound(m_DisabledPressSound);
        return false;
    }

    // A release over the button arrives twice. The targeted call finds Pressed, fires and leaves
    // Hovered, so the broadcast that follows does not fire again; a release away from the button
    // comes only as a broadcast and ends in Idle.
    const bool wasPressed = m_State == State::Pressed;
    if (wasPressed)
        SetState(kLookNormal, kLookOver);
    // Stored before FireEvent, so that what an event handler does to the state, such as disabling
    // the button, is not overwritten.
    m_State = hit ? State::Hovered : State::Idle;
    if (wasPressed && hit)
        FireEvent();
    return !broadcast;
}

void CButtonWidget::OnCaptureLost()
{
    CWidget::OnCaptureLost();
    // The press is dropped without an event; a hovered or disabled button stays as it is.
    if (m_State == State::Pressed)
        ReturnToRest();
}

} // namespace nf::gui
