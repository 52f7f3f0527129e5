#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/FixedString.h"
#include "quest/BinaryStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qe
{
class CGameContext;
class CLevel;
class CQuestDescription;
class CSavableState;
class CScene;
} // namespace qe

namespace game
{

class CProfileManager;
struct LoadedGame;

// The saved game: one file per profile of a fixed size for a level and build, little-endian:
//
//   0    96  name record of the running level
//   96   96  name record of the main view's scene (open miniscenes are not kept)
//   192   4  L, the level state's size
//   196   4  H, the in-game screen's declared state size (its first four records)
//   200   4  M, the minigame reserve
//   204   L  the level state
//   then     the in-game screen's records, the minigame count and records, the CRC-32 of every byte before it, and
//            filler up to 204 + L + H + M.
//
// The screen's last three records take their room from the minigame reserve: both sides walk the records in sequence.

inline constexpr uint32_t kSavedGameHeaderSize = 204;
/// What the in-game screen declares: inventory 1924, hint button 8, notepad with its notes tab 9034, notepad button 4.
inline constexpr uint32_t kScreenStateSize = 10970;
/// The minigame manager's reserve.
inline constexpr uint32_t kMinigameStateSize = 7684;
/// Longest saved-game path, in wide characters without the terminator.
inline constexpr size_t kMaxSavedGamePath = 511;
/// The copy of the previous file that every write makes first.
inline constexpr std::u16string_view kBackupSuffix = u".bp";
/// The miniscene that a resumed game reopens while the tutorial stands at step 2 or 3.
inline constexpr std::string_view kTutorialCloseUpScene = "Bedroom_Closeup_Table";

/// A part of the game whose state the saved game keeps: the in-game screen and the minigame manager.
class IStateRecords
{
public:
    /// The size the part declares for the header (H or M); not necessarily what it writes.
    virtual uint32_t GetStateSize() const = 0;
    /// Appends the part's records; false when they did not fit.
    virtual bool SaveState(qe::CBinaryWriter& writer) = 0;
    /// Reads the part's records from the reader's position, bounding every count by its own limits; objects resolve
    /// in `level`. False for a record that does not check out.
    virtual bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level) = 0;
    /// Forgets what a refused load left behind: records read so far and what the deleted level made (minigames),
    /// so that the backup can be loaded next.
    virtual void DiscardLoadedState() = 0;

protected:
    ~IStateRecords() = default;
};

/// The minigame manager's side: finished minigames are deleted before each capture.
class IMinigameRecords : public IStateRecords
{
public:
    virtual void RemoveFinished() = 0;

protected:
    ~IMinigameRecords() = default;
};

/// The header's fields, once they passed the size checks.
struct SavedGameHeader
{
    nf::Name Level;
    nf::Name Scene;
    uint32_t LevelStateSize = 0;
};

/// The header of a saved-game file, copied out; nothing unless the file holds the whole header, both names are whole
/// records (length below 88, NUL inside), H and M equal the current sizes and the file is exactly 204 + L + H + M.
std::optional<SavedGameHeader> CheckSavedGameHeader(nf::ByteSpan file, uint32_t screenSize, uint32_t minigameSize);

/// The path of the current profile's saved game; false without a current profile or for a path longer than
/// `kMaxSavedGamePath`.
bool GetSavedGamePath(const CProfileManager& profiles, std::u16string& path);

/// The scene that a resumed game opens over the saved one at this tutorial step, or empty.
std::string_view GetTutorialResumeScene(int tutorialStep);

/// The save buffer and its file: captures the game state whenever asked and writes the last capture whole.
class CSavedGame
{
public:
    /// The parts must outlive this object.
    CSavedGame(IStateRecords& screen, IMinigameRecords& minigames);

    /// 204 + L + H + M for the level.
    uint32_t GetSaveSize(const qe::CLevel& level) const;
    /// A zero-filled buffer for the level, forgetting the last capture. At every level start and load.
    void Allocate(const qe::CLevel& level);

    /// Captures the state into the buffer: true with nothing done while saving is off; false without a level, while
    /// it is busy, or when the records do not fit (logged; the last capture is then forgotten, so that nothing
    /// partial reaches the file).
    bool Capture(qe::CLevel* level, const nf::Name& mainSceneName);
    /// At least one capture since the last `Allocate`.
    bool IsCaptured() const { return m_Captured; }

    /// Writes the whole buffer to `path`: nothing while saving is off or before a capture. The existing file first
    /// becomes the backup ("<path>.bp"), but only when it is the file that loaded whole or that the last write here
    /// left (`BackUpSaveFile`); then the buffer replaces the file all or nothing. False (logged) when something was
    /// due and failed; each file then holds its old bytes, or, when only its folder's flush failed, its new ones,
    /// whole either way.
    bool Write(std::u16string_view path);

    /// After a load: the file at the path is the one that loaded, whole, unless the game came from the backup. At the
    /// start nothing is known: a new game follows a file that did not load, and the first write keeps the backup.
    void OnLoaded(const LoadedGame& game);
    /// The bytes the file at the path is known to hold and load whole; empty when none are.
    const std::vector<uint8_t>& GetWholeFile() const { return m_WholeFile; }

    /// Only the editor's entry point turns saving off.
    void SetSavingOff(bool off) { m_SavingOff = off; }
    bool IsSavingOff() const { return m_SavingOff; }

    const qe::CBinaryWriter& GetBuffer() const { return m_Buffer; }

private:
    IStateRecords& m_Screen;
    IMinigameRecords& m_Minigames;
    qe::CBinaryWriter m_Buffer;
    /// What the file at the path holds, known to load whole: the file that loaded, then each write's buffer.
    std::vector<uint8_t> m_WholeFile;
    bool m_Captured = false;
    bool m_SavingOff = false;
};

/// Copies the saved game at `path` to "<path>.bp", all or nothing, when it holds exactly `wholeFile`, bytes known to
/// load whole. Otherwise the backup stays as it is (a file that did not load whole never replaces it, logged), and
/// without a file there is nothing to copy: true in both cases.
bool BackUpSaveFile(std::u16string_view path, nf::ByteSpan wholeFile);

/// What a load needs besides the file: the quest to make the level from and the parts that read their records.
struct SavedGameParts
{
    const qe::CQuestDescription* Quest = nullptr;
    qe::CGameContext* Game = nullptr;
    qe::CSavableState* SavableState = nullptr;
    IStateRecords* Screen = nullptr;
    IMinigameRecords* Minigames = nullptr;
};

/// A level restored from a saved game, its scripts started, the parts' records read.
struct LoadedGame
{
    std::unique_ptr<qe::CLevel> Level;
    /// The level's scene that was shown in the main view.
    qe::CScene* Scene = nullptr;
    /// The file was refused, or its CRC did not match while the backup's did, and the backup loaded.
    bool FromBackup = false;
    /// The CRC-32 after the records is the one of the bytes before it. Nothing else depends on it.
    bool CrcMatches = false;
    /// The bytes that loaded.
    std::vector<uint8_t> File;
};

/// Restores the level and the parts from one file. Nothing for a file that is missing or refused, with the reason
/// in `refusal` when given; the file stays as it is and the parts' loaded state is discarded.
std::optional<LoadedGame> LoadSavedGameFile(std::u16string_view path, const SavedGameParts& parts,
                                            std::string* refusal = nullptr);

/// `LoadSavedGameFile` of `path`, and of its backup when that refuses. A file whose CRC does not match gives way to
/// a backup that loads with a matching one; otherwise it loads all the same. Each refusal, fallback and CRC mismatch
/// is logged with the file's name.
std::optional<LoadedGame> LoadSavedGame(std::u16string_view path, const SavedGameParts& parts);

} // namespace game
