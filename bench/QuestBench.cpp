/*
 * Times three ways of getting at one made-up quest: compiling it from XML, loading its compiled
 * image from disk, and walking that image in memory. The first call to GetFolders builds the XML
 * text, compiles it once and writes both forms to separate temporary folders, outside the timed
 * loops. The two loading benchmarks pick a form by changing the working folder of the whole
 * process, so each must call Enter before Load. The folders last until the static object is
 * destroyed at exit, which deletes them from disk.
 */
#include "engine/core/Log.h"
#include "quest/QuestCompiler.h"
#include "quest/QuestDescription.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

constexpr int kLevelCount = 20;
constexpr int kScenesPerLevel = 20;
constexpr int kObjectsPerScene = 50;

std::string MakeObject(int scene, int object)
{
    const std::string id = "object" + std::to_string(object);
    // Object ids repeat from scene to scene, so the guid carries the scene number too: object 7 of
    // scene 64 is "64x7".
    const std::string common = " id=\"" + id + "\" guid=\"" + std::to_string(scene) + "x" + std::to_string(object) +
                               "\" hint=\"the " + id + " of scene " + std::to_string(scene) + "\"";
    // The last digit picks the kind, so the 50 objects of a scene come out as 5 areas, 5 clips, 5
    // groups of two images each and 35 plain images.
    switch (object % 10)
    {
    case 0:
        return "<area" + common +
               R"(><point offset="0 0"/><point offset="40 0"/><point offset="40 30"/>)"
               R"(<point offset="0 30"/></area>)";
    case 1:
        return "<clip" + common + R"( clip_id="gull" offset="120 80" size="64 64" use_alpha="true"/>)";
    case 2:
        return "<group" + common +
               R"(><image id="a" image_id="buoy" offset="1 2" size="8 8"/>)"
               R"(<image id="b" image_id="buoy" offset="3 4" size="8 8"/></group>)";
    default:
        return "<image" + common +
               R"( image_id="lantern" color="#255 200 180 40" offset="310.5 200" size="64 32")"
               R"( angle="0.25" flip_h="true"/>)";
    }
}

/// 20 levels of 20 scenes of 50 objects each.
std::string MakeQuestXml()
{
    std::string structure;
    std::string content;
    for (int level = 0; level < kLevelCount; ++level)
    {
        structure += "<level id=\"level" + std::to_string(level) + "\">";
        for (int number = 0; number < kScenesPerLevel; ++number)
        {
            // Scenes are numbered through the whole quest, not per level: number 4 of level 3 is 3
            // * 20 + 4 = 64. The guid "S64" then ties the scene's entry in the structure to its
            // content.
            const int scene = level * kScenesPerLevel + number;
            const std::string guid = "S" + std::to_string(scene);
            structure += "<scene id=\"scene" + std::to_string(scene) + "\" guid=\"" + guid + "\" flags=\"" +
                         (number == 0 ? "1" : "0") + R"(" size="1400 768" work_area="0 0 1024 768"/>)";
            content += "<scene_content guid=\"" + guid + "\"><objects>";
            for (int object = 0; object < kObjectsPerScene; ++object)
                content += MakeObject(scene, object);
            content += "</objects></scene_content>\n";
        }
        structure += "</level>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>\n" + structure + "</Structure>\n" + content +
           "</quest>\n";
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    // Binary mode keeps the image's bytes from being translated as line ends. The stream is a
    // temporary, so it is flushed and closed at the end of the statement.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A folder with the quest's XML and one with its image; the file system finds loose files from the working folder.
class CQuestFolders
{
public:
    CQuestFolders()
    {
        nf::core::CLog::Instance().SetQuiet(true);
        nf::core::CLog::Instance().SetListener([](const char*, nf::core::LogLevel, std::string_view) {});
        const std::string xml = MakeQuestXml();
        // The two forms never share a folder, so the working folder alone settles which one is
        // there to be found.
        WriteFile(m_Root / "xml/properties/quest.xml", xml);
        nf::core::CSettings document;
        document.ParseXml(xml);
        m_Image = qe::CompileQuest(document);
        WriteFile(m_Root / "bindump/properties/quest.bindump",
                  {reinterpret_cast<const char*>(m_Image.data()), m_Image.size()});
        m_XmlSize = xml.size();
    }

    ~CQuestFolders() { fs::remove_all(m_Root); }

    void Enter(const char* folder) const { fs::current_path(m_Root / folder); }
    const std::vector<uint8_t>& GetImage() const { return m_Image; }
    size_t GetXmlSize() const { return m_XmlSize; }

private:
    // The process id keeps two runs at the same time from writing to, and deleting, one another's
    // folder.
    fs::path m_Root = fs::temp_directory_path() / ("nf-quest-bench-" + std::to_string(getpid()));
    std::vector<uint8_t> m_Image;
    size_t m_XmlSize = 0;
};

const CQuestFolders& GetFolders()
{
    static const CQuestFolders folders;
    return folders;
}

/// The quest compiled from "properties/quest.xml", as the game does without an image file.
void QuestCompileFromXml(benchmark::State& state)
{
    GetFolders().Enter("xml");
    qe::CQuestDescription quest;
    for (auto _ : state)
    {
        quest.Load();
        benchmark::DoNotOptimize(quest.GetImage().data());
    }
    state.counters["xml_bytes"] = static_cast<double>(GetFolders().GetXmlSize());
    state.counters["levels"] = quest.GetLevelCount();
}
BENCHMARK(QuestCompileFromXml)->Unit(benchmark::kMillisecond);

/// The same quest from "properties/quest.bindump": read, magic, the walk over every record.
void QuestLoadBindump(benchmark::State& state)
{
    GetFolders().Enter("bindump");
    qe::CQuestDescription quest;
    for (auto _ : state)
    {
        quest.Load();
        benchmark::DoNotOptimize(quest.GetImage().data());
    }
    state.counters["image_bytes"] = static_cast<double>(quest.GetImage().size());
    state.counters["levels"] = quest.GetLevelCount();
}
BENCHMARK(QuestLoadBindump)->Unit(benchmark::kMillisecond);

/// The walk alone, over the image in memory.
void QuestWalk(benchmark::State& state)
{
    // No Enter is needed here, as the image is already in memory and is borrowed, not copied.
    const std::vector<uint8_t>& image = GetFolders().GetImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(qe::FindQuestImageFault(image));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(QuestWalk)->Unit(benchmark::kMillisecond);

} // namespace
