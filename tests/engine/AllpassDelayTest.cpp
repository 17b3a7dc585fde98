/*
 * Feeds a unit impulse through one AllpassDelay stage and checks the output sample by sample
 * against the closed form of an allpass with a delay loop. The checks cover the coefficient it
 * starts with, the loop length, unit energy, the pure-delay case at coefficient zero, and a stage
 * that was never prepared.
 */
#include "engine/AllpassDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vantrel;

namespace
{
// Prepares the line with 48000 and 0.05, then sets the coefficient. It reads every sample at the
// same delay argument, feeding 1 at n = 0 and 0 after.
std::vector<float> impulseResponse (float coefficient, float delay, int length)
{
    AllpassDelay allpass;
    allpass.line.prepare (48000, 0.05f);
    allpass.coefficient = coefficient;
    std::vector<float> out;
    for (int n = 0; n < length; ++n)
        out.push_back (allpass.process (n == 0 ? 1.0f : 0.0f, delay));
    return out;
}
} // namespace

TEST (AllpassDelay, constructsWithCoefficient06)
{
    EXPECT_EQ (AllpassDelay {}.coefficient, 0.6f);
}

// With g = 0.6 the first output is -g. After that, 1 - g² = 0.64, then each sample is g times the
// one before: 0.64 · 0.6 = 0.384.
TEST (AllpassDelay, zeroDelayImpulseResponseDecaysGeometrically)
{
    const auto h = impulseResponse (0.6f, 0.0f, 8);
    const float expected[] = { -0.6f, 0.64f, 0.384f, 0.2304f, 0.13824f, 0.082944f };
    for (int n = 0; n < 6; ++n)
        EXPECT_NEAR (h[n], expected[n], 1e-6f) << n;
}

TEST (AllpassDelay, integerDelayLoopsInOneMoreSample)
{
    // -g at once, then (1 - g^2) g^(k-1) every D + 1 samples.
    const float g = 0.5f;
    // A read length of D = 10 gives echoes at n = 11, 22 and 33. The first is (1 - 0.25) · 0.5⁰ =
    // 0.75, and zeros lie in between.
    const int loop = 10 + 1;
    const auto h = impulseResponse (g, 10.0f, 4 * loop);
    for (int n = 0; n < 4 * loop; ++n)
    {
        float expected = 0.0f;
        if (n == 0)
            expected = -g;
        else if (n % loop == 0)
            expected = (1.0f - g * g) * std::pow (g, static_cast<float> (n / loop - 1));
        EXPECT_NEAR (h[n], expected, 1e-6f) << n;
    }
}

// An allpass keeps the impulse's energy of 1. The 1e-5 tolerance also covers the tail left past
// 4000 samples.
TEST (AllpassDelay, passesAllTheEnergyOfAnImpulse)
{
    for (float g : { 0.0f, 0.3f, 0.65f, -0.5f })
    {
        const auto h = impulseResponse (g, 37.0f, 4000);
        double energy = 0.0;
        for (float s : h)
            energy += static_cast<double> (s) * s;
        EXPECT_NEAR (energy, 1.0, 1e-5) << g;
    }
}

// With g = 0 the stage only delays. A read length of 5 puts the impulse at n = 6, as in the loop
// test.
TEST (AllpassDelay, zeroCoefficientIsAPureDelayOfTheReadLength)
{
    const auto h = impulseResponse (0.0f, 5.0f, 10);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ (h[n], n == 6 ? 1.0f : 0.0f) << n;
}

// An unprepared stage gives -g times its input at once and carries nothing to the next sample.
TEST (AllpassDelay, unpreparedStageHasNoMemoryAndDoesNotCrash)
{
    AllpassDelay allpass;
    EXPECT_EQ (allpass.process (1.0f, 3.0f), -0.6f);
    EXPECT_EQ (allpass.process (0.0f, 3.0f), 0.0f);
}
