/*
 * Loads each input into one string table as either binary form and then as XML, and looks up and
 * expands a fixed set of ids after each load. A binary form that is refused is not used, while the
 * table is used after the XML load whatever came of it.
 */
#include "engine/graphics/StringTable.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/TestFiles.h"

namespace nf::fuzz
{
namespace
{

using graphics::CStringTable;

constexpr std::string_view kXml = R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <string id="2">Привет, $1 &amp; $$</string>
  <string id="1">one&#10;two</string>
  <string id="2147483647">last</string>
  <string id="-5">$99999999999</string>
</strings>)";

void Use(const CStringTable& table)
{
    // Mixes ids that the seed declares (-5, 1, 2 and INT32_MAX) with neighbours and extremes that
    // it lacks, so misses are expanded too.
    for (const int32_t id : {INT32_MIN, -5, -1, 0, 1, 2, 3, 256, INT32_MAX})
        table.Expand(table.GetString(id));
}

/// The string table in its XML form and in both binary forms that are read.
class CStringTableTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        CStringTable table;
        table.LoadXml(kXml);
        EXPECT_TRUE(table.Export());
        const Bytes utf16 = ToBytes(test::ReadFile("strings.xml.bin_utf16le"));
        Bytes bindump = utf16;
        // The binary seeds differ only in the magic at their start, so overwriting it in a copy
        // yields the second form.
        StoreLE(bindump.data(), CStringTable::kBindumpMagic);
        return {{"strings.xml", ToBytes(kXml)}, {"strings.xml.bin_utf16le", utf16}, {"strings.bindump", bindump}};
    }

    void Run(ByteSpan file) override
    {
        CStringTable table;
        for (const uint32_t magic : {CStringTable::kBindumpMagic, CStringTable::kUtf16Magic})
        {
            if (table.LoadImage(file, magic))
                Use(table);
        }
        table.LoadXml(AsText(file));
        Use(table);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CStringTableTarget>();
}

} // namespace nf::fuzz
