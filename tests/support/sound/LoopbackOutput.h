#pragma once

#include <AL/alc.h>

#include <span>
#include <vector>

namespace nf::test
{

/// While it lives, the audio back end plays into a device that the test renders itself, in mono and with no wall clock.
/// Make it before the back end starts.
class CLoopbackOutput
{
public:
    static constexpr int kRate = 44100;

    CLoopbackOutput();
    ~CLoopbackOutput();

    /// Whether the next attempt to open a device finds one.
    void SetAvailable(bool available) { m_Available = available; }
    int GetOpenCount() const { return m_OpenCount; }
    /// The device that was opened last.
    ALCdevice* GetDevice() const { return m_Device; }

    /// Plays so long, refilling the channels as the streaming thread would, and returns what was heard.
    std::vector<float> Render(int milliseconds);
    /// The same with a streaming thread that never gets its turn.
    std::vector<float> RenderWithoutRefill(int milliseconds);

private:
    ALCdevice* OpenDevice();

    bool m_Available = true;
    int m_OpenCount = 0;
    ALCdevice* m_Device = nullptr;
};

/// The root mean square of the samples.
double GetLoudness(std::span<const float> samples);

} // namespace nf::test
