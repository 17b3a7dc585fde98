#include "EarlyReflections.h"

namespace vantrel
{

void EarlyReflections::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    left.prepare (newSampleRate, ringSeconds);
    right.prepare (newSampleRate, ringSeconds);
    size.setTimeConstant (sizeSmoothingSeconds, sampleRate);
    size.target = 1.0f;
    size.snap();
}

void EarlyReflections::reset() noexcept
{
    left.clear();
    right.clear();
}

void EarlyReflections::setSpace (float space) noexcept
{
    // A NaN would stick in the smoother for good; it falls to the smallest room instead.
    space = space > 0.0f ? space : 0.0f;
    space = space < 1.0f ? space : 1.0f;
    size.target = space + 0.5f;
}

} // namespace vantrel
