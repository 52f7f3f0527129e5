/*
 * Implements script commands that hide and show objects, wait, play sounds and animations, and
 * stop videos. A constructor checks the arguments, starts the effect and sets the time to wait;
 * Update then takes off the frame time and calls SetFinished when none is left. Bad arguments and
 * effects that need no wait finish in the constructor, so the owner must check for that before
 * calling Update, which in the fades uses m_Object without a null test.
 */
#include "quest/BuiltinCommands.h"

#include "engine/core/TimeManager.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/VideoObject.h"

#include <cstdlib>
#include <string>

namespace qe
{
namespace
{

constexpr uint16_t kHidden = ObjectHidden;

int GetFrameTime()
{
    // A negative frame time counts as 0; cast to an unsigned Time in Step, it would end a wait at
    // once.
    return std::max(0, nf::core::CTimeManager::Instance().GetFrameDelta());
}

/// The remaining time after one frame: it drops by the frame time, never below 0.
template <typename Time>
Time Step(Time remaining)
{
    // With 10 left and a frame of 16 it takes off 10, so an unsigned time cannot wrap.
    return remaining - std::min<Time>(static_cast<Time>(GetFrameTime()), remaining);
}

double ParseDecimal(std::string_view text)
{
    // The copy gives strtod the terminating NUL that a string_view need not have. Text that is no
    // number gives 0.
    return std::strtod(std::string(text).c_str(), nullptr);
}

int ParseInteger(std::string_view text)
{
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    // Clamped, since a plain cast would turn 4294967296 into 0.
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

CHideCommand::CHideCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context)
{
    const uint32_t count = node.GetArgumentCount();
    m_Object = count == 1 || count == 2 ? FindObject(node.GetArgumentValue(0)) : nullptr;
    if (!m_Object || m_Object->HasFlags(kHidden))
    {
        SetFinished();
        return;
    }
    // Above 0 fades, even when it truncates to 0 ms: the object is then hidden in the first update.
    if (count == 1 || !(ParseDecimal(node.GetArgumentValue(1)) > 0))
    {
        m_Object->SetAlpha(-1);
        m_Object->SetFlags(kHidden);
        SetFinished();
        return;
    }
    m_Total = m_Remaining = ParseCommandTime(node.GetArgumentValue(1));
    m_Object->SetAlpha(1);
}

void CHideCommand::Update()
{
    m_Remaining = Step(m_Remaining);
    // Inside this branch m_Total is above 0, so the division never meets a zero. With 250 of 1000
    // gone, alpha is 0.75. The hidden flag is set only at the end of the fade.
    if (m_Remaining > 0)
    {
        m_Object->SetAlpha(1 - static_cast<float>(m_Total - m_Remaining) / static_cast<float>(m_Total));
        return;
    }
    m_Object->SetAlpha(-1);
    m_Object->SetFlags(kHidden);
    SetFinished();
}

CShowCommand::CShowCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context)
{
    const uint32_t count = node.GetArgumentCount();
    m_Object = count == 1 || count == 2 ? FindObject(node.GetArgumentValue(0)) : nullptr;
    // An object still fading out in CHideCommand has no hidden flag yet, so it passes for shown
    // and is left alone.
    if (!m_Object || !m_Object->HasFlags(kHidden))
    {
        SetFinished();
        return;
    }
    m_Object->ClearFlags(kHidden);
    if (count == 1 || !(ParseDecimal(node.GetArgumentValue(1)) > 0))
    {
        m_Object->SetAlpha(-1);
        SetFinished();
        return;
    }
    m_Total = m_Remaining = ParseCommandTime(node.GetArgumentValue(1));
    m_Object->SetAlpha(0);
}

void CShowCommand::Update()
{
    m_Remaining = Step(m_Remaining);
    if (m_Remaining > 0)
    {
        m_Object->SetAlpha(static_cast<float>(m_Total - m_Remaining) / static_cast<float>(m_Total));
        return;
    }
    m_Object->SetAlpha(-1);
    SetFinished();
}

CSleepCommand::CSleepCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context)
{
    // The negated comparison also ends the command for NaN, which strtod can return.
    if (node.GetArgumentCount() != 1 || !(ParseDecimal(node.GetArgumentValue(0)) >= 0.1))
    {
        SetFinished();
        return;
    }
    m_Remaining = static_cast<uint32_t>(ParseCommandTime(node.GetArgumentValue(0)));
}

void CSleepCommand::Update()
{
    m_Remaining = Step(m_Remaining);
    if (m_Remaining == 0)
        SetFinished();
}

CPlaySoundCommand::CPlaySoundCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context)
{
    const uint32_t count = node.GetArgumentCount();
    if (count != 1 && count != 2)
    {
        SetFinished();
        return;
    }
    using nf::sound::kKeepValue;
    // The sound's name is the last argument; an optional time stands before it, whereas the other
    // commands take their object first.
    m_Sound = nf::sound::CAudioManager::Instance().Play(nf::Name(node.GetArgumentValue(count - 1)), kKeepValue,
                                                        kKeepValue, kKeepValue, kKeepValue, kKeepValue);
    // The sound plays on, neither waited for nor stopped here. Only the exact text "-1" does this:
    // "-1.0" parses to -1 and stops the sound in the first update.
    if (count == 1 || node.GetArgumentValue(0) == "-1")
    {
        SetFinished();
        return;
    }
    // Taken as a whole number in the unit of the frame time, without ParseCommandTime: "1500"
    // gives 1500 and "1.5" gives 1.
    m_Remaining = ParseInteger(node.GetArgumentValue(0));
}

void CPlaySoundCommand::Update()
{
    // Subtracted without going below the int range.
    m_Remaining = static_cast<int>(std::max<int64_t>(INT32_MIN, int64_t{m_Remaining} - GetFrameTime()));
    if (m_Remaining > 0)
        return;
    if (m_Sound != nf::sound::kNoSound)
        nf::sound::CAudioManager::Instance().StopSound(m_Sound, kStopFadeMs);
    SetFinished();
}

CPlayAnimationCommand::CPlayAnimationCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context)
{
    const uint32_t count = node.GetArgumentCount();
    CSceneObject* object = count == 1 || count == 2 ? FindObject(node.GetArgumentValue(0)) : nullptr;
    if (!object)
    {
        SetFinished();
        return;
    }
    int duration = -1;
    switch (object->GetType())
    {
    case SceneObjectImage: {
        auto* image = static_cast<CImageObject*>(object);
        image->ResetAnimation();
        duration = count == 2 ? ParseCommandTime(node.GetArgumentValue(1)) : image->GetAnimationDuration();
        break;
    }
    case SceneObjectClip: {
        auto* clip = static_cast<CClipObject*>(object);
        clip->Play();
        duration = count == 2 ? ParseCommandTime(node.GetArgumentValue(1)) : clip->GetAnimationDuration();
        break;
    }
    case SceneObjectVideo: {
        auto* video = static_cast<CVideoObject*>(object);
        video->PlayFromStart();
        // A looping video has no end to wait for, so even a given time is ignored.
        if (video->IsLooping())
        {
            SetFinished();
            return;
        }
        duration = count == 2 ? ParseCommandTime(node.GetArgumentValue(1)) : video->GetDuration();
        break;
    }
    default:
        SetFinished();
        return;
    }
    // A negative duration becomes 0 and ends in the first update; cast directly, -1 would become a
    // wait of 4294967295.
    m_Remaining = static_cast<uint32_t>(std::max(0, duration));
}

void CPlayAnimationCommand::Update()
{
    m_Remaining = Step(m_Remaining);
    if (m_Remaining == 0)
        SetFinished();
}

CStopVideoCommand::CStopVideoCommand(const CommandNodeView& node, CScene* scene, CGameContext* context)
    : CCommandBase(scene, context)
{
    CSceneObject* video = nullptr;
    if (node.GetArgumentCount() == 1 && scene && scene->TryFindVideo(nf::Name(node.GetArgumentValue(0)), &video))
        static_cast<CVideoObject*>(video)->Stop();
    // Finishes whether or not a video was found, so a wrong name does not hold up the script.
    SetFinished();
}

} // namespace qe
