#pragma once

#include "engine/core/FixedString.h"

namespace game
{

/// What the menus and dialogs ask of the audio manager. Tests put a recorder in its place.
class IFrontendAudio
{
public:
    /// With the declared pan, volume, priority, repeat and speed.
    virtual void PlayInGroup(const nf::Name& sound, const nf::Name& group) = 0;
    virtual void PauseAll(bool pause) = 0;
    virtual void StopAll(float fadeMs) = 0;

protected:
    ~IFrontendAudio() = default;
};

/// The audio manager's, unless another was set.
IFrontendAudio& GetFrontendAudio();
/// Null puts the audio manager's back.
void SetFrontendAudio(IFrontendAudio* audio);

/// The sound of the front end's buttons: "click" in the group "sound".
void PlayClick();

} // namespace game
