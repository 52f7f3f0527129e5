// The sample's quest repeated k times under new names (k = 1, 10, 100, 300), made here from the sample's quest.xml:
// copy c prefixes every guid with "c+" and gives every scene, and every path through one, the suffix "_c". In the
// quest of levels each copy is a level of its own; in the quest of one level all copies are the scenes of one.
//
// The XML parse alone, the quest compile and the scripts compile of the quest of levels, the loads of its two images
// ("quest.bindump" and "quest_script.bindump": read and checked), and the largest level, the one of the other quest,
// made, given a saved state and started. Goal: "per_copy" at k = 300 within 1.5 times "per_copy" at k = 10 for each;
// the level of 124 copies (10,044 blocks) starts in under 50 ms.

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/QuestCompiler.h"
#include "quest/QuestDescription.h"
#include "quest/QuestScriptDescription.h"
#include "quest/QuestScripts.h"
#include "quest/SavableState.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

constexpr std::string_view kOneLevelName = "scaled";

std::string ReadSample()
{
    std::ifstream file(NF_SAMPLE_QUEST, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string_view Between(std::string_view text, std::string_view open, std::string_view close)
{
    const size_t start = text.find(open) + open.size();
    return text.substr(start, text.find(close, start) - start);
}

/// The sample's quest cut into its parts, with what copies rename.
class CSampleQuest
{
public:
    CSampleQuest()
    {
        const std::string text = ReadSample();
        const std::string_view all = text;
        const std::string_view structure = Between(all, "<Structure>", "</Structure>");
        m_Levels = structure;
        m_Scenes = Between(structure, ">", "</level>"); // After the one level's start tag.
        m_Contents = Between(all, "</Structure>", "</quest>");
        for (size_t at = m_Levels.find("<scene id=\""); at != std::string::npos;
             at = m_Levels.find("<scene id=\"", at + 1))
        {
            const size_t start = at + 11;
            m_SceneNames.insert(m_Levels.substr(start, m_Levels.find('"', start) - start));
        }
    }

    /// The XML of k copies.
    std::string Make(int copies, bool oneLevel) const
    {
        std::string structure;
        std::string contents;
        for (int copy = 0; copy < copies; ++copy)
        {
            structure += Rename(oneLevel ? m_Scenes : m_Levels, copy);
            contents += Rename(m_Contents, copy);
        }
        if (oneLevel)
            structure = "<level id=\"" + std::string(kOneLevelName) + "\">" + structure + "</level>";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>" + structure + "</Structure>" +
               contents + "</quest>\n";
    }

private:
    /// Every attribute value of the text as copy `copy` has it.
    std::string Rename(std::string_view text, int copy) const
    {
        const std::string suffix = "_" + std::to_string(copy);
        std::string renamed;
        renamed.reserve(text.size() + text.size() / 8);
        size_t done = 0;
        for (size_t quote = text.find("=\""); quote != std::string_view::npos; quote = text.find("=\"", done))
        {
            size_t nameStart = quote;
            while (nameStart > 0 &&
                   (std::isalnum(static_cast<unsigned char>(text[nameStart - 1])) || text[nameStart - 1] == '_'))
                --nameStart;
            const std::string_view name = text.substr(nameStart, quote - nameStart);
            const size_t valueStart = quote + 2;
            const size_t valueEnd = text.find('"', valueStart);
            const std::string_view value = text.substr(valueStart, valueEnd - valueStart);
            renamed.append(text.substr(done, valueStart - done));
            const size_t slash = value.find('/');
            const std::string_view head = value.substr(0, slash);
            if (name == "guid")
                renamed.append(std::to_string(copy) + "+").append(value);
            else if (name == "id" && text.substr(nameStart >= 7 ? nameStart - 7 : 0, 7) == "<level ")
                renamed.append(value).append(suffix);
            else if (m_SceneNames.count(std::string(head)) != 0)
                renamed.append(head).append(suffix).append(slash == std::string_view::npos ? "" : value.substr(slash));
            else
                renamed.append(value);
            done = valueEnd;
        }
        renamed.append(text.substr(done));
        return renamed;
    }

    std::string m_Levels;   ///< The inside of "Structure".
    std::string m_Scenes;   ///< The inside of its one level.
    std::string m_Contents; ///< Every "scene_content".
    std::set<std::string, std::less<>> m_SceneNames;
};

const CSampleQuest& GetSample()
{
    static const CSampleQuest sample;
    return sample;
}

class CNoSaves final : public qe::CSavableState
{
public:
    void SaveState() override {}
};

/// The files of one quest in a folder of their own: "properties/quest.bindump" and "properties/quest_script.bindump".
class CQuestFolder
{
public:
    CQuestFolder(int copies, bool oneLevel) : m_Xml(GetSample().Make(copies, oneLevel))
    {
        nf::core::CLog::Instance().SetQuiet(true);
        nf::core::CLog::Instance().SetListener([](const char*, nf::core::LogLevel, std::string_view) {});
        m_Root = fs::temp_directory_path() / ("nf-scaled-bench-" + std::to_string(getpid()) + "-" +
                                              std::to_string(copies) + (oneLevel ? "-one" : ""));
        nf::core::CSettings document;
        document.ParseXml(m_Xml);
        Write("properties/quest.bindump", qe::CompileQuest(document));
        Write("properties/quest_script.bindump", qe::CQuestScriptDescription::Compile(document));
    }
    ~CQuestFolder()
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(m_Root);
    }

    void Enter() const { fs::current_path(m_Root); }
    const std::string& GetXml() const { return m_Xml; }

private:
    void Write(const char* path, const std::vector<uint8_t>& bytes) const
    {
        fs::create_directories((m_Root / path).parent_path());
        std::ofstream(m_Root / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_Xml;
    fs::path m_Root;
};

/// One quest at a time: the largest take hundreds of megabytes once parsed.
const CQuestFolder& GetFolder(int copies, bool oneLevel)
{
    static std::unique_ptr<CQuestFolder> folder;
    static std::pair<int, bool> key;
    if (!folder || key != std::pair(copies, oneLevel))
    {
        folder.reset();
        folder = std::make_unique<CQuestFolder>(copies, oneLevel);
        key = {copies, oneLevel};
    }
    return *folder;
}

void SetPerCopy(benchmark::State& state)
{
    state.counters["per_copy"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ScaledQuestParseXml(benchmark::State& state)
{
    const std::string& xml = GetFolder(static_cast<int>(state.range(0)), false).GetXml();
    for (auto _ : state)
    {
        nf::core::CSettings document;
        benchmark::DoNotOptimize(document.ParseXml(xml));
    }
    SetPerCopy(state);
    state.counters["xml_bytes"] = static_cast<double>(xml.size());
}

void ScaledQuestCompile(benchmark::State& state)
{
    nf::core::CSettings document;
    document.ParseXml(GetFolder(static_cast<int>(state.range(0)), false).GetXml());
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::vector<uint8_t> image = qe::CompileQuest(document);
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    SetPerCopy(state);
    state.counters["image_bytes"] = static_cast<double>(bytes);
}

void ScaledScriptCompile(benchmark::State& state)
{
    nf::core::CSettings document;
    document.ParseXml(GetFolder(static_cast<int>(state.range(0)), false).GetXml());
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::vector<uint8_t> image = qe::CQuestScriptDescription::Compile(document);
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    SetPerCopy(state);
    state.counters["image_bytes"] = static_cast<double>(bytes);
}

void ScaledQuestImageLoad(benchmark::State& state)
{
    GetFolder(static_cast<int>(state.range(0)), false).Enter();
    qe::CQuestDescription quest;
    for (auto _ : state)
    {
        quest.Load();
        benchmark::DoNotOptimize(quest.GetImage().data());
    }
    SetPerCopy(state);
    state.counters["levels"] = quest.GetLevelCount();
}

void ScaledScriptImageLoad(benchmark::State& state)
{
    GetFolder(static_cast<int>(state.range(0)), false).Enter();
    qe::CQuestScriptDescription scripts;
    for (auto _ : state)
    {
        scripts.Load();
        benchmark::DoNotOptimize(scripts.GetImage().data());
    }
    SetPerCopy(state);
    state.counters["image_bytes"] = static_cast<double>(scripts.GetImage().size());
}

/// The level of all copies made as the game makes it, given the state it had after its first frame, and started.
void ScaledLevelStart(benchmark::State& state)
{
    GetFolder(static_cast<int>(state.range(0)), true).Enter();
    CNoSaves saves;
    qe::CQuestDescription quest;
    quest.Load();
    qe::CQuestScriptDescription::Instance().Load();

    std::unique_ptr<qe::CLevel> level(quest.CreateLevel(kOneLevelName.data(), nullptr, &saves));
    level->Update();
    qe::CBinaryWriter saved;
    saved.Allocate(level->GetSaveSize());
    level->SaveState(&saved);
    const auto* scripts = static_cast<const qe::CQuestScriptRuntime*>(level->GetScripts());
    state.counters["blocks"] = static_cast<double>(scripts->GetBlocks().size());
    state.counters["scenes"] = level->GetSceneCount();
    level.reset();

    bool loaded = true;
    for (auto _ : state)
    {
        level.reset(quest.CreateLevel(kOneLevelName.data(), nullptr, &saves));
        loaded = level->LoadState(saved.GetBuffer(), saved.GetLength()) && loaded;
        level->StartScripts();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    if (!loaded)
        state.SkipWithError("the saved state was refused");
    SetPerCopy(state);
    qe::CQuestScriptDescription::Instance().Unload();
}

void Copies(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
}

BENCHMARK(ScaledQuestParseXml)->Apply(Copies);
BENCHMARK(ScaledQuestCompile)->Apply(Copies);
BENCHMARK(ScaledScriptCompile)->Apply(Copies);
BENCHMARK(ScaledQuestImageLoad)->Apply(Copies);
BENCHMARK(ScaledScriptImageLoad)->Apply(Copies);
BENCHMARK(ScaledLevelStart)->Apply(Copies)->Arg(124); // 124 copies: 10,044 blocks.

} // namespace
