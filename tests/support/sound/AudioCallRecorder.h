#pragma once

#include "sound/AudioManager.h"

#include <string>
#include <vector>

namespace nf::test
{

/// One call of the audio manager's controls, copied.
struct RecordedAudioCall
{
    std::string Operation;
    std::string Id;
    std::string Group;
    sound::SoundHandle Handle = sound::kNoSound;
    float Value = 0;

    /// The operation, the id and the group that are not empty, with spaces between: "play click sound".
    std::string Describe() const;
};

/// Notes, while it lives, every call that reaches the program's audio manager from outside, in order. The sounds need
/// not be declared: a call for an unknown id is noted all the same.
class CAudioCallRecorder
{
public:
    CAudioCallRecorder();
    CAudioCallRecorder(const CAudioCallRecorder&) = delete;
    CAudioCallRecorder& operator=(const CAudioCallRecorder&) = delete;
    ~CAudioCallRecorder();

    /// The calls since the last take, described.
    std::vector<std::string> Take();
    /// The calls since the last take, whole.
    std::vector<RecordedAudioCall> TakeCalls();
    /// Only the ids that were played since the last take; the other calls are dropped too.
    std::vector<std::string> TakePlayed();

private:
    std::vector<RecordedAudioCall> m_Calls;
};

} // namespace nf::test
