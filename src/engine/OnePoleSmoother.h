#pragma once

#include <cmath>

namespace vantrel
{

// Exponential glide towards a target, advanced once per sample by its owner.
struct OnePoleSmoother
{
    // Per-sample step for a time constant in seconds: 63.2 % of a jump after seconds * sampleRate samples.
    static float coefficientFor (float seconds, float sampleRate) noexcept
    {
        const float c = 1.0f - std::exp (-1.0f / (seconds * sampleRate));
        // A zero or unusable time jumps rather than running backwards or turning NaN.
        return c > 0.0f && c <= 1.0f ? c : (seconds * sampleRate > 0.0f ? 0.0f : 1.0f);
    }

    void setTimeConstant (float seconds, float sampleRate) noexcept { coefficient = coefficientFor (seconds, sampleRate); }

    float next() noexcept
    {
        current += (target - current) * coefficient;
        return current;
    }

    void snap() noexcept { current = target; }

    float coefficient = 1.0f;
    float current = 0.0f;
    float target = 0.0f;
};

} // namespace vantrel
