#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace vantrel
{

// Space shows the decay time it gives at the current Decay Rate, and takes typed seconds.
// `decayRate` is that parameter's raw value in percent; null (or unusable) counts as 100 %.
juce::String spaceValueToText (double space, const std::atomic<float>* decayRate);
double spaceTextToValue (const juce::String& text, const std::atomic<float>* decayRate);

// Decay Rate as a whole percentage.
juce::String decayRateValueToText (double decayRate);

// The label beside the title.
juce::String versionLabel();

} // namespace vantrel
