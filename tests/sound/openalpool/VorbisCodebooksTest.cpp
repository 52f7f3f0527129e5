/*
 * Packs tiny Vorbis setup headers bit by bit and feeds them to `AreCodebooksAcceptable`, to show
 * that its limit counts the values of all books together. The second test guards the other side:
 * it encodes real tones and opens them, so that a limit too tight for ordinary files would show.
 */
#include "sound/openalpool/VorbisCodebooks.h"

#include "sound/openalpool/OggVorbisStream.h"
#include "tools/vorbis/VorbisWriter.h"

#include <gtest/gtest.h>

namespace nf::sound
{
namespace
{

struct Book
{
    uint32_t Entries;
    uint32_t Dimensions;
};

/// Checks a setup header of books whose codewords all have one length, which takes a dozen bytes each.
bool Check(const std::vector<Book>& books, long missingBytes = 0)
{
    oggpack_buffer bits;
    oggpack_writeinit(&bits);
    for (const char byte : std::string_view("\5vorbis"))
        oggpack_write(&bits, byte, 8);
    // The count is stored less one in eight bits, so the list must hold 1 to 256 books.
    oggpack_write(&bits, books.size() - 1, 8);
    for (const auto& [entries, dimensions] : books)
    {
        // The length field holds 23 for codewords of 24 bits. The run of equal lengths covers all
        // entries, and its width follows their number: 5 entries take 3 bits.
        const std::pair<uint32_t, int> fields[] = {{0x564342, 24}, {dimensions, 16}, {entries, 24},
                                                   {1, 1},         {23, 5},          {entries, std::bit_width(entries)},
                                                   {0, 4}};
        for (const auto& [value, size] : fields)
            oggpack_write(&bits, value, size);
    }
    oggpack_write(&bits, 0, 8); // Stands for the rest of the header.

    // The packet borrows the buffer of `bits`, so the check has to finish before the buffer is
    // cleared.
    const bool result = AreCodebooksAcceptable({bits.buffer, oggpack_bytes(&bits) - missingBytes, 0, 0, 0, 0});
    oggpack_writeclear(&bits);
    return result;
}

TEST(VorbisCodebooks, TheLimitIsOnAllBooksTogether)
{
    constexpr uint32_t kQuarter = kMaxCodebookValues / 4;
    EXPECT_TRUE(Check({{kQuarter, 2}, {kQuarter, 2}}));
    EXPECT_FALSE(Check({{kQuarter, 2}, {kQuarter, 2}, {1, 1}}));
    EXPECT_FALSE(Check({{kMaxCodebookValues + 1, 0}}));
    // Three bytes reach past the final filler byte and its padding into the book itself.
    EXPECT_FALSE(Check({{kQuarter, 2}}, 3));
}

TEST(VorbisCodebooks, ThoseOfEveryEncoderSettingAreAccepted)
{
    for (const int rate : {8000, 16000, 22050, 32000, 48000})
    {
        for (const int channels : {1, 2})
        {
            for (const float quality : {-0.1f, 0.3f, 0.6f, 1.0f})
            {
                const auto file = tools::EncodeVorbis(tools::MakeTone(0.01, 440, channels, rate), {.Quality = quality});
                EXPECT_TRUE(COggVorbisStream().OpenMemory(file)) << rate << ' ' << channels << ' ' << quality;
            }
        }
    }
}

} // namespace
} // namespace nf::sound
