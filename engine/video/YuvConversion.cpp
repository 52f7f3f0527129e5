/*
 * Turns 4:2:0 frames into 32-bit BGRA pixels by table lookup, so that the pixel loops need no
 * multiplication by colour coefficients. Both public functions run one shared row loop, and a null
 * or non-null alpha frame tells the two forms apart. For a pixel, one luma entry and the chroma
 * entries are added in fixed point, and the sum is shifted down and limited through a clamp table.
 * The tables are built on the first call and only read after that.
 */
#include "engine/video/YuvConversion.h"

#include <algorithm>

namespace nf::graphics
{

namespace
{

constexpr double kScale = 1 << YuvTables::kFractionBits;

// The cast drops the fraction towards zero. For luma, 1.164 scales to 9535.988, so index 235
// stores 219 * 9535.988 = 2088381, which later shifts down to 254. Indexes below the offset give
// negative entries.
void FillLinear(std::array<int32_t, 256>& table, double coefficient, int offset)
{
    // The half is added to the scaled coefficient, not to each product.
    const double scaled = kScale * coefficient + 0.5;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<int32_t>(scaled * (i - offset));
}

YuvTables BuildTables()
{
    YuvTables tables;
    FillLinear(tables.Y, 1.164, 16);
    FillLinear(tables.Vr, 1.596, 128);
    FillLinear(tables.Ug, 0.391, 128);
    FillLinear(tables.Vg, 0.813, 128);
    FillLinear(tables.Ub, 2.018, 128);
    // Index j stands for the value j - 320, so the table spans -320 to 703: index 319 gives 0, 420
    // gives 100 and 1023 gives 255.
    for (int j = 0; j < 1024; ++j)
        tables.Clamp[j] =
            static_cast<uint8_t>(j < YuvTables::kClampOffset ? 0 : std::min(j - YuvTables::kClampOffset, 255));
    // Stretches 16..235 over 0..255 in integer arithmetic: 126 becomes 110 * 255 / 219 = 128. The
    // two ends are tested first, which keeps the quotient within a byte.
    for (int i = 0; i < 256; ++i)
        tables.Alpha[i] = static_cast<uint8_t>(i <= 16 ? 0 : i >= 235 ? 255 : (i - 16) * 255 / 219);
    return tables;
}

/// The clamp table's entry for a fixed-point value. Every sum of a luma and a chroma entry lies between -279 and 536.
inline uint8_t Clamp(const YuvTables& tables, int32_t value)
{
    // The offset goes on before the cast to unsigned, as the shifted value can be negative: -1
    // shifts to -1, lands on index 319 and reads 0.
    return tables.Clamp[static_cast<uint32_t>((value >> YuvTables::kFractionBits) + YuvTables::kClampOffset)];
}

// What the chroma samples add to each channel, still in fixed point, so that two pixels can share
// one computation.
struct Chroma
{
    int32_t B;
    int32_t G;
    int32_t R;
};

inline Chroma MakeChroma(const YuvTables& tables, uint8_t u, uint8_t v)
{
    // The tables hold both green parts with positive coefficients; the minus sign is applied here.
    return {tables.Ub[u], -(tables.Ug[u] + tables.Vg[v]), tables.Vr[v]};
}

inline void WriteColour(const YuvTables& tables, uint8_t* pixel, uint8_t luma, const Chroma& chroma)
{
    const int32_t y = tables.Y[luma];
    pixel[0] = Clamp(tables, y + chroma.B);
    pixel[1] = Clamp(tables, y + chroma.G);
    pixel[2] = Clamp(tables, y + chroma.R);
}

/// Converts row by row; `alpha` is null for the opaque form.
void Convert(uint8_t* destination, const YuvFrame& frame, const YuvFrame* alpha)
{
    // A negative width would wrap round in the unsigned row size below, so such frames are left
    // before anything is computed.
    if (frame.Width <= 0 || frame.Height <= 0)
        return;
    const YuvTables& tables = YuvTables::Get();
    const size_t rowBytes = size_t(frame.Width) * 4;
    for (int y = 0; y < frame.Height; ++y)
    {
        uint8_t* out = destination + size_t(y) * rowBytes;
        const uint8_t* luma = frame.Y + y * frame.YStride;
        // With ChromaY at 1, rows 0, 1 and 2 take chroma rows 0, 1 and 1.
        const int chromaRow = (y + frame.ChromaY) / 2;
        const uint8_t* u = frame.U + chromaRow * frame.UStride;
        const uint8_t* v = frame.V + chromaRow * frame.VStride;
        // Only the luma plane and stride of the alpha frame are used; its own size is not
        // consulted.
        const uint8_t* opacity = alpha ? alpha->Y + y * alpha->YStride : nullptr;
        int x = 0;
        // Pairs line up with chroma samples only from an even start, and an odd width would make x
        // + 1 run past the row. Other frames take the loop below, one pixel at a time.
        if (frame.Width % 2 == 0 && frame.ChromaX == 0)
        {
            // Both pixels of a pair share their chroma sample.
            for (; x < frame.Width; x += 2, out += 8)
            {
                const Chroma chroma = MakeChroma(tables, u[x / 2], v[x / 2]);
                WriteColour(tables, out, luma[x], chroma);
                WriteColour(tables, out + 4, luma[x + 1], chroma);
                if (opacity)
                {
                    out[3] = tables.Alpha[opacity[x]];
                    out[7] = tables.Alpha[opacity[x + 1]];
                }
            }
            continue;
        }
        for (; x < frame.Width; ++x, out += 4)
        {
            // With ChromaX at 1, pixels 0, 1 and 2 take samples 0, 1 and 1.
            const int column = (x + frame.ChromaX) / 2;
            WriteColour(tables, out, luma[x], MakeChroma(tables, u[column], v[column]));
            if (opacity)
                out[3] = tables.Alpha[opacity[x]];
        }
    }
}

} // namespace

const YuvTables& YuvTables::Get()
{
    // A local static is initialised once, even when several threads make the first call together.
    static const YuvTables tables = BuildTables();
    return tables;
}

void ConvertYuvToBgra(uint8_t* destination, const YuvFrame& frame)
{
    Convert(destination, frame, nullptr);
}

void ConvertYuvAlphaToBgra(uint8_t* destination, const YuvFrame& colour, const YuvFrame& alpha)
{
    Convert(destination, colour, &alpha);
}

} // namespace nf::graphics
