/*
 * Plays the footsteps, music and ambient sounds that go with a scene as it opens. OnSceneOpened
 * looks the scene up in a fixed table and passes the result to PlayMusic and UpdateAmbientSounds.
 * Both remember what they started last, by name and handle, so that moving within one location
 * does not restart its sounds.
 */
#include "game/play/SceneSounds.h"

#include "sound/AudioManager.h"

#include <initializer_list>
#include <string>

namespace game
{
namespace
{

class CAudioManagerCalls final : public IScreenAudio
{
public:
    nf::sound::SoundHandle PlayInGroup(const nf::Name& id, const nf::Name& group) override
    {
        return nf::sound::CAudioManager::Instance().PlayInGroup(id, group);
    }
    bool IsPlaying(nf::sound::SoundHandle handle) const override
    {
        return nf::sound::CAudioManager::Instance().IsPlaying(handle);
    }
    void StopSound(nf::sound::SoundHandle handle, float fadeMs) override
    {
        nf::sound::CAudioManager::Instance().StopSound(handle, fadeMs);
    }
};

struct MusicRow
{
    const char* Music;
    std::initializer_list<std::string_view> Scenes;
};

const MusicRow kMusic[] = {
    {"alison_dream_music", {"Bedroom",        "Guestroom", "Gallery",   "Hall",      "Secretcorridor", "Alchlaboratory",
                            "Workshop",       "Workshop1", "Kabare",    "Grimerka",  "PhotoStudy",     "PhotoLab",
                            "Dvor",           "Teplica",   "Kuhnya",    "Rinok",     "Tortoreroom",    "HOG_Fireplace",
                            "HOG_Fireplace1", "HOG_Dvor",  "HOG_Dvor1", "HOG_rinok", "Salon"}},
    {"japan_music", {"Wintergarden", "Rockgarden", "Pagoda"}},
    {"desert_music",
     {"Garem", "Garem_EnterHog", "Garem_night", "Desertboudoir", "Desertwell", "HOG_Garem", "HOG_Garem1", "HOG_Well",
      "Dungeon", "Koridor", "Kunstkamera", "Liblary", "Podvalcheg", "Garderob"}},
    {"Kotel", {"Secretcorridor_Kotel"}},
    {"ciganka", {"Forest", "Tent"}},
    {"palata", {"Palata", "Operacionka"}},
};

const nf::Name kMusicGroup("music");
const nf::Name kSoundGroup("sound");

} // namespace

IScreenAudio& GetAudioManagerScreenAudio()
{
    static CAudioManagerCalls calls;
    return calls;
}

const char* FindSceneMusic(std::string_view sceneName)
{
    for (const MusicRow& row : kMusic)
    {
        for (std::string_view scene : row.Scenes)
        {
            // Compares whole names, so "Secretcorridor" and "Secretcorridor_Kotel" find different
            // music.
            if (scene == sceneName)
                return row.Music;
        }
    }
    return nullptr;
}

void CSceneSounds::OnSceneOpened(std::string_view sceneName)
{
    m_Audio.PlayInGroup(nf::Name("steps"), kSoundGroup);
    const char* music = FindSceneMusic(sceneName);
    // A scene outside the table leaves both the music and the ambient sounds of the previous
    // location running.
    if (!music)
        return;
    PlayMusic(music);
    UpdateAmbientSounds(sceneName);
}

void CSceneSounds::PlayMusic(std::string_view name)
{
    IScreenAudio& audio = m_Audio;
    // Going from "Bedroom" to "Hall" keeps the music going, as both name the same piece. Music
    // that has ended starts again despite the equal name.
    if (m_MusicName == name && audio.IsPlaying(m_MusicHandle))
        return;
    if (m_MusicHandle != nf::sound::kNoSound)
        audio.StopSound(m_MusicHandle, 500);
    m_MusicName.Assign(name);
    m_MusicHandle = audio.PlayInGroup(m_MusicName, kMusicGroup);
}

void CSceneSounds::UpdateAmbientSounds(std::string_view sceneName)
{
    // Only the name is compared: ambient sounds that have ended are not restarted when the same
    // scene opens again.
    if (m_AmbientScene == sceneName)
        return;
    IScreenAudio& audio = m_Audio;
    for (int index = 0; index < m_AmbientCount; ++index)
        audio.StopSound(m_Ambient[static_cast<size_t>(index)], 100);
    m_Ambient.fill(nf::sound::kNoSound);
    m_AmbientCount = 0;
    const std::string scene(sceneName);
    for (int number = 1; number <= kMaxAmbientSounds; ++number)
    {
        // Requests all fifteen numbers, "Hall_back_1" to "Hall_back_15" for "Hall", and stores
        // each returned handle unchecked, so the count ends at 15 whatever was found.
        const nf::Name id((scene + "_back_" + std::to_string(number)).c_str());
        m_Ambient[static_cast<size_t>(m_AmbientCount++)] = audio.PlayInGroup(id, kMusicGroup);
    }
    m_AmbientScene.Assign(sceneName);
}

} // namespace game
