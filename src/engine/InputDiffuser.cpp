#include "InputDiffuser.h"

#include <algorithm>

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
    // The newest point a stage reads lies a whole delay back, so a run no longer than that reads
    // nothing written by itself.
    chunkLimit = std::min (static_cast<int> (delays[0]), maxChunk);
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

void InputDiffuser::process (const float* in, float* out, int numSamples) noexcept
{
    if (chunkLimit < 1 || stages[0].line.size() == 0)
    {
        for (int j = 0; j < numSamples; ++j)
            out[j] = process (in[j]);
        return;
    }

    float read[maxChunk], written[maxChunk];
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, chunkLimit);
        float* x = out + done;
        if (in + done != x)
            std::copy_n (in + done, n, x);
        for (int i = 0; i < numStages; ++i)
        {
            auto& stage = stages[i];
            const float g = stage.coefficient;
            stage.line.readRun (delays[i], stage.line.writeIndex, read, n);
            for (int j = 0; j < n; ++j)
            {
                written[j] = x[j] + g * read[j];
                x[j] = read[j] - g * written[j];
            }
            stage.line.writeRun (written, n);
        }
        done += n;
    }
}

} // namespace vantrel
