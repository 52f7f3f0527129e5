/*
 * Keeps the declared sound types by id and the playing sounds by handle, and passes each control
 * call on to the one it names. LoadDeclarations fills the types, PlayInGroup makes a sound from
 * one, and Update later removes the sounds that have stopped. Stopping therefore never takes a
 * sound out of m_Sounds itself, which lets other methods loop over the map while they stop or
 * pause its entries. Beside the sounds runs a count of playing sounds per priority, from which
 * GetAttenuation works out how much lower priorities change in volume. Whatever alters that count,
 * a group volume or the master volume has the affected sounds recompute their gain.
 */
#include "sound/AudioManager.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "sound/Sound.h"
#include "sound/SoundDeclarations.h"
#include "sound/SoundStatistics.h"
#include "sound/openalpool/DeferredMessageBox.h"
#include "sound/openalpool/OpenALDevice.h"

namespace nf::sound
{

namespace
{

constexpr int32_t kStatisticsDebugLevel = 3;

/// Calls a member of a sound or type that may not exist, and tells whether it does.
template <typename Target, typename Member, typename... Args>
bool Apply(Target* target, Member member, Args... arguments)
{
    if (target)
        (target->*member)(arguments...);
    return target != nullptr;
}

/// A getter's value, or 0 when the sound or type does not exist.
template <typename Target, typename Getter>
auto Query(const Target* target, Getter getter)
{
    // The 0 takes on the getter's arithmetic type, so float, double and integer getters can share
    // this.
    return target ? (target->*getter)() : 0;
}

} // namespace

CAudioManager::CCallNote::CCallNote(CAudioManager& manager, const AudioCall& call) : m_Manager(manager)
{
    // The depth rises even without an observer, because the destructor lowers it in any case.
    // StopSound called from outside finds depth 0 and reports "stop"; its inner SetSoundVolume
    // finds 1 and stays silent. The observer runs at depth 1, so its own calls to the manager are
    // not reported.
    if (m_Manager.m_CallDepth++ == 0 && m_Manager.m_CallObserver)
        m_Manager.m_CallObserver(call);
}

CAudioManager& CAudioManager::Instance()
{
    // Held by a pointer that is never deleted, so the destructor does not run at exit and static
    // objects torn down then can still reach the manager.
    static auto* const instance = new CAudioManager;
    return *instance;
}

CAudioManager::CAudioManager()
    : m_OpenALStarted(StartOpenAL(true)), m_TimerGroup(core::CTimeManager::Instance().CreateGroup("AudioManager")),
      m_Statistics(std::make_unique<CSoundStatistics>())
{
    ShowDeferredMessageBoxes();
}

CAudioManager::~CAudioManager()
{
    // The order follows the references: sounds refer to their types, types are built on the timer
    // group, and the back end stops only after the sounds are gone.
    m_Sounds.clear();
    m_Types.clear();
    m_TimerGroup->Destroy();
    StopOpenAL(true);
}

void CAudioManager::LoadDeclarations(ByteSpan image)
{
    const auto declarations = ReadSoundImage(image);
    // An unreadable image leaves the types loaded so far as they are.
    if (!declarations)
        return;
    for (const SoundDeclaration& declaration : *declarations)
    {
        // Set up as a local first, so that a declaration that fails leaves an earlier type of the
        // same id untouched. When an id occurs twice, the later declaration wins.
        CSoundType type(*m_TimerGroup);
        if (!SetUpType(declaration, type))
            continue;
        // Replaced in place: playing sounds refer to their type.
        if (CSoundType* existing = FindType(declaration.Id))
            *existing = type;
        else
            m_Types.emplace(declaration.Id.GetView(), std::make_unique<CSoundType>(type));
    }
}

bool CAudioManager::SetUpType(const SoundDeclaration& declaration, CSoundType& type)
{
    // m_AllOnDemand starts out true, so the declaration's own flag matters only after
    // SetAllOnDemand(false).
    const bool loadOnDemand = m_AllOnDemand || (declaration.GroupFlags & SoundDeclaration::kLoadOnDemand);
    if (!type.SetFile(declaration.File, declaration.MaxConcurrentPlays, loadOnDemand))
    {
        core::LogWarning("sound", "Sound \"%s\" has no file \"%s\"", declaration.Id.GetText(),
                         declaration.File.GetText());
        return false;
    }
    // Adds the group only if it is new; a volume set before loading is kept.
    AddGroup(declaration.Group);
    type.SetGroup(declaration.Group);
    type.SetPan(declaration.Balance);
    type.SetVolume(declaration.Volume);
    type.SetPriority(declaration.Priority);
    type.SetRepeat(declaration.Repeat);
    type.SetPlayDelay(declaration.PlayDelayMs);
    type.SetSpeed(declaration.Speed);
    return true;
}

void CAudioManager::Update()
{
    for (auto entry = m_Sounds.begin(); entry != m_Sounds.end();)
    {
        CSound& sound = *entry->second;
        if (sound.IsStopped())
        {
            // The priority has to be given back before the erase, which destroys the sound. A
            // skipped removal would keep the level counted as playing and its attenuation in force
            // for good.
            RemovePlayingPriority(sound.GetPriority());
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            entry = m_Sounds.erase(entry);
        }
        else
        {
            sound.Update();
            ++entry;
        }
    }

    const core::CApplicationServices* application = core::CApplicationServices::Get();
    // The level is tested first, so IsDue is not even asked at lower debug levels.
    if (application && application->GetDebugLevel() >= kStatisticsDebugLevel && m_Statistics->IsDue())
        WriteStatistics();
    ShowDeferredMessageBoxes();
}

SoundHandle CAudioManager::Play(const Name& id, float pan, float volume, int32_t priority, int32_t repeat, float speed)
{
    // This outer note is the one reported, without a group; the note in PlayInGroup is nested and
    // silent. An unknown id is reported too.
    const CCallNote note(*this, {"play", id.GetView(), {}, kNoSound, volume});
    const CSoundType* type = FindType(id);
    return type ? PlayInGroup(id, type->GetGroup(), pan, volume, priority, repeat, speed) : kNoSound;
}

SoundHandle CAudioManager::PlayInGroup(const Name& id, const Name& group, float pan, float volume, int32_t priority,
                                       int32_t repeat, float speed)
{
    const CCallNote note(*this, {"play", id.GetView(), group.GetView(), kNoSound, volume});
    CSoundType* type = id.IsEmpty() ? nullptr : FindType(id);
    if (!type || !type->CanStart())
        return kNoSound;

    // Taken before the start is tried, so a start that fails leaves a gap in the numbers.
    const SoundHandle handle = NextHandle();
    auto sound = std::make_unique<CSound>(*type, *this);
    sound->SetGroup(group);
    if (!sound->Start(pan, volume, priority, repeat, speed))
        return kNoSound;

    // Started in a paused game, it is paused as deeply as the sounds that were already playing.
    for (int depth = m_TimerGroup->GetPauseDepth(); depth > 0; --depth)
        sound->Pause();
    // The priority is read back from the sound because the argument may be kKeepValue. This is the
    // counterpart of the removal in Update and is reached only by sounds that did start.
    AddPlayingPriority(sound->GetPriority());
    m_Sounds.emplace(handle, std::move(sound));
    return handle;
}

bool CAudioManager::IsPlaying(SoundHandle handle) const
{
    return m_Sounds.contains(handle);
}

bool CAudioManager::PauseSound(SoundHandle handle, bool pause)
{
    const CCallNote note(*this, {pause ? "pause" : "resume", {}, {}, handle, 0});
    return Apply(FindSound(handle), pause ? &CSound::Pause : &CSound::Resume);
}

void CAudioManager::PauseAll(bool pause)
{
    const CCallNote note(*this, {pause ? "pause_all" : "resume_all", {}, {}, kNoSound, 0});
    // Sounds that are already paused go one step deeper, unlike in PauseGroup, so each
    // PauseAll(true) needs its own PauseAll(false).
    for (const auto& [handle, sound] : m_Sounds)
        PauseSound(handle, pause);
}

bool CAudioManager::StopSound(SoundHandle handle, float fadeMs)
{
    const CCallNote note(*this, {"stop", {}, {}, handle, fadeMs});
    // With a fade of 500 the volume runs to 0 over 500 ms and Stop gets the same 500 as its time.
    // A negative fade counts as 0 for the volume but reaches Stop unchanged. For an unknown handle
    // the first half answers false and Stop is not tried.
    return SetSoundVolume(handle, 0, fadeMs > 0 ? fadeMs : 0) && Apply(FindSound(handle), &CSound::Stop, fadeMs);
}

void CAudioManager::StopAll(float fadeMs)
{
    const CCallNote note(*this, {"stop_all", {}, {}, kNoSound, fadeMs});
    // The sounds stay in the map until Update finds them stopped, so the loop's iterators stay
    // valid.
    for (const auto& [handle, sound] : m_Sounds)
        StopSound(handle, fadeMs);
}

bool CAudioManager::SetSoundVolume(SoundHandle handle, float volume, float durationMs, float delayMs)
{
    const CCallNote note(*this, {"sound_volume", {}, {}, handle, volume});
    return Apply(FindSound(handle), &CSound::SetVolume, volume, durationMs, delayMs);
}

bool CAudioManager::ChangeSoundVolume(SoundHandle handle, float delta, float durationMs, float delayMs)
{
    return Apply(FindSound(handle), &CSound::ChangeVolume, delta, durationMs, delayMs);
}

float CAudioManager::GetSoundVolume(SoundHandle handle) const
{
    return Query(FindSound(handle), &CSound::GetVolume);
}

float CAudioManager::GetSoundTypeVolume(SoundHandle handle) const
{
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetType().GetVolume() : 0;
}

bool CAudioManager::SetSoundPan(SoundHandle handle, float pan, float durationMs, float delayMs)
{
    return Apply(FindSound(handle), &CSound::SetPan, pan, durationMs, delayMs);
}

float CAudioManager::GetSoundPan(SoundHandle handle) const
{
    return Query(FindSound(handle), &CSound::GetPan);
}

bool CAudioManager::SetSoundPriority(SoundHandle handle, int32_t priority)
{
    CSound* sound = FindSound(handle);
    if (!sound)
        return false;
    // The count must leave the old level before the priority changes and join the new one after
    // it. The new value is read back from the sound, not taken from the argument, so that the
    // later removal in Update looks up the same level.
    RemovePlayingPriority(sound->GetPriority());
    sound->SetPriority(priority);
    AddPlayingPriority(sound->GetPriority());
    return true;
}

int32_t CAudioManager::GetSoundPriority(SoundHandle handle) const
{
    return Query(FindSound(handle), &CSound::GetPriority);
}

bool CAudioManager::SetSoundRepeat(SoundHandle handle, int32_t repeat)
{
    return Apply(FindSound(handle), &CSound::SetRepeat, repeat);
}

int32_t CAudioManager::GetSoundRepeat(SoundHandle handle) const
{
    return Query(FindSound(handle), &CSound::GetRepeat);
}

bool CAudioManager::SetSoundSpeed(SoundHandle handle, float speed)
{
    return Apply(FindSound(handle), &CSound::SetSpeed, speed);
}

float CAudioManager::GetSoundSpeed(SoundHandle handle) const
{
    return Query(FindSound(handle), &CSound::GetSpeed);
}

double CAudioManager::GetSoundDuration(SoundHandle handle) const
{
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetType().GetDuration() : 0;
}

double CAudioManager::GetSoundPosition(SoundHandle handle) const
{
    return Query(FindSound(handle), &CSound::GetPosition);
}

bool CAudioManager::SeekSound(SoundHandle handle, float seconds)
{
    return Apply(FindSound(handle), &CSound::Seek, seconds);
}

bool CAudioManager::HasType(std::string_view id) const
{
    return FindType(id) != nullptr;
}

bool CAudioManager::StopType(std::string_view id, float fadeMs)
{
    const CCallNote note(*this, {"stop_type", id, {}, kNoSound, fadeMs});
    const CSoundType* type = FindType(id);
    for (const auto& [handle, sound] : m_Sounds)
    {
        // Types are compared by address, which works because a reload replaces them in place. For
        // an unknown id the pointer is null and matches no sound.
        if (&sound->GetType() == type)
            StopSound(handle, fadeMs);
    }
    return type != nullptr;
}

bool CAudioManager::SetTypeVolume(std::string_view id, float volume, float durationMs, float delayMs)
{
    const CCallNote note(*this, {"type_volume", id, {}, kNoSound, volume});
    return Apply(FindType(id), &CSoundType::SetVolume, volume, durationMs, delayMs);
}

bool CAudioManager::ChangeTypeVolume(std::string_view id, float delta, float durationMs, float delayMs)
{
    return Apply(FindType(id), &CSoundType::ChangeVolume, delta, durationMs, delayMs);
}

float CAudioManager::GetTypeVolume(std::string_view id) const
{
    return Query(FindType(id), &CSoundType::GetVolume);
}

bool CAudioManager::SetTypePan(std::string_view id, float pan, float durationMs, float delayMs)
{
    return Apply(FindType(id), &CSoundType::SetPan, pan, durationMs, delayMs);
}

float CAudioManager::GetTypePan(std::string_view id) const
{
    return Query(FindType(id), &CSoundType::GetPan);
}

bool CAudioManager::SetTypePriority(std::string_view id, int32_t priority)
{
    return Apply(FindType(id), &CSoundType::SetPriority, priority);
}

int32_t CAudioManager::GetTypePriority(std::string_view id) const
{
    return Query(FindType(id), &CSoundType::GetPriority);
}

bool CAudioManager::SetTypeRepeat(std::string_view id, int32_t repeat)
{
    return Apply(FindType(id), &CSoundType::SetRepeat, repeat);
}

int32_t CAudioManager::GetTypeRepeat(std::string_view id) const
{
    return Query(FindType(id), &CSoundType::GetRepeat);
}

bool CAudioManager::SetTypeSpeed(std::string_view id, float speed)
{
    return Apply(FindType(id), &CSoundType::SetSpeed, speed);
}

float CAudioManager::GetTypeSpeed(std::string_view id) const
{
    return Query(FindType(id), &CSoundType::GetSpeed);
}

bool CAudioManager::SetTypePlayDelay(std::string_view id, float delayMs)
{
    return Apply(FindType(id), &CSoundType::SetPlayDelay, delayMs);
}

double CAudioManager::GetTypeDuration(std::string_view id) const
{
    return Query(FindType(id), &CSoundType::GetDuration);
}

const char* CAudioManager::GetTypeName(const CSoundType* type) const
{
    // A linear search by address. The text belongs to the map's key and lasts as long as the entry
    // does.
    for (const auto& [id, candidate] : m_Types)
    {
        if (candidate.get() == type)
            return id.c_str();
    }
    return nullptr;
}

void CAudioManager::SetMasterVolume(float volume)
{
    m_MasterVolume = ClampVolume(volume);
    // Sounds that are already playing would otherwise keep the gain worked out from the old
    // volume.
    ReapplyGain();
}

float CAudioManager::GetGroupVolume(const Name& group) const
{
    const auto entry = m_GroupVolumes.find(group);
    // Looks up without inserting, so asking about an unknown group does not create it.
    return entry != m_GroupVolumes.end() ? entry->second : kFullVolume;
}

void CAudioManager::SetGroupVolume(const Name& group, float volume)
{
    const CCallNote note(*this, {"group_volume", {}, group.GetView(), kNoSound, volume});
    // Creates the entry if needed, so a group's volume can be set before any declaration names it.
    m_GroupVolumes[group] = ClampVolume(volume);
    ReapplyGain();
}

void CAudioManager::PauseGroup(const Name& group, bool pause)
{
    const CCallNote note(*this, {pause ? "pause_group" : "resume_group", {}, group.GetView(), kNoSound, 0});
    for (const auto& [handle, sound] : m_Sounds)
    {
        // Sounds already in the wanted state are passed over. A sound that was paused twice gets
        // one resume and so stays paused.
        if (sound->GetGroup() == group && sound->IsPaused() != pause)
            PauseSound(handle, pause);
    }
}

void CAudioManager::StopGroup(const Name& group, float fadeMs)
{
    const CCallNote note(*this, {"stop_group", {}, group.GetView(), kNoSound, fadeMs});
    for (const auto& [handle, sound] : m_Sounds)
    {
        // Goes straight to the sound and leaves its volume alone, where StopSound would first run
        // it down to 0.
        if (sound->GetGroup() == group)
            sound->Stop(fadeMs);
    }
}

void CAudioManager::SetPriorityAttenuation(int32_t priority, float attenuation)
{
    // Creates the level if no sound has used it yet; with a count of 0 its attenuation waits until
    // one plays.
    m_Priorities[priority].Attenuation = attenuation;
    ReapplyGainBelow(priority);
}

float CAudioManager::GetAttenuation(int32_t priority) const
{
    float sum = 0;
    // Starts strictly above the given priority, so sounds of one level do not affect each other.
    // Each playing level counts once, however many sounds it has. With 3 playing at -20, 5 playing
    // at -30 and 7 silent at -10, priority 1 gets -50, priority 3 gets -30 and priority 5 gets 0.
    for (auto level = m_Priorities.upper_bound(priority); level != m_Priorities.end(); ++level)
    {
        if (level->second.PlayingCount != 0)
            sum += level->second.Attenuation;
    }
    return sum;
}

void CAudioManager::AddGroup(const Name& group)
{
    // try_emplace leaves an existing entry alone, so declaring a group again does not reset its
    // volume.
    m_GroupVolumes.try_emplace(group, kFullVolume);
}

SoundHandle CAudioManager::NextHandle()
{
    // Incremented before use, so the first handle already differs from kNoSound.
    return ++m_LastHandle;
}

// Gives a changeable sound from a const method, so getters and setters share one lookup. The map
// keeps ownership, and the pointer must not be held across Update, which may erase the sound.
CSound* CAudioManager::FindSound(SoundHandle handle) const
{
    const auto entry = m_Sounds.find(handle);
    return entry != m_Sounds.end() ? entry->second.get() : nullptr;
}

CSoundType* CAudioManager::FindType(std::string_view id) const
{
    // The map's transparent comparison takes the view as it is, without building a std::string for
    // the lookup.
    const auto entry = m_Types.find(id);
    return entry != m_Types.end() ? entry->second.get() : nullptr;
}

void CAudioManager::AddPlayingPriority(int32_t priority)
{
    PriorityLevel& level = m_Priorities[priority];
    // Only the step from 0 to 1 changes what GetAttenuation sums up. A second sound of the level
    // takes the count to 2 and alters nothing for the lower ones.
    if (++level.PlayingCount == 1 && level.Attenuation != 0)
        ReapplyGainBelow(priority);
}

// Must run exactly once for each AddPlayingPriority with the same priority, or the count never
// gets back to 0 at the right moment.
void CAudioManager::RemovePlayingPriority(int32_t priority)
{
    PriorityLevel& level = m_Priorities[priority];
    if (--level.PlayingCount == 0 && level.Attenuation != 0)
        ReapplyGainBelow(priority);
}

void CAudioManager::ReapplyGainBelow(int32_t priority)
{
    for (const auto& [handle, sound] : m_Sounds)
    {
        // The strict comparison mirrors upper_bound in GetAttenuation: a sound's own level adds
        // nothing to its sum, so equal priorities need no new gain.
        if (sound->GetPriority() < priority)
            sound->UpdateGain();
    }
}

void CAudioManager::ReapplyGain()
{
    for (const auto& [handle, sound] : m_Sounds)
        sound->UpdateGain();
}

void CAudioManager::WriteStatistics()
{
    std::map<std::string_view, int> playingCounts;
    // The name must not be null, since a string_view cannot be made from a null pointer. It is
    // not, because sounds are made only from types in m_Types, and those stay there while sounds
    // exist. The views point into that map's keys.
    for (const auto& [handle, sound] : m_Sounds)
        ++playingCounts[GetTypeName(&sound->GetType())];
    m_Statistics->Write(playingCounts);
}

} // namespace nf::sound
