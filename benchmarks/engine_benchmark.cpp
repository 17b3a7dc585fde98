// Real-time factor of the reverb engine: seconds of stereo audio processed per CPU second on one
// core, with JUCE's own reverb measured on the same input in the same run as a baseline.
//   vantrel_benchmark [seconds of audio per case, default 20]
#include "engine/ReverbEnginePair.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace
{
using vantrel::ReverbParameters;

constexpr int blockSize = 512;

// The engine's settings at the plug-in's parameter defaults.
ReverbParameters pluginDefaults()
{
    ReverbParameters p;
    p.brightness = 0.48f;
    p.highCutHz = 12000.0f;
    p.wetGain = 0.056f;
    for (auto& band : p.eqBands)
        band.enabled = false;
    return p;
}

ReverbParameters everyBandOn()
{
    auto p = pluginDefaults();
    for (size_t b = 0; b < p.eqBands.size(); ++b)
    {
        auto& band = p.eqBands[b];
        band.enabled = true;
        band.type = static_cast<int> (b % 3);
        band.gainDb = b % 2 ? 4.0f : -4.0f;
        band.frequencyHz = 60.0f * std::pow (2.0f, static_cast<float> (b) * 0.75f);
        band.channel = static_cast<int> (b % 5);
    }
    for (size_t b = 0; b < p.decayBands.size(); ++b)
    {
        auto& band = p.decayBands[b];
        band.enabled = true;
        band.decayPercent = b % 2 ? 150.0f : 70.0f;
        band.frequencyHz = 125.0f * std::pow (2.0f, static_cast<float> (b) * 0.7f);
    }
    return p;
}

struct Input
{
    std::vector<float> left, right;
};

Input makeInput (int samples)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    Input input { std::vector<float> (static_cast<size_t> (samples)), std::vector<float> (static_cast<size_t> (samples)) };
    for (int i = 0; i < samples; ++i)
    {
        input.left[static_cast<size_t> (i)] = uniform (random);
        input.right[static_cast<size_t> (i)] = uniform (random);
    }
    return input;
}

// Runs `process(left, right, n, blockIndex)` over the input block by block; returns the real-time factor.
double measure (double sampleRate, const Input& input, const std::function<void (float*, float*, int, int)>& process)
{
    juce::ScopedNoDenormals noDenormals;  // as the plug-in runs
    std::vector<float> left (blockSize), right (blockSize);
    const int total = static_cast<int> (input.left.size());
    const std::clock_t start = std::clock();
    for (int offset = 0, block = 0; offset < total; offset += blockSize, ++block)
    {
        const int n = std::min (blockSize, total - offset);
        std::copy_n (input.left.data() + offset, n, left.data());
        std::copy_n (input.right.data() + offset, n, right.data());
        process (left.data(), right.data(), n, block);
    }
    const double cpuSeconds = static_cast<double> (std::clock() - start) / CLOCKS_PER_SEC;
    return (total / sampleRate) / std::max (cpuSeconds, 1e-9);
}

// Parameters are taken every `updateEvery` samples, as a host's automation would deliver them.
double measurePair (double sampleRate, const Input& input, const std::function<ReverbParameters (int update)>& parametersFor,
                    int updateEvery)
{
    vantrel::ReverbEnginePair pair;
    pair.prepare (sampleRate, blockSize);
    int update = 0;
    return measure (sampleRate, input, [&] (float* l, float* r, int n, int) {
        for (int offset = 0; offset < n; offset += updateEvery)
        {
            pair.setParameters (parametersFor (update++), true);
            pair.process (l + offset, r + offset, std::min (updateEvery, n - offset), nullptr, nullptr);
        }
    });
}
} // namespace

int main (int argc, char* argv[])
{
    const double seconds = argc > 1 ? std::max (1.0, std::atof (argv[1])) : 20.0;
    const auto input48 = makeInput (static_cast<int> (seconds * 48000));
    const auto input96 = makeInput (static_cast<int> (seconds * 96000));

    juce::dsp::Reverb baseline;
    baseline.prepare ({ 48000.0, static_cast<juce::uint32> (blockSize), 2 });
    const double baselineFactor = measure (48000, input48, [&] (float* l, float* r, int n, int) {
        float* channels[] = { l, r };
        juce::dsp::AudioBlock<float> block (channels, 2, static_cast<size_t> (n));
        baseline.process (juce::dsp::ProcessContextReplacing<float> (block));
    });

    struct Case
    {
        const char* name;
        double sampleRate;
        std::function<ReverbParameters (int)> parameters;
        int updateEvery = blockSize;
    };
    const auto style = [] (int algorithm) {
        return [algorithm] (int) { auto p = pluginDefaults(); p.algorithm = algorithm; return p; };
    };
    const Case cases[] = {
        { "Modern, defaults", 48000, style (0) },
        { "Vintage, defaults", 48000, style (1) },
        { "Plate, defaults", 48000, style (2) },
        { "every decay-tone and EQ band on", 48000, [] (int) { return everyBandOn(); } },
        // A new room every 4 s keeps a tail voice running most of the time.
        { "tail hand-off running", 48000, [] (int update) {
              auto p = pluginDefaults();
              p.space = (update / 375) % 2 ? 0.8f : 0.3f;
              return p; } },
        { "a parameter moving every 64-sample block", 48000, [] (int update) {
              auto p = everyBandOn();
              p.eqBands[0].gainDb = static_cast<float> (update % 24) - 12.0f;
              p.space = 0.35f + 0.01f * static_cast<float> (update % 5);
              return p; }, 64 },
        { "Modern, defaults, 96 kHz", 96000, style (0) },
    };

    std::printf ("%-45s %10s %12s\n", "case", "x realtime", "x baseline");
    std::printf ("%-45s %10.1f %12.2f\n", "juce::dsp::Reverb (baseline)", baselineFactor, 1.0);
    for (const auto& c : cases)
    {
        const double factor = measurePair (c.sampleRate, c.sampleRate > 48000 ? input96 : input48, c.parameters, c.updateEvery);
        std::printf ("%-45s %10.1f %12.2f\n", c.name, factor, factor / baselineFactor);
    }
    return 0;
}
