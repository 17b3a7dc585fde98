/*
 * Checks the early-reflection stage, a stereo set of fixed echo taps whose spacing scales with a
 * glided room size. impulseResponse feeds a unit impulse into one side and records both outputs.
 * echoNear then recovers each echo's gain and fractional delay from the few samples it spreads
 * over. Other tests compare the block path with the per-sample path, and the wide path with the
 * portable one. Further tests cover the glide of the size, reset, bad settings and a stage used
 * before prepare.
 */
#include "engine/EarlyReflections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <ostream>
#include <vector>

using namespace vantrel;

namespace
{
// One echo: its delay in milliseconds at size factor 1, where space is 0.5, and its signed gain
// before the stage's common scaling.
struct TapTime
{
    float ms, gain;
};

// Written out again here rather than read from the class, so a wrong table entry shows.
constexpr TapTime leftTable[14] = { { 11.31f, 0.85f }, { 17.93f, -0.72f }, { 23.39f, 0.62f }, { 29.71f, -0.53f },
                                    { 37.97f, 0.45f }, { 43.51f, -0.38f }, { 53.33f, 0.32f }, { 61.47f, -0.27f },
                                    { 69.83f, 0.22f }, { 77.57f, -0.18f }, { 85.31f, 0.15f }, { 93.47f, -0.12f },
                                    { 101.11f, 0.10f }, { 109.73f, -0.08f } };
// The right side's taps are offset from the left ones, so the two sides never echo at the same
// moment.
constexpr TapTime rightTable[14] = { { 12.53f, 0.83f }, { 19.07f, -0.70f }, { 25.19f, 0.60f }, { 31.37f, -0.51f },
                                     { 39.41f, 0.44f }, { 46.17f, -0.37f }, { 55.63f, 0.31f }, { 63.89f, -0.26f },
                                     { 72.19f, 0.21f }, { 79.93f, -0.18f }, { 88.01f, 0.14f }, { 96.13f, -0.12f },
                                     { 104.27f, 0.09f }, { 112.61f, -0.08f } };

struct Response
{
    std::vector<float> left, right;
};

// Impulse into one side with the taps already at the room's spacing.
Response impulseResponse (float space, bool intoLeft, double rate = 48000.0)
{
    EarlyReflections er;
    // prepare comes first so the ring lengths and glide rate match the sample rate before the room
    // is set.
    er.prepare (rate);
    er.setSpace (space);
    er.size.snap();  // skip the glide to the new spacing

    Response out;
    float l = 0.0f, r = 0.0f;
    // 200 ms holds the latest echo at the largest size: 112.61 ms × 1.5 = 168.9 ms.
    const int length = static_cast<int> (rate * 0.2);
    for (int n = 0; n < length; ++n)
    {
        const float x = n == 0 ? 1.0f : 0.0f;
        er.process (intoLeft ? x : 0.0f, intoLeft ? 0.0f : x, l, r);
        out.left.push_back (l);
        out.right.push_back (r);
    }
    return out;
}

// An interpolated echo spreads over a few samples; an interpolator that reproduces straight lines
// keeps its total (the gain) and its centre of mass (the delay) exact.
struct Echo
{
    double gain, position;
};

// Precondition: position must be at least 4 samples from either end of h, because the nine-sample
// window is read unchecked. Example: 542.88 rounds to 543, so samples 539 to 547 are summed.
Echo echoNear (const std::vector<float>& h, double position)
{
    double sum = 0.0, moment = 0.0;
    const int centre = static_cast<int> (std::lround (position));
    for (int n = centre - 4; n <= centre + 4; ++n)
    {
        sum += h[static_cast<std::size_t> (n)];
        moment += static_cast<double> (n) * h[static_cast<std::size_t> (n)];
    }
    // The centre of mass is moment over sum; a negative tap keeps both signs the same, so the
    // position stays correct.
    return { sum, moment / sum };
}

// Sums the squares in double so thousands of small samples don't lose precision.
double energy (const std::vector<float>& h)
{
    double e = 0.0;
    for (float s : h)
        e += static_cast<double> (s) * s;
    return e;
}
} // namespace

// sizeFactor is the scale expected on every tap time; across the cases it is 0.5 + space, so space
// 0 to 1 maps to sizes 0.5 to 1.5.
struct RoomCase
{
    float space, sizeFactor;
    double rate;
    friend void PrintTo (const RoomCase& c, std::ostream* os) { *os << "space " << c.space << " at " << c.rate << " Hz"; }
};

class EarlyReflectionRooms : public testing::TestWithParam<RoomCase> {};

// An impulse on one side gives that side's fourteen echoes at their times and gains, nothing else,
// and leaves the other side silent.
void expectEchoesOnOneSide (const RoomCase& room, bool left)
{
    const auto [space, factor, rate] = room;
    const auto h = impulseResponse (space, left, rate);
    const auto& table = left ? leftTable : rightTable;
    const auto& heard = left ? h.left : h.right;
    double expectedEnergy = 0.0;
    for (const auto& tap : table)
    {
        // Example: the 11.31 ms tap at 48000 Hz with factor 1.5 lands at 11.31 × 0.001 × 48000 ×
        // 1.5 = 814.32 samples.
        const double position = tap.ms * 0.001 * rate * factor;
        const auto echo = echoNear (heard, position);
        // Each echo's gain is its table gain times 0.22.
        EXPECT_NEAR (echo.gain, 0.22 * tap.gain, 1e-5) << tap.ms;
        EXPECT_NEAR (echo.position, position, 0.01) << tap.ms;
        expectedEnergy += 0.22 * 0.22 * tap.gain * tap.gain;
    }
    // Exactly zero: nothing from one input may reach the other output.
    EXPECT_EQ (energy (left ? h.right : h.left), 0.0);
    // The 0.01% slack covers rounding only, so any stray output between or after the taps fails
    // this check.
    EXPECT_LE (energy (heard), expectedEnergy * 1.0001) << "energy outside the fourteen taps";
}

TEST_P (EarlyReflectionRooms, leftImpulseGivesTheFourteenLeftEchoesOnTheLeftOnly)
{
    expectEchoesOnOneSide (GetParam(), true);
}

TEST_P (EarlyReflectionRooms, rightImpulseGivesTheFourteenRightEchoesOnTheRightOnly)
{
    expectEchoesOnOneSide (GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P (EarlyReflections, EarlyReflectionRooms,
                          testing::Values (RoomCase { 0.5f, 1.0f, 48000 }, RoomCase { 0.0f, 0.5f, 48000 },
                                           RoomCase { 1.0f, 1.5f, 48000 }, RoomCase { 1.0f, 1.5f, 44100 },
                                           RoomCase { 0.25f, 0.75f, 96000 }));

// 11.31 ms × 48 samples per ms = 542.88 samples, and 0.22 × 0.85 = 0.187. The window begins at
// 539, so every earlier sample must be exactly zero.
TEST (EarlyReflections, firstLeftEchoAt48kIsAt542Point88Samples)
{
    const auto h = impulseResponse (0.5f, true);
    const auto echo = echoNear (h.left, 542.88);
    EXPECT_NEAR (echo.gain, 0.187, 1e-5);
    EXPECT_NEAR (echo.position, 542.88, 0.01);
    for (int n = 0; n < 539; ++n)
        ASSERT_EQ (h.left[static_cast<std::size_t> (n)], 0.0f) << n;
}

// The size starts at 1. 4800 samples are 100 ms, so one time constant covers 1 − e⁻¹ ≈ 63.2% of
// the step to 1.5.
TEST (EarlyReflections, sizeChangeGlidesWithA100msTimeConstant)
{
    EarlyReflections er;
    er.prepare (48000);
    er.setSpace (1.0f);  // size 1 -> 1.5
    float l = 0.0f, r = 0.0f;
    for (int n = 0; n < 4800; ++n)
        er.process (0.0f, 0.0f, l, r);
    EXPECT_NEAR (er.size.current, 1.0f + 0.5f * (1.0f - std::exp (-1.0f)), 1e-3f);
}

// maxBlock bounds the random block lengths. Blocks are never prepared for, so any length must
// work.
struct BlockCase
{
    double rate;
    int maxBlock;
    friend void PrintTo (const BlockCase& c, std::ostream* os) { *os << c.rate << " Hz, blocks up to " << c.maxBlock; }
};

class EarlyReflectionBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P (EarlyReflectionBlocks, blockPathMatchesThePerSamplePathThroughGlidesAndRingWraps)
{
    const auto [rate, maxBlock] = GetParam();
    EarlyReflections perSample, block;
    perSample.prepare (rate);
    block.prepare (rate);

    // A fixed seed makes a failure repeat exactly.
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::uniform_int_distribution<int> blockSize (1, maxBlock);
    // Each entry holds for 20 blocks. Repeated entries let the glide settle, and changed ones
    // start a new glide partway through a block.
    const float spaces[] = { 0.35f, 0.35f, 1.0f, 1.0f, 1.0f, 0.0f, 0.6f, 0.6f, 0.6f, 0.6f };

    const int total = static_cast<int> (rate * 3.0);  // several trips round the ring
    std::vector<float> inL (static_cast<std::size_t> (total)), inR (inL.size()), outL (inL.size()), outR (inL.size());
    for (std::size_t n = 0; n < inL.size(); ++n)
    {
        inL[n] = noise (rng);
        inR[n] = noise (rng);
    }

    int blocks = 0;
    float worst = 0.0f;
    for (int start = 0; start < total; ++blocks)
    {
        // The last block is cut short so it ends exactly at total.
        const int n = std::min (blockSize (rng), total - start);
        const float space = spaces[(blocks / 20) % 10];  // holds for a while, then moves
        // Both stages get the same target at the same sample, so their glides start together.
        perSample.setSpace (space);
        block.setSpace (space);
        const auto at = static_cast<std::size_t> (start);
        block.process (&inL[at], &inR[at], &outL[at], &outR[at], n);
        for (int j = 0; j < n; ++j)
        {
            float l = 0.0f, r = 0.0f;
            perSample.process (inL[at + j], inR[at + j], l, r);
            worst = std::max ({ worst, std::abs (l - outL[at + j]), std::abs (r - outR[at + j]) });
        }
        start += n;
    }
    // The output allows 1e-6 for rounding that differs between the paths, but the glided size must
    // match exactly.
    EXPECT_LE (worst, 1e-6f);
    EXPECT_EQ (block.size.current, perSample.size.current);
}

// 2000 Hz gives short rings that wrap often, and blocks of up to 7 samples split every glide step.
INSTANTIATE_TEST_SUITE_P (EarlyReflections, EarlyReflectionBlocks,
                          testing::Values (BlockCase { 48000, 512 }, BlockCase { 44100, 7 }, BlockCase { 96000, 2048 },
                                           BlockCase { 2000, 300 }));

TEST (EarlyReflections, wideAndPortablePathsGiveTheSameSamples)
{
    if (! wideVectorsSupported())
        GTEST_SKIP() << "no wide path on this processor or build";

    EarlyReflections wide, portable;
    portable.useWideVectors = false;
    // Wide vectors are on by default, so the first stage really takes the wide path.
    ASSERT_TRUE (wide.useWideVectors);
    wide.prepare (48000);
    portable.prepare (48000);

    std::mt19937 rng (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    float inL[64], inR[64], wideL[64], wideR[64], portableL[64], portableR[64];
    // 1500 blocks × 64 = 96000 samples, or 2 s at 48000 Hz. The change at block 500 comes after
    // 32000 samples.
    for (int block = 0; block < 1500; ++block)  // 2 s: rests, then glides to a new room
    {
        const float space = block < 500 ? 0.35f : 0.9f;
        wide.setSpace (space);
        portable.setSpace (space);
        for (int j = 0; j < 64; ++j)
        {
            inL[j] = noise (rng);
            inR[j] = noise (rng);
        }
        wide.process (inL, inR, wideL, wideR, 64);
        portable.process (inL, inR, portableL, portableR, 64);
        for (int j = 0; j < 64; ++j)
        {
            // Exact equality: the wide path must give the same bits as the portable one, not
            // merely near values.
            ASSERT_EQ (wideL[j], portableL[j]) << "block " << block << " + " << j;
            ASSERT_EQ (wideR[j], portableR[j]) << "block " << block << " + " << j;
        }
    }
}

TEST (EarlyReflections, blockPathOfAnUnpreparedStageOutputsSilence)
{
    EarlyReflections er;
    const float in[3] = { 1.0f, -1.0f, 0.5f };
    // The outputs are filled with 9 first, so a path that leaves them untouched fails.
    float l[3] = { 9, 9, 9 }, r[3] = { 9, 9, 9 };
    er.process (in, in, l, r, 3);
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (l[j], 0.0f);
        EXPECT_EQ (r[j], 0.0f);
    }
}

// Constant input fills the rings. After reset, 9600 samples (200 ms) must be exactly silent, which
// is longer than the latest echo at any size.
TEST (EarlyReflections, resetSilencesTheRings)
{
    EarlyReflections er;
    er.prepare (48000);
    float l = 0.0f, r = 0.0f;
    for (int n = 0; n < 1000; ++n)
        er.process (1.0f, -1.0f, l, r);
    er.reset();
    for (int n = 0; n < 9600; ++n)
    {
        er.process (0.0f, 0.0f, l, r);
        ASSERT_EQ (l, 0.0f);
        ASSERT_EQ (r, 0.0f);
    }
}

TEST (EarlyReflections, unusableSpaceKeepsTheOutputFinite)
{
    EarlyReflections er;
    er.prepare (48000);
    float l = 0.0f, r = 0.0f;
    // NaN, infinity and a negative value are each fed in turn, without a reset in between.
    for (float space : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0f })
    {
        er.setSpace (space);
        for (int n = 0; n < 4800; ++n)
        {
            er.process (1.0f, 1.0f, l, r);
            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << space;
        }
        // Whatever the setting, the glided size must stay inside the 0.5 to 1.5 range.
        EXPECT_TRUE (er.size.current >= 0.5f && er.size.current <= 1.5f) << space;
    }
}

// The outputs start at 1, so the check only passes if the per-sample path writes zeros before
// prepare.
TEST (EarlyReflections, unpreparedStageOutputsSilence)
{
    EarlyReflections er;
    float l = 1.0f, r = 1.0f;
    er.process (1.0f, 1.0f, l, r);
    EXPECT_EQ (l, 0.0f);
    EXPECT_EQ (r, 0.0f);
}
