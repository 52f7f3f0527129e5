#pragma once

#include "engine/core/FixedString.h"
#include "sound/SoundValues.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace nf::core
{
class CTimerGroup;
}

namespace nf::sound
{

class CSound;
class CSoundStatistics;
class CSoundType;
struct SoundDeclaration;

/// One call of the manager's controls, as its observer sees it: the operation's name ("play", "pause", "resume",
/// "pause_all", "resume_all", "stop", "stop_all", "sound_volume", "type_volume", "group_volume", "pause_group",
/// "resume_group", "stop_group", "stop_type"), the sound id or type id, the group, the handle and the value (volume,
/// or fade time) that the caller passed.
struct AudioCall
{
    std::string_view Operation;
    std::string_view Id;
    std::string_view Group;
    SoundHandle Handle = kNoSound;
    float Value = 0;
};

/// Sees every call from outside the manager, whether or not it had an effect; calls the manager makes of itself are
/// not reported again.
using AudioCallObserver = std::function<void(const AudioCall& call)>;

/// Plays the declared sounds: callers name a sound type by its id and control a playing sound through a handle.
///
/// Volumes are percentages, pan runs from -1 (left) to 1 (right), and times are milliseconds unless they say otherwise.
/// For an unknown handle or id an operation does nothing and answers false or 0. Main thread only.
class CAudioManager
{
public:
    /// The program's manager, created on first use and never destroyed.
    static CAudioManager& Instance();

    /// Starts the audio back end, of which a process has one; without a device no sound ever starts.
    CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;
    ~CAudioManager();

    void SetAllOnDemand(bool allOnDemand) { m_AllOnDemand = allOnDemand; }
    /// An empty observer ends the reports.
    void SetCallObserver(AudioCallObserver observer) { m_CallObserver = std::move(observer); }
    /// Makes a type of every declaration whose file exists. The image is CSoundDeclarations::GetImage's.
    void LoadDeclarations(ByteSpan image);
    /// Once per frame, after the time system advanced: removes the stopped sounds and advances the others.
    void Update();

    /// The clock of every fade and start delay.
    core::CTimerGroup* GetTimerGroup() const { return m_TimerGroup; }
    bool IsOpenALStarted() const { return m_OpenALStarted; }
    int GetPlayingCount() const { return static_cast<int>(m_Sounds.size()); }

    // Playing sounds.

    /// kNoSound when the id is unknown, the type's limits refuse the start or no channel can be had.
    SoundHandle Play(const Name& id, float pan = kKeepValue, float volume = kKeepValue, int32_t priority = kKeepValue,
                     int32_t repeat = kKeepValue, float speed = kKeepValue);
    /// As Play, in another volume group than the declared one.
    SoundHandle PlayInGroup(const Name& id, const Name& group, float pan = kKeepValue, float volume = kKeepValue,
                            int32_t priority = kKeepValue, int32_t repeat = kKeepValue, float speed = kKeepValue);
    /// True until the update after the sound stopped.
    bool IsPlaying(SoundHandle handle) const;

    /// Pauses are counted: a sound plays again after as many resumes.
    bool PauseSound(SoundHandle handle, bool pause);
    void PauseAll(bool pause);
    /// Fades the sound out, then stops it.
    bool StopSound(SoundHandle handle, float fadeMs = 0);
    void StopAll(float fadeMs = 0);

    bool SetSoundVolume(SoundHandle handle, float volume, float durationMs = 0, float delayMs = 0);
    bool ChangeSoundVolume(SoundHandle handle, float delta, float durationMs = 0, float delayMs = 0);
    float GetSoundVolume(SoundHandle handle) const;
    /// The volume of the type that the sound was made from.
    float GetSoundTypeVolume(SoundHandle handle) const;
    bool SetSoundPan(SoundHandle handle, float pan, float durationMs = 0, float delayMs = 0);
    float GetSoundPan(SoundHandle handle) const;
    bool SetSoundPriority(SoundHandle handle, int32_t priority);
    int32_t GetSoundPriority(SoundHandle handle) const;
    bool SetSoundRepeat(SoundHandle handle, int32_t repeat);
    /// The plays that are left, the current one included.
    int32_t GetSoundRepeat(SoundHandle handle) const;
    bool SetSoundSpeed(SoundHandle handle, float speed);
    float GetSoundSpeed(SoundHandle handle) const;
    double GetSoundDuration(SoundHandle handle) const;
    double GetSoundPosition(SoundHandle handle) const;
    bool SeekSound(SoundHandle handle, float seconds);

    // Sound types. A changed value applies to the sounds started afterwards.

    bool HasType(std::string_view id) const;
    /// StopSound for every sound of the type.
    bool StopType(std::string_view id, float fadeMs = 0);
    bool SetTypeVolume(std::string_view id, float volume, float durationMs = 0, float delayMs = 0);
    bool ChangeTypeVolume(std::string_view id, float delta, float durationMs = 0, float delayMs = 0);
    float GetTypeVolume(std::string_view id) const;
    bool SetTypePan(std::string_view id, float pan, float durationMs = 0, float delayMs = 0);
    float GetTypePan(std::string_view id) const;
    bool SetTypePriority(std::string_view id, int32_t priority);
    int32_t GetTypePriority(std::string_view id) const;
    bool SetTypeRepeat(std::string_view id, int32_t repeat);
    int32_t GetTypeRepeat(std::string_view id) const;
    bool SetTypeSpeed(std::string_view id, float speed);
    float GetTypeSpeed(std::string_view id) const;
    /// The least time between two starts of the type; negative for none.
    bool SetTypePlayDelay(std::string_view id, float delayMs);
    /// kUnknownDuration until the type's first start measured it.
    double GetTypeDuration(std::string_view id) const;
    /// Null for a type that is not this manager's.
    const char* GetTypeName(const CSoundType* type) const;

    // Mixing.

    float GetMasterVolume() const { return m_MasterVolume; }
    void SetMasterVolume(float volume);
    /// Full volume for a group that was never set.
    float GetGroupVolume(const Name& group) const;
    void SetGroupVolume(const Name& group, float volume);
    /// One pause step for the group's unpaused sounds, or one resume step for its paused ones.
    void PauseGroup(const Name& group, bool pause);
    /// Stops the group's sounds when the time has passed, without fading them.
    void StopGroup(const Name& group, float fadeMs = 0);
    /// While a sound of this priority plays, the volume of every lower one changes by so many percent.
    void SetPriorityAttenuation(int32_t priority, float attenuation);
    /// The summed attenuations of the higher priorities that are playing.
    float GetAttenuation(int32_t priority) const;

private:
    /// Reports a call unless the manager is inside one of its own already.
    class CCallNote
    {
    public:
        CCallNote(CAudioManager& manager, const AudioCall& call);
        CCallNote(const CCallNote&) = delete;
        CCallNote& operator=(const CCallNote&) = delete;
        ~CCallNote() { --m_Manager.m_CallDepth; }

    private:
        CAudioManager& m_Manager;
    };

    struct PriorityLevel
    {
        int32_t PlayingCount = 0;
        float Attenuation = 0;
    };

    bool SetUpType(const SoundDeclaration& declaration, CSoundType& type);
    void AddGroup(const Name& group);
    SoundHandle NextHandle();
    CSound* FindSound(SoundHandle handle) const;
    CSoundType* FindType(std::string_view id) const;

    void AddPlayingPriority(int32_t priority);
    void RemovePlayingPriority(int32_t priority);
    void ReapplyGainBelow(int32_t priority);
    void ReapplyGain();
    void WriteStatistics();

    bool m_OpenALStarted = false;
    float m_MasterVolume = kFullVolume;
    core::CTimerGroup* m_TimerGroup = nullptr;
    std::map<SoundHandle, std::unique_ptr<CSound>> m_Sounds;
    std::map<int32_t, PriorityLevel> m_Priorities;
    std::map<Name, float> m_GroupVolumes;
    SoundHandle m_LastHandle = kNoSound;
    std::map<std::string, std::unique_ptr<CSoundType>, std::less<>> m_Types;
    bool m_AllOnDemand = true;
    std::unique_ptr<CSoundStatistics> m_Statistics;
    AudioCallObserver m_CallObserver;
    int m_CallDepth = 0;
};

} // namespace nf::sound
