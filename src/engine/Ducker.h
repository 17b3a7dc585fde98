#pragma once

#include "OnePoleSmoother.h"

#include <cmath>

namespace vantrel
{

// Lowers the wet signal while the key is loud: a peak follower with attack and release, and a
// soft knee of adjustable steepness around the threshold.
class Ducker
{
public:
    static constexpr int numModes = 6;  // Soft, Medium, Hard, Adaptive, Pump, Ext. Sidechain

    void prepare (double sampleRate);
    void reset() noexcept { envelope = slowEnvelope = 0.0f; }

    // Per block. Times, threshold and steepness jump; the depth glides over 50 ms.
    void setParameters (int mode, float thresholdDb, float attackScale, float releaseScale, float amount,
                        float syncReleaseMs) noexcept;

    // Per sample: the gain for the wet signal.
    float process (float keyLeft, float keyRight) noexcept
    {
        const float r = follow (keyLeft, keyRight);
        const float a = amount.next();
        float gain = 1.0f - a * r / (r + 1.0f);
        if (square)
            gain *= gain;
        return gain;
    }

    // The gains for a run of key samples, as process gives them one by one.
    void process (const float* keyLeft, const float* keyRight, float* gains, int numSamples) noexcept;

    // With no depth, at rest, the gain is exactly 1 (r is finite) and only the envelope moves.
    bool restsWithoutDepth() const noexcept { return amount.current == 0.0f && amount.target == 0.0f; }

    int mode = 1;
    OnePoleSmoother amount;
    float envelope = 0.0f;
    float slowEnvelope = 0.0f;
    float attackCoefficient = 1.0f;
    float releaseCoefficient = 0.01f;
    float fastReleaseCoefficient = 0.01f;
    float slowReleaseCoefficient = 0.01f;
    float slowCoefficient = 0.001f;
    int order = 2;
    bool square = false;
    float thresholdLinear = 0.1f;
    float inverseThreshold = 10.0f;
    float sampleRate = 48000.0f;

    // Follows the key; returns the envelope over the threshold, raised to the knee's order.
    float follow (float keyLeft, float keyRight) noexcept
    {
        const float absLeft = std::fabs (keyLeft), absRight = std::fabs (keyRight);
        float level = absLeft > absRight ? absLeft : absRight;
        level = level > 0.0f ? level : 0.0f;                       // NaN reads as silence
        level = level < maxKeyLevel ? level : maxKeyLevel;         // keeps r below overflow

        float release = releaseCoefficient;
        if (mode == adaptiveMode)
        {
            slowEnvelope += (level - slowEnvelope) * slowCoefficient;
            if (! (slowEnvelope >= envelopeFloor))
                slowEnvelope = 0.0f;
            release = fastReleaseCoefficient
                    + (slowReleaseCoefficient - fastReleaseCoefficient) * slowEnvelope / (slowEnvelope + thresholdLinear);
        }

        envelope += (level - envelope) * (level > envelope ? attackCoefficient : release);
        if (! (envelope >= envelopeFloor))  // also catches a NaN
            envelope = 0.0f;

        float r = envelope * inverseThreshold;
        if (order >= 2)
            r *= r;
        if (order >= 4)
            r *= r;
        return r;
    }

private:

    static constexpr int adaptiveMode = 3;
    static constexpr int pumpMode = 4;
    static constexpr float envelopeFloor = 1.0e-15f;  // ends the decay before it turns denormal
    // +60 dBFS: with the -120 dB threshold floor and order 4, r stays below 1e36, so no inf/inf.
    static constexpr float maxKeyLevel = 1000.0f;

    float timeCoefficient (float ms) const noexcept;
};

} // namespace vantrel
