/*
 * Loads arbitrary bytes as a set of alpha masks and then hit tests masks by name, whether or not
 * the load succeeded. The seeds supply valid sets to start from, and the names they use are the
 * ones that are queried.
 */
#include "engine/graphics/TextureAlphaMasks.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/graphics/ImageFixtures.h"
#include "tests/support/graphics/TextureBindumps.h"

namespace nf::fuzz
{
namespace
{

// Points inside the small seed masks, just outside them and at both ends of the integer range,
// where careless index arithmetic would overflow.
constexpr int kCoordinates[] = {INT32_MIN, -1, 0, 3, 7, 300, INT32_MAX};

/// "texturesalpha.bindump" and hit tests on its masks.
class CAlphaMasksTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        const test::AlphaMask rows = test::MakeAlphaMask("a", test::MakeQuartersImage(8, 8, 0));
        // The runs cover the mask exactly: 3 + 5 = 8 = 4 * 2 pixels.
        const test::AlphaMask columns = {"b", 4, 2, {3, graphics::kAlphaRunOpaque | 5}, false};
        const test::AlphaMask uniform = {"c", 4, 4, {}, true, true};
        return {{"one.bindump", test::MakeAlphaMasksBindump({rows})},
                {"several.bindump", test::MakeAlphaMasksBindump({rows, columns, uniform})}};
    }

    void Run(ByteSpan file) override
    {
        graphics::CTextureAlphaMasks masks;
        const bool isLoaded = masks.LoadFromMemory(file);
        EXPECT_EQ(masks.IsLoaded(), isLoaded);
        // The empty name belongs to none of the seed masks.
        for (const std::string_view name : {"", "a", "b", "c"})
        {
            for (const int x : kCoordinates)
                for (const int y : kCoordinates)
                    masks.IsOpaqueAt(name, x, y);
        }
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CAlphaMasksTarget>();
}

} // namespace nf::fuzz
