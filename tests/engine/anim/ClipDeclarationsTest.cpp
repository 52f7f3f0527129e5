/*
 * Tests the way of clip declarations from XML or a binary file into one binary image, and the
 * lookup in it. The loader's tests compile small documents and compare the result byte by byte
 * with an image that the test support writes from a separate description. The others lay out files
 * to see which source Load picks, then break single fields of a sound image to see it refused. The
 * declarations are one shared instance, so a test that reads them first replaces what they hold.
 */
#include "engine/anim/ClipDeclarations.h"

#include "engine/anim/ClipsLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipImage.h"
#include "tests/support/anim/ClipXml.h"

#include <gmock/gmock.h>

namespace nf::misc
{
namespace
{

using test::ClipLayerSpec;
using test::ClipSpec;
using test::XmlNode;

// Part of the message that Load reports for a binary file it refuses; the tests look for it in the
// captured log.
constexpr const char* kDamagedBox = "message: 'properties/clips.bindump' has wrong format version or is corrupted.";

CClipDeclarations& Declarations()
{
    return CClipDeclarations::Instance();
}

/// The offset of the first byte in which two images differ, or -1.
long FindDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // The overload with both ends stops at the end of the shorter image. If one image is the
    // beginning of the other, the result is the shorter size: 4 for equal starts of 4 and 6 bytes.
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && other == b.end() ? -1 : static_cast<long>(at - a.begin());
}

std::vector<uint8_t> GetImage()
{
    // Copied, because a test compares the bytes after the declarations have loaded another image.
    const ByteSpan image = Declarations().GetImage();
    return {image.begin(), image.end()};
}

XmlNode Clip(std::string id, std::vector<XmlNode> layers, std::vector<std::pair<std::string, std::string>> more = {})
{
    // The id goes in front of the other attributes, so callers pass just what differs.
    more.insert(more.begin(), {"id", std::move(id)});
    return XmlNode("Clip", std::move(more), std::move(layers));
}

ClipKeyPoint Key(int32_t time, Vector2 position, Color tint, uint8_t interpolate = 0)
{
    // Fields not given here keep the values of test::MakeKey.
    ClipKeyPoint key = test::MakeKey(time);
    key.Position = position;
    key.Tint = tint;
    key.Interpolate = interpolate;
    return key;
}

struct GoldenRow
{
    const char* Case;
    XmlNode Document;
    ClipSpec Expected;
};

ClipLayerSpec Layer(uint32_t kind, std::string name)
{
    ClipLayerSpec layer;
    layer.Kind = kind;
    layer.Name = std::move(name);
    // A layer whose element has no "vis" is compiled as not visible, so the rows that want it
    // visible set it themselves.
    layer.Visible = 0;
    return layer;
}

// Each row states one clip twice, as XML and as the records expected from it. A new attribute has
// to be added on both sides, or the images differ.
std::vector<GoldenRow> MakeGoldenRows()
{
    std::vector<GoldenRow> rows;

    {
        ClipLayerSpec image = Layer(ClipLayerImage, "img");
        image.Position = {10.5f, -2};
        // Every coordinate has a value of its own, so that swapped corners or axes show up in the
        // comparison.
        image.Shape = Quad(Vector2(-1, -2), Vector2(3, -4), Vector2(5, 6), Vector2(-7, 8));
        image.Angle = 0.25f;
        // The top bit is set, so the document has to give the colour as a negative decimal number,
        // which is why it is cast to int32_t there.
        image.Tint = Color(0x80112233);
        image.Flip = 3;
        image.UserFlags = 17;
        image.PlayMode = PlayLoop;
        image.Direction = 1;
        image.PathName = "track";
        image.Snap = 1;
        image.Additive = 1;
        image.Visible = 1;
        // An image takes its resource from "i_id". The document also gives a "p_id", which must
        // leave no trace in the record.
        image.Resource = test::MakeNamedResource("picture");
        // The document writes this colour, 0xFF102030, as -15720400.
        ClipKeyPoint full = Key(500, {1, 2}, Color(0xFF000000 | 0x102030), 1);
        full.PathPlace = 0.75f;
        // The same quad as the document's corners 0 0, 4 0, 4 2 and 0 2, so the corners go around
        // the shape from the first one.
        full.Shape = Quad(0, 0, 4, 2);
        full.Angle = -1.5f;
        full.Flip = 2;
        full.ControlFlags = 9;
        // The first key gives just its time. Without a "c" its tint is zero in all four channels,
        // alpha included.
        image.Keys = {Key(0, {}, Color(0, 0, 0, 0)), full};
        const XmlNode document =
            Clip("every_layer_field",
                 {XmlNode("image",
                          {{"id", "img"},
                           {"p", "10.5 -2"},
                           {"py", "-1 -2 3 -4 5 6 -7 8"},
                           {"a", "0.25"},
                           {"c", std::to_string(int32_t(0x80112233))},
                           {"flip", "3"},
                           {"uflags", "17"},
                           {"at", "1"},
                           {"ad", "1"},
                           {"path", "track"},
                           {"snap", "true"},
                           {"add_b", "true"},
                           {"vis", "true"},
                           {"i_id", "picture"},
                           {"p_id", "ignored on an image"}},
                          {XmlNode("kp", {{"t", "0"}}), XmlNode("kp", {{"t", "500"},
                                                                       {"itpl", "true"},
                                                                       {"p", "1 2"},
                                                                       {"k", "0.75"},
                                                                       {"py", "0 0 4 0 4 2 0 2"},
                                                                       {"a", "-1.5"},
                                                                       {"c", "-15720400"},
                                                                       {"fl", "2"},
                                                                       {"cf", "9"}})})},
                 {{"x", "-5"}, {"y", "6"}, {"w", "200"}, {"h", "100.5"}, {"absolute_transform", "true"}});
        rows.push_back(
            {"every layer field, a key without colour, the clip's rectangle",
             document,
             {"every_layer_field", ClipDeclaration::kAbsoluteTransform, RectF(-5, 6, 200, 100.5f), {image}}});
    }
    {
        ClipLayerSpec path = Layer(ClipLayerPath, "track");
        // The document says closed="5", which counts as true. Controls and anchors that a point
        // leaves out are zero, as the first point's anchor and the second's controls show.
        path.Resource =
            test::MakePathResource(true, {{{0.1f, 0.2f}, {0.3f, 0.4f}, {0, 0}}, {{0, 0}, {0, 0}, {1, 0.5f}}});
        path.Keys = {test::MakeKey(7)};
        ClipLayerSpec particle = Layer(ClipLayerParticle, "sparks");
        // The last two flags come from fix_emit="true" and scale="yes"; "yes" is not taken as
        // true.
        particle.Resource = test::MakeParticleResource("fire", 250, true, false);
        ClipLayerSpec view = Layer(ClipLayerClipView, "inner");
        view.Resource = test::MakeNamedResource("other");
        ClipLayerSpec text = Layer(ClipLayerText, "caption");
        // The text holds two characters of two bytes each in UTF-8, which must arrive unchanged.
        text.Resource = test::MakeTextResource(
            {"font", 72, {1, 2, 3, 4}, "paper", Color(0x7F010203), {5, 6, 7, 8}, "Gr\xC3\xBC\xC3\x9F"});
        const XmlNode document = Clip(
            "kinds",
            {XmlNode("path", {{"id", "track"}, {"closed", "5"}},
                     {XmlNode("p", {{"p1", "0.1 0.2"}, {"p2", "0.3 0.4"}}), XmlNode("p", {{"a", "1 0.5"}}),
                      XmlNode("kp", {{"t", "7"}})}),
             XmlNode("particle",
                     {{"id", "sparks"}, {"p_id", "fire"}, {"adv_time", "250"}, {"fix_emit", "true"}, {"scale", "yes"}}),
             XmlNode("clip", {{"id", "inner"}, {"clip_id", "other"}}),
             XmlNode("text", {{"id", "caption"},
                              {"ft", "font"},
                              {"tx_fl", "72"},
                              {"bnd", "1 2 3 4"},
                              {"bk", "paper"},
                              {"bk_c", std::to_string(int32_t(0x7F010203))},
                              {"ins", "5 6 7 8"},
                              {"tx", "Gr\xC3\xBC\xC3\x9F"}})});
        rows.push_back(
            {"a path with points and every other kind", document, {"kinds", 0, {}, {path, particle, view, text}}});
    }
    {
        ClipLayerSpec image = Layer(ClipLayerImage, "sounding");
        // Keys, sounds and events are kept in separate lists, so their order in the document
        // matters just within a kind.
        image.Keys = {test::MakeKey(0), test::MakeKey(100)};
        image.Sounds = {{0, "bell"}, {100, "horn"}};
        image.Events = {{100, "done"}};
        const XmlNode document =
            Clip("timed", {XmlNode("image", {{"id", "sounding"}},
                                   {XmlNode("kp", {{"t", "0"}}), XmlNode("sd", {{"k", "0"}, {"id", "bell"}}),
                                    XmlNode("kpid", {{"k", "100"}, {"id", "done"}}),
                                    // Children out of order go to their places.
                                    XmlNode("sd", {{"k", "100"}, {"id", "horn"}}), XmlNode("kp", {{"t", "100"}}),
                                    // Path points belong to paths only.
                                    XmlNode("p")})});
        rows.push_back({"sound points and key events, and children out of order", document, {"timed", 0, {}, {image}}});
    }
    {
        // The document's name has 100 characters. The field has 88 bytes and the last one is
        // needed for the NUL, so 87 remain.
        ClipLayerSpec image = Layer(ClipLayerImage, std::string(87, 'n'));
        ClipLayerSpec text = Layer(ClipLayerText, "");
        // 54 bytes, then a two-byte character that would end at byte 56.
        text.Resource = test::MakeTextResource({"", 0, {}, "", Color(), {}, std::string(54, 't')});
        // The key stands directly under the clip, before any layer, and so has nothing to belong
        // to.
        const XmlNode document =
            Clip("cut", {XmlNode("kp", {{"t", "5"}}), XmlNode("image", {{"id", std::string(100, 'n')}}),
                         XmlNode("text", {{"tx", std::string(54, 't') + "\xC3\xA9"}})});
        rows.push_back(
            {"long texts are cut, a key without a layer is ignored", document, {"cut", 0, {}, {image, text}}});
    }
    return rows;
}

TEST(ClipsLoader, CompilesEveryKindIntoTheStoredRecords)
{
    for (const GoldenRow& row : MakeGoldenRows())
    {
        SCOPED_TRACE(row.Case);
        test::DeclareClips(row.Document);
        // Comparing offsets rather than the vectors makes a failure name the first wrong byte
        // instead of printing both images.
        EXPECT_EQ(FindDifference(GetImage(), test::WriteClipImage({row.Expected})), -1);
        // The check that Load applies to binary files must also accept what the loader compiles.
        EXPECT_TRUE(IsValidClipImage(Declarations().GetImage()));
    }
}

TEST(ClipsLoader, LogsTheTextsItCuts)
{
    const test::CLogCapture log;
    test::DeclareClips(Clip(std::string(90, 'c'), {XmlNode("text", {{"tx", std::string(60, 'x')}})}));
    // One for the clip's name of 90 characters and one for the text of 60.
    EXPECT_EQ(log.Count("text truncated"), 2) << log.GetText();
    // The clip is declared under its cut name, so a lookup has to use the 87 characters that were
    // kept.
    EXPECT_TRUE(Declarations().Find(std::string(87, 'c')));
}

TEST(ClipsLoader, DefaultsAreZeroButTheColoursAndCapacities)
{
    test::DeclareClips(Clip("plain", {XmlNode("image", {}, {XmlNode("kp")}), XmlNode("text")}));
    ClipLayerSpec image = Layer(ClipLayerImage, "");
    image.Keys = {test::MakeKey(0)};
    EXPECT_EQ(FindDifference(GetImage(), test::WriteClipImage({{"plain", 0, {}, {image, Layer(ClipLayerText, "")}}})),
              -1);
    const ClipLayerRecord record = Declarations().Find("plain").GetLayers().at(0);
    // A layer without "c" gets the default colour, whereas a key without it gets zeros.
    EXPECT_EQ(record.GetColor(), Color());
    EXPECT_EQ(record.GetKeyPoint(0).Tint, Color(0, 0, 0, 0));
    EXPECT_EQ(record.GetKeyPoint(0).Shape, Quad());
}

TEST(ClipsLoader, APathIsALayerOnlyUnderTheRoot)
{
    // The clip is passed in a list and so is not the document's root itself. Its path is dropped,
    // and the image moves up to be the first layer.
    test::DeclareClips({Clip("nested", {XmlNode("path", {{"id", "lost"}}), XmlNode("image", {{"id", "kept"}})})});
    const std::vector<ClipLayerRecord> layers = Declarations().Find("nested").GetLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].GetName(), "kept");
}

TEST(ClipsLoader, APathPointOutsideAPathLayerGivesItsLayerNothing)
{
    // Its anchor "a" would turn the image, its "p" would move it.
    test::DeclareClips(Clip("stray", {XmlNode("image", {{"id", "l"}}, {XmlNode("p", {{"a", "0.7 0.7"}, {"p", "5 6"}})})}));
    const ClipLayerRecord image = Declarations().Find("stray").GetLayers().at(0);
    EXPECT_EQ(image.GetAngle(), 0.0f);
    EXPECT_EQ(image.GetPosition(), Vector2());
}

TEST(ClipsLoader, TheLaterOfTwoClipsOfOneNameWins)
{
    test::DeclareClips({Clip("twice", {}, {{"w", "1"}}), Clip("twice", {}, {{"w", "2"}}), Clip("alone", {})});
    // The width tells which of the two was kept. The lookup of the third clip shows that the
    // repeated name does not disturb its neighbours in the index.
    EXPECT_EQ(Declarations().Find("twice").GetRect().Width, 2);
    EXPECT_TRUE(Declarations().Find("alone"));
}

XmlNode MakeLayerOf(const char* child, int count)
{
    // Points count under a path and the other three kinds are tried under an image, so that each
    // child lands where it is recorded.
    XmlNode layer(std::string_view(child) == "p" ? "path" : "image");
    for (int i = 0; i < count; ++i)
        layer.Children.emplace_back(child, std::vector<std::pair<std::string, std::string>>{{"a", "0.5 0.5"}});
    return layer;
}

TEST(ClipsLoader, TakesAtMost255RecordsOfAKindInALayer)
{
    for (const char* child : {"kp", "sd", "kpid", "p"})
    {
        SCOPED_TRACE(child);
        test::DeclareClips(Clip("full", {MakeLayerOf(child, 255)}));
        const ClipLayerRecord layer = Declarations().Find("full").GetLayers().at(0);
        // Each layer is filled with one kind, so the other terms are 0 and one sum serves all
        // four. The path count is asked for only on a path, whose resource holds it.
        EXPECT_EQ(layer.GetKeyCount() + layer.GetSoundCount() + layer.GetEventCount() +
                      (layer.GetKind() == ClipLayerPath ? layer.GetPathPointCount() : 0),
                  255);
    }
}

TEST(ClipsLoaderDeathTest, The256thRecordOfAKindEndsTheProgram)
{
    for (const auto& [child, message] : {std::pair{"kp", "more than 255 keypoints"},
                                         {"sd", "more than 255 soundpoints"},
                                         {"kpid", "more than 255 keypoint events"},
                                         {"p", "path can't have more"}})
    {
        SCOPED_TRACE(child);
        // One more than the count's single byte can hold: 256 would be stored as 0.
        const std::string xml = test::MakeXmlDocument(Clip("overfull", {MakeLayerOf(child, 256)}));
        // The statement runs in a child process, so the exit does not end the test run. The
        // message is matched against what the child writes to the error stream.
        EXPECT_EXIT(ClipsLoader().Compile(xml), testing::ExitedWithCode(EXIT_FAILURE), message);
    }
}

// Which files the declarations come from.

TEST(ClipDeclarations, TheBinaryFileComesBeforeAnyXml)
{
    // All three sources are present, each with a clip of its own name, so the lookups tell which
    // one was read.
    test::WriteFile("properties/clips.bindump", test::WriteClipImage({{"binary", 0, {}, {}}}));
    test::WriteFile("properties/clips.xml", test::MakeXmlDocument(Clip("xml", {})));
    test::WriteFile("clips/loose.xml", test::MakeXmlDocument(Clip("loose", {})));
    const test::CLogCapture log;
    EXPECT_TRUE(Declarations().Load());
    EXPECT_TRUE(Declarations().Find("binary"));
    EXPECT_FALSE(Declarations().Find("xml") || Declarations().Find("loose"));
    // Nothing is written when the image came from the binary file itself.
    EXPECT_FALSE(Declarations().WriteBinary());
    EXPECT_FALSE(log.Contains("Loaded clip")) << log.GetText();
    EXPECT_TRUE(log.Contains("[anim][1]: Clips loaded"));
}

TEST(ClipDeclarations, TheSingleXmlFileComesBeforeTheClipFolder)
{
    test::WriteFile("properties/clips.xml", test::MakeXmlDocument(Clip("xml", {})));
    test::WriteFile("clips/loose.xml", test::MakeXmlDocument(Clip("loose", {})));
    const test::CLogCapture log;
    Declarations().Load();
    EXPECT_TRUE(Declarations().Find("xml"));
    EXPECT_FALSE(Declarations().Find("loose"));
    // "Found" belongs to the count logged for the clip folder, so its absence shows that the
    // folder was not even listed.
    EXPECT_FALSE(log.Contains("Found")) << log.GetText();
}

TEST(ClipDeclarations, AnEmptySingleFileLeavesTheClipFolderToBeRead)
{
    // An empty file counts as no file here, unlike a damaged binary file, after which no other
    // source is tried.
    test::WriteFile("properties/clips.xml", "");
    test::WriteFile("clips/loose.xml", test::MakeXmlDocument(Clip("loose", {})));
    const test::CLogCapture log;
    Declarations().Load();
    EXPECT_TRUE(Declarations().Find("loose"));
    EXPECT_TRUE(log.Contains("[anim][0]: Found 1 clips")) << log.GetText();
}

TEST(ClipDeclarations, TheClipFolderSkipsGroupsAndStateButCountsThem)
{
    test::WriteFile("clips/a.xml", test::MakeXmlDocument(Clip("a", {XmlNode("path", {{"id", "route"}})})));
    // A file may hold several clips under a common root. Its "a" competes with the one from a.xml.
    test::WriteFile("clips/b.xml", test::MakeXmlDocument(XmlNode("clips", {}, {Clip("a", {}), Clip("b", {})})));
    test::WriteFile("clips/groups.xml", test::MakeXmlDocument(Clip("groups", {})));
    test::WriteFile("clips/state.xml", test::MakeXmlDocument(Clip("state", {})));
    test::WriteFile("clips/other.txt", test::MakeXmlDocument(Clip("other", {})));
    const test::CLogCapture log;
    Declarations().Load();
    // The four are a, b, groups and state; other.txt is left out for its extension.
    EXPECT_TRUE(log.Contains("[anim][0]: Found 4 clips")) << log.GetText();
    EXPECT_TRUE(log.Contains("[anim][0]: Loaded clip: 'clips/a.xml'"));
    EXPECT_TRUE(Declarations().Find("b"));
    // The later file's clip of the same name wins, and it has no path.
    EXPECT_TRUE(Declarations().Find("a").GetLayers().empty());
    for (const char* name : {"groups", "state", "other"})
        EXPECT_FALSE(Declarations().Find(name)) << name;
}

TEST(ClipDeclarations, WithNoFileNoClipIsDeclared)
{
    // Having nothing to load is no failure.
    EXPECT_TRUE(Declarations().Load());
    EXPECT_FALSE(Declarations().Find("anything"));
    // The number of clips is at byte 4. The image still has its header, whereas a refused file
    // leaves no image at all.
    EXPECT_EQ(LoadLE<uint32_t>(Declarations().GetImage().data() + 4), 0u);
}

TEST(ClipDeclarations, TheWrittenBinaryReadsBackEqual)
{
    // The row with a path, a particle, a clip view and a text, so that several kinds of resource
    // go through the file.
    test::DeclareClips(MakeGoldenRows()[1].Document);
    const std::vector<uint8_t> compiled = GetImage();
    EXPECT_TRUE(Declarations().WriteBinary());
    // The file is the image in memory, byte for byte, with nothing added around it.
    EXPECT_EQ(test::ReadFile("properties/clips.bindump"), std::string(AsText(compiled)));
    // No XML file was laid out, so this load can get the clip just from the file written above.
    Declarations().Load();
    EXPECT_EQ(GetImage(), compiled);
    EXPECT_FALSE(Declarations().WriteBinary()) << "the image is the file's own now";
}

TEST(ClipDeclarations, FindsInAReadOnlyImageWhoseHashesAreZero)
{
    std::vector<ClipSpec> clips;
    for (const char* name : {"b", "d", "a", "c", "e"})
        clips.push_back({name, 0, RectF(0, 0, name[0], 1), {}});
    // The width of each clip is the code of its first letter, 97 for "a", so a lookup that ends at
    // a wrong entry is noticed.
    std::vector<uint8_t> image = test::WriteClipImage(clips);
    for (size_t entry = 0; entry < clips.size(); ++entry)
    {
        // The index starts at byte 8. In an entry the hash is at 4, the text of the name at 8 and
        // the offset of the declaration at 96.
        StoreLE<uint16_t>(&image[8 + kClipIndexEntrySize * entry + 4], 0);
        const auto offset = LoadLE<uint32_t>(&image[8 + kClipIndexEntrySize * entry + 96]);
        // The declaration repeats the name after its size of four bytes, so its hash is at 4 + 4.
        // With both hashes cleared, the lookup has to manage with the names.
        StoreLE<uint16_t>(&image[offset + 4 + 4], 0);
    }
    test::WriteFile("properties/clips.bindump", image);
    Declarations().Load();
    for (const char* name : {"a", "b", "c", "d", "e"})
        EXPECT_EQ(Declarations().Find(name).GetRect().Width, name[0]) << name;
    // These would stand before the first name, between "a" and "b", and after the last one, so the
    // search must end properly at each border.
    for (const char* name : {"", "0", "aa", "f"})
        EXPECT_FALSE(Declarations().Find(name)) << name;
}

TEST(ClipDeclarations, AnImageOfOneClipFindsIt)
{
    // With one entry the search range is as small as it can be without being empty.
    test::WriteFile("properties/clips.bindump", test::WriteClipImage({{"only", 0, {}, {}}}));
    Declarations().Load();
    EXPECT_TRUE(Declarations().Find("only"));
    EXPECT_FALSE(Declarations().Find("other"));
}

// Damaged binary files: one check broken per row.

struct DamageRow
{
    const char* Case;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*Damage)(std::vector<uint8_t>& image);
};

size_t FirstDeclaration(const std::vector<uint8_t>& image)
{
    // The offset at byte 96 of the first index entry, counted from the start of the image.
    return LoadLE<uint32_t>(&image[8 + 96]);
}

size_t FirstLayer(const std::vector<uint8_t>& image)
{
    // The layers follow the fixed header directly, so this needs a clip that has a layer.
    return FirstDeclaration(image) + kClipDeclarationHeaderSize;
}

// The offsets fit the image of MakeSoundImage and must change with it. A layer has a fixed part of
// 276 bytes with its key, sound and event counts at 271 to 273. In the image layer a resource of
// 96 bytes, one key of 72 bytes and the sound follow. A stored name is 8 bytes and then 88 bytes
// of text, so filling those 88 removes the NUL.
const DamageRow kDamageRows[] = {
    {"wrong magic", [](auto& image) { image[3] = 3; }},
    {"cut inside the magic", [](auto& image) { image.resize(3); }},
    {"a count beyond the index", [](auto& image) { StoreLE<uint32_t>(&image[4], 1000); }},
    {"an offset beyond the file", [](auto& image) { StoreLE<uint32_t>(&image[8 + 96], image.size() - 2); }},
    {"a name without its NUL", [](auto& image) { std::fill_n(&image[8 + 8], 88, 'x'); }},
    {"a name longer than its length", [](auto& image) { image[8] = 0; }},
    {"names out of order", [](auto& image) { image[8 + kClipIndexEntrySize + 8] = 'a'; }},
    {"a declaration beyond the file", [](auto& image) { image.resize(image.size() - 1); }},
    {"a declaration size of 0", [](auto& image) { StoreLE<uint32_t>(&image[FirstDeclaration(image)], 0); }},
    {"a declaration's name without its NUL",
     [](auto& image) { std::fill_n(&image[FirstDeclaration(image) + 4 + 8], 88, 'x'); }},
    {"no ending 0",
     [](auto& image) {
         // A declaration begins with its size, which includes the closing four bytes of 0. They
         // are therefore found at the start plus the size less 4.
         const size_t declaration = FirstDeclaration(image);
         StoreLE<uint32_t>(&image[declaration + LoadLE<uint32_t>(&image[declaration]) - 4], 5);
     }},
    {"a layer shorter than its fixed part", [](auto& image) { StoreLE<uint32_t>(&image[FirstLayer(image)], 100); }},
    {"a layer beyond its declaration",
     [](auto& image) {
         // The size also leads to the next layer, so four bytes more shift the place where the
         // path layer is looked for.
         StoreLE<uint32_t>(&image[FirstLayer(image)], LoadLE<uint32_t>(&image[FirstLayer(image)]) + 4);
     }},
    {"more keys than the layer holds", [](auto& image) { image[FirstLayer(image) + 271] = 2; }},
    {"more sounds than the layer holds", [](auto& image) { image[FirstLayer(image) + 272] = 2; }},
    {"more events than the layer holds", [](auto& image) { image[FirstLayer(image) + 273] = 2; }},
    {"a sound name without its NUL",
     [](auto& image) { std::fill_n(&image[FirstLayer(image) + 276 + 96 + 72 + 4 + 8], 88, 'x'); }},
    {"a layer name without its NUL", [](auto& image) { std::fill_n(&image[FirstLayer(image) + 8 + 8], 88, 'x'); }},
    {"an image id without its NUL", [](auto& image) { std::fill_n(&image[FirstLayer(image) + 276 + 8], 88, 'x'); }},
    {"a path point count beyond the resource",
     [](auto& image) {
         // The path is the second layer and starts where the first one ends. Byte 1 of its
         // resource is the number of points, here 2, so 3 is one more than are stored.
         const size_t path = FirstLayer(image) + LoadLE<uint32_t>(&image[FirstLayer(image)]);
         image[path + 276 + 1] = 3;
     }},
};

std::vector<uint8_t> MakeSoundImage()
{
    ClipLayerSpec image;
    // One key, one sound and one event, so that raising a count to 2 already goes beyond the
    // layer, and the sound lies behind exactly one key.
    image.Keys = {test::MakeKey(0)};
    image.Sounds = {{0, "s"}};
    image.Events = {{0, "e"}};
    ClipLayerSpec path;
    path.Kind = ClipLayerPath;
    path.Resource = test::MakePathResource(false, {{}, {}});
    // The names are in ascending order, as the index needs; the row that turns "c" into "a" breaks
    // just that.
    return test::WriteClipImage({{"b", 0, {}, {image, path}}, {"c", 0, {}, {}}});
}

TEST(ClipDeclarations, ADamagedBinaryFileDeclaresNoClipAndReadsNoXml)
{
    // The undamaged image has to pass, or the rows below would be refused for a reason other than
    // their own.
    ASSERT_TRUE(IsValidClipImage(MakeSoundImage()));
    // Declares a clip that the binary file has too, so that falling back to XML would be noticed
    // by the lookup of "b".
    test::WriteFile("properties/clips.xml", test::MakeXmlDocument(Clip("b", {})));
    for (const DamageRow& row : kDamageRows)
    {
        SCOPED_TRACE(row.Case);
        // Made anew for each row, so that damages do not add up.
        std::vector<uint8_t> image = MakeSoundImage();
        row.Damage(image);
        test::WriteFile("properties/clips.bindump", image);
        const test::CLogCapture log;
        // Load reports success even for a refused file; the message and the missing clips are what
        // tells.
        EXPECT_TRUE(Declarations().Load());
        EXPECT_TRUE(log.Contains(kDamagedBox)) << log.GetText();
        EXPECT_FALSE(Declarations().Find("b") || Declarations().Find("c"));
        EXPECT_TRUE(Declarations().GetImage().empty());
    }
}

TEST(ClipDeclarations, TheBoxNamesTheVersionFoundInTheFile)
{
    std::vector<uint8_t> image = MakeSoundImage();
    // Byte 3 is the format version, which the message must show as found in the file.
    image[3] = 7;
    test::WriteFile("properties/clips.bindump", image);
    const test::CLogCapture log;
    Declarations().Load();
    EXPECT_TRUE(log.Contains("Supported format: 2, format in bindump: 7")) << log.GetText();
}

TEST(ClipDeclarations, HoldsAnImageMadeElsewhereOnlyWhenItIsSound)
{
    std::vector<uint8_t> image = MakeSoundImage();
    EXPECT_TRUE(Declarations().LoadImage(image));
    EXPECT_TRUE(Declarations().Find("c"));
    // Sets the length of the first name to 0, while its text still has a character.
    image[8] = 0;
    EXPECT_FALSE(Declarations().LoadImage(image));
    // A refused image also drops the one held before, in which this clip was found.
    EXPECT_FALSE(Declarations().Find("c"));
    EXPECT_TRUE(Declarations().GetImage().empty());
}

} // namespace
} // namespace nf::misc
