/*
 * Checks how the reverb tank turns per-band decay settings into one biquad per delay line and
 * band. Each section is read back from the tank's per-line coefficient arrays and evaluated as a
 * dB gain at the band's frequency. The expected gains are shares of each line's loss per pass: 200
 * % boosts back half of it, 50 % cuts the same amount again, and 100 % gives a unity section.
 * Further cases cover clamping of percent and type, notches that ignore percent, and when the
 * design count grows. Others cover filter state kept or cleared when a band is switched, and the
 * measured T30 change near and away from the band.
 */
#include "TankMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace vantrel;
using namespace vantrel::testing_support;

namespace
{
DecayBandSettings bell (float hz, float percent, float q = 0.707f)
{
    DecayBandSettings b;
    b.frequencyHz = hz;
    b.decayPercent = percent;
    b.q = q;
    b.enabled = true;
    return b;
}

// Gathers the five coefficients of one line from the band's per-line arrays, so every check looks
// at a single line's section.
BiquadCoefficients lineCoefficients (const ReverbTank& tank, int band, int line)
{
    const auto& f = tank.bandFilters[static_cast<std::size_t> (band)];
    return { f.b0[line], f.b1[line], f.b2[line], f.a1[line], f.a2[line] };
}

double gainDbAt (const BiquadCoefficients& c, double hz)
{
    // The polar value is z^-1 on the unit circle, so numerator and denominator are written in
    // powers of z^-1 with a0 fixed at one.
    const auto z = std::polar (1.0, -2.0 * std::numbers::pi * hz / testRate);
    const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
    const auto h = (b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z);
    return 20.0 * std::log10 (std::abs (h));
}

// Modern at size 1 (as prepared) with a 2 s decay: line 0 loses 0.591 dB per pass.
void designAtSizeOne (ReverbTank& tank, const ReverbTank::DecayBands& bands)
{
    tank.prepare (testRate);
    tank.setParameters (0.35f, 2.0f, 5000.0f, bands, {}, 0);
}
} // namespace

TEST (DecayBands, lineGainsFollowTheWorkedExample)
{
    ReverbTank::DecayBands bands {};
    bands[0] = bell (200.0f, 200.0f);
    bands[1] = bell (1000.0f, 50.0f);
    bands[2] = bell (5000.0f, 100.0f);
    ReverbTank tank;
    designAtSizeOne (tank, bands);

    EXPECT_NEAR (gainDbAt (lineCoefficients (tank, 0, 0), 200.0), 0.2955, 5e-4);
    EXPECT_NEAR (gainDbAt (lineCoefficients (tank, 1, 0), 1000.0), -0.591, 5e-4);
    const auto unity = lineCoefficients (tank, 2, 0);
    EXPECT_EQ (unity.b0, 1.0f);
    EXPECT_EQ (unity.b1, unity.a1);
    EXPECT_EQ (unity.b2, unity.a2);

    // A longer line loses more per pass, so the same 200 % gets a larger boost (line 15: 223.1 ms).
    EXPECT_NEAR (gainDbAt (lineCoefficients (tank, 0, 15), 200.0), 3.3465, 2e-3);
}

TEST (DecayBands, overlappingBoostsShareNineTenthsOfTheLoss)
{
    ReverbTank::DecayBands bands {};
    bands[0] = bell (200.0f, 200.0f);
    bands[1] = bell (1000.0f, 200.0f);
    bands[2] = bell (5000.0f, 200.0f);
    bands[3] = bell (12000.0f, 50.0f);
    ReverbTank tank;
    designAtSizeOne (tank, bands);

    // Worked: nine tenths of 0.591 dB is 0.5319, and split over three boosts that gives 0.1773
    // each. The 50 % cut at 12 kHz is not shared and stays at -0.591.
    EXPECT_NEAR (gainDbAt (lineCoefficients (tank, 0, 0), 200.0), 0.1773, 5e-4);
    EXPECT_NEAR (gainDbAt (lineCoefficients (tank, 1, 0), 1000.0), 0.1773, 5e-4);
    EXPECT_NEAR (gainDbAt (lineCoefficients (tank, 2, 0), 5000.0), 0.1773, 5e-4);
    EXPECT_NEAR (gainDbAt (lineCoefficients (tank, 3, 0), 12000.0), -0.591, 5e-4);
}

// A named pair of band settings that must give identical filters; PrintTo makes gtest report the
// name instead of raw bytes.
struct Equivalent
{
    const char* name;
    DecayBandSettings given, sameAs;
    friend void PrintTo (const Equivalent& e, std::ostream* os) { *os << e.name; }
};

class DecayBandEquivalence : public testing::TestWithParam<Equivalent> {};

TEST_P (DecayBandEquivalence, designsTheSameFiltersInEveryLine)
{
    // Only band 0 is set in each tank; all other bands stay value-initialised and so match between
    // the two.
    ReverbTank::DecayBands a {}, b {};
    a[0] = GetParam().given;
    b[0] = GetParam().sameAs;
    ReverbTank ta, tb;
    designAtSizeOne (ta, a);
    designAtSizeOne (tb, b);
    for (int line = 0; line < ReverbTank::numLines; ++line)
        EXPECT_EQ (lineCoefficients (ta, 0, line), lineCoefficients (tb, 0, line)) << "line " << line;
}

namespace
{
DecayBandSettings typed (DecayBandSettings b, int type)
{
    b.type = type;
    return b;
}
} // namespace

// Percent is clamped to 12.5..200, so 400 matches 200 and 5 matches 12.5. Type 3 ignores percent
// entirely. Types 9 and -1 fall back to the default type that bell() leaves in place.
INSTANTIATE_TEST_SUITE_P (DecayBands, DecayBandEquivalence,
                          testing::Values (Equivalent { "percent400_as_200", bell (800, 400), bell (800, 200) },
                                           Equivalent { "percent5_as_12_5", bell (800, 5), bell (800, 12.5f) },
                                           Equivalent { "notch_ignores_percent", typed (bell (800, 30, 3), 3), typed (bell (800, 190, 3), 3) },
                                           Equivalent { "type9_as_bell", typed (bell (800, 150), 9), bell (800, 150) },
                                           Equivalent { "typeMinus1_as_bell", typed (bell (800, 60), -1), bell (800, 60) }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (DecayBands, aNotchIsTheSameNotchInEveryLine)
{
    ReverbTank::DecayBands bands {};
    bands[0] = typed (bell (3000.0f, 170.0f, 4.0f), 3);
    ReverbTank tank;
    designAtSizeOne (tank, bands);

    EQBandSettings notch;
    notch.type = 5;
    notch.frequencyHz = 3000.0f;
    notch.q = 4.0f;
    // Decay type 3 must match an EQ type 5 design with the same frequency and Q at the test rate.
    // Every line gets the same section because this type carries no per-line gain.
    const auto expected = designBiquad (notch, static_cast<float> (testRate));
    for (int line = 0; line < ReverbTank::numLines; ++line)
        EXPECT_EQ (lineCoefficients (tank, 0, line), expected) << "line " << line;
}

TEST (DecayBands, filtersAreRedesignedOnlyWhenSomethingChanged)
{
    ReverbTank tank;
    TankSettings s;
    settle (tank, s);
    // Counts how many line filters one apply() designed, read as the difference in the tank's
    // running design counter.
    const auto designs = [&] {
        const auto before = tank.bandDesignCount;
        apply (tank, s);
        return tank.bandDesignCount - before;
    };

    EXPECT_EQ (designs(), 0) << "no band enabled: nothing to design";

    s.bands[2] = bell (700.0f, 150.0f);
    // One enabled band means 16 designs, one per delay line; the next call designs nothing because
    // nothing changed.
    EXPECT_EQ (designs(), 16);
    EXPECT_EQ (designs(), 0) << "steady settings";

    s.bands[2].q = 2.0f;
    EXPECT_EQ (designs(), 16) << "one Q redesigns every line of the enabled band";

    s.bands[5] = bell (4000.0f, 60.0f);
    EXPECT_EQ (designs(), 32);

    s.bands[7].frequencyHz = 123.0f;  // a change on a band that is off still counts as a change
    // Both enabled bands are redesigned, 2 × 16, even though the changed band itself stays off.
    EXPECT_EQ (designs(), 32);
    EXPECT_EQ (designs(), 0);

    s.decayScale = 1.5f;
    EXPECT_EQ (designs(), 32) << "the gains follow the decay time";

    // A Space change glides the size: designs follow each block that moved, then stop.
    s.space = 0.8f;
    float l, r;
    int designingBlocks = 0;
    // While the size glides after the Space change, every block that moved it triggers designs;
    // the count of such blocks must exceed 20 before the count drops back to zero.
    for (int block = 0; block < 2000; ++block)
    {
        designingBlocks += designs() > 0 ? 1 : 0;
        for (int n = 0; n < blockSize; ++n)
            tank.process (0.0f, 0.0f, l, r);
    }
    EXPECT_GT (designingBlocks, 20);
    EXPECT_EQ (designs(), 0) << "settled";
}

TEST (DecayBands, switchingABandOnStartsItsFiltersFromSilenceAndOffKeepsThem)
{
    ReverbTank tank;
    TankSettings s;
    s.bands[1] = bell (500.0f, 180.0f);
    settle (tank, s);
    const auto excite = noise (4800, 0.5f, 11);
    std::vector<float> l, r;
    run (tank, s, excite, excite, l, r);
    const auto stateOn = tank.bandFilters[1].z1;
    ASSERT_NE (stateOn[3], 0.0f);

    s.bands[1].enabled = false;
    run (tank, s, excite, excite, l, r);
    EXPECT_EQ (tank.bandFilters[1].z1, stateOn) << "an off band neither runs nor forgets";

    s.bands[1].enabled = true;
    // apply() alone, with no audio processed, already clears every line's z1 and z2 for the band
    // switched back on.
    apply (tank, s);
    for (int line = 0; line < ReverbTank::numLines; ++line)
    {
        EXPECT_EQ (tank.bandFilters[1].z1[line], 0.0f);
        EXPECT_EQ (tank.bandFilters[1].z2[line], 0.0f);
    }
}

namespace
{
double t30WithBand (float percent, float measureHz)
{
    TankSettings s;
    // Damping comes from dampingForBrightness(1.0f) in every call. A percent of 100 sets no band
    // at all, giving the plain tank as the reference.
    s.dampingHz = dampingForBrightness (1.0f);
    if (percent != 100.0f)
        s.bands[0] = bell (1000.0f, percent, 2.0f);
    ReverbTank tank;
    settle (tank, s);
    const double longest = 2.0 * s.decaySeconds();
    // The impulse response runs 1.3 times twice the decay time plus 0.5 s, so the tail is long
    // enough to measure a lengthened decay.
    return t30Seconds (impulseResponse (tank, s, 1.3 * longest + 0.5), measureHz, 4.0f);
}
} // namespace

TEST (DecayBands, aBellLengthensOrShortensTheDecayOnlyAroundItsFrequency)
{
    const double plain1k = t30WithBand (100.0f, 1000.0f);
    const double plainLow = t30WithBand (100.0f, 150.0f);

    const double longer1k = t30WithBand (200.0f, 1000.0f);
    const double shorter1k = t30WithBand (50.0f, 1000.0f);
    // Near 1 kHz, 200 % must lengthen T30 by more than a quarter and 50 % must shorten it by more
    // than a fifth. At 150 Hz both bells must stay within 10 % of the plain tank.
    EXPECT_GT (longer1k, 1.25 * plain1k);
    EXPECT_LT (shorter1k, 0.8 * plain1k);

    EXPECT_NEAR (t30WithBand (200.0f, 150.0f) / plainLow, 1.0, 0.1);
    EXPECT_NEAR (t30WithBand (50.0f, 150.0f) / plainLow, 1.0, 0.1);
}
