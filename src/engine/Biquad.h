#pragma once

#include "BiquadDesign.h"

namespace vantrel
{

// One second-order section in transposed direct form II.
struct Biquad
{
    float process (float x) noexcept
    {
        const float y = coefficients.b0 * x + z1;
        z1 = coefficients.b1 * x - coefficients.a1 * y + z2;
        z2 = coefficients.b2 * x - coefficients.a2 * y;
        return y;
    }

    // New coefficients keep the state; the owner resets when a jump would click.
    void reset() noexcept { z1 = z2 = 0.0f; }

    BiquadCoefficients coefficients {};
    float z1 = 0.0f;
    float z2 = 0.0f;
};

} // namespace vantrel
