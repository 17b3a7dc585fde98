#include "VantrelReverbProcessor.h"

#include "ParameterLayout.h"
#include "engine/BiquadDesign.h"
#include "instances/LocalInstanceRegistry.h"

namespace vantrel
{

EQBandParameterRefs bindEQBand (juce::AudioProcessorValueTreeState& apvts, int bandIndex)
{
    const auto raw = [&] (const char* suffix) { return apvts.getRawParameterValue (eqBandParameterId (bandIndex, suffix)); };
    return { raw ("Freq"), raw ("Gain"), raw ("Q"), raw ("Type"), raw ("Chan"), raw ("On"), raw ("Bypass") };
}

DecayBandParameterRefs bindDecayBand (juce::AudioProcessorValueTreeState& apvts, int bandIndex)
{
    const auto raw = [&] (const char* suffix) { return apvts.getRawParameterValue (decayBandParameterId (bandIndex, suffix)); };
    return { raw ("Freq"), raw ("Mult"), raw ("Q"), raw ("Type"), raw ("Active"), raw ("Bypass") };
}

VantrelReverbProcessor::VantrelReverbProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    namespace id = ParamIDs;
    const auto raw = [this] (const juce::ParameterID& pid) { return apvts.getRawParameterValue (pid.getParamID()); };

    spaceValue = raw (id::space);
    algorithmValue = raw (id::algorithm);
    decayRateValue = raw (id::decayRate);
    duckingValue = raw (id::ducking);
    duckModeValue = raw (id::duckMode);
    duckThresholdValue = raw (id::duckThreshold);
    duckAttackValue = raw (id::duckAttack);
    duckReleaseValue = raw (id::duckRelease);
    brightnessValue = raw (id::brightness);
    diffusionValue = raw (id::diffusion);
    distanceValue = raw (id::distance);
    preDelayValue = raw (id::preDelay);
    widthValue = raw (id::width);
    lowCutValue = raw (id::lowCut);
    highCutValue = raw (id::highCut);
    dryLevelValue = raw (id::dryLevel);
    wetLevelValue = raw (id::wetLevel);
    outputGainValue = raw (id::outputGain);
    preDelaySyncValue = raw (id::preDelaySync);
    duckSyncValue = raw (id::duckSync);
    freezeValue = raw (id::freeze);
    freezeModeValue = raw (id::freezeMode);
    freezeFadeInValue = raw (id::freezeFadeIn);
    freezeFadeOutValue = raw (id::freezeFadeOut);
    bypassValue = raw (id::bypass);
    tailLockValue = raw (id::tailLock);

    for (int band = 0; band < numEQBands; ++band)
        eqBandValues[static_cast<size_t> (band)] = bindEQBand (apvts, band);
    for (int band = 0; band < numDecayBands; ++band)
        decayBandValues[static_cast<size_t> (band)] = bindDecayBand (apvts, band);

    // Published last, once every parameter reference exists.
    instanceEndpoint = std::make_shared<instances::ApvtsInstanceEndpoint> (apvts, instances::createInstanceDescriptor());
    instances::LocalInstanceRegistry::getInstance().registerEndpoint (instanceEndpoint);
}

VantrelReverbProcessor::~VantrelReverbProcessor()
{
    // Withdrawn while apvts still exists: other instances' editors may keep the endpoint alive.
    if (instanceEndpoint != nullptr)
    {
        instances::LocalInstanceRegistry::getInstance().unregisterInstance (instanceEndpoint->getInfo().instanceId);
        instanceEndpoint->disconnect();
        instanceEndpoint.reset();
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout VantrelReverbProcessor::createParameterLayout()
{
    ParameterLayout layout;
    addMainParameters (layout);
    addEQBandParameters (layout);
    addDecayBandParameters (layout);
    return layout;
}

juce::AudioProcessorEditor* VantrelReverbProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

double VantrelReverbProcessor::getTailLengthSeconds() const
{
    if (freezeValue != nullptr && freezeValue->load() > 0.5f)
        return 60.0;
    if (spaceValue != nullptr && decayRateValue != nullptr)
        return decayTimeSeconds (spaceValue->load() * 0.01f, decayRateValue->load() * 0.01f);
    return 0.0;
}

juce::AudioProcessorParameter* VantrelReverbProcessor::getBypassParameter() const
{
    return apvts.getParameter (ParamIDs::bypass.getParamID());
}

bool VantrelReverbProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto output = layouts.getMainOutputChannelSet();
    if (output != mono && output != stereo)
        return false;
    if (layouts.getMainInputChannelSet() != output)
        return false;

    const auto sidechain = layouts.inputBuses.size() > 1 ? layouts.getChannelSet (true, 1) : juce::AudioChannelSet::disabled();
    return sidechain.isDisabled() || sidechain == mono || sidechain == stereo;
}

void VantrelReverbProcessor::prepareToPlay (double, int) {}

void VantrelReverbProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void VantrelReverbProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void VantrelReverbProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

void VantrelReverbProcessor::updateTrackProperties (const TrackProperties& properties)
{
    if (instanceEndpoint == nullptr)
        return;

    auto track = instances::trackInfoFromHost (properties, wrapperType, juce::PluginHostType().type);
    // Hosts re-send unchanged track data; moving the generation then would cut every remote drag.
    if (instanceEndpoint->setTrackInfo (std::move (track)))
        instances::LocalInstanceRegistry::getInstance().bumpGeneration();
}

juce::String VantrelReverbProcessor::getInstanceId() const
{
    return instanceEndpoint != nullptr ? instanceEndpoint->getInfo().instanceId : juce::String();
}

} // namespace vantrel

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vantrel::VantrelReverbProcessor();
}
