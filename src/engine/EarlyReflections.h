#pragma once

#include "DelayLine.h"
#include "OnePoleSmoother.h"
#include "WideVectors.h"

#include <cstdint>

namespace vantrel
{

// Fourteen discrete echoes per side, each side reading only its own ring; the spacing grows
// with the room and glides so a size change bends the echoes instead of clicking.
class EarlyReflections
{
public:
    static constexpr int numTaps = 14;

    void prepare (double sampleRate);
    void reset() noexcept;

    // Room size 0..1 spaces the taps by 0.5..1.5 times their table times.
    void setSpace (float space) noexcept;

    void process (float inLeft, float inRight, float& outLeft, float& outRight) noexcept
    {
        const float s = size.next();
        left.write (inLeft);
        right.write (inRight);

        const float samplesPerMs = s * 0.001f * sampleRate;
        float sumLeft = 0.0f, sumRight = 0.0f;
        for (int i = 0; i < numTaps; ++i)
        {
            sumLeft += leftTaps[i].gain * left.read (leftTaps[i].ms * samplesPerMs);
            sumRight += rightTaps[i].gain * right.read (rightTaps[i].ms * samplesPerMs);
        }
        outLeft = outputScale * sumLeft;
        outRight = outputScale * sumRight;
    }

    // The same result for a run of samples, several times faster: each tap reads a contiguous
    // stretch of the ring, with fixed weights while the room size holds still.
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept;

    // What process does to the room size over a run, for a run the caller knows to be silent
    // through rings that are silent: the rings stay as they are.
    void passSilence (int numSamples) noexcept;

    DelayLine left;
    DelayLine right;
    OnePoleSmoother size;
    float sampleRate = 48000.0f;

    // Picks the wide path where available; tests switch it off to compare with the portable one.
    bool useWideVectors = wideVectorsSupported();

    struct Tap
    {
        float ms;    // at size 1
        float gain;
    };

private:

    static constexpr float ringSeconds = 0.2f;     // longest tap (112.61 ms) at size 1.5 is 169 ms
    static constexpr float sizeSmoothingSeconds = 0.1f;
    static constexpr float outputScale = 0.22f;
    static constexpr int maxChunk = 64;

    void processChunk (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept;

    int chunkLimit = 1;  // longest run whose writes no read of the same run can see

    // Alternating signs and a falling level; the right side is slightly later so the sides decorrelate.
    static constexpr Tap leftTaps[numTaps] = {
        { 11.31f, 0.85f }, { 17.93f, -0.72f }, { 23.39f, 0.62f }, { 29.71f, -0.53f }, { 37.97f, 0.45f },
        { 43.51f, -0.38f }, { 53.33f, 0.32f }, { 61.47f, -0.27f }, { 69.83f, 0.22f }, { 77.57f, -0.18f },
        { 85.31f, 0.15f }, { 93.47f, -0.12f }, { 101.11f, 0.10f }, { 109.73f, -0.08f },
    };
    static constexpr Tap rightTaps[numTaps] = {
        { 12.53f, 0.83f }, { 19.07f, -0.70f }, { 25.19f, 0.60f }, { 31.37f, -0.51f }, { 39.41f, 0.44f },
        { 46.17f, -0.37f }, { 55.63f, 0.31f }, { 63.89f, -0.26f }, { 72.19f, 0.21f }, { 79.93f, -0.18f },
        { 88.01f, 0.14f }, { 96.13f, -0.12f }, { 104.27f, 0.09f }, { 112.61f, -0.08f },
    };
};

} // namespace vantrel
