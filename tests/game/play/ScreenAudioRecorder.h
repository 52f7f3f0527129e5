#pragma once

#include "game/play/SceneSounds.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game::test
{

/// Takes the audio calls of the screen or minigames it is given to: "play <id> <group> -> <handle>", "stop <handle>
/// <fade>". Handles count from 1; a sound plays until the test stops it or lets it end.
class CScreenAudioRecorder final : public IScreenAudio
{
public:
    CScreenAudioRecorder() = default;
    CScreenAudioRecorder(const CScreenAudioRecorder&) = delete;
    CScreenAudioRecorder& operator=(const CScreenAudioRecorder&) = delete;
    ~CScreenAudioRecorder() = default;

    nf::sound::SoundHandle PlayInGroup(const nf::Name& id, const nf::Name& group) override
    {
        const nf::sound::SoundHandle handle = ++m_LastHandle;
        m_Playing.insert(handle);
        m_Calls.push_back("play " + std::string(id.GetView()) + " " + std::string(group.GetView()) + " -> " +
                          std::to_string(handle));
        return handle;
    }
    bool IsPlaying(nf::sound::SoundHandle handle) const override { return m_Playing.count(handle) != 0; }
    void StopSound(nf::sound::SoundHandle handle, float fadeMs) override
    {
        m_Playing.erase(handle);
        m_Calls.push_back("stop " + std::to_string(handle) + " " + std::to_string(static_cast<int>(fadeMs)));
    }

    /// The sound ends by itself.
    void End(nf::sound::SoundHandle handle) { m_Playing.erase(handle); }
    std::vector<std::string> Take() { return std::exchange(m_Calls, {}); }

private:
    nf::sound::SoundHandle m_LastHandle = 0;
    std::set<nf::sound::SoundHandle> m_Playing;
    std::vector<std::string> m_Calls;
};

} // namespace game::test
