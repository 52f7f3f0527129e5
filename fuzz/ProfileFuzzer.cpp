#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "game/frontend/Profile.h"
#include "tests/support/TestFiles.h"

namespace nf::fuzz
{
namespace
{

using game::Profile;

Bytes Save(const Profile& profile)
{
    EXPECT_TRUE(profile.SaveToFile(u"saved.prf"));
    return ToBytes(test::ReadFile("saved.prf"));
}

std::optional<Profile> Load(ByteSpan file)
{
    core::CSettings document;
    Profile profile;
    if (!document.ParseXml(AsText(file)) || !profile.LoadFromDocument(document))
        return std::nullopt;
    return profile;
}

/// A player's ".prf" file. Whatever loads must survive being saved and loaded again.
class CProfileTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Profile profile;
        profile.Uid = game::ProfileUid::Parse("abcd0123").value();
        profile.SetName(u"Ann");
        Seeds seeds = {{"plain.prf", Save(profile)}};
        profile.SetName(u"<Я&\"\t>\U0001F600");
        profile.Settings = {100, 0, false, 1, true, true, false, true, true};
        seeds["escaped.prf"] = Save(profile);
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        const std::optional<Profile> profile = Load(file);
        if (!profile)
            return;
        EXPECT_EQ(profile->Uid.GetText().find_first_of("/."), std::string_view::npos) << "the uid names files";

        const std::optional<Profile> again = Load(Save(*profile));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Name.GetView(), profile->Name.GetView());
        EXPECT_EQ(again->Uid, profile->Uid);
        EXPECT_EQ(again->Settings, profile->Settings);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CProfileTarget>();
}

} // namespace nf::fuzz
