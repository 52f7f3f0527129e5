/*
 * Captures the running level, the in-game screen and the minigames into one buffer, writes that
 * buffer to the profile's file and restores a game from it. Saving runs from Allocate through
 * Capture to Write, which copies the previous file to the backup first. Loading runs from
 * LoadSavedGame, which picks between the file and its backup, through the header check to
 * LoadInto, which reads the parts in the order in which Capture wrote them. Load and save meet in
 * m_WholeFile: OnLoaded and Write keep there the bytes known to load whole, and a file that
 * differs from them never replaces the backup.
 */
#include "game/play/SavedGame.h"

#include "engine/core/Crc32.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "game/frontend/ProfileManager.h"
#include "game/play/SavedNames.h"
#include "platform/system/MappedFile.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"

#include <algorithm>
#include <limits>

namespace game
{
namespace
{

constexpr size_t kNameRecordSize = sizeof(nf::Name);
// Two 96-byte names and three 4-byte sizes give 204; the literal offsets 192, 196 and 200 in the
// header check rest on this layout.
static_assert(kSavedGameHeaderSize == 2 * kNameRecordSize + 3 * 4);

std::u16string BackupPath(std::u16string_view path)
{
    return std::u16string(path) += kBackupSuffix;
}

/// Why a file did not load, or null once it did.
const char* LoadInto(LoadedGame& game, nf::ByteSpan bytes, const SavedGameHeader& header, const SavedGameParts& parts)
{
    // The header check cannot judge L, because the level exists only after its name has been read;
    // so L is compared here, before LoadState gets that many bytes.
    if (header.LevelStateSize != game.Level->GetSaveSize())
        return "its level state is of another size";
    game.Scene = game.Level->FindScene(header.Scene);
    if (!game.Scene)
        return "its scene is not in the level";
    if (!game.Level->LoadState(bytes.data() + kSavedGameHeaderSize, header.LevelStateSize))
        return "its level state does not check out";
    // From here on a refusal leaves behind what the scripts made, so the callers discard the
    // parts' state before they delete the level.
    game.Level->StartScripts();

    // Everything after the level state, up to the end of the file: each part bounds its own counts, and the reader
    // fails at the end rather than past the mapping.
    const uint32_t recordsStart = kSavedGameHeaderSize + header.LevelStateSize;
    // The length cannot wrap below zero: the header check has fixed the file at 204 + L + H + M
    // bytes, so H + M bytes remain here.
    qe::CBinaryReader reader(bytes.data() + recordsStart, static_cast<uint32_t>(bytes.size() - recordsStart));
    // The records carry no offsets, so the screen must read first and leave the reader exactly
    // where the minigames begin, which may lie beyond the H bytes it declares.
    if (!parts.Screen->LoadState(reader, *game.Level) || reader.HasFailed())
        return "its in-game screen records do not check out";
    if (!parts.Minigames->LoadState(reader, *game.Level) || reader.HasFailed())
        return "its minigame records do not check out";

    // The CRC follows the last record; only whether it matches is kept.
    const size_t crcAt = recordsStart + size_t{reader.GetPosition()};
    // Records that fill the file to within fewer than 4 bytes of its end leave no room for a CRC;
    // that counts as a mismatch and not as a refusal.
    game.CrcMatches =
        crcAt + 4 <= bytes.size() && nf::LoadLE<uint32_t>(bytes.data() + crcAt) == nf::core::Crc32(bytes.data(), crcAt);
    return nullptr;
}

/// A game that loaded but is not taken: its parts' state goes, then its level (what the scripts made points into it).
void Discard(std::optional<LoadedGame>& game, const SavedGameParts& parts)
{
    if (!game)
        return;
    parts.Minigames->DiscardLoadedState();
    parts.Screen->DiscardLoadedState();
    game.reset();
}

} // namespace

std::optional<SavedGameHeader> CheckSavedGameHeader(nf::ByteSpan file, uint32_t screenSize, uint32_t minigameSize)
{
    // Must come first: the reads below use fixed offsets up to byte 203.
    if (file.size() < kSavedGameHeaderSize)
        return std::nullopt;
    const std::optional<nf::Name> level = nf::Name::FromRecord(file.subspan(0, kNameRecordSize));
    const std::optional<nf::Name> scene = nf::Name::FromRecord(file.subspan(kNameRecordSize, kNameRecordSize));
    if (!level || !scene)
        return std::nullopt;
    const uint32_t levelSize = nf::LoadLE<uint32_t>(file.data() + 192);
    if (nf::LoadLE<uint32_t>(file.data() + 196) != screenSize ||
        nf::LoadLE<uint32_t>(file.data() + 200) != minigameSize)
        return std::nullopt;
    // In 64 bits, so that no L can wrap the sum around to the file's size.
    const uint64_t expected =
        uint64_t{kSavedGameHeaderSize} + levelSize + uint64_t(screenSize) + uint64_t(minigameSize);
    // With H = 10970 and M = 7684 the file must hold L + 18858 bytes, so L = 5000 asks for exactly
    // 23858; one byte more or less is refused.
    if (file.size() != expected)
        return std::nullopt;
    return SavedGameHeader{*level, *scene, levelSize};
}

bool GetSavedGamePath(const CProfileManager& profiles, std::u16string& path)
{
    const Profile* profile = profiles.GetCurrentProfile();
    char16_t buffer[kMaxSavedGamePath + 1];
    // On failure `path` keeps its old value, since it is assigned only after both checks.
    if (!profile || !profiles.GetSaveFilePath(*profile, buffer, std::size(buffer)))
        return false;
    path = buffer;
    return true;
}

std::string_view GetTutorialResumeScene(int tutorialStep)
{
    return tutorialStep == 2 || tutorialStep == 3 ? kTutorialCloseUpScene : std::string_view();
}

CSavedGame::CSavedGame(IStateRecords& screen, IMinigameRecords& minigames) : m_Screen(screen), m_Minigames(minigames) {}

uint32_t CSavedGame::GetSaveSize(const qe::CLevel& level) const
{
    // H and M are the declared sizes, so this is an upper bound on the records and the CRC
    // together, not the number of bytes they take.
    return kSavedGameHeaderSize + level.GetSaveSize() + m_Screen.GetStateSize() + m_Minigames.GetStateSize();
}

void CSavedGame::Allocate(const qe::CLevel& level)
{
    m_Buffer.Allocate(GetSaveSize(level));
    m_Buffer.Reset();
    // The new buffer holds zeros, not a state.
    m_Captured = false;
}

bool CSavedGame::Capture(qe::CLevel* level, const nf::Name& mainSceneName)
{
    // Reports success, so that a caller does not take switched-off saving for a failed capture.
    if (m_SavingOff)
        return true;
    // There is no buffer until Allocate has run for a level. This early return leaves an earlier
    // capture valid, unlike the failure further down.
    if (!level || level->IsBusy() || !m_Buffer.GetBuffer())
        return false;

    m_Buffer.Reset();
    WriteSavedName(m_Buffer, level->GetName().GetView());
    WriteSavedName(m_Buffer, mainSceneName.GetView());
    m_Buffer.WriteInt(static_cast<int32_t>(level->GetSaveSize()));
    m_Buffer.WriteInt(static_cast<int32_t>(m_Screen.GetStateSize()));
    m_Buffer.WriteInt(static_cast<int32_t>(m_Minigames.GetStateSize()));
    // Each step runs only if the one before it fitted, so a failure ends the sequence and the
    // parts after it write nothing.
    bool fits = level->SaveState(&m_Buffer) && m_Screen.SaveState(m_Buffer);
    if (fits)
    {
        m_Minigames.RemoveFinished();
        fits = m_Minigames.SaveState(m_Buffer);
    }
    // The CRC covers what has been written so far, not the filler behind it. Writing the CRC can
    // itself overrun the buffer, hence the second look at HasFailed below.
    if (fits && !m_Buffer.HasFailed())
        m_Buffer.WriteInt(static_cast<int32_t>(nf::core::Crc32(m_Buffer.GetBuffer(), m_Buffer.GetLength())));
    fits = fits && !m_Buffer.HasFailed();
    // Taken before the Reset, because the log message below needs the length that was reached.
    const uint32_t length = m_Buffer.GetLength();
    m_Buffer.Reset();
    if (!fits)
    {
        // The buffer now holds part of a state: nothing may be written until a whole one is captured again.
        nf::core::LogError("game", "saved game: the state of level '%s' does not fit into %u bytes (%u written)",
                           level->GetName().GetText(), m_Buffer.GetCapacity(), length);
        m_Captured = false;
        return false;
    }
    m_Captured = true;
    return true;
}

bool BackUpSaveFile(std::u16string_view path, nf::ByteSpan wholeFile)
{
    // The bytes compared are the bytes copied.
    const nf::platform::CMappedFile file(nf::core::WideToUtf8(path));
    // Without a previous file there is nothing to keep, and true lets the write go ahead.
    if (!file.IsOpen())
        return true;
    const nf::ByteSpan bytes = file.GetBytes();
    // The test for empty matters on its own: an empty file would equal an empty `wholeFile` and
    // replace a good backup. The four-iterator std::equal also compares the lengths.
    if (wholeFile.empty() || !std::equal(bytes.begin(), bytes.end(), wholeFile.begin(), wholeFile.end()))
    {
        nf::core::LogWarning("game", "saved game: %s stays as it is: %s is not a file that loaded whole",
                             nf::core::WideToUtf8(BackupPath(path)).c_str(), nf::core::WideToUtf8(path).c_str());
        return true;
    }
    return nf::core::SaveFileW(BackupPath(path), bytes);
}

bool CSavedGame::Write(std::u16string_view path)
{
    if (m_SavingOff || !m_Captured || path.empty() || path.size() > kMaxSavedGamePath)
        return true;
    const std::string utf8 = nf::core::WideToUtf8(path);
    // The backup has to precede the write and compare against the old m_WholeFile. After writes of
    // A and then B, the file holds B and the backup A.
    if (!BackUpSaveFile(path, m_WholeFile))
    {
        // Writing now would leave no copy of the previous file.
        nf::core::LogError("game", "saved game: cannot back up %s; the game is not saved", utf8.c_str());
        return false;
    }
    // The capacity and not the length: Capture has reset the writer, and the header check accepts
    // only a file of the full size, filler included.
    const nf::ByteSpan buffer(m_Buffer.GetBuffer(), m_Buffer.GetCapacity());
    if (!nf::core::SaveFileW(path, buffer))
    {
        // The file holds the previous bytes or, after a failed folder flush, these: either way not known to be
        // m_WholeFile, which the next write compares against before it makes the backup.
        nf::core::LogError("game", "saved game: cannot write %s; the previous one stays", utf8.c_str());
        return false;
    }
    // Changes only after a successful write, so that the next Write recognises this file and
    // copies it to the backup.
    m_WholeFile.assign(buffer.begin(), buffer.end());
    return true;
}

void CSavedGame::OnLoaded(const LoadedGame& game)
{
    // After a fallback the backup is the copy that loaded. Clearing makes the next write leave it
    // alone. A file that loaded from its own path counts as whole even if its CRC did not match.
    if (game.FromBackup)
        m_WholeFile.clear();
    else
        m_WholeFile = game.File;
}

std::optional<LoadedGame> LoadSavedGameFile(std::u16string_view path, const SavedGameParts& parts, std::string* refusal)
{
    const auto refuse = [refusal](const char* reason) -> std::optional<LoadedGame> {
        if (refusal)
            *refusal = reason;
        return std::nullopt;
    };
    if (!parts.Quest || !parts.Screen || !parts.Minigames)
        return refuse("there is no quest or no parts to load it into");
    if (path.empty() || path.size() > kMaxSavedGamePath)
        return refuse("its path is empty or too long");
    // `bytes` is a view into this mapping, so the mapping must stay open until the copy into
    // game.File at the end.
    const nf::platform::CMappedFile file(nf::core::WideToUtf8(path));
    if (!file.IsOpen())
        return refuse("it is missing or cannot be read");
    const nf::ByteSpan bytes = file.GetBytes();
    const std::optional<SavedGameHeader> header =
        CheckSavedGameHeader(bytes, parts.Screen->GetStateSize(), parts.Minigames->GetStateSize());
    if (!header)
        return refuse("its names or sizes do not check out");

    LoadedGame game;
    // The level belongs to `game` from here on, so each later refusal deletes it on return.
    game.Level.reset(parts.Quest->CreateLevel(header->Level.GetText(), parts.Game, parts.SavableState));
    if (!game.Level)
        return refuse("its level is not in the quest");
    if (const char* reason = LoadInto(game, bytes, *header, parts))
    {
        // Before the level goes: what its scripts made points into it.
        parts.Minigames->DiscardLoadedState();
        parts.Screen->DiscardLoadedState();
        return refuse(reason);
    }
    game.File.assign(bytes.begin(), bytes.end());
    return game;
}

// Tries the file, then the backup. The parts hold the state of one load at a time, so each
// candidate that is given up is discarded before the next one loads.
std::optional<LoadedGame> LoadSavedGame(std::u16string_view path, const SavedGameParts& parts)
{
    if (path.empty() || path.size() > kMaxSavedGamePath)
        return std::nullopt;
    const std::string name = nf::core::WideToUtf8(path);
    const std::u16string backupPath = BackupPath(path);
    const std::string backupName = nf::core::WideToUtf8(backupPath);

    std::string refusal;
    std::optional<LoadedGame> game = LoadSavedGameFile(path, parts, &refusal);
    if (game && game->CrcMatches)
        return game;
    if (game)
    {
        // Damage that the checks let through may lie anywhere: an intact backup is the safer game.
        nf::core::LogWarning("game", "saved game: the CRC of %s does not match its bytes", name.c_str());
        // The game is dropped although it loaded, since loading the backup reads into the same
        // parts.
        Discard(game, parts);
        std::string backupRefusal;
        std::optional<LoadedGame> backup = LoadSavedGameFile(backupPath, parts, &backupRefusal);
        if (backup && backup->CrcMatches)
        {
            nf::core::LogWarning("game", "saved game: falling back to %s, whose CRC matches", backupName.c_str());
            backup->FromBackup = true;
            return backup;
        }
        if (backup)
            nf::core::LogWarning("game", "saved game: the CRC of %s does not match either; %s loads all the same",
                                 backupName.c_str(), name.c_str());
        else
            nf::core::LogWarning("game", "saved game: %s does not load (%s); %s loads all the same", backupName.c_str(),
                                 backupRefusal.c_str(), name.c_str());
        Discard(backup, parts);
        // Loads the file a second time, because the backup attempt has taken its place in the
        // parts. Should it fail now, `refusal` holds the new reason and the code below goes on to
        // the backup.
        game = LoadSavedGameFile(path, parts, &refusal);
        if (game)
            return game;
    }

    const bool missing = !nf::core::PathExists(path);
    // A missing file with a backup beside it is not a new game: it goes on and tries the backup.
    if (missing && !nf::core::PathExists(backupPath))
    {
        nf::core::LogInfo("game", "saved game: there is none at %s", name.c_str());
        return std::nullopt;
    }
    nf::core::LogError("game", "saved game: refusing %s: %s", name.c_str(), refusal.c_str());
    std::string backupRefusal;
    std::optional<LoadedGame> backup = LoadSavedGameFile(backupPath, parts, &backupRefusal);
    if (!backup)
    {
        nf::core::LogError("game", "saved game: refusing %s as well: %s; neither file loads", backupName.c_str(),
                           backupRefusal.c_str());
        return std::nullopt;
    }
    nf::core::LogWarning("game", "saved game: falling back to %s", backupName.c_str());
    if (!backup->CrcMatches)
        nf::core::LogWarning("game", "saved game: the CRC of %s does not match its bytes", backupName.c_str());
    // Tells OnLoaded that the file at the path is not the one that loaded.
    backup->FromBackup = true;
    return backup;
}

} // namespace game
