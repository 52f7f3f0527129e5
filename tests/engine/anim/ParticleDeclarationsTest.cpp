/*
 * Checks how particle declarations travel from XML text or a binary dump into one packed image,
 * and how they are found in it by id. Small helpers wrap XML fragments, build comparison images
 * and load the singleton; the tests then compare whole images byte for byte or look records up.
 * The loading tests write their files first and call LoadDeclarations afterwards, since Load reads
 * the files at the moment of the call. These tests work on one CParticleDeclarations instance, so
 * a reference kept from one load shows the result of the next.
 */
#include "engine/anim/ParticleDeclarations.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <array>

namespace nf::misc
{
namespace
{

using Bytes = std::vector<uint8_t>;
using test::WriteFile;

constexpr char kSingleXml[] = "properties/particle.xml";

// Adds the XML header and a single root element, so a test can pass several sibling elements or a
// nested group as a bare fragment.
std::string Document(const std::string& content)
{
    return "<?xml version=\"1.0\"?><particles>" + content + "</particles>";
}

// Runs the parser alone, without files or the singleton, so the result shows the records before
// they are packed into an image.
std::vector<ParticleDeclaration> Parse(const std::string& content)
{
    std::vector<ParticleDeclaration> records;
    ParseParticleXml(Document(content), records);
    return records;
}

// The count check does not stop the test, so the fallback to a default record keeps a failed parse
// from indexing an empty vector.
ParticleDeclaration ParseOne(const std::string& attributes)
{
    const auto records = Parse("<particle " + attributes + "/>");
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? ParticleDeclaration() : records[0];
}

// Builds the image a load should end up with when nothing but the ids is set. The ids are passed
// in ascending order, because a loaded image is expected sorted and a dump with ids out of order
// is refused.
Bytes ImageOf(const std::vector<std::string>& ids)
{
    std::vector<ParticleDeclaration> records(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        records[i].Id.Assign(ids[i]);
    return BuildParticleImage(records);
}

// Copies the bytes out, because a later Load or Release changes what GetImage shows while a test
// may still need the earlier state.
Bytes Held(const CParticleDeclarations& declarations)
{
    return {declarations.GetImage().begin(), declarations.GetImage().end()};
}

// Load is expected to return true even when no file exists or the dump is damaged; those cases
// show up as an empty set of records.
CParticleDeclarations& LoadDeclarations()
{
    CParticleDeclarations& declarations = CParticleDeclarations::Instance();
    EXPECT_TRUE(declarations.Load());
    return declarations;
}

// Spells out one record of 384 bytes: 96 for the id, 144 for the numbers, 40 for five colours, 8
// for two zero floats and 96 for the texture name. The attribute named unknown has no field and
// must leave no trace.
TEST(ParticleDeclarations, ARecordBuiltFromXmlHasTheStoredLayout)
{
    const Bytes image = BuildParticleImage(Parse(R"(<particle id="sparks" pos="10.5 -20" direction="0.25"
        spread="1.5" start_speed_max="200" start_speed_min="100" rad_acc_max="3" rad_acc_min="-3" tang_acc_max="4"
        tang_acc_min="-4" grav_max="50" grav_min="40" wind_max="7" wind_min="6" life_time_max="2000"
        life_time_min="1000" max_life_particles="300" emission="60" system_life_time="5000" flags="2560"
        wind_direction="0.5" emiter_type="1" emiter_size="30 40" emiter_angle="0.125" spin="1 2 3 0.5 0.25"
        size="0.5 1 1.5 0.1 0.2" start_color="-1" mid_color="-16777216" end_color="16711680" var_color="255"
        base_var_color="4278190080" tex_id="spark" unknown="12"/>)"));

    CByteWriter expected;
    // A stored name takes 96 bytes: length, capacity, hash and a zero, two bytes each, then 88
    // bytes of text padded with zeros. For "sparks" the length is 6 and 82 zeros follow the text.
    const auto writeName = [&](std::string_view text) {
        expected.Write(static_cast<uint16_t>(text.size()));
        expected.Write(uint16_t{88});
        expected.Write(FixedStringHash(text.data(), text.size()));
        expected.Write(uint16_t{0});
        expected.WriteBytes(AsBytes(text));
        expected.WriteZeros(88 - text.size());
    };
    // Channels are stored as signed 16-bit values in the order R, G, B, A, although the XML number
    // packs them as 0xAARRGGBB.
    const auto writeColor = [&](int16_t r, int16_t g, int16_t b, int16_t a) { expected.Write(std::array{r, g, b, a}); };
    expected.Write(kParticleImageMagic);
    expected.Write(uint32_t{1});
    writeName("sparks");
    expected.Write(std::array{10.5f, -20.0f, 0.25f, 1.5f, 200.0f, 100.0f, 3.0f, -3.0f, 4.0f, -4.0f, 50.0f, 40.0f, 7.0f,
                              6.0f, 2000.0f, 1000.0f});
    expected.Write(int32_t{300});
    // The middle value is the default of Reserved, which none of the attributes above sets; it
    // sits between emission and system_life_time.
    expected.Write(std::array{60.0f, 0.0001f, 5000.0f});
    expected.Write(uint32_t{2560});
    expected.Write(0.5f);
    expected.Write(int32_t{1});
    expected.Write(std::array{30.0f, 40.0f, 0.125f, 1.0f, 2.0f, 3.0f, 0.5f, 0.25f, 0.5f, 1.0f, 1.5f, 0.1f, 0.2f});
    writeColor(255, 255, 255, 255);
    // -16777216 has the bits 0xFF000000, so only alpha is 255; 16711680 is 0x00FF0000, so only red
    // is.
    writeColor(0, 0, 0, 255);
    writeColor(255, 0, 0, 0);
    writeColor(0, 0, 255, 0);
    writeColor(255, 255, 255, 127); // saturated at 0x7FFFFFFF
    expected.Write(std::array{0.0f, 0.0f});
    writeName("spark");
    EXPECT_EQ(image, expected.GetBytes());
}

TEST(ParticleDeclarations, MissingKeysKeepTheirDefaults)
{
    const ParticleDeclaration record = ParseOne("");
    EXPECT_TRUE(record.Id.IsEmpty());
    EXPECT_EQ(record.Emission, 0);
    EXPECT_EQ(record.Reserved, 0.0001f);
    EXPECT_EQ(record.StartColor, Color());
    EXPECT_EQ(record.BaseVarColor, Color());
    // Comparing packed bytes covers the fields not checked one by one above.
    EXPECT_EQ(BuildParticleImage({record}), BuildParticleImage({ParticleDeclaration()}));
}

TEST(ParticleDeclarations, XmlValuesAreConvertedByKey)
{
    // Fields that a list does not supply keep their value, and a later attribute overwrites an earlier one.
    const ParticleDeclaration sizes = ParseOne(R"(size="9 9 9 9 9" size="1 2 3" pos="5" emiter_size="7 8 9")");
    // The second list supplies three of five values, so the two 9s at the end survive from the
    // first.
    EXPECT_THAT(sizes.Size, testing::ElementsAre(1, 2, 3, 9, 9));
    // A missing Y stays 0, and the third number of emiter_size is dropped because the field holds
    // two.
    EXPECT_EQ(sizes.Pos, Vector2(5, 0));
    EXPECT_EQ(sizes.EmitterSize, Vector2(7, 8));
    EXPECT_THAT(ParseOne(R"(size="1 2 3")").Size, testing::ElementsAre(1, 2, 3, 0, 0));

    // Colours go through a signed 32-bit number, and the Color constructor takes alpha first.
    // -16777216 keeps its bits 0xFF000000, while 4278190080 is too large, saturates to 0x7FFFFFFF
    // and yields alpha 127 with the other channels at 255.
    EXPECT_EQ(ParseOne(R"(start_color="-16777216")").StartColor, Color(255, 0, 0, 0));
    EXPECT_EQ(ParseOne(R"(start_color="4278190080")").StartColor, Color(127, 255, 255, 255));
    // Flags saturate at the signed limit too, although they compare as unsigned, so a large
    // positive number does not reach the top bit.
    EXPECT_EQ(ParseOne(R"(flags="99999999999" emiter_type="-99999999999")").Flags, 0x7FFFFFFFu);
    EXPECT_EQ(ParseOne(R"(emiter_type="-99999999999")").EmitterType, INT32_MIN);

    // Names are cut to 87 characters; the value buffer keeps 255.
    const std::string longName(300, 'n');
    // A name field of 88 bytes needs one for the terminator, which leaves 87 of the 300
    // characters.
    EXPECT_EQ(ParseOne("id=\"" + longName + "\"").Id.GetView(), longName.substr(0, 87));
    // Keys are matched with their case, so ID sets nothing and the name stays empty.
    EXPECT_EQ(ParseOne(R"(ID="upper" life_time="5" emission="2")").Id.GetLength(), 0u);
}

// Depth does not matter: particles inside the group are found, but they inherit nothing from it,
// and the attributes of other and child reach no record. Hence b keeps emission 0 instead of 5 or
// 7.
TEST(ParticleDeclarations, OnlyParticleElementsDeclare)
{
    const auto records = Parse(R"(<group id="g" emission="5"><particle id="a" emission="1"/><other emission="9"/>
        <particle id="b"><child emission="7"/></particle></group>)");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Id, "a");
    EXPECT_EQ(records[0].Emission, 1);
    EXPECT_EQ(records[1].Id, "b");
    EXPECT_EQ(records[1].Emission, 0);
}

// When the single file exists, the folder is not merged in; its record stays unknown even though
// the two ids do not clash.
TEST(ParticleDeclarations, TheSingleFileHidesTheFolder)
{
    WriteFile(kSingleXml, Document(R"(<particle id="single"/>)"));
    WriteFile("properties/particles/a.xml", Document(R"(<particle id="folder"/>)"));
    const CParticleDeclarations& declarations = LoadDeclarations();
    EXPECT_NE(declarations.Find(Name("single")), nullptr);
    EXPECT_EQ(declarations.Find(Name("folder")), nullptr);
}

// The ids are written out of order and spread over two files, so the expected image appears only
// if the records are gathered first and sorted afterwards. The .txt file has valid content, which
// shows that the extension decides.
TEST(ParticleDeclarations, EveryFileOfTheFolderIsReadAndTheRecordsSorted)
{
    WriteFile("properties/particles/b.xml", Document(R"(<particle id="zeta"/><particle id="beta"/>)"));
    WriteFile("properties/particles/a.xml", Document(R"(<particle id="Alpha"/>)"));
    WriteFile("properties/particles/c.txt", Document(R"(<particle id="text"/>)"));
    const CParticleDeclarations& declarations = LoadDeclarations();
    EXPECT_EQ(declarations.GetCount(), 3u);
    EXPECT_EQ(Held(declarations), ImageOf({"Alpha", "beta", "zeta"}));
    for (const char* id : {"Alpha", "beta", "zeta"})
        EXPECT_EQ(declarations.Find(Name(id))->Id, id);
    EXPECT_EQ(declarations.Find(Name("text")), nullptr);
}

// The image still holds its header with a count of 0, unlike the state after Release, where it has
// no bytes. Neither log tag may appear, as having no declarations counts as a normal state.
TEST(ParticleDeclarations, NoFileGivesAnEmptyImageQuietly)
{
    test::CLogCapture log;
    const CParticleDeclarations& declarations = LoadDeclarations();
    EXPECT_EQ(Held(declarations), ImageOf({}));
    EXPECT_EQ(declarations.Find(Name("any")), nullptr);
    EXPECT_FALSE(log.Contains("[message]"));
    EXPECT_FALSE(log.Contains("[particle]"));
}

// The names looked up differ from the stored one by a missing or an added character, so a lookup
// that compared only a prefix would fail here.
TEST(ParticleDeclarations, FindComparesTheWholeName)
{
    WriteFile(kParticleBindumpPath, ImageOf({"only"}));
    const CParticleDeclarations& declarations = LoadDeclarations();
    EXPECT_NE(declarations.Find(Name("only")), nullptr);
    EXPECT_EQ(declarations.Find(Name("")), nullptr);
    EXPECT_EQ(declarations.Find(Name("onl")), nullptr);
    EXPECT_EQ(declarations.Find(Name("only ")), nullptr);
}

// The hash is two bytes at offset 4 of each record, behind length and capacity. All three get the
// same wrong value, the load keeps the bytes as they are, and a lookup that relied on them would
// miss.
TEST(ParticleDeclarations, FindTrustsNoStoredHash)
{
    Bytes image = ImageOf({"a", "b", "c"});
    for (size_t record = 0; record < 3; ++record)
        StoreLE(&image[kParticleImageHeaderSize + record * 384 + 4], uint16_t{0x1234});
    WriteFile(kParticleBindumpPath, image);
    const CParticleDeclarations& declarations = LoadDeclarations();
    EXPECT_EQ(Held(declarations), image);
    for (const char* id : {"a", "b", "c"})
        EXPECT_NE(declarations.Find(Name(id)), nullptr) << id;
}

/// A binary file beats the XML; a damaged one takes the message box and leaves nothing, XML included.
TEST(ParticleDeclarations, BinaryFilesAreCheckedBeforeTheyAreUsed)
{
    // The rows start from this valid image of two records or cut it short: 8 header bytes plus 2 *
    // 384 make 776.
    const Bytes good = ImageOf({"a", "b"});
    // Changes one byte in a copy, so the rows do not affect one another; at() throws if an offset
    // ever leaves the image.
    const auto with = [&](size_t offset, uint8_t value) {
        Bytes bytes = good;
        bytes.at(offset) = value;
        return bytes;
    };
    // Appends filler and rewrites the count at offset 4. With 100 extra bytes the file has 876:
    // enough for two records, while three would need 1160.
    const auto plus = [&](size_t extra, uint32_t count) {
        Bytes bytes = good;
        bytes.resize(bytes.size() + extra, 0xEE);
        StoreLE(&bytes[4], count);
        return bytes;
    };
    // Start of the second record, b: its length is at +0, its text at +8 and its texture name at
    // +288.
    const size_t second = kParticleImageHeaderSize + 384;
    struct Row
    {
        const char* Case;
        Bytes File;
        int Found; // records found, or -1 for the box
        // The version the box reports, read from byte 3 of the file; it is 0 for the one-byte
        // file, which has no such byte.
        int Version = 1;
    };
    // Writing 'x' behind b removes the zero that ends the name, and a length of 5 claims text
    // where only zeros follow. Turning b into A (0x41) puts it before a (0x61) and breaks the
    // ascending order. A count of 0x7FFFFFFF asks for more bytes than 32 bits can express.
    const Row rows[] = {
        {"good", good, 2},
        {"100 bytes after the records", plus(100, 2), 2},
        {"one record more than the size holds", plus(100, 3), -1},
        {"version 2", with(3, 2), -1, 2},
        {"another tag", with(0, 'Q'), -1},
        {"one byte", {0x50}, -1, 0},
        {"only the magic", Bytes(good.begin(), good.begin() + 4), -1},
        {"seven bytes", Bytes(good.begin(), good.begin() + 7), -1},
        {"a count without its records", plus(0, 0x7FFFFFFF), -1},
        {"a name without its terminator", with(second + 8 + 1, 'x'), -1},
        {"a name length beyond its text", with(second, 5), -1},
        {"a texture name without its terminator", [&] {
             Bytes bytes = good;
             std::fill_n(&bytes[second + 288 + 8], 88, 'x');
             return bytes;
         }(),
         -1},
        {"ids out of order", with(second + 8, 'A'), -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Case);
        // Clears what the previous row loaded, so a count or a hit can only come from this row's
        // files.
        CParticleDeclarations::Instance().Release();
        WriteFile(kParticleBindumpPath, row.File);
        WriteFile(kSingleXml, Document(R"(<particle id="xml"/>)"));
        test::CLogCapture log;
        const CParticleDeclarations& declarations = LoadDeclarations();
        EXPECT_EQ(declarations.Find(Name("xml")), nullptr);
        if (row.Found < 0)
        {
            EXPECT_EQ(declarations.GetCount(), 0u);
            EXPECT_EQ(declarations.Find(Name("a")), nullptr);
            EXPECT_THAT(log.GetText(),
                        testing::HasSubstr("Error\nmessage: 'properties/particles.bindump' has wrong format version or "
                                           "is corrupted.\nSupported format: 1, format in bindump: " +
                                           std::to_string(row.Version)));
        }
        else
        {
            EXPECT_EQ(declarations.GetCount(), static_cast<size_t>(row.Found));
            EXPECT_NE(declarations.Find(Name("b")), nullptr);
            EXPECT_FALSE(log.Contains("[message]"));
        }
    }
}

// Takes one image full circle: built from XML, saved, read back from the dump, which goes before
// the XML, and compared with the copy made before the save.
TEST(ParticleDeclarations, SaveBinaryWritesTheImageBuiltFromXml)
{
    WriteFile(kSingleXml, Document(R"(<particle id="b" emission="3"/><particle id="a" tex_id="spark"/>)"));
    CParticleDeclarations& declarations = LoadDeclarations();
    const Bytes built = Held(declarations);
    ASSERT_TRUE(declarations.SaveBinary());
    EXPECT_EQ(test::ReadFile(kParticleBindumpPath), AsText(built));

    ASSERT_TRUE(declarations.Load());
    EXPECT_EQ(Held(declarations), built);
    EXPECT_EQ(declarations.Find(Name("b"))->Emission, 3);
    EXPECT_EQ(declarations.Find(Name("a"))->TexId, "spark");
    EXPECT_FALSE(declarations.SaveBinary()); // the image came from the file

    // Release leaves no bytes at all, not even a header, and Find still has to answer with null.
    declarations.Release();
    EXPECT_EQ(declarations.GetImage().size(), 0u);
    EXPECT_EQ(declarations.Find(Name("a")), nullptr);
}

} // namespace
} // namespace nf::misc
