/*
 * Finds, loads and sets up a VST3 plug-in through JUCE's own VST3 hosting format, so the plug-in
 * sees the calls a DAW would make. `loadPlugin` picks the bundle's first class. `findParameter`
 * matches parameters by the decimal id that `vst3ParameterIdFor` derives from a string id.
 * `setParameterFromText` turns user text into a normalised value, trying step labels before
 * numbers. `setComponentState` wraps raw state bytes in the XML block the hosting code restores
 * from. The functions share no state and need no call order beyond loading first.
 */
#include "PluginHost.h"

namespace vantrel::host
{

// The environment variable wins when set and non-empty; otherwise the path compiled in as
// VANTREL_BUILT_VST3 is used, unchecked, so a missing bundle surfaces later as loadPlugin's error.
juce::File builtPluginBundle()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VANTREL_VST3", {});
    if (fromEnvironment.isNotEmpty())
        return juce::File (fromEnvironment);
    return juce::File (VANTREL_BUILT_VST3);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // A bundle may declare several plug-in classes; only the first description found is
    // instantiated below.
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    // Creation can fail without the format filling `error`, so a generic message is put in to keep
    // the promise that a null result comes with text.
    if (instance == nullptr && error.isEmpty())
        error = "the plug-in could not be instantiated";
    return instance;
}

juce::String vst3ParameterIdFor (const juce::String& id)
{
    // The string's hash is read as unsigned and its top bit cleared, so the result is non-negative
    // and below 2^31. It is written in decimal, the form compared against getParameterID in
    // findParameter.
    return juce::String (static_cast<juce::uint32> (id.hashCode()) & 0x7fffffffu);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const auto wanted = vst3ParameterIdFor (id);
    // Parameters that are not HostedAudioProcessorParameter carry no id here and are skipped; the
    // first match wins, and no match gives null.
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == wanted)
                return parameter;
    return nullptr;
}

bool setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const int steps = parameter.getNumSteps();
    // Choices: match the text against every step's label first.
    if (steps > 1 && steps < 1000)
        for (int i = 0; i < steps; ++i)
        {
            const float normalised = static_cast<float> (i) / static_cast<float> (steps - 1);
            if (parameter.getText (normalised, 128).equalsIgnoreCase (text.trim()))
            {
                parameter.setValueNotifyingHost (normalised);
                return true;
            }
        }

    // Text that is not made only of number characters, such as an unmatched label like "Plate", is
    // refused here rather than handed to the parameter's own parser.
    if (! text.trim().containsOnly ("0123456789.-+eE"))
        return false;
    const float normalised = parameter.getValueForText (text.trim());
    if (! std::isfinite (normalised))
        return false;
    // The parsed value is clamped into 0..1, so an out-of-range number sets the nearest end
    // instead of failing.
    parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    return true;
}

void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    // The framework's hosting code keeps a plug-in's component state base64-encoded in its own block.
    juce::XmlElement hostState ("VST3PluginState");
    // Only an IComponent child is written, so the plug-in gets component state and no separate
    // controller state.
    hostState.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock block;
    // copyXmlToBinary gives the framework's binary XML form, the form setStateInformation reads
    // back with getXmlFromBinary.
    juce::AudioProcessor::copyXmlToBinary (hostState, block);
    plugin.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

} // namespace vantrel::host
