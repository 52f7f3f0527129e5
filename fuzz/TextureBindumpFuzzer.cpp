/*
 * Treats each input as a stored texture image, constructs declarations from a copy of its bytes
 * and hands them to a texture user that lives as long as the target. One seed is built from XML
 * and the other is put together directly.
 */
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Images.h"
#include "tests/support/graphics/TextureBindumps.h"

namespace nf::fuzz
{
namespace
{

/// "resources.bindump" and the images that it declares.
class CTextureBindumpTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        graphics::CTextureDeclarations built;
        EXPECT_TRUE(built.BuildFromXmlText(CTextureUser::kDeclarationsXml));
        // This is only a view, so the seed below copies the bytes before the declarations go away.
        const ByteSpan image = built.GetImage()->GetBytes();
        return {{"built.bindump", {image.begin(), image.end()}},
                {"one.bindump", test::MakeTextureBindump({{{"a.png", 16, 8}}, {{"group"}}, {{"image", 0, 0, 16, 8}}})}};
    }

    void Run(ByteSpan file) override { m_User.Use(graphics::CTextureDeclarations({file.begin(), file.end()})); }

private:
    CTextureUser m_User;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CTextureBindumpTarget>();
}

} // namespace nf::fuzz
