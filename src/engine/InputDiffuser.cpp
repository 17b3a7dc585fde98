#include "InputDiffuser.h"

namespace vantrel
{

void InputDiffuser::prepare (double sampleRate)
{
    const float rate = static_cast<float> (sampleRate);
    for (int i = 0; i < numStages; ++i)
    {
        stages[i].line.prepare (sampleRate, ringSeconds);
        delays[i] = stageSeconds[i] * rate;
    }
}

void InputDiffuser::reset() noexcept
{
    for (auto& stage : stages)
        stage.line.clear();
}

void InputDiffuser::setDiffusion (int algorithm, float diffusion) noexcept
{
    // Clamped so the loop gain stays below 1 whatever arrives; NaN counts as no diffusion.
    diffusion = diffusion > 0.0f ? diffusion : 0.0f;
    diffusion = diffusion < 1.0f ? diffusion : 1.0f;

    float amount = diffusion;
    if (algorithm == 1)
        amount = 0.92f * diffusion + 0.08f;  // Vintage never goes fully dry
    else if (algorithm == 2)
        amount = 0.28f * diffusion + 0.72f;  // Plate stays dense at any setting

    for (auto& stage : stages)
        stage.coefficient = maxCoefficient * amount;
}

} // namespace vantrel
