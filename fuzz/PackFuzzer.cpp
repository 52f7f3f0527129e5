#include "engine/core/Pack.h"
#include "engine/core/PackFormat.h"
#include "fuzz/support/FuzzTarget.h"
#include "tools/pack/PackWriter.h"

namespace nf::fuzz
{
namespace
{

using namespace core;

constexpr size_t kTotalSizeOffset = 8;

void LookUp(const CPack& pack, std::string_view name)
{
    uint32_t size = 0;
    const auto* data = static_cast<const uint8_t*>(pack.Find(name, &size));
    EXPECT_EQ(data != nullptr, pack.Contains(name));
    EXPECT_EQ(data != nullptr, pack.GetLocation(name, nullptr) >= 0);
    pack.ContainsLocalized(name);
    if (!data)
        return;
    Touch({data, size});
    EXPECT_TRUE(pack.OwnsPointer(data));
    // Callers that have only the pointer read as many bytes as this says.
    Touch({data, pack.GetBlockSize(data)});
}

/// The resource pack: its directory, and every file in it with and without a language.
class CPackTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        tools::CPackWriter writer;
        Seeds seeds = {{"empty.pack", writer.Build()}};
        writer.Add("a.xml", "plain");
        seeds["one.pack"] = writer.Build();
        writer.Add(pack::MakeLocalizedPath("de", "a.xml"), "deutsch");
        writer.Add("images/" + std::string(100, 'n'), "long name");
        writer.Add("z", "");
        seeds["several.pack"] = writer.Build();
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        for (const std::string_view language : {"", "de"})
        {
            const CPack pack(file, language);
            LookUp(pack, "a.xml");
            pack.Enumerate("images/", [](std::string_view name) { EXPECT_TRUE(name.starts_with("images/")); });
            pack.Enumerate("", [&](std::string_view name) {
                EXPECT_TRUE(pack.Contains(name));
                LookUp(pack, name);
            });
        }
    }

    void Repair(std::span<uint8_t> file) override
    {
        if (file.size() >= pack::kHeaderSize)
            StoreLE(&file[kTotalSizeOffset], static_cast<uint32_t>(file.size()));
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CPackTarget>();
}

} // namespace nf::fuzz
