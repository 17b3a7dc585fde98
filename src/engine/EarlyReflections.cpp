#include "EarlyReflections.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
constexpr int maxTapChunk = 64;
using Taps = EarlyReflections::Tap[EarlyReflections::numTaps];

// Adds each tap's echo of a run to sum; each read of the run follows its own sample's write.
VANTREL_FORCE_INLINE void addTaps (const DelayLine& line, const Taps& taps, std::uint64_t firstWriteIndex,
                                  float samplesPerMs, float* sum, int numSamples) noexcept
{
    float tap[maxTapChunk];
    for (const auto& t : taps)
    {
        line.readRun (t.ms * samplesPerMs, firstWriteIndex + 1, tap, numSamples);
        for (int j = 0; j < numSamples; ++j)
            sum[j] += t.gain * tap[j];
    }
}

// The same while the room size glides: every sample of the run has its own spacing.
VANTREL_FORCE_INLINE void addGlidingTaps (const DelayLine& line, const Taps& taps, std::uint64_t firstWriteIndex,
                                         const float* samplesPerMs, float* sum, int numSamples) noexcept
{
    float delays[maxTapChunk], tap[maxTapChunk];
    for (const auto& t : taps)
    {
        for (int j = 0; j < numSamples; ++j)
            delays[j] = t.ms * samplesPerMs[j];
        line.readRun (delays, firstWriteIndex + 1, tap, numSamples);
        for (int j = 0; j < numSamples; ++j)
            sum[j] += t.gain * tap[j];
    }
}

struct TapRun
{
    const DelayLine& line;
    const Taps& taps;
    std::uint64_t firstWriteIndex;
    float* sum;
};

VANTREL_FORCE_INLINE void addBothSides (const TapRun& left, const TapRun& right, const float* samplesPerMs, bool steady,
                                       int numSamples) noexcept
{
    for (const auto* side : { &left, &right })
    {
        if (steady)
            addTaps (side->line, side->taps, side->firstWriteIndex, samplesPerMs[numSamples - 1], side->sum, numSamples);
        else
            addGlidingTaps (side->line, side->taps, side->firstWriteIndex, samplesPerMs, side->sum, numSamples);
    }
}

void addBothSidesPortable (const TapRun& left, const TapRun& right, const float* samplesPerMs, bool steady,
                           int numSamples) noexcept
{
    addBothSides (left, right, samplesPerMs, steady, numSamples);
}

#if VANTREL_WIDE_PATH
VANTREL_WIDE_TARGET void addBothSidesWide (const TapRun& left, const TapRun& right, const float* samplesPerMs, bool steady,
                                           int numSamples) noexcept
{
    addBothSides (left, right, samplesPerMs, steady, numSamples);
}
#endif
} // namespace


void EarlyReflections::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    left.prepare (newSampleRate, ringSeconds);
    right.prepare (newSampleRate, ringSeconds);
    size.setTimeConstant (sizeSmoothingSeconds, sampleRate);
    size.target = 1.0f;
    size.snap();

    // A run may write ahead of its reads only while the shortest tap at the smallest size reaches
    // behind the run, and the longest at the largest size stays clear of the slots it overwrites.
    const double samplesPerMs = 0.001 * newSampleRate;
    const double shortest = std::floor (std::min (leftTaps[0].ms, rightTaps[0].ms) * 0.5 * samplesPerMs);
    const double longest = std::ceil (std::max (leftTaps[numTaps - 1].ms, rightTaps[numTaps - 1].ms) * 1.5 * samplesPerMs) + 4.0;
    const double room = static_cast<double> (left.size()) - longest;
    chunkLimit = static_cast<int> (std::clamp (std::min (shortest, room), 1.0, static_cast<double> (maxChunk)));
}

void EarlyReflections::reset() noexcept
{
    left.clear();
    right.clear();
}

void EarlyReflections::setSpace (float space) noexcept
{
    // A NaN would stick in the smoother for good; it falls to the smallest room instead.
    space = space > 0.0f ? space : 0.0f;
    space = space < 1.0f ? space : 1.0f;
    size.target = space + 0.5f;
}

void EarlyReflections::process (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, chunkLimit);
        processChunk (inLeft + done, inRight + done, outLeft + done, outRight + done, n);
        done += n;
    }
}

void EarlyReflections::passSilence (int numSamples) noexcept
{
    // One step per sample, as process takes; a step that leaves the size where it was leaves it
    // there for good, which is where process stops stepping too.
    for (int j = 0; j < numSamples; ++j)
    {
        const float before = size.current;
        size.next();
        if (size.current == before)
            return;
    }
}

void EarlyReflections::processChunk (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                     int numSamples) noexcept
{
    if (left.size() == 0 || right.size() == 0) [[unlikely]]
    {
        for (int j = 0; j < numSamples; ++j)
            process (inLeft[j], inRight[j], outLeft[j], outRight[j]);
        return;
    }

    // A step that leaves the size where it was (at its target, or stalled a rounding step short of
    // it) leaves it there for the whole run: each step is the same computation on the same values.
    const float before = size.current;
    float samplesPerMs[maxChunk];
    samplesPerMs[0] = size.next() * 0.001f * sampleRate;
    const bool steady = before == size.current || numSamples == 1;
    if (steady)
        std::fill_n (samplesPerMs + 1, numSamples - 1, samplesPerMs[0]);
    else
        for (int j = 1; j < numSamples; ++j)
            samplesPerMs[j] = size.next() * 0.001f * sampleRate;

    const std::uint64_t firstLeft = left.writeIndex, firstRight = right.writeIndex;
    left.writeRun (inLeft, numSamples);
    right.writeRun (inRight, numSamples);

    float sumLeft[maxChunk] {}, sumRight[maxChunk] {};
    const TapRun leftRun { left, leftTaps, firstLeft, sumLeft }, rightRun { right, rightTaps, firstRight, sumRight };
#if VANTREL_WIDE_PATH
    if (useWideVectors)
        addBothSidesWide (leftRun, rightRun, samplesPerMs, steady, numSamples);
    else
#endif
        addBothSidesPortable (leftRun, rightRun, samplesPerMs, steady, numSamples);
    for (int j = 0; j < numSamples; ++j)
    {
        outLeft[j] = outputScale * sumLeft[j];
        outRight[j] = outputScale * sumRight[j];
    }
}

} // namespace vantrel
