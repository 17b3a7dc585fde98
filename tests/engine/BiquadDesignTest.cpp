/*
 * Checks designBiquad against fixed coefficients at 48 kHz and against the magnitude at chosen
 * frequencies for each of the ten shape indices. It also checks how Q and frequency are clamped,
 * the fallback for unknown types, the identity returned for unusable input, and stability at the
 * extremes. decayTimeSeconds is checked at fixed points and for staying in range.
 */
#include "engine/BiquadDesign.h"

#include "BandFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>

using namespace vantrel;

namespace
{
using testing_support::eqBand;

// z holds e^(-jω), so the ratio is the transfer function with a0 taken as 1, evaluated on the unit
// circle.
double magnitudeDb (const BiquadCoefficients& c, double hz, double rate = 48000.0)
{
    const auto z = std::polar (1.0, -2.0 * std::numbers::pi * hz / rate);  // z^-1
    const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
    const auto h = (b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z);
    return 20.0 * std::log10 (std::abs (h));
}

// Compares each coefficient on its own, with an absolute tolerance of 2e-6.
void expectCoefficients (const BiquadCoefficients& c, const BiquadCoefficients& expected)
{
    EXPECT_NEAR (c.b0, expected.b0, 2e-6);
    EXPECT_NEAR (c.b1, expected.b1, 2e-6);
    EXPECT_NEAR (c.b2, expected.b2, 2e-6);
    EXPECT_NEAR (c.a1, expected.a1, 2e-6);
    EXPECT_NEAR (c.a2, expected.a2, 2e-6);
}

// The identity is whatever a default-constructed BiquadCoefficients holds, compared with its
// operator==.
bool isIdentity (const BiquadCoefficients& c)
{
    return c == BiquadCoefficients {};
}
} // namespace

// The name is printed by PrintTo and also becomes the test's name suffix.
struct WorkedDesign
{
    const char* name;
    EQBandSettings band;
    BiquadCoefficients expected;
    friend void PrintTo (const WorkedDesign& d, std::ostream* os) { *os << d.name; }
};

class WorkedDesigns : public testing::TestWithParam<WorkedDesign> {};

TEST_P (WorkedDesigns, giveTheDocumentedCoefficientsAt48k)
{
    expectCoefficients (designBiquad (GetParam().band, 48000.0f), GetParam().expected);
}

// In the default bell, b1 equals a1 and b2 equals a2, so numerator and denominator match and the
// filter is flat. The tilt shelf's zero b2 and a2 make it first order.
INSTANTIATE_TEST_SUITE_P (
    BiquadDesign, WorkedDesigns,
    testing::Values (
        WorkedDesign { "DefaultBell", EQBandSettings {}, { 1.0f, -1.81531787f, 0.830982208f, -1.81531787f, 0.830982208f } },
        WorkedDesign { "Bell6dB", eqBand (0, 1000, 6, 1), { 1.04395306f, -1.89532077f, 0.867722273f, -1.89532077f, 0.911675394f } },
        WorkedDesign { "LowShelfMinus6", eqBand (1, 200, -6), { 0.993594766f, -1.95623469f, 0.96311456f, -1.95599842f, 0.956945598f } },
        WorkedDesign { "TiltShelf12", eqBand (7, 1000, 12), { 1.82246971f, -1.70654321f, 0.0f, -0.768696249f, 0.0f } },
        WorkedDesign { "FlatTilt12", eqBand (8, 1000, 12), { 1.53937149f, -2.16774058f, 0.638657153f, -1.07875824f, 0.0992857069f } }),
    [] (const auto& info) { return std::string (info.param.name); });

struct ResponsePoint
{
    const char* name;
    EQBandSettings band;
    double hz;
    double expectedDb;
    double toleranceDb;
    friend void PrintTo (const ResponsePoint& p, std::ostream* os) { *os << p.name; }
};

class ShapeResponses : public testing::TestWithParam<ResponsePoint> {};

TEST_P (ShapeResponses, haveTheirGainAtKeyFrequencies)
{
    const auto& p = GetParam();
    EXPECT_NEAR (magnitudeDb (designBiquad (p.band, 48000.0f), p.hz), p.expectedDb, p.toleranceDb);
}

// Judged by the case names, indices 0 to 9 run Bell, Low Shelf, High Shelf, Low Cut, High Cut,
// Notch, Band Pass, Tilt, Flat Tilt and All Pass. A 12 dB tilt splits as -6 dB at the bottom and
// +6 dB at the top. LowCutStop expects 40 dB per decade: 40 · log10(1000 / 50) ≈ 52. The notch's
// 60 dB tolerance accepts any deep null.
INSTANTIATE_TEST_SUITE_P (
    BiquadDesign, ShapeResponses,
    testing::Values (
        ResponsePoint { "BellPeak", eqBand (0, 1000, 6, 1), 1000, 6.0, 0.001 },
        ResponsePoint { "BellFarAway", eqBand (0, 1000, 6, 1), 20, 0.0, 0.01 },
        ResponsePoint { "LowShelfBottom", eqBand (1, 200, -6), 20, -6.0, 0.1 },
        ResponsePoint { "LowShelfCorner", eqBand (1, 200, -6), 200, -3.0, 0.05 },
        ResponsePoint { "LowShelfTop", eqBand (1, 200, -6), 20000, 0.0, 0.01 },
        ResponsePoint { "HighShelfTop", eqBand (2, 1000, 12), 20000, 12.0, 0.1 },
        ResponsePoint { "HighShelfBottom", eqBand (2, 1000, 12), 20, 0.0, 0.01 },
        ResponsePoint { "LowCutCorner", eqBand (3, 1000, 0), 1000, -3.01, 0.05 },
        ResponsePoint { "LowCutStop", eqBand (3, 1000, 0), 50, -52.0, 1.0 },
        ResponsePoint { "HighCutCorner", eqBand (4, 1000, 0), 1000, -3.01, 0.05 },
        ResponsePoint { "HighCutPass", eqBand (4, 1000, 0), 20, 0.0, 0.01 },
        ResponsePoint { "NotchCentre", eqBand (5, 1000, 0, 1), 1000, -120.0, 60.0 },
        ResponsePoint { "BandPassPeak", eqBand (6, 1000, 0, 1), 1000, 0.0, 0.001 },
        ResponsePoint { "TiltBottom", eqBand (7, 1000, 12), 20, -6.0, 0.1 },
        ResponsePoint { "TiltPivot", eqBand (7, 1000, 12), 1000, 0.0, 0.001 },
        ResponsePoint { "TiltTop", eqBand (7, 1000, 12), 20000, 6.0, 0.3 },
        ResponsePoint { "FlatTiltPivot", eqBand (8, 1000, 12), 1000, 0.0, 0.5 },
        ResponsePoint { "FlatTiltBottom", eqBand (8, 1000, 12), 5, -6.0, 0.2 },
        ResponsePoint { "AllPassFlat", eqBand (9, 1000, 0, 2), 3000, 0.0, 0.001 }),
    [] (const auto& info) { return std::string (info.param.name); });

// Shelves designed with Q 5 must equal Q 1 exactly. Every type at Q 0.01 must match Q 0.05 within
// the coefficient tolerance.
TEST (BiquadDesign, shelvesClampQToOneAndEveryShapeFloorsQAt005)
{
    EXPECT_EQ (designBiquad (eqBand (1, 200, -6, 5), 48000), designBiquad (eqBand (1, 200, -6, 1), 48000));
    EXPECT_EQ (designBiquad (eqBand (2, 4000, 6, 5), 48000), designBiquad (eqBand (2, 4000, 6, 1), 48000));
    for (int type = 0; type < 10; ++type)
        expectCoefficients (designBiquad (eqBand (type, 1000, 6, 0.01f), 48000), designBiquad (eqBand (type, 1000, 6, 0.05f), 48000));
}

// 0.49 · 48000 = 23520, so a request for 30 kHz must give exactly the bell designed there.
TEST (BiquadDesign, frequencyAboveTheLimitIsDesignedAt049OfTheRate)
{
    EXPECT_EQ (designBiquad (eqBand (0, 30000, 6, 1), 48000), designBiquad (eqBand (0, 23520, 6, 1), 48000));
}

// Indices past 9 and below 0 both fall back to the type 0 design.
TEST (BiquadDesign, unknownTypesDesignABell)
{
    const auto bell = designBiquad (eqBand (0, 1000, 6, 1), 48000);
    EXPECT_EQ (designBiquad (eqBand (10, 1000, 6, 1), 48000), bell);
    EXPECT_EQ (designBiquad (eqBand (-1, 1000, 6, 1), 48000), bell);
}

// Flatness is checked as b0 = 1 and a numerator equal to the denominator, at rates from 22.05 to
// 192 kHz.
TEST (BiquadDesign, defaultBandIsIdentityAtAnyRate)
{
    for (float rate : { 22050.0f, 44100.0f, 96000.0f, 192000.0f })
    {
        const auto c = designBiquad (EQBandSettings {}, rate);
        EXPECT_FLOAT_EQ (c.b0, 1.0f);
        EXPECT_FLOAT_EQ (c.b1, c.a1);
        EXPECT_FLOAT_EQ (c.b2, c.a2);
    }
}

// Covers a zero, negative or NaN rate; a zero, negative or NaN frequency; a NaN or infinite gain;
// and a NaN Q.
TEST (BiquadDesign, unusableInputsGiveTheIdentityInsteadOfNonFiniteCoefficients)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float rate; EQBandSettings band; };
    const Case cases[] = {
        { 0.0f, eqBand (0, 1000, 6) },     { -48000.0f, eqBand (3, 1000, 0) }, { nan, eqBand (1, 200, 6) },
        { 48000.0f, eqBand (0, 0, 6) },    { 48000.0f, eqBand (3, -5, 0) },    { 48000.0f, eqBand (7, 0, 12) },
        { 48000.0f, eqBand (0, nan, 6) },  { 48000.0f, eqBand (0, 1000, nan) }, { 48000.0f, eqBand (2, 1000, inf) },
        { 48000.0f, eqBand (0, 1000, 6, nan) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (isIdentity (designBiquad (c.band, c.rate))) << c.rate << " " << c.band.frequencyHz;
}

// Uses Q 20, ±24 dB and frequencies from 0.001 Hz to just under Nyquist, for every type. The poles
// lie inside the unit circle when |a2| ≤ 1 and |a1| ≤ 1 + a2; the 1e-6 allows for rounding.
TEST (BiquadDesign, extremeButValidInputsStayFiniteAndStable)
{
    for (int type = 0; type < 10; ++type)
        for (float gain : { -24.0f, 24.0f })
            for (float hz : { 0.001f, 20.0f, 23999.0f })
            {
                const auto c = designBiquad (eqBand (type, hz, gain, 20), 48000);
                ASSERT_TRUE (std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2) && std::isfinite (c.a1) && std::isfinite (c.a2));
                // Stability triangle of a second-order denominator.
                EXPECT_LE (std::abs (c.a2), 1.0f) << type;
                EXPECT_LE (std::abs (c.a1), 1.0f + c.a2 + 1e-6f) << type;
            }
}

// One row per check: the space and scale arguments, the expected seconds, and the tolerance.
struct DecayCase
{
    float space, scale, seconds, tolerance;
};

// The values fit 0.65 · (10 / 0.65)^space times scale. Space 0.5 gives 0.65 · √15.38 ≈ 2.5495, and
// space 1 at scale 4 gives 40. Space 0 at scale 0.25 would give 0.1625, but the floor makes it
// exactly 0.2.
TEST (DecayTime, mapsSpaceAndScaleToTheDocumentedTimes)
{
    const DecayCase cases[] = { { 0, 1, 0.65f, 1e-5f }, { 1, 1, 10, 1e-4f }, { 0.35f, 1, 1.692f, 5e-4f },
                                { 0.5f, 1, 2.5495f, 5e-4f }, { 1, 4, 40, 1e-4f }, { 0, 0.25f, 0.2f, 0 } };
    for (const auto& c : cases)
        EXPECT_NEAR (decayTimeSeconds (c.space, c.scale), c.seconds, c.tolerance) << c.space << " x" << c.scale;
}

// Every pair of NaN, infinite, negative or zero arguments must still land in the range 0.2 to 40
// seconds.
TEST (DecayTime, neverReturnsANonFiniteOrOutOfRangeTime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float space : { nan, -inf, -1.0f, 0.0f, 2.0f, inf })
        for (float scale : { nan, -1.0f, 0.0f, 1.0f, inf })
        {
            const float t = decayTimeSeconds (space, scale);
            EXPECT_TRUE (t >= 0.2f && t <= 40.0f) << space << " " << scale << " -> " << t;
        }
}
