#include "ReverbEnginePair.h"

#include "BiquadDesign.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel
{
namespace
{
constexpr int maxScratchSamples = 8192;    // longer blocks run the tail in chunks anyway
constexpr float quietLevel = 1.0e-5f;      // -100 dBFS: a tail below this may end
constexpr float quietWindowSeconds = 0.01f;
constexpr float closingFadeSeconds = 0.005f;
constexpr float minTailSeconds = 0.5f;
constexpr float maxTailSeconds = 60.0f;
constexpr int notchDecayBand = 3;
// The rings a hand-off swaps out are silent again this long after it, ready for the next one.
constexpr float spareClearingSeconds = 0.05f;

float peakOf (const float* left, const float* right, int numSamples) noexcept
{
    float peak = 0.0f;
    for (int j = 0; j < numSamples; ++j)
        peak = std::max (peak, std::max (std::fabs (left[j]), std::fabs (right[j])));
    return peak;
}
} // namespace

void ReverbEnginePair::prepare (double newSampleRate, int maxBlockSize)
{
    for (auto& engine : engines)
        engine.prepare (newSampleRate);

    active = 0;
    tailSamplesLeft = 0;
    hasPrevious = false;
    tailRunning = false;
    fadeSamplesLeft = 0;
    quietPeak = 0.0f;
    quietSamples = 0;

    if (! engines[0].isPrepared())
    {
        scratchLeft.clear();
        scratchRight.clear();
        return;
    }

    sampleRate = static_cast<float> (newSampleRate);
    const auto length = static_cast<std::size_t> (std::clamp (maxBlockSize, 1, maxScratchSamples));
    scratchLeft.assign (length, 0.0f);
    scratchRight.assign (length, 0.0f);
    fadeLength = std::max (1, static_cast<int> (closingFadeSeconds * sampleRate));
    quietWindow = std::max (1, static_cast<int> (quietWindowSeconds * sampleRate));

    spareRings.clear();
    std::size_t floats = 0;
    engines[0].forEachRing ([this, &floats] (DelayLine& ring) {
        spareRings.emplace_back (ring.buffer.size(), 0.0f);
        floats += ring.buffer.size();
    });
    spareRing = spareRings.size();
    spareOffset = 0;
    clearPerSample = floats / static_cast<std::size_t> (std::max (1.0f, spareClearingSeconds * sampleRate)) + 1;
    ringsSilent = { true, true };
}

bool ReverbEnginePair::needsTailHandOff (const ReverbParameters& previous, const ReverbParameters& next) noexcept
{
    if (next.algorithm != previous.algorithm)
        return true;
    if (std::abs (next.space - previous.space) > 0.08f)
        return true;
    if (std::abs (next.preDelayMs - previous.preDelayMs) > 25.0f)
        return true;
    const float ratio = next.decayScale / std::max (previous.decayScale, 0.01f);
    if (ratio > 1.6f || ratio < 0.625f)
        return true;
    return std::abs (next.distance - previous.distance) > 0.3f;
}

void ReverbEnginePair::setParameters (const ReverbParameters& p, bool allowTailHandOff) noexcept
{
    if (scratchLeft.empty())
        return;  // never prepared

    if (allowTailHandOff && hasPrevious && needsTailHandOff (previous, p))
    {
        handOff (p);
    }
    else
    {
        engines[active].setParameters (p);
        if (tailRunning)
            engines[1 - active].setOutputLevels (p);
    }

    previous = p;
    hasPrevious = true;
}

void ReverbEnginePair::handOff (const ReverbParameters& next) noexcept
{
    auto& old = engines[active];
    auto& fresh = engines[1 - active];

    // The old room rings out unfrozen, so a held tail fades with its fade-out time; its mix
    // levels follow the current settings, like everything else that reaches the output.
    ReverbParameters ringOut = previous;
    ringOut.freeze = false;
    ringOut.wetGain = next.wetGain;
    ringOut.outputGain = next.outputGain;
    ringOut.bypass = next.bypass;
    old.setParameters (ringOut);

    if (! ringsSilent[static_cast<std::size_t> (1 - active)])
    {
        // Hand-offs closer together than the clearing finish it here, never costing more than
        // clearing the voice itself.
        clearSpareRings (std::numeric_limits<std::size_t>::max());
        std::size_t k = 0;
        fresh.forEachRing ([this, &k] (DelayLine& ring) { ring.buffer.swap (spareRings[k++]); });
        spareRing = 0;
        spareOffset = 0;
    }
    fresh.resetAllButRings();
    fresh.copySmoothedGainsFrom (old);
    fresh.setParameters (next);
    fresh.snapSmoothers();
    // The tank sizes its loop gains and decay bands for the size in use: now the snapped one.
    fresh.setParameters (next);

    tailSamplesLeft = tailLengthSamples (previous);
    active = 1 - active;
    tailRunning = true;
    fadeSamplesLeft = 0;
    quietPeak = 0.0f;
    quietSamples = 0;
}

int ReverbEnginePair::tailLengthSamples (const ReverbParameters& raw) const noexcept
{
    const ReverbParameters old = withinRanges (raw);

    // The most lengthening decay band stretches the decay where it acts.
    float stretch = 1.0f;
    for (const auto& band : old.decayBands)
        if (band.enabled && band.type != notchDecayBand && band.decayPercent * 0.01f > stretch)
            stretch = std::min (band.decayPercent * 0.01f, 2.0f);

    // 1.5 decay times is 90 dB down; plus the pre-delay and the longest early echo.
    float seconds = 1.5f * decayTimeSeconds (old.space, old.decayScale) * stretch + (0.001f * old.preDelayMs + 0.3f);
    // A held tail keeps its level for about one fade-out time before it starts to decay.
    if (old.freeze)
        seconds += old.freezeFadeOutSeconds;
    seconds = std::clamp (seconds, minTailSeconds, maxTailSeconds);
    return static_cast<int> (seconds * sampleRate);
}

void ReverbEnginePair::process (float* left, float* right, int numSamples, const float* keyLeft,
                                const float* keyRight) noexcept
{
    if (scratchLeft.empty() || left == nullptr || right == nullptr || numSamples <= 0)
        return;  // never prepared: the audio passes unchanged

    engines[active].process (left, right, numSamples, keyLeft, keyRight);
    ringsSilent[static_cast<std::size_t> (active)] = false;
    if (tailRunning)
    {
        processTail (left, right, numSamples);
        ringsSilent[static_cast<std::size_t> (1 - active)] = false;
    }
    clearSpareRings (clearPerSample * static_cast<std::size_t> (numSamples));
}

void ReverbEnginePair::clearSpareRings (std::size_t floats) noexcept
{
    while (spareRing < spareRings.size() && floats > 0)
    {
        auto& ring = spareRings[spareRing];
        const std::size_t n = std::min (floats, ring.size() - spareOffset);
        std::fill_n (ring.data() + spareOffset, n, 0.0f);
        floats -= n;
        spareOffset += n;
        if (spareOffset == ring.size())
        {
            ++spareRing;
            spareOffset = 0;
        }
    }
}

void ReverbEnginePair::processTail (float* left, float* right, int numSamples) noexcept
{
    auto& tail = engines[1 - active];
    const int chunk = static_cast<int> (scratchLeft.size());
    float* tailLeft = scratchLeft.data();
    float* tailRight = scratchRight.data();
    const float fadeStep = 1.0f / static_cast<float> (fadeLength);

    for (int offset = 0; offset < numSamples && tailRunning; offset += chunk)
    {
        const int m = std::min (chunk, numSamples - offset);
        std::fill_n (tailLeft, m, 0.0f);
        std::fill_n (tailRight, m, 0.0f);
        tail.process (tailLeft, tailRight, m, nullptr, nullptr);

        // Past its planned length the tail goes on while still audible, then closes with a short
        // fade instead of a step.
        if (tailSamplesLeft < 1 && fadeSamplesLeft == 0)
        {
            quietPeak = std::max (quietPeak, peakOf (tailLeft, tailRight, m));
            quietSamples += m;
            if (quietSamples >= quietWindow)
            {
                if (! (quietPeak >= quietLevel))  // a NaN tail ends too
                    fadeSamplesLeft = fadeLength;
                quietPeak = 0.0f;
                quietSamples = 0;
            }
        }

        if (fadeSamplesLeft > 0)
        {
            for (int j = 0; j < m; ++j)
            {
                const float g = static_cast<float> (fadeSamplesLeft) * fadeStep;
                tailLeft[j] *= g;
                tailRight[j] *= g;
                fadeSamplesLeft -= fadeSamplesLeft > 0 ? 1 : 0;
            }
            tailRunning = fadeSamplesLeft > 0;
        }

        for (int j = 0; j < m; ++j)
        {
            left[offset + j] += tailLeft[j];
            right[offset + j] += tailRight[j];
        }
        tailSamplesLeft = std::max (tailSamplesLeft - m, 0);
    }
}

} // namespace vantrel
