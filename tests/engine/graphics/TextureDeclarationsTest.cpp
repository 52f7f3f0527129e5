/*
 * Checks how image declarations are read from XML or from a binary file, and what the resulting
 * `TextureInfo` says about size, rectangles and animation. The central pair is `kXml` and `kTwin`:
 * the first must compile to exactly the bytes of the second, and both must answer the same
 * lookups. Smaller tests go through `Build` or `BuildImage`, which wrap fragments in a document,
 * and read the result back with `Find`. The last test changes single bytes of a valid file and
 * expects `Open` to refuse each one.
 */
#include "engine/graphics/TextureDeclarations.h"

#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/ImageFixtures.h"
#include "tests/support/graphics/TextureBindumps.h"
#include "tools/png/PngWriter.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using namespace nf::test;
using testing::ElementsAre;

// Several declarations here are traps. The strip claims 1 by 1, but its file is 16 by 8 and the
// file's size counts. The surface outside `surfaces` is ignored. `knob` occurs twice and the later
// one wins. Its second part has no size and becomes an empty rectangle at (0.5, 0.5). `Wave`
// splits 16 pixels into 3 columns of 5, so its frames are 5 / 16 = 0.3125 wide. Surfaces and
// images are stored sorted by bytes, which puts `Wave` before `knob`.
constexpr std::string_view kXml = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <surfaces>
    <surface path="strip!nearest.png" width="1" height="1"/>
    <surface path="atlas.pvr" width="64" height="32"/>
  </surfaces>
  <surface path="misplaced.png"/>
  <group id="outer" flags="big load_on_demand rare">
    <image id="knob" path="atlas.pvr"><part rect_x="1" rect_y="1" rect_w="1" rect_h="1"/></image>
    <group id="inner">
      <image id="knob" path="atlas.pvr">
        <part rect_x="16" rect_y="8" rect_w="32" rect_h="16"/>
        <part rect_x="32" rect_y="16"/>
      </image>
    </group>
    <image id="Wave" path="strip!nearest.png" anim_type="pingpong" cols="3" rows="1" frame_delay="10, 20"/>
  </group>
</resources>)";

/// What `kXml` declares.
const TextureBindump kTwin = {
    {{"atlas.pvr", 64, 32, 5, 0}, {"strip!nearest.png", 16, 8, 1, 0x10}},
    {{"outer", 1}, {"inner", 0, 0}},
    {{"Wave",
      1,
      0,
      5,
      8,
      {{0, 0, 0.3125, 1}, {0.3125, 0, 0.625, 1}, {0.625, 0, 0.9375, 1}},
      3,
      3,
      1,
      {10, 20, 20},
      {0, 1, 2, 1}},
     {"knob", 0, 1, 32, 16, {{0.25, 0.25, 0.75, 0.75}, {0.5, 0.5, 0.5, 0.5}}}},
};

// Walks positions of the playing sequence, which may repeat, reorder or leave out frames.
std::vector<int> GetFrameMap(const TextureInfo& info)
{
    std::vector<int> frames;
    for (int position = 0; position < info.GetSequenceLength(); ++position)
        frames.push_back(info.GetSequenceFrame(position));
    return frames;
}

// Walks frames, not positions, so the result can be longer or shorter than the frame map.
std::vector<int> GetDelays(const TextureInfo& info)
{
    std::vector<int> delays;
    for (int frame = 0; frame < info.GetFrameCount(); ++frame)
        delays.push_back(info.GetFrameDelay(frame));
    return delays;
}

class TextureDeclarations : public testing::Test
{
protected:
    // The surfaces exist as real files because image sizes and rectangles are worked out from the
    // dimensions found in them.
    TextureDeclarations()
    {
        tools::WritePngFile("sheet.png", 512, 256, ImageBuffer(512, 256).Pixels);
        tools::WritePngFile("strip!nearest.png", 16, 8, ImageBuffer(16, 8).Pixels);
        WriteFile("atlas.pvr", MakePvr(ImageBuffer(64, 32), PvrType::Rgb565));
    }

    // Clearing the log first makes later counts refer to this build alone. The images land inside
    // a group, since one outside is refused; a caller can still close that group within its own
    // text.
    void Build(const std::string& surfaces, const std::string& images)
    {
        m_Log.Clear();
        ASSERT_TRUE(m_Declarations.BuildFromXmlText("<?xml?><r><surfaces>" + surfaces + "</surfaces><group>" + images +
                                                    "</group></r>"));
    }

    /// One image on a surface of 512 x 256 that declares no size.
    TextureInfo BuildImage(const std::string& attributes, const std::string& parts = {})
    {
        Build(R"(<surface path="sheet.png"/>)",
              R"(<image id="a" path="sheet.png" )" + attributes + ">" + parts + "</image>");
        return Find("a").value();
    }

    // Dereferences the current image, so it may be called only after a load or build that
    // succeeded. Names without an entry give an empty optional.
    std::optional<TextureInfo> Find(std::string_view name) const
    {
        const CTextureDeclarationsImage& image = *m_Declarations.GetImage();
        const std::optional<TextureIndexEntry> entry = image.FindImageIndexEntry(name);
        return entry ? std::optional(image.GetTextureInfo(*entry)) : std::nullopt;
    }

    CLogCapture m_Log;
    CTextureDeclarations m_Declarations;
};

TEST_F(TextureDeclarations, TheXmlBuildsItsBinaryTwinByteForByte)
{
    WriteFile(kTextureXmlPath, kXml);
    ASSERT_TRUE(m_Declarations.Load());
    ASSERT_TRUE(m_Declarations.WriteBindump());

    EXPECT_EQ(ReadFile(kTextureBindumpPath), AsText(MakeTextureBindump(kTwin)));
    EXPECT_EQ(m_Log.Count("[texman]"), 0);
}

TEST_F(TextureDeclarations, BothSourcesAnswerTheSameLookups)
{
    // XML has to go first, because once the bindump is written it outranks the XML. In the second
    // round the XML declares nothing, so the answers can come only from the binary.
    for (const bool isBinary : {false, true})
    {
        SCOPED_TRACE(isBinary ? "binary" : "XML");
        WriteFile(kTextureXmlPath, isBinary ? "<?xml?><ignored/>" : kXml);
        if (isBinary)
            WriteFile(kTextureBindumpPath, MakeTextureBindump(kTwin));
        ASSERT_TRUE(m_Declarations.Load());

        const TextureInfo wave = Find("Wave").value();
        EXPECT_EQ(wave.GetName(), "Wave");
        EXPECT_EQ(wave.GetAnimationType(), AnimationType::PingPong);
        EXPECT_EQ(Point(wave.GetWidth(), wave.GetHeight()), Point(5, 8));
        // The sequence 0, 1, 2, 1 with delays 10, 20 and 20 takes 10 + 20 + 20 + 20 = 70.
        EXPECT_EQ(wave.GetTotalDuration(), 70);
        EXPECT_EQ(wave.GetUVRects(), kTwin.Images[0].Rects);
        EXPECT_EQ(m_Declarations.GetImage()->GetSurfaceNumber(wave.GetHeader().SurfaceOffset), 1u);
        EXPECT_EQ(Find("knob").value().GetUVRects(), kTwin.Images[1].Rects);
        // Near misses: another case, no name, a name before the others, a prefix of `knob` and a
        // longer name that begins with it.
        for (const char* name : {"wave", "", "A", "kno", "knobs"})
            EXPECT_FALSE(Find(name)) << name;
    }
    EXPECT_FALSE(m_Declarations.WriteBindump()) << "a file that is used in place is not written over";
}

TEST_F(TextureDeclarations, FrameMapsFollowTheAnimationType)
{
    // A pingpong does not repeat its end frames, so 4 frames make a sequence of 6, and 2 frames
    // simply play 0, 1. A `frame_map` replaces the order of the type; its numbers are split at
    // commas and spaces, empty places are skipped, and -1 ends the list. An unknown type leaves
    // one frame, and case is ignored.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {R"(cols="4" rows="1" anim_type="once")", {0, 1, 2, 3}},
        {R"(cols="2" rows="2" anim_type="LOOP")", {0, 1, 2, 3}},
        {R"(cols="4" rows="1" anim_type="back")", {3, 2, 1, 0}},
        {R"(cols="4" rows="1" anim_type="pingpong")", {0, 1, 2, 3, 2, 1}},
        {R"(cols="4" rows="1" anim_type="backward pingpong")", {3, 2, 1, 0, 1, 2}},
        {R"(cols="2" rows="1" anim_type="pingpong")", {0, 1}},
        {R"(cols="2" rows="1" anim_type="backward pingpong")", {0, 1}},
        {R"(cols="2" rows="1" anim_type="backward loop")", {1, 0}},
        {R"(cols="4" rows="1" anim_type="pingpong" frame_map="3, 3 0,,1,-1,2")", {3, 3, 0, 1}},
        {R"(cols="4" rows="1" anim_type="x")", {0}},
        {R"(cols="4" rows="1" anim_type="loops")", {0}},
        {R"(cols="1" rows="1" anim_type="loop" frame_map="2,1")", {0}},
    };
    for (const auto& [attributes, expected] : cases)
        EXPECT_EQ(GetFrameMap(BuildImage(attributes)), expected) << attributes;
}

TEST_F(TextureDeclarations, TheLastDelayCarriesOnAndTheSequenceSumsThem)
{
    // Missing delays repeat the last one given and surplus ones are dropped. The total follows the
    // sequence, not the frames: with the map 0, 0, 3 it is 1 + 1 + 300 = 302.
    const std::tuple<std::string, std::vector<int>, int> cases[] = {
        {R"(frame_delay="100,200")", {100, 200, 200, 200}, 700},
        {R"(frame_delay="1 2 3 4 5")", {1, 2, 3, 4}, 10},
        {R"(frame_delay="1,20,300" frame_map="0,0,3")", {1, 20, 300, 300}, 302},
        {"", {0, 0, 0, 0}, 0},
    };
    for (const auto& [attributes, delays, duration] : cases)
    {
        const TextureInfo info = BuildImage(R"(cols="4" rows="1" anim_type="loop" )" + attributes);
        EXPECT_EQ(GetDelays(info), delays) << attributes;
        EXPECT_EQ(info.GetTotalDuration(), duration) << attributes;
    }
}

TEST_F(TextureDeclarations, RectanglesComeFromPartsOrFromTheGrid)
{
    // The part covers 128 to 192 of 512 and 64 to 96 of 256, hence 0.25 to 0.375 both ways. Parts
    // take precedence over the grid. A first part without a size makes the image fall back to the
    // whole surface, whatever parts follow. A grid without an animation type sets the size to one
    // cell but keeps a single rectangle over everything.
    const std::string part = R"(<part rect_x="128" rect_y="64" rect_w="64" rect_h="32"/>)";
    const struct
    {
        std::string Attributes;
        std::string Parts;
        Point Size;
        int RectCount;
        UVBox LastRect;
    } cases[] = {
        {"", "", {512, 256}, 1, {0, 0, 1, 1}},
        {R"(cols="4" rows="2")", "", {128, 128}, 1, {0, 0, 1, 1}},
        {R"(cols="4" rows="2" anim_type="loop")", "", {128, 128}, 8, {0.75, 0.5, 1, 1}},
        {"", R"(<part rect_x="5" rect_y="5"/>)" + part, {512, 256}, 1, {0, 0, 1, 1}},
        {"", part, {64, 32}, 1, {0.25, 0.25, 0.375, 0.375}},
        {R"(cols="4" rows="1" anim_type="loop")", part + part, {64, 32}, 2, {0.25, 0.25, 0.375, 0.375}},
    };
    for (const auto& [attributes, parts, size, rectCount, lastRect] : cases)
    {
        SCOPED_TRACE(attributes + parts);
        const TextureInfo info = BuildImage(attributes, parts);
        EXPECT_EQ(Point(info.GetWidth(), info.GetHeight()), size);
        ASSERT_EQ(info.GetRectCount(), rectCount);
        EXPECT_EQ(info.GetUVRects().back(), lastRect);
    }
    // Cells are numbered row by row: with 4 columns, 5 is the second cell of the second row.
    EXPECT_EQ(BuildImage(R"(cols="4" rows="2" anim_type="loop")").GetUVRect(5), (UVBox{0.25, 0.5, 0.5, 1}));
}

TEST_F(TextureDeclarations, AnimationsBeyondTheLimitsAreLoggedAndCutDown)
{
    // Both frames and sequence stop at 32: a pingpong of 18 frames would need 34 positions. In the
    // map 1, 2, 256, 0 only 1 and 0 exist; 256 has to be dropped and must not become frame 0 by
    // narrowing to a byte. Durations stop at 32767, so 32766 + 1 still fits while 2 * 20000 is
    // cut. Each problem is logged once for the image.
    const std::tuple<std::string, const char*, int, int> cases[] = {
        {R"(anim_type="loop" cols="8" rows="4" frame_delay="1")", nullptr, 32, 32},
        {R"(anim_type="loop" cols="255" rows="255" frame_delay="1")", "too many frames", 32, 32},
        {R"(anim_type="pingpong" cols="18" rows="1" frame_delay="1")", "too long a frame sequence", 32, 32},
        {R"(anim_type="loop" cols="2" rows="1" frame_delay="1" frame_map="1,2,256,0")", "does not have", 2, 2},
        {R"(anim_type="loop" cols="2" rows="1" frame_delay="32766,1")", nullptr, 2, 32767},
        {R"(anim_type="loop" cols="2" rows="1" frame_delay="20000")", "too long an animation", 2, 32767},
        {R"(anim_type="loop" cols="2" rows="1" frame_delay="99999999999")", "too long an animation", 2, 32767},
    };
    for (const auto& [attributes, problem, length, duration] : cases)
    {
        SCOPED_TRACE(attributes);
        const TextureInfo info = BuildImage(attributes);
        EXPECT_EQ(info.GetSequenceLength(), length);
        EXPECT_EQ(info.GetTotalDuration(), duration);
        EXPECT_EQ(m_Log.Count("[texman][3]: Image \"a\""), problem ? 1 : 0);
        EXPECT_TRUE(!problem || m_Log.Contains(problem));
    }

    std::string parts;
    // One part more than the 512 that are kept.
    for (int count = 0; count < 513; ++count)
        parts += R"(<part rect_w="1" rect_h="1"/>)";
    EXPECT_EQ(BuildImage("", parts).GetRectCount(), 512);
    EXPECT_TRUE(m_Log.Contains("too many parts"));
}

TEST_F(TextureDeclarations, WhatCannotBeStoredIsLoggedAndTheRestIsKept)
{
    // An id of 87 characters fits and 88 do not; a path of 120 is already too long.
    const std::string longestId(87, 'i');
    const std::string longPath(120, 'p');
    // The image with the overlong id also names an undeclared surface, yet "not declared" must
    // appear only once, for "homeless", so the id is refused before the path is looked up. The
    // text closes the group itself to place "loose" outside, then opens another to match the end
    // that `Build` adds.
    Build("<surface path=\"" + longPath + R"("/><surface path="sheet.png"/>)",
          "<image id=\"" + longestId + R"(" path="sheet.png"/>)" +           //
              "<image id=\"" + longestId + R"(x" path="missing.png"/>)" +    //
              "<image id=\"homeless\" path=\"" + longPath + "\"/></group>" + //
              R"(<image id="loose" path="sheet.png"/><group>)");

    EXPECT_EQ(m_Declarations.GetImage()->GetSurfaceRecords().GetCount(), 1u);
    EXPECT_EQ(m_Declarations.GetImage()->GetImageIndex().GetCount(), 2u);
    EXPECT_EQ(Find(longestId).value().GetWidth(), 512);
    // An image whose surface is not declared is kept and its surface offset is 0, the same value
    // the first surface has, so the offset alone does not reveal the problem.
    EXPECT_EQ(Find("homeless").value().GetHeader().SurfaceOffset, 0u);
    for (const char* problem : {"too long a path", "too long an id", "not declared", "not inside a group"})
        EXPECT_EQ(m_Log.Count(problem), 1) << problem;
}

TEST_F(TextureDeclarations, AnUnreadableSurfaceFileGivesImagesWithoutSize)
{
    // The declared 8 by 8 is no substitute for a file that cannot be read. Both frames survive,
    // but with size 0 and empty rectangles.
    Build(R"(<surface path="gone.png" width="8" height="8"/>)",
          R"(<image id="a" path="gone.png" anim_type="loop" cols="2" rows="1"/>)");

    EXPECT_TRUE(m_Log.Contains("[texman][3]: Cannot load surface dimensions: \"gone.png\""));
    EXPECT_EQ(Find("a").value().GetWidth(), 0);
    EXPECT_THAT(Find("a").value().GetUVRects(), ElementsAre(UVBox(), UVBox()));
}

TEST_F(TextureDeclarations, MissingFilesFailSilentlyAndBrokenXmlWithALogLine)
{
    EXPECT_FALSE(m_Declarations.Load());
    EXPECT_EQ(m_Log.Count("[texman]"), 0);

    // Cutting the text off inside a tag leaves XML that cannot be parsed, which is logged, unlike
    // the absence of both files above.
    WriteFile(kTextureXmlPath, kXml.substr(0, kXml.find("rect_w")));
    EXPECT_FALSE(m_Declarations.Load());
    EXPECT_EQ(m_Log.Count("[texman][3]"), 1);
}

TEST_F(TextureDeclarations, ABindumpOfAnotherRevisionIsRefusedWithoutTryingTheXml)
{
    WriteFile(kTextureXmlPath, kXml);
    // This first load succeeds from the XML, so the null image further down shows that a failed
    // load drops the earlier result instead of keeping it.
    ASSERT_TRUE(m_Declarations.Load());
    std::vector<uint8_t> file = MakeTextureBindump(kTwin);
    file[3] = 2;
    WriteFile(kTextureBindumpPath, file);

    // The valid XML is still there, but a bindump that exists and is refused ends the load.
    EXPECT_FALSE(m_Declarations.Load());
    EXPECT_EQ(m_Declarations.GetImage(), nullptr);
    EXPECT_TRUE(m_Log.Contains("[texman][3]: Textures bindump is corrupted or has another version. "
                               "Current revision: 1, bindump's revision2"));
}

TEST(TextureDeclarationsImage, RefusesEveryFieldOutOfItsRange)
{
    const std::vector<uint8_t> sound = MakeTextureBindump(kTwin);
    // Shows first that the unchanged bytes open; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(CTextureDeclarationsImage::Open(sound));
    for (size_t size = 0; size < sound.size(); ++size)
        EXPECT_FALSE(CTextureDeclarationsImage::Open(std::span(sound).first(size))) << "cut off at " << size;

    // A header of 16 bytes is followed by two surfaces of 136, two groups of 104, two index
    // entries of 104 and then the image records. Each table starts where the one before ends, so a
    // change to a record's size or to the number of records in `kTwin` moves the offsets.
    constexpr size_t kSurface = 16, kGroup = kSurface + 2 * 136, kEntry = kGroup + 2 * 104, kInfo = kEntry + 2 * 104;
    // Each row changes one byte, chosen to break one rule. An id length of 4 no longer matches the
    // 5 letters of "outer", and 33 is one above the limit of 32 frames or positions. A surface
    // offset must be a multiple of 136 and lie within the table: 17 fails the first condition,
    // while 17 in the next byte gives 17 * 256 + 136 = 4488, which is 33 * 136 and fails only the
    // second.
    const std::tuple<const char*, size_t, uint8_t> cases[] = {
        {"surface count", 7, 0x80},
        {"group count", 11, 0x80},
        {"image count", 15, 0x80},
        {"path length", kSurface, 120},
        {"pixel format", kSurface + 132, 16},
        {"group id length", kGroup, 4},
        {"parent offset", kGroup + 100, 16},
        {"index order", kEntry + 8, 'z'},
        {"record offset", kEntry + 99, 1},
        {"entry's group offset", kEntry + 100, 33},
        {"image name length", kInfo + 1, 1},
        {"animation type", kInfo + 96, 6},
        {"negative animation type", kInfo + 99, 0xFF},
        {"image's group offset", kInfo + 206, 1},
        {"surface offset between records", kInfo + 208, 17},
        {"surface offset beyond them", kInfo + 209, 17},
        {"frame count", kInfo + 214, 33},
        {"sequence length", kInfo + 215, 33},
        {"rectangle count", kInfo + 219, 1},
        {"negative rectangle count", kInfo + 219, 0xFF},
    };
    for (const auto& [field, offset, value] : cases)
    {
        // A new copy for each row keeps the damage of one case out of the next, and `at` throws if
        // an offset lies beyond the file.
        std::vector<uint8_t> file = sound;
        file.at(offset) = value;
        EXPECT_FALSE(CTextureDeclarationsImage::Open(file)) << field;
    }
}

} // namespace
} // namespace nf::graphics
