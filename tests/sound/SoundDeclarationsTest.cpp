/*
 * Feeds small XML documents to the sound parser and checks the declarations that come out, the
 * binary image built from them, and the choice between the XML file and its binary twin. Most
 * tests stay in memory and go through ParseSoundXml and BuildSoundImage. The last two write both
 * files and load them with CSoundDeclarations, whose image must match, byte for byte, one built
 * from known XML.
 */
#include "sound/SoundDeclarations.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

namespace nf::sound
{
namespace
{

using Bytes = std::vector<uint8_t>;
using testing::ElementsAreArray;

constexpr const char* kXmlPath = "properties/sounds.xml";
constexpr const char* kBinaryPath = "properties/sounds.bindump";

std::string Document(const std::string& content)
{
    return "<?xml version=\"1.0\"?><sounds>" + content + "</sounds>";
}

Bytes ImageOf(const std::string& content)
{
    return BuildSoundImage(ParseSoundXml(Document(content)));
}

TEST(SoundDeclarations, TheImageHasTheStoredLayout)
{
    const Bytes image = ImageOf(R"(<sound_group flags="load_on_demand">
        <sound id="Click" file="Sounds\Menu\Click.OGG" group_template="Sound" balance="-0.5" volume="80.5" priority="3"
               repeat="-1" max_concurrent_sound_play="2" concurrent_sound_play_delay="250" speed="1.5" other="1"/>
        </sound_group>)");

    CByteWriter expected;
    // A string takes 8 bytes of length, capacity and hash, then its whole capacity: "Click" fills
    // 5 of 88 bytes and the other 83 are zero. The hash covers the text as stored, so for the file
    // it is taken after lowercasing and turning the backslashes.
    const auto writeString = [&](std::string_view text, uint16_t capacity) {
        expected.Write(static_cast<uint16_t>(text.size()));
        expected.Write(capacity);
        expected.Write<uint32_t>(FixedStringHash(text.data(), text.size()));
        expected.WriteBytes(AsBytes(text));
        expected.WriteZeros(capacity - text.size());
    };
    expected.WriteBytes(AsBytes("SNDS"));
    expected.Write(1);
    writeString("sounds/menu/click.ogg", 120);
    writeString("Click", 88);
    writeString("Sound", 88);
    expected.Write(std::array{-0.5f, 80.5f});
    // Priority, repeat and the concurrency limit, then the 1 that comes from the group's
    // load_on_demand flag.
    expected.Write(std::array{3, -1, 2, 1});
    expected.Write(std::array{250.0f, 1.5f});
    EXPECT_EQ(image, expected.GetBytes());
    // Without sounds the header remains: the magic and a zero count. The explicit length of 8
    // keeps the zeros, since a view of the bare literal would end at the first of them.
    EXPECT_EQ(AsText(ImageOf("")), std::string_view("SNDS\0\0\0\0", 8));
}

TEST(SoundDeclarations, MissingNumbersTakeTheirDefaults)
{
    EXPECT_EQ(ImageOf("<sound/>"), ImageOf(R"(<sound balance="0" volume="100" priority="0" repeat="1" speed="1"
        max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>)"));
}

TEST(SoundDeclarations, ANulEndsANameInsteadOfSpoilingTheImage)
{
    // Anything kept of the "b" behind the NUL, be it in the length, the hash or the padding, would
    // make the images differ.
    EXPECT_EQ(ImageOf("<sound id='a&#0;b' file='c&#0;d'/>"), ImageOf("<sound id='a' file='c'/>"));
}

TEST(SoundDeclarations, ASoundTakesTheFlagsOfItsInnermostGroup)
{
    // Flags are not inherited from outer groups: a nested group without flags gives 0, and after
    // its end the outer group's 1 applies again. The flag and element names are case-sensitive,
    // and flags on a sound or on another element count for nothing.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"<sound/>", {0}},
        {R"(<sound_group flags="a|load_on_demand|b"><sound/></sound_group><sound/>)", {1, 0}},
        {R"(<sound_group flags="Load_On_Demand"><sound/></sound_group>)", {0}},
        {R"(<sound_group flags="load_on_demand"><sound_group><sound/></sound_group><sound/></sound_group>)", {0, 1}},
        {R"(<sound_group><sound flags="load_on_demand"/><sound/></sound_group>)", {0, 0}},
        {R"(<other flags="load_on_demand"><sound/></other>)", {0}},
        {R"(<sound_group flags="load_on_demand"><sound><sound/></sound></sound_group>)", {0, 1}},
        {"<Sound/><sounds/>", {}},
    };
    for (const auto& [content, expected] : cases)
    {
        std::vector<int> flags;
        for (const SoundDeclaration& sound : ParseSoundXml(Document(content)))
            flags.push_back(sound.GroupFlags);
        EXPECT_EQ(flags, expected) << content;
    }
}

TEST(SoundDeclarations, KeepsWhatItCanOfBadXml)
{
    const test::CLogCapture log;
    const std::string huge(5000, 'a');
    // The names are cut to their capacity less one, 87 and 119, which leaves room for the NUL. A
    // number that is no number becomes 0 and not the default (100 for the volume), and one that is
    // too large is clamped.
    const auto sounds = ParseSoundXml("<?xml version=\"1.0\"?><sounds><sound id=\"" + huge + "\" file=\"" + huge +
                                      "\" volume=\"loud\" repeat=\"99999999999\"/><!-- cut off");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].Id.GetLength(), 87u);
    EXPECT_EQ(sounds[0].File.GetLength(), 119u);
    EXPECT_EQ(sounds[0].Volume, 0);
    EXPECT_EQ(sounds[0].Repeat, INT32_MAX);
    EXPECT_TRUE(log.Contains("damaged"));
}

TEST(SoundDeclarations, PrefersTheBinaryTwinThatItSaved)
{
    CSoundDeclarations declarations;
    EXPECT_FALSE(declarations.Load());
    // There is nothing to save after a failed load.
    EXPECT_FALSE(declarations.SaveBinary());

    const std::string first = R"(<sound id="a"/><sound id="b"/>)";
    test::WriteFile(kXmlPath, Document(first));
    ASSERT_TRUE(declarations.Load());
    ASSERT_TRUE(declarations.SaveBinary());

    test::WriteFile(kXmlPath, Document(R"(<sound id="newer"/>)"));
    ASSERT_TRUE(declarations.Load());
    EXPECT_THAT(ImageOf(first), ElementsAreArray(declarations.GetImage()));
    // The data came from the binary this time, so it is not written back.
    EXPECT_FALSE(declarations.SaveBinary());
}

TEST(SoundDeclarations, ADamagedBinaryFallsBackToTheXml)
{
    // The string headers begin behind the 8 bytes of magic and count. Each string takes 8 bytes
    // plus its capacity, so the id follows 8 + 120 bytes later and the group 8 + 88 after that.
    constexpr size_t kFile = 8;
    constexpr size_t kId = kFile + 128;
    constexpr size_t kGroup = kId + 96;
    // Lengths are little-endian, so a 1 in the group's second byte means at least 256, far beyond
    // 88. A file length of 120 equals the capacity and leaves no room for the NUL. The 88 letters
    // fill the id to its last byte.
    const std::pair<const char*, void (*)(Bytes&)> cases[] = {
        {"magic", [](Bytes& image) { image[0] = 'X'; }},
        {"cut header", [](Bytes& image) { image.resize(6); }},
        {"cut record", [](Bytes& image) { image.pop_back(); }},
        {"huge count", [](Bytes& image) { StoreLE(&image[4], UINT32_MAX); }},
        {"file length", [](Bytes& image) { image[kFile] = 120; }},
        {"unterminated id", [](Bytes& image) { std::fill_n(&image[kId + 8], 88, 'a'); }},
        {"group length", [](Bytes& image) { image[kGroup + 1] = 1; }},
    };
    const std::string content = R"(<sound id="from_xml"/>)";
    test::WriteFile(kXmlPath, Document(content));
    for (const auto& [name, damage] : cases)
    {
        SCOPED_TRACE(name);
        // The binary names another sound than the XML, so the image shows which of the two was
        // loaded.
        Bytes image = ImageOf(R"(<sound id="from_binary"/>)");
        damage(image);
        test::WriteFile(kBinaryPath, image);

        const test::CLogCapture log;
        CSoundDeclarations declarations;
        ASSERT_TRUE(declarations.Load());
        EXPECT_THAT(ImageOf(content), ElementsAreArray(declarations.GetImage()));
        EXPECT_TRUE(log.Contains("sounds.bindump\" is damaged"));
    }
}

} // namespace
} // namespace nf::sound
