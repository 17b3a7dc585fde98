/*
 * Checks the input diffuser, a chain of delay-line stages that all share one coefficient, through
 * its public fields and both of its processing paths. Each test builds a diffuser with
 * preparedDiffuser, which calls prepare before setDiffusion, and drives it one sample at a time or
 * in blocks. The tests cover the coefficient for each style and diffusion setting, the delay times
 * and ring sizes, the impulse response, level and energy, agreement between the per-sample and
 * block paths, agreement between the wide and portable vector paths, reset, and pass-through when
 * the diffuser is unprepared.
 */
#include "engine/InputDiffuser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

using namespace vantrel;

namespace
{
// Returns the diffuser by value, so each caller owns its own delay lines and coefficients.
InputDiffuser preparedDiffuser (int algorithm, float diffusion, double rate = 48000.0)
{
    InputDiffuser d;
    d.prepare (rate);
    d.setDiffusion (algorithm, diffusion);
    return d;
}

// Takes the diffuser by value, so the caller's state is not advanced. It runs two seconds of sine
// at 48 kHz and counts only the second half, by which time the roughly 1396 samples of delay have
// filled and the start-up transient is gone. The result is the output-to-input power ratio in dB,
// so equal power gives 0 dB.
double sineGainDb (InputDiffuser d, double hz, double rate = 48000.0)
{
    // Radians per sample; for 100 Hz at 48 kHz, w is 2π·100/48000, about 0.01309.
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double inPower = 0.0, outPower = 0.0;
    for (int n = 0; n < 96000; ++n)
    {
        const float x = static_cast<float> (std::sin (w * n));
        const float y = d.process (x);
        if (n >= 48000)
        {
            inPower += static_cast<double> (x) * x;
            outPower += static_cast<double> (y) * y;
        }
    }
    return 10.0 * std::log10 (outPower / inPower);
}
} // namespace

// One coefficient case: a style number, a diffusion setting and the coefficient every stage must
// then hold; PrintTo makes gtest show only the name.
struct DiffusionCase
{
    const char* name;
    int algorithm;
    float diffusion, coefficient;
    friend void PrintTo (const DiffusionCase& c, std::ostream* os) { *os << c.name; }
};

class DiffuserCoefficients : public testing::TestWithParam<DiffusionCase> {};

// All stages must carry the same coefficient, within 1e-6.
TEST_P (DiffuserCoefficients, followTheStyleRange)
{
    const auto& c = GetParam();
    const auto d = preparedDiffuser (c.algorithm, c.diffusion);
    for (const auto& stage : d.stages)
        EXPECT_NEAR (stage.coefficient, c.coefficient, 1e-6f);
}

// Modern runs from 0 when dry to 0.65 when full, with 0.325 at 0.5. Vintage and Plate start from
// floors of 0.052 and 0.468 and also reach 0.65 when full. Style 7 at 0.5 gives the Modern value.
// Diffusion of 3 gives the full value and −1 gives the dry value, and NaN gives a coefficient of
// 0.
INSTANTIATE_TEST_SUITE_P (
    InputDiffuser, DiffuserCoefficients,
    testing::Values (DiffusionCase { "ModernDry", 0, 0.0f, 0.0f }, DiffusionCase { "ModernHalf", 0, 0.5f, 0.325f },
                     DiffusionCase { "ModernFull", 0, 1.0f, 0.65f }, DiffusionCase { "VintageDry", 1, 0.0f, 0.052f },
                     DiffusionCase { "VintageFull", 1, 1.0f, 0.65f }, DiffusionCase { "PlateDry", 2, 0.0f, 0.468f },
                     DiffusionCase { "PlateFull", 2, 1.0f, 0.65f }, DiffusionCase { "UnknownStyle", 7, 0.5f, 0.325f },
                     DiffusionCase { "AboveRange", 0, 3.0f, 0.65f }, DiffusionCase { "BelowRange", 2, -1.0f, 0.468f },
                     DiffusionCase { "NotANumber", 0, std::numeric_limits<float>::quiet_NaN(), 0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

// The expected delays are fractional sample counts at 48 kHz, about 2.9, 5.1, 8.3 and 12.7 ms, so
// the stages must read between samples; 4096 covers the 2400 samples of 0.05 s.
TEST (InputDiffuser, stageDelaysAt48kAreTheDesignTimes)
{
    const auto d = preparedDiffuser (0, 0.9f);
    const float expected[] = { 139.2f, 244.8f, 398.4f, 609.6f };
    for (int i = 0; i < InputDiffuser::numStages; ++i)
    {
        EXPECT_NEAR (d.delays[static_cast<std::size_t> (i)], expected[i], 1e-3f) << i;
        EXPECT_EQ (d.stages[static_cast<std::size_t> (i)].line.size(), 4096u) << i;  // 0.05 s rings
    }
}

// With a coefficient of 0 each stage only delays, so a unit impulse must come out whole, centred
// on the summed delay.
TEST (InputDiffuser, zeroCoefficientIsAPureDelayOfTheFourStagesPlusOneSampleEach)
{
    auto d = preparedDiffuser (0, 0.0f);
    std::vector<float> h;
    for (int n = 0; n < 2000; ++n)
        h.push_back (d.process (n == 0 ? 1.0f : 0.0f));

    // 139.2 + 244.8 + 398.4 + 609.6 = 1392 samples, plus one per stage for the read before the write.
    double sum = 0.0, moment = 0.0;
    // The first moment divided by the sum gives the centroid of the response; linear interpolation
    // keeps the centroid of a fractional delay, so 1392 plus one sample for each of the four
    // stages gives 1396.
    for (std::size_t n = 0; n < h.size(); ++n)
    {
        sum += h[n];
        moment += static_cast<double> (n) * h[n];
    }
    EXPECT_NEAR (sum, 1.0, 1e-5);
    EXPECT_NEAR (moment / sum, 1396.0, 0.01);
    // The earliest interpolated tap lies just under the total delay, so everything before sample
    // 1380 must be exactly zero.
    for (std::size_t n = 0; n < 1380; ++n)
        ASSERT_EQ (h[n], 0.0f) << n;
}

// At full diffusion, a 100 Hz sine must keep its level within 0.01 dB in styles 0, 1 and 2.
TEST (InputDiffuser, lowSinePassesAtUnityGainInEveryStyle)
{
    for (int algorithm : { 0, 1, 2 })
        EXPECT_NEAR (sineGainDb (preparedDiffuser (algorithm, 1.0f), 100.0), 0.0, 0.01) << algorithm;
}

// A unit impulse carries energy 1, so the output energy must not exceed it; energy above 0.3 with
// no sample above 0.5 shows the impulse was spread rather than lost.
TEST (InputDiffuser, impulseIsSpreadOutWithoutGainingEnergy)
{
    auto d = preparedDiffuser (2, 1.0f);
    double energy = 0.0, peak = 0.0;
    for (int n = 0; n < 48000; ++n)
    {
        const double y = d.process (n == 0 ? 1.0f : 0.0f);
        energy += y * y;
        peak = std::max (peak, std::abs (y));
    }
    // Passive: the interpolated reads can only take away high frequencies, never add.
    EXPECT_LE (energy, 1.0);
    EXPECT_GT (energy, 0.3);
    EXPECT_LT (peak, 0.5);
}

// One block case: a sample rate, a style and the largest random block size.
struct DiffuserBlockCase
{
    double rate;
    int algorithm, maxBlock;
    friend void PrintTo (const DiffuserBlockCase& c, std::ostream* os)
    {
        *os << c.rate << " Hz, style " << c.algorithm << ", blocks up to " << c.maxBlock;
    }
};

class DiffuserBlocks : public testing::TestWithParam<DiffuserBlockCase> {};

// Two identical diffusers get the same noise, one a sample at a time and the other in random
// blocks of 1 to maxBlock processed in place. Both receive the same setDiffusion calls before each
// block, so coefficient changes land at the same points in both.
TEST_P (DiffuserBlocks, blockPathMatchesThePerSamplePath)
{
    const auto [rate, algorithm, maxBlock] = GetParam();
    auto perSample = preparedDiffuser (algorithm, 0.8f, rate);
    auto block = preparedDiffuser (algorithm, 0.8f, rate);

    std::mt19937 rng (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::uniform_int_distribution<int> blockSize (1, maxBlock);
    std::vector<float> buffer (static_cast<std::size_t> (maxBlock));

    float worst = 0.0f;
    // Runs for one second's worth of samples at the case's rate, so at 300 Hz that is only 300
    // samples.
    for (int done = 0, blocks = 0; done < static_cast<int> (rate); ++blocks)
    {
        // The coefficient changes between blocks, as it does when Diffusion moves.
        const float diffusion = (blocks / 10) % 2 == 0 ? 0.8f : 0.3f;
        perSample.setDiffusion (algorithm, diffusion);
        block.setDiffusion (algorithm, diffusion);
        const int n = blockSize (rng);
        for (int j = 0; j < n; ++j)
            buffer[static_cast<std::size_t> (j)] = noise (rng);
        std::vector<float> expected;
        for (int j = 0; j < n; ++j)
            expected.push_back (perSample.process (buffer[static_cast<std::size_t> (j)]));
        block.process (buffer.data(), buffer.data(), n);  // in place
        for (int j = 0; j < n; ++j)
            worst = std::max (worst, std::abs (expected[static_cast<std::size_t> (j)] - buffer[static_cast<std::size_t> (j)]));
        done += n;
    }
    EXPECT_LE (worst, 1e-6f);
}

// The cases run from 300 Hz to 96 kHz, with block sizes from 1 up to 1024.
INSTANTIATE_TEST_SUITE_P (InputDiffuser, DiffuserBlocks,
                          testing::Values (DiffuserBlockCase { 48000, 0, 512 }, DiffuserBlockCase { 44100, 1, 5 },
                                           DiffuserBlockCase { 96000, 2, 1024 }, DiffuserBlockCase { 2000, 2, 64 },
                                           DiffuserBlockCase { 300, 0, 16 }));

// Compares the two paths bit for bit; the test is skipped where wideVectorsSupported reports no
// wide path.
TEST (InputDiffuser, wideAndPortablePathsGiveTheSameSamples)
{
    if (! wideVectorsSupported())
        GTEST_SKIP() << "no wide path on this processor or build";

    for (int algorithm = 0; algorithm < 3; ++algorithm)
    {
        auto wide = preparedDiffuser (algorithm, 0.8f, 48000);
        auto portable = preparedDiffuser (algorithm, 0.8f, 48000);
        portable.useWideVectors = false;
        // After prepare, the wide path is on wherever it is supported, so only the portable copy
        // has to switch it off.
        ASSERT_TRUE (wide.useWideVectors);

        std::mt19937 rng (13);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::vector<float> a (512), b (512);
        // 100 blocks of 512 are 51200 samples, far past the 4096-sample rings, so the wrap-around
        // in both paths is compared too.
        for (int block = 0; block < 100; ++block)  // past the end of every ring
        {
            for (std::size_t j = 0; j < a.size(); ++j)
                a[j] = b[j] = noise (rng);
            wide.process (a.data(), a.data(), 512);
            portable.process (b.data(), b.data(), 512);
            ASSERT_EQ (a, b) << "style " << algorithm << ", block " << block;
        }
    }
}

// With no prepare, the block path copies input to output unchanged.
TEST (InputDiffuser, blockPathOfAnUnpreparedDiffuserPassesTheInputThrough)
{
    InputDiffuser d;
    const float in[3] = { 1.0f, -0.5f, 0.25f };
    float out[3] {};
    d.process (in, out, 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (out[j], in[j]);
}

// 3000 samples of constant input, more than the total delay, fill every stage; after reset,
// silence in must give exact zeros for as long again.
TEST (InputDiffuser, resetClearsEveryStage)
{
    auto d = preparedDiffuser (1, 0.7f);
    for (int n = 0; n < 3000; ++n)
        d.process (1.0f);
    d.reset();
    for (int n = 0; n < 3000; ++n)
        ASSERT_EQ (d.process (0.0f), 0.0f) << n;
}

// Calling setDiffusion before any prepare still leaves the per-sample path returning its input
// exactly.
TEST (InputDiffuser, unpreparedDiffuserPassesTheInputThrough)
{
    InputDiffuser d;
    d.setDiffusion (2, 1.0f);
    for (float x : { 1.0f, -0.25f, 0.0f })
        EXPECT_EQ (d.process (x), x);
}
