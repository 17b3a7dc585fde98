#pragma once

#include "engine/ReverbParameters.h"

namespace vantrel::graphitems
{

// Item ids: 0..11 output-EQ bands, 100..107 decay-tone bands, 200 low cut, 201 high cut, -1 none.
inline constexpr int none = -1;
inline constexpr int firstDecay = 100;
inline constexpr int lowCut = 200;
inline constexpr int highCut = 201;

inline constexpr bool isEqBand (int id) noexcept { return id >= 0 && id < ReverbParameters::numEQBands; }
inline constexpr bool isDecayBand (int id) noexcept { return id >= firstDecay && id < firstDecay + ReverbParameters::numDecayBands; }
inline constexpr bool isCut (int id) noexcept { return id == lowCut || id == highCut; }
inline constexpr bool isBand (int id) noexcept { return isEqBand (id) || isDecayBand (id); }

// Output-EQ types with a gain: Bell, both shelves, Tilt Shelf and Flat Tilt.
inline constexpr bool isGainBearingEqType (int type) noexcept
{
    return type == 0 || type == 1 || type == 2 || type == 7 || type == 8;
}

// The decay-tone notch has no multiplier.
inline constexpr int decayNotchType = 3;

// Shelves allow Q up to 1 in either family, every other type up to 20.
inline constexpr float qLimitForType (int type) noexcept { return type == 1 || type == 2 ? 1.0f : 20.0f; }

} // namespace vantrel::graphitems
