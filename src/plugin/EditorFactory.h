#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantrel
{

class VantrelReverbProcessor;

// The editor stands above the processor: the processor asks for one through this hook, which the
// editor defines, and never includes the editor itself.
juce::AudioProcessorEditor* createVantrelReverbEditor (VantrelReverbProcessor& processor);

} // namespace vantrel
