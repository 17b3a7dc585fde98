#pragma once

#include "ForceInline.h"

#include <array>

namespace vantrel
{

// Two slow oscillators per feedback line; phases are fractions of a cycle in [0, 1).
struct LfoBank
{
    static constexpr int numLines = 16;
    using LineArray = std::array<float, numLines>;

    // Golden-ratio and root-two spreads keep the 32 phases apart; fixed, so every load sounds the same.
    void resetPhases() noexcept;

    void setRate (float newRate) noexcept;

    VANTREL_FORCE_INLINE void advance() noexcept
    {
        // Phases stay below 2, so subtracting the truncated value is x - floor(x), exactly. Written
        // with a conversion rather than a comparison, which the compiler will not vectorise.
        for (int i = 0; i < numLines; ++i)
        {
            const float a = phaseA[i] + incrementA[i];
            const float b = phaseB[i] + incrementB[i];
            phaseA[i] = a - static_cast<float> (static_cast<int> (a));
            phaseB[i] = b - static_cast<float> (static_cast<int> (b));
        }
    }

    // Sine-like parabola: 0 at phase 0 and 0.5, +1 at 0.25, -1 at 0.75; no transcendental per sample.
    VANTREL_FORCE_INLINE static float parabolicSine (float phase) noexcept
    {
        // half is 0 in the first half-cycle and 1 in the second (phase is in [0, 1)).
        const float twice = 2.0f * phase;
        const auto half = static_cast<float> (static_cast<int> (twice));
        const float u = twice - half;
        return (1.0f - 2.0f * half) * (4.0f * u * (1.0f - u));
    }

    alignas (32) LineArray phaseA {};
    alignas (32) LineArray phaseB {};
    alignas (32) LineArray incrementA {};
    alignas (32) LineArray incrementB {};
    float sampleRate = 48000.0f;
    float rate = 0.5f;
};

} // namespace vantrel
