/*
 * Tests the ReverbTank's sixteen feedback lines in isolation. It checks output normalisation, line
 * gains, the feedback and input/output matrices, and ring sizes at several rates. It also covers
 * invalid styles and settings, unprepared use, freeze fade and hold, wide versus portable vector
 * paths, block runs versus single samples, and T30 decay times. The TankMeasure helpers (settle,
 * apply, run, impulseResponse, rmsDb, t30Seconds, noise) prepare and drive the tank; freezeTheTail
 * in this file builds a noise burst whose tail is frozen at a block boundary. Several tests run
 * two tanks on identical input and require bit-identical output.
 */
#include "TankMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

using namespace vantrel;
using namespace vantrel::testing_support;

namespace
{
const char* styleName (int style)
{
    static const char* names[] = { "Modern", "Vintage", "Plate" };
    // Guards the three-entry table, so any out-of-range style prints as "?" in test names and
    // messages.
    return style >= 0 && style < 3 ? names[style] : "?";
}

float secondsToSamples (double seconds)
{
    // Returns a float, which callers cast to int for loop bounds. For example, 0.15 s gives 7200
    // samples.
    return static_cast<float> (seconds * testRate);
}
} // namespace

TEST (ReverbTank, referenceEnergyIsThatOfModernLinesForATwoSecondDecay)
{
    ReverbTank tank;
    tank.prepare (testRate);
    // The reference energy is checked at 48 kHz and again after preparing at 96 kHz. It must be
    // the same value both times.
    EXPECT_NEAR (tank.referenceEnergy, 3.04318f, 2e-5f);

    tank.prepare (96000.0);
    EXPECT_NEAR (tank.referenceEnergy, 3.04318f, 2e-5f) << "does not depend on the rate";
}

TEST (ReverbTank, modernAtSizeOneWithATwoSecondDecayNormalisesToExactlyThreeAndAHalf)
{
    ReverbTank tank;
    // The arguments follow the order used later in this file: space, decay in seconds, damping in
    // Hz, bands, freeze, style.
    tank.prepare (testRate);  // size starts at exactly 1
    tank.setParameters (0.35f, 2.0f, 5000.0f, {}, {}, 0);
    // Reads the target, not the current value, so only the computed norm is checked, not how far
    // its glide has got.
    EXPECT_NEAR (tank.outputNorm.target, 3.5f, 1e-6f);
}

struct NormCase
{
    const char* name;
    float space, decayScale, expected, tolerance;
    friend void PrintTo (const NormCase& c, std::ostream* os) { *os << c.name; }
};

class OutputNormalisation : public testing::TestWithParam<NormCase> {};

TEST_P (OutputNormalisation, followsTheEnergyOfTheSettledLines)
{
    const auto& c = GetParam();
    TankSettings s;
    s.space = c.space;
    s.decayScale = c.decayScale;
    ReverbTank tank;
    settle (tank, s);
    EXPECT_NEAR (tank.outputNorm.target, c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (ReverbTank, OutputNormalisation,
                          testing::Values (NormCase { "defaults", 0.35f, 1.0f, 3.366f, 0.002f },
                                           NormCase { "longest_40s", 1.0f, 4.0f, 1.49f, 0.005f },
                                           NormCase { "shortest_0s2", 0.0f, 0.25f, 5.10f, 0.005f }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ReverbTank, defaultSettingsGiveTheDocumentedLineGains)
{
    ReverbTank tank;
    settle (tank, TankSettings {});
    EXPECT_NEAR (tank.size.current, 0.768f, 1e-5f);
    EXPECT_NEAR (tank.lineGains[0], 0.9401f, 1e-4f);
    EXPECT_NEAR (tank.lineGains[15], 0.4968f, 1e-4f);
    for (int i = 1; i < ReverbTank::numLines; ++i)
        EXPECT_LT (tank.lineGains[i], tank.lineGains[i - 1]) << "longer lines lose more per pass";
}

TEST (ReverbTank, feedbackMatrixIsOrthonormal)
{
    // Feeding each unit vector through mixFeedback yields one column of the feedback matrix.
    std::array<tankmatrix::LineArray, 16> columns {};
    for (int j = 0; j < 16; ++j)
    {
        columns[j][j] = 1.0f;
        tankmatrix::mixFeedback (columns[j]);
    }
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b)
        {
            double dot = 0.0;
            for (int i = 0; i < 16; ++i)
                dot += static_cast<double> (columns[a][i]) * columns[b][i];
            // An identity Gram matrix means the mix neither gains nor loses energy and keeps every
            // direction independent.
            EXPECT_NEAR (dot, a == b ? 1.0 : 0.0, 1e-6) << "columns " << a << ", " << b;
        }
}

TEST (ReverbTank, inputAndOutputWeightsHaveEqualPowerAndDoNotMixTheChannels)
{
    // Checks the input pair and the output pair the same way.
    const std::array<std::pair<const tankmatrix::LineArray*, const tankmatrix::LineArray*>, 2> pairs {
        { { &tankmatrix::inputLeft, &tankmatrix::inputRight }, { &tankmatrix::outputLeft, &tankmatrix::outputRight } }
    };
    for (const auto& [left, right] : pairs)
    {
        double ll = 0, rr = 0, lr = 0;
        for (int i = 0; i < 16; ++i)
        {
            ll += (*left)[i] * (*left)[i];
            rr += (*right)[i] * (*right)[i];
            lr += (*left)[i] * (*right)[i];
        }
        // A sum of squares of 16 over 16 weights is a mean square of 1 per line, for example all
        // weights of magnitude 1.
        EXPECT_NEAR (ll, 16.0, 1e-5);
        EXPECT_NEAR (rr, 16.0, 1e-5);
        // A zero cross product means the left and right weight vectors are orthogonal, so neither
        // channel leaks into the other's pattern.
        EXPECT_NEAR (lr, 0.0, 1e-6);
    }
}

TEST (ReverbTank, plateLineZeroAtTheSmallestSizeIsAbout127AndAHalfSamples)
{
    TankSettings s;
    s.style = 2;
    s.space = 0.0f;  // size 0.32
    ReverbTank tank;
    settle (tank, s);
    // Checks the delay after size scaling (current size times base delay), not the table value
    // alone.
    EXPECT_NEAR (tank.size.current * tank.baseDelays[0], 127.5f, 0.05f);
    EXPECT_NEAR (tank.depth.target, 1.2f, 1e-5f) << "modulation swings at most +-1.2 samples";
}

TEST (ReverbTank, everyLineFitsItsRingAtEveryRateInEveryStyle)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const int style : { 0, 1, 2 })
        {
            TankSettings s;
            s.style = style;
            s.space = 1.0f;  // size 1.6
            ReverbTank tank;
            settle (tank, s, rate);
            if (style == 1)  // Vintage: the longest line and the deepest modulation
            {
                // Base delay scaled by size, plus the modulation depth, gives the deepest read
                // position. At 48 kHz, 0.367 s is about 17616 samples.
                const float longest = tank.size.current * tank.baseDelays[15] + tank.depth.target;
                EXPECT_NEAR (longest / static_cast<float> (rate), 0.367f, 0.001f);
            }
            for (int i = 0; i < ReverbTank::numLines; ++i)
            {
                // The four Hermite points of the farthest read, and a whole block of writes ahead of it.
                const float farthest = tank.size.current * tank.baseDelays[i] + tank.depth.target + 4.0f;
                // The read span plus one maximum block of writes must stay strictly inside the
                // ring, or writes ahead of the read would overwrite unread samples.
                EXPECT_LT (farthest + ReverbTank::maxBlock, static_cast<float> (tank.lines[i].size()))
                    << rate << " Hz, style " << style << ", line " << i;
            }
        }
}

TEST (ReverbTank, aStyleOutsideTheTableKeepsTheLastValidStyle)
{
    TankSettings s;
    s.style = 2;
    ReverbTank tank;
    settle (tank, s);
    const auto plateDelays = tank.baseDelays;
    const float plateDepth = tank.depth.target;

    // -2147483647 - 1 is the smallest int, written this way because the literal 2147483648 does
    // not fit in an int before negation.
    for (const int bad : { 3, -1, 1000, -2147483647 - 1 })
    {
        s.style = bad;
        apply (tank, s);
        EXPECT_EQ (tank.algorithm, 2) << bad;
        EXPECT_EQ (tank.baseDelays, plateDelays) << bad;
        EXPECT_EQ (tank.depth.target, plateDepth) << bad;
        // Plate's first line allpass coefficient must stay at 0.62 after each invalid style.
        EXPECT_FLOAT_EQ (tank.lineAllpasses[0].coefficient, 0.62f) << bad;
    }
    // After all the invalid styles, a half-second impulse response must still be finite.
    const auto out = impulseResponse (tank, s, 0.5);
    EXPECT_TRUE (allFinite (out.left) && allFinite (out.right));
}

TEST (ReverbTank, unusableSettingsDoNotPoisonTheTail)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float space, decay, dampingHz, fade;
    };
    for (const auto& c : { Case { "space", nan, 2.0f, 4000.0f, 0.15f }, Case { "decay", 0.35f, nan, 4000.0f, 0.15f },
                           Case { "damping", 0.35f, 2.0f, nan, 0.15f }, Case { "infiniteDamping", 0.35f, 2.0f, inf, 0.15f },
                           Case { "fade", 0.35f, 2.0f, 4000.0f, nan }, Case { "hugeSpace", 1000.0f, 2.0f, 4000.0f, 0.15f } })
    {
        // A fresh tank for each case, so no case's unusable values carry over into the next.
        ReverbTank tank;
        tank.prepare (testRate);
        const auto input = noise (static_cast<std::size_t> (testRate), 0.5f, 4);
        float peak = 0.0f;
        for (std::size_t n = 0; n < input.size(); ++n)
        {
            if (n % blockSize == 0)
                tank.setParameters (c.space, c.decay, c.dampingHz, {}, { n > input.size() / 2, false, c.fade, c.fade }, 0);
            float l, r;
            tank.process (input[n], input[n], l, r);
            // ASSERT halts this case at the first non-finite sample and names it.
            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << c.name << " at sample " << n;
            peak = std::max (peak, std::abs (l));
        }
        // Finite output alone is not enough: the tail must also still reach a peak above 0.01.
        EXPECT_GT (peak, 0.01f) << c.name << ": still reverberates";
    }
}

TEST (ReverbTank, anUnpreparedTankIsSilentAndDoesNotCrash)
{
    ReverbTank tank;
    // reset and setParameters are called on a tank that was never prepared; neither may fail.
    tank.reset();
    tank.setParameters (0.5f, 2.0f, 4000.0f, {}, {}, 1);
    // Starting l and r at 1 shows that process really writes zeros rather than leaving the outputs
    // untouched.
    float l = 1.0f, r = 1.0f;
    for (int n = 0; n < 100; ++n)
    {
        tank.process (0.5f, -0.5f, l, r);
        EXPECT_EQ (l, 0.0f);
        EXPECT_EQ (r, 0.0f);
    }
}

TEST (ReverbTank, freezeFadesInWithItsTimeConstant)
{
    struct Case
    {
        float fadeIn, after, expected, tolerance;
    };
    // Each expected value is an exponential rise with the fade time as its time constant. After
    // one time constant, 1 - exp (-1) is about 0.632. After 1 s of a 0.15 s fade, 1 - exp (-6.67)
    // is about 0.9987.
    for (const auto& c : { Case { 0.15f, 0.15f, 0.632f, 0.002f }, Case { 0.15f, 1.0f, 0.999f, 0.0015f },
                           Case { 0.001f, 0.01f, 0.632f, 0.002f } /* 1 ms counts as 10 ms */ })
    {
        TankSettings s;
        ReverbTank tank;
        settle (tank, s);
        s.freeze.freeze = true;
        s.freeze.fadeInSeconds = c.fadeIn;
        apply (tank, s);
        float l, r;
        // The freeze is already applied, so the fade runs from the first processed sample. The
        // count is 7200 samples for 0.15 s.
        for (int n = 0; n < static_cast<int> (secondsToSamples (c.after)); ++n)
            tank.process (0.0f, 0.0f, l, r);
        EXPECT_NEAR (tank.freezeCurrent, c.expected, c.tolerance) << c.fadeIn << " s fade, after " << c.after << " s";
    }
}

namespace
{
struct FreezeRun
{
    std::vector<float> left, right;
    std::size_t freezeFrom;  // first sample of the block that engages the freeze
};

// A 0.3 s noise burst rings until `freezeAt` seconds, then the freeze holds its tail for
// `heldSeconds`. `laterInput`, when given, replaces the silence after the burst.
FreezeRun freezeTheTail (ReverbTank& tank, TankSettings s, double freezeAt, double heldSeconds,
                         const std::vector<float>* laterInput = nullptr)
{
    // The burst is the first 0.3 s (14400 samples); everything after it is silence or laterInput.
    const auto burst = static_cast<std::size_t> (0.3 * testRate);
    // Rounded down to a block multiple: 0.5 s gives 24000 / 256 = 93 blocks, or 23808 samples.
    const auto lead = static_cast<std::size_t> (freezeAt * testRate) / blockSize * blockSize;
    const auto total = lead + static_cast<std::size_t> (heldSeconds * testRate);
    auto inL = noise (total, 0.5f, 1);
    auto inR = noise (total, 0.5f, 2);
    for (std::size_t n = burst; n < total; ++n)
        inL[n] = inR[n] = laterInput != nullptr ? (*laterInput)[n] : 0.0f;

    FreezeRun out;
    out.left.resize (total);
    out.right.resize (total);
    // settle runs before the burst, so the tank starts from its settled state with these settings.
    settle (tank, s);
    for (std::size_t n = 0; n < total; ++n)
    {
        if (n % blockSize == 0)
        {
            // The freeze changes only at block starts, and stays on from lead onward.
            s.freeze.freeze = n >= lead;
            apply (tank, s);
        }
        tank.process (inL[n], inR[n], out.left[n], out.right[n]);
    }
    out.freezeFrom = lead;
    return out;
}
} // namespace

TEST (ReverbTank, freezeHoldsTheTailAtASteadyLevel)
{
    for (int style = 0; style < ReverbTank::numStyles; ++style)
    {
        TankSettings s;
        s.style = style;
        ReverbTank tank;
        const auto run = freezeTheTail (tank, s, 0.5, 22.0);
        const auto second = static_cast<std::size_t> (testRate);
        // The reference second begins one second after the freeze, well past the default 0.15 s
        // fade.
        const std::size_t start = run.freezeFrom + second;  // 0.15 s fade long complete
        const double reference = rmsDb (run.left, run.right, start, start + second);
        EXPECT_GT (reference, -30.0) << "something was held";
        // Twenty one-second windows, the first being the reference itself, must each stay within
        // 0.5 dB of it.
        for (std::size_t from = start; from + second <= start + 20 * second; from += second)
            EXPECT_NEAR (rmsDb (run.left, run.right, from, from + second), reference, 0.5)
                << styleName (style) << " at " << static_cast<double> (from - run.freezeFrom) / testRate << " s";
    }
}

TEST (ReverbTank, freezeLetsNoNewInputIn)
{
    // Full-scale noise from three seconds into the freeze on.
    const auto loud = noise (static_cast<std::size_t> (12 * testRate), 1.0f, 99);
    std::vector<float> late (loud.size(), 0.0f);
    // 168000 samples. With the freeze at sample 23808, this is about 3 s into the hold.
    const auto from = static_cast<long> (3.5 * testRate);
    std::copy (loud.begin() + from, loud.end(), late.begin() + from);

    ReverbTank quiet, fed;
    const auto a = freezeTheTail (quiet, TankSettings {}, 0.5, 10.0);
    const auto b = freezeTheTail (fed, TankSettings {}, 0.5, 10.0, &late);

    double diff = 0, held = 0;
    // The comparison starts where the extra input starts; before that the two runs are fed the
    // same.
    for (auto n = static_cast<std::size_t> (from); n < a.left.size(); ++n)
    {
        diff = std::max (diff, static_cast<double> (std::abs (a.left[n] - b.left[n])));
        held = std::max (held, static_cast<double> (std::abs (a.left[n])));
    }
    EXPECT_GT (held, 0.01);
    // Exact zero: not one output bit may change because of input fed during a settled freeze.
    EXPECT_EQ (diff, 0.0) << "the input is fully muted once the freeze has settled";
}

TEST (ReverbTank, aSlowFreezeFadeReachesFullyFrozen)
{
    TankSettings s;
    s.freeze = { true, false, 1.0f, 1.0f };
    ReverbTank tank;
    settle (tank, s);
    float l, r;
    for (int n = 0; n < static_cast<int> (secondsToSamples (12.0)); ++n)  // 12 time constants
        tank.process (0.0f, 0.0f, l, r);
    // After 12 time constants, 1 - exp (-12) is about 0.999994, which clears 0.99999.
    EXPECT_GT (tank.freezeCurrent, 0.99999);
    for (int n = 0; n < static_cast<int> (secondsToSamples (8.0)); ++n)
        tank.process (0.0f, 0.0f, l, r);
    // Eight more seconds must land the freeze exactly on 1.0f as a float, not leave it stalled
    // just below.
    EXPECT_EQ (static_cast<float> (tank.freezeCurrent), 1.0f);
}

TEST (ReverbTank, infiniteHoldKeepsTakingInputAndStaysBoundedUnderFullScaleNoise)
{
    TankSettings s;
    s.freeze = { true, true, 0.15f, 0.15f };
    const auto n = static_cast<std::size_t> (20 * testRate);
    // The two channels get different full-scale noise seeds, so both are driven independently at
    // the loudest level.
    const auto inL = noise (n, 1.0f, 5), inR = noise (n, 1.0f, 6);

    ReverbTank tank;
    settle (tank, s);
    std::vector<float> outL, outR;
    run (tank, s, inL, inR, outL, outR);
    ASSERT_TRUE (allFinite (outL) && allFinite (outR));

    float peak = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        peak = std::max ({ peak, std::abs (outL[i]), std::abs (outR[i]) });
    // Every line value is saturated to +-1, so the sum of 16 taps of weight <= c is far below this.
    EXPECT_LT (peak, 0.70710677f * 7.0f * 16.0f * 1.30656302f);
    const auto second = static_cast<std::size_t> (testRate);
    // The last second is compared with the second from 14 to 15 s; the two must lie within 1 dB.
    EXPECT_NEAR (rmsDb (outL, outR, n - second, n), rmsDb (outL, outR, n - 6 * second, n - 5 * second), 1.0)
        << "the held level does not creep up";

    // Still listening: silencing the input changes what comes out.
    ReverbTank silentTank;
    settle (silentTank, s);
    std::vector<float> silentL, silentR;
    // Same noise for the first second, then silence. Only what came in during the second second
    // differs from the full run.
    std::vector<float> half (inL.begin(), inL.begin() + static_cast<long> (2 * second));
    std::vector<float> halfR (inR.begin(), inR.begin() + static_cast<long> (2 * second));
    std::fill (half.begin() + static_cast<long> (second), half.end(), 0.0f);
    std::fill (halfR.begin() + static_cast<long> (second), halfR.end(), 0.0f);
    run (silentTank, s, half, halfR, silentL, silentR);
    // The level in the window from 1.5 to 2 s must differ by more than 0.5 dB between the two
    // tanks, which shows input still reaches the output during an infinite hold.
    EXPECT_GT (std::abs (rmsDb (outL, outR, second + second / 2, 2 * second)
                         - rmsDb (silentL, silentR, second + second / 2, 2 * second)),
               0.5);
}

TEST (ReverbTank, freezeWithBoostingBandsStaysBoundedNearItsPreFreezeLevel)
{
    // Worst case: the strongest boosts, the shortest decay, the slowest fade-in.
    TankSettings s;
    s.space = 0.0f;
    s.decayScale = 0.25f;  // 0.2 s
    for (int k = 0; k < 2; ++k)
    {
        s.bands[k].enabled = true;
        s.bands[k].decayPercent = 200.0f;
        s.bands[k].frequencyHz = k == 0 ? 300.0f : 2000.0f;
        s.bands[k].q = 0.5f;
    }
    s.freeze.fadeInSeconds = 4.0f;
    const auto second = static_cast<std::size_t> (testRate);
    const auto steady = noise (62 * second, 0.5f, 3);  // keeps feeding while the freeze fades in
    ReverbTank tank;
    // The 60 s hold is 15 time constants of the 4 s fade. laterInput keeps noise coming after the
    // burst.
    const auto run = freezeTheTail (tank, s, 1.0, 60.0, &steady);  // 15 fade time constants
    ASSERT_TRUE (allFinite (run.left) && allFinite (run.right));

    // The reference level is the last second before the freeze block.
    const double before = rmsDb (run.left, run.right, run.freezeFrom - second, run.freezeFrom);
    double loudest = -300.0;
    // Windows one second long, stepped every quarter second, track the loudest level reached while
    // the freeze fades in.
    for (std::size_t from = run.freezeFrom; from + second <= run.left.size(); from += second / 4)
        loudest = std::max (loudest, rmsDb (run.left, run.right, from, from + second));
    // Even with two bands asking for 200 percent decay, the level may rise at most 3 dB above its
    // level before the freeze.
    EXPECT_LT (loudest, before + 3.0);
    EXPECT_NEAR (rmsDb (run.left, run.right, run.left.size() - second, run.left.size()),
                 rmsDb (run.left, run.right, run.left.size() - 6 * second, run.left.size() - 5 * second), 0.5)
        << "once frozen the level holds instead of growing";
}

TEST (ReverbTank, wideAndPortablePathsGiveTheSameSamples)
{
    if (! ReverbTank::wideVectorsAvailable())
        GTEST_SKIP() << "no wide path on this processor or build";

    TankSettings s;
    s.style = 1;
    for (int k = 0; k < ReverbTank::numBands; ++k)
    {
        s.bands[k].enabled = true;
        // Band frequencies are 100 (k + 1)^2 Hz (100, 400, 900 Hz and so on), with alternating
        // decay percentages and every type from 0 to 3.
        s.bands[k].frequencyHz = 100.0f * static_cast<float> (k + 1) * static_cast<float> (k + 1);
        s.bands[k].decayPercent = k % 2 == 0 ? 180.0f : 60.0f;
        s.bands[k].type = k % 4;
    }
    ReverbTank wide, portable;
    // The portable path is forced before settling. The wide tank's flag is checked afterwards, so
    // the comparison really runs both paths.
    portable.useWideVectors = false;
    settle (wide, s);
    settle (portable, s);
    ASSERT_TRUE (wide.useWideVectors);

    const auto n = static_cast<std::size_t> (testRate);
    const auto inL = noise (n, 0.5f, 7), inR = noise (n, 0.5f, 8);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % blockSize == 0)
        {
            s.freeze = { i > n / 2, true, 0.05f, 0.05f };  // the saturating branch runs too
            apply (wide, s);
            apply (portable, s);
        }
        float wl, wr, pl, pr;
        wide.process (inL[i], inR[i], wl, wr);
        portable.process (inL[i], inR[i], pl, pr);
        // ASSERT_EQ is exact: the two paths must agree to the bit on every sample.
        ASSERT_EQ (wl, pl) << "sample " << i;
        ASSERT_EQ (wr, pr) << "sample " << i;
    }
}

class TankRuns : public ::testing::TestWithParam<double>
{
};

// At 8 kHz the shortest Plate line is shorter than a run: runs split into shorter blocks.
INSTANTIATE_TEST_SUITE_P (ReverbTank, TankRuns, ::testing::Values (8000.0, testRate, 192000.0));

TEST_P (TankRuns, runOfSamplesGivesTheSameSamplesAsOneAtATime)
{
    // Runs of every length, while the room, the style (so every delay jumps) and a freeze change,
    // and across a reset.
    TankSettings s;
    ReverbTank single, block;
    settle (single, s, GetParam());
    settle (block, s, GetParam());

    // The length is two seconds at 48 kHz, whatever rate the parameter gives.
    const auto n = static_cast<std::size_t> (2 * testRate);
    const auto inL = noise (n, 0.5f, 9), inR = noise (n, 0.5f, 10);
    std::vector<float> outL (n), outR (n);
    std::mt19937 rng (3);
    // A fixed seed makes the run lengths (1 to 200 samples) the same on every test run.
    std::uniform_int_distribution<int> runLength (1, 200);
    int runs = 0;
    for (std::size_t at = 0; at < n; ++runs)
    {
        // The space flips every 80 runs and the style cycles every 60 runs. The freeze is on for
        // runs 71 to 89 of every 90.
        s.space = runs % 160 < 80 ? 0.0f : 0.9f;
        s.style = (runs / 60) % 3;
        s.freeze = { runs % 90 > 70, false, 0.05f, 0.05f };
        apply (single, s);
        apply (block, s);
        // Both tanks reset at run 150, after that run's settings are applied and before it
        // processes anything.
        if (runs == 150)
        {
            single.reset();
            block.reset();
        }
        // The final run is cut short so it does not go past the end of the input.
        const auto m = std::min (static_cast<std::size_t> (runLength (rng)), n - at);
        // The block call writes into the shared output arrays. Each sample is then checked against
        // the one-at-a-time tank.
        block.process (&inL[at], &inR[at], &outL[at], &outR[at], static_cast<int> (m));
        for (std::size_t j = at; j < at + m; ++j)
        {
            float l, r;
            single.process (inL[j], inR[j], l, r);
            ASSERT_EQ (outL[j], l) << "sample " << j;
            ASSERT_EQ (outR[j], r) << "sample " << j;
        }
        at += m;
    }
    // A run of near-silence would make the equality checks trivial; this asserts the output
    // carried real level.
    EXPECT_GT (rmsDb (outL, outR, 0, n), -60.0) << "the runs carried sound";
}

struct DecayCase
{
    int style;
    float decayScale;
    friend void PrintTo (const DecayCase& c, std::ostream* os) { *os << styleName (c.style) << " x" << c.decayScale; }
};

class LateDecay : public testing::TestWithParam<DecayCase> {};

TEST_P (LateDecay, lowBandDecaysInTheMappedTime)
{
    TankSettings s;
    s.style = GetParam().style;
    s.decayScale = GetParam().decayScale;
    // The decay time the settings promise, used both to size the impulse response and as the
    // target.
    const double promised = s.decaySeconds();
    ReverbTank tank;
    settle (tank, s);
    // Recording 1.3 times the promised time plus 0.5 s gives the T30 fit room past the promised
    // decay.
    const auto ir = impulseResponse (tank, s, 1.3 * promised + 0.5);
    const double measured = t30Seconds (ir, 250.0f);
    // The measured T30 at 250 Hz must land within 20 percent of the promise.
    EXPECT_NEAR (measured / promised, 1.0, 0.2) << "T30 " << measured << " s for a promised " << promised << " s";
}

TEST_P (LateDecay, highBandDecaysFasterThanTheLowBand)
{
    TankSettings s;
    s.style = GetParam().style;
    s.decayScale = GetParam().decayScale;
    ReverbTank tank;
    settle (tank, s);
    const auto ir = impulseResponse (tank, s, 1.3 * s.decaySeconds() + 0.5);
    // At 6 kHz the decay must be under 0.8 times the 250 Hz decay.
    EXPECT_LT (t30Seconds (ir, 6000.0f), 0.8 * t30Seconds (ir, 250.0f));
}

INSTANTIATE_TEST_SUITE_P (ReverbTank, LateDecay,
                          testing::Values (DecayCase { 0, 1.0f }, DecayCase { 0, 2.0f }, DecayCase { 1, 1.0f },
                                           DecayCase { 1, 2.0f }, DecayCase { 2, 1.0f }, DecayCase { 2, 2.0f }),
                          [] (const auto& info) {
                              // The decay scale is cast to int, so names come out as Modern_x1,
                              // Plate_x2 and so on.
                              return std::string (styleName (info.param.style)) + "_x" + std::to_string (static_cast<int> (info.param.decayScale));
                          });

TEST (ReverbTank, doublingTheDecayScaleDoublesTheDecayTime)
{
    double times[2];
    for (int i = 0; i < 2; ++i)
    {
        TankSettings s;
        s.space = 0.6f;
        s.decayScale = i == 0 ? 1.0f : 2.0f;
        ReverbTank tank;
        settle (tank, s);
        times[i] = t30Seconds (impulseResponse (tank, s, 1.3 * s.decaySeconds() + 0.5), 250.0f);
    }
    // The ratio of the two 250 Hz T30 times must be 2 within 0.2.
    EXPECT_NEAR (times[1] / times[0], 2.0, 0.2);
}
