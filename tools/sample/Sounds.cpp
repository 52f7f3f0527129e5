/*
 * Synthesises three short interface sounds as float samples. `SynthesiseSounds` lists the notes of
 * each, and `Strike` adds them into one buffer of fixed length, so notes that overlap are mixed.
 */
#include "tools/sample/Assets.h"

#include <cmath>
#include <numbers>

namespace nf::tools
{

namespace
{

constexpr int kRate = 22050;

struct Note
{
    double Start; ///< Seconds.
    double Frequency;
};

/// Notes that are struck like a small bell and have died away when the sound ends.
PcmSound Strike(std::initializer_list<Note> notes, double seconds)
{
    constexpr double kAttackSeconds = 0.002;
    constexpr double kOvertone = 2.76;
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
    for (const Note& note : notes)
    {
        const auto first = static_cast<size_t>(note.Start * kRate);
        // Each note sounds until the buffer ends; one that starts later than that adds nothing.
        for (size_t i = first; i < sound.Samples.size(); ++i)
        {
            const double time = static_cast<double>(i - first) / kRate;
            const double phase = 2 * std::numbers::pi * note.Frequency * time;
            // Rises over 2 ms, about 44 samples, to avoid a click. The decay is scaled to the time
            // left, so each note ends near exp(-7), about a thousandth.
            const double level = std::min(time / kAttackSeconds, 1.0) * std::exp(-7 * time / (seconds - note.Start));
            // A note stays below 0.3 * 1.2 = 0.36. When the third note of the chime starts, the
            // earlier ones are down to about 0.25 and 0.46, so the sum stays near 0.61, within 1.
            sound.Samples[i] += static_cast<float>(0.3 * level * (std::sin(phase) + 0.2 * std::sin(kOvertone * phase)));
        }
    }
    return sound;
}

} // namespace

std::vector<SampleSound> SynthesiseSounds()
{
    return {
        {"click", Strike({{0, 740}}, 0.12)},
        {"tick", Strike({{0, 1480}}, 0.05)},
        {"chime", Strike({{0, 587}, {0.09, 740}, {0.18, 880}}, 0.9)},
    };
}

} // namespace nf::tools
