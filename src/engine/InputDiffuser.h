#pragma once

#include "AllpassDelay.h"
#include "WideVectors.h"

#include <array>

namespace vantrel
{

// Four Schroeder allpasses in series that smear one side's input before it enters the tank.
class InputDiffuser
{
public:
    static constexpr int numStages = 4;

    void prepare (double sampleRate);
    void reset() noexcept;

    // Per block: the style sets how much the Diffusion control can take away.
    void setDiffusion (int algorithm, float diffusion) noexcept;

    float process (float x) noexcept
    {
        if (stages[0].line.size() == 0) [[unlikely]]
            return x;  // never prepared: pass the input on untouched
        for (int i = 0; i < numStages; ++i)
            x = stages[i].process (x, delays[i]);
        return x;
    }

    // The same result for a run of samples (in and out may be the same buffer). Every stage delay
    // is longer than a run, so each stage reads the whole run before writing it back: vectorised.
    void process (const float* in, float* out, int numSamples) noexcept;

    std::array<AllpassDelay, numStages> stages;
    std::array<float, numStages> delays {};
    // Picks the wide path where available; tests switch it off to compare with the portable one.
    bool useWideVectors = wideVectorsSupported();

private:
    static constexpr int maxChunk = 64;
    int chunkLimit = 0;  // 0: stages too short for runs, process sample by sample

    // Staggered lengths so the echoes of the four stages do not line up.
    static constexpr float stageSeconds[numStages] = { 0.0029f, 0.0051f, 0.0083f, 0.0127f };
    static constexpr float ringSeconds = 0.05f;
    static constexpr float maxCoefficient = 0.65f;
};

} // namespace vantrel
