/*
 * Plays a cutscene as a queue of videos, where the current index tells both the position and
 * whether anything plays. Play fills the queue from the settings document and calls Next, which
 * closes the current video and opens the following one. Update at a video's end and a click on the
 * caption call Next again, and when it returns false they call Stop. Play mutes the music group
 * and Stop restores it, so a queue that has run out must end in Stop.
 */
#include "game/play/CutscenePlayer.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextFlags.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/CursorTable.h"
#include "engine/video/WebMVideo.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ProfileManager.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

constexpr char kChannel[] = "game";
const nf::Name kMusicGroup("music");
constexpr nf::Vector2 kSubtitlesPosition(512, 384);
constexpr nf::Color kHoveredCaption(255, 230, 115, 60);

/// The game's videos: WebM files without alpha.
class CWebMCutsceneVideo final : public ICutsceneVideo
{
public:
    bool Open(const char* path) override { return m_Video.Open(path); }
    void Close() override { m_Video.Close(); }
    void Update() override { m_Video.Update(); }
    // Time and duration are both zero while no video is open, which the player's Update takes as a
    // video that has reached its end.
    uint32_t GetTime() const override { return m_Video.IsOpen() ? m_Video.GetTime() : 0; }
    uint32_t GetDuration() const override { return m_Video.IsOpen() ? m_Video.GetDuration() : 0; }
    void Render(nf::graphics::CRenderer& renderer, float x, float y, float width, float height,
                const nf::Color& color) override
    {
        m_Video.Render(renderer, x, y, width, height, color);
    }

private:
    nf::graphics::CWebMOpaqueVideo m_Video;
};

float GetProfileMusicVolume()
{
    // Without a profile manager the music goes to full volume.
    const CProfileManager* profiles = CProfileManager::Instance();
    return profiles ? static_cast<float>(profiles->GetMusicVolume()) : nf::sound::kFullVolume;
}

} // namespace

CCutscenePlayer::CCutscenePlayer(IBubbleHelp& bubble, std::unique_ptr<ICutsceneVideo> video)
    : m_Bubble(bubble), m_CaptionText(nf::graphics::CStringTable::Instance().GetString(kCaptionString)),
      m_CaptionFont(nf::core::CFontManager::Instance().FindFont(kCaptionFont)),
      m_Video(video ? std::move(video) : std::make_unique<CWebMCutsceneVideo>())
{
    if (!m_CaptionFont)
        nf::core::ShowMessageBoxFormat("Error", "Font '%s' is nott found.", kCaptionFont);
    m_Document.LoadXml(std::string_view(kDocumentPath));
    if (m_CaptionFont)
    {
        const int32_t width = m_CaptionFont->GetTextWidth(m_CaptionText);
        const int32_t height = m_CaptionFont->GetPixHeight();
        // The right edge lies 30 from the screen's right side, and the top is one text height plus
        // 15 down: a caption 20 high starts at y = 35.
        m_CaptionRect = nf::Rect(kScreenWidth - width - 30, height + 15, width, height);
    }
    // Nothing plays yet, but this also sets the music group to the profile's volume.
    Stop();
}

CCutscenePlayer::~CCutscenePlayer()
{
    StopSound();
    m_Video->Close();
}

void CCutscenePlayer::Play(std::string_view id)
{
    // A cutscene that is cut short gives the music back; the new one takes it again.
    if (IsPlaying())
        Stop();
    // Must come after the Stop above, which turns the music up. From here on, each failure has to
    // call Stop, or the music would stay muted.
    nf::sound::CAudioManager::Instance().SetGroupVolume(kMusicGroup, 0);
    m_Bubble.Close();

    // A string view need not end in a null character, which the %s in the messages needs.
    const std::string name(id);
    const nf::core::CSettingsGroup* root = m_Document.FindFirstChild();
    const nf::core::CSettingsGroup* cutscene = root ? root->FindChildByAttribute("cutscene", "id", id) : nullptr;
    if (!cutscene)
    {
        nf::core::ShowMessageBoxFormat("Error", "Can't find '%s' cutscene in properties/cutscenes.xml.", name.c_str());
        Stop();
        return;
    }

    // The index is -1 here, so IsPlaying stays false while the queue is filled.
    m_Count = 0;
    int skipped = 0;
    for (const nf::core::CSettingsGroup* child = cutscene->FindFirstChild(); child; child = child->FindNextSibling())
    {
        if (child->GetName() != "video")
            continue;
        // Goes on counting past the limit for the warning: of 9 videos the first 7 are kept and 2
        // are reported.
        if (m_Count == kMaxEntries)
        {
            ++skipped;
            continue;
        }
        Entry& entry = m_Entries[m_Count++];
        entry.Path = child->GetAttribute("path");
        entry.Sound = child->GetAttribute("sound");
        entry.Subtitles = child->GetAttribute("subtitles");
        entry.EnableSkip = child->GetBool("enable_skip");
    }
    if (skipped > 0)
        nf::core::LogWarning(kChannel, "Cutscene '%s' has %d videos more than the %d that are played", name.c_str(),
                             skipped, kMaxEntries);
    if (m_Count == 0)
    {
        nf::core::ShowMessageBoxFormat(
            "Error", "Cutscene '%s' contains no video definitions. See properties\\cutscenes.xml.", name.c_str());
        Stop();
        return;
    }

    // Next advances before it opens, so it has to start from -1 to reach entry 0.
    m_Current = -1;
    if (!Next())
        Stop();
    m_CaptionHovered = false;
}

bool CCutscenePlayer::Next()
{
    if (IsPlaying())
    {
        m_Video->Close();
        StopSound();
    }
    ++m_Current;
    // The index now equals the count, so IsPlaying is false and the Stop that follows does not
    // close the video a second time.
    if (m_Current >= m_Count)
        return false;

    const Entry& entry = m_Entries[m_Current];
    // Opening takes long; the next frame's time step is not to include it.
    nf::core::CTimeManager& time = nf::core::CTimeManager::Instance();
    time.Pause(true);
    const bool opened = m_Video->Open(entry.Path.c_str());
    time.Pause(false);
    // Taken after opening, so that Update can tell whether a new frame has begun since.
    m_OpenedAt = nf::core::g_FrameStamp;
    // A video that failed to open remains the current entry; its sound and subtitles are still
    // started.
    if (!opened)
        nf::core::ShowMessageBoxFormat("Error", "Can't load video '%s'.", entry.Path.c_str());

    if (!entry.Sound.empty())
        m_Sound = nf::sound::CAudioManager::Instance().Play(nf::Name(entry.Sound));
    m_Subtitles.Load(entry.Subtitles, true);
    m_Subtitles.SetPosition(kSubtitlesPosition);
    return true;
}

void CCutscenePlayer::Stop()
{
    nf::sound::CAudioManager::Instance().SetGroupVolume(kMusicGroup, GetProfileMusicVolume());
    // Has to run before the count and index are reset, since IsPlaying is computed from them.
    if (IsPlaying())
        m_Video->Close();
    StopSound();
    m_Subtitles.Clear();
    m_Count = 0;
    m_Current = -1;
    m_CaptionHovered = false;
}

void CCutscenePlayer::StopSound()
{
    // Clearing the handle afterwards makes repeated calls harmless, as when Next has stopped the
    // sound and Stop follows.
    if (m_Sound == nf::sound::kNoSound)
        return;
    nf::sound::CAudioManager::Instance().StopSound(m_Sound, 0);
    m_Sound = nf::sound::kNoSound;
}

void CCutscenePlayer::Update()
{
    if (!IsPlaying())
        return;
    // The frame's step is that of the time system's last update. A video opened since then, by a click, would take
    // the step of the frame before it opened: a long one could end it before it was ever drawn.
    if (m_OpenedAt != nf::core::g_FrameStamp)
    {
        // An empty value differs from every stamp, so later frames advance without this test
        // holding them back. A video opened at stamp 50 is not advanced by an Update at 50, but is
        // from 51 on.
        m_OpenedAt.reset();
        m_Video->Update();
    }
    const uint32_t time = m_Video->GetTime();
    // The clip takes a signed time; a larger value would turn negative without the limit.
    m_Subtitles.SetTime(static_cast<int>(std::min<uint32_t>(time, INT32_MAX)));
    if (time >= m_Video->GetDuration() && !Next())
        Stop();
}

void CCutscenePlayer::Render(nf::graphics::CRenderer& renderer)
{
    if (!IsPlaying())
        return;
    m_Video->Render(renderer, 0, 0, kScreenWidth, kScreenHeight, nf::Color());
    m_Subtitles.Render(renderer);
    if (!m_CaptionFont || !m_Entries[m_Current].EnableSkip)
        return;
    const nf::Color none(0);
    renderer.DrawTextStr(m_CaptionFont, m_CaptionText, m_CaptionRect, nf::graphics::TextUnderline, 0,
                         m_CaptionHovered ? kHoveredCaption : nf::Color(), none, none, none, -1, -1);
}

bool CCutscenePlayer::IsCaptionUnder(const nf::Point& point) const
{
    // Indexes the queue unchecked, so callers must first make sure that a cutscene is playing.
    return m_CaptionFont && m_Entries[m_Current].EnableSkip && m_CaptionRect.Contains(point.X, point.Y);
}

bool CCutscenePlayer::OnClick(const nf::Point& point)
{
    if (!IsPlaying())
        return false;
    // Skips one video, not the whole cutscene: in a queue of two, the first click on the caption
    // opens the second video and another one ends the cutscene.
    if (IsCaptionUnder(point) && !Next())
        Stop();
    return true;
}

bool CCutscenePlayer::OnMouseMove(const nf::Point& point)
{
    if (!IsPlaying())
        return false;
    m_CaptionHovered = IsCaptionUnder(point);
    nf::gui::CCursorManager::Instance().SetCursor(m_CaptionHovered ? nf::gui::kCursorHand : nf::gui::kCursorPointer);
    return true;
}

} // namespace game
