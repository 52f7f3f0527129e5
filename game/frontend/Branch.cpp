/*
 * Shows logo images in turn as a splash widget driven by Update. The constructor loads the usable
 * files into a queue, in an order that their MD5 digests decide, and the front entry is the logo
 * on screen. Update derives the image's alpha from the time since that logo appeared and drops the
 * entry once its duration is over; a mouse press drops it early. When the queue is empty, the next
 * Update or acting press sets the finished flag, after which Render draws nothing.
 */
#include "game/frontend/Branch.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/ImageFile.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GameSettings.h"
#include "platform/system/Md5.h"

#include <algorithm>
#include <cmath>

namespace game
{

using namespace nf;

namespace
{

/// The MD5 digest of the logo that is shown first: the sample's "branch/logo2.jpg".
constexpr std::string_view kRecognisedDigest = "40a3360140f32f2f39dc07ddf4c9b774";

// Writes the high half of each byte first and keeps leading zeros, so 0x07 becomes "07". The
// letters must be lower case because the caller compares the text exactly.
std::string ToLowerHex(const platform::Md5Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : digest)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

float Now()
{
    return static_cast<float>(core::CTimeManager::Instance().GetTime());
}

} // namespace

int FindLogoByDigest()
{
    for (size_t index = 0; index < kLogoFiles.size(); ++index)
    {
        platform::Md5Digest digest{};
        // A file whose digest cannot be computed is passed over, and the first match wins; a match
        // at index 2 returns 3.
        if (platform::ComputeFileMd5(std::string(kLogoFiles[index]), digest) && ToLowerHex(digest) == kRecognisedDigest)
            return static_cast<int>(index) + 1;
    }
    return -1;
}

std::array<std::string_view, 5> GetLogoOrder(int recognised)
{
    // Rotating only the first `recognised` entries leaves the tail in place: 3 gives logo3, logo1,
    // logo2, logo4, logo5, while -1, 1 and 5 change nothing.
    std::array<std::string_view, 5> order = kLogoFiles;
    // logo2, logo3 or logo4 moves to the front; the others keep their order behind it.
    if (recognised >= 2 && recognised <= 4)
        std::rotate(order.begin(), order.begin() + (recognised - 1), order.begin() + recognised);
    return order;
}

CBranch::CBranch() : CWidget(Name("branch"), 0, gui::kInputMouseDown), m_Image(MakeRef<gui::CImageWidget>())
{
    AddChild(m_Image);
    for (const std::string_view path : GetLogoOrder(FindLogoByDigest()))
        AddLogo(path);
    // When no logo could be queued this shows nothing, and the first Update finishes the splash.
    ShowNextLogo();
}

CBranch::~CBranch() = default;

// Appends one logo to the queue; a failure at any step leaves the queue as it was, so that logo is
// simply not shown.
void CBranch::AddLogo(std::string_view path)
{
    uint32_t width = 0;
    uint32_t height = 0;
    if (!misc::imagelib::ReadImageFileInfo(path, width, height) || width <= 2 || height <= 2)
        return;
    graphics::CTexture* texture = graphics::CTextureManager::Instance().CreateTexture(width, height);
    if (!texture)
        return;
    texture->MarkEvictable();
    misc::imagelib::ImageBuffer image;
    // The texture was created with the size read beforehand, so pixels of any other size must not
    // be uploaded into it.
    if (!misc::imagelib::DecodeImageFile(path, image) || image.Width != width || image.Height != height)
        return;
    texture->Upload(image.Pixels);

    // The entry joins the list before it is filled, so that the handle address given to the sprite
    // is already the final one.
    LogoEntry& entry = m_Queue.emplace_back();
    entry.Texture = texture;
    entry.Handle = graphics::CTextureHandle::FromTexture(texture);
    entry.Sprite = graphics::CSprite(&entry.Handle);
}

void CBranch::ShowNextLogo()
{
    while (!m_Queue.empty())
    {
        const LogoEntry& entry = m_Queue.front();
        m_Image->SetImage(entry.Sprite);
        // The first component is alpha: the logo starts invisible and Update raises it.
        m_Image->SetColor(Color(0, 255, 255, 255));
        const graphics::CTextureHandle* handle = entry.Sprite.GetTexture();
        const graphics::CTexture* texture = handle ? handle->GetTexture() : nullptr;
        if (texture && texture->GetWidth() > 2)
        {
            const float width = texture->GetWidth();
            const float height = texture->GetHeight();
            m_Image->SetSize(width, height);
            m_Image->SetPosition((kScreenWidth - width) / 2, (kScreenHeight - height) / 2);
            // Each logo's time counts from its own appearance, so an early skip does not shorten
            // the next one.
            m_StartTime = Now();
            return;
        }
        DropFront();
    }
}

void CBranch::DropFront()
{
    // The image child's sprite points at the entry's handle.
    m_Image->SetImage(graphics::CSprite());
    m_Queue.pop_front();
}

void CBranch::SkipLogo()
{
    if (m_Queue.empty())
        return Finish();
    DropFront();
    ShowNextLogo();
}

void CBranch::Finish()
{
    m_Image->SetColor(Color(0, 0, 0, 0));
    m_Finished = true;
}

void CBranch::Update()
{
    CWidget::Update();
    if (m_Finished)
        return;
    if (m_Queue.empty())
        return Finish();

    const LogoEntry& entry = m_Queue.front();
    const float time = Now() - m_StartTime;
    const float duration = static_cast<float>(entry.Duration);
    const float fade = static_cast<float>(entry.Fade);
    float alpha = 255;
    if (time >= duration)
    {
        // This destroys `entry`, so nothing may read it afterwards. If it was the last logo, the
        // next Update finishes.
        DropFront();
        return ShowNextLogo();
    }
    // With a duration of 4000 and a fade of 1000, time 250 gives 63.75, rounded to 64, and time
    // 3500 gives 127.5, rounded to 128.
    if (time < fade)
        alpha = time * 255 / fade;
    else if (time > duration - fade)
        alpha = 255 - (time - (duration - fade)) * 255 / fade;
    const auto rounded = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 255.0f)));
    m_Image->SetColor(Color(rounded, 255, 255, 255));
}

void CBranch::Render(graphics::CRenderer& renderer)
{
    if (m_Finished)
        return;
    renderer.SetColor(Color(255, 255, 255, 255));
    // The opaque black must be drawn before the base class renders, or it would cover the logo.
    renderer.DrawQuad(Quad(RectF(0, 0, GetSize().X, GetSize().Y)), Color(255, 0, 0, 0));
    CWidget::Render(renderer);
}

void CBranch::SetParent(gui::CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    if (!parent)
        return;
    SetPosition(0, 0);
    SetSize(parent->GetSize().X, parent->GetSize().Y);
}

bool CBranch::OnMouseDown(const Point& point, gui::MouseButton button, gui::KeyModifiers modifiers, bool broadcast)
{
    if (CWidget::OnMouseDown(point, button, modifiers, broadcast))
        return true;
    // The toggle starts at -1, so the first press of a pair skips and the second only flips it
    // back. Presses that the base class handles leave it alone.
    if (m_ClickToggle < 0)
        SkipLogo();
    m_ClickToggle = -m_ClickToggle;
    return true;
}

bool CBranch::OnMouseMove(const Point&, gui::KeyModifiers, bool)
{
    return true;
}

bool CBranch::OnMouseUp(const Point&, gui::MouseButton, gui::KeyModifiers, bool)
{
    return true;
}

bool CBranch::OnMouseDoubleClick(const Point&, gui::KeyModifiers, bool)
{
    return true;
}

} // namespace game
