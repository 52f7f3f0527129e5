#pragma once

#include "quest/Command.h"
#include "sound/AudioManager.h"

namespace qe
{

/// "hide" (object path, optional fade time in ms): fades the object out, then sets its hidden flag.
class CHideCommand final : public CCommandBase
{
public:
    CHideCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
    void Update() override;

private:
    int m_Total = 0;
    int m_Remaining = 0;
    CSceneObject* m_Object = nullptr;
};

/// "show" (object path, optional fade time in ms): clears the hidden flag of a hidden object and fades it in.
class CShowCommand final : public CCommandBase
{
public:
    CShowCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
    void Update() override;

private:
    int m_Remaining = 0;
    int m_Total = 0;
    CSceneObject* m_Object = nullptr;
};

/// "sleep" (time in ms): waits.
class CSleepCommand final : public CCommandBase
{
public:
    CSleepCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
    void Update() override;

private:
    uint32_t m_Remaining = 0;
};

/// "play_sound" (sound) starts the sound; (time in ms, sound) also stops it with a fade after that time, unless the
/// time is -1.
class CPlaySoundCommand final : public CCommandBase
{
public:
    static constexpr float kStopFadeMs = 300;

    CPlaySoundCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
    void Update() override;

private:
    int m_Remaining = -1;
    nf::sound::SoundHandle m_Sound = nf::sound::kNoSound;
};

/// "play_animation" (object path, optional duration in ms): restarts the object's animation and waits for its length.
class CPlayAnimationCommand final : public CCommandBase
{
public:
    CPlayAnimationCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
    void Update() override;

private:
    uint32_t m_Remaining = 0;
};

/// "stop_video" (object name in the command's scene): stops that video. Always finished at once.
class CStopVideoCommand final : public CCommandBase
{
public:
    CStopVideoCommand(const CommandNodeView& node, CScene* scene, CGameContext* context);
};

} // namespace qe
