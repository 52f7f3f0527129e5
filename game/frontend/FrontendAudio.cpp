/*
 * Routes the front end's sound requests through one replaceable interface, which forwards to the
 * audio manager by default.
 */
#include "game/frontend/FrontendAudio.h"

#include "sound/AudioManager.h"

namespace game
{

namespace
{

class CManagerAudio final : public IFrontendAudio
{
public:
    void PlayInGroup(const nf::Name& sound, const nf::Name& group) override
    {
        nf::sound::CAudioManager::Instance().PlayInGroup(sound, group);
    }
    void PauseAll(bool pause) override { nf::sound::CAudioManager::Instance().PauseAll(pause); }
    void StopAll(float fadeMs) override { nf::sound::CAudioManager::Instance().StopAll(fadeMs); }
};

CManagerAudio g_ManagerAudio;
// Never null, since the setter turns null into the default object; a replacement is not owned and
// must outlive its use here.
IFrontendAudio* g_Audio = &g_ManagerAudio;

} // namespace

IFrontendAudio& GetFrontendAudio()
{
    return *g_Audio;
}

void SetFrontendAudio(IFrontendAudio* audio)
{
    g_Audio = audio ? audio : &g_ManagerAudio;
}

void PlayClick()
{
    GetFrontendAudio().PlayInGroup("click", "sound");
}

} // namespace game
