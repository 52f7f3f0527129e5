#include "engine/video/TheoraVideo.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/theora/TheoraWriter.h"
#include "tools/vorbis/VorbisWriter.h"

#include <memory>
#include <numeric>

namespace nf::fuzz
{
namespace
{

using graphics::CVideo;

constexpr std::string_view kPageMark = "OggS";
constexpr size_t kPageHeaderSize = 27; ///< Its last byte counts the segment sizes that follow.
constexpr const char* kFile = "input.ogv";
constexpr int kSteps = 12;
/// Frames above this many pixels are only opened: decoding them again and again would take seconds.
constexpr int64_t kMaxPlayedPixels = 1024 * 1024;

/// Sets the checksum of the page that the bytes begin with, unless it is cut off.
void RepairPage(std::span<uint8_t> bytes)
{
    CByteReader reader(bytes);
    reader.Skip(kPageHeaderSize - 1);
    const ByteSpan segments = reader.ReadBytes(reader.Read<uint8_t>());
    const ByteSpan body = reader.ReadBytes(std::accumulate(segments.begin(), segments.end(), 0u));
    if (reader.HasFailed())
        return;
    const auto headerSize = static_cast<long>(kPageHeaderSize + segments.size());
    ogg_page page = {bytes.data(), headerSize, bytes.data() + headerSize, std::ssize(body)};
    ogg_page_checksum_set(&page);
}

/// The Theora player: headers, duration, decoding while drawn, seeking and looping.
class CTheoraTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        tools::TheoraOptions small;
        small.FrameCount = 6;
        tools::TheoraOptions tiny = small;
        tiny.Width = 32;
        tiny.Height = 16;
        tiny.FrameCount = 2;
        tiny.KeyframeInterval = 1;
        tools::TheoraOptions noisy = small;
        noisy.FrameCount = 8;
        noisy.Noise = 20;
        noisy.Quality = 20;
        noisy.PagePerFrame = true;
        const Bytes sound = tools::EncodeVorbis(tools::MakeTone(0.05, 440, 1, 8000), {.Serial = 7});
        Seeds seeds = {{"small.ogv", tools::EncodeTheora(small)},
                       {"tiny.ogv", tools::EncodeTheora(tiny)},
                       {"noisy.ogv", tools::EncodeTheora(noisy)},
                       {"sound.ogv", tools::InterleaveOgg(sound, tools::EncodeTheora(tiny))}};
        for (const auto& [name, bytes] : seeds)
            EXPECT_TRUE(!bytes.empty() && bytes.size() < 16384) << name << ' ' << bytes.size();
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        test::WriteFile(kFile, file);
        bool ok = false;
        const std::unique_ptr<CVideo> video(graphics::CreateOpaqueVideo(kFile, &ok));
        NoteOutcome(ok ? "open" : "refused");
        if (!ok)
            return;
        const int64_t pixels = int64_t{video->GetWidth()} * video->GetHeight();
        EXPECT_GT(pixels, 0);
        if (pixels > kMaxPlayedPixels)
            return;

        // Through the video and past its end, then seeks, then once round a loop.
        const uint32_t duration = video->GetDuration();
        const int step = static_cast<int>(std::clamp<uint32_t>(duration / kSteps, 1, 1000));
        for (int i = 0; i <= kSteps + 1; ++i)
            Play(*video, step);
        for (const uint32_t time : {duration / 2, 0u, duration, duration + 1, duration / 3})
            video->Seek(time);
        video->SetLoop(true);
        for (int i = 0; i < 3; ++i)
            Play(*video, step * (kSteps / 2));
        if (duration > 0)
            EXPECT_LE(video->GetTime(), duration);
        video->Close();
        m_Renderer.GetRecording().Clear();
    }

    void Repair(std::span<uint8_t> file) override
    {
        // From the back: a page may lie inside the body of another.
        for (size_t page = file.size(); page > 0 && (page = AsText(file).rfind(kPageMark, page - 1)) != kPageMark.npos;)
            RepairPage(file.subspan(page));
    }

private:
    void Play(CVideo& video, int milliseconds)
    {
        m_Clock.AdvanceFrame(milliseconds);
        video.Update();
        video.RenderAt(*m_Renderer, 0, 0);
    }

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CTheoraTarget>();
}

} // namespace nf::fuzz
