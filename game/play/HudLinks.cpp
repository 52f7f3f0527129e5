/*
 * Wraps the audio manager in a HudSoundPlayer that looks up the instance per call.
 */
#include "game/play/HudLinks.h"

#include "sound/AudioManager.h"

namespace game
{

HudSoundPlayer GetAudioManagerSoundPlayer()
{
    return [](const nf::Name& sound, const nf::Name& group) {
        nf::sound::CAudioManager::Instance().PlayInGroup(sound, group);
    };
}

} // namespace game
