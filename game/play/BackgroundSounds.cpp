/*
 * Plays a level's background sounds according to the scene on view. Load fills the list of
 * entries, and each change of scene or of an enabled flag goes through Refresh, which decides what
 * runs and how loud. Update then only watches for sounds that have ended and counts down the waits
 * between plays. An entry that is started either holds a sound handle or is counting down to its
 * next play. The saved record carries the enabled flags alone and may be loaded before or after
 * the level.
 */
#include "game/play/BackgroundSounds.h"

#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/TimeManager.h"
#include "sound/AudioManager.h"

#include <cstdlib>

namespace game
{

namespace
{

/// Below this a miniscene's volume silences the sound.
constexpr float kSilentVolume = 0.001f;
/// The repeat count of a sound that plays on without waits.
constexpr int32_t kEndlessRepeat = 255;

/// The id as the state record holds it: a stored name ends at its first NUL, and longer ones are cut.
CBackgroundSounds::NameRecord ToNameRecord(std::string_view id)
{
    return CBackgroundSounds::NameRecord(id.substr(0, id.find('\0')));
}

// Both delays must be 0, or both -1; a pair such as 0 and 5 still waits between plays.
bool HasNoWaits(const CBackgroundSounds::Entry& entry)
{
    return (entry.MinDelay == 0 && entry.MaxDelay == 0) || (entry.MinDelay == -1 && entry.MaxDelay == -1);
}

} // namespace

// Only a reference is kept, so the audio manager has to outlive this object, whose destructor
// still stops sounds through it.
CBackgroundSounds::CBackgroundSounds(nf::sound::CAudioManager* audio)
    : m_Audio(audio ? *audio : nf::sound::CAudioManager::Instance())
{
}

CBackgroundSounds::~CBackgroundSounds()
{
    Clear();
}

// The flags in m_Saved are left alone, which lets Load apply a record that was read before it.
void CBackgroundSounds::Clear()
{
    for (Entry& entry : m_Entries)
        Stop(entry);
    m_Entries.clear();
}

bool CBackgroundSounds::Load(std::string_view documentPath, std::string_view level, std::string_view mainScene)
{
    // The old sounds stop before the document is read, so a level that is not found leaves the
    // list empty.
    Clear();
    m_MainScene = mainScene;
    m_Miniscene.clear();

    nf::core::CSettings document;
    document.LoadXml(documentPath);
    const nf::core::CSettingsGroup* root = document.FindFirstChild();
    const nf::core::CSettingsGroup* levelGroup = root ? root->FindChildByAttribute("level", "id", level) : nullptr;
    if (!levelGroup)
    {
        const std::string name(level);
        nf::core::ShowMessageBoxFormat("Error", "Can't find level '%s' in background_sounds.xml", name.c_str());
        return false;
    }

    for (const nf::core::CSettingsGroup* sound = levelGroup->FindFirstChild(); sound; sound = sound->FindNextSibling())
    {
        Entry& entry = m_Entries.emplace_back();
        entry.Id = sound->GetAttribute("id");
        entry.StartDelay = sound->GetInt("start_delay");
        entry.MinDelay = sound->GetInt("min_delay");
        entry.MaxDelay = sound->GetInt("max_delay");
        entry.Enabled = sound->GetBool("play_from_start");
        for (const nf::core::CSettingsGroup* scene = sound->FindFirstChild(); scene; scene = scene->FindNextSibling())
            entry.Scenes.push_back({scene->GetAttribute("id"), scene->GetFloat("vol")});
    }
    // The saved flags go in before Refresh; the other way round, a sound switched off in the saved
    // game could start and be cut off again.
    ApplySavedFlags();
    Refresh();
    return true;
}

void CBackgroundSounds::ApplySavedFlags()
{
    // The record holds each id as it fits its name record; a sound that appears twice takes its flags in order.
    std::vector<bool> applied(m_Entries.size(), false);
    // With two entries of the same id saved as on and off, the first takes on and the second off.
    // A flag without a matching entry is passed over, and an entry without a flag keeps its own.
    for (const SavedFlag& saved : m_Saved)
    {
        for (size_t index = 0; index < m_Entries.size(); ++index)
        {
            if (!applied[index] && ToNameRecord(m_Entries[index].Id).GetView() == saved.Id)
            {
                m_Entries[index].Enabled = saved.Enabled;
                applied[index] = true;
                break;
            }
        }
    }
}

// An empty result means the sound must stop, which is different from a volume of 0. With a main
// volume of 0.8, a miniscene listed at 0 stops the sound, while one that is not listed leaves it
// at 0.8. A main volume of 0 lets it run on unheard.
std::optional<float> CBackgroundSounds::FindVolume(const Entry& entry) const
{
    const auto find = [&](const std::string& scene) -> const SceneVolume* {
        if (scene.empty())
            return nullptr;
        for (const SceneVolume& volume : entry.Scenes)
        {
            if (volume.Scene == scene)
                return &volume;
        }
        return nullptr;
    };
    // The miniscene lies over the main scene, so its volume comes first.
    if (const SceneVolume* mini = find(m_Miniscene))
        return mini->Volume < kSilentVolume ? std::nullopt : std::optional<float>(mini->Volume);
    if (const SceneVolume* main = find(m_MainScene))
        return main->Volume;
    return std::nullopt;
}

void CBackgroundSounds::Refresh()
{
    for (Entry& entry : m_Entries)
    {
        const std::optional<float> volume = entry.Enabled ? FindVolume(entry) : std::nullopt;
        if (!volume)
        {
            Stop(entry);
            continue;
        }
        // The document gives fractions, the audio manager takes percent: 0.5 becomes 50.
        entry.Volume = *volume * 100;
        // A started entry is never restarted here, so a sound shared by two scenes plays on
        // through the change. If it is waiting, the new volume is used by its next play.
        if (entry.Started)
        {
            if (entry.Sound != nf::sound::kNoSound && m_Audio.IsPlaying(entry.Sound))
                m_Audio.SetSoundVolume(entry.Sound, entry.Volume);
            continue;
        }
        entry.Started = true;
        entry.Countdown = entry.StartDelay;
        if (entry.Countdown <= 0)
            Play(entry);
    }
}

void CBackgroundSounds::Update()
{
    // A negative frame time counts as 0; the overflow test on the countdown below relies on a step
    // that is not negative.
    const int32_t step = std::max(0, nf::core::CTimeManager::Instance().GetFrameDelta());
    for (Entry& entry : m_Entries)
    {
        if (!entry.Started)
            continue;
        if (entry.Sound != nf::sound::kNoSound)
        {
            if (m_Audio.IsPlaying(entry.Sound))
                continue;
            // The single play has ended: wait, then play again.
            entry.Sound = nf::sound::kNoSound;
            // The new wait is not shortened by this frame, and one of 0 or less plays the sound
            // again in this same update.
            entry.Countdown = PickWait(entry);
        }
        else
        {
            // The countdown stops at INT32_MIN instead of wrapping round to a long positive wait.
            entry.Countdown = entry.Countdown > INT32_MIN + step ? entry.Countdown - step : INT32_MIN;
        }
        if (entry.Countdown <= 0)
            Play(entry);
    }
}

// The minimum can be picked, the maximum cannot. With delays of 1000 and 3000 the range is 2000,
// and a random 4500 gives 1000 + 500 = 1500. The subtraction is done in 64 bits because two
// distant 32-bit delays could overflow it.
int32_t CBackgroundSounds::PickWait(const Entry& entry)
{
    // Equal delays, or a maximum below the minimum, leave no range to pick from.
    const int64_t range = int64_t{entry.MaxDelay} - entry.MinDelay;
    if (range <= 0)
        return entry.MinDelay;
    return static_cast<int32_t>(entry.MinDelay + std::rand() % range);
}

void CBackgroundSounds::Play(Entry& entry)
{
    entry.Countdown = 0;
    // A sound with waits is played once, so that Update can notice its end and pick the next wait.
    entry.Sound = m_Audio.Play(nf::Name(entry.Id), nf::sound::kKeepValue, entry.Volume, nf::sound::kKeepValue,
                               HasNoWaits(entry) ? kEndlessRepeat : 1);
    // A sound that does not start is tried again after a wait, as if it had played.
    if (entry.Sound == nf::sound::kNoSound)
        entry.Countdown = PickWait(entry);
}

void CBackgroundSounds::Stop(Entry& entry)
{
    if (entry.Sound != nf::sound::kNoSound)
        m_Audio.StopSound(entry.Sound, 0);
    entry.Sound = nf::sound::kNoSound;
    // Clearing Started makes a later Refresh begin afresh, with the start delay again.
    entry.Started = false;
    entry.Countdown = 0;
}

void CBackgroundSounds::Enable(std::string_view id, bool enabled)
{
    // Entries that share the id are all switched, and the id is compared in full, not as the
    // record cuts it.
    for (Entry& entry : m_Entries)
    {
        if (entry.Id == id)
            entry.Enabled = enabled;
    }
    Refresh();
}

void CBackgroundSounds::SetMainScene(std::string_view scene)
{
    m_MainScene = scene;
    // A miniscene belongs to the scene it was opened over; kept, its volumes would override those
    // of the new main scene.
    m_Miniscene.clear();
    Refresh();
}

// An empty name closes the miniscene, since FindVolume matches no entry with it and falls back to
// the main scene.
void CBackgroundSounds::SetMiniscene(std::string_view scene)
{
    m_Miniscene = scene;
    Refresh();
}

// The first entry with the id, or null. The pointer leads into m_Entries and ends with the next
// Clear or Load.
const CBackgroundSounds::Entry* CBackgroundSounds::FindEntry(std::string_view id) const
{
    for (const Entry& entry : m_Entries)
    {
        if (entry.Id == id)
            return &entry;
    }
    return nullptr;
}

// The layout is a count, then for each entry its name record and a 32-bit flag of 0 or 1.
// LoadRecord reads them in the same order, so both must change together.
std::vector<uint8_t> CBackgroundSounds::SaveRecord() const
{
    nf::CByteWriter writer;
    writer.Write(static_cast<int32_t>(m_Entries.size()));
    for (const Entry& entry : m_Entries)
    {
        const NameRecord name = ToNameRecord(entry.Id);
        writer.WriteBytes(nf::ByteSpan(reinterpret_cast<const uint8_t*>(&name), sizeof(name)));
        writer.Write(static_cast<int32_t>(entry.Enabled ? 1 : 0));
    }
    return writer.TakeBytes();
}

bool CBackgroundSounds::LoadRecord(nf::ByteSpan record)
{
    nf::CByteReader reader(record);
    const int32_t count = reader.Read<int32_t>();
    // The count is checked against the bytes left before anything is reserved, so a damaged count
    // cannot ask for a huge allocation. The product is taken in 64 bits to keep it from wrapping.
    if (reader.HasFailed() || count < 0 || uint64_t(count) * kEntryRecordSize > reader.GetRemaining())
        return false;
    std::vector<SavedFlag> saved;
    saved.reserve(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
    {
        const std::optional<NameRecord> name = NameRecord::FromRecord(reader.ReadBytes(NameRecord::kRecordSize));
        const int32_t enabled = reader.Read<int32_t>();
        if (!name)
            return false;
        saved.push_back({std::string(name->GetView()), enabled != 0});
    }
    // The earlier flags are replaced only once the whole record has been read; a bad name returns
    // before this. If no level is loaded yet, the next two calls find no entries and Load applies
    // the flags later.
    m_Saved = std::move(saved);
    ApplySavedFlags();
    Refresh();
    return true;
}

} // namespace game
