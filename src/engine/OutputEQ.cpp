/*
 * Designs the biquads of a twelve-band equaliser and estimates a make-up gain for it. prepare and
 * setBands design each band's coefficients, copy them into its two filters and rebuild the list of
 * bands that process runs. updateMakeupGain measures each band's response at the probe
 * frequencies, caching it until the band or the rate changes. It then sets a target that offsets
 * half of the average power change, which process glides toward at makeupCoefficient.
 */
#include "OutputEQ.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace vantrel
{
namespace
{
// A change of type, channel or enabled clears the band's filter state in setBands; any other edit
// keeps the state and continues on the new coefficients.
bool changesRouting (const EQBandSettings& a, const EQBandSettings& b) noexcept
{
    return a.type != b.type || a.channel != b.channel || a.enabled != b.enabled;
}

// b0 = 1, b1 = a1, b2 = a2 and zero state: y = x exactly, and the state stays zero.
bool atRestAsIdentity (const BiquadCoefficients& c, const Biquad& f) noexcept
{
    return c.b0 == 1.0f && c.b1 == c.a1 && c.b2 == c.a2 && f.z1 == 0.0f && f.z2 == 0.0f;
}

bool isStereo (int channel) noexcept
{
    // Values outside mid..rightOnly count as stereo, matching the default case of process, which
    // filters both channels.
    return channel < OutputEQ::mid || channel > OutputEQ::rightOnly;
}
} // namespace

void OutputEQ::enableAutoGain() noexcept
{
    autoGain = true;
    updateMakeupGain();
}

void OutputEQ::prepare (double newSampleRate) noexcept
{
    sampleRate = static_cast<float> (newSampleRate);
    // Per-sample keep factor for a 50 ms glide of makeupCurrent; at 48 kHz it is e^(-1/2400).
    makeupCoefficient = std::exp (-1.0f / (0.05f * sampleRate));
    for (int k = 0; k < numBands; ++k)
    {
        bandCoefficients[k] = designBiquad (bands[k], sampleRate);
        probeLevelsStale[k] = true;
        // Unchanged bands would otherwise keep running on coefficients designed for the old rate.
        for (auto& f : filters[k])
            f.coefficients = bandCoefficients[k];
    }
    updateMakeupGain();
    // The make-up gain starts at its target, with no glide, and reset rebuilds the running list.
    makeupCurrent = makeupTarget;
    reset();
}

void OutputEQ::setBands (const Bands& newBands) noexcept
{
    bool redesigned = false;
    for (int k = 0; k < numBands; ++k)
    {
        // Unchanged bands keep their state, coefficients and cached probe levels.
        if (newBands[k] == bands[k])
            continue;

        const bool clear = changesRouting (newBands[k], bands[k]);
        bands[k] = newBands[k];
        bandCoefficients[k] = designBiquad (bands[k], sampleRate);
        probeLevelsStale[k] = true;
        for (auto& f : filters[k])
        {
            if (clear)
                f.reset();
            f.coefficients = bandCoefficients[k];
        }
        redesigned = true;
    }

    if (redesigned)
        updateMakeupGain();
    // Runs even when nothing was redesigned: the identity test reads filter state, which changes
    // as the filters run.
    updateRunning();
}

void OutputEQ::reset() noexcept
{
    for (auto& band : filters)
        for (auto& f : band)
            f.reset();
    updateRunning();
}

void OutputEQ::updateRunning() noexcept
{
    numRunning = 0;
    for (int k = 0; k < numBands; ++k)
    {
        const auto& f = filters[k];
        const bool identity = atRestAsIdentity (f[0].coefficients, f[0]) && atRestAsIdentity (f[1].coefficients, f[1]);
        if (bands[k].enabled && ! identity)
            running[static_cast<std::size_t> (numRunning++)] = k;
    }
}

void OutputEQ::updateMakeupGain() noexcept
{
    if (! autoGain)
    {
        makeupTarget = 1.0f;
        return;
    }

    updateProbes();
    for (int k = 0; k < numBands; ++k)
    {
        // A disabled band is skipped and left stale; enabling it changes its settings, which marks
        // it stale anyway.
        if (! bands[k].enabled || ! probeLevelsStale[k])
            continue;
        const auto& c = bandCoefficients[k];
        for (int i = 0; i < numProbes; ++i)
        {
            const auto z1 = probeDelay1[static_cast<std::size_t> (i)], z2 = probeDelay2[static_cast<std::size_t> (i)];
            const auto h = (static_cast<double> (c.b0) + static_cast<double> (c.b1) * z1 + static_cast<double> (c.b2) * z2)
                         / (1.0 + static_cast<double> (c.a1) * z1 + static_cast<double> (c.a2) * z2);
            // The magnitude is rounded through float and floored at 1e-6 (-120 dB), so the
            // logarithm stays finite.
            const double m = std::max (static_cast<double> (static_cast<float> (std::abs (h))), 0.000001);
            // A band on one channel or on mid or side changes only half of the stereo power.
            probeLevelsDb[k][static_cast<std::size_t> (i)] = isStereo (bands[k].channel) ? 20.0 * std::log10 (m)
                                                                                        : 10.0 * std::log10 ((m * m + 1.0) * 0.5);
        }
        probeLevelsStale[k] = false;
    }

    double powerSum = 0.0;
    for (int i = 0; i < numProbes; ++i)
    {
        double sumDb = 0.0;
        for (int k = 0; k < numBands; ++k)
            if (bands[k].enabled)
                sumDb += probeLevelsDb[k][static_cast<std::size_t> (i)];
        // Enabled bands are in series, so their dB levels add at each probe; the sum is then
        // turned into power.
        powerSum += std::pow (10.0, sumDb / 10.0);
    }

    const double mean = powerSum / numProbes;
    // Half the mean power change in dB, inverted: a mean power of 4 (+6.02 dB) gives -3.01 dB, a
    // gain of 0.707.
    const double gainDb = std::clamp (-5.0 * std::log10 (std::max (mean, 1e-12)), -12.0, 12.0);
    makeupTarget = static_cast<float> (std::pow (10.0, gainDb / 20.0));
}

// Probe points from just above 30 Hz to just below min(0.45 of the rate, 18 kHz), evenly spaced
// in log frequency, as delays e^-jw and e^-2jw.
void OutputEQ::updateProbes() noexcept
{
    // probeRate starts at 0, so the first call always computes the probes.
    if (probeRate == sampleRate)
        return;
    probeRate = sampleRate;
    const float maxHz = std::min (0.45f * sampleRate, 18000.0f);
    const float ratio = maxHz / 30.0f;
    for (int i = 0; i < numProbes; ++i)
    {
        const float hz = 30.0f * std::pow (ratio, (static_cast<float> (i) + 0.5f) / static_cast<float> (numProbes));
        const double w = 2.0 * std::numbers::pi * static_cast<double> (hz) / static_cast<double> (sampleRate);
        probeDelay1[static_cast<std::size_t> (i)] = std::polar (1.0, -w);
        probeDelay2[static_cast<std::size_t> (i)] = std::polar (1.0, -2.0 * w);
    }
    probeLevelsStale.fill (true);
}

} // namespace vantrel
