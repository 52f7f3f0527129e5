/*
 * Draws on a 4 by 4 back buffer through the SDL graphics driver and compares the pixels read back
 * with exact colours. The fixture creates a device on a hidden window for each test, clears it to
 * black and offers helpers that make a texture, draw primitives and read an area. The tests cover
 * format decoding, refused calls, textures that outlive their device, edge rules and broken
 * vertices. A last test without the fixture looks at the system driver.
 */
#include "platform/render/GraphicsDevice.h"
#include "platform/render/sdl/SdlGraphicsDriver.h"

#include <gmock/gmock.h>

#include <cmath>

namespace nf::platform
{
namespace
{

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr uint32_t kSide = 4;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class SdlGraphicsDevice : public testing::Test
{
protected:
    // TextureOutlivesItsDevice calls this a second time to get a new device from the same driver.
    // The clear gives every pixel a known colour, so untouched pixels can be told from drawn ones.
    void SetUp() override
    {
        ASSERT_TRUE(m_Driver);
        ASSERT_EQ(m_Driver->CreateDevice({nullptr, kSide, kSide, false}, m_Device), RenderResult::Ok);
        m_Device->Clear(kBlack);
    }

    /// Repeats the bytes over the whole texture.
    DeviceTexturePtr MakeTexture(const TextureDescription& description, const std::vector<uint8_t>& bytes)
    {
        DeviceTexturePtr texture;
        LockedRect locked;
        EXPECT_EQ(m_Device->CreateTexture(description, texture), RenderResult::Ok);
        EXPECT_EQ(texture->Lock(locked), RenderResult::Ok);
        // The pattern runs on across row ends, and its length must not be zero because the index
        // is taken modulo that length. A 16-bit format passes 2 bytes, a Dxt3 block 16.
        for (size_t i = 0; i < locked.Bits.size(); ++i)
            locked.Bits[i] = bytes[i % bytes.size()];
        EXPECT_EQ(texture->Unlock(), RenderResult::Ok);
        return texture;
    }

    void Draw(PrimitiveType type, const std::vector<RenderVertex>& vertices)
    {
        m_Device->DrawPrimitives(type, GetPrimitiveCount(type, vertices.size()), vertices.data(), sizeof(RenderVertex));
    }

    // The diffuse colour is white, so a texture multiplied with it keeps its own colours and an
    // untextured shape comes out white.
    static RenderVertex Vertex(float x, float y, float u = 0, float v = 0)
    {
        return {.X = x, .Y = y, .Diffuse = kWhite, .U = u, .V = v};
    }

    void FillWith(CDeviceTexture* texture)
    {
        // Pixel centres lie on whole coordinates here, so a quad from -0.5 to 3.5 covers pixels 0
        // to 3 exactly, with the texture stretched once over all 16.
        m_Device->SetTexture(0, texture);
        Draw(PrimitiveType::TriangleStrip, {Vertex(-0.5f, -0.5f, 0, 0), Vertex(3.5f, -0.5f, 1, 0),
                                            Vertex(-0.5f, 3.5f, 0, 1), Vertex(3.5f, 3.5f, 1, 1)});
    }

    std::vector<uint32_t> Read(const PixelArea& area = {0, 0, kSide, kSide})
    {
        std::vector<uint32_t> pixels(area.GetPixelCount());
        EXPECT_EQ(m_Device->ReadBackBuffer(area, pixels), RenderResult::Ok);
        return pixels;
    }

    // Declared before the device, so that the device is destroyed first.
    std::unique_ptr<CGraphicsDriver> m_Driver = CSdlGraphicsDriver::Create(CSdlGraphicsDriver::Target::HiddenWindow);
    std::unique_ptr<CGraphicsDevice> m_Device;
};

TEST_F(SdlGraphicsDevice, EveryFormatIsDrawnAndReadBackAsItsColour)
{
    struct Case
    {
        TextureFormat Format;
        std::vector<uint8_t> Bytes;
        uint32_t Expected;
    };
    // Bytes are stored low byte first. {0x21, 0xF8} is 0xF821, whose 4-bit parts F, 8, 2, 1 double
    // to 0xFF882211. {0x01, 0xFC} is 0xFC01: red 31, green 32 and blue 1 widen to FF, 82 and 08 by
    // repeating their high bits. In the Dxt1 row, 0x55 picks colour 1, blue, for each texel. The
    // Dxt3 and Dxt5 rows use index 0, red, with alpha 0x77 from the nibble 7 and 0xC0 from the
    // first alpha end point.
    const Case cases[] = {
        {TextureFormat::A8R8G8B8, {0x11, 0x22, 0x33, 0x44}, 0x44332211},
        {TextureFormat::A4R4G4B4, {0x21, 0xF8}, 0xFF882211},
        {TextureFormat::R5G6B5, {0x01, 0xFC}, 0xFFFF8208},
        {TextureFormat::A1R5G5B5, {0x01, 0x7E}, 0x00FF8408},
        // Blocks with the end colours red and blue, every texel choosing the same one.
        {TextureFormat::Dxt1, {0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55}, 0xFF0000FF},
        {TextureFormat::Dxt3,
         {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0, 0xF8, 0x1F, 0, 0, 0, 0, 0},
         0x77FF0000},
        {TextureFormat::Dxt5, {0xC0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x1F, 0, 0, 0, 0, 0}, 0xC0FF0000},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.Format));
        // No multiple of the block size, in either direction.
        const DeviceTexturePtr texture = MakeTexture({5, 3, test.Format}, test.Bytes);
        std::vector<uint32_t> pixels(5 * 3);
        ASSERT_EQ(texture->ReadPixels(pixels), RenderResult::Ok);
        EXPECT_THAT(pixels, Each(test.Expected));

        // ReadPixels has to keep the texture's alpha, but the back buffer reads as opaque. The
        // A1R5G5B5 texel 0x00FF8408 therefore comes back as 0xFFFF8408: its zero alpha does not
        // hide it.
        FillWith(texture.get());
        EXPECT_THAT(Read(), Each(test.Expected | kBlack));
    }
}

TEST_F(SdlGraphicsDevice, RefusesImpossibleTexturesAndReads)
{
    // A zero width or height, a side one above the limit, a side with all 32 bits set, and a Dxt1
    // description with its last flag set.
    const TextureDescription refused[] = {
        {0, 4}, {4, 0}, {kMaxTextureSide + 1, 4}, {4, 0xFFFFFFFF}, {4, 4, TextureFormat::Dxt1, true}};
    for (const TextureDescription& description : refused)
    {
        DeviceTexturePtr texture;
        EXPECT_EQ(m_Device->CreateTexture(description, texture), RenderResult::InvalidCall);
        // A refused call must leave the caller's pointer empty.
        EXPECT_FALSE(texture);
    }

    std::vector<uint32_t> pixels(4);
    // This area needs just the 4 pixels the buffer has, but its columns 3 and 4 run past the width
    // of 4. The next one lies inside the back buffer but needs 16 pixels.
    EXPECT_EQ(m_Device->ReadBackBuffer({3, 0, 2, 2}, pixels), RenderResult::InvalidCall);
    EXPECT_EQ(m_Device->ReadBackBuffer({0, 0, 4, 4}, pixels), RenderResult::InvalidCall);

    const DeviceTexturePtr texture = MakeTexture({4, 4}, {0});
    LockedRect locked;
    EXPECT_EQ(texture->ReadPixels(pixels), RenderResult::InvalidCall);
    // MakeTexture has already unlocked the texture, so there is no lock left to end. Below, a
    // second Lock is refused while the first one is still held.
    EXPECT_EQ(texture->Unlock(), RenderResult::InvalidCall);
    EXPECT_EQ(texture->Lock(locked), RenderResult::Ok);
    EXPECT_EQ(texture->Lock(locked), RenderResult::InvalidCall);
}

TEST_F(SdlGraphicsDevice, TextureOutlivesItsDevice)
{
    const DeviceTexturePtr texture = MakeTexture({1, 1}, {0xFF});
    FillWith(texture.get());
    // The texture now belongs to a device that is gone. Its pixels can still be read and locked,
    // Unlock reports DeviceLost, and drawing with it on the new device leaves the cleared black as
    // it was.
    m_Device.reset();
    SetUp();

    uint32_t pixel = 0;
    LockedRect locked;
    EXPECT_EQ(texture->ReadPixels({&pixel, 1}), RenderResult::Ok);
    EXPECT_EQ(pixel, kWhite);
    EXPECT_EQ(texture->Lock(locked), RenderResult::Ok);
    EXPECT_EQ(texture->Unlock(), RenderResult::DeviceLost);
    FillWith(texture.get());
    EXPECT_THAT(Read(), Each(kBlack));
}

TEST_F(SdlGraphicsDevice, EdgesThroughPixelCentresBelongToTheShapeRightAndBelow)
{
    // The square's edges run through the centres of pixels 1 and 3. The left and top edges count
    // as inside and the right and bottom ones do not, so columns and rows 1 and 2 are filled. Two
    // shapes that share an edge thus never both draw its pixels. The point at (0, 3) fills the
    // first pixel of the last row.
    Draw(PrimitiveType::TriangleFan, {Vertex(1, 1), Vertex(3, 1), Vertex(3, 3), Vertex(1, 3)});
    Draw(PrimitiveType::PointList, {Vertex(0, 3)});
    EXPECT_THAT(Read(), ElementsAreArray({kBlack, kBlack, kBlack, kBlack, //
                                          kBlack, kWhite, kWhite, kBlack, //
                                          kBlack, kWhite, kWhite, kBlack, //
                                          kWhite, kBlack, kBlack, kBlack}));
}

TEST_F(SdlGraphicsDevice, OneBadTriangleDoesNotCostTheBatch)
{
    const DeviceTexturePtr white = MakeTexture({1, 1}, {0xFF});
    m_Device->SetTexture(0, white.get());
    // The bad triangle, with its NaN, infinite and out-of-range texture coordinates, comes first.
    // Pixel (0, 0) lies in the second one alone, so it turns white only if the rest of the batch
    // is still drawn.
    Draw(PrimitiveType::TriangleList, {Vertex(3, 3, NAN, 2), Vertex(4, 3, INFINITY, -1), Vertex(3, 4), //
                                       Vertex(-1, -1), Vertex(3, -1), Vertex(-1, 3)});
    EXPECT_THAT(Read({0, 0, 1, 1}), ElementsAre(kWhite));
}

TEST(SdlGraphicsDriver, ListsModesAndReportsWhatItCannotDo)
{
    const std::unique_ptr<CGraphicsDriver> driver = CreateSystemGraphicsDriver();
    ASSERT_TRUE(driver);
    EXPECT_FALSE(driver->GetDisplayModes().empty());

    std::unique_ptr<CGraphicsDevice> device;
    // A null window is refused here, while the hidden-window driver of the fixture accepts one.
    EXPECT_EQ(driver->CreateDevice({nullptr, 4, 4, false}, device), RenderResult::InvalidCall);

    CompiledShader shader;
    std::string errors;
    EXPECT_EQ(driver->CompileShader("", "main", "any", shader, errors), RenderResult::NotAvailable);
    EXPECT_FALSE(errors.empty());
}

} // namespace
} // namespace nf::platform
