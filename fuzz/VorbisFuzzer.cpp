#include "fuzz/support/FuzzTarget.h"
#include "sound/openalpool/DeferredMessageBox.h"
#include "sound/openalpool/OggVorbisStream.h"
#include "tests/support/sound/SoundFiles.h"
#include "tools/vorbis/VorbisWriter.h"

#include <numeric>

namespace nf::fuzz
{
namespace
{

using sound::COggVorbisStream;

constexpr std::string_view kPageMark = "OggS";
constexpr size_t kPageHeaderSize = 27; ///< Its last byte counts the segment sizes that follow.
constexpr size_t kChunkSize = 1024;    ///< Small, so that small files span several chunks.
constexpr size_t kMaxDecodedBytes = 128 << 10;

/// Decodes on from the read position and returns how many bytes there were.
size_t Decode(COggVorbisStream& stream)
{
    Bytes buffer(4098); // Not a whole number of stereo frames.
    size_t total = 0;
    while (!stream.IsAtEnd() && total < kMaxDecodedBytes)
    {
        const size_t size = stream.Read(buffer.data(), buffer.size());
        EXPECT_EQ(size % stream.GetFrameSize(), 0u);
        EXPECT_TRUE(size > 0 || stream.IsAtEnd());
        total += size;
    }
    return total;
}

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

/// The Ogg Vorbis stream: decoding, duration, seeking and rewinding.
class CVorbisTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        const Bytes mono = tools::EncodeVorbis(tools::MakeTone(0.2, 440, 1, 8000));
        const Bytes other = tools::EncodeVorbis(tools::MakeTone(0.05, 440, 1, 11025), {.Serial = 2});
        Bytes chained = mono;
        chained.insert(chained.end(), other.begin(), other.end());
        return {{"mono.ogg", mono},
                {"stereo.ogg", tools::EncodeVorbis(tools::MakeTone(0.05, 440, 2))},
                {"pages.ogg", test::EncodeNoise(0.6)},
                {"chained.ogg", chained}};
    }

    void Run(ByteSpan file) override
    {
        COggVorbisStream stream(kChunkSize);
        if (!stream.OpenMemory(file))
            return;
        EXPECT_GT(stream.GetRate(), 0);
        const size_t size = Decode(stream);
        NoteOutcome(std::to_string(stream.GetFrameSize()) + ' ' + std::to_string(std::bit_width(size)));

        const double duration = stream.GetDuration();
        EXPECT_GE(duration, 0);
        for (const double seconds : {duration * 0.9, duration + 1})
        {
            stream.Seek(seconds);
            stream.Read(nullptr, kChunkSize);
        }
        EXPECT_TRUE(stream.Rewind());
        sound::ShowDeferredMessageBoxes();
    }

    void Repair(std::span<uint8_t> file) override
    {
        // From the back: a page may lie inside the body of another.
        for (size_t page = file.size(); page > 0 && (page = AsText(file).rfind(kPageMark, page - 1)) != kPageMark.npos;)
            RepairPage(file.subspan(page));
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CVorbisTarget>();
}

} // namespace nf::fuzz
