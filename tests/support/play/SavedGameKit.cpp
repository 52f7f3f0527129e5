/*
 * Saves and loads made-up game state through the real binary reader and writer, so that a test can
 * compare what went in with what came back. The fake parts write records of fixed size with tags
 * or check values and no lengths, and their loads replace the held state only once everything has
 * been read and checked. The kit hands itself to each level it makes as the place to save to; a
 * save request then captures `Level` and the fake parts through `SavedGame`. The script
 * descriptions and the probe journal are process-wide, so kits that live at the same time share
 * them.
 */
#include "tests/support/play/SavedGameKit.h"

#include "quest/Level.h"
#include "quest/QuestScriptDescription.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/ScriptBlocks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/ProbeCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace nf::test
{
namespace
{

// Each record's tag is this plus its index, so record 6 begins with 0x5EC00006 and a load that has
// slipped by a record sees the wrong tag.
constexpr uint32_t kRecordTag = 0x5EC0'0000;

// Writes no length: the reading side has to know the size.
void WriteBytes(qe::CBinaryWriter& writer, const std::vector<uint8_t>& bytes)
{
    for (const uint8_t byte : bytes)
        writer.WriteByte(byte);
}

// Failure is looked at once, after the last byte, so on false the contents of `bytes` mean
// nothing.
bool ReadBytes(qe::CBinaryReader& reader, std::vector<uint8_t>& bytes, size_t size)
{
    bytes.resize(size);
    for (uint8_t& byte : bytes)
        byte = reader.ReadByte();
    return !reader.HasFailed();
}

} // namespace

CFakeGameScreen::CFakeGameScreen()
{
    Fill(0);
}

void CFakeGameScreen::Fill(uint8_t seed)
{
    for (size_t index = 0; index < Records.size(); ++index)
    {
        std::vector<uint8_t>& record = Records[index];
        record.resize(kRecordSizes[index]);
        // The sum is cut to a byte: seed 40, record 1, offset 5 gives 280 + 31 + 5 = 316, stored
        // as 60. Neighbouring records and seeds therefore differ, which shows up swapped data.
        for (size_t offset = 0; offset < record.size(); ++offset)
            record[offset] = static_cast<uint8_t>(seed * 7 + index * 31 + offset);
        if (record.size() >= 4)
            StoreLE(record.data(), kRecordTag + static_cast<uint32_t>(index));
    }
    // Comes after the pattern, which would otherwise overwrite it; `GetSeed` reads this byte, the
    // first one behind the tag.
    Records[1][4] = seed;
    // The inventory's count, then the tutorial's step.
    StoreLE(Records[0].data() + 4, uint32_t{seed % 21u});
    // The remainders stay within what `LoadState` accepts, 0 to 20 for the count and 0 to 11 for
    // the step. Seed 25 gives a count of 4 and a step of 1.
    SetTutorialStep(seed % 12);
}

int CFakeGameScreen::GetTutorialStep() const
{
    return static_cast<int>(LoadLE<uint32_t>(Records[6].data() + kTutorialStepOffset));
}

// Takes a step of any value, so a test can save one that `LoadState` refuses: 12 is over the
// bound, and -1 becomes the largest unsigned value.
void CFakeGameScreen::SetTutorialStep(int step)
{
    StoreLE(Records[6].data() + kTutorialStepOffset, static_cast<uint32_t>(step));
}

bool CFakeGameScreen::SaveState(qe::CBinaryWriter& writer)
{
    for (const std::vector<uint8_t>& record : Records)
        WriteBytes(writer, record);
    return !writer.HasFailed();
}

bool CFakeGameScreen::LoadState(qe::CBinaryReader& reader, qe::CLevel& /*level*/)
{
    // Counts attempts, including those that fail below.
    ++LoadCount;
    // Read into a local set, so that a short read, a wrong tag or a field out of bounds leaves
    // `Records` as it was.
    std::array<std::vector<uint8_t>, 7> records;
    for (size_t index = 0; index < records.size(); ++index)
    {
        if (!ReadBytes(reader, records[index], kRecordSizes[index]))
            return false;
        if (records[index].size() >= 4 && LoadLE<uint32_t>(records[index].data()) != kRecordTag + index)
            return false;
    }
    const uint32_t inventoryCount = LoadLE<uint32_t>(records[0].data() + 4);
    const uint32_t step = LoadLE<uint32_t>(records[6].data() + kTutorialStepOffset);
    if (inventoryCount > 20 || step > 11)
        return false;
    Records = std::move(records);
    return true;
}

// Goes back to the state of a newly constructed screen, whatever was held before the load.
void CFakeGameScreen::DiscardLoadedState()
{
    ++DiscardCount;
    Fill(0);
}

// `Finished` is not written, so a minigame that was finished when saved comes back unfinished.
bool CFakeMinigames::SaveState(qe::CBinaryWriter& writer)
{
    writer.WriteInt(static_cast<int32_t>(Minigames.size()));
    for (const Minigame& minigame : Minigames)
    {
        writer.WriteName(Name("kit"));
        writer.WriteInt(kCheck);
        WriteBytes(writer, {minigame.Data.begin(), minigame.Data.end()});
    }
    return !writer.HasFailed();
}

bool CFakeMinigames::LoadState(qe::CBinaryReader& reader, qe::CLevel& /*level*/)
{
    const int32_t count = reader.ReadInt();
    // Checked before the vector is sized, since a negative count would turn into a huge size; 40
    // passes and 41 does not.
    if (reader.HasFailed() || count < 0 || count > kMaxCount)
        return false;
    std::vector<Minigame> minigames(static_cast<size_t>(count));
    for (Minigame& minigame : minigames)
    {
        const uint8_t* tag = reader.ReadName();
        // The order of the tests is the order of the reads: the check value follows the name in
        // the stream, and is read only when the name matched.
        if (!tag || ViewStoredString(ByteSpan(tag, sizeof(Name))) != "kit" || reader.ReadInt() != kCheck)
            return false;
        std::vector<uint8_t> data;
        if (!ReadBytes(reader, data, kDataSize))
            return false;
        std::copy(data.begin(), data.end(), minigame.Data.begin());
    }
    Minigames = std::move(minigames);
    return true;
}

void CFakeMinigames::RemoveFinished()
{
    ++RemoveFinishedCount;
    // Keeps the order of those that remain, so their saved records keep it too.
    std::erase_if(Minigames, [](const Minigame& minigame) { return minigame.Finished; });
}

void CFakeMinigames::Fill(int count, uint8_t seed)
{
    Minigames.assign(static_cast<size_t>(count), {});
    for (size_t index = 0; index < Minigames.size(); ++index)
    {
        // Each minigame's bytes start 13 above the previous one's: with seed 1, minigame 2 has 1 +
        // 26 + 3 = 30 at offset 3.
        for (size_t offset = 0; offset < kDataSize; ++offset)
            Minigames[index].Data[offset] = static_cast<uint8_t>(seed + index * 13 + offset);
    }
}

// A scene finds its content by guid, as "S1" does through "A". The blocks have guids of their own:
// "after_key" names guid 1, the block "take_key", as its input.
const std::string_view kSavedGameQuestXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure>
<level id="L1">
  <scene id="S1" guid="A" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="S2" guid="B" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="Bedroom_Closeup_Table" guid="C" size="1024 768" work_area="0 0 1024 768"/>
</level>
<level id="L2">
  <scene id="T1" guid="D" flags="1" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="A"><objects>
  <image id="key" guid="k" image_id="none" offset="10 10" size="20 20"/>
  <image id="bell" guid="e" image_id="none" offset="50 10" size="20 20"/>
  <group id="shelf" guid="g"><image id="cup" guid="u" image_id="none" offset="90 10" size="20 20"/></group>
</objects><scripts>
  <action_block guid="1" id="take_key" object="key"><correct_commands><hide object="key"/></correct_commands></action_block>
  <action_block guid="2" id="ring" object="bell"><correct_commands><wait v="bell"/></correct_commands></action_block>
  <or_block guid="3" id="after_key"><inputs><i guid="1"/></inputs></or_block>
</scripts></scene_content>
<scene_content guid="B"><objects>
  <image id="note" guid="n" image_id="none" offset="10 10" size="20 20"/>
</objects><scripts/></scene_content>
<scene_content guid="C"><objects/><scripts/></scene_content>
<scene_content guid="D"><objects/><scripts/></scene_content>
</quest>
)";

CSavedGameKit::CSavedGameKit(std::string_view questXml)
{
    RegisterProbeCommands();
    CProbeJournal::Instance().Clear();
    // The file has to be there before either description is loaded from it.
    WriteFile("properties/quest.xml", questXml);
    Quest.Load();
    qe::CQuestScriptDescription::Instance().Load();
    Clock.AdvanceFrame(0);
}

CSavedGameKit::~CSavedGameKit()
{
    // The script descriptions belong to the process and would otherwise stay loaded after the kit
    // is gone.
    qe::CQuestScriptDescription::Instance().Unload();
    Quest.Unload();
}

std::unique_ptr<qe::CLevel> CSavedGameKit::MakeLevel(const char* name)
{
    // The last argument makes the kit the level's savable state, so the level must not outlive the
    // kit.
    return std::unique_ptr<qe::CLevel>(Quest.CreateLevel(name, nullptr, this));
}

void CSavedGameKit::Start(qe::CLevel& level)
{
    if (qe::CScene* start = level.GetStartScene())
        start->OnEnter();
    Frame(level);
}

void CSavedGameKit::Frame(qe::CLevel& level, int milliseconds)
{
    Clock.AdvanceFrame(milliseconds);
    level.Update();
}

void CSavedGameKit::Settle(qe::CLevel& level)
{
    // Stops after 625 frames of 16 ms, 10 seconds of game time, without reporting it; a test that
    // needs the level at rest checks `IsBusy` afterwards.
    for (int elapsed = 0; level.IsBusy() && elapsed < 10000; elapsed += 16)
        Frame(level);
}

// Goes round the window and the pointer's position. False when the path finds no object, or the
// object has no scene or the scene no scripts; otherwise the scripts' own answer.
bool CSavedGameKit::Click(qe::CLevel& level, std::string_view path)
{
    qe::CSceneObject* object = level.FindObject(Name(path));
    qe::CScene* scene = object ? object->GetScene() : nullptr;
    return scene && scene->GetScripts() && scene->GetScripts()->OnClick(*object, "");
}

int CSavedGameKit::GetBlockFlags(const qe::CLevel& level, std::string_view id)
{
    // A level without scripts, or with scripts of another class, also ends in -1, the same as an
    // unknown id.
    const auto* scripts = dynamic_cast<const qe::CQuestScriptRuntime*>(level.GetScripts());
    if (!scripts)
        return -1;
    for (const qe::CBlockBase* block : scripts->GetBlocks())
    {
        if (block->GetName() == id)
            return block->GetFlags();
    }
    return -1;
}

void CSavedGameKit::SaveState()
{
    ++SaveRequests;
    // `Level` is a borrowed pointer that the test sets; it has to be set and still alive when a
    // save is requested.
    SavedGame.Capture(Level, MainScene);
}

game::SavedGameParts CSavedGameKit::GetParts()
{
    // Apart from the null one, these point at the kit and its members, so the result is good only
    // while the kit lives.
    return {&Quest, nullptr, this, &Screen, &Minigames};
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that did not open yields the end iterator at once, hence the empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace nf::test
