/*
 * Sample-level helpers for audio tests. One fills a channel with reproducible noise from a seed to
 * drive a processor. The others measure buffers over the half-open sample range from start to end,
 * so a caller can pick a window such as the tail after the input stops.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <random>

namespace vantrel::test
{

// White noise from a fixed seed, so every run hears the same signal.
inline void fillNoise (juce::AudioBuffer<float>& buffer, int channel, float amplitude, unsigned seed)
{
    // The same seed always gives the same engine sequence, so each buffer filled with it is the
    // same from run to run.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-amplitude, amplitude);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (channel, i, uniform (random));
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

// Returns a raw sum of squares with no division by length, so only windows of equal length can be
// compared.
inline double energy (const float* samples, int start, int end)
{
    double sum = 0;
    for (int i = start; i < end; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    return sum;
}

// Both buffers must hold at least `channels` channels and `end` samples; nothing here checks
// sizes.
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels, int start, int end)
{
    float largest = 0;
    for (int c = 0; c < channels; ++c)
        for (int i = start; i < end; ++i)
            largest = std::max (largest, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return largest;
}

// First sample whose magnitude exceeds `threshold`, or -1.
inline int onset (const float* samples, int length, float threshold)
{
    for (int i = 0; i < length; ++i)
        if (std::abs (samples[i]) > threshold)
            return i;
    return -1;
}

} // namespace vantrel::test
