#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <cmath>
#include <numbers>
#include <random>

// The images and sounds of the in-game screen: the skip button of the minigames, the stub test button, footsteps,
// the first location's music and the bedroom's ambient loop.
namespace nf::tools
{

namespace
{

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;

/// A pill of 110 x 40 with a double arrow pointing right.
CCanvas SkipButton()
{
    CCanvas canvas(110, 40);
    const Shape area = canvas.GetArea(20);
    canvas.Fill(area, VerticalGradient(0, kRaised, 40, kPanel));
    for (const float left : {38.0f, 56.0f})
        canvas.Fill(Polygon({{left, 10}, {left + 16, 20}, {left, 30}}), kBrass);
    return canvas.Fill(Rim(area, 2), kEdge);
}

/// The test button's stub: a plain square with a cross.
CCanvas TestButton()
{
    CCanvas canvas(160, 160);
    canvas.Fill(canvas.GetArea(), kWindow);
    canvas.Fill(Stroke({{20, 20}, {140, 140}}, 3), kSteel).Fill(Stroke({{140, 20}, {20, 140}}, 3), kSteel);
    return canvas.Fill(Rim(canvas.GetArea(), 2), kEdge);
}

/// Two muffled steps on a wooden floor.
PcmSound Steps()
{
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(0.7 * kRate))};
    std::minstd_rand noise(5);
    for (const double start : {0.0, 0.35})
    {
        const auto first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < sound.Samples.size(); ++i)
        {
            const double time = static_cast<double>(i - first) / kRate;
            const double level = std::exp(-30 * time);
            const double thump = std::sin(2 * kPi * 90 * time);
            const double scuff = static_cast<double>(noise() % 2001) / 1000 - 1;
            sound.Samples[i] += static_cast<float>(level * (0.45 * thump + 0.08 * scuff));
        }
    }
    return sound;
}

/// A slow, soft phrase of four bars that loops without a seam.
PcmSound DreamMusic()
{
    constexpr double kBeat = 0.5;
    constexpr double kNotes[] = {440.0, 523.3, 659.3, 587.3, 523.3, 493.9, 440.0, 392.0,
                                 349.2, 440.0, 523.3, 493.9, 440.0, 415.3, 440.0, 329.6};
    constexpr size_t kCount = sizeof(kNotes) / sizeof(kNotes[0]);
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(kCount * kBeat * kRate))};
    for (size_t i = 0; i < sound.Samples.size(); ++i)
    {
        const double time = static_cast<double>(i) / kRate;
        const size_t note = static_cast<size_t>(time / kBeat) % kCount;
        const double within = time - static_cast<double>(note) * kBeat;
        const double envelope = std::min(within / 0.03, 1.0) * std::exp(-3 * within);
        const double melody = std::sin(2 * kPi * kNotes[note] * time);
        const double drone = std::sin(2 * kPi * 110 * time) + 0.5 * std::sin(2 * kPi * 165 * time);
        sound.Samples[i] = static_cast<float>(0.22 * envelope * melody + 0.05 * drone);
    }
    return sound;
}

/// A clock ticking in a quiet room with a faint hum: the bedroom's first ambient loop.
PcmSound BedroomAmbience()
{
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(4.0 * kRate))};
    for (size_t i = 0; i < sound.Samples.size(); ++i)
    {
        const double time = static_cast<double>(i) / kRate;
        const double tick = std::fmod(time, 1.0);
        const double click = std::exp(-400 * tick) * std::sin(2 * kPi * 2200 * tick);
        sound.Samples[i] = static_cast<float>(0.18 * click + 0.03 * std::sin(2 * kPi * 60 * time));
    }
    return sound;
}

} // namespace

std::vector<SampleImage> PaintScreenImages()
{
    return {{"gui_test", TestButton()}};
}

std::vector<SampleImage> PaintScreenClipImages()
{
    return {{"clip_button_skip", SkipButton()}};
}

std::vector<SampleSound> SynthesiseScreenSounds()
{
    return {
        {"steps", Steps()},
        {"alison_dream_music", DreamMusic()},
        {"bedroom_back_1", BedroomAmbience()},
    };
}

} // namespace nf::tools
