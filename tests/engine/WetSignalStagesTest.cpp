// What the equaliser and the ducker do to audio that passes them, measured on the samples.
#include "engine/Ducker.h"
#include "engine/OutputEQ.h"

#include "BandFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <vector>

using namespace vantrel;
using testing_support::eqBand;

namespace
{
constexpr double rate = 48000.0;
const double unchecked = std::numeric_limits<double>::quiet_NaN();

// Complex amplitude of x at hz over a whole number of periods (one second of samples).
std::complex<double> phasor (const std::vector<float>& x, std::size_t from, double hz)
{
    std::complex<double> sum;
    for (std::size_t n = from; n < from + static_cast<std::size_t> (rate); ++n)
        sum += static_cast<double> (x[n]) * std::polar (1.0, -2.0 * std::numbers::pi * hz * static_cast<double> (n) / rate);
    return sum;
}

struct EQCase
{
    const char* name;
    int bandIndex;
    EQBandSettings band;
    bool autoGain;
    double hz;
    double gainDb;    // on both channels
    double phaseDeg;  // on both channels; NaN: not checked
    friend void PrintTo (const EQCase& c, std::ostream* os) { *os << c.name; }
};

class EqualiserOnAudio : public testing::TestWithParam<EQCase> {};
} // namespace

TEST_P (EqualiserOnAudio, givesEachChannelTheBandsGainAndPhaseTimesTheMakeup)
{
    const auto& c = GetParam();
    OutputEQ eq;
    if (c.autoGain)
        eq.enableAutoGain();
    eq.prepare (rate);
    OutputEQ::Bands bands {};
    bands[static_cast<std::size_t> (c.bandIndex)] = c.band;
    eq.setBands (bands);

    // Different level and phase on the two sides, so a channel that borrows the other's filter shows.
    const auto n = static_cast<std::size_t> (2 * rate);
    std::vector<float> inL (n), inR (n), outL (n), outR (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double w = 2.0 * std::numbers::pi * c.hz * static_cast<double> (i) / rate;
        inL[i] = outL[i] = static_cast<float> (0.25 * std::sin (w));
        inR[i] = outR[i] = static_cast<float> (0.1 * std::sin (w + 1.0));
        eq.process (outL[i], outR[i]);
    }

    const auto settled = static_cast<std::size_t> (rate);  // twenty make-up time constants
    for (const auto& [name, in, out] : { std::tuple { "left", &inL, &outL }, std::tuple { "right", &inR, &outR } })
    {
        const auto h = phasor (*out, settled, c.hz) / phasor (*in, settled, c.hz);
        EXPECT_NEAR (20.0 * std::log10 (std::abs (h)), c.gainDb, 0.01) << name;
        if (! std::isnan (c.phaseDeg))
        {
            const double degrees = std::arg (h) * 180.0 / std::numbers::pi;
            EXPECT_NEAR (std::remainder (degrees - c.phaseDeg, 360.0), 0.0, 0.5) << name << " phase " << degrees;
        }
    }
}

// A +12 dB high shelf at 1 kHz asks for -4.20 dB of make-up: the shelf adds nothing far below its
// corner and its full 12 dB near the top. A bell has its full gain and no phase shift at its centre;
// an all-pass has unit gain everywhere, so no make-up, and half a turn of phase at its frequency.
INSTANTIATE_TEST_SUITE_P (
    OutputEQ, EqualiserOnAudio,
    testing::Values (EQCase { "makeupBelowAShelfInTheSixthBand", 5, eqBand (2, 1000, 12), true, 100, -4.20, unchecked },
                     EQCase { "makeupAboveAShelfInTheSixthBand", 5, eqBand (2, 1000, 12), true, 20000, 12 - 4.20, unchecked },
                     EQCase { "makeupBelowAShelfInTheLastBand", 11, eqBand (2, 1000, 12), true, 100, -4.20, unchecked },
                     EQCase { "stereoBellAtItsCentre", 0, eqBand (0, 2000, 12, 2.0f), false, 2000, 12, 0 },
                     EQCase { "stereoBellFarFromItsCentre", 3, eqBand (0, 2000, 12, 2.0f), false, 50, 0, unchecked },
                     EQCase { "allPassAtItsFrequency", 2, eqBand (9, 3000, 0), true, 3000, 0, 180 },
                     EQCase { "allPassAwayFromItsFrequency", 2, eqBand (9, 3000, 0), true, 300, 0, unchecked }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
struct AttackCase
{
    const char* name;
    float attackScale;
    double timeConstantMs;
    friend void PrintTo (const AttackCase& c, std::ostream* os) { *os << c.name; }
};

class AdaptiveAttack : public testing::TestWithParam<AttackCase> {};
} // namespace

TEST_P (AdaptiveAttack, followsAStepInTwoMillisecondsTimesTheScale)
{
    const auto& c = GetParam();
    constexpr float threshold = 0.1f, key = 1.0f;
    Ducker d;
    d.prepare (rate);
    d.setParameters (3, -20.0f, c.attackScale, 1.0f, 1.0f, 0.0f);
    for (int n = 0; n < static_cast<int> (rate); ++n)  // the depth glides to 1 while the key is silent
        ASSERT_EQ (d.process (0.0f, 0.0f), 1.0f);

    // "Adaptive" has a square knee: gain = 1 / (1 + (envelope / threshold)^2), so the gain tells
    // the envelope; the step's time constant is where it has covered 1 - 1/e of the key.
    const float mark = key * (1.0f - std::exp (-1.0f));
    for (int n = 1; n < static_cast<int> (rate); ++n)
    {
        const float gain = d.process (key, -key);
        const float envelope = threshold * std::sqrt (1.0f / gain - 1.0f);
        if (envelope >= mark)
        {
            EXPECT_NEAR (n * 1000.0 / rate, c.timeConstantMs, std::max (0.05, 0.02 * c.timeConstantMs));
            return;
        }
    }
    FAIL() << "the envelope never rose";
}

INSTANTIATE_TEST_SUITE_P (Ducker, AdaptiveAttack,
                          testing::Values (AttackCase { "unscaled", 1.0f, 2.0 }, AttackCase { "fourTimes", 4.0f, 8.0 },
                                           AttackCase { "quarter", 0.25f, 0.5 }),
                          [] (const auto& info) { return std::string (info.param.name); });
