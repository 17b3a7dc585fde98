#pragma once

#include "engine/BiquadDesign.h"
#include "engine/ReverbParameters.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

namespace vantrel
{

// The editor draws every curve at this rate, whatever the host runs at, so a curve never moves
// when the project's rate changes.
inline constexpr float curveSampleRate = 48000.0f;

using AxisMapping = std::function<float (float)>;

using EqBandArray = std::array<EQBandSettings, ReverbParameters::numEQBands>;
using DecayBandArray = std::array<DecayBandSettings, ReverbParameters::numDecayBands>;

// |H| of one section at hz.
float biquadMagnitude (const BiquadCoefficients& c, double hz, double sampleRate) noexcept;

// One band's response in dB (clamped to +-30) over the plot; empty when the band is disabled.
void buildEqBandCurve (juce::Path& path, const EQBandSettings& band, juce::Rectangle<float> plot,
                       const AxisMapping& xToFreq, const AxisMapping& gainToY);

// All enabled bands together with the wet low and high cut, each cut relative to its neutral
// position (20 Hz, 16 kHz) where it is exactly flat.
void buildEqSumCurve (juce::Path& path, juce::Rectangle<float> plot, const EqBandArray& bands, float lowCutHz,
                      float highCutHz, float sampleRate, const AxisMapping& xToFreq, const AxisMapping& gainToY);

struct DecayCurvePaths
{
    std::array<juce::Path, ReverbParameters::numDecayBands>& bands;
    juce::Path& sum;
    juce::Path& limited;
    bool& isLimited;
};

// Each decay band's multiplier alone, their combination, and the combination after the cap on
// lengthening (filled only while the cap acts).
void buildDecayCurves (const DecayCurvePaths& paths, const DecayBandArray& bands, juce::Rectangle<float> plot,
                       const AxisMapping& xToFreq, const AxisMapping& multToY);

// The combined decay multiplier at hz, 0.125..2, without the cap.
float decayMultiplierAt (const DecayBandArray& bands, float hz) noexcept;

} // namespace vantrel
