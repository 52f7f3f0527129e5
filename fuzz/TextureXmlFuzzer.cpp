#include "engine/graphics/TextureXml.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Images.h"

namespace nf::fuzz
{
namespace
{

/// "resources.xml", the binary image built from it and the images that it declares.
class CTextureXmlTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override { return {{"resources.xml", ToBytes(CTextureUser::kDeclarationsXml)}}; }

    void Run(ByteSpan file) override
    {
        // Whatever a well-formed document declares, the image built from it must pass the checks of a stored one.
        graphics::CTextureDeclarations declarations;
        EXPECT_EQ(declarations.BuildFromXmlText(AsText(file)), graphics::ReadTextureXml(AsText(file)).has_value());
        m_User.Use(declarations);
    }

private:
    CTextureUser m_User;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CTextureXmlTarget>();
}

} // namespace nf::fuzz
