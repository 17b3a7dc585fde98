#pragma once

#include "ReverbParameters.h"

namespace vantrel
{

// Normalised so that a0 = 1: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    bool operator== (const BiquadCoefficients&) const = default;
};

// The ten output-EQ shapes; the engine and the editor's curves share it. Inputs that are not
// finite, or a rate or frequency of zero or below, give the identity section.
BiquadCoefficients designBiquad (const EQBandSettings& band, float sampleRate) noexcept;

// designBiquad for one band at several gains (band.gainDb is not used): out[k] is what
// designBiquad gives with the gain gainsDb[k], for a fraction of the cost.
void designBiquads (const EQBandSettings& band, const float* gainsDb, int count, float sampleRate,
                    BiquadCoefficients* out) noexcept;

// RT60 in seconds for a room size 0..1 and a decay multiplier, clamped to 0.2..40 s.
float decayTimeSeconds (float space, float decayScale) noexcept;

} // namespace vantrel
