#pragma once

#include <cmath>

namespace vantrel
{

// One-pole low-pass (optionally two in series) followed by a one-pole high-pass.
struct ToneFilter
{
    // One-pole coefficient for a corner frequency at this filter's sample rate.
    float cornerCoefficient (float hz) const noexcept
    {
        return 1.0f - std::exp (-6.2831855f * hz / sampleRate);
    }

    float process (float x) noexcept
    {
        lowpassState += (x - lowpassState) * lowpassCoefficient;
        float y = lowpassState;
        if (twoStage)
        {
            lowpass2State += (y - lowpass2State) * lowpass2Coefficient;
            y = lowpass2State;
        }
        highpassState += (y - highpassState) * highpassCoefficient;
        return y - highpassState;
    }

    void reset() noexcept
    {
        lowpassState = lowpass2State = highpassState = 0.0f;
    }

    float sampleRate = 48000.0f;
    float lowpassCoefficient = 1.0f;
    float lowpass2Coefficient = 1.0f;
    float highpassCoefficient = 0.0f;
    float lowpassState = 0.0f;
    float lowpass2State = 0.0f;
    float highpassState = 0.0f;
    bool twoStage = false;
};

} // namespace vantrel
