/*
 * Loads arbitrary bytes as a compiled clip image and, if the image is accepted, uses the clips it
 * declares. The seeds come from two sources: clip documents run through the compiler, and one
 * image written directly from layer specifications. The declarations are a single shared instance,
 * which the clip user works on after the load.
 */
#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ClipsLoader.h"
#include "fuzz/support/Clips.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/anim/ClipImage.h"

namespace nf::fuzz
{
namespace
{

/// "clips.bindump", and every clip that it declares.
class CClipBindumpTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        int index = 0;
        for (const std::string& document : MakeClipDocuments())
        {
            // A new loader for each document keeps the clips of one seed out of the next.
            misc::ClipsLoader loader;
            loader.Compile(document);
            seeds["compiled" + std::to_string(index++) + ".bindump"] = misc::ClipsLoader::BuildImage(loader.GetClips());
        }
        test::ClipLayerSpec path;
        path.Kind = misc::ClipLayerPath;
        path.Resource = test::MakePathResource(false, {{{}, {}, {0, 0}}, {{}, {}, {1, 1}}});
        test::ClipLayerSpec view;
        view.Kind = misc::ClipLayerClipView;
        view.Name = "view";
        view.PathName = "route";
        view.Keys = {test::MakeKey(0), test::MakeKey(10)};
        view.Sounds = {{0, "s"}};
        // Clip "w" holds a path layer and a clip view with two keys and a sound; clip "x" has no
        // layers.
        seeds["written.bindump"] = test::WriteClipImage({{"w", 1, {0, 0, 10, 10}, {path, view}}, {"x", 0, {}, {}}});
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        // A refused image ends the run here, so clips are used only after a successful load.
        if (misc::CClipDeclarations::Instance().LoadImage({file.begin(), file.end()}))
            m_User.UseAll();
    }

private:
    CClipUser m_User;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CClipBindumpTarget>();
}

} // namespace nf::fuzz
