#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantrel
{

// The editor's display settings, kept as properties on the root of the parameter tree.
const juce::Array<juce::Identifier>& displayPropertyIds();

// A copy of `source` that is safe to hand to replaceState: only "PARAM" children of known
// parameters, each with a finite value clamped to its range (a value that is not a number
// becomes the parameter's default), and only the known display properties on the root.
juce::ValueTree makeCleanParameterState (const juce::ValueTree& source, juce::AudioProcessorValueTreeState& apvts);

} // namespace vantrel
