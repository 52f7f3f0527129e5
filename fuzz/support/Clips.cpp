/*
 * Makes clip documents for seeds and plays the clips of the declarations held. A CClipUser
 * declares the images that the seeds show and puts its own layer creator in place for as long as
 * it lives. UseAll walks the index of the declarations' image, loads clips by name and takes each
 * through playing, resizing, seeking, copying and hit-testing on a recording renderer. It drops
 * the recorded draws and calls after each clip.
 */
#include "fuzz/support/Clips.h"

#include "engine/anim/Clip.h"
#include "engine/anim/ClipDeclarations.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestImages.h"

namespace nf::fuzz
{
namespace
{

using test::XmlNode;

/// More would make an input slow without reaching other code.
constexpr uint32_t kMaxUsedClips = 16;
constexpr int kFrames = 4;

XmlNode Key(int time, const char* more = "1")
{
    return XmlNode("kp", {{"t", std::to_string(time)},
                          {"p", "10 20"},
                          {"k", more},
                          {"itpl", "true"},
                          {"py", "-5 -5 5 -5 5 5 -5 5"},
                          {"a", "0.5"},
                          {"c", "-1"},
                          {"fl", "1"},
                          {"cf", "2"}});
}

} // namespace

// The first document holds one clip, whose clip layer names that same clip and whose particle
// layer has two keys at time 300. The second has ids out of alphabetical order, a clip that shows
// another one, and a clip of zero width without layers.
std::vector<std::string> MakeClipDocuments()
{
    const XmlNode path("path",
                       {{"id", "track"}, {"closed", "1"}, {"p", "50 50"}, {"py", "-50 -50 50 -50 50 50 -50 50"}},
                       {XmlNode("p", {{"p1", "0.3 0"}, {"p2", "0 0.3"}, {"a", "0 0"}}),
                        XmlNode("p", {{"p1", "1 0.3"}, {"p2", "0.7 0"}, {"a", "1 0"}}),
                        XmlNode("p", {{"p1", "0.5 1"}, {"p2", "1 0.7"}, {"a", "0.5 1"}})});
    const XmlNode layers = XmlNode(
        "Clip", {{"id", "all"}, {"x", "-10"}, {"y", "5"}, {"w", "100"}, {"h", "80"}, {"absolute_transform", "true"}},
        {path,
         XmlNode("image",
                 {{"id", "i"}, {"vis", "true"}, {"path", "track"}, {"snap", "true"}, {"at", "1"}, {"i_id", "x"}},
                 {Key(0, "0.9"), Key(500, "-0.2"), XmlNode("sd", {{"k", "0"}, {"id", "bell"}}),
                  XmlNode("kpid", {{"k", "500"}, {"id", "half"}})}),
         XmlNode("particle",
                 {{"id", "p"},
                  {"vis", "true"},
                  {"at", "2"},
                  {"ad", "1"},
                  {"p_id", "fire"},
                  {"adv_time", "100"},
                  {"fix_emit", "true"}},
                 {Key(0), Key(300), Key(300)}),
         XmlNode("clip", {{"id", "c"}, {"vis", "true"}, {"clip_id", "all"}}, {Key(0)}),
         XmlNode(
             "text",
             {{"id", "t"}, {"vis", "true"}, {"ft", "font"}, {"tx", "text"}, {"bnd", "0 0 50 20"}, {"bk_c", "-1"}})});
    const XmlNode several(
        "clips", {},
        {XmlNode("Clip", {{"id", "b"}, {"w", "10"}, {"h", "10"}},
                 {XmlNode("image", {{"vis", "true"}, {"flip", "3"}, {"i_id", "spin"}}, {Key(0), Key(100)})}),
         XmlNode("Clip", {{"id", "v"}, {"w", "40"}, {"h", "30"}},
                 {XmlNode("clip", {{"id", "b"}, {"vis", "true"}, {"clip_id", "b"}}, {Key(0), Key(200)}),
                  XmlNode("image", {{"vis", "true"}, {"add_b", "true"}, {"i_id", "x"}}, {Key(0)})}),
         XmlNode("Clip", {{"id", "a"}, {"w", "0"}, {"h", "10"}})});
    return {test::MakeXmlDocument(layers), test::MakeXmlDocument(several)};
}

bool MayOverfillALayer(std::string_view xml)
{
    // Every opening angle bracket counts, those of closing tags and comments included, so the
    // count is never below the number of elements. An element that holds one empty element gives
    // three for two, so true may be a false alarm.
    size_t opened = 0;
    for (size_t at = xml.find('<'); at != xml.npos; at = xml.find('<', at + 1))
        ++opened;
    return opened > misc::kClipMaxRecords;
}

CClipUser::CClipUser()
{
    // The images that the seeds' image layers show, one still and one animated.
    test::DeclareImage("x", 8, 6);
    test::DeclareAnimation("spin", 4, 4, {0xFFFF0000, 0xFF00FF00}, 60);
    test::BuildTextures();
    // The creator holds its own share of the call list rather than a pointer to this object, so
    // the list lasts as long as any copy of the creator does.
    m_Previous =
        misc::SetClipLayerCreator([calls = m_Calls](uint32_t kind) -> std::unique_ptr<misc::anim::CClipObject> {
            // The engine's own layer comes first; a recording one stands in only for kinds from
            // image to text that the engine returns nothing for.
            if (std::unique_ptr<misc::anim::CClipObject> layer = misc::CreateClipLayer(kind))
                return layer;
            if (kind < misc::ClipLayerImage || kind > misc::ClipLayerText)
                return nullptr;
            return std::make_unique<test::CRecordingLayer>(kind, calls);
        });
}

CClipUser::~CClipUser()
{
    // The creator found at construction goes back, so users of this class must end in the reverse
    // order of their making.
    misc::SetClipLayerCreator(std::move(m_Previous));
}

void CClipUser::UseAll()
{
    const ByteSpan image = misc::CClipDeclarations::Instance().GetImage();
    if (image.size() < 8)
        return;
    // The count is a little-endian number at offset 4 and the entries start at 8, so entry 2 is at
    // 8 + 2 * kClipIndexEntrySize, with its name within the first 96 bytes.
    const uint32_t count = std::min(LoadLE<uint32_t>(image.data() + 4), kMaxUsedClips);
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::string_view name = ViewStoredString(image.subspan(8 + misc::kClipIndexEntrySize * i, 96)).value();
        misc::CClip clip;
        EXPECT_TRUE(clip.Load(name, true));
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // The steps are 16, 113, 210 and 307, together 646, which goes past the seeds' last
            // key at 500.
            m_Clock.AdvanceFrame(16 + 97 * frame);
            clip.Update();
            clip.Render(*m_Renderer);
        }
        // A height of zero comes first, so the next size has to be reached from it.
        clip.SetSize({37, 0});
        clip.SetSize({200, 150});
        clip.SetPosition({500, 300});
        clip.SetAngle(0.7f);
        clip.SetFlipFlags(3);
        clip.SetMuted(true);
        clip.Seek(250);
        clip.SetTime(-40);
        clip.Pause();
        clip.Play();
        m_Clock.AdvanceFrame(5000);
        clip.Update();
        // Copied before the original stops and examined afterwards, so the copy's layers and paths
        // are used in a state that the original has left.
        const misc::CClip copy(clip);
        clip.Stop();
        clip.Render(*m_Renderer);
        for (misc::anim::CClipObject* layer : copy.GetLayers())
        {
            layer->HitTest({500, 300});
            NoteOutcome(layer->GetTypeName());
        }
        for (const misc::CPathObject& path : copy.GetPaths())
        {
            Vector2 offset;
            path.NearestFraction(path.PointAt(0.3f), offset);
            path.HitTest({0, 0});
            const_cast<misc::CPathObject&>(path).Render(*m_Renderer);
        }
        m_Renderer.TakeDraws();
        m_Calls->clear();
    }
}

} // namespace nf::fuzz
