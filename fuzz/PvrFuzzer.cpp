#include "engine/graphics/Pvr.h"
#include "engine/graphics/TextureManager.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Images.h"
#include "tests/support/graphics/ImageFixtures.h"

namespace nf::fuzz
{
namespace
{

using namespace graphics;
using test::PvrType;

constexpr PvrType kDrawableTypes[] = {PvrType::Argb4444, PvrType::Argb1555, PvrType::Rgb565, PvrType::Argb8888,
                                      PvrType::Dxt1,     PvrType::Dxt3,     PvrType::Dxt5};

/// Fills a texture of the file's size and format and reads it back, which decodes the texels.
void Load(ByteSpan file)
{
    const std::optional<PvrImage> image = ParsePvr(file);
    if (!image || uint64_t{image->Width} * image->Height > kMaxFilledPixels)
        return;

    CTextureManager manager;
    CTexture* texture = manager.GetPool().CreateTexture(
        {{}, static_cast<uint16_t>(image->Width), static_cast<uint16_t>(image->Height), image->Format});
    if (!FillTextureFromPvr(file, texture))
        return;
    texture->CreatePixelBuffer();
    texture->ReadPixels();
}

/// ".pvr" and ".pvrlzo" files.
class CPvrTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        for (const PvrType type : kDrawableTypes)
        {
            const std::string name = "type" + std::to_string(static_cast<int>(type)) + ".pvr";
            seeds[name] = test::MakePvr(test::MakeQuartersImage(8, 4), type);
            seeds[name + "lzo"] = test::MakePvrLzo(seeds[name]);
        }
        // Too large for the buffer that small files share.
        seeds["large.pvrlzo"] = test::MakePvrLzo(test::MakePvr({256, 256}, PvrType::Argb8888));
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        Load(file);
        Bytes buffer;
        if (const std::optional<ByteSpan> unpacked = UnpackPvrLzo(file, buffer))
            Load(Bytes(unpacked->begin(), unpacked->end())); // The shared buffer would hide a read past their end.
        m_Renderer.GetRecording().Clear();
    }

private:
    test::CRecordingRenderer m_Renderer;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CPvrTarget>();
}

} // namespace nf::fuzz
