#include "InputDiffuser.h"

#include <algorithm>

namespace vantrel
{
namespace
{
constexpr int maxRun = 64;
using Stages = std::array<AllpassDelay, InputDiffuser::numStages>;
using Delays = std::array<float, InputDiffuser::numStages>;

// One run through every stage, in place.
VANTREL_FORCE_INLINE void diffuse (Stages& stages, const Delays& delays, float* x, int n) noexcept
{
    float read[maxRun], written[maxRun];
    for (int i = 0; i < InputDiffuser::numStages; ++i)
    {
        auto& stage = stages[static_cast<std::size_t> (i)];
        const float g = stage.coefficient;
        stage.line.readRun (delays[static_cast<std::size_t> (i)], stage.line.writeIndex, read, n);
        for (int j = 0; j < n; ++j)
        {
            written[j] = x[j] + g * read[j];
            x[j] = read[j] - g * written[j];
        }
        stage.line.writeRun (written, n);
    }
}

void diffusePortable (Stages& stages, const Delays& delays, float* x, int n) noexcept
{
    diffuse (stages, delays, x, n);
}

#if VANTREL_WIDE_PATH
VANTREL_WIDE_TARGET void diffuseWide (Stages& stages, const Delays& delays, float* x, int n) noexcept
{
    diffuse (stages, delays, x, n);
}
#endif
} // namespace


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

    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, chunkLimit);
        float* x = out + done;
        if (in + done != x)
            std::copy_n (in + done, n, x);
#if VANTREL_WIDE_PATH
        if (useWideVectors)
            diffuseWide (stages, delays, x, n);
        else
#endif
            diffusePortable (stages, delays, x, n);
        done += n;
    }
}

} // namespace vantrel
