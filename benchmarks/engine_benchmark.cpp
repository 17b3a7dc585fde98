// Real-time factor of the reverb engine (seconds of stereo audio per CPU second on one core), beside
// JUCE's own reverb on the same input as a baseline, and the time single audio blocks take.
//
// The machine is shared and its load comes in bursts, so no case runs on its own: every case,
// the baseline included, runs a short slice in turn, round after round, and each figure is the
// median over the rounds. A burst then hits every case alike, and a share of the baseline is
// taken within one round.
//   vantrel_benchmark [rounds, default 40] [seconds of audio per slice, default 0.25]
#include "engine/ReverbEnginePair.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using vantrel::ReverbParameters;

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

// One second of noise, played in a loop.
struct Input
{
    explicit Input (double rate) : left (static_cast<size_t> (rate)), right (left.size())
    {
        std::mt19937 random (3);
        std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = uniform (random);
            right[i] = uniform (random);
        }
    }

    std::vector<float> left, right;
};

double cpuSeconds()
{
    return static_cast<double> (std::clock()) / CLOCKS_PER_SEC;
}

double median (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

double percentile (std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    return v[std::min (v.size() - 1, static_cast<size_t> (p * static_cast<double> (v.size())))];
}

// Something that turns blocks of stereo audio in place; block is the count since the start.
using Processor = std::function<void (float* left, float* right, int numSamples, long block)>;

struct Case
{
    std::string name;
    double rate;
    int blockSize;
    Processor process;
    bool timeEachBlock = false;
    std::function<bool (long block)> isHandOffBlock = [] (long) { return false; };

    const Input* input = nullptr;
    size_t position = 0;
    long block = 0;
    std::vector<float> left, right;
    std::vector<double> factors, shares;      // one per round
    std::vector<double> blockSeconds, handOffSeconds;

    // Runs the next `seconds` of audio; returns the real-time factor.
    double runSlice (double seconds, bool timed)
    {
        left.resize (static_cast<size_t> (blockSize));
        right.resize (static_cast<size_t> (blockSize));
        const long blocks = std::max (1L, static_cast<long> (seconds * rate / blockSize));
        const double start = cpuSeconds();
        for (long b = 0; b < blocks; ++b, ++block)
        {
            const size_t n = static_cast<size_t> (blockSize);
            if (position + n > input->left.size())
                position = 0;
            std::copy_n (input->left.data() + position, n, left.data());
            std::copy_n (input->right.data() + position, n, right.data());
            position += n;

            if (! timeEachBlock)
            {
                process (left.data(), right.data(), blockSize, block);
                continue;
            }
            const auto before = std::chrono::steady_clock::now();
            process (left.data(), right.data(), blockSize, block);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - before;
            if (timed)
                (isHandOffBlock (block) ? handOffSeconds : blockSeconds).push_back (took.count());
        }
        const double cpu = cpuSeconds() - start;
        return static_cast<double> (blocks * blockSize) / rate / std::max (cpu, 1e-9);
    }
};

// Parameters go in once per block, as the processor hands them over, with Tail Lock on.
Processor pairProcessor (double rate, int blockSize, std::function<ReverbParameters (long block)> settings)
{
    auto pair = std::make_shared<vantrel::ReverbEnginePair>();
    pair->prepare (rate, blockSize);
    return [pair, settings] (float* l, float* r, int n, long block) {
        pair->setParameters (settings (block), true);
        pair->process (l, r, n, nullptr, nullptr);
    };
}

Processor baselineProcessor (double rate, int blockSize)
{
    auto reverb = std::make_shared<juce::dsp::Reverb>();
    reverb->prepare ({ rate, static_cast<juce::uint32> (blockSize), 2 });
    return [reverb] (float* l, float* r, int n, long) {
        float* channels[] = { l, r };
        juce::dsp::AudioBlock<float> block (channels, 2, static_cast<size_t> (n));
        reverb->process (juce::dsp::ProcessContextReplacing<float> (block));
    };
}

constexpr int handOffEvery = 200;  // blocks

Case steadyCase (std::string name, double rate, int blockSize, ReverbParameters p)
{
    return { std::move (name), rate, blockSize, pairProcessor (rate, blockSize, [p] (long) { return p; }) };
}
} // namespace

int main (int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 40;
    const double sliceSeconds = argc > 2 ? std::max (0.01, std::atof (argv[2])) : 0.25;
    juce::ScopedNoDenormals noDenormals;  // as the plug-in runs

    const Input input48 (48000.0), input96 (96000.0), input192 (192000.0);
    const auto styleSwitching = [] (long block) {
        auto p = pluginDefaults();
        p.algorithm = (block / handOffEvery) % 2 ? 2 : 0;
        return p;
    };
    const auto perBlock = [&] (const char* name, double rate, bool handOffs) {
        Case c { name, rate, 64, pairProcessor (rate, 64, [=] (long block) {
                     return handOffs ? styleSwitching (block) : pluginDefaults();
                 }) };
        c.timeEachBlock = true;
        if (handOffs)
            c.isHandOffBlock = [] (long block) { return block > 0 && block % handOffEvery == 0; };
        return c;
    };

    std::vector<Case> cases;
    cases.push_back ({ "juce::dsp::Reverb (baseline)", 48000, 512, baselineProcessor (48000, 512) });
    cases.push_back (steadyCase ("Modern, defaults", 48000, 512, pluginDefaults()));
    for (const int style : { 1, 2 })
    {
        auto p = pluginDefaults();
        p.algorithm = style;
        cases.push_back (steadyCase (style == 1 ? "Vintage, defaults" : "Plate, defaults", 48000, 512, p));
    }
    cases.push_back (steadyCase ("every decay-tone and EQ band on", 48000, 512, everyBandOn()));
    // A new room every 4 s keeps a tail voice running most of the time.
    cases.push_back ({ "tail hand-off running", 48000, 512, pairProcessor (48000, 512, [] (long block) {
                           auto p = pluginDefaults();
                           p.space = (block / 375) % 2 ? 0.8f : 0.3f;
                           return p;
                       }) });
    cases.push_back ({ "a parameter moving every 64-sample block", 48000, 64, pairProcessor (48000, 64, [] (long block) {
                           auto p = everyBandOn();
                           p.eqBands[0].gainDb = static_cast<float> (block % 24) - 12.0f;
                           p.space = 0.35f + 0.01f * static_cast<float> (block % 5);
                           return p;
                       }) });
    cases.push_back (steadyCase ("Modern, defaults, 96 kHz", 96000, 512, pluginDefaults()));
    cases.push_back (steadyCase ("every band on, 96 kHz", 96000, 512, everyBandOn()));
    cases.push_back (perBlock ("64-sample blocks, 48 kHz", 48000, false));
    cases.push_back (perBlock ("64-sample blocks, 48 kHz, hand-offs", 48000, true));
    cases.push_back (perBlock ("64-sample blocks, 192 kHz", 192000, false));
    cases.push_back (perBlock ("64-sample blocks, 192 kHz, hand-offs", 192000, true));
    for (auto& c : cases)
        c.input = c.rate > 96000 ? &input192 : (c.rate > 48000 ? &input96 : &input48);

    // Each slice starts with an untimed lead-in, so it measures the case rather than the cache
    // the previous case left behind. The order rotates from round to round.
    const double leadIn = 0.1 * sliceSeconds;
    for (int round = 0; round < rounds; ++round)
    {
        std::vector<double> factors (cases.size());
        for (size_t k = 0; k < cases.size(); ++k)
        {
            auto& c = cases[(k + static_cast<size_t> (round)) % cases.size()];
            c.runSlice (leadIn, false);
            factors[static_cast<size_t> (&c - cases.data())] = c.runSlice (sliceSeconds, true);
        }
        for (size_t k = 0; k < cases.size(); ++k)
        {
            cases[k].factors.push_back (factors[k]);
            cases[k].shares.push_back (factors[k] / factors[0]);
        }
    }

    std::printf ("%d rounds of %.2f s slices, medians over the rounds\n\n", rounds, sliceSeconds);
    std::printf ("%-42s %10s %12s\n", "case", "x realtime", "x baseline");
    for (const auto& c : cases)
        std::printf ("%-42s %10.1f %12.2f\n", c.name.c_str(), median (c.factors), median (c.shares));

    std::printf ("\nTime of one block as a share of its duration (hand-off: style switched every %d blocks)\n",
                 handOffEvery);
    std::printf ("%-42s %8s %8s %8s %14s\n", "case", "median", "p99", "worst", "hand-off med.");
    for (const auto& c : cases)
    {
        if (! c.timeEachBlock)
            continue;
        auto all = c.blockSeconds;
        all.insert (all.end(), c.handOffSeconds.begin(), c.handOffSeconds.end());
        const double duration = c.blockSize / c.rate;
        std::printf ("%-42s %7.1f%% %7.1f%% %7.1f%%", c.name.c_str(), 100.0 * median (all) / duration,
                     100.0 * percentile (all, 0.99) / duration, 100.0 * percentile (all, 1.0) / duration);
        if (c.handOffSeconds.empty())
            std::printf ("\n");
        else
            std::printf (" %13.1f%%  (%zu hand-offs, %.0f us)\n", 100.0 * median (c.handOffSeconds) / duration,
                         c.handOffSeconds.size(), 1e6 * median (c.handOffSeconds));
    }
    return 0;
}
