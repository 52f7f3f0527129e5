// Makes the sample game's images, fonts, sounds and videos, and "properties/resources.xml", which declares the images.

#include "engine/core/Bytes.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/ImageFile.h"
#include "tools/fontbaker/FontBaker.h"
#include "tools/png/PngWriter.h"
#include "tools/sample/Assets.h"

#include <cstdlib>

namespace
{

using namespace nf;
using namespace nf::tools;
using core::FormatText;

/// Writes files into the working folder, and remembers the images among them.
class CSampleWriter
{
public:
    void AddImage(const SampleImage& image, const std::string& group = "gui")
    {
        const CCanvas& canvas = image.Canvas;
        // A single frame gets no animation attributes. A strip does: the compass, with 16 frames
        // of 90 ms, is declared with 16 columns, one row and a frame delay of 90.
        const std::string animation = image.FrameCount == 1
                                          ? ""
                                          : FormatText(R"( anim_type="loop" cols="%d" rows="1" frame_delay="%d")",
                                                       image.FrameCount, image.FrameDelayMs);
        SaveImage(image.Id, "images/" + image.Id + ".png",
                  EncodePng(canvas.GetWidth(), canvas.GetHeight(), canvas.GetPixels()), animation, group);
    }

    // The atlas goes through SaveImage, so it is declared as an image in the group "gui", under
    // "font_" plus the id. The properties file is written beside it but not declared.
    void AddFont(const std::string& id, const FontRecipe& recipe)
    {
        std::string error;
        const std::optional<BakedFont> font = BakeFont(recipe, error);
        // A font that cannot be baked leaves neither files nor a declaration, and the run goes on
        // with the next one.
        if (!font)
            return Fail(error);
        SaveImage("font_" + id, "fonts/" + id + ".png", font->EncodeAtlas());
        Save("fonts/" + id + ".xml", AsBytes(font->PropertiesXml));
    }

    void AddSound(const SampleSound& sound) { Save("sounds/" + sound.Id + ".ogg", EncodeVorbis(sound.Sound)); }

    // The path brings its own extension, unlike a sound's id, to which AddSound adds one.
    void AddVideo(const SampleVideo& video) { Save("videos/" + video.Path, video.Bytes); }

    void AddLogo(const SampleLogo& logo)
    {
        const std::u16string path = core::Utf8ToWide(logo.Path);
        // A logo that is kept counts as a success.
        if (logo.KeepExisting && core::FileExists(path))
            return;
        // SaveJpegFile writes the file itself, so a logo does not pass through Save and its folder
        // is made here: "branch/logo1.jpg" needs "branch".
        core::CreateDirectoryTree(core::Utf8ToWide(logo.Path.substr(0, logo.Path.rfind('/'))));
        const CCanvas& canvas = logo.Canvas;
        if (!misc::imagelib::SaveJpegFile(path, canvas.GetPixels(), canvas.GetWidth(), canvas.GetHeight(), 90))
            Fail("cannot write '" + logo.Path + "'");
    }

    /// Declares the images. False when anything has failed.
    bool Finish()
    {
        // Call this last: an image added afterwards would be written to disk but missing from the
        // declarations.
        std::string groups;
        for (const auto& [id, images] : m_Groups)
            groups += "  <group id=\"" + id + "\">\n" + images + "  </group>\n";
        Save("properties/resources.xml",
             AsBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Written by `make sample`. -->\n<resources>\n"
                     "  <surfaces>\n" +
                     m_Surfaces + "  </surfaces>\n" + groups + "</resources>\n"));
        // Read only after the Save above, which can fail too.
        return m_Succeeded;
    }

private:
    // Writes the PNG and declares it twice, as a surface and as an image of its group. The
    // declarations are added even if the file could not be written; Finish then returns false.
    void SaveImage(const std::string& id, const std::string& path, ByteSpan png, const std::string& attributes = {},
                   const std::string& group = "gui")
    {
        Save(path, png);
        m_Surfaces += "    <surface path=\"" + path + "\"/>\n";
        // Use the reference at once: a later call that starts a new group may move the strings.
        std::string& images = GetGroup(group);
        images += "    <image id=\"" + id + "\" path=\"" + path + '"' + attributes + "/>\n";
    }

    /// The declarations of a group's images; groups keep the order of their first image.
    std::string& GetGroup(const std::string& id)
    {
        for (auto& [groupId, images] : m_Groups)
        {
            if (groupId == id)
                return images;
        }
        // No group has this id yet, so this image opens one, with no declarations so far.
        return m_Groups.emplace_back(id, std::string()).second;
    }

    void Save(const std::string& path, ByteSpan bytes)
    {
        // The path must hold a slash: "fonts/text.xml" gives the folder "fonts", but without a
        // slash rfind finds nothing and the whole path would be taken for a folder.
        core::CreateDirectoryTree(core::Utf8ToWide(path.substr(0, path.rfind('/'))));
        // Empty bytes count as a failure, so an encoder that returns nothing is reported here and
        // no empty file is written.
        if (bytes.empty() || !core::SaveFileW(core::Utf8ToWide(path), bytes))
            Fail("cannot write '" + path + "'");
    }

    // Reports the reason and carries on, so that one run can show several failures. Nothing sets
    // the flag back to true.
    void Fail(const std::string& reason)
    {
        std::fprintf(stderr, "nf_make_sample: %s\n", reason.c_str());
        m_Succeeded = false;
    }

    std::string m_Surfaces;
    // Each pair holds a group's id and the finished XML lines of its images. A vector, not a map,
    // because a map would sort the groups by id.
    std::vector<std::pair<std::string, std::string>> m_Groups;
    bool m_Succeeded = true;
};

/// The printable characters of ASCII and Latin-1 and the euro sign: every letter that a player's name may hold, which
/// the menu's greeting and the profile dialogs show in these fonts.
std::u16string GetLatinCharacters()
{
    std::u16string characters = u"\u20AC";
    for (char16_t code = u' '; code <= u'\u00FF'; ++code)
    {
        // Leaves out U+007F to U+009F, which are control codes. That keeps 95 characters of ASCII
        // and 96 of Latin-1, 192 with the euro sign.
        if (code < u'\u007F' || code >= u'\u00A0')
            characters += code;
    }
    return characters;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] is read only if it was given. Changing the folder here
    // is what makes the relative paths of the writer land in it.
    if (argc != 2 || !core::SetWorkingDirectory(core::Utf8ToWide(argv[1])))
    {
        std::fputs("usage: nf_make_sample EXISTING_FOLDER\n", stderr);
        return EXIT_FAILURE;
    }

    CSampleWriter writer;
    // The braced list is built in full before the first image is written, and its canvases stay in
    // memory until the loop ends.
    for (const auto& images :
         {PaintSkin(), PaintPictures(), PaintHud(), PaintGameCursors(), PaintScreenImages(), PaintJournal(),
          PaintHiddenObjectScreen()})
    {
        for (const SampleImage& image : images)
            writer.AddImage(image);
    }
    for (const SampleImage& image : PaintEastWingNotes())
        writer.AddImage(image);
    // Fonts listed without GetLatinCharacters leave the recipe's characters at their default.
    writer.AddFont("text", {GetDejaVuFontFile("DejaVuSans"), 14});
    writer.AddFont("bold", {GetDejaVuFontFile("DejaVuSans-Bold"), 13, GetLatinCharacters()});
    writer.AddFont("title", {GetDejaVuFontFile("DejaVuSerif-Bold"), 28, GetLatinCharacters()});
    writer.AddFont("edit_list", {GetDejaVuFontFile("DejaVuSans"), 16, GetLatinCharacters()});
    writer.AddFont("caption", {GetDejaVuFontFile("DejaVuSerif-Bold"), 20});
    writer.AddFont("replica", {GetDejaVuFontFile("DejaVuSerif"), 24});
    writer.AddFont("tooltip", {GetDejaVuFontFile("DejaVuSans-Bold"), 16});
    // Groups are declared in the order in which their first images arrive, so moving these loops
    // can reorder "properties/resources.xml".
    for (const SampleImage& image : PaintQuestScenes())
        writer.AddImage(image, "quest");
    // The house mixes two groups, told apart by the id's prefix: "windows_" sends an image to
    // "gui", anything else to "quest".
    for (const SampleImage& image : PaintHouse())
        writer.AddImage(image, image.Id.starts_with("windows_") ? "gui" : "quest");
    for (const auto& images : {PaintPuzzleRooms(), PaintEastWing(), PaintHiddenObjects()})
    {
        for (const SampleImage& image : images)
            writer.AddImage(image, "quest");
    }
    for (const SampleImage& image : PaintClipImages())
        writer.AddImage(image, "clips");
    for (const SampleImage& image : PaintMenuImages())
        writer.AddImage(image, "menu");
    for (const auto& images : {PaintTutorialImages(), PaintScreenClipImages()})
    {
        for (const SampleImage& image : images)
            writer.AddImage(image, "clips");
    }
    // Sounds, videos and logos are only written as files; none of them is declared in
    // "properties/resources.xml".
    for (const auto& sounds : {SynthesiseSounds(), SynthesiseHudSounds(), SynthesiseGamePlaySounds(),
                               SynthesiseScreenSounds(), SynthesiseJournalSounds(), SynthesisePuzzleRoomSounds(),
                               SynthesiseEastWingSounds(), SynthesiseHiddenObjectSounds()})
    {
        for (const SampleSound& sound : sounds)
            writer.AddSound(sound);
    }
    for (const SampleVideo& video : FilmVideos())
        writer.AddVideo(video);
    for (const SampleLogo& logo : PaintLogos())
        writer.AddLogo(logo);
    return writer.Finish() ? EXIT_SUCCESS : EXIT_FAILURE;
}
