#include "engine/Biquad.h"

#include "BandFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace vantrel;

namespace
{
// Direct form I in double precision: an independent reference for the single-precision section.
std::vector<double> referenceFilter (const BiquadCoefficients& c, const std::vector<float>& x)
{
    std::vector<double> y (x.size());
    // Two past inputs and two past outputs are kept in double, so the reference's own rounding
    // stays far below the 1e-4 that the float section is held to.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        y[n] = double (c.b0) * x[n] + double (c.b1) * x1 + double (c.b2) * x2 - double (c.a1) * y1 - double (c.a2) * y2;
        x2 = x1;
        x1 = x[n];
        y2 = y1;
        y1 = y[n];
    }
    return y;
}

std::vector<float> noise (int length)
{
    // The fixed seed makes the noise identical on every run, so a failing type reproduces exactly.
    std::mt19937 rng (1234);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> x (static_cast<std::size_t> (length));
    for (auto& s : x)
        s = dist (rng);
    return x;
}

using testing_support::eqBand;
} // namespace

TEST (Biquad, matchesADoublePrecisionReferenceForEveryShape)
{
    // 20000 samples of uniform noise in [-1, 1] are enough for any drift in the float state to
    // build up.
    const auto x = noise (20000);
    for (int type = 0; type < 10; ++type)
    {
        // Each type uses the same 1200 Hz, 9 dB, Q 2 band at 48 kHz, so only the shape varies
        // between iterations.
        const auto c = designBiquad (eqBand (type, 1200.0f, 9.0f, 2.0f), 48000.0f);
        const auto expected = referenceFilter (c, x);
        Biquad section;
        section.coefficients = c;
        double worst = 0.0;
        for (std::size_t n = 0; n < x.size(); ++n)
            worst = std::max (worst, std::abs (section.process (x[n]) - expected[n]));
        EXPECT_LT (worst, 1e-4) << "type " << type;
    }
}

TEST (Biquad, identitySectionPassesTheInputOnceTheStateIsClear)
{
    Biquad section;
    // Fifty samples of a constant input leave nonzero state behind, so the pass-through check
    // below depends on reset.
    section.coefficients = designBiquad (eqBand (0, 500, 12, 1), 48000.0f);
    for (int n = 0; n < 50; ++n)
        section.process (1.0f);
    // The exact equalities below require value-initialised coefficients to act as a pass-through.
    // Without the reset, the z1 and z2 left by the constant input would add to the output.
    section.coefficients = {};
    section.reset();
    for (float x : { 0.3f, -1.0f, 2.5f, 0.0f })
        EXPECT_EQ (section.process (x), x);
}

TEST (Biquad, changingCoefficientsKeepsTheState)
{
    Biquad section;
    section.coefficients = designBiquad (eqBand (4, 1000, 0, 0.707f), 48000.0f);
    for (int n = 0; n < 10; ++n)
        section.process (1.0f);
    // The state is captured before the new design is assigned, so any change to z1 or z2 caused by
    // the assignment would show.
    const float z1 = section.z1, z2 = section.z2;
    section.coefficients = designBiquad (eqBand (4, 2000, 0, 0.707f), 48000.0f);
    EXPECT_EQ (section.z1, z1);
    EXPECT_EQ (section.z2, z2);
    // With the state kept, the zero input sees the previous samples' ringing.
    EXPECT_EQ (section.process (0.0f), z1);
}

TEST (Biquad, lowpassSettlesToUnityForDirectCurrent)
{
    Biquad section;
    section.coefficients = designBiquad (eqBand (4, 1000, 0, 0.707f), 48000.0f);
    float y = 0.0f;
    // 4800 samples are 0.1 s at 48 kHz, long enough for this 1 kHz, Q 0.707 section to come within
    // 1e-4 of its DC gain.
    for (int n = 0; n < 4800; ++n)
        y = section.process (1.0f);
    EXPECT_NEAR (y, 1.0f, 1e-4f);
}
