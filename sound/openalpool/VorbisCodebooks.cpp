/*
 * Steps through the codebooks of a Vorbis setup header bit by bit, without building them, and
 * refuses a header that is cut off or describes too many values. One bit reader carries the
 * position from step to step, so each field must be read or skipped in stream order.
 */
#include "sound/openalpool/VorbisCodebooks.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace nf::sound
{

namespace
{

constexpr int kSignatureBits = 7 * 8; ///< The packet type and "vorbis".
constexpr int kSyncBits = 24;
constexpr int kCodewordLengthBits = 5;
constexpr int kLookupRangeBits = 2 * 32; ///< The least value and the step.

enum LookupType : uint32_t
{
    kNoLookup = 0,
    kLatticeLookup = 1,
};

/// The greatest number whose power of `dimensions` does not exceed `entries`.
uint32_t GetLatticeSide(uint32_t entries, uint32_t dimensions)
{
    if (dimensions == 0)
        return 0;
    // Rounding mends an inexact root, and the power check takes back a rounding upwards: 8 entries
    // in 2 dimensions give 2.83, then 3, and as 3 squared exceeds 8 the side is 2.
    const double side = std::round(std::pow(entries, 1.0 / dimensions));
    return static_cast<uint32_t>(side) - (std::pow(side, dimensions) > entries ? 1 : 0);
}

/// Steps over the codebooks of a setup header and adds up their sizes.
class CCodebookWalker
{
public:
    explicit CCodebookWalker(const ogg_packet& packet)
    {
        oggpack_readinit(&m_Bits, packet.packet, static_cast<int>(packet.bytes));
    }

    bool Walk()
    {
        Skip(kSignatureBits);
        for (uint32_t books = Read(8) + 1; books > 0; --books)
        {
            if (!SkipBook())
                return false;
        }
        return true;
    }

private:
    bool SkipBook()
    {
        Skip(kSyncBits);
        const uint32_t dimensions = Read(16);
        const uint32_t entries = Read(24);
        // Summed and checked before the lengths and values are skipped. A book of 0 dimensions
        // still counts its entries, and 64 bits keep the product from wrapping.
        m_Values += uint64_t{entries} * std::max(dimensions, 1u);
        if (m_Values > kMaxCodebookValues)
            return false;

        if (const bool isOrdered = Read(1); isOrdered)
            SkipLengthRuns(entries);
        else
            SkipLengthList(entries);
        SkipLookup(entries, dimensions);
        return !IsCutOff();
    }

    void SkipLengthRuns(uint32_t entries)
    {
        Skip(kCodewordLengthBits);
        // A run's length takes as many bits as the number of entries left, such as 4 for 10. A run
        // of 0 leaves the entries as they are, so the end of the data must stop the loop too.
        while (entries > 0 && !IsCutOff())
            entries -= std::min(entries, Read(static_cast<int>(std::bit_width(entries))));
    }

    void SkipLengthList(uint32_t entries)
    {
        const bool isSparse = Read(1);
        for (; entries > 0 && !IsCutOff(); --entries)
        {
            if (!isSparse || Read(1))
                Skip(kCodewordLengthBits);
        }
    }

    void SkipLookup(uint32_t entries, uint32_t dimensions)
    {
        const uint32_t type = Read(4);
        if (type == kNoLookup)
            return;
        Skip(kLookupRangeBits);
        const uint32_t valueBits = Read(4) + 1;
        Skip(1); // Whether the values accumulate.
        // The limit on m_Values keeps this product within 2^22, so even at 16 bits a value the bit
        // count fits an int.
        const uint32_t values = type == kLatticeLookup ? GetLatticeSide(entries, dimensions) : entries * dimensions;
        Skip(static_cast<int>(values * valueBits));
    }

    /// 0 past the end.
    uint32_t Read(int bits) { return static_cast<uint32_t>(std::max(oggpack_read(&m_Bits, bits), 0L)); }
    void Skip(int bits) { oggpack_adv(&m_Bits, bits); }
    bool IsCutOff() { return oggpack_look(&m_Bits, 1) < 0; }

    oggpack_buffer m_Bits;
    uint64_t m_Values = 0;
};

} // namespace

bool AreCodebooksAcceptable(const ogg_packet& setupHeader)
{
    return CCodebookWalker(setupHeader).Walk();
}

} // namespace nf::sound
