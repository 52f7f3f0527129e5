#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"
#include "engine/core/Settings.h"
#include "game/play/CutsceneVideo.h"
#include "game/play/GameParts.h"
#include "sound/SoundValues.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nf::graphics
{
class CFont;
class CRenderer;
} // namespace nf::graphics

namespace game
{

/// Plays the cutscenes of "properties/cutscenes.xml": videos one after the other over the whole logical screen, each
/// with an optional sound and subtitles clip. The music is muted meanwhile, and a caption in the top-right corner skips
/// a video that allows it. Main thread only.
class CCutscenePlayer final : public ICutscenePlayer
{
public:
    /// The videos of one cutscene that are played; further ones are logged and left out.
    static constexpr int kMaxEntries = 7;
    static constexpr int32_t kCaptionString = 2001;
    static constexpr char kCaptionFont[] = "font_16_edit_list";
    static constexpr char kDocumentPath[] = "properties/cutscenes.xml";

    /// Each cutscene closes the bubble help as it starts. Without a video of its own, the player plays WebM files.
    explicit CCutscenePlayer(IBubbleHelp& bubble, std::unique_ptr<ICutsceneVideo> video = nullptr);
    CCutscenePlayer(const CCutscenePlayer&) = delete;
    CCutscenePlayer& operator=(const CCutscenePlayer&) = delete;
    ~CCutscenePlayer() override;

    /// An unknown id or a cutscene without videos shows an "Error" box and plays nothing.
    void Play(std::string_view id) override;
    /// Ends the cutscene and gives the music its profile volume back.
    void Stop() override;
    bool IsPlaying() const override { return m_Current >= 0 && m_Current < m_Count; }

    /// Every frame: advances the video by the frame's step, and moves to the next video when the current one has
    /// reached its end. A video's time counts from the first frame after it opened.
    void Update() override;
    /// Over everything else.
    void Render(nf::graphics::CRenderer& renderer) override;
    /// While playing, every click is consumed; a click on the caption skips the video.
    bool OnClick(const nf::Point& point) override;
    /// While playing, every move is consumed and sets the cursor.
    bool OnMouseMove(const nf::Point& point) override;

    int GetCount() const { return m_Count; }
    int GetCurrent() const { return m_Current; }
    /// Empty without the caption font: the caption is then neither drawn nor clickable.
    const nf::Rect& GetCaptionRect() const { return m_CaptionRect; }
    bool IsCaptionHovered() const { return m_CaptionHovered; }
    const nf::misc::CClip& GetSubtitles() const { return m_Subtitles; }
    nf::sound::SoundHandle GetSound() const { return m_Sound; }

private:
    struct Entry
    {
        std::string Path;
        std::string Sound;
        std::string Subtitles;
        bool EnableSkip = false;
    };

    /// Starts the next video; false when there is none.
    bool Next();
    bool IsCaptionUnder(const nf::Point& point) const;
    void StopSound();

    IBubbleHelp& m_Bubble;
    std::u16string m_CaptionText;
    nf::graphics::CFont* m_CaptionFont = nullptr;
    nf::Rect m_CaptionRect;
    bool m_CaptionHovered = false;
    std::unique_ptr<ICutsceneVideo> m_Video;
    nf::misc::CClip m_Subtitles;
    nf::sound::SoundHandle m_Sound = nf::sound::kNoSound;
    nf::core::CSettings m_Document;
    std::array<Entry, kMaxEntries> m_Entries;
    int32_t m_Count = 0;
    int32_t m_Current = -1;
    /// The frame stamp as the current video opened, until the time has moved on from it: the step of the frame
    /// before is not the video's.
    std::optional<int32_t> m_OpenedAt;
};

} // namespace game
