/*
 * Reads the sample's XML files into sets of declared names and a list of scenes, looks for names
 * that are used but not declared, and then plays the same sample to test what shows up only at run
 * time: log lines, hit tests, picture sizes and the scale of a view. The tests gather their
 * findings as strings and compare the list with an empty one at the end, so that one run names
 * many problems instead of stopping at the first. A test that needs the running level calls
 * StartGame and SettleStory first. After opening a scene it advances by 16 ms before it reads the
 * top scene or its view.
 */
#include "engine/core/Settings.h"
#include "game/play/HintButton.h"
#include "game/play/NavigationArrows.h"
#include "quest/CommandRegistry.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/ScriptBlocks.h"
#include "tests/game/play/SampleWindowKit.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

// The sample as the game compiles and plays it: whatever the quest holds, every minigame block names a minigame of
// the game in a scene that its hit tests can use, every name that the scripts, the objects and the minigames look
// up is declared, every object path fits its stored name, and every way out between rooms has its arrow. A failure
// names the scene, the block and the name.
namespace game::test
{
namespace
{

namespace fs = std::filesystem;
using nf::core::CSettings;
using nf::core::CSettingsGroup;
using testing::IsEmpty;

// A parse failure is recorded with the path but does not stop the caller, which gets the document
// in whatever state it is. The document sits on the heap, so pointers to its elements stay good
// when the owning pointer is moved.
std::unique_ptr<CSettings> ReadXml(const fs::path& path)
{
    auto document = std::make_unique<CSettings>();
    EXPECT_TRUE(document->ParseXml(nf::test::ReadFile(path.string()))) << path;
    return document;
}

/// The "id" attributes of the elements of that name, at any depth.
void CollectIds(const CSettingsGroup& group, std::string_view element, std::set<std::string>& ids)
{
    for (const auto& child : group.GetChildren())
    {
        if (child->HasName(element))
            ids.insert(child->GetAttribute("id"));
        // The search goes on below an element whether or not it matched, so nested elements of the
        // same name are found too. An id that occurs twice is kept once.
        CollectIds(*child, element, ids);
    }
}

// Splits at any white space, so a run of spaces gives no empty words: "12  13" becomes two words,
// and an empty text gives an empty list.
std::vector<std::string> Words(std::string_view text)
{
    std::istringstream stream{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

/// One scene of the Structure and its content.
struct SampleScene
{
    std::string Name;
    uint32_t Flags = 0;
    nf::Point Size;
    // Null when no scene_content carries the scene's guid. It points into the quest document that
    // CSampleFiles owns, as do the elements in Objects.
    const CSettingsGroup* Content = nullptr;
    /// Object name (a group's child as "group.child") to its element.
    std::map<std::string, const CSettingsGroup*> Objects;

    // Tests one bit and ignores the others: flags of 2 and 3 mean a close-up, 0, 1 and 4 do not.
    bool IsCloseUp() const { return (Flags & 2) != 0; }
};

/// What the sample declares, read from its files as the game reads them.
class CSampleFiles
{
public:
    // The name sets are copies, so their documents can go once they are read. Scenes and Clips
    // hold pointers into the XML instead, which is why the quest and the clip documents are kept
    // as members.
    CSampleFiles()
    {
        const fs::path root(NF_SAMPLE_FOLDER);
        m_Quest = ReadXml(root / "properties/quest.xml");
        const auto resources = ReadXml(root / "properties/resources.xml");
        CollectIds(*resources, "image", Images);
        const auto sounds = ReadXml(root / "properties/sounds.xml");
        for (const auto& sound : sounds->GetFirstChild().GetChildren())
        {
            // The id counts as declared even when its file is absent. Such a sound is then
            // reported once, as a missing file, and not again by each script that plays it.
            Sounds.insert(sound->GetAttribute("id"));
            if (!fs::exists(root / sound->GetAttribute("file")))
                MissingFiles.push_back("sound " + sound->GetAttribute("id") + ": " + sound->GetAttribute("file"));
        }
        // The document is a temporary that lives to the end of this statement, which is enough
        // because CollectIds copies the ids.
        CollectIds(*ReadXml(root / "properties/fonts.xml"), "font", Fonts);
        CollectIds(*ReadXml(root / "properties/strings.xml"), "string", Strings);
        CollectIds(*ReadXml(root / "properties/cutscenes.xml"), "cutscene", Cutscenes);
        for (const fs::directory_entry& entry : fs::directory_iterator(root / "properties/particles"))
            CollectIds(*ReadXml(entry.path()), "particle", Particles);
        for (const fs::directory_entry& entry : fs::directory_iterator(root / "clips"))
        {
            auto clip = ReadXml(entry.path());
            const CSettingsGroup& element = clip->GetFirstChild();
            if (element.HasName("Clip"))
            {
                // The stored address is that of an element inside the document. Moving the owner
                // into m_ClipFiles in the next step does not move the document, so the address
                // holds. A file whose root is not "Clip" is dropped at the end of its pass.
                Clips[element.GetAttribute("id")] = &element;
                m_ClipFiles.push_back(std::move(clip));
            }
        }

        const CSettingsGroup& quest = m_Quest->GetFirstChild();
        std::map<std::string, const CSettingsGroup*> contents;
        // The contents are indexed by guid in a pass of their own, before the Structure is read,
        // so the order of the two in the quest file does not matter.
        for (const auto& child : quest.GetChildren())
        {
            if (child->HasName("scene_content"))
                contents[child->GetAttribute("guid")] = child.get();
        }
        for (const auto& level : quest.GetChild("Structure").GetChildren())
        {
            for (const auto& element : level->GetChildren())
            {
                // The reference lasts until the next emplace_back, which may move the scenes, so
                // it is used within this pass and not kept.
                SampleScene& scene = Scenes.emplace_back();
                scene.Name = element->GetAttribute("id");
                scene.Flags = static_cast<uint32_t>(element->GetInt("flags"));
                const std::vector<std::string> size = Words(element->GetAttribute("size"));
                // A size of "1024 768" gives 1024 by 768. A coordinate that is not there becomes
                // 0, and the scene then fails the size tests instead of reading past the list.
                scene.Size = {size.size() > 0 ? std::stoi(size[0]) : 0, size.size() > 1 ? std::stoi(size[1]) : 0};
                const auto found = contents.find(element->GetAttribute("guid"));
                scene.Content = found != contents.end() ? found->second : nullptr;
                if (const CSettingsGroup* objects = scene.Content ? scene.Content->FindChild("objects") : nullptr)
                {
                    for (const auto& object : objects->GetChildren())
                    {
                        const std::string name = object->GetAttribute("id");
                        scene.Objects[name] = object.get();
                        // The children of an object go one level deep under a joined name: the
                        // child "__inv" of "lamp" becomes "lamp.__inv". Elements named "point" are
                        // left out, so a script cannot pass the check by naming one.
                        for (const auto& child : object->GetChildren())
                        {
                            if (!child->HasName("point"))
                                scene.Objects[name + "." + child->GetAttribute("id")] = child.get();
                        }
                    }
                }
            }
        }
    }

    // Returns the first scene of that name, or null. The pointer leads into Scenes, so it is good
    // as long as that list is not changed.
    const SampleScene* FindScene(std::string_view name) const
    {
        for (const SampleScene& scene : Scenes)
        {
            if (scene.Name == name)
                return &scene;
        }
        return nullptr;
    }

    /// An object named as the scripts name one: "object" of `scene`, or "scene/object".
    bool HasObject(const SampleScene& scene, std::string_view path) const
    {
        // The path is cut at its first slash: "Hall/lamp" looks for "lamp" in the scene "Hall",
        // while "lamp" alone is looked up in the scene at hand. An unknown scene gives false, just
        // as an unknown object does.
        const size_t slash = path.find('/');
        if (slash == std::string_view::npos)
            return scene.Objects.contains(std::string(path));
        const SampleScene* other = FindScene(path.substr(0, slash));
        return other && other->Objects.contains(std::string(path.substr(slash + 1)));
    }

    /// A string reference of a clip or a window: "$<number>".
    bool HasStringReference(std::string_view text) const
    {
        // A text without the dollar sign is taken literally and passes. "$12" passes if the string
        // 12 is declared.
        return !text.starts_with('$') || Strings.contains(std::string(text.substr(1)));
    }

    std::vector<SampleScene> Scenes;
    std::set<std::string> Images, Sounds, Fonts, Strings, Cutscenes, Particles;
    std::map<std::string, const CSettingsGroup*> Clips;
    std::vector<std::string> MissingFiles;

private:
    // These two own the elements to which Content, Objects and Clips point, so none of those
    // pointers may outlive this object.
    std::unique_ptr<CSettings> m_Quest;
    std::vector<std::unique_ptr<CSettings>> m_ClipFiles;
};

/// A command's positional values, as the script compiler stores them: its attributes, then the first attribute of
/// each child element.
std::vector<std::string> CommandValues(const CSettingsGroup& command)
{
    // The order counts here and not the names. A command with the values x and y and a child with
    // z and w gives x, y, z: w is left out because it is not the child's first attribute. A child
    // without attributes takes no place, so the values after it move up.
    std::vector<std::string> values;
    for (int index = 0; index < command.GetAttributeCount(); ++index)
        values.push_back(command.GetAttribute(command.GetAttributeName(index).GetView()));
    for (const auto& child : command.GetChildren())
    {
        if (child->GetAttributeCount() > 0)
            values.push_back(child->GetAttribute(child->GetAttributeName(0).GetView()));
    }
    return values;
}

/// The problems of one sample, each naming where it lies.
class CNameCheck
{
public:
    explicit CNameCheck(const CSampleFiles& files) : m_Files(files) {}

    void CheckObjects(const SampleScene& scene)
    {
        for (const auto& [name, object] : scene.Objects)
        {
            const std::string where = "scene " + scene.Name + ", object " + name + ": ";
            if (object->HasName("image"))
                Expect(m_Files.Images.contains(object->GetAttribute("image_id")), where + "image", object, "image_id");
            if (object->HasName("clip"))
                CheckClip(where, object->GetAttribute("clip_id"));
            if (object->HasName("video"))
            {
                // A video is named by its file's path and not by a declared id, so the disk is
                // asked. Either attribute may be empty, which means that there is nothing to look
                // for.
                for (const char* attribute : {"video_id", "alpha_video_id"})
                {
                    const std::string file = object->GetAttribute(attribute);
                    if (!file.empty() && !fs::exists(fs::path(NF_SAMPLE_FOLDER) / file))
                        m_Problems.push_back(where + "video file '" + file + "' is missing");
                }
            }
            if (!object->GetAttribute("hint").empty())
                Expect(m_Files.Strings.contains(object->GetAttribute("hint")), where + "hint string", object, "hint");
        }
    }

    void CheckScripts(const SampleScene& scene)
    {
        // A scene without content or without scripts has nothing to check here. The lack of
        // content is reported by the test itself.
        const CSettingsGroup* scripts = scene.Content ? scene.Content->FindChild("scripts") : nullptr;
        if (!scripts)
            return;
        for (const auto& block : scripts->GetChildren())
        {
            const std::string where = "scene " + scene.Name + ", block " + block->GetAttribute("id") + ": ";
            // Both attributes are optional, so an empty one is passed over. A path may lead to
            // another scene, which HasObject resolves.
            for (const char* attribute : {"object", "active_object"})
            {
                const std::string path = block->GetAttribute(attribute);
                if (!path.empty() && !m_Files.HasObject(scene, path))
                    m_Problems.push_back(where + "object '" + path + "' is not in the quest");
            }
            if (block->HasName("scene_block") && !m_Files.FindScene(block->GetAttribute("scene")))
                m_Problems.push_back(where + "scene '" + block->GetAttribute("scene") + "' is not in the level");
            if (block->HasName("minigame_block"))
                CheckMinigameArguments(where, *block);
            for (const auto& part : block->GetChildren())
            {
                // The suffix picks out the lists of commands, whatever stands before it in the
                // element's name, and passes over the block's other parts, whose children are not
                // commands.
                if (!part->GetName().GetView().ends_with("commands"))
                    continue;
                for (const auto& command : part->GetChildren())
                    CheckCommand(scene, where, *command);
            }
        }
    }

    /// A clip, its layers' images, fonts, strings, sounds and particles, and the clips it shows.
    void CheckClip(const std::string& where, const std::string& id)
    {
        // An undeclared clip returns before it is marked as seen, so each place that uses it is
        // reported. A declared clip is checked at its first use, and its problems carry the name
        // of that place.
        const auto found = m_Files.Clips.find(id);
        if (found == m_Files.Clips.end())
        {
            m_Problems.push_back(where + "clip '" + id + "' is not declared");
            return;
        }
        // The mark is set before the layers are walked. Two clips that show each other would
        // otherwise call this method without end.
        if (!m_ClipsSeen.insert(id).second)
            return;
        CheckClipLayers(where + "clip " + id + ": ", *found->second);
    }

    const std::vector<std::string>& GetProblems() const { return m_Problems; }

private:
    // The name for the message is read from the element, and only after a failure. The callers
    // decide the test themselves, while ExpectIn below looks up a name that is already at hand.
    void Expect(bool declared, const std::string& what, const CSettingsGroup* element, const char* attribute)
    {
        if (!declared)
            m_Problems.push_back(what + " '" + element->GetAttribute(attribute) + "' is not declared");
    }

    void ExpectIn(const std::set<std::string>& declared, const std::string& where, const std::string& kind,
                  const std::string& name)
    {
        if (!declared.contains(name))
            m_Problems.push_back(where + kind + " '" + name + "' is not declared");
    }

    void CheckClipLayers(const std::string& where, const CSettingsGroup& layers)
    {
        for (const auto& layer : layers.GetChildren())
        {
            if (layer->HasName("image"))
                ExpectIn(m_Files.Images, where, "image", layer->GetAttribute("i_id"));
            else if (layer->HasName("clip"))
                CheckClip(where, layer->GetAttribute("clip_id"));
            else if (layer->HasName("particle"))
                ExpectIn(m_Files.Particles, where, "particle", layer->GetAttribute("p_id"));
            else if (layer->HasName("text"))
            {
                ExpectIn(m_Files.Fonts, where, "font", layer->GetAttribute("ft"));
                // The text may be literal, so it goes through HasStringReference and not through
                // ExpectIn, which would report every plain text as undeclared.
                if (!m_Files.HasStringReference(layer->GetAttribute("tx")))
                    m_Problems.push_back(where + "string '" + layer->GetAttribute("tx") + "' is not declared");
            }
            else if (layer->HasName("sd"))
                ExpectIn(m_Files.Sounds, where, "sound", layer->GetAttribute("id"));
            // Layers can hold layers of any kind, so the walk goes on below each one. The place in
            // the message stays that of the clip, which is therefore what a problem in a nested
            // layer names.
            CheckClipLayers(where, *layer);
        }
    }

    void CheckMinigameArguments(const std::string& where, const CSettingsGroup& block)
    {
        const CSettingsGroup* arguments = block.FindChild("arguments");
        if (!arguments)
            return;
        for (const auto& argument : arguments->GetChildren())
        {
            const std::string key = argument->GetAttribute("key");
            // The argument's key is the sole sign that its value is a sound: "win_sound" and
            // "melody_1" are looked up, "speed" is not. The comparison heeds case. A minigame that
            // names its sound argument otherwise is not covered here.
            if (key.find("sound") != std::string::npos || key.find("melody") != std::string::npos)
                ExpectIn(m_Files.Sounds, where + "argument " + key + ": ", "sound", argument->GetAttribute("value"));
        }
    }

    void CheckObjectValue(const SampleScene& scene, const std::string& where, const std::string& path)
    {
        if (!m_Files.HasObject(scene, path))
            m_Problems.push_back(where + "object '" + path + "' is not in the quest");
    }

    void CheckCommand(const SampleScene& scene, const std::string& where, const CSettingsGroup& command)
    {
        const std::string name(command.GetName().GetView());
        // These two are containers, not commands: they are not looked up in the registry, and
        // their children are checked under the same block, however deep they nest.
        if (name == "parallel" || name == "sequence")
        {
            for (const auto& child : command.GetChildren())
                CheckCommand(scene, where, *child);
            return;
        }
        const std::string at = where + name + ": ";
        // An unknown name is reported, and the checks of its values still follow.
        if (!qe::CCommandRegistry::Instance().IsRegistered(name))
            m_Problems.push_back(at + "no such command");
        const std::vector<std::string> values = CommandValues(command);
        // A position past the end gives an empty string, so a command with too few values is
        // reported with an empty name instead of being read out of range.
        const auto value = [&](size_t index) { return index < values.size() ? values[index] : std::string(); };
        // The sound is the last value, however many stand before it: of the values a and b it is
        // b. Without values the index stays 0, because size() - 1 would wrap round.
        if (name == "play_sound")
            ExpectIn(m_Files.Sounds, at, "sound", value(values.empty() ? 0 : values.size() - 1));
        else if (name == "show" || name == "hide" || name == "play_animation" || name == "stop_video" ||
                 name == "take" || name == "remove" || name == "hog_toggle")
            CheckObjectValue(scene, at, value(0));
        else if (name == "take_to_cursor")
        {
            // The first object may be left empty, but the second must be there.
            if (!value(0).empty())
                CheckObjectValue(scene, at, value(0));
            CheckObjectValue(scene, at, value(1));
        }
        else if (name == "add_note")
            CheckClip(at, value(0));
        else if (name == "dialog")
        {
            // Both values are lists split at white space, portraits first and string numbers
            // second. The lists are not compared in length.
            for (const std::string& portrait : Words(value(0)))
                ExpectIn(m_Files.Images, at, "portrait", portrait);
            for (const std::string& text : Words(value(1)))
                ExpectIn(m_Files.Strings, at, "string", text);
        }
        else if (name == "say" || name == "say_bubble")
            ExpectIn(m_Files.Strings, at, "string", value(0));
        else if (name == "cut_scene")
            ExpectIn(m_Files.Cutscenes, at, "cutscene", value(0));
        else if ((name == "open_scene" || name == "close_miniscene") && !m_Files.FindScene(value(0)))
            m_Problems.push_back(at + "scene '" + value(0) + "' is not in the level");
    }

    // Held by reference, so the files must outlive the check. The tests declare them first for
    // that reason.
    const CSampleFiles& m_Files;
    std::vector<std::string> m_Problems;
    std::set<std::string> m_ClipsSeen;
};

/// The sounds that the minigames play by their own names.
const std::map<std::string, std::vector<std::string>> kMinigameSounds = {
    {"hog", {"button_press", "ispy_crash", "ispy_wrong"}},
    {"minigame_clock", {"click"}},
    {"minigame_switchboard", {"click", "lamp_on", "lamp_off", "win"}},
    {"minigame_tumba", {"povorot"}},
};

/// The way a minigame's hit tests see its scene.
enum class SceneNeed
{
    CloseUp512,    ///< A 512 x 512 close-up at the place the game's code knows.
    ScreenContent, ///< The click's screen point goes straight to the scene's objects.
    MainScene,     ///< A 1024 x 768 main scene, which the screen shows as it is.
};

// A name that is not listed counts as one that needs a main scene. A new minigame that lives in a
// close-up has to be added here, or its block is reported for the size of its scene.
SceneNeed GetSceneNeed(std::string_view minigame)
{
    if (minigame == "minigame_book" || minigame == "minigame_clock")
        return SceneNeed::CloseUp512;
    if (minigame == "minigame_musicbox")
        return SceneNeed::ScreenContent;
    return SceneNeed::MainScene;
}

using SampleCompile = CSampleWindowTestOf<nf::test::CGuiTest>;

TEST_F(SampleCompile, EveryNameThatTheScriptsAndObjectsUseIsDeclared)
{
    const CSampleFiles files;
    CNameCheck check(files);
    for (const SampleScene& scene : files.Scenes)
    {
        SCOPED_TRACE(scene.Name);
        // The loop may go on after this failure: without content the scene has no objects to walk,
        // and CheckScripts returns at once.
        EXPECT_NE(scene.Content, nullptr) << "scene " << scene.Name << " has no scene_content";
        check.CheckObjects(scene);
        check.CheckScripts(scene);
    }
    // The names are compared before the game starts and without stopping the test, so they are
    // listed even when the level then fails to start.
    EXPECT_THAT(check.GetProblems(), IsEmpty());
    EXPECT_THAT(files.MissingFiles, IsEmpty());

    // The level compiles and starts without a word.
    StartGame();
    SettleStory();
    // The log is read after the story has settled, so it covers the first steps of play as well as
    // compiling. The whole log is printed on failure, since the match alone would not tell the
    // place.
    EXPECT_FALSE(m_Log.Contains("[3]")) << m_Log.GetText();
    EXPECT_FALSE(m_Log.Contains("[message]")) << m_Log.GetText();
}

TEST_F(SampleCompile, EveryMinigameBlockNamesARegisteredMinigameInASceneItsHitTestsCanUse)
{
    const CSampleFiles files;
    StartGame();
    SettleStory();
    // The blocks can be listed through the runtime class, so the level's scripts are cast to it.
    // Without it nothing below could run, hence the assertion that ends the test.
    auto* scripts = dynamic_cast<qe::CQuestScriptRuntime*>(m_Game->GetLevel()->GetScripts());
    ASSERT_NE(scripts, nullptr);
    std::vector<std::string> problems;
    for (const SampleScene& scene : files.Scenes)
    {
        const CSettingsGroup* blocks = scene.Content ? scene.Content->FindChild("scripts") : nullptr;
        // A scene without scripts takes the second choice, an empty value of the type that
        // GetChildren returns. decltype merely names that type and does not call through the null
        // pointer.
        for (const auto& element : blocks ? blocks->GetChildren() : decltype(blocks->GetChildren()){})
        {
            if (!element->HasName("minigame_block"))
                continue;
            const std::string id = element->GetAttribute("id");
            const std::string name = element->GetAttribute("minigame");
            const std::string where = "scene " + scene.Name + ", block " + id + ", minigame '" + name + "': ";
            // A name outside the game's list is dealt with first: GetSceneNeed would take it for a
            // main-scene minigame and add a misleading problem about the size.
            if (std::find(kGameMinigameNames.begin(), kGameMinigameNames.end(), name) == kGameMinigameNames.end())
            {
                problems.push_back(where + "not a minigame of the game");
                continue;
            }
            switch (GetSceneNeed(name))
            {
            case SceneNeed::CloseUp512:
                if (!scene.IsCloseUp() || scene.Size != nf::Point(512, 512))
                    problems.push_back(where + "wants a close-up of 512 x 512");
                break;
            case SceneNeed::MainScene:
                if (scene.IsCloseUp() || scene.Size != nf::Point(1024, 768))
                    problems.push_back(where + "wants a main scene of 1024 x 768");
                break;
            // No size is asked for. Whether the areas take the clicks depends on where the view
            // puts them, which the music box's own test measures.
            case SceneNeed::ScreenContent:
                break;
            }
            // A minigame without an entry gets an empty list. Asking contains first matters,
            // because at() throws for an unknown key.
            for (const std::string& sound :
                 kMinigameSounds.contains(name) ? kMinigameSounds.at(name) : std::vector<std::string>{})
            {
                if (!files.Sounds.contains(sound))
                    problems.push_back(where + "plays the sound '" + sound + "', which is not declared");
            }

            // Made and set up as the block makes it: every object, group and argument it looks up is there.
            qe::CMinigameBlock* block = nullptr;
            // The file's block is matched with the compiled one by its id. A block of that name
            // but of another type leaves the pointer null and is reported as not in the level.
            for (qe::CBlockBase* candidate : scripts->GetBlocks())
            {
                if (candidate->GetName() == id)
                    block = dynamic_cast<qe::CMinigameBlock*>(candidate);
            }
            if (!block)
            {
                problems.push_back(where + "the block is not in the level");
                continue;
            }
            // Cleared before the minigame is created and not just before Init, so that the lines
            // of both steps are read and those of the minigame before are not blamed on this one.
            m_Log.Clear();
            qe::CMinigameBase* minigame = qe::CMinigameRegistry::Instance().Create(block, name);
            if (!minigame)
            {
                problems.push_back(where + "not registered");
                continue;
            }
            minigame->Init();
            // A failed look-up shows itself in the log and not in a return value, so the marked
            // lines become the problems. Lines with none of these marks are passed over.
            for (const std::string& line : m_Log.GetLines())
            {
                if (line.starts_with("[message]") || line.find("][2]") != std::string::npos ||
                    line.find("][3]") != std::string::npos)
                    problems.push_back(where + line);
            }
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(SampleCompile, TheMusicBoxsAreasLieWhereItsButtonsAreSeen)
{
    const CSampleFiles files;
    StartGame();
    SettleStory();
    std::vector<std::string> problems;
    for (const SampleScene& scene : files.Scenes)
    {
        const CSettingsGroup* blocks = scene.Content ? scene.Content->FindChild("scripts") : nullptr;
        // One pass over the blocks tells whether the scene holds the music box. Other scenes are
        // not opened.
        bool musicBox = false;
        for (const auto& element : blocks ? blocks->GetChildren() : decltype(blocks->GetChildren()){})
            musicBox = musicBox || element->GetAttribute("minigame") == "minigame_musicbox";
        if (!musicBox)
            continue;
        m_Game->GetSceneStack().OpenSceneByName(scene.Name);
        Advance(16);
        // Top and TopView below mean whatever lies on top of the stack, so it is made certain that
        // this is the scene just opened.
        ASSERT_EQ(TopName(), scene.Name);
        const qe::CSceneView& view = TopView();
        // The hint's glow and the cheat marker go where the view shows an area's middle, but the click is tested on
        // the areas at the point that the screen received: each area must take the point at which it is seen.
        for (const std::string name :
             {"Replay_Button_Area", "Button_Area_1", "Button_Area_2", "Button_Area_3", "Button_Area_4"})
        {
            qe::CSceneObject* area = Top()->FindObject(nf::Name(name));
            if (!area)
            {
                problems.push_back("scene " + scene.Name + ": no " + name);
                continue;
            }
            // The position is in the scene's coordinates and the view turns it into a screen
            // point, which is then given to the hit test as it is. If the view moved the scene by
            // 100 px, an area 60 wide would be seen 100 px from its own middle, beyond its half
            // width of 30, and would fail. Fractions are cut off: 300.7 is tested as 300.
            const nf::Vector2 seen = view.SceneToScreen(area->GetPosition());
            if (!area->HitTest({static_cast<int>(seen.X), static_cast<int>(seen.Y)}))
                problems.push_back("scene " + scene.Name + ": " + name + " is seen at " +
                                   std::to_string(static_cast<int>(seen.X)) + ", " +
                                   std::to_string(static_cast<int>(seen.Y)) + ", outside itself");
        }
        // And each area must take the point at which its button is drawn.
        for (int button = 1; button <= 4; ++button)
        {
            const std::string where = "scene " + scene.Name + ", button " + std::to_string(button) + ": ";
            qe::CSceneObject* image = Top()->FindObject(nf::Name("button_" + std::to_string(button)));
            qe::CSceneObject* area = Top()->FindObject(nf::Name("Button_Area_" + std::to_string(button)));
            if (!image || !area)
            {
                problems.push_back(where + "no button_ or Button_Area_ object");
                continue;
            }
            const nf::Vector2 seen = view.SceneToScreen(image->GetPosition());
            if (!area->HitTest({static_cast<int>(seen.X), static_cast<int>(seen.Y)}))
                problems.push_back(where + "the area misses the button, which is seen at " +
                                   std::to_string(static_cast<int>(seen.X)) + ", " +
                                   std::to_string(static_cast<int>(seen.Y)));
        }
        // Closed before the next scene is opened, so that the close-ups do not pile up, and given
        // a frame to go.
        m_Game->GetSceneStack().CloseSceneByName(scene.Name);
        Advance(16);
    }
    EXPECT_THAT(problems, IsEmpty());
}

/// The objects that the commands take into the item bar, as paths "scene/object".
void CollectTaken(const std::string& scene, const CSettingsGroup& command, std::set<std::string>& taken)
{
    // A bare name belongs to the scene whose script holds the command, so "key" in "Hall" becomes
    // "Hall/key". With full paths in a set, an item that several blocks take counts once.
    if (command.HasName("take"))
    {
        const std::string path = command.GetAttribute("object");
        taken.insert(path.find('/') == std::string::npos ? scene + "/" + path : path);
    }
    // The caller passes the whole scripts element. Walking down from there reaches the commands in
    // blocks, in their parts and in nested containers alike.
    for (const auto& child : command.GetChildren())
        CollectTaken(scene, *child, taken);
}

TEST_F(SampleCompile, EveryItemFitsTheWellOfItsCellInTheBar)
{
    // The bar draws an item's picture at its own size about the middle of its cell, whose well in the sample's panel
    // is 100 x 82, and whose clicks it takes 80 high.
    constexpr int kWellWidth = 100;
    // The lower of the two heights, 82 and 80, is the limit, so a picture that passes fits the
    // well and also takes clicks over its full height.
    constexpr int kWellHeight = 80;
    const CSampleFiles files;
    std::set<std::string> items;
    for (const SampleScene& scene : files.Scenes)
    {
        if (const CSettingsGroup* scripts = scene.Content ? scene.Content->FindChild("scripts") : nullptr)
            CollectTaken(scene.Name, *scripts, items);
        // The hidden-object scene's finds are groups whose "__inv" image goes to the bar.
        for (const auto& [name, object] : scene.Objects)
        {
            // The suffix ".__inv" has six characters: "lamp.__inv" is cut to "lamp", the group
            // itself. The picture is looked up from the group later.
            if (name.ends_with(".__inv"))
                items.insert(scene.Name + "/" + name.substr(0, name.size() - 6));
        }
    }
    // If the collecting found nothing, the loop below would have nothing to test and would pass. A
    // lower bound on the count guards against that.
    ASSERT_GE(items.size(), 8u);

    StartGame();
    SettleStory();
    std::vector<std::string> problems;
    for (const std::string& item : items)
    {
        // The item may be absent, a group or an image. For a group the "__inv" child takes its
        // place, which may be null in turn, so the pointer is tested again before its type is
        // asked. The type must be known before each static_cast, which does no check of its own.
        qe::CSceneObject* object = Object(item);
        if (object && object->GetType() == qe::SceneObjectGroup)
            object = static_cast<qe::CGroupObject*>(object)->FindChild(nf::Name("__inv"));
        const auto* image = object && object->GetType() == qe::SceneObjectImage
                                ? static_cast<const qe::CImageObject*>(object)
                                : nullptr;
        const nf::graphics::CTextureHandle* texture = image ? image->GetTexture() : nullptr;
        if (!texture)
        {
            problems.push_back(item + ": no picture");
            continue;
        }
        // The limits themselves pass: 100 x 80 is accepted, 101 x 80 is not.
        if (texture->GetWidth() > kWellWidth || texture->GetHeight() > kWellHeight)
            problems.push_back(item + ": " + std::to_string(texture->GetWidth()) + " x " +
                               std::to_string(texture->GetHeight()));
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(SampleCompile, TheMusicBoxsHintGlowsOnItsWindingKeyInsideItsFrame)
{
    StartGame();
    SettleStory();
    m_Game->GetSceneStack().OpenSceneByName("Guestroom_Closeup_Musicbox");
    Advance(16);
    ASSERT_EQ(TopName(), "Guestroom_Closeup_Musicbox");
    const CHintButton& hint = Screen().GetHintButtonPart();
    const nf::Rect button = hint.GetArea();
    // The click goes to the middle of the hint button as it is laid out now, so moving the button
    // does not break the test.
    Click({button.X + button.Width / 2, button.Y + button.Height / 2});
    Advance(16);
    // The lines below read the target, so a hint without one ends the test here.
    ASSERT_NE(hint.GetTarget(), nullptr) << "the hint names the winding key";
    EXPECT_EQ(hint.GetTarget()->GetName(), "Replay_Button_Area");

    // The frame that the game draws round the close-up, or the one that the close-up paints itself.
    CMinisceneView& view = m_Game->GetSceneStack().GetMinisceneView(0);
    nf::RectF frame(view.GetFrameRect());
    // One of two frames applies. Without a backdrop the view's own rectangle is not what the
    // player sees, and the image named "frame" in the close-up is measured instead.
    if (view.HasNoBackdrop())
    {
        const auto* painted = dynamic_cast<const qe::CImageObject*>(Top()->FindObject(nf::Name("frame")));
        ASSERT_NE(painted, nullptr) << "a close-up without the game's frame paints its own";
        // The position is the image's middle, so half the size is taken off to get the corner: a
        // middle of 256, 256 and a size of 512 x 512 give 0, 0, which the view then moves to the
        // screen. The size itself is used unchanged, which supposes that the close-up is drawn at
        // scale 1.
        const nf::Vector2 corner = view.SceneToScreen(painted->GetPosition() - painted->GetSize() / 2);
        frame = {corner.X, corner.Y, painted->GetSize().X, painted->GetSize().Y};
    }
    // Two conditions have to hold for the same screen point: it lies inside the frame, and the
    // area under it takes the click. A glow could meet either one without the other.
    const nf::Vector2 glow = hint.GetTargetGlow().GetPosition();
    EXPECT_TRUE(frame.Contains(glow.X, glow.Y))
        << "the glow at " << glow.X << ", " << glow.Y << " lies outside the frame";
    EXPECT_TRUE(hint.GetTarget()->HitTest({static_cast<int>(glow.X), static_cast<int>(glow.Y)}))
        << "a click on the glow winds the box";
}

TEST_F(SampleCompile, EverySceneIsShownAtItsOwnSize)
{
    // The game stretches a main scene over the screen: one of another size would be drawn squeezed or swollen.
    const CSampleFiles files;
    StartGame();
    SettleStory();
    std::vector<std::string> problems;
    for (const SampleScene& scene : files.Scenes)
    {
        // Close-ups are not stretched to the screen's size, so this measure is for main scenes.
        if (scene.IsCloseUp())
            continue;
        m_Game->GetSceneStack().OpenSceneByName(scene.Name);
        Advance(16);
        const qe::CSceneView& view = TopView();
        // The difference of two points drops any shift of the view and leaves the scale. A scene
        // of 2048 x 768 squeezed onto a screen of 1024 x 768 would give 0.5, 1 instead of 1, 1.
        const nf::Vector2 unit = view.SceneToScreen({1, 1}) - view.SceneToScreen({0, 0});
        if (unit != nf::Vector2(1, 1))
            problems.push_back("scene " + scene.Name + " (" + std::to_string(scene.Size.X) + " x " +
                               std::to_string(scene.Size.Y) + ") is drawn at " + std::to_string(unit.X) + " x " +
                               std::to_string(unit.Y));
    }
    EXPECT_THAT(problems, IsEmpty());
}

// Needs the files alone, so it runs without the fixture and without starting the game.
TEST(SampleObjectPaths, FitTheStoredNamesOf87Characters)
{
    const CSampleFiles files;
    std::vector<std::string> problems;
    for (const SampleScene& scene : files.Scenes)
    {
        for (const auto& [name, object] : scene.Objects)
        {
            // The length takes in the scene's name and the slash: a scene of 20 characters leaves
            // 66 for the object, and a group's child spends some of those on the group's name and
            // the dot. 87 passes and 88 fails.
            const std::string path = scene.Name + "/" + name;
            if (path.size() > 87)
                problems.push_back("scene " + scene.Name + ", object " + name + ": the path has " +
                                   std::to_string(path.size()) + " characters");
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

/// The middle of an arrow of the file on the screen, about which the game turns it.
nf::Vector2 ArrowCentre(const CSettingsGroup& arrow)
{
    // A position of "512 700" gives 512, 700, and a coordinate that is not there counts as 0.
    const std::vector<std::string> pos = Words(arrow.GetAttribute("pos"));
    return {pos.size() > 0 ? std::stof(pos[0]) : 0, pos.size() > 1 ? std::stof(pos[1]) : 0};
}

TEST_F(SampleCompile, EveryWayOutBetweenRoomsHasItsArrowOverIt)
{
    const CSampleFiles files;
    const auto arrowsFile = ReadXml(fs::path(NF_SAMPLE_FOLDER) / CNavigationArrows::kFileName);
    const CSettingsGroup* level = nullptr;
    for (const auto& child : arrowsFile->GetFirstChild().GetChildren())
    {
        if (child->GetAttribute("id") == "sample")
            level = child.get();
    }
    // The arrows are grouped by level and the level "sample" is the one wanted. The rest of the
    // test would read through a null pointer without it.
    ASSERT_NE(level, nullptr);
    // Scene to its arrows, by target.
    std::map<std::string, std::map<std::string, const CSettingsGroup*>> arrows;
    std::vector<std::string> problems;
    for (const auto& scene : level->GetChildren())
    {
        for (const auto& arrow : scene->GetChildren())
        {
            const std::string target = arrow->GetAttribute("crossscene_id");
            // An arrow to an unknown scene is still stored, so that the comparison with the
            // scene's exits below sees it too.
            if (!files.FindScene(target))
                problems.push_back("arrows of " + scene->GetAttribute("id") + ": no scene '" + target + "'");
            // emplace keeps what is there: if two arrows of a scene lead to the same target, the
            // first one is the one tested.
            arrows[scene->GetAttribute("id")].emplace(target, arrow.get());
        }
    }

    StartGame();
    SettleStory();
    for (const SampleScene& scene : files.Scenes)
    {
        // Close-ups and the hidden-object scenes, which show their own way back, have none.
        if (scene.IsCloseUp() || scene.Name.starts_with("HOG_") || !scene.Content)
        {
            if (arrows.contains(scene.Name))
                problems.push_back("scene " + scene.Name + ": arrows where none are shown");
            continue;
        }
        const CSettingsGroup* blocks = scene.Content->FindChild("scripts");
        // The two collections serve the two directions of the comparison. The names in exits tell
        // whether an arrow has a way, and the blocks in ways tell whether a way has an arrow. Two
        // blocks that lead to the same room make one exit but two ways, and the arrow must then
        // lie over the object of each.
        std::set<std::string> exits;
        std::vector<const CSettingsGroup*> ways;
        for (const auto& block : blocks ? blocks->GetChildren() : decltype(blocks->GetChildren()){})
        {
            const SampleScene* target = files.FindScene(block->GetAttribute("scene"));
            // A block that opens a close-up is no way out of the room, so it needs no arrow.
            if (block->HasName("scene_block") && target && !target->IsCloseUp())
            {
                exits.insert(target->Name);
                ways.push_back(block.get());
            }
        }
        // Asking the map with brackets adds an empty entry for a scene that has no arrows, so the
        // loop then simply has nothing to do.
        for (const auto& [target, arrow] : arrows[scene.Name])
        {
            if (!exits.contains(target))
                problems.push_back("scene " + scene.Name + ": an arrow to " + target + ", where no way leads");
        }
        // Opening a scene is needed only to compare places, so a scene without ways is left
        // closed.
        if (ways.empty())
            continue;
        m_Game->GetSceneStack().OpenSceneByName(scene.Name);
        Advance(16);
        const qe::CSceneView& view = TopView();
        for (const CSettingsGroup* way : ways)
        {
            const std::string target = way->GetAttribute("scene");
            const std::string where = "scene " + scene.Name + ", block " + way->GetAttribute("id") + ": ";
            const auto found = arrows[scene.Name].find(target);
            if (found == arrows[scene.Name].end())
            {
                problems.push_back(where + "no arrow to " + target);
                continue;
            }
            // The file gives the arrow's place on the screen, and here the hit test is asked in
            // the scene's coordinates, so the view converts the point back first. With a scene
            // drawn 100 px to the right, an arrow at 512 would be tested at 412.
            const nf::Vector2 centre = view.ScreenToScene(ArrowCentre(*found->second));
            qe::CSceneObject* exit = Top()->FindObject(nf::Name(way->GetAttribute("object")));
            // An object that the open scene does not find is passed over here. CheckScripts is
            // what reports a block whose object the quest lacks.
            if (exit && !exit->HitTest({static_cast<int>(centre.X), static_cast<int>(centre.Y)}))
                problems.push_back(where + "the arrow to " + target + " lies off '" + way->GetAttribute("object") +
                                   "', at " + std::to_string(static_cast<int>(centre.X)) + ", " +
                                   std::to_string(static_cast<int>(centre.Y)) + " of the scene");
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

} // namespace
} // namespace game::test
