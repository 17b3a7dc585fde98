#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace vantrel
{

// One row of the factory table. Values are in each parameter's own units (percent, ms, Hz, dB,
// choice index, 1 for on), never normalised; parameters a row leaves out take their defaults.
struct FactoryPreset
{
    juce::String name;
    juce::String category;
    juce::String description;
    std::vector<std::pair<juce::String, float>> values;
};

// The 21 factory presets in browser order.
std::vector<FactoryPreset> makeFactoryPresets();

} // namespace vantrel
