/*
 * Tests the conversion of planar YUV frames into packed BGRA bytes in two layers. Single pixels
 * are held against written-out values for colour and alpha. Larger frames are then compared with
 * those single-pixel results, so the tests of odd sizes, padding, bottom-up storage and cropped
 * pictures check addressing more than arithmetic. Planes owns the samples and its YuvFrame only
 * points into them, so it has to outlive the conversion.
 */
#include "engine/video/YuvConversion.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace nf::graphics
{
namespace
{

// The conversions write through the address of B, so the members must stay four single bytes in
// this order. Equality includes A, which lets the opaque tests notice a changed fourth byte.
struct Bgra
{
    uint8_t B, G, R, A;
    bool operator==(const Bgra&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bgra& pixel)
{
    // A uint8_t would stream as a character, hence the widening to int.
    return out << "B " << int{pixel.B} << " G " << int{pixel.G} << " R " << int{pixel.R} << " A " << int{pixel.A};
}

/// One pixel through the opaque conversion, over a fourth byte of 0x5A.
Bgra ConvertPixel(uint8_t y, uint8_t u, uint8_t v)
{
    Bgra pixel{0, 0, 0, 0x5A};
    const YuvFrame frame{1, 1, &y, &u, &v, 1, 1, 1};
    ConvertYuvToBgra(&pixel.B, frame);
    return pixel;
}

uint8_t ConvertAlpha(uint8_t luma)
{
    uint8_t grey = 128;
    Bgra pixel{};
    const YuvFrame colour{1, 1, &grey, &grey, &grey, 1, 1, 1};
    // Null chroma planes with zero strides: this works only while the conversion reads nothing but
    // luma from the alpha frame.
    const YuvFrame alpha{1, 1, &luma, nullptr, nullptr, 1, 0, 0};
    ConvertYuvAlphaToBgra(&pixel.B, colour, alpha);
    return pixel.A;
}

TEST(YuvConversion, StudioRangeColours)
{
    struct Case
    {
        uint8_t Y, U, V;
        Bgra Expected;
    };
    // Sums are scaled by 8192, truncated and clamped: luma 235 gives 219 x 9535.988 / 8192 =
    // 254.9, hence 254, while 236 gives 256.1 and is held at 255.
    const Case cases[] = {
        {16, 128, 128, {0, 0, 0, 0x5A}},        {235, 128, 128, {254, 254, 254, 0x5A}},
        {236, 128, 128, {255, 255, 255, 0x5A}}, {81, 90, 240, {0, 0, 254, 0x5A}},
        {145, 54, 34, {0, 255, 0, 0x5A}},       {0, 255, 0, {237, 35, 0, 0x5A}},
        {255, 0, 255, {19, 225, 255, 0x5A}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertPixel(c.Y, c.U, c.V), c.Expected) << int{c.Y} << ' ' << int{c.U} << ' ' << int{c.V};
}

TEST(YuvConversion, TablesHoldTheFixedPointCoefficients)
{
    const YuvTables& tables = YuvTables::Get();
    EXPECT_EQ(tables.Y[16], 0);
    EXPECT_EQ(tables.Y[17], 9535);   // trunc(8192 x 1.164 + 0.5) x 1
    EXPECT_EQ(tables.Y[0], -152575); // 9535.988 x -16, truncated toward zero
    // Chroma entries count from 128: index 129 is one step up, index 0 is 128 steps down and index
    // 255 is 127 up. Ug and Vg rise with the sample, so green subtracts them.
    EXPECT_EQ(tables.Vr[129], 13074);
    EXPECT_EQ(tables.Ug[0], -410057);
    EXPECT_EQ(tables.Vg[255], 845895);
    EXPECT_EQ(tables.Ub[127], -16531);
    // The checked entries fit a bias of 320: index 320 + v holds v at both ends of 0 to 255, with
    // 0 below and 255 above, so sums from -320 to 703 can be looked up.
    EXPECT_EQ(tables.Clamp[0], 0);
    EXPECT_EQ(tables.Clamp[319], 0);
    EXPECT_EQ(tables.Clamp[320], 0);
    EXPECT_EQ(tables.Clamp[575], 255);
    EXPECT_EQ(tables.Clamp[1023], 255);
    EXPECT_EQ(&tables, &YuvTables::Get());
}

TEST(YuvConversion, AlphaFromLuma)
{
    // Alpha is not the colour result: luma 235 is 254 as a colour but 255 here. The values fit
    // (luma - 16) x 255 / 219 truncated, so 126 gives 128.1, hence 128.
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 0},     {16, 0},    {17, 1},   {126, 128},
                                                 {234, 253}, {235, 255}, {255, 255}};
    for (const auto& [luma, alpha] : cases)
        EXPECT_EQ(ConvertAlpha(luma), alpha) << int{luma};
}

/// Planes of a frame with samples that differ from one another, laid out top-down with padded rows or bottom-up.
struct Planes
{
    int Width;
    int Height;
    ptrdiff_t Padding;
    bool BottomUp;
    std::vector<uint8_t> Y, U, V;

    Planes(int width, int height, ptrdiff_t padding = 0, bool bottomUp = false, int seed = 0)
        : Width(width), Height(height), Padding(padding), BottomUp(bottomUp)
    {
        Fill(Y, width, height, seed);
        Fill(U, (width + 1) / 2, (height + 1) / 2, seed + 91);
        Fill(V, (width + 1) / 2, (height + 1) / 2, seed + 177);
    }

    // Padding bytes are 0xEE, so stepping by the width where the stride is due lands on wrong
    // samples. Row needs Padding and BottomUp, which the constructor sets before it calls this.
    void Fill(std::vector<uint8_t>& plane, int width, int height, int seed) const
    {
        plane.assign(size_t((width + Padding) * height), 0xEE);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                plane[Row(y, height, width) + x] = static_cast<uint8_t>(seed + 37 * x + 101 * y + x * y);
    }

    // Offset of the y-th row from the top of the picture. For 8 x 6 bottom-up with 3 bytes of
    // padding, row 0 starts at 5 x 11 = 55 and row 5 at 0.
    size_t Row(int y, int height, int width) const
    {
        return size_t((BottomUp ? height - 1 - y : y) * (width + Padding));
    }

    uint8_t At(const std::vector<uint8_t>& plane, int x, int y, int width, int height) const
    {
        return plane[Row(y, height, width) + x];
    }
    uint8_t LumaAt(int x, int y) const { return At(Y, x, y, Width, Height); }
    uint8_t UAt(int x, int y) const { return At(U, x / 2, y / 2, (Width + 1) / 2, (Height + 1) / 2); }
    uint8_t VAt(int x, int y) const { return At(V, x / 2, y / 2, (Width + 1) / 2, (Height + 1) / 2); }

    // The pointers aim at the picture's top row, so bottom-up planes start at their last stored
    // row and take negative strides. Chroma sizes round up: 5 x 3 luma has 3 x 2 chroma.
    YuvFrame GetFrame() const
    {
        const int chromaWidth = (Width + 1) / 2;
        const int chromaHeight = (Height + 1) / 2;
        const ptrdiff_t sign = BottomUp ? -1 : 1;
        return {Width,
                Height,
                Y.data() + Row(0, Height, Width),
                U.data() + Row(0, chromaHeight, chromaWidth),
                V.data() + Row(0, chromaHeight, chromaWidth),
                sign * (Width + Padding),
                sign * (chromaWidth + Padding),
                sign * (chromaWidth + Padding)};
    }
};

std::vector<Bgra> Convert(const Planes& planes)
{
    std::vector<Bgra> pixels(size_t(planes.Width * planes.Height), Bgra{1, 2, 3, 0x5A});
    ConvertYuvToBgra(&pixels[0].B, planes.GetFrame());
    return pixels;
}

// ASSERT_EQ leaves only this helper at the first wrong pixel, so the caller's loop still goes on
// to its next frame.
void ExpectPixelByPixel(const Planes& planes, const std::vector<Bgra>& pixels)
{
    for (int y = 0; y < planes.Height; ++y)
        for (int x = 0; x < planes.Width; ++x)
            ASSERT_EQ(pixels[size_t(y * planes.Width + x)],
                      ConvertPixel(planes.LumaAt(x, y), planes.UAt(x, y), planes.VAt(x, y)))
                << x << ", " << y << " of " << planes.Width << " x " << planes.Height;
}

TEST(YuvConversion, EveryPixelTakesItsOwnLumaAndTheSharedChroma)
{
    // Odd and even widths and heights, padded rows and planes stored bottom-up.
    const Planes cases[] = {{6, 4}, {5, 3}, {1, 1}, {7, 5, 9}, {8, 6, 3, true}, {9, 7, 0, true}, {16, 16, 16}};
    for (const Planes& planes : cases)
        ExpectPixelByPixel(planes, Convert(planes));
}

TEST(YuvConversion, OddAndEvenWidthsGiveTheSameBytes)
{
    const Planes even(6, 3, 1);
    const std::vector<Bgra> wide = Convert(even);
    YuvFrame odd = even.GetFrame();
    odd.Width = 5; // The same planes, one column narrower.
    std::vector<Bgra> narrow(15, Bgra{1, 2, 3, 0x5A});
    ConvertYuvToBgra(&narrow[0].B, odd);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(narrow[size_t(y * 5 + x)], wide[size_t(y * 6 + x)]) << x << ", " << y;
}

TEST(YuvConversion, APictureWithinALargerFrameTakesTheChromaOfItsPlaceThere)
{
    // Even and odd offsets, widths and heights; at an odd offset a picture's first pixel is the second of a chroma
    // sample of the frame.
    const Planes whole(14, 11, 3);
    const std::array<int, 4> cases[] = {{0, 0, 6, 4}, {1, 0, 6, 4}, {0, 1, 6, 4}, {3, 5, 6, 6},
                                        {1, 1, 5, 3}, {2, 2, 7, 5}, {5, 3, 9, 8}, {13, 10, 1, 1}};
    for (const auto& [left, top, width, height] : cases)
    {
        const YuvFrame frame = whole.GetFrame();
        YuvFrame picture = frame;
        picture.Width = width;
        picture.Height = height;
        picture.Y = frame.Y + top * frame.YStride + left;
        // The offsets are halved before the stride is applied. At left 3, top 5 the chroma starts
        // at row 2, column 1, and ChromaX of 1 makes the second pixel move on to column 2.
        picture.U = frame.U + top / 2 * frame.UStride + left / 2;
        picture.V = frame.V + top / 2 * frame.VStride + left / 2;
        picture.ChromaX = left % 2;
        picture.ChromaY = top % 2;
        std::vector<Bgra> pixels(size_t(width * height), Bgra{1, 2, 3, 0x5A});
        ConvertYuvToBgra(&pixels[0].B, picture);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(pixels[size_t(y * width + x)],
                          ConvertPixel(whole.LumaAt(left + x, top + y), whole.UAt(left + x, top + y),
                                       whole.VAt(left + x, top + y)))
                    << x << ", " << y << " of " << width << " x " << height << " at " << left << ", " << top;
    }
}

TEST(YuvConversion, TranslucentTakesTheAlphaLumaWithItsOwnStride)
{
    const Planes colour(6, 5, 2);
    const Planes alpha(6, 5, 11, true, 50); // Its chroma is ignored.
    std::vector<Bgra> pixels(30);
    ConvertYuvAlphaToBgra(&pixels[0].B, colour.GetFrame(), alpha.GetFrame());
    for (int y = 0; y < 5; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            Bgra expected = ConvertPixel(colour.LumaAt(x, y), colour.UAt(x, y), colour.VAt(x, y));
            expected.A = ConvertAlpha(alpha.LumaAt(x, y));
            EXPECT_EQ(pixels[size_t(y * 6 + x)], expected) << x << ", " << y;
        }
    }
}

TEST(YuvConversion, AnEmptyFrameWritesNothing)
{
    std::array<uint8_t, 4> pixel{9, 9, 9, 9};
    const uint8_t sample = 200;
    // Only the width is zero, so the four rows must still leave the pixel alone.
    ConvertYuvToBgra(pixel.data(), {0, 4, &sample, &sample, &sample, 1, 1, 1});
    EXPECT_EQ(pixel, (std::array<uint8_t, 4>{9, 9, 9, 9}));
}

} // namespace
} // namespace nf::graphics
