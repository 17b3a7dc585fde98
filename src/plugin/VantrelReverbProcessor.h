#pragma once

#include "ParamIDs.h"
#include "instances/ApvtsInstanceEndpoint.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vantrel
{

using RawValue = std::atomic<float>*;

struct EQBandParameterRefs
{
    RawValue freq = nullptr, gain = nullptr, q = nullptr, type = nullptr, chan = nullptr, on = nullptr, bypass = nullptr;
};

struct DecayBandParameterRefs
{
    RawValue freq = nullptr, mult = nullptr, q = nullptr, type = nullptr, active = nullptr, bypass = nullptr;
};

EQBandParameterRefs bindEQBand (juce::AudioProcessorValueTreeState& apvts, int bandIndex);
DecayBandParameterRefs bindDecayBand (juce::AudioProcessorValueTreeState& apvts, int bandIndex);

class VantrelReverbProcessor : public juce::AudioProcessor
{
public:
    VantrelReverbProcessor();
    ~VantrelReverbProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override { return "Vantrel Reverb"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool supportsMPE() const override { return false; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // One program, named so that hosts and validators never see an empty name.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    double getTailLengthSeconds() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The host's track name and colour, published to every instance list in the process.
    void updateTrackProperties (const TrackProperties& properties) override;

    // This instance's identifier in the instance directory; empty when it is not published.
    juce::String getInstanceId() const;

    juce::AudioProcessorValueTreeState apvts;

private:
    RawValue spaceValue = nullptr, algorithmValue = nullptr, decayRateValue = nullptr, duckingValue = nullptr,
             duckModeValue = nullptr, duckThresholdValue = nullptr, duckAttackValue = nullptr,
             duckReleaseValue = nullptr, brightnessValue = nullptr, diffusionValue = nullptr,
             distanceValue = nullptr, preDelayValue = nullptr, widthValue = nullptr, lowCutValue = nullptr,
             highCutValue = nullptr, dryLevelValue = nullptr, wetLevelValue = nullptr, outputGainValue = nullptr,
             preDelaySyncValue = nullptr, duckSyncValue = nullptr, freezeValue = nullptr, freezeModeValue = nullptr,
             freezeFadeInValue = nullptr, freezeFadeOutValue = nullptr, bypassValue = nullptr,
             tailLockValue = nullptr;

    std::array<EQBandParameterRefs, numEQBands> eqBandValues {};
    std::array<DecayBandParameterRefs, numDecayBands> decayBandValues {};
    // Shared with other instances' editors; the directory holds a weak reference only.
    std::shared_ptr<instances::ApvtsInstanceEndpoint> instanceEndpoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelReverbProcessor)
};

} // namespace vantrel
