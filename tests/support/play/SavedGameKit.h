#pragma once

#include "game/play/SavedGame.h"
#include "quest/QuestDescription.h"
#include "quest/SavableState.h"
#include "tests/support/ManualClock.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Stand-ins for the game window's parts in the saved game, with records of the real parts' sizes, and a small quest to
// save and load.
namespace nf::test
{

/// The in-game screen's seven records: inventory, hint button, notepad, notepad button (together the declared 10970
/// bytes), then held item, map and tutorial. Each begins with its own tag, so that a record read at the wrong place
/// fails; the inventory's count and the tutorial's step are bounded as their owners bound them.
class CFakeGameScreen final : public game::IStateRecords
{
public:
    static constexpr std::array<uint32_t, 7> kRecordSizes = {1924, 8, 9034, 4, 192, 336, 172};
    static constexpr size_t kTutorialStepOffset = 152;

    CFakeGameScreen();

    /// Fills every record with bytes that follow from `seed`, keeping the tags and the bounded fields valid.
    void Fill(uint8_t seed);
    /// The seed of the last `Fill`, as the records hold it.
    int GetSeed() const { return Records[1][4]; }
    int GetTutorialStep() const;
    void SetTutorialStep(int step);

    uint32_t GetStateSize() const override { return game::kScreenStateSize; }
    bool SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level) override;
    void DiscardLoadedState() override;

    std::array<std::vector<uint8_t>, 7> Records;
    int LoadCount = 0;
    int DiscardCount = 0;
};

/// The minigame manager: a count, then per minigame its tag "kit" as a name record, a check value and 32 bytes.
class CFakeMinigames final : public game::IMinigameRecords
{
public:
    static constexpr int32_t kCheck = 0x4B17;
    static constexpr size_t kDataSize = 32;
    /// A bound of its own on the count, as each owner keeps one.
    static constexpr int32_t kMaxCount = 40;

    struct Minigame
    {
        std::array<uint8_t, kDataSize> Data{};
        bool Finished = false;
    };

    uint32_t GetStateSize() const override { return game::kMinigameStateSize; }
    bool SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level) override;
    void DiscardLoadedState() override { Minigames.clear(); }
    void RemoveFinished() override;

    /// `count` minigames whose data follow from `seed`.
    void Fill(int count, uint8_t seed);

    std::vector<Minigame> Minigames;
    int RemoveFinishedCount = 0;
};

/// The saved game's test quest: level "L1" with the start scene "S1", the miniscene "S2" and the tutorial's close-up;
/// level "L2" of one scene. In S1, "take_key" hides "key", "ring" waits on the probe "bell" and "open_s2" enters S2.
extern const std::string_view kSavedGameQuestXml;

/// Writes the quest, loads its descriptions (the script one is the process's) and makes levels from it, with their
/// captures going to a saved game over the fake parts.
class CSavedGameKit final : public qe::CSavableState
{
public:
    explicit CSavedGameKit(std::string_view questXml = kSavedGameQuestXml);
    ~CSavedGameKit() override;

    /// A new level of the quest, not started; null for an unknown name.
    std::unique_ptr<qe::CLevel> MakeLevel(const char* name = "L1");
    /// Enters the level's start scene and runs a frame.
    void Start(qe::CLevel& level);
    void Frame(qe::CLevel& level, int milliseconds = 16);
    /// Frames until the level is at rest.
    void Settle(qe::CLevel& level);
    /// A click straight to the object's scene scripts, "scene/object".
    bool Click(qe::CLevel& level, std::string_view path);

    /// The block's flags byte; -1 for an unknown id.
    static int GetBlockFlags(const qe::CLevel& level, std::string_view id);

    /// Captures through the saved game, with the main scene `MainScene` of `Level`.
    void SaveState() override;

    game::SavedGameParts GetParts();

    CManualClock Clock;
    CFakeGameScreen Screen;
    CFakeMinigames Minigames;
    game::CSavedGame SavedGame{Screen, Minigames};
    qe::CQuestDescription Quest;
    /// What `SaveState` captures.
    qe::CLevel* Level = nullptr;
    nf::Name MainScene = nf::Name("S1");
    int SaveRequests = 0;
};

/// The bytes of a whole file as a vector; empty when it is missing.
std::vector<uint8_t> ReadBytes(const std::string& path);

} // namespace nf::test
