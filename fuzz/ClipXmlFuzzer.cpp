#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ClipsLoader.h"
#include "fuzz/support/Clips.h"
#include "fuzz/support/FuzzTarget.h"

namespace nf::fuzz
{
namespace
{

/// A clip XML file, the image compiled from it, and every clip that it declares.
class CClipXmlTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        int index = 0;
        for (const std::string& document : MakeClipDocuments())
            seeds["clips" + std::to_string(index++) + ".xml"] = ToBytes(document);
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        // The 256th record of a kind in a layer ends the program, as it should.
        if (MayOverfillALayer(AsText(file)))
            return;
        misc::ClipsLoader loader;
        loader.Compile(AsText(file));
        ASSERT_TRUE(misc::CClipDeclarations::Instance().LoadImage(misc::ClipsLoader::BuildImage(loader.GetClips())))
            << "the compiled image does not pass the checks of a stored one";
        m_User.UseAll();
    }

private:
    CClipUser m_User;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CClipXmlTarget>();
}

} // namespace nf::fuzz
