#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel
{

using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

// The choices of a choice parameter as items 1, 2, 3...; nothing when the tree has no such
// parameter or it is not a choice.
void addChoices (juce::ComboBox& box, juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID);

// Binds the box to the parameter; nothing (the box unbound) when the tree has no such parameter.
std::unique_ptr<ComboBoxAttachment> attachChoices (juce::ComboBox& box, juce::AudioProcessorValueTreeState& apvts,
                                                   const juce::String& parameterID);

// The panels' combo-box colours from the current theme, with the given text colour.
void colourChoiceBox (juce::ComboBox& box, juce::Colour text);

} // namespace vantrel
