#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantrel
{

// A parameter tree built from a saved one (host state or preset file) that is safe to hand to
// replaceState: only "PARAM" children of known parameters with finite values clamped to their
// ranges (the first of duplicates counts), and only the editor's known display settings with
// finite numbers. An unusable value counts as absent, which leaves that parameter at its default.
juce::ValueTree makeCleanParameterState (const juce::XmlElement& saved, juce::AudioProcessorValueTreeState& apvts);

} // namespace vantrel
