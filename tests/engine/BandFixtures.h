#pragma once

#include "engine/ReverbParameters.h"

namespace vantrel::testing_support
{

// An output-EQ band of the given shape, frequency, gain, Q and channel routing, switched on.
inline EQBandSettings eqBand (int type, float hz, float gainDb, float q = 0.707f, int channel = 0)
{
    EQBandSettings b;
    b.type = type;
    b.frequencyHz = hz;
    b.gainDb = gainDb;
    b.q = q;
    b.channel = channel;
    return b;
}

} // namespace vantrel::testing_support
