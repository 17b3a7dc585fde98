#pragma once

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

    void advance() noexcept
    {
        // Increments are far below one cycle, so one subtraction wraps exactly like x - floor(x).
        for (int i = 0; i < numLines; ++i)
        {
            const float a = phaseA[i] + incrementA[i];
            const float b = phaseB[i] + incrementB[i];
            phaseA[i] = a >= 1.0f ? a - 1.0f : a;
            phaseB[i] = b >= 1.0f ? b - 1.0f : b;
        }
    }

    // Sine-like parabola: 0 at phase 0 and 0.5, +1 at 0.25, -1 at 0.75; no transcendental per sample.
    static float parabolicSine (float phase) noexcept
    {
        const bool firstHalf = phase < 0.5f;
        const float u = firstHalf ? 2.0f * phase : 2.0f * (phase - 0.5f);
        const float value = 4.0f * u * (1.0f - u);
        return firstHalf ? value : -value;
    }

    alignas (32) LineArray phaseA {};
    alignas (32) LineArray phaseB {};
    alignas (32) LineArray incrementA {};
    alignas (32) LineArray incrementB {};
    float sampleRate = 48000.0f;
    float rate = 0.5f;
};

} // namespace vantrel
