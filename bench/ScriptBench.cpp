/*
 * Times the stages that turn quest scripts from XML into a binary image, and the loading of either
 * form from disk. One generated quest feeds them all: a shared fixture builds its XML, compiles it
 * and writes both forms into separate folders under the temporary directory. The parse, compile,
 * CRC and validation benchmarks work on the copies in memory. The two load benchmarks first change
 * the process's current directory to the folder of their form, then load repeatedly.
 */
#include "engine/core/Crc32.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "quest/QuestScriptDescription.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

constexpr int kLevelCount = 10;
constexpr int kScenesPerLevel = 30;
constexpr int kRoundsPerScene = 4; ///< Of 9 blocks each: about 36 per scene, 10,800 in all.

std::string Guid(int scene, int block)
{
    // The x keeps the two numbers apart: scene 1, block 11 gives b1x11 and scene 11, block 1 gives
    // b11x1, where digits alone would give b111 for both.
    return "b" + std::to_string(scene) + "x" + std::to_string(block);
}

// Links a block to the two before it in its scene: for scene 3, block 12 the list names b3x11 and
// b3x10. Blocks count from 1, so the list of a scene's first block names 0 and -1, which no block
// carries.
std::string Inputs(const char* list, int scene, int block)
{
    return std::string("<") + list + "><i guid=\"" + Guid(scene, block - 1) + "\"/><i guid=\"" +
           Guid(scene, block - 2) + "\"/></" + list + ">";
}

// The attributes are pasted straight after the closing quote of the id, so a non-empty string must
// begin with a space. Nothing is escaped here. The guid is unique in the quest, the id only within
// its scene.
std::string Block(const char* element, int scene, int block, const std::string& attributes, const std::string& children)
{
    return std::string("<") + element + " guid=\"" + Guid(scene, block) + "\" id=\"block" + std::to_string(block) +
           "\"" + attributes + ">" + children + "</" + element + ">";
}

std::string MakeScripts(int scene)
{
    const std::string tree = R"(<sequence><hide object="lantern" time="500"/><sleep><a time="200"/></sleep>)"
                             R"(<parallel><play_sound name="chime"/><show object="lantern"/></parallel></sequence>)";
    std::string scripts;
    // Lives outside the loop so that the numbers run on from round to round, 1 to 36 in a scene;
    // starting again in each round would repeat guids.
    int block = 0;
    for (int round = 0; round < kRoundsPerScene; ++round)
    {
        ++block;
        scripts += Block("action_block", scene, block, R"( object="lantern" active_object="pier/key")",
                         Inputs("condition_inputs", scene, block) + "<correct_commands>" + tree +
                             "</correct_commands><commands active_object=\"\"><mark/></commands>");
        ++block;
        scripts += Block("environment_block", scene, block, R"( object="boat")",
                         Inputs("unblock_inputs", scene, block) + "<commands active_object=\"x\"><mark/></commands>");
        ++block;
        scripts += Block("auto_action_block", scene, block, "",
                         "<commands>" + tree + "</commands>" + Inputs("unblock_inputs", scene, block));
        ++block;
        scripts += Block("scene_block", scene, block, R"( object="door" scene="boathouse")",
                         "<postopen_commands><open_scene/></postopen_commands>");
        ++block;
        scripts += Block("minigame_block", scene, block, R"( minigame="safe")",
                         R"(<arguments><a key="code" value="1234"/></arguments><commands><mark/></commands>)");
        ++block;
        scripts += Block("scene_event_block", scene, block, R"( event="open")", "<commands>" + tree + "</commands>");
        ++block;
        scripts += Block("group", scene, block, "", "<column><x guid=\"" + Guid(scene, 1) + "\"/></column>");
        ++block;
        scripts += Block("cycle", scene, block, "", Inputs("loop_blocks", scene, block));
        ++block;
        scripts += Block("or_block", scene, block, "", Inputs("inputs", scene, block));
    }
    return scripts;
}

std::string MakeQuestXml()
{
    std::string structure;
    std::string content;
    for (int level = 0; level < kLevelCount; ++level)
    {
        structure += "<level id=\"level" + std::to_string(level) + "\">";
        for (int number = 0; number < kScenesPerLevel; ++number)
        {
            // Scenes are numbered through the whole quest: level 2, number 5 is scene 65. The guid
            // S65, which ties the structure entry to its scene_content, therefore occurs in no
            // other level.
            const int scene = level * kScenesPerLevel + number;
            const std::string guid = "S" + std::to_string(scene);
            structure += "<scene id=\"scene" + std::to_string(scene) + "\" guid=\"" + guid + "\"/>";
            // Gathered in a second string because the scene contents follow the closed Structure
            // element instead of standing inside it.
            content +=
                "<scene_content guid=\"" + guid + "\"><scripts>" + MakeScripts(scene) + "</scripts></scene_content>\n";
        }
        structure += "</level>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>\n" + structure + "</Structure>\n" + content +
           "</quest>\n";
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are handed over
    // before anyone opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The xml folder gets only the source and the bindump folder only the image, so the current
// directory decides which of the two a relative path can reach.
class CScriptFolders
{
public:
    CScriptFolders()
    {
        nf::core::CLog::Instance().SetQuiet(true);
        nf::core::CLog::Instance().SetListener([](const char*, nf::core::LogLevel, std::string_view) {});
        m_Xml = MakeQuestXml();
        WriteFile(m_Root / "xml/properties/quest.xml", m_Xml);
        nf::core::CSettings document;
        document.ParseXml(m_Xml);
        m_Image = qe::CQuestScriptDescription::Compile(document);
        WriteFile(m_Root / "bindump/properties/quest_script.bindump",
                  {reinterpret_cast<const char*>(m_Image.data()), m_Image.size()});
    }
    ~CScriptFolders() { fs::remove_all(m_Root); }

    // Const for the object, yet it moves the whole process, so a benchmark that loads from disk
    // enters its own folder first and does not depend on which one ran before.
    void Enter(const char* folder) const { fs::current_path(m_Root / folder); }
    const std::vector<uint8_t>& GetImage() const { return m_Image; }
    const std::string& GetXml() const { return m_Xml; }

private:
    // The process id keeps two runs at the same time from writing to, or removing, each other's
    // folders.
    fs::path m_Root = fs::temp_directory_path() / ("nf-script-bench-" + std::to_string(getpid()));
    std::string m_Xml;
    std::vector<uint8_t> m_Image;
};

const CScriptFolders& GetFolders()
{
    // Built by the first caller and shared by the later ones; its destructor removes the folders
    // at normal exit.
    static const CScriptFolders folders;
    return folders;
}

/// The peer of the compile: parsing the document alone.
void ScriptParseXml(benchmark::State& state)
{
    for (auto _ : state)
    {
        nf::core::CSettings document;
        benchmark::DoNotOptimize(document.ParseXml(GetFolders().GetXml()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(GetFolders().GetXml().size()));
}
BENCHMARK(ScriptParseXml)->Unit(benchmark::kMillisecond);

/// Parsing and compiling, the work of a load without an image file.
void ScriptParseAndCompile(benchmark::State& state)
{
    size_t blocks = 0;
    for (auto _ : state)
    {
        nf::core::CSettings document;
        document.ParseXml(GetFolders().GetXml());
        const std::vector<uint8_t> image = qe::CQuestScriptDescription::Compile(document);
        // The view starts four bytes into the image and points into it, so the count is copied out
        // before the vector goes at the end of the round.
        blocks = qe::ScriptLevelView(image.data() + 4).GetBlockCount();
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["blocks_per_level"] = static_cast<double>(blocks);
    state.counters["image_bytes"] = static_cast<double>(GetFolders().GetImage().size());
}
BENCHMARK(ScriptParseAndCompile)->Unit(benchmark::kMillisecond);

/// The peer of the validation: a CRC over the same bytes.
void ScriptImageCrc32(benchmark::State& state)
{
    // Fetched before the loop, which is where the timing starts, so building the fixture is not
    // measured.
    const std::vector<uint8_t>& image = GetFolders().GetImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(nf::core::Crc32(image.data(), image.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(ScriptImageCrc32)->Unit(benchmark::kMillisecond);

void ScriptImageValidate(benchmark::State& state)
{
    const std::vector<uint8_t>& image = GetFolders().GetImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(qe::FindScriptImageFault(image));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(ScriptImageValidate)->Unit(benchmark::kMillisecond);

void ScriptLoadFromXml(benchmark::State& state)
{
    GetFolders().Enter("xml");
    // One object takes every load, so rounds after the first also include whatever Load does with
    // the previous content.
    qe::CQuestScriptDescription scripts;
    for (auto _ : state)
    {
        scripts.Load();
        benchmark::DoNotOptimize(scripts.GetImage().data());
    }
}
BENCHMARK(ScriptLoadFromXml)->Unit(benchmark::kMillisecond);

void ScriptLoadBindump(benchmark::State& state)
{
    GetFolders().Enter("bindump");
    qe::CQuestScriptDescription scripts;
    for (auto _ : state)
    {
        scripts.Load();
        benchmark::DoNotOptimize(scripts.GetImage().data());
    }
}
BENCHMARK(ScriptLoadBindump)->Unit(benchmark::kMillisecond);

} // namespace
