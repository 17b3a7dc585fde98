// Cost of the feedback delay tank per stereo sample at 48 kHz, in runs of 64 samples as the voice
// runs it, at default settings and with all eight decay-tone bands on, for the portable and
// (where the processor has it) the wide path.
// Denormals are flushed as in the processor's audio callback.

#include "engine/BiquadDesign.h"
#include "engine/ReverbTank.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
    #include <pmmintrin.h>
    #include <xmmintrin.h>
#endif

namespace
{
using namespace vantrel;

// Every figure assumes 48 kHz: both the per-block timing and the real-time factor printed in main
// divide by this rate.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr double seconds = 2.0;
constexpr int rounds = 12;

// Without SSE support this does nothing, so decaying tails there may hit denormals and run slower
// than in the processor.
void flushDenormals()
{
#if defined(__SSE__) || defined(_M_X64)
    _MM_SET_FLUSH_ZERO_MODE (_MM_FLUSH_ZERO_ON);
    _MM_SET_DENORMALS_ZERO_MODE (_MM_DENORMALS_ZERO_ON);
#endif
}

struct Scenario
{
    const char* name;
    ReverbParameters params;
};

std::vector<float> noise (std::size_t n, std::uint32_t seed)
{
    std::vector<float> v (n);
    for (auto& x : v)
    {
        // A linear congruential step, so each seed gives the same noise on every run and both
        // settings see identical input.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 span 0 to about 2; shifted and scaled, samples lie in
        // [-0.25, 0.25).
        x = 0.25f * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
    }
    return v;
}

double nanosecondsPerSample (const ReverbParameters& p, bool wide, const std::vector<float>& inL, const std::vector<float>& inR)
{
    ReverbTank tank;
    tank.useWideVectors = wide;
    tank.prepare (sampleRate);
    // Geometric interpolation between 1400 and 9000 Hz: brightness 0 gives 1400, 1 gives 9000, 0.5
    // gives about 3550 Hz.
    const float dampingHz = std::exp (std::lerp (std::log (1400.0f), std::log (9000.0f), p.brightness));
    const FreezeSettings freeze { p.freeze, p.infiniteHold, p.freezeFadeInSeconds, p.freezeFadeOutSeconds };
    const float decay = decayTimeSeconds (p.space, p.decayScale);

    // The fastest round is kept, so rounds slowed by other load on the machine drop out.
    double best = 1e30;
    // Folding output into sink keeps the processing from being dropped as unused, and lets a
    // non-finite result be reported.
    float sink = 0.0f;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        // With 96000 samples this runs exactly 1500 blocks; a trailing partial block would be
        // skipped.
        for (std::size_t n = 0; n + blockSize <= inL.size(); n += blockSize)
        {
            // Parameters are handed over once per 64-sample block, as the voice does, so their
            // cost is part of the figure.
            tank.setParameters (p.space, decay, dampingHz, p.decayBands, freeze, p.algorithm);
            float l[blockSize], r[blockSize];
            tank.process (&inL[n], &inR[n], l, r, blockSize);
            sink += l[0] + r[blockSize - 1];
        }
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min (best, elapsed.count() / static_cast<double> (inL.size()));
    }
    if (! std::isfinite (sink))
        std::printf ("  (output was not finite)\n");
    return best;
}
} // namespace

int main()
{
    flushDenormals();
    const auto n = static_cast<std::size_t> (seconds * sampleRate);
    const auto inL = noise (n, 1), inR = noise (n, 2);

    ReverbParameters allBands;
    const float bandHz[] = { 80, 200, 450, 900, 1800, 3500, 7000, 12000 };
    for (int k = 0; k < ReverbParameters::numDecayBands; ++k)
    {
        allBands.decayBands[k].enabled = true;
        allBands.decayBands[k].frequencyHz = bandHz[k];
        allBands.decayBands[k].decayPercent = k % 2 == 0 ? 150.0f : 70.0f;
    }
    const Scenario scenarios[] = { { "defaults", ReverbParameters {} }, { "all 8 decay bands", allBands } };

    std::printf ("Feedback delay tank, 48 kHz stereo, %.0f s of noise, best of %d\n", seconds, rounds);
    std::printf ("wide (AVX2) path available: %s\n\n", ReverbTank::wideVectorsAvailable() ? "yes" : "no");
    std::printf ("%-20s %-9s %12s %14s\n", "settings", "path", "ns/sample", "x real time");
    for (const auto& s : scenarios)
    {
        const double portable = nanosecondsPerSample (s.params, false, inL, inR);
        // Real-time factor is 1e9 / (ns × 48000): 20 ns per sample gives about 1042x real time.
        std::printf ("%-20s %-9s %12.1f %14.1f\n", s.name, "portable", portable, 1e9 / (portable * sampleRate));
        if (ReverbTank::wideVectorsAvailable())
        {
            const double wide = nanosecondsPerSample (s.params, true, inL, inR);
            // A ratio above 1 means the wide path is faster.
            std::printf ("%-20s %-9s %12.1f %14.1f   (%.2fx the portable path)\n", s.name, "wide", wide,
                         1e9 / (wide * sampleRate), portable / wide);
        }
    }
    return 0;
}
