#pragma once

#include "ReverbTank.h"

namespace vantrel
{

// The tank's audio: a run of samples through the lines, a block at a time where the delays allow
// and a sample at a time where they do not, on the wide path where the tank asks for it.
void runTankKernel (ReverbTank& tank, const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                    int numSamples) noexcept;

} // namespace vantrel
