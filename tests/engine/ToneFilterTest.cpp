/*
 * Tests a one-pole tone filter with a low-pass, an optional second low-pass stage and a high-pass.
 * Each response case sets the coefficients straight through cornerCoefficient, feeds a settled
 * sine, and compares the measured power gain with the first-order analog curve. Separate checks
 * cover the filter as constructed, DC blocking, reset, and the coefficient formula's use of the
 * filter's own sample rate.
 */
#include "engine/ToneFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

using namespace vantrel;

namespace
{
constexpr float rate = 48000.0f;

// Steady-state gain of a sine after the filter has settled.
double sineGainDb (ToneFilter filter, double hz)
{
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double inPower = 0.0, outPower = 0.0;
    // Takes the filter by value, so each measurement starts from the returned filter's zero state.
    // One second of settling drops the start-up transient. One second of measurement holds a whole
    // number of periods for integer frequencies, for example 500 periods at 500 Hz.
    const int settle = 48000, measure = 48000;
    for (int n = 0; n < settle + measure; ++n)
    {
        const float x = static_cast<float> (std::sin (w * n));
        const float y = filter.process (x);
        if (n >= settle)
        {
            inPower += static_cast<double> (x) * x;
            outPower += static_cast<double> (y) * y;
        }
    }
    // The ratio is taken in power, so half power at a corner reads as -3.01 dB.
    return 10.0 * std::log10 (outPower / inPower);
}

ToneFilter filter (float lowpassHz, float highpassHz, bool twoStage = false)
{
    ToneFilter f;
    f.sampleRate = rate;
    // A zero corner leaves a stage open: a low-pass coefficient of 1 and a high-pass coefficient
    // of 0.
    f.lowpassCoefficient = lowpassHz > 0 ? f.cornerCoefficient (lowpassHz) : 1.0f;
    // The second stage uses the same corner, so two stages at the corner give twice -3.01, which
    // is -6.02 dB.
    f.lowpass2Coefficient = f.lowpassCoefficient;
    f.highpassCoefficient = highpassHz > 0 ? f.cornerCoefficient (highpassHz) : 0.0f;
    f.twoStage = twoStage;
    return f;
}

// First-order analog response, which the one-pole matches well below the Nyquist frequency.
double onePoleDb (double hz, double corner) { return -10.0 * std::log10 (1.0 + (hz / corner) * (hz / corner)); }
} // namespace

struct TonePoint
{
    const char* name;
    float lowpassHz, highpassHz;
    bool twoStage;
    double hz, expectedDb, toleranceDb;
    friend void PrintTo (const TonePoint& p, std::ostream* os) { *os << p.name; }
};

class ToneFilterResponses : public testing::TestWithParam<TonePoint> {};

TEST_P (ToneFilterResponses, matchTheFirstOrderCurve)
{
    const auto& p = GetParam();
    EXPECT_NEAR (sineGainDb (filter (p.lowpassHz, p.highpassHz, p.twoStage), p.hz), p.expectedDb, p.toleranceDb);
}

INSTANTIATE_TEST_SUITE_P (
    ToneFilter, ToneFilterResponses,
    testing::Values (TonePoint { "LowpassCorner", 500, 0, false, 500, -3.01, 0.1 },
                     TonePoint { "LowpassOctaveAbove", 500, 0, false, 1000, onePoleDb (1000, 500), 0.1 },
                     TonePoint { "LowpassPassband", 2000, 0, false, 50, 0.0, 0.01 },
                     TonePoint { "TwoStageCorner", 500, 0, true, 500, -6.02, 0.2 },
                     TonePoint { "HighpassCorner", 0, 100, false, 100, -3.01, 0.1 },
                     TonePoint { "HighpassOctaveBelow", 0, 100, false, 50, onePoleDb (100, 50), 0.1 },
                     TonePoint { "HighpassPassband", 0, 20, false, 2000, 0.0, 0.02 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ToneFilter, asConstructedPassesTheInputUnchanged)
{
    ToneFilter f;
    for (float x : { 1.0f, -0.5f, 0.25f, 3.0f, 0.0f, -7.5f })
        EXPECT_EQ (f.process (x), x);
}

TEST (ToneFilter, highpassBlocksDirectCurrent)
{
    auto f = filter (0, 50);
    float y = 1.0f;
    for (int n = 0; n < 48000; ++n)
        y = f.process (1.0f);
    // Single precision leaves the state a few ulps short of 1: about -100 dB.
    EXPECT_NEAR (y, 0.0f, 1e-5f);
}

TEST (ToneFilter, resetClearsAllThreeStates)
{
    auto f = filter (1000, 100, true);
    for (int n = 0; n < 100; ++n)
        f.process (1.0f);
    f.reset();
    EXPECT_EQ (f.lowpassState, 0.0f);
    EXPECT_EQ (f.lowpass2State, 0.0f);
    EXPECT_EQ (f.highpassState, 0.0f);
    // After reset, a zero input must give exactly zero, so no earlier state reaches the output.
    EXPECT_EQ (f.process (0.0f), 0.0f);
}

TEST (ToneFilter, cornerCoefficientUsesTheFilterSampleRate)
{
    ToneFilter f;
    f.sampleRate = 96000.0f;
    // At 96 kHz, a = 1 - exp (-2 pi 1000 / 96000). A coefficient computed at 48 kHz would come out
    // larger and fail this check.
    EXPECT_FLOAT_EQ (f.cornerCoefficient (1000.0f), 1.0f - std::exp (-2.0f * std::numbers::pi_v<float> * 1000.0f / 96000.0f));
}
