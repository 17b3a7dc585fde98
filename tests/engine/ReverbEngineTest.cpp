/*
 * Tests the whole ReverbEngine voice from the outside: dry, wet and output gains, stereo width,
 * the bypass glide, pre-delay timing, ducking with and without an external key, the distance
 * mapping, unknown styles, unprepared voices and non-finite parameters. The helper run drives a
 * voice the way the plug-in does: parameters first, then one block of up to 256 samples. settle
 * runs silence so every glide reaches its target before the measured run. Many tests feed two
 * identically prepared voices the same input and compare them sample for sample. Some read
 * internal members directly (ducker, the level smoothers, toneLeft), so renaming those breaks
 * these tests.
 */
#include "engine/ReverbEngine.h"

#include "engine/TankMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

using namespace vantrel;
using testing_support::noise;
using testing_support::Stereo;

namespace
{
// Every sample count in this file assumes 48 kHz: the 2400-sample bypass time constant, the
// 543-sample echo offset and the pre-delay sample counts.
constexpr double rate = 48000.0;
// The bypass test places its switch points on multiples of this size, so each switch takes effect
// at the start of a block.
constexpr int block = 256;

// Truncates toward zero, for example samples (0.05) = 2400 and samples (0.01) = 480.
int samples (double seconds) { return static_cast<int> (seconds * rate); }

// Settings once per block, then the block, as the plug-in drives a voice.
void run (ReverbEngine& voice, const ReverbParameters& p, Stereo& io, const float* keyLeft = nullptr,
          const float* keyRight = nullptr)
{
    // The length is taken from the left channel only, so both channels must be the same length.
    const int n = static_cast<int> (io.left.size());
    // The last block can be short: 48000 samples give 187 full blocks and a final block of 128.
    for (int start = 0; start < n; start += block)
    {
        const int m = std::min (block, n - start);
        // Parameters are applied again before every block, even when they have not changed, so
        // glides advance in the same block-wise pattern the expected timings assume.
        voice.setParameters (p);
        // A key pointer moves with the block start only when one is given. A null key stays null,
        // and the voice then keys from its dry input, as the Ext. Sidechain test below shows.
        voice.process (io.left.data() + start, io.right.data() + start, m, keyLeft ? keyLeft + start : nullptr,
                       keyRight ? keyRight + start : nullptr);
    }
}

Stereo silence (double seconds)
{
    return { std::vector<float> (static_cast<std::size_t> (samples (seconds)), 0.0f),
             std::vector<float> (static_cast<std::size_t> (samples (seconds)), 0.0f) };
}

// The right channel uses seed + 17, so the two channels differ. This gives the width tests a side
// signal that is not zero.
Stereo noiseBlock (double seconds, std::uint32_t seed, float amplitude = 0.25f)
{
    const auto n = static_cast<std::size_t> (samples (seconds));
    return { noise (n, amplitude, seed), noise (n, amplitude, seed + 17) };
}

// Prepared and run on silence long enough for every glide to finish.
void settle (ReverbEngine& voice, const ReverbParameters& p, double seconds = 4.0)
{
    // By default this is 4 s of silence, which every test here treats as enough for all glides to
    // land.
    auto quiet = silence (seconds);
    run (voice, p, quiet);
}

// Every other parameter keeps its default; only the dry path is muted, so what comes out is the
// wet signal alone.
ReverbParameters wetOnly()
{
    ReverbParameters p;
    p.dryGain = 0.0f;
    return p;
}
} // namespace

TEST (ReverbEngine, SettledWithoutWetPassesTheInputBitForBit)
{
    ReverbEngine voice;
    voice.prepare (rate);

    // Glide away from unity first: a float glide back to 1 stalls short of it unless it is landed.
    ReverbParameters away;
    away.dryGain = 0.5f;
    away.outputGain = 2.0f;
    // One second at half dry gain and double output gain moves both gains away from unity before
    // the real settings are applied.
    settle (voice, away, 1.0);

    ReverbParameters p;
    p.wetGain = 0.0f;
    p.dryGain = 1.0f;
    p.outputGain = 1.0f;
    // Then 4 s at exact unity, so the landed values, not values still gliding, are what the next
    // block sees.
    settle (voice, p);

    const auto input = noiseBlock (1.0, 3);
    auto io = input;
    run (voice, p, io);
    // Counts every sample in either channel whose float differs at all, so any rounding counts as
    // a mismatch.
    int mismatches = 0;
    for (std::size_t n = 0; n < io.left.size(); ++n)
        mismatches += (io.left[n] != input.left[n]) + (io.right[n] != input.right[n]);
    EXPECT_EQ (mismatches, 0);
}

TEST (ReverbEngine, WidthZeroMakesTheWetSignalMono)
{
    auto p = wetOnly();
    p.width = 0.0f;
    ReverbEngine voice;
    voice.prepare (rate);
    settle (voice, p);

    auto io = noiseBlock (1.0, 5);
    run (voice, p, io);
    float energy = 0.0f;
    for (std::size_t n = 0; n < io.left.size(); ++n)
    {
        // ASSERT stops at the first unequal pair and reports its index. Equality must be exact,
        // not within a tolerance.
        ASSERT_EQ (io.left[n], io.right[n]) << "sample " << n;
        energy += io.left[n] * io.left[n];
    }
    // Sums the left channel's squares over 48000 samples, so silent output cannot pass the mono
    // check by default.
    EXPECT_GT (energy, 1.0f);  // there was a wet signal to compare
}

TEST (ReverbEngine, WidthTwoDoublesTheSideAndKeepsTheMid)
{
    auto normal = wetOnly();
    auto wide = normal;
    wide.width = 2.0f;

    // Both voices get identical preparation, settling and input, so their outputs can differ only
    // through width.
    ReverbEngine a, b;
    a.prepare (rate);
    b.prepare (rate);
    settle (a, normal);
    settle (b, wide);
    auto outA = noiseBlock (1.0, 7);
    auto outB = outA;
    run (a, normal, outA);
    run (b, wide, outB);

    float peak = 0.0f, midError = 0.0f, sideError = 0.0f;
    for (std::size_t n = 0; n < outA.left.size(); ++n)
    {
        // Mid and side are plain sum and difference with no halving. With width 2 the side must
        // come out exactly twice as large while the mid stays the same.
        const float midA = outA.left[n] + outA.right[n], sideA = outA.left[n] - outA.right[n];
        const float midB = outB.left[n] + outB.right[n], sideB = outB.left[n] - outB.right[n];
        peak = std::max (peak, std::fabs (sideA));
        midError = std::max (midError, std::fabs (midB - midA));
        sideError = std::max (sideError, std::fabs (sideB - 2.0f * sideA));
    }
    // Without a real side signal, the relative tolerances below would be meaningless.
    ASSERT_GT (peak, 0.01f);
    EXPECT_LT (midError, 1e-5f * peak);
    EXPECT_LT (sideError, 1e-5f * peak);
}

TEST (ReverbEngine, BypassGlidesToDryIn50msAndBackToTheStillRingingTail)
{
    // Two identical voices; one is bypassed for a second. out - dry = (processed - dry) * (1 - b).
    const ReverbParameters on;
    auto off = on;
    off.bypass = true;

    ReverbEngine reference, bypassed;
    reference.prepare (rate);
    bypassed.prepare (rate);
    const auto input = noiseBlock (3.5, 11, 0.5f);
    auto ref = input, out = input;
    // Both switches fall on block boundaries.
    const int bypassAt = 2 * 48 * block, bypassEnd = bypassAt + 4 * 48 * block;
    // 2400 samples, the 50 ms time constant of the bypass glide.
    const int tau = samples (0.05);

    for (int start = 0; start < static_cast<int> (input.left.size()); start += block)
    {
        const int m = std::min (block, static_cast<int> (input.left.size()) - start);
        reference.setParameters (on);
        // Only blocks that start inside [bypassAt, bypassEnd) get the bypass settings; the
        // reference voice never does.
        bypassed.setParameters (start >= bypassAt && start < bypassEnd ? off : on);
        reference.process (ref.left.data() + start, ref.right.data() + start, m, nullptr, nullptr);
        bypassed.process (out.left.data() + start, out.right.data() + start, m, nullptr, nullptr);
    }

    // Share of the processed signal still left k samples into the glide, against exp (-k / tau).
    auto checkGlide = [&] (int from, bool towardsDry)
    {
        int checked = 0;
        // Checks 201 samples centred on one time constant after the switch.
        for (int k = tau - 100; k <= tau + 100; ++k)
        {
            // The -1 makes the first sample of the switching block k = 1, so one full time
            // constant lands at k = tau.
            const auto n = static_cast<std::size_t> (from + k - 1);
            const float processed = ref.left[n] - input.left[n];
            // Skips samples where the reference differs from the dry input by less than 0.02, so
            // the ratio never divides by a value near zero.
            if (std::fabs (processed) < 0.02f)
                continue;
            const float left = (out.left[n] - input.left[n]) / processed;
            // At k = tau this expects about 0.368 of the processed signal going toward dry, and
            // about 0.632 coming back.
            const double expected = towardsDry ? std::exp (-k / static_cast<double> (tau))
                                               : 1.0 - std::exp (-k / static_cast<double> (tau));
            EXPECT_NEAR (left, expected, 2e-3) << "k = " << k;
            ++checked;
        }
        // At least 50 of the 201 samples must have survived the small-signal skip, or the glide
        // was barely measured.
        EXPECT_GT (checked, 50);
    };
    checkGlide (bypassAt, true);
    checkGlide (bypassEnd, false);

    // Once the glide back is over, the output is exactly what it would have been without bypass:
    // the tank went on ringing the whole time.
    float worst = 0.0f;
    // Compares from 1.5 s after the return (sample 145728) to the end at sample 168000.
    for (std::size_t n = static_cast<std::size_t> (bypassEnd + samples (1.5)); n < input.left.size(); ++n)
        worst = std::max (worst, std::fabs (out.left[n] - ref.left[n]) + std::fabs (out.right[n] - ref.right[n]));
    EXPECT_LT (worst, 1e-6f);
}

// Holds a pre-delay in milliseconds and the whole number of samples it should shift the first echo
// at 48 kHz.
struct PreDelayCase
{
    float ms;
    int samples;  // pre-delay in samples at 48 kHz, never below 1
    friend void PrintTo (const PreDelayCase& c, std::ostream* os) { *os << c.ms << " ms"; }
};

class PreDelayOnset : public ::testing::TestWithParam<PreDelayCase>
{
};

TEST_P (PreDelayOnset, DelaysTheFirstEchoByThePreDelay)
{
    // Space 0.5 puts the first left echo 11.31 ms = 542.88 samples behind the pre-delay; it peaks
    // at the nearest sample, 543, before the tank (18.9 ms at this size) answers.
    auto p = wetOnly();
    p.space = 0.5f;
    p.preDelayMs = GetParam().ms;
    ReverbEngine voice;
    voice.prepare (rate);
    settle (voice, p);

    auto io = silence (0.5);
    // A single unit impulse in the left channel only, at sample 0.
    io.left[0] = 1.0f;
    run (voice, p, io);
    // The search stops 700 samples past the pre-delay. That is after the 543-sample echo but
    // before the tank answers at about 907 samples (18.9 ms), so the tank cannot win the search.
    const auto end = static_cast<std::size_t> (GetParam().samples + 700);
    // std::max_element with an absolute-value comparison returns the first sample with the largest
    // magnitude.
    const auto peak = std::max_element (io.left.begin(), io.left.begin() + static_cast<std::ptrdiff_t> (end),
                                        [] (float a, float b) { return std::fabs (a) < std::fabs (b); });
    EXPECT_EQ (peak - io.left.begin(), GetParam().samples + 543);
}

// Covers 0 ms, which still gives a 1-sample delay, and 10 ms and 250 ms (480 and 12000 samples).
INSTANTIATE_TEST_SUITE_P (ReverbEngine, PreDelayOnset,
                          ::testing::Values (PreDelayCase { 0.0f, 1 }, PreDelayCase { 10.0f, 480 },
                                             PreDelayCase { 250.0f, 12000 }));

TEST (ReverbEngine, ExternalSidechainDucksTheWetSignalByTheKey)
{
    auto p = wetOnly();
    p.duckMode = 5;
    p.duckAmount = 1.0f;
    // Duck mode 5 at full amount, with a low threshold, so a loud key ducks hard.
    p.duckThresholdDb = -40.0f;

    const auto input = noiseBlock (2.0, 13);
    const auto loud = noiseBlock (2.0, 29, 0.5f);
    const auto quiet = silence (2.0);

    // Each call builds a fresh voice, so the loud-key and silent-key runs share no envelope state.
    auto wetEnergy = [&] (const Stereo& key)
    {
        ReverbEngine voice;
        voice.prepare (rate);
        // The half-second settle passes no key, so this run uses the voice's no-key path before
        // the keyed run starts.
        settle (voice, p, 0.5);
        auto io = input;
        run (voice, p, io, key.left.data(), key.right.data());
        // Skips the first half second of the output, so only ducking that has fully built up is
        // measured.
        return testing_support::rmsDb (io.left, io.right, static_cast<std::size_t> (samples (0.5)), io.left.size());
    };
    // A full-scale key must pull the wet level at least 20 dB below the level with a silent key.
    EXPECT_LT (wetEnergy (loud), wetEnergy (quiet) - 20.0);
}

TEST (ReverbEngine, ExternalSidechainWithoutAKeyDucksFromTheDryInputLikeMedium)
{
    // "Ext. Sidechain" has Medium's timing and knee, so keyed by the dry input the two are identical.
    ReverbParameters sidechain;
    sidechain.duckMode = 5;
    sidechain.duckAmount = 1.0f;
    sidechain.duckThresholdDb = -30.0f;
    auto medium = sidechain;
    medium.duckMode = 1;

    ReverbEngine a, b;
    a.prepare (rate);
    b.prepare (rate);
    auto outA = noiseBlock (1.0, 19);
    auto outB = outA;
    // Neither voice is settled. Both start from the same freshly prepared state, which the
    // bit-exact comparison needs.
    run (a, sidechain, outA);
    run (b, medium, outB);
    EXPECT_EQ (outA.left, outB.left);
    EXPECT_EQ (outA.right, outB.right);

    // And it does duck: the dry input keeps the envelope well above the threshold.
    EXPECT_GT (a.ducker.envelope, 3.0f * a.ducker.thresholdLinear);
}

struct DistanceCase
{
    float distance;
    float earlyLevel, lateLevel, highCutHz;  // with the High Cut control at 20 kHz
    friend void PrintTo (const DistanceCase& c, std::ostream* os) { *os << "distance " << c.distance; }
};

class DistanceMapping : public ::testing::TestWithParam<DistanceCase>
{
};

TEST_P (DistanceMapping, SetsEarlyAndLateLevelsAndTheTopOfTheWetSignal)
{
    ReverbParameters p;
    p.distance = GetParam().distance;
    p.highCutHz = 20000.0f;
    ReverbEngine voice;
    voice.prepare (rate);
    // Only parameters are set, with no processing, so the smoother targets are read before any
    // glide runs.
    voice.setParameters (p);
    EXPECT_NEAR (voice.earlyLevelSmoother.target, GetParam().earlyLevel, 1e-6f);
    EXPECT_NEAR (voice.lateLevelSmoother.target, GetParam().lateLevel, 1e-6f);
    // Inverts a one-pole coefficient c = 1 - exp (-2 pi f / rate) back to f. For example, 7 kHz at
    // 48 kHz gives c of about 0.600.
    const float corner = -std::log (1.0f - voice.toneLeft.lowpassCoefficient) * static_cast<float> (rate) / 6.2831855f;
    EXPECT_NEAR (corner, GetParam().highCutHz, 0.5f);
}

// Distance 0 and distance 1, both with the High Cut control at 20 kHz.
INSTANTIATE_TEST_SUITE_P (ReverbEngine, DistanceMapping,
                          ::testing::Values (DistanceCase { 0.0f, 0.77f, 0.65f, 20000.0f },
                                             DistanceCase { 1.0f, 0.05f, 1.0f, 7000.0f }));

TEST (ReverbEngine, UnknownStyleKeepsTheLastStylesMix)
{
    ReverbParameters plate;
    plate.algorithm = 2;
    ReverbEngine voice;
    voice.prepare (rate);
    // Sets the Plate style first, so the invalid styles that follow have a valid style's mix to
    // keep.
    voice.setParameters (plate);

    // 3 is one past the last style; -1 and 1000 are further out on each side.
    for (const int style : { 3, -1, 1000 })
    {
        auto p = plate;
        p.algorithm = style;
        voice.setParameters (p);
        // Exact float equality: the kept values must be Plate's own constants, not values
        // recomputed from them.
        EXPECT_EQ (voice.earlyFeed, 0.65f);
        EXPECT_EQ (voice.earlyOutput, 0.14f);
        EXPECT_EQ (voice.lateOutput, 0.98f);
        auto io = noiseBlock (0.1, 23);
        run (voice, p, io);
        // A 0.1 s block (4800 samples) must come out finite in both channels under the invalid
        // style.
        EXPECT_TRUE (testing_support::allFinite (io.left) && testing_support::allFinite (io.right));
    }
}

TEST (ReverbEngine, UnpreparedVoicePassesAudioThrough)
{
    ReverbEngine voice;
    // There is deliberately no prepare: setParameters and process run on a voice that has no
    // sample rate.
    voice.setParameters (ReverbParameters {});
    const auto input = noiseBlock (0.01, 31);
    auto io = input;
    // One call over all 480 samples, without the block-wise run helper.
    voice.process (io.left.data(), io.right.data(), static_cast<int> (io.left.size()), nullptr, nullptr);
    EXPECT_EQ (io.left, input.left);
    EXPECT_EQ (io.right, input.right);

    voice.prepare (0.0);  // not a usable rate: still unprepared
    voice.process (io.left.data(), io.right.data(), static_cast<int> (io.left.size()), nullptr, nullptr);
    EXPECT_EQ (io.left, input.left);
}

TEST (ReverbEngine, SnapshotValuesThatAreNotNumbersStillGiveFiniteOutput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ReverbParameters p;
    p.space = nan;
    p.decayScale = inf;
    p.brightness = nan;
    p.distance = -inf;
    p.preDelayMs = nan;
    p.width = inf;
    p.lowCutHz = nan;
    p.highCutHz = nan;
    p.dryGain = nan;
    p.wetGain = inf;
    p.outputGain = nan;
    p.freezeFadeInSeconds = nan;
    // Freeze is enabled together with a NaN fade time, so the freeze path also runs with unusable
    // timing.
    p.freeze = true;
    p.eqBands[0].gainDb = nan;
    p.decayBands[0] = { nan, nan, nan, 0, true };

    ReverbEngine voice;
    voice.prepare (rate);
    auto io = noiseBlock (1.0, 37);
    // No settle: the unusable values go straight from preparation into the first processed blocks.
    run (voice, p, io);
    EXPECT_TRUE (testing_support::allFinite (io.left));
    EXPECT_TRUE (testing_support::allFinite (io.right));
}
