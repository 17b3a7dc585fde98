/*
 * Checks a stereo output equaliser with a fixed array of bands, each with a type, frequency, gain,
 * Q, channel routing and an enabled flag, plus an optional automatic make-up gain. Each test
 * enables auto gain if it needs it, prepares a rate, passes a Bands array to setBands and then
 * runs sample pairs through process in place. The public makeupTarget, makeupCurrent, filters and
 * bandCoefficients are read directly to check the make-up values, how filter state survives edits,
 * designs for disabled bands, redesign after a rate change and the glide of the make-up gain. The
 * routing tests show channel 0 as stereo, 1 as mid, 2 as side, 3 as left and 4 as right, with
 * unknown values treated as stereo.
 */
#include "engine/OutputEQ.h"

#include "BandFixtures.h"
#include "TankMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace vantrel;
using testing_support::noise;

namespace
{
constexpr double rate = 48000.0;

// Takes the channel before the Q, although the shared fixture takes them the other way round; Q
// defaults to 0.707.
EQBandSettings band (int type, float hz, float gainDb, int channel = 0, float q = 0.707f)
{
    return testing_support::eqBand (type, hz, gainDb, q, channel);
}

struct Output
{
    std::vector<float> left, right;
};

// Copies both inputs and filters the copies one sample pair at a time, so the inputs stay
// untouched for comparison.
Output run (OutputEQ& eq, const std::vector<float>& inL, const std::vector<float>& inR)
{
    Output out { inL, inR };
    for (std::size_t n = 0; n < inL.size(); ++n)
        eq.process (out.left[n], out.right[n]);
    return out;
}

// Only the slot at index is set; the other slots keep default settings, which the unity case below
// shows to leave the signal and make-up unchanged.
OutputEQ::Bands withBand (const EQBandSettings& b, int index = 0)
{
    OutputEQ::Bands bands {};
    bands[static_cast<std::size_t> (index)] = b;
    return bands;
}

// Converts a linear amplitude to dB, so 0.5 gives about −6.02.
float toDb (float gain)
{
    return 20.0f * std::log10 (gain);
}
} // namespace

struct MakeupCase
{
    const char* name;
    std::vector<EQBandSettings> bands;
    float expectedDb;
    friend void PrintTo (const MakeupCase& c, std::ostream* os) { *os << c.name; }
};

class OutputEQMakeup : public testing::TestWithParam<MakeupCase> {};

// Auto gain is enabled before prepare and setBands here. The target is compared in dB within
// 0.002.
TEST_P (OutputEQMakeup, compensatesHalfTheMeanPowerChange)
{
    OutputEQ eq;
    eq.enableAutoGain();
    eq.prepare (rate);
    OutputEQ::Bands bands {};
    for (std::size_t k = 0; k < GetParam().bands.size(); ++k)
        bands[k] = GetParam().bands[k];
    eq.setBands (bands);
    EXPECT_NEAR (toDb (eq.makeupTarget), GetParam().expectedDb, 0.002f);
}

// A +12 dB high shelf on both channels gives −4.199 dB, but on mid only −2.987, since the side
// part is left alone. A −12 dB low shelf at 200 Hz gives +0.865. Three +24 dB type-0 bands at Q
// 0.1 stop at the −12 dB floor. Channel 7 gives the stereo value.
INSTANTIATE_TEST_SUITE_P (
    OutputEQ, OutputEQMakeup,
    testing::Values (MakeupCase { "highShelfPlus12Stereo", { band (2, 1000, 12) }, -4.199f },
                     MakeupCase { "highShelfPlus12Mid", { band (2, 1000, 12, 1) }, -2.987f },
                     MakeupCase { "lowShelfMinus12At200", { band (1, 200, -12) }, 0.865f },
                     MakeupCase { "clampedAtMinus12",
                                  { band (0, 1000, 24, 0, 0.1f), band (0, 1000, 24, 0, 0.1f), band (0, 1000, 24, 0, 0.1f) },
                                  -12.0f },
                     MakeupCase { "unknownChannelCountsAsStereo", { band (2, 1000, 12, 7) }, -4.199f },
                     MakeupCase { "defaultBandsAreExactlyUnity", {}, 0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

// Default bands must give a make-up of exactly 1 and output equal to the input sample for sample.
TEST (OutputEQ, twelveDefaultBandsLeaveTheSignalBitExact)
{
    OutputEQ eq;
    eq.enableAutoGain();
    eq.prepare (rate);
    eq.setBands (OutputEQ::Bands {});
    EXPECT_EQ (eq.makeupTarget, 1.0f);
    const auto l = noise (4800, 0.9f, 1), r = noise (4800, 0.9f, 2);
    const auto out = run (eq, l, r);
    EXPECT_EQ (out.left, l);
    EXPECT_EQ (out.right, r);
}

// Each band boosts 2 kHz by 9 dB at Q 2, routed to one channel value in turn.
TEST (OutputEQ, aBandOnOneSideOfTheRoutingLeavesTheOtherSideUnchanged)
{
    const auto l = noise (4800, 0.5f, 3), r = noise (4800, 0.5f, 4);
    const auto boosted = [&] (int channel) {
        OutputEQ eq;  // no make-up gain, so only the routing shows
        eq.prepare (rate);
        eq.setBands (withBand (band (0, 2000, 9, channel, 2.0f)));
        return run (eq, l, r);
    };

    const auto right = boosted (4);
    EXPECT_EQ (right.left, l) << "Right band";
    EXPECT_NE (right.right, r);

    const auto left = boosted (3);
    EXPECT_EQ (left.right, r) << "Left band";
    EXPECT_NE (left.left, l);

    const auto mid = boosted (1);
    const auto side = boosted (2);
    double midChange = 0, sideChange = 0;
    for (std::size_t n = 0; n < l.size(); ++n)
    {
        // A mid band may change only L+R and a side band only L−R, so the other sum must match the
        // input within 1e-6.
        EXPECT_NEAR (mid.left[n] - mid.right[n], l[n] - r[n], 1e-6) << "Mid band keeps the side, sample " << n;
        EXPECT_NEAR (side.left[n] + side.right[n], l[n] + r[n], 1e-6) << "Side band keeps the mid, sample " << n;
        midChange = std::max (midChange, static_cast<double> (std::abs ((mid.left[n] + mid.right[n]) - (l[n] + r[n]))));
        sideChange = std::max (sideChange, static_cast<double> (std::abs ((side.left[n] - side.right[n]) - (l[n] - r[n]))));
    }
    // The routed component must really change, by more than 0.05 at its worst sample, so the
    // checks above are not passed by a band that does nothing.
    EXPECT_GT (midChange, 0.05);
    EXPECT_GT (sideChange, 0.05);

    const auto unknown = boosted (7);
    const auto stereo = boosted (0);
    EXPECT_EQ (unknown.left, stereo.left) << "an unknown channel is Stereo";
    EXPECT_EQ (unknown.right, stereo.right);
}

// One state case: the settings that replace a 1 kHz, +6 dB type-0 band, and whether the first
// filter's z1 and z2 must survive the change.
struct StateCase
{
    const char* name;
    EQBandSettings changed;
    bool keepsState;
    friend void PrintTo (const StateCase& c, std::ostream* os) { *os << c.name; }
};

class OutputEQState : public testing::TestWithParam<StateCase> {};

TEST_P (OutputEQState, survivesOnlyChangesOfFrequencyGainAndQ)
{
    OutputEQ eq;
    eq.prepare (rate);
    eq.setBands (withBand (band (0, 1000, 6)));
    const auto l = noise (480, 0.5f, 5);
    // 480 samples of noise leave nonzero state in the first filter, and the assertion below makes
    // sure of it, so a kept state can be told apart from a cleared one.
    run (eq, l, l);
    const Biquad before = eq.filters[0][0];
    ASSERT_NE (before.z1, 0.0f);

    eq.setBands (withBand (GetParam().changed));
    const Biquad& after = eq.filters[0][0];
    if (GetParam().keepsState)
    {
        EXPECT_EQ (after.z1, before.z1);
        EXPECT_EQ (after.z2, before.z2);
    }
    else
    {
        EXPECT_EQ (after.z1, 0.0f);
        EXPECT_EQ (after.z2, 0.0f);
    }
}

namespace
{
EQBandSettings disabled (EQBandSettings b)
{
    b.enabled = false;
    return b;
}
} // namespace

// New gain, frequency or Q keep the filter's state. A new type, a new channel or switching the
// band off clears it.
INSTANTIATE_TEST_SUITE_P (OutputEQ, OutputEQState,
                          testing::Values (StateCase { "gain", band (0, 1000, -3), true },
                                           StateCase { "frequency", band (0, 1500, 6), true },
                                           StateCase { "q", band (0, 1000, 6, 0, 3.0f), true },
                                           StateCase { "type", band (1, 1000, 6), false },
                                           StateCase { "channel", band (0, 1000, 6, 1), false },
                                           StateCase { "switchedOff", disabled (band (0, 1000, 6)), false }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A disabled +12 dB high shelf still gets non-default coefficients, yet the make-up stays at
// exactly 1 and the signal passes bit-exact.
TEST (OutputEQ, aDisabledBandIsDesignedButNeitherRunsNorCountsInTheMakeup)
{
    OutputEQ eq;
    eq.enableAutoGain();
    eq.prepare (rate);
    eq.setBands (withBand (disabled (band (2, 1000, 12))));
    EXPECT_NE (eq.bandCoefficients[0], BiquadCoefficients {}) << "designed";
    EXPECT_EQ (eq.makeupTarget, 1.0f);
    const auto l = noise (480, 0.5f, 6);
    EXPECT_EQ (run (eq, l, l).left, l);
}

// After the second prepare, setBands is given identical settings, so the 96 kHz design has to come
// from prepare itself; the impulse responses must then match a fresh 96 kHz equaliser exactly.
TEST (OutputEQ, preparingAtANewRateRedesignsUnchangedBands)
{
    const auto bands = withBand (band (0, 3000, 9, 0, 1.5f));
    OutputEQ moved, fresh;
    moved.prepare (48000.0);
    moved.setBands (bands);
    moved.prepare (96000.0);
    moved.setBands (bands);  // same settings: nothing redesigned here
    fresh.prepare (96000.0);
    fresh.setBands (bands);

    std::vector<float> impulse (256, 0.0f);
    impulse[0] = 1.0f;
    const auto a = run (moved, impulse, impulse);
    const auto b = run (fresh, impulse, impulse);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

// Bands set before prepare still produce a make-up target, and prepare snaps the current make-up
// onto it. After the bands return to unity, 2400 samples (0.05 s) must cover 1 − e⁻¹ of the way to
// 1, which is what a 50 ms time constant gives.
TEST (OutputEQ, makeupGainSnapsWhenPreparedAndGlidesAfterwards)
{
    OutputEQ eq;
    eq.enableAutoGain();
    eq.setBands (withBand (band (2, 1000, 12)));
    eq.prepare (rate);
    EXPECT_EQ (eq.makeupCurrent, eq.makeupTarget) << "the first block starts at the right level";

    eq.setBands (OutputEQ::Bands {});
    const float from = eq.makeupCurrent;
    float l = 0.0f, r = 0.0f;
    for (int n = 0; n < static_cast<int> (0.05 * rate); ++n)
        eq.process (l, r);
    EXPECT_NEAR ((eq.makeupCurrent - from) / (1.0f - from), 1.0f - std::exp (-1.0f), 1e-3f) << "50 ms time constant";
}

// Unprepared, the signal passes unchanged. Even with auto gain and a band set but still no
// prepare, the output only has to stay finite.
TEST (OutputEQ, anUnpreparedEqualiserPassesTheSignalThrough)
{
    OutputEQ eq;
    const auto l = noise (480, 0.5f, 8);
    const auto out = run (eq, l, l);
    EXPECT_EQ (out.left, l);

    eq.enableAutoGain();
    eq.setBands (withBand (band (0, 1000, 6)));
    const auto shaped = run (eq, l, l);
    EXPECT_TRUE (testing_support::allFinite (shaped.left));
}

// Sixty edits cycle through the band slots with types 0 to 9, frequencies from 40 Hz up, gains
// from −12 to +12 dB and channels 0 to 4. Every seventh step is disabled, and there is a move from
// 44.1 to 48 kHz at step 30. The final make-up must equal, exactly, that of a fresh equaliser
// given only the final bands, so edits must leave no trace in it.
TEST (OutputEQ, makeupAfterManySmallEditsEqualsTheMakeupOfTheFinalBandsDesignedAtOnce)
{
    // Edits in many blocks, including band switches, channel moves and a new rate on the way.
    OutputEQ edited;
    edited.enableAutoGain();
    edited.prepare (44100.0);
    OutputEQ::Bands bands {};
    for (int step = 0; step < 60; ++step)
    {
        auto& b = bands[static_cast<std::size_t> (step % OutputEQ::numBands)];
        b = band (step % 10, 40.0f * static_cast<float> (step + 1), static_cast<float> (step % 25) - 12.0f, step % 5);
        b.enabled = step % 7 != 0;
        edited.setBands (bands);
        if (step == 30)
            edited.prepare (rate);
    }

    OutputEQ fresh;
    fresh.enableAutoGain();
    fresh.prepare (rate);
    fresh.setBands (bands);
    EXPECT_EQ (edited.makeupTarget, fresh.makeupTarget);
    // Checks that the final bands really do move the make-up, so the equality above is not just
    // two unity values.
    EXPECT_NE (fresh.makeupTarget, 1.0f);
}
