#pragma once

#include "engine/core/FixedString.h"
#include "sound/SoundValues.h"

#include <array>
#include <string_view>

namespace game
{

/// The audio manager's calls that the in-game screen and its hidden-object scenes make; a test gives a recorder.
class IScreenAudio
{
public:
    virtual nf::sound::SoundHandle PlayInGroup(const nf::Name& id, const nf::Name& group) = 0;
    virtual bool IsPlaying(nf::sound::SoundHandle handle) const = 0;
    virtual void StopSound(nf::sound::SoundHandle handle, float fadeMs) = 0;

protected:
    ~IScreenAudio() = default;
};

/// The audio manager's own calls, which the parts factory gives the screen and the minigames.
IScreenAudio& GetAudioManagerScreenAudio();

/// The music of a location by its scene's exact name; null for a scene that has none (close-ups, miniscenes).
const char* FindSceneMusic(std::string_view sceneName);

/// The sounds that the in-game screen plays as scenes open: footsteps, the location's music and its ambient loops.
class CSceneSounds
{
public:
    static constexpr int kMaxAmbientSounds = 15;

    explicit CSceneSounds(IScreenAudio& audio) : m_Audio(audio) {}

    /// "steps"; then, for a scene of a location, its music and its ambient sounds.
    void OnSceneOpened(std::string_view sceneName);
    /// Starts the music unless it is the one playing already.
    void PlayMusic(std::string_view name);
    /// Restarts "<scene>_back_1" to "<scene>_back_15" unless they are that scene's already.
    void UpdateAmbientSounds(std::string_view sceneName);

    const nf::Name& GetMusicName() const { return m_MusicName; }
    nf::sound::SoundHandle GetMusicHandle() const { return m_MusicHandle; }
    const nf::Name& GetAmbientScene() const { return m_AmbientScene; }
    int GetAmbientCount() const { return m_AmbientCount; }
    nf::sound::SoundHandle GetAmbientHandle(int index) const { return m_Ambient[static_cast<size_t>(index)]; }

private:
    IScreenAudio& m_Audio;
    std::array<nf::sound::SoundHandle, kMaxAmbientSounds> m_Ambient{};
    int m_AmbientCount = 0;
    nf::Name m_AmbientScene;
    nf::Name m_MusicName;
    nf::sound::SoundHandle m_MusicHandle = nf::sound::kNoSound;
};

} // namespace game
