#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel::host
{

// The bundle this build made; VANTREL_VST3 in the environment points elsewhere.
juce::File builtPluginBundle();

// Loads the first plug-in class of a .vst3 bundle exactly as a DAW does and prepares it with the
// given layout. Returns null and fills `error` when anything fails.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& error);

// The parameter whose string id is `id`, as the host sees it (by the VST3 id the wrapper derives).
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id);

// The numeric VST3 parameter id that the plug-in wrapper derives from a string id.
juce::String vst3ParameterIdFor (const juce::String& id);

// Sets a parameter from a value in its own units (for example "35" for Space or "Plate" for
// Style) through the host's text conversion; false when the text is not accepted.
bool setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text);

// Hands the plug-in `state` as its component state, the way a host restores a project: the bytes
// reach the plug-in's own state reader unchanged, damaged or not.
void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state);

} // namespace vantrel::host
