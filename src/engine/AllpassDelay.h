#pragma once

#include "DelayLine.h"

namespace vantrel
{

// Schroeder allpass; the read precedes the write, so an integer delay D loops in D + 1 samples.
class AllpassDelay
{
public:
    float process (float x, float delay) noexcept
    {
        const float d = line.read (delay);
        const float v = x + coefficient * d;
        line.write (v);
        return d - coefficient * v;
    }

    DelayLine line;
    float coefficient = 0.6f;
};

} // namespace vantrel
