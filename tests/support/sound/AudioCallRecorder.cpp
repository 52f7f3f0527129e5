/*
 * Registers an observer with the audio manager and keeps a copy of each call it reports until a
 * Take method empties the list. Take and TakePlayed both go through TakeCalls, so calls taken by
 * one are gone for the others.
 */
#include "tests/support/sound/AudioCallRecorder.h"

#include <utility>

namespace nf::test
{

std::string RecordedAudioCall::Describe() const
{
    std::string text = Operation;
    for (const std::string* part : {&Id, &Group})
    {
        if (!part->empty())
            text += ' ' + *part;
    }
    return text;
}

CAudioCallRecorder::CAudioCallRecorder()
{
    // The observer holds this recorder's address, so the recorder must stay in place while
    // registered. Texts are copied into strings so that records do not depend on the call's own.
    sound::CAudioManager::Instance().SetCallObserver([this](const sound::AudioCall& call) {
        m_Calls.push_back(
            {std::string(call.Operation), std::string(call.Id), std::string(call.Group), call.Handle, call.Value});
    });
}

CAudioCallRecorder::~CAudioCallRecorder()
{
    // Without this the manager would go on calling into a destroyed recorder.
    sound::CAudioManager::Instance().SetCallObserver({});
}

std::vector<std::string> CAudioCallRecorder::Take()
{
    std::vector<std::string> described;
    for (const RecordedAudioCall& call : TakeCalls())
        described.push_back(call.Describe());
    return described;
}

std::vector<RecordedAudioCall> CAudioCallRecorder::TakeCalls()
{
    return std::exchange(m_Calls, {});
}

std::vector<std::string> CAudioCallRecorder::TakePlayed()
{
    std::vector<std::string> played;
    for (const RecordedAudioCall& call : TakeCalls())
    {
        if (call.Operation == "play")
            played.push_back(call.Id);
    }
    return played;
}

} // namespace nf::test
