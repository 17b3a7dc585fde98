#pragma once

#include "ParamIDs.h"
#include "engine/ReverbEnginePair.h"
#include "engine/ReverbParameters.h"
#include "engine/SpectrumFifo.h"
#include "instances/ApvtsInstanceEndpoint.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vantrel
{

// A parameter's raw value together with its range and default: a host, a state block or a preset
// can carry "nan" or a value outside the range, and neither may reach the engine.
struct RawValue
{
    std::atomic<float>* raw = nullptr;
    float start = 0.0f, end = 1.0f, fallback = 0.0f;

    // Finite values clamped to the range; anything else is the parameter's default.
    float get() const noexcept
    {
        const float v = raw->load (std::memory_order_relaxed);
        return std::isfinite (v) ? juce::jlimit (start, end, v) : fallback;
    }
    bool isOn() const noexcept { return get() > 0.5f; }
    explicit operator bool() const noexcept { return raw != nullptr; }
};

RawValue bindRawValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);

// Choice values become indices by rounding: value + 0.5, truncated.
int roundParameterIndex (float value) noexcept;

struct EQBandParameterRefs
{
    RawValue freq, gain, q, type, chan, on, bypass;
};

struct DecayBandParameterRefs
{
    RawValue freq, mult, q, type, active, bypass;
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

    // The per-block engine snapshot of every parameter, in engine units.
    ReverbParameters makeReverbParameters() const;

    // What the editor reads: the host tempo (120 until a host reports one) and the analyzer feeds.
    double getHostTempoBpm() const noexcept { return hostTempoBpm.load(); }
    SpectrumFifo& getInputSpectrum() noexcept { return inputSpectrum; }
    SpectrumFifo& getOutputSpectrum() noexcept { return outputSpectrum; }

    juce::AudioProcessorValueTreeState apvts;

private:
    ReverbEnginePair enginePair;
    juce::AudioBuffer<float> monoScratch;

    RawValue spaceValue, algorithmValue, decayRateValue, duckingValue, duckModeValue, duckThresholdValue,
        duckAttackValue, duckReleaseValue, brightnessValue, diffusionValue, distanceValue, preDelayValue,
        widthValue, lowCutValue, highCutValue, dryLevelValue, wetLevelValue, outputGainValue, preDelaySyncValue,
        duckSyncValue, freezeValue, freezeModeValue, freezeFadeInValue, freezeFadeOutValue, bypassValue,
        tailLockValue;

    std::atomic<double> hostTempoBpm { 120.0 };
    std::array<EQBandParameterRefs, numEQBands> eqBandValues {};
    std::array<DecayBandParameterRefs, numDecayBands> decayBandValues {};
    SpectrumFifo inputSpectrum, outputSpectrum;
    // Shared with other instances' editors; the directory holds a weak reference only.
    std::shared_ptr<instances::ApvtsInstanceEndpoint> instanceEndpoint;

    void updateHostTempo();
    void processMono (float* channel, int numSamples, const float* keyLeft, const float* keyRight);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelReverbProcessor)
};

} // namespace vantrel
