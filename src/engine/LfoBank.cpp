#include "LfoBank.h"

#include <cmath>

namespace vantrel
{
namespace
{
float fractionalPart (float x) noexcept
{
    return x - std::floor (x);
}
} // namespace

void LfoBank::resetPhases() noexcept
{
    for (int i = 0; i < numLines; ++i)
    {
        phaseA[i] = fractionalPart (0.618034f * static_cast<float> (i));
        phaseB[i] = fractionalPart (0.41421357f * static_cast<float> (i) + 0.173f);
    }
}

void LfoBank::setRate (float newRate) noexcept
{
    rate = newRate;
    for (int i = 0; i < numLines; ++i)
    {
        // Slightly different speeds per line so the modulation never lines up across the tank.
        incrementA[i] = (0.79f + 0.037f * static_cast<float> (i)) * rate / sampleRate;
        incrementB[i] = (1.31f + 0.023f * static_cast<float> ((7 * i) % numLines)) * rate / sampleRate;
    }
}

} // namespace vantrel
