// What a listener hears from one voice and from the pair: levels, cuts, glides and fades,
// measured on the output against the voice's own constants and one-pole filter physics.
#include "engine/ReverbEnginePair.h"

#include "engine/TankMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

using namespace vantrel;
using testing_support::noise;
using testing_support::Stereo;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

std::size_t samples (double seconds) { return static_cast<std::size_t> (seconds * rate); }

Stereo silence (double seconds)
{
    return { std::vector<float> (samples (seconds), 0.0f), std::vector<float> (samples (seconds), 0.0f) };
}

Stereo sine (double seconds, double hz, float amplitude = 0.25f)
{
    auto s = silence (seconds);
    for (std::size_t n = 0; n < s.left.size(); ++n)
        s.left[n] = s.right[n] = static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * hz * static_cast<double> (n) / rate));
    return s;
}

// Settings once per block, then the block, as the plug-in drives a voice; the settings may change
// from block to block.
void run (ReverbEngine& voice, Stereo& io, const std::function<ReverbParameters (std::size_t)>& settingsAt,
          const Stereo* key = nullptr)
{
    for (std::size_t start = 0; start < io.left.size(); start += block)
    {
        const auto m = std::min (static_cast<std::size_t> (block), io.left.size() - start);
        voice.setParameters (settingsAt (start));
        voice.process (io.left.data() + start, io.right.data() + start, static_cast<int> (m),
                       key != nullptr ? key->left.data() + start : nullptr, key != nullptr ? key->right.data() + start : nullptr);
    }
}

void run (ReverbEngine& voice, Stereo& io, const ReverbParameters& p, const Stereo* key = nullptr)
{
    run (voice, io, [&] (std::size_t) { return p; }, key);
}

// Complex amplitude of x at hz over one second from `from` (a whole number of periods).
std::complex<double> phasor (const std::vector<float>& x, std::size_t from, double hz)
{
    std::complex<double> sum;
    for (std::size_t n = from; n < from + samples (1.0); ++n)
        sum += static_cast<double> (x[n]) * std::polar (1.0, -2.0 * std::numbers::pi * hz * static_cast<double> (n) / rate);
    return sum;
}

// Response of the one-pole low-pass y += (x - y) a, with a = 1 - exp(-2 pi fc / rate).
std::complex<double> onePoleLowpass (double cornerHz, double hz)
{
    const double a = 1.0 - std::exp (-2.0 * std::numbers::pi * cornerHz / rate);
    const auto z1 = std::polar (1.0, -2.0 * std::numbers::pi * hz / rate);
    return a / (1.0 - (1.0 - a) * z1);
}

// The wet signal's tone: a low-pass at the high cut, then the input minus a low-pass at the low cut.
double toneGainDb (double lowCutHz, double highCutHz, double hz)
{
    const auto lowpass = onePoleLowpass (highCutHz, hz);
    return 20.0 * std::log10 (std::abs (lowpass * (1.0 - onePoleLowpass (lowCutHz, hz))));
}

// One step of a one-pole glide with time constant tau, as every level of the voice moves.
float glideStep (float current, float target, double tau)
{
    const auto coefficient = static_cast<float> (1.0 - std::exp (-1.0 / (tau * rate)));
    return current + (target - current) * coefficient;
}

ReverbParameters wetOnly()
{
    ReverbParameters p;
    p.dryGain = 0.0f;
    p.wetGain = 0.4243f;
    return p;
}
} // namespace

// ---------------------------------------------------------------------------------------------

namespace
{
struct DuckCase
{
    const char* name;
    int mode;
    bool loudKey;
    friend void PrintTo (const DuckCase& c, std::ostream* os) { *os << c.name; }
};

class DryNeverDucked : public testing::TestWithParam<DuckCase> {};
} // namespace

TEST_P (DryNeverDucked, fullDuckingOfALoudInputLeavesTheDrySignalBitForBit)
{
    ReverbParameters p;
    p.wetGain = 0.0f;
    p.duckAmount = 1.0f;
    p.duckMode = GetParam().mode;
    p.duckThresholdDb = -60.0f;
    ReverbEngine voice;
    voice.prepare (rate);
    auto warm = silence (1.0);
    run (voice, warm, p);

    const auto input = Stereo { noise (samples (1.0), 0.5f, 21), noise (samples (1.0), 0.5f, 22) };
    const auto key = Stereo { noise (samples (1.0), 0.9f, 23), noise (samples (1.0), 0.9f, 24) };
    auto io = input;
    run (voice, io, p, GetParam().loudKey ? &key : nullptr);
    EXPECT_EQ (io.left, input.left);
    EXPECT_EQ (io.right, input.right);
}

INSTANTIATE_TEST_SUITE_P (ReverbEngine, DryNeverDucked,
                          testing::Values (DuckCase { "hardFromTheInput", 2, false }, DuckCase { "pumpFromTheInput", 4, false },
                                           DuckCase { "externalSidechain", 5, true }),
                          [] (const auto& info) { return std::string (info.param.name); });

// ---------------------------------------------------------------------------------------------

namespace
{
struct CutCase
{
    const char* name;
    float lowCutHz, highCutHz;  // against 20 Hz and 20 kHz
    double hz;
    friend void PrintTo (const CutCase& c, std::ostream* os) { *os << c.name; }
};

class CutsOnTheWet : public testing::TestWithParam<CutCase> {};
} // namespace

TEST_P (CutsOnTheWet, lowerTheWetSignalByTheOnePoleResponse)
{
    const auto& c = GetParam();
    auto open = wetOnly();
    open.distance = 0.0f;  // the distance leaves the top at 20 kHz
    open.lowCutHz = 20.0f;
    open.highCutHz = 20000.0f;
    auto cut = open;
    cut.lowCutHz = c.lowCutHz;
    cut.highCutHz = c.highCutHz;

    auto render = [&] (const ReverbParameters& p) {
        ReverbEngine voice;
        voice.prepare (rate);
        auto io = sine (2.0, c.hz);
        run (voice, io, p);
        return io;
    };
    const auto a = render (open), b = render (cut);
    const double expected = toneGainDb (c.lowCutHz, c.highCutHz, c.hz) - toneGainDb (20.0, 20000.0, c.hz);
    ASSERT_LT (expected, -6.0) << "the case must cut audibly";
    for (const auto& [name, x, y] : { std::tuple { "left", &a.left, &b.left }, std::tuple { "right", &a.right, &b.right } })
    {
        const auto from = samples (1.0);
        const double measured = 20.0 * std::log10 (std::abs (phasor (*y, from, c.hz)) / std::abs (phasor (*x, from, c.hz)));
        EXPECT_NEAR (measured, expected, 0.1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P (ReverbEngine, CutsOnTheWet,
                          testing::Values (CutCase { "lowCut500At60Hz", 500.0f, 20000.0f, 60.0 },
                                           CutCase { "lowCut200At40Hz", 200.0f, 20000.0f, 40.0 },
                                           CutCase { "highCut2kAt8kHz", 20.0f, 2000.0f, 8000.0 },
                                           CutCase { "highCut5kAt15kHz", 20.0f, 5000.0f, 15000.0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// ---------------------------------------------------------------------------------------------

namespace
{
// Magnitude at 2 kHz of the 96 samples around `centre`, Hann-windowed: a whole number of periods,
// so the slow tails of earlier echoes under the window add nothing.
double pulseLevel (const std::vector<float>& x, std::size_t centre)
{
    constexpr int half = 48;
    std::complex<double> sum;
    for (int j = -half; j < half; ++j)
    {
        const double w = 0.5 - 0.5 * std::cos (std::numbers::pi * (j + half) / half);
        sum += w * static_cast<double> (x[centre + static_cast<std::size_t> (j)])
             * std::polar (1.0, -2.0 * std::numbers::pi * 2000.0 * j / rate);
    }
    return std::abs (sum);
}
} // namespace

TEST (ReverbEngine, EarlyReflectionsReachTheTankAtTheStylesFeedLevel)
{
    // Modern without diffusion: the diffusers are plain delays, so the tank hears the input and
    // then each early echo as clean copies. At space 0.28 the first line's echo of the first early
    // echo (11.31 ms x 0.78 after the input) lies clear of every other echo of the first pass.
    auto p = wetOnly();
    p.diffusion = 0.0f;
    p.space = 0.28f;
    p.preDelayMs = 0.0f;
    p.brightness = 1.0f;
    p.distance = 1.0f;  // the early echoes themselves barely reach the output
    ReverbEngine voice;
    voice.prepare (rate);
    auto warm = silence (1.0);
    run (voice, warm, p);

    auto io = silence (0.2);
    io.left[0] = 1.0f;  // left only: the left taps, 0.22 x 0.85 for the first
    run (voice, io, p);

    std::size_t onset = 0;
    const float peak = *std::max_element (io.left.begin(), io.left.end(),
                                          [] (float a, float b) { return std::fabs (a) < std::fabs (b); });
    for (std::size_t n = 0; n < io.left.size(); ++n)
        if (std::fabs (io.left[n]) > 0.05f * std::fabs (peak))
        {
            onset = n;
            break;
        }
    ASSERT_GT (onset, 1000u) << "the tank's first echo comes after the four diffuser delays";

    // Centre of the first line's echo, then the same echo of the first early reflection.
    std::size_t centre = onset;
    for (std::size_t n = onset; n < onset + 8; ++n)
        if (std::fabs (io.left[n]) > std::fabs (io.left[centre]))
            centre = n;
    const auto delay = static_cast<std::size_t> (std::lround (11.31 * 0.78 * 0.001 * rate));
    const double ratio = pulseLevel (io.left, centre + delay) / pulseLevel (io.left, centre);
    EXPECT_NEAR (ratio, 0.30 * 0.22 * 0.85, 0.002);
}

// ---------------------------------------------------------------------------------------------

TEST (ReverbEngine, DistanceGlidesTheEarlyAndLateLevelsOnTheAudio)
{
    // With the high cut below 7 kHz the distance changes only the two levels, so two runs at
    // fixed distances give the late and early parts of the output separately; a run that moves
    // the distance must be their mix with levels gliding over 30 ms.
    auto base = wetOnly();
    base.highCutHz = 2000.0f;
    const auto input = Stereo { noise (samples (1.0), 0.25f, 31), noise (samples (1.0), 0.25f, 32) };
    const auto changeAt = samples (0.5) / block * block;

    auto render = [&] (float before, float after) {
        ReverbEngine voice;
        voice.prepare (rate);
        auto io = input;
        run (voice, io, [&] (std::size_t start) {
            auto p = base;
            p.distance = start < changeAt ? before : after;
            return p;
        });
        return io;
    };
    const auto near = render (0.0f, 0.0f), far = render (1.0f, 1.0f), moving = render (0.0f, 1.0f);

    // Levels at distance 0 and 1: early 0.77 and 0.05, late 0.65 and 1.0.
    const double e0 = 0.77, l0 = 0.65, e1 = 0.05, l1 = 1.0;
    const double det = l0 * e1 - e0 * l1;
    float early = 0.77f, late = 0.65f;
    double peak = 0.0, error = 0.0, jumpError = 0.0;
    for (std::size_t n = changeAt; n < changeAt + samples (0.2); ++n)
    {
        early = glideStep (early, 0.05f, 0.03);
        late = glideStep (late, 1.0f, 0.03);
        for (const auto& [a, b, m] : { std::tuple { &near.left, &far.left, &moving.left }, std::tuple { &near.right, &far.right, &moving.right } })
        {
            const double latePart = ((*a)[n] * e1 - (*b)[n] * e0) / det;
            const double earlyPart = (l0 * (*b)[n] - l1 * (*a)[n]) / det;
            peak = std::max (peak, static_cast<double> (std::fabs ((*m)[n])));
            error = std::max (error, std::fabs ((*m)[n] - (late * latePart + early * earlyPart)));
            jumpError = std::max (jumpError, std::fabs ((*m)[n] - (l1 * latePart + e1 * earlyPart)));
        }
    }
    ASSERT_GT (peak, 1e-3);
    EXPECT_LT (error, 0.002 * peak);
    EXPECT_GT (jumpError, 0.1 * peak) << "the change must be audible as a glide";
}

// ---------------------------------------------------------------------------------------------

namespace
{
struct FadeCase
{
    const char* name;
    float fadeIn, fadeOut;
    friend void PrintTo (const FadeCase& c, std::ostream* os) { *os << c.name; }
};

class FreezeRelease : public testing::TestWithParam<FadeCase> {};
} // namespace

TEST_P (FreezeRelease, lossesReturnWithTheFadeOutTime)
{
    // Noise, a free decay, then the freeze holds the tail; after the release the loop's loss comes
    // back as the freeze amount F falls as exp(-t / fadeOut), so the tail falls at (1 - F) times
    // its free rate r: over t it drops r x (t - fadeOut x (1 - exp(-t / fadeOut))) dB.
    const auto& c = GetParam();
    auto p = wetOnly();
    p.brightness = 1.0f;
    p.highCutHz = 2000.0f;  // keep to the band where damping costs little
    p.freezeFadeInSeconds = c.fadeIn;
    p.freezeFadeOutSeconds = c.fadeOut;
    const auto freezeAt = samples (1.0) / block * block, releaseAt = samples (2.5) / block * block;

    ReverbEngine voice;
    voice.prepare (rate);
    auto io = Stereo { noise (samples (3.5), 0.5f, 41), noise (samples (3.5), 0.5f, 42) };
    std::fill (io.left.begin() + static_cast<long> (samples (0.4)), io.left.end(), 0.0f);
    std::fill (io.right.begin() + static_cast<long> (samples (0.4)), io.right.end(), 0.0f);
    run (voice, io, [&] (std::size_t start) {
        auto q = p;
        q.freeze = start >= freezeAt && start < releaseAt;
        return q;
    });

    const auto window = samples (0.1);
    auto levelAt = [&] (std::size_t centre) { return testing_support::rmsDb (io.left, io.right, centre - window / 2, centre + window / 2); };
    const double freeRate = (levelAt (samples (0.6)) - levelAt (samples (0.9))) / 0.3;
    const double held = levelAt (releaseAt - window / 2);
    for (const double t : { 0.5, 0.8 })
    {
        const double drop = held - levelAt (releaseAt + samples (t));
        const double expected = freeRate * (t - c.fadeOut * (1.0 - std::exp (-t / c.fadeOut)));
        EXPECT_NEAR (drop, expected, 0.2 * expected) << "dB lost in the first " << t << " s after the release";
    }
}

INSTANTIATE_TEST_SUITE_P (ReverbEngine, FreezeRelease,
                          testing::Values (FadeCase { "slowOutAfterAFastIn", 0.05f, 1.0f }, FadeCase { "fastOutAfterAFastIn", 0.05f, 0.05f },
                                           FadeCase { "fastOutAfterASlowerIn", 0.3f, 0.05f }),
                          [] (const auto& info) { return std::string (info.param.name); });

// ---------------------------------------------------------------------------------------------

namespace
{
struct HandOffMixCase
{
    const char* name;
    std::function<void (ReverbParameters&)> before, after;
    friend void PrintTo (const HandOffMixCase& c, std::ostream* os) { *os << c.name; }
};

class HandOffMix : public testing::TestWithParam<HandOffMixCase> {};
} // namespace

TEST_P (HandOffMix, newVoiceStartsAtTheOldLevelsAndGlidesToTheNewOnes)
{
    // Without wet signal the output is the input times dry x output gain, crossfaded to the input
    // by the bypass; each glides from where the old voice was, dry and output over 30 ms and
    // bypass over 50 ms.
    ReverbParameters before;
    before.wetGain = 0.0f;
    GetParam().before (before);
    auto after = before;
    after.space = 0.9f;  // a room change large enough to hand off
    GetParam().after (after);

    ReverbEnginePair pair;
    pair.prepare (rate, block);
    const auto handOffAt = samples (1.0) / block * block;
    const auto n = handOffAt + samples (0.3);
    std::vector<float> left (n, 0.5f), right (n, -0.25f);
    for (std::size_t start = 0; start < n; start += block)
    {
        const auto m = std::min (static_cast<std::size_t> (block), n - start);
        pair.setParameters (start < handOffAt ? before : after, true);
        pair.process (left.data() + start, right.data() + start, static_cast<int> (m), nullptr, nullptr);
    }
    ASSERT_TRUE (pair.isTailRunning());

    float dry = before.dryGain, output = before.outputGain, bypass = before.bypass ? 1.0f : 0.0f;
    double error = 0.0;
    for (std::size_t i = handOffAt - samples (0.05); i < n; ++i)
    {
        if (i >= handOffAt)
        {
            dry = glideStep (dry, after.dryGain, 0.03);
            output = glideStep (output, after.outputGain, 0.03);
            bypass = glideStep (bypass, after.bypass ? 1.0f : 0.0f, 0.05);
        }
        const float expected = dry * output * (1.0f - bypass) + bypass;
        error = std::max ({ error, std::fabs (left[i] / 0.5 - expected), std::fabs (right[i] / -0.25 - expected) });
    }
    EXPECT_LT (error, 1e-4);
}

INSTANTIATE_TEST_SUITE_P (
    ReverbEnginePair, HandOffMix,
    testing::Values (HandOffMixCase { "dryUp", [] (ReverbParameters& p) { p.dryGain = 0.3f; }, [] (ReverbParameters& p) { p.dryGain = 1.0f; } },
                     HandOffMixCase { "outputDown", [] (ReverbParameters& p) { p.outputGain = 2.0f; }, [] (ReverbParameters& p) { p.outputGain = 0.5f; } },
                     HandOffMixCase { "bypassOn", [] (ReverbParameters& p) { p.dryGain = 0.25f; }, [] (ReverbParameters& p) { p.bypass = true; } },
                     HandOffMixCase { "bypassOff", [] (ReverbParameters& p) { p.dryGain = 0.25f; p.bypass = true; }, [] (ReverbParameters& p) { p.bypass = false; } }),
    [] (const auto& info) { return std::string (info.param.name); });
