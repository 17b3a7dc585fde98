#include "EarlyReflections.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{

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

void EarlyReflections::processChunk (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                     int numSamples) noexcept
{
    // The size only ever moves towards its target, so equal first and last values mean it held still.
    const float before = size.current;
    float after = before;
    for (int j = 0; j < numSamples; ++j)
        after = size.next();
    const bool steady = before == after || numSamples == 1;
    if (! steady || left.size() == 0)
    {
        size.current = before;
        for (int j = 0; j < numSamples; ++j)
            process (inLeft[j], inRight[j], outLeft[j], outRight[j]);
        return;
    }

    const std::uint64_t firstLeft = left.writeIndex, firstRight = right.writeIndex;
    for (int j = 0; j < numSamples; ++j)
    {
        left.write (inLeft[j]);
        right.write (inRight[j]);
    }

    const float samplesPerMs = after * 0.001f * sampleRate;
    float sumLeft[maxChunk] {}, sumRight[maxChunk] {};
    addTaps (left, leftTaps, firstLeft, samplesPerMs, sumLeft, numSamples);
    addTaps (right, rightTaps, firstRight, samplesPerMs, sumRight, numSamples);
    for (int j = 0; j < numSamples; ++j)
    {
        outLeft[j] = outputScale * sumLeft[j];
        outRight[j] = outputScale * sumRight[j];
    }
}

// The arithmetic of DelayLine::read, term for term, so both paths give identical samples.
void EarlyReflections::addTaps (const DelayLine& line, const Tap (&taps)[numTaps], std::uint64_t firstWriteIndex,
                                float samplesPerMs, float* sum, int numSamples) noexcept
{
    const float* data = line.buffer.data();
    const std::uint64_t mask = line.mask;
    const std::uint64_t length = mask + 1;

    for (const auto& tap : taps)
    {
        const float delay = tap.ms * samplesPerMs;
        const auto whole = static_cast<std::int32_t> (delay);
        const float t = delay - static_cast<float> (whole);
        const float gain = tap.gain;

        // Oldest of the four points (x2) for the run's first sample; each later sample moves one slot on.
        const std::uint64_t first = (firstWriteIndex + 1 - static_cast<std::uint64_t> (whole) - 3) & mask;
        if (first + static_cast<std::uint64_t> (numSamples) + 3 <= length)
        {
            const float* p = data + first;
            for (int j = 0; j < numSamples; ++j)
            {
                const float x2 = p[j], x1 = p[j + 1], x0 = p[j + 2], xm1 = p[j + 3];
                const float c = (x1 - xm1) * 0.5f;
                const float v = x0 - x1;
                const float s = c + v;
                const float a = s + v + (x2 - x0) * 0.5f;
                const float b = s + a;
                sum[j] += gain * (((a * t - b) * t + c) * t + x0);
            }
        }
        else
        {
            for (int j = 0; j < numSamples; ++j)
            {
                const std::uint64_t base = first + static_cast<std::uint64_t> (j);
                const float x2 = data[base & mask], x1 = data[(base + 1) & mask];
                const float x0 = data[(base + 2) & mask], xm1 = data[(base + 3) & mask];
                const float c = (x1 - xm1) * 0.5f;
                const float v = x0 - x1;
                const float s = c + v;
                const float a = s + v + (x2 - x0) * 0.5f;
                const float b = s + a;
                sum[j] += gain * (((a * t - b) * t + c) * t + x0);
            }
        }
    }
}

} // namespace vantrel
