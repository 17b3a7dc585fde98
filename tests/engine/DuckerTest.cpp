/*
 * Checks the Ducker, which turns a two-channel key into a gain between 0 and 1. An envelope
 * follows the key with per-mode attack and release times, scaled through setParameters. The gain
 * is 1 - depth·r/(r+1), with r the level over the threshold raised to the mode's order, and
 * squared in Pump mode. The depth glides over 50 ms unless snapped, and mode 3 moves its release
 * between a fast and a slow end according to a slower envelope. Further tests cover the defaults
 * after prepare, block against per-sample processing, silence reaching an exact zero, and
 * non-finite keys and settings.
 */
#include "engine/Ducker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace vantrel;

namespace
{
constexpr double rate = 48000.0;
constexpr float thresholdDb = -20.0f;
// -20 dB as linear amplitude: 10^(-20/20) = 0.1.
constexpr float threshold = 0.1f;

// Fields follow setParameters' argument order; the defaults are Medium at -20 dB, full depth and
// no synced release.
struct Settings
{
    int mode = 1;
    float thresholdDb = -20.0f;
    float attackScale = 1.0f, releaseScale = 1.0f;
    float amount = 1.0f;
    float syncReleaseMs = 0.0f;
};

Ducker preparedDucker (const Settings& s, bool snapDepth = true)
{
    Ducker d;
    d.prepare (rate);
    d.setParameters (s.mode, s.thresholdDb, s.attackScale, s.releaseScale, s.amount, s.syncReleaseMs);
    // Snapping jumps the depth to its target so the 50 ms glide does not colour steady-state or
    // timing measurements; pass false to watch the glide.
    if (snapDepth)
        d.amount.snap();
    return d;
}

float run (Ducker& d, float key, double seconds)
{
    float gain = 1.0f;
    for (int n = 0; n < static_cast<int> (seconds * rate); ++n)
        gain = d.process (key, -key);
    return gain;
}

// Samples until the envelope has covered 1 - 1/e of a step, in milliseconds.
double timeConstantMs (Ducker& d, float key, float from, float to)
{
    // 1 - 1/e is about 0.632, so a step from 0 to 0.5 is marked at about 0.316.
    const float mark = from + (to - from) * (1.0f - std::exp (-1.0f));
    for (int n = 1; n < 10 * static_cast<int> (rate); ++n)
    {
        d.process (key, key);
        // A rising step stops once the envelope reaches the mark, and a falling step stops once it
        // drops below it.
        if ((to > from) == (d.envelope >= mark))
            return n * 1000.0 / rate;
    }
    // -1 means the mark was not crossed within 10 s, which fails any expected time.
    return -1.0;
}
} // namespace

struct SteadyCase
{
    const char* name;
    int mode;
    float gainAtThreshold, gainAtTwiceThreshold;
    friend void PrintTo (const SteadyCase& c, std::ostream* os) { *os << c.name; }
};

class DuckerSteadyState : public testing::TestWithParam<SteadyCase> {};

TEST_P (DuckerSteadyState, gainFollowsTheKneeOfEachMode)
{
    // Worked: Medium has order 2, so at twice the threshold r = 4 and the gain is 1 - 4/5 = 0.2.
    // Hard has order 4, giving r = 16 and 1/17. Soft has order 1 and depth 0.85, giving 1 -
    // 0.85·2/3. Pump squares Medium's 0.5 and 0.2. Modes 9 and -3 clamp to 5 and 0.
    const auto& c = GetParam();
    {
        auto d = preparedDucker ({ .mode = c.mode });
        EXPECT_NEAR (run (d, threshold, 2.0), c.gainAtThreshold, 1e-4f);
    }
    {
        auto d = preparedDucker ({ .mode = c.mode });
        EXPECT_NEAR (run (d, 2.0f * threshold, 2.0), c.gainAtTwiceThreshold, 1e-4f);
    }
}

// gain = 1 - depth * r / (r + 1) with r = (level / threshold)^order, squared for Pump.
INSTANTIATE_TEST_SUITE_P (Ducker, DuckerSteadyState,
                          testing::Values (SteadyCase { "Soft", 0, 1.0f - 0.85f / 2.0f, 1.0f - 0.85f * 2.0f / 3.0f },
                                           SteadyCase { "Medium", 1, 0.5f, 0.2f },
                                           SteadyCase { "Hard", 2, 0.5f, 1.0f / 17.0f },
                                           SteadyCase { "Adaptive", 3, 0.5f, 0.2f },
                                           SteadyCase { "Pump", 4, 0.25f, 0.04f },
                                           SteadyCase { "ExtSidechain", 5, 0.5f, 0.2f },
                                           SteadyCase { "ModeAboveRangeIsExtSidechain", 9, 0.5f, 0.2f },
                                           SteadyCase { "ModeBelowRangeIsSoft", -3, 1.0f - 0.85f / 2.0f, 1.0f - 0.85f * 2.0f / 3.0f }),
                          [] (const auto& info) { return std::string (info.param.name); });

struct TimingCase
{
    const char* name;
    Settings settings;
    double attackMs, releaseMs;
    friend void PrintTo (const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class DuckerTiming : public testing::TestWithParam<TimingCase> {};

TEST_P (DuckerTiming, envelopeAttacksAndReleasesWithTheModeTimesScaled)
{
    const auto& c = GetParam();
    auto d = preparedDucker (c.settings);
    const float level = 0.5f;
    // The 0.05 ms floor covers sample granularity: one sample at 48 kHz is about 0.021 ms, so a
    // 0.25 ms attack of 12 samples cannot be timed within 0.2 %.
    EXPECT_NEAR (timeConstantMs (d, level, 0.0f, level), c.attackMs, std::max (0.05, c.attackMs * 0.002));
    run (d, level, 0.3);  // hold until the envelope has reached the level
    const float held = d.envelope;
    EXPECT_NEAR (timeConstantMs (d, 0.0f, held, 0.0f), c.releaseMs, c.releaseMs * 0.002);
}

// Base attack and release in ms: Soft 15/400, Medium 5/250, Hard 1/120, Pump 25/500, ExtSidechain
// 5/250. The scales multiply those times. A synced release replaces the mode's release and is
// still scaled, so 300 ms × 2 gives 600.
INSTANTIATE_TEST_SUITE_P (
    Ducker, DuckerTiming,
    testing::Values (TimingCase { "Soft", { .mode = 0 }, 15, 400 }, TimingCase { "Medium", { .mode = 1 }, 5, 250 },
                     TimingCase { "Hard", { .mode = 2 }, 1, 120 }, TimingCase { "Pump", { .mode = 4 }, 25, 500 },
                     TimingCase { "ExtSidechain", { .mode = 5 }, 5, 250 },
                     TimingCase { "MediumScaled", { .mode = 1, .attackScale = 2.0f, .releaseScale = 0.5f }, 10, 125 },
                     TimingCase { "HardScaled", { .mode = 2, .attackScale = 0.25f, .releaseScale = 4.0f }, 0.25, 480 },
                     TimingCase { "SyncedRelease", { .mode = 1, .syncReleaseMs = 300.0f }, 5, 300 },
                     TimingCase { "SyncedReleaseScaled", { .mode = 0, .releaseScale = 2.0f, .syncReleaseMs = 300.0f }, 15, 600 }),
    [] (const auto& info) { return std::string (info.param.name); });

struct AdaptiveCase
{
    const char* name;
    Settings settings;
    double holdSeconds;
    double releaseMs;
    friend void PrintTo (const AdaptiveCase& c, std::ostream* os) { *os << c.name; }
};

class DuckerAdaptive : public testing::TestWithParam<AdaptiveCase> {};

TEST_P (DuckerAdaptive, releaseSlowsAfterALongLoudKey)
{
    const auto& c = GetParam();
    auto d = preparedDucker (c.settings);
    // The key is held at 0.5 for the case's hold time, and the release is timed from wherever the
    // envelope reached.
    run (d, 0.5f, c.holdSeconds);
    // With a 300 ms sync the ends become 150 and 600, half and twice the synced time, and
    // releaseScale 2 doubles both to 300 and 1200. The wider 2 % tolerance allows for the release
    // still moving during the measurement.
    EXPECT_NEAR (timeConstantMs (d, 0.0f, d.envelope, 0.0f), c.releaseMs, c.releaseMs * 0.02);
}

// A key far above a -60 dB threshold for seconds moves the release to the slow end; a short key
// at a 0 dB threshold leaves it at the fast end. Unsynced ends: 120 and 600 ms.
INSTANTIATE_TEST_SUITE_P (
    Ducker, DuckerAdaptive,
    testing::Values (AdaptiveCase { "LongLoud", { .mode = 3, .thresholdDb = -60.0f }, 3.0, 600 },
                     AdaptiveCase { "ShortQuiet", { .mode = 3, .thresholdDb = 0.0f }, 0.02, 120 },
                     AdaptiveCase { "SyncedLongLoud", { .mode = 3, .thresholdDb = -60.0f, .syncReleaseMs = 300.0f }, 3.0, 600 },
                     AdaptiveCase { "SyncedShortQuiet", { .mode = 3, .thresholdDb = 0.0f, .syncReleaseMs = 300.0f }, 0.02, 150 },
                     AdaptiveCase { "SyncedScaledLongLoud",
                                    { .mode = 3, .thresholdDb = -60.0f, .releaseScale = 2.0f, .syncReleaseMs = 300.0f }, 3.0, 1200 },
                     AdaptiveCase { "SyncedScaledShortQuiet",
                                    { .mode = 3, .thresholdDb = 0.0f, .releaseScale = 2.0f, .syncReleaseMs = 300.0f }, 0.02, 300 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (Ducker, preparedDefaultsAreMediumAtMinus20dBWithoutDepth)
{
    Ducker d;
    d.prepare (rate);
    EXPECT_EQ (d.mode, 1);
    EXPECT_EQ (d.order, 2);
    EXPECT_FALSE (d.square);
    EXPECT_NEAR (d.thresholdLinear, threshold, 1e-7f);
    EXPECT_EQ (d.amount.current, 0.0f);
    // The depth is zero after prepare, so a key ten times the threshold still leaves the gain at
    // exactly 1.
    EXPECT_EQ (d.process (1.0f, 1.0f), 1.0f);
}

TEST (Ducker, thresholdOfMinus60dBIsOneThousandth)
{
    const auto d = preparedDucker ({ .thresholdDb = -60.0f });
    EXPECT_NEAR (d.thresholdLinear, 0.001f, 1e-9f);
    EXPECT_NEAR (d.inverseThreshold, 1000.0f, 1e-3f);
}

TEST (Ducker, depthGlidesOver50ms)
{
    // The depth starts snapped at 0, then setParameters raises it to 1 without a snap. In Hard
    // mode a key of 100 gives r = (100/0.1)^4 = 10^12, so the gain is 1 - depth. A gain of e^-1
    // after 50 ms means the depth covered 1 - 1/e of the step.
    auto d = preparedDucker ({ .mode = 2, .amount = 0.0f });
    d.setParameters (2, thresholdDb, 1.0f, 1.0f, 1.0f, 0.0f);
    // A key far above the threshold makes the gain 1 - depth.
    const float gain = run (d, 100.0f, 0.05);
    EXPECT_NEAR (gain, std::exp (-1.0f), 2e-3f);
}

TEST (Ducker, zeroAmountGivesExactlyUnityOnceTheDepthHasGlided)
{
    auto d = preparedDucker ({});
    // Medium with key 1.0 gives r = 100 and a gain of 1 - 100/101, about 0.0099.
    EXPECT_LT (run (d, 1.0f, 0.5), 0.02f);
    d.setParameters (1, thresholdDb, 1.0f, 1.0f, 0.0f, 0.0f);
    // An exact 1.0 requires the depth to land exactly on zero rather than approach it.
    EXPECT_EQ (run (d, 1.0f, 2.0), 1.0f);
}

TEST (Ducker, runOfGainsMatchesSampleBySampleGainsWhileTheDepthIsAtRestAndMoving)
{
    // Depth at rest at zero (the shortcut), then rising: the envelope kept following the key
    // meanwhile, so the first ducked samples agree too.
    for (int mode : { 1, 3 })
    {
        // This local Ducker named run hides the run() helper inside the loop.
        auto single = preparedDucker ({ .mode = mode, .amount = 0.0f });
        auto run = preparedDucker ({ .mode = mode, .amount = 0.0f });
        float key[64], gains[64];
        for (int block = 0; block < 40; ++block)
        {
            if (block == 20)
                for (auto* d : { &single, &run })
                    d->setParameters (mode, thresholdDb, 1.0f, 1.0f, 0.8f, 0.0f);
            for (int j = 0; j < 64; ++j)
                key[j] = (block / 3) % 2 == 0 ? 0.5f * std::sin (0.05f * static_cast<float> (block * 64 + j)) : 0.0f;
            run.process (key, key, gains, 64);
            for (int j = 0; j < 64; ++j)
                ASSERT_EQ (gains[j], single.process (key[j], key[j])) << "mode " << mode << ", block " << block << " + " << j;
        }
        EXPECT_EQ (run.envelope, single.envelope);
    }
}

TEST (Ducker, softModeNeverDucksBelow15Percent)
{
    auto d = preparedDucker ({ .mode = 0 });
    const float gain = run (d, 1000.0f, 1.0);  // r = 10^4: the knee is within 1e-4 of full depth
    EXPECT_GE (gain, 0.15f);
    // Worked: 1 - 0.85 × 10^4/10001 ≈ 0.15008, so the gain sits just above the 15 % floor.
    EXPECT_NEAR (gain, 0.15f, 1e-4f);
}

TEST (Ducker, silenceDrivesTheEnvelopeToExactlyZeroWithoutADenormalTail)
{
    auto d = preparedDucker ({ .mode = 3 });
    run (d, 1.0f, 1.0);
    bool reachedZero = false;
    for (int n = 0; n < static_cast<int> (20.0 * rate) && ! reachedZero; ++n)
    {
        const float gain = d.process (0.0f, 0.0f);
        // The envelope may be zero or at least 1e-15 but never in between, so it must jump to zero
        // instead of decaying through denormal values.
        ASSERT_TRUE (d.envelope == 0.0f || d.envelope >= 1.0e-15f) << n;
        reachedZero = d.envelope == 0.0f;
        if (reachedZero)
        {
            EXPECT_EQ (gain, 1.0f);
        }
    }
    EXPECT_TRUE (reachedZero);
    // The slow envelope takes longer, so 60 more seconds of silence must bring it to exactly zero
    // as well.
    run (d, 0.0f, 60.0);
    EXPECT_TRUE (d.slowEnvelope == 0.0f);
}

TEST (Ducker, unusableKeysNeverMakeTheEnvelopeOrGainNonFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Order 4 at the lowest threshold is where a huge key would overflow r.
    for (int mode : { 2, 3, 4 })
    {
        auto d = preparedDucker ({ .mode = mode, .thresholdDb = -60.0f });
        // Key pairs mix huge, infinite, NaN and extreme finite values on either channel.
        const float keys[][2] = { { 1.0e30f, 0.0f }, { inf, inf }, { -inf, 0.5f }, { nan, 0.0f },
                                  { 0.0f, nan },     { nan, nan }, { 3.4e38f, -3.4e38f }, { 0.01f, inf } };
        for (const auto& key : keys)
            for (int n = 0; n < 64; ++n)
            {
                const float gain = d.process (key[0], key[1]);
                ASSERT_TRUE (std::isfinite (gain) && gain >= 0.0f && gain <= 1.0f) << mode << " " << key[0] << " " << key[1];
                ASSERT_TRUE (std::isfinite (d.envelope) && std::isfinite (d.slowEnvelope)) << mode << " " << key[0];
            }
        // A huge key ducks fully, and the ducker recovers once the key is sane again.
        EXPECT_NEAR (run (d, 1.0e30f, 0.1), 0.0f, 1e-6f) << mode;
        // After 30 s of silence the gain is exactly 1 again, so no non-finite value was left in
        // the state.
        EXPECT_EQ (run (d, 0.0f, 30.0), 1.0f) << mode;
    }
}

TEST (Ducker, unusableSettingsAreReplacedBySafeOnes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Ducker d;
    d.prepare (rate);
    // The cases are NaN or infinite thresholds, NaN, negative, zero or infinite time scales, and
    // NaN, infinite or negative depth and sync times.
    const Settings cases[] = { { 1, nan, 1, 1, 1, 0 },   { 1, inf, 1, 1, 1, 0 },   { 1, -inf, 1, 1, 1, 0 },
                               { 1, -20, nan, nan, 1, 0 }, { 1, -20, -1, 0, 1, 0 }, { 1, -20, 1, 1, nan, nan },
                               { 1, -20, 1, 1, inf, inf }, { 1, -20, inf, inf, -1, -5 } };
    for (const auto& s : cases)
    {
        d.setParameters (s.mode, s.thresholdDb, s.attackScale, s.releaseScale, s.amount, s.syncReleaseMs);
        EXPECT_TRUE (std::isfinite (d.thresholdLinear) && d.thresholdLinear > 0.0f);
        EXPECT_TRUE (std::isfinite (d.inverseThreshold));
        // Every smoothing coefficient must stay within [0, 1] so the envelopes cannot grow without
        // bound.
        for (float c : { d.attackCoefficient, d.releaseCoefficient, d.fastReleaseCoefficient, d.slowReleaseCoefficient })
            EXPECT_TRUE (c >= 0.0f && c <= 1.0f) << c;
        EXPECT_TRUE (d.amount.target >= 0.0f && d.amount.target <= 1.0f);
        for (float key : { 0.0f, 0.5f, 10.0f })
            for (int n = 0; n < 4800; ++n)
                ASSERT_TRUE (std::isfinite (d.process (key, key)));
    }
}

TEST (Ducker, resetForgetsTheKeyHistory)
{
    auto d = preparedDucker ({ .mode = 3 });
    run (d, 1.0f, 1.0);
    // reset clears both envelopes, so silence right after it gives a gain of exactly 1.
    d.reset();
    EXPECT_EQ (d.envelope, 0.0f);
    EXPECT_EQ (d.slowEnvelope, 0.0f);
    EXPECT_EQ (d.process (0.0f, 0.0f), 1.0f);
}

TEST (Ducker, unpreparedDuckerPassesTheWetSignalUnchanged)
{
    Ducker d;
    // Without prepare, every key, however large, gives a gain of exactly 1.
    for (float key : { 0.0f, 0.5f, 100.0f })
        EXPECT_EQ (d.process (key, key), 1.0f);
}
