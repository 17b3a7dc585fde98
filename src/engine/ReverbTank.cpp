#include "ReverbTank.h"

#include "BiquadDesign.h"
#include "ReverbTankKernel.h"
#include "WideVectors.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
constexpr int numLines = ReverbTank::numLines;
using LineArray = ReverbTank::LineArray;

// Line times in milliseconds at size 1, spread over about a decade so the echoes never line up.
constexpr std::array<LineArray, ReverbTank::numStyles> lineTimesMs { {
    { 19.7f, 24.7f, 31.1f, 38.3f, 46.1f, 55.3f, 65.9f, 77.9f, 91.1f, 105.1f, 120.7f, 137.3f, 155.9f, 176.3f, 198.7f, 223.1f },  // Modern
    { 17.3f, 22.1f, 27.7f, 34.9f, 43.1f, 52.7f, 63.7f, 76.1f, 89.9f, 105.1f, 121.7f, 139.9f, 159.7f, 181.1f, 204.1f, 229.3f },  // Vintage
    { 8.3f, 10.7f, 13.3f, 16.1f, 19.3f, 22.9f, 26.9f, 31.1f, 35.9f, 40.9f, 46.3f, 52.1f, 58.3f, 64.9f, 71.9f, 79.3f },          // Plate
} };

// Per-line allpass delays in milliseconds, the same for every style.
constexpr LineArray allpassMs { 3.7f, 4.3f, 5.1f, 5.8f, 6.7f, 7.1f, 7.9f, 8.6f, 4.7f, 5.4f, 6.1f, 7.4f, 8.1f, 9.2f, 9.9f, 10.7f };

struct StyleConstants
{
    float allpassCoefficient;
    float modulationDepth;  // in units of 0.25 ms
    float lfoRateHz;
    float dampingScale;
};

constexpr std::array<StyleConstants, ReverbTank::numStyles> styles { {
    { 0.48f, 0.40f, 0.55f, 1.00f },  // Modern
    { 0.55f, 0.70f, 0.90f, 0.60f },  // Vintage: darker, more wobble
    { 0.62f, 0.10f, 0.38f, 0.82f },  // Plate: dense, nearly static
} };

constexpr float smallestSize = 0.32f;
constexpr float largestSize = 1.6f;

// Each ring holds its line's longest delay in any style at the largest size, plus the deepest
// modulation and a block the tank runs at once: rings no longer than their lines stay in cache
// and clear sooner.
float lineRingSeconds (int line, float sampleRate) noexcept
{
    float longestMs = 0.0f, deepestMs = 0.0f;
    for (const auto& times : lineTimesMs)
        longestMs = std::max (longestMs, times[static_cast<std::size_t> (line)]);
    for (const auto& style : styles)
        deepestMs = std::max (deepestMs, style.modulationDepth * 0.25f);
    return (longestMs * largestSize + deepestMs) * 0.001f + static_cast<float> (ReverbTank::maxBlock + 16) / sampleRate;
}
constexpr float allpassRingSeconds = 0.012f;

// Damping spread: line i sits at ((-5 i) mod 16) / 15 between the darkest and brightest corner.
constexpr float dampingSpread (int line) noexcept
{
    return static_cast<float> (((-5 * line) % numLines + numLines) % numLines) / 15.0f;
}

constexpr int decayBandShape (int type) noexcept
{
    switch (type)
    {
        case 1: return 1;  // Low Shelf
        case 2: return 2;  // High Shelf
        case 3: return 5;  // Notch
        default: return 0; // Bell, also for types that do not exist
    }
}

constexpr bool isNotch (int type) noexcept { return type == 3; }

} // namespace

bool ReverbTank::wideVectorsAvailable() noexcept
{
    return wideVectorsSupported();
}

void ReverbTank::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);

    // One cache line apart, lines and allpasses half a line from each other.
    for (int i = 0; i < numLines; ++i)
        lines[i].prepare (newSampleRate, lineRingSeconds (i, sampleRate), 16 * i);

    damping.sampleRate = sampleRate;

    const float allpassCoefficient = styles[static_cast<std::size_t> (algorithm)].allpassCoefficient;
    for (int i = 0; i < numLines; ++i)
    {
        lineAllpasses[i].line.prepare (newSampleRate, allpassRingSeconds, 16 * i + 8);
        lineAllpasses[i].coefficient = allpassCoefficient;
        allpassDelays[i] = allpassMs[i] * 0.001f * sampleRate;
        allpassWhole[i] = static_cast<std::int32_t> (allpassDelays[i]);
        allpassFraction[i] = allpassDelays[i] - static_cast<float> (allpassWhole[i]);
    }

    // Energy of Modern lines at size 1 for a 2 s decay: the loudness the normaliser aims for.
    float energy = 0.0f;
    for (const float ms : lineTimesMs[0])
    {
        const float g = std::pow (10.0f, -3.0f * ms * 0.001f * 0.5f);
        energy += 1.0f / std::max (1.0f - g * g, 0.05f);
    }
    allpassesSlide = std::all_of (allpassWhole.begin(), allpassWhole.end(), [] (std::int32_t w) { return w >= 1; });
    referenceEnergy = energy / static_cast<float> (numLines);

    outputNorm.setTimeConstant (0.05f, sampleRate);
    lfo.sampleRate = sampleRate;
    outputNorm.current = outputNorm.target = 3.5f;

    lfo.resetPhases();
    lfo.setRate (lfo.rate);

    size.setTimeConstant (0.25f, sampleRate);
    depth.setTimeConstant (0.1f, sampleRate);

    freezeCurrent = 0.0;
    freezeTarget = 0.0f;
    freezeInCoefficient = freezeOutCoefficient = 1.0f - std::exp (-1.0f / (0.15f * sampleRate));
    fadeInSeconds = fadeOutSeconds = -1.0f;

    updateLineLengths();
    size.current = size.target = 1.0f;
    bandsDesigned = false;

    // Every cached coefficient depends on the rate.
    dampingDesignedStyle = -1;
    gainsStyle = -1;

    prepared = true;
    reset();
}

void ReverbTank::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
    for (auto& allpass : lineAllpasses)
        allpass.line.clear();
    resetAllButRings();
}

void ReverbTank::resetAllButRings() noexcept
{
    windowsValid = false;

    damping.lowpassState.fill (0.0f);
    damping.lowpass2State.fill (0.0f);
    damping.highpassState.fill (0.0f);

    lfo.resetPhases();

    for (auto& band : bandFilters)
    {
        band.z1.fill (0.0f);
        band.z2.fill (0.0f);
    }
    bandsDesigned = false;  // the next block designs every enabled band afresh
}

void ReverbTank::snapSmoothers() noexcept
{
    size.snap();
    depth.snap();
    outputNorm.snap();
    freezeCurrent = freezeTarget;
}

void ReverbTank::updateLineLengths() noexcept
{
    const auto& times = lineTimesMs[static_cast<std::size_t> (algorithm)];
    for (int i = 0; i < numLines; ++i)
        baseDelays[i] = times[i] * 0.001f * sampleRate;
}

void ReverbTank::updateDamping (float dampingHz) noexcept
{
    // An unusable corner keeps the last filters rather than turning the whole loop into NaN.
    if ((dampingHz == dampingDesignedHz && algorithm == dampingDesignedStyle) || ! (dampingHz > 0.0f && dampingHz < 1.0e6f))
        return;
    dampingDesignedHz = dampingHz;
    dampingDesignedStyle = algorithm;

    const float scale = styles[static_cast<std::size_t> (algorithm)].dampingScale;
    auto coefficient = [this] (float hz) { return 1.0f - std::exp (-6.2831855f * hz / damping.sampleRate); };
    for (int i = 0; i < numLines; ++i)
    {
        const float t = dampingSpread (i);
        const float lowpassHz = (0.9f + 0.2f * t) * dampingHz * scale;
        damping.lowpassCoefficient[i] = coefficient (lowpassHz);
        damping.lowpass2Coefficient[i] = coefficient (std::min (0.45f * sampleRate, 1.65f * lowpassHz));
        damping.highpassCoefficient[i] = coefficient (42.0f + 20.0f * t);
    }
}

void ReverbTank::updateLineGains (float decayTime, float currentSize) noexcept
{
    if (decayTime == gainsDecayTime && currentSize == gainsSize && algorithm == gainsStyle)
        return;
    gainsDecayTime = decayTime;
    gainsSize = currentSize;
    gainsStyle = algorithm;

    // A pass through line i takes sz * delay seconds; 60 dB in T seconds is -3 decades per T.
    float meanEnergy = 0.0f;
    for (int i = 0; i < numLines; ++i)
    {
        lineGains[i] = std::pow (10.0f, -3.0f * currentSize * baseDelays[i] / sampleRate / decayTime);
        meanEnergy += 1.0f / std::max (1.0f - lineGains[i] * lineGains[i], 0.05f);
    }
    meanEnergy /= static_cast<float> (numLines);

    // Longer tails pile up more energy; scale back towards the loudness of a 2 s Modern tail.
    outputNorm.target = std::clamp (3.5f * std::sqrt (referenceEnergy / meanEnergy), 1.225f, 7.0f);
}

void ReverbTank::setParameters (float space, float decayTime, float dampingHz, const DecayBands& bands,
                                const FreezeSettings& freeze, int newAlgorithm) noexcept
{
    // A style that does not exist keeps the last one rather than reading past the tables.
    if (newAlgorithm >= 0 && newAlgorithm < numStyles && newAlgorithm != algorithm)
    {
        algorithm = newAlgorithm;
        updateLineLengths();
        for (auto& allpass : lineAllpasses)
            allpass.coefficient = styles[static_cast<std::size_t> (algorithm)].allpassCoefficient;
        bandsDesigned = false;
    }
    const auto& style = styles[static_cast<std::size_t> (algorithm)];

    // 0.32..1.6; the comparisons also send a NaN to the smallest room instead of into the delays.
    const float wantedSize = smallestSize + (largestSize - smallestSize) * space;
    size.target = wantedSize >= smallestSize ? (wantedSize <= largestSize ? wantedSize : largestSize) : smallestSize;
    updateDamping (dampingHz);
    depth.target = style.modulationDepth * 0.00025f * sampleRate;
    if (lfo.rate != style.lfoRateHz)
        lfo.setRate (style.lfoRateHz);

    freezeTarget = freeze.freeze ? 1.0f : 0.0f;
    if (freeze.fadeInSeconds != fadeInSeconds || freeze.fadeOutSeconds != fadeOutSeconds)
    {
        fadeInSeconds = freeze.fadeInSeconds;
        fadeOutSeconds = freeze.fadeOutSeconds;
        // Comparisons rather than std::max, so a NaN fade counts as the shortest one.
        const float in = fadeInSeconds > 0.01f ? fadeInSeconds : 0.01f;
        const float out = fadeOutSeconds > 0.01f ? fadeOutSeconds : 0.01f;
        freezeInCoefficient = 1.0f - std::exp (-1.0f / (in * sampleRate));
        freezeOutCoefficient = 1.0f - std::exp (-1.0f / (out * sampleRate));
    }
    infiniteHold = freeze.infiniteHold;

    // Written as a comparison so a NaN decay time falls to the floor instead of poisoning the gains.
    const float T = decayTime > 0.05f ? decayTime : 0.05f;
    const float sz = size.current;
    updateLineGains (T, sz);

    const bool changed = ! bandsDesigned || T != designedDecayTime || std::abs (sz - designedSize) > 0.0001f
                      || ! std::equal (bands.begin(), bands.end(), designedBands.begin());
    if (changed)
    {
        updateDecayBandFilters (bands, T, sz);
        designedBands = bands;
        bandsDesigned = true;
        designedDecayTime = T;
        designedSize = sz;
    }
}

void ReverbTank::updateDecayBandFilters (const DecayBands& bands, float decayTime, float currentSize) noexcept
{
    numActiveBands = 0;
    for (int k = 0; k < numBands; ++k)
    {
        const bool wasOn = bandEnabled[k];
        bandEnabled[k] = bands[k].enabled;
        if (bandEnabled[k] && ! wasOn)
        {
            bandFilters[k].z1.fill (0.0f);
            bandFilters[k].z2.fill (0.0f);
        }
        if (bandEnabled[k])
            activeBands[static_cast<std::size_t> (numActiveBands++)] = k;
    }
    if (numActiveBands == 0)
        return;

    // The gain of every band in every line first, then each band's sixteen designs together.
    std::array<LineArray, numBands> gainDb {};
    for (int i = 0; i < numLines; ++i)
    {
        const float lineSeconds = currentSize * baseDelays[i] / sampleRate;
        const float passDb = -60.0f * lineSeconds / decayTime;  // broadband loss of one pass
        const float limit = 54.0f * lineSeconds / decayTime;    // boosts stay below 9/10 of it

        float boostSum = 0.0f;
        for (int n = 0; n < numActiveBands; ++n)
        {
            const int k = activeBands[static_cast<std::size_t> (n)];
            if (isNotch (bands[k].type))
                continue;
            const float m = std::clamp (bands[k].decayPercent * 0.01f, 0.125f, 2.0f);
            gainDb[k][i] = (1.0f / m - 1.0f) * passDb;
            if (gainDb[k][i] > 0.0f)
                boostSum += gainDb[k][i];
        }
        const float boostScale = boostSum > limit ? limit / boostSum : 1.0f;
        for (int n = 0; n < numActiveBands; ++n)
        {
            const int k = activeBands[static_cast<std::size_t> (n)];
            if (gainDb[k][i] > 0.0f)
                gainDb[k][i] *= boostScale;
        }
    }

    for (int n = 0; n < numActiveBands; ++n)
    {
        const int k = activeBands[static_cast<std::size_t> (n)];
        EQBandSettings design;
        design.frequencyHz = bands[k].frequencyHz;
        design.q = bands[k].q;
        design.type = decayBandShape (bands[k].type);
        std::array<BiquadCoefficients, numLines> c;
        designBiquads (design, gainDb[k].data(), numLines, sampleRate, c.data());
        auto& f = bandFilters[k];
        for (int i = 0; i < numLines; ++i)
        {
            f.b0[i] = c[i].b0;
            f.b1[i] = c[i].b1;
            f.b2[i] = c[i].b2;
            f.a1[i] = c[i].a1;
            f.a2[i] = c[i].a2;
        }
        bandDesignCount += numLines;
    }
}

void ReverbTank::process (float inLeft, float inRight, float& outLeft, float& outRight) noexcept
{
    process (&inLeft, &inRight, &outLeft, &outRight, 1);
}

void ReverbTank::process (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                          int numSamples) noexcept
{
    if (! prepared) [[unlikely]]
    {
        std::fill_n (outLeft, std::max (numSamples, 0), 0.0f);
        std::fill_n (outRight, std::max (numSamples, 0), 0.0f);
        return;
    }
    runTankKernel (*this, inLeft, inRight, outLeft, outRight, numSamples);
}

} // namespace vantrel
