/*
 * Reads settings from an arbitrary document, saves them, loads the saved file and compares the
 * fields. The seeds are made by the same save function, once from default settings and once with
 * chosen values.
 */
#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "game/frontend/GameSettings.h"
#include "tests/support/TestFiles.h"

namespace nf::fuzz
{
namespace
{

using game::GameSettings;

// Returns the written bytes for the seeds. The file stays on disk, and Run relies on that when it
// loads the settings again.
Bytes Save(const GameSettings& settings)
{
    EXPECT_TRUE(settings.SaveToFile(u"settings.xml"));
    return ToBytes(test::ReadFile("settings.xml"));
}

/// "settings.xml". Whatever loads must survive being saved and loaded again.
class CGameSettingsTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        return {{"default.xml", Save({})},
                {"chosen.xml", Save({game::kScreenModeFull, true, game::ProfileUid::Parse("abcd0123")})}};
    }

    void Run(ByteSpan file) override
    {
        core::CSettings document;
        if (!document.ParseXml(AsText(file)))
            return;
        const GameSettings settings = GameSettings::FromDocument(document);
        Save(settings);

        // Compared with the settings as understood from the input, not with its text, so values
        // that were replaced on reading do not count as differences.
        const std::optional<GameSettings> again = GameSettings::LoadFromFile(u"settings.xml");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->ScreenMode, settings.ScreenMode);
        EXPECT_EQ(again->PreserveAspectRatio, settings.PreserveAspectRatio);
        EXPECT_EQ(again->CurrentProfile, settings.CurrentProfile);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CGameSettingsTarget>();
}

} // namespace nf::fuzz
