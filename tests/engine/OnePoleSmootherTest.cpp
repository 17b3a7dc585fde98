/*
 * Checks a one-pole smoother whose public current value moves toward target by the fraction
 * coefficient on each next() call. setTimeConstant and coefficientFor derive that fraction from a
 * time in seconds and a sample rate. The tests cover the step response, the default state, snap,
 * the formula itself and the handling of unusable times or rates.
 */
#include "engine/OnePoleSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace vantrel;

// One case: a time constant in seconds and the sample rate it applies at.
struct TimeConstant
{
    float seconds;
    float rate;
    friend void PrintTo (const TimeConstant& t, std::ostream* os) { *os << t.seconds << " s at " << t.rate << " Hz"; }
};

class SmootherTimeConstants : public testing::TestWithParam<TimeConstant> {};

// After round(seconds × rate) steps toward 1 from 0, the value must be 1 − e⁻¹, about 0.632, and
// after three times as many steps 1 − e⁻³, about 0.950. For 0.01 s at 48 kHz, n is 480: the loop
// makes 479 calls and the checked call is the 480th.
TEST_P (SmootherTimeConstants, coverSixtyThreePercentOfAStepInOneTimeConstant)
{
    const auto [seconds, rate] = GetParam();
    OnePoleSmoother s;
    s.setTimeConstant (seconds, rate);
    s.target = 1.0f;
    const int n = static_cast<int> (std::lround (seconds * rate));
    for (int i = 0; i < n - 1; ++i)
        s.next();
    EXPECT_NEAR (s.next(), 1.0f - std::exp (-1.0f), 1e-3f);
    for (int i = 0; i < 2 * n; ++i)
        s.next();
    EXPECT_NEAR (s.current, 1.0f - std::exp (-3.0f), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P (OnePoleSmoother, SmootherTimeConstants,
                          testing::Values (TimeConstant { 0.01f, 48000 }, TimeConstant { 0.03f, 44100 },
                                           TimeConstant { 0.05f, 96000 }, TimeConstant { 0.1f, 192000 }));

// A default smoother has coefficient 1, so its first next() already lands on the target.
TEST (OnePoleSmoother, constructsAsAnInstantSmootherAtZero)
{
    OnePoleSmoother s;
    EXPECT_EQ (s.coefficient, 1.0f);
    EXPECT_EQ (s.current, 0.0f);
    s.target = 0.7f;
    EXPECT_EQ (s.next(), 0.7f);
}

// snap puts current on target at once, and the following next() stays there.
TEST (OnePoleSmoother, snapJumpsToTheTarget)
{
    OnePoleSmoother s;
    s.setTimeConstant (0.1f, 48000);
    s.target = -3.0f;
    s.next();
    s.snap();
    EXPECT_EQ (s.current, -3.0f);
    EXPECT_EQ (s.next(), -3.0f);
}

TEST (OnePoleSmoother, coefficientFollowsTheExponentialFormula)
{
    // 0.05 s at 48 kHz is 2400 samples, so each step covers 1 − e^(−1/2400) of the remaining
    // distance.
    EXPECT_FLOAT_EQ (OnePoleSmoother::coefficientFor (0.05f, 48000), 1.0f - std::exp (-1.0f / 2400.0f));
    EXPECT_FLOAT_EQ (OnePoleSmoother::coefficientFor (1.0f, 1.0f), 1.0f - std::exp (-1.0f));
}

// A zero, negative or NaN time, or a NaN rate, yields 1, so the value jumps to the target; an
// infinite time yields 0, so the value stays where it is.
TEST (OnePoleSmoother, unusableTimesJumpInsteadOfDivergingOrTurningNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float seconds : { 0.0f, -0.1f, nan })
    {
        const float c = OnePoleSmoother::coefficientFor (seconds, 48000);
        EXPECT_EQ (c, 1.0f) << seconds;
    }
    EXPECT_EQ (OnePoleSmoother::coefficientFor (0.1f, nan), 1.0f);
    EXPECT_EQ (OnePoleSmoother::coefficientFor (std::numeric_limits<float>::infinity(), 48000), 0.0f);
}
