#include "game/play/SavedGame.h"

#include "engine/core/Crc32.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "game/frontend/ProfileManager.h"
#include "platform/system/MappedFile.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"

#include <limits>

namespace game
{
namespace
{

constexpr size_t kNameRecordSize = sizeof(nf::Name);
static_assert(kSavedGameHeaderSize == 2 * kNameRecordSize + 3 * 4);

/// The record as the header stores it: with its hash, so that the header's bytes depend on the names alone.
nf::Name WithHash(const nf::Name& name)
{
    nf::Name copy = name;
    copy.ComputeHash();
    return copy;
}

std::u16string BackupPath(std::u16string_view path)
{
    return std::u16string(path) += kBackupSuffix;
}

bool LoadInto(LoadedGame& game, nf::ByteSpan bytes, const SavedGameHeader& header, const SavedGameParts& parts)
{
    if (header.LevelStateSize != game.Level->GetSaveSize())
        return false;
    game.Scene = game.Level->FindScene(header.Scene);
    if (!game.Scene || !game.Level->LoadState(bytes.data() + kSavedGameHeaderSize, header.LevelStateSize))
        return false;
    game.Level->StartScripts();

    // Everything after the level state, up to the end of the file: each part bounds its own counts, and the reader
    // fails at the end rather than past the mapping.
    const uint32_t recordsStart = kSavedGameHeaderSize + header.LevelStateSize;
    qe::CBinaryReader reader(bytes.data() + recordsStart, static_cast<uint32_t>(bytes.size() - recordsStart));
    return parts.Screen->LoadState(reader, *game.Level) && !reader.HasFailed() &&
           parts.Minigames->LoadState(reader, *game.Level) && !reader.HasFailed();
}

} // namespace

std::optional<SavedGameHeader> CheckSavedGameHeader(nf::ByteSpan file, uint32_t screenSize, uint32_t minigameSize)
{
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
    if (file.size() != expected)
        return std::nullopt;
    return SavedGameHeader{*level, *scene, levelSize};
}

bool GetSavedGamePath(const CProfileManager& profiles, std::u16string& path)
{
    const Profile* profile = profiles.GetCurrentProfile();
    char16_t buffer[kMaxSavedGamePath + 1];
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
    if (m_SavingOff)
        return true;
    if (!level || level->IsBusy() || !m_Buffer.GetBuffer())
        return false;

    m_Buffer.Reset();
    m_Buffer.WriteName(WithHash(level->GetName()));
    m_Buffer.WriteName(WithHash(mainSceneName));
    m_Buffer.WriteInt(static_cast<int32_t>(level->GetSaveSize()));
    m_Buffer.WriteInt(static_cast<int32_t>(m_Screen.GetStateSize()));
    m_Buffer.WriteInt(static_cast<int32_t>(m_Minigames.GetStateSize()));
    bool fits = level->SaveState(&m_Buffer) && m_Screen.SaveState(m_Buffer);
    if (fits)
    {
        m_Minigames.RemoveFinished();
        fits = m_Minigames.SaveState(m_Buffer);
    }
    if (fits && !m_Buffer.HasFailed())
        m_Buffer.WriteInt(static_cast<int32_t>(nf::core::Crc32(m_Buffer.GetBuffer(), m_Buffer.GetLength())));
    fits = fits && !m_Buffer.HasFailed();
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

bool BackUpSaveFile(std::u16string_view path, uint32_t screenSize, uint32_t minigameSize)
{
    // The bytes checked are the bytes copied.
    const nf::platform::CMappedFile file(nf::core::WideToUtf8(path));
    if (!file.IsOpen() || !CheckSavedGameHeader(file.GetBytes(), screenSize, minigameSize))
        return true;
    return nf::core::SaveFileW(BackupPath(path), file.GetBytes());
}

bool CSavedGame::Write(std::u16string_view path) const
{
    if (m_SavingOff || !m_Captured || path.empty() || path.size() > kMaxSavedGamePath)
        return true;
    const std::string utf8 = nf::core::WideToUtf8(path);
    if (!BackUpSaveFile(path, m_Screen.GetStateSize(), m_Minigames.GetStateSize()))
    {
        // Writing now would leave no copy of the previous file.
        nf::core::LogError("game", "saved game: cannot back up %s; the game is not saved", utf8.c_str());
        return false;
    }
    if (!nf::core::SaveFileW(path, {m_Buffer.GetBuffer(), m_Buffer.GetCapacity()}))
    {
        nf::core::LogError("game", "saved game: cannot write %s; the previous one stays", utf8.c_str());
        return false;
    }
    return true;
}

std::optional<LoadedGame> LoadSavedGameFile(std::u16string_view path, const SavedGameParts& parts)
{
    if (!parts.Quest || !parts.Screen || !parts.Minigames || path.empty() || path.size() > kMaxSavedGamePath)
        return std::nullopt;
    const nf::platform::CMappedFile file(nf::core::WideToUtf8(path));
    if (!file.IsOpen())
        return std::nullopt;
    const nf::ByteSpan bytes = file.GetBytes();
    const std::optional<SavedGameHeader> header =
        CheckSavedGameHeader(bytes, parts.Screen->GetStateSize(), parts.Minigames->GetStateSize());
    if (!header)
        return std::nullopt;

    LoadedGame game;
    game.Level.reset(parts.Quest->CreateLevel(header->Level.GetText(), parts.Game, parts.SavableState));
    if (!game.Level)
        return std::nullopt;
    if (!LoadInto(game, bytes, *header, parts))
    {
        // Before the level goes: what its scripts made points into it.
        parts.Minigames->DiscardLoadedState();
        parts.Screen->DiscardLoadedState();
        return std::nullopt;
    }
    return game;
}

std::optional<LoadedGame> LoadSavedGame(std::u16string_view path, const SavedGameParts& parts)
{
    if (std::optional<LoadedGame> game = LoadSavedGameFile(path, parts))
        return game;
    if (path.empty() || path.size() > kMaxSavedGamePath)
        return std::nullopt;
    std::optional<LoadedGame> backup = LoadSavedGameFile(BackupPath(path), parts);
    if (backup)
        backup->FromBackup = true;
    return backup;
}

} // namespace game
