#include "engine/app/ProductInfo.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Settings.h"
#include "engine/core/TextConversion.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

ProductInfo Read(const std::string& attributes)
{
    CSettings settings;
    EXPECT_TRUE(settings.ParseXml("<?xml version=\"1.0\"?><settings " + attributes + "/>"));
    return ProductInfo::Read(settings.GetChild("settings"));
}

TEST(ProductInfo, WindowTitle)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(product="Game" version="210")", "Game 2.10"},
        {R"(product="Game" version="105")", "Game 1.5"},
        {R"(product="Game" version="105" full_version="1.05 beta")", "Game 1.05 beta"},
        {R"(product="Game" version="105" window_title="Title")", "Title"},
    };
    for (const auto& [attributes, title] : cases)
        EXPECT_EQ(WideToUtf8(Read(attributes).WindowTitle), title);
}

TEST(ProductInfo, DataFolderStaysInsideTheApplicationDataFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(company="Yard Inc." product="Game: Two")", "/Yard Inc./Game: Two"},
        {R"(product="Game")", "/Game"},
        {"", ""},
        {R"(company=".." product="..")", "/__/__"},
        {R"(company="/etc" product="..\../x")", "/_etc/.._.._x"},
    };
    for (const auto& [attributes, below] : cases)
        EXPECT_EQ(WideToUtf8(Read(attributes).GetUserDataFolder()), getenv("XDG_DATA_HOME") + std::string(below));

    ProductInfo longName;
    longName.Product.assign(1000, u'猫');
    EXPECT_TRUE(CreateDirectoryTree(longName.GetUserDataFolder()));
}

} // namespace
} // namespace nf::core
