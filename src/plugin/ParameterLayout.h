#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel
{

using ParameterLayout = juce::AudioProcessorValueTreeState::ParameterLayout;

// 0..100 in steps of 0.1, labelled "%".
std::unique_ptr<juce::AudioParameterFloat> makePercentParameter (const juce::ParameterID& id,
                                                                 const juce::String& name,
                                                                 float defaultValue);

// Continuous range whose skew puts `centre` at mid-travel of the control.
juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre);

void addMainParameters (ParameterLayout& layout);
void addEQBandParameters (ParameterLayout& layout);
void addDecayBandParameters (ParameterLayout& layout);

} // namespace vantrel
