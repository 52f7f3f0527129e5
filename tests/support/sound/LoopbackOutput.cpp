/*
 * Replaces the sound engine's output with an OpenAL loopback device, whose mix is fetched as
 * samples on demand instead of being played. The constructor installs the setup and the destructor
 * resets it; OpenDevice, called through that setup, remembers the device that the render methods
 * read.
 */
#include "tests/support/sound/LoopbackOutput.h"

#include "sound/openalpool/OpenALDevice.h"
#include "sound/openalpool/OpenALPool.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <cmath>
#include <numeric>

namespace nf::test
{

CLoopbackOutput::CLoopbackOutput()
{
    // The zero ends the attribute list. The limiter is off so that it cannot alter loud mixes, and
    // without threads nothing refills streams in the background: Render does it.
    sound::SetOpenALSetup({
        .OpenDevice = [this] { return OpenDevice(); },
        .ContextAttributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, kRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0},
        .StartThreads = false,
    });
}

CLoopbackOutput::~CLoopbackOutput()
{
    sound::SetOpenALSetup({});
}

std::vector<float> CLoopbackOutput::Render(int milliseconds)
{
    constexpr int kPeriod = sound::COpenALPool::kRefillPeriodMs;
    std::vector<float> samples;
    for (; milliseconds > 0; milliseconds -= kPeriod)
    {
        // The last part may be shorter than a period, but a refill follows it too.
        const std::vector<float> part = RenderWithoutRefill(std::min(milliseconds, kPeriod));
        samples.insert(samples.end(), part.begin(), part.end());
        sound::COpenALPool::Instance()->UpdateAll();
    }
    return samples;
}

std::vector<float> CLoopbackOutput::RenderWithoutRefill(int milliseconds)
{
    // Mono output makes samples and frames the same number; without a device they stay zero.
    std::vector<float> samples(milliseconds * kRate / 1000);
    if (m_Device)
        alcRenderSamplesSOFT(m_Device, samples.data(), static_cast<ALCsizei>(samples.size()));
    return samples;
}

ALCdevice* CLoopbackOutput::OpenDevice()
{
    ++m_OpenCount;
    return m_Device = m_Available ? alcLoopbackOpenDeviceSOFT(nullptr) : nullptr;
}

double GetLoudness(std::span<const float> samples)
{
    // Root mean square, summed in double; the span must not be empty, as its size is the divisor.
    const double energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0);
    return std::sqrt(energy / static_cast<double>(samples.size()));
}

} // namespace nf::test
