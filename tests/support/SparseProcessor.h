#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor whose tree holds only the parameters given: for controls that must cope with the
// rest missing, and for peers of other products in the instance directory.
class SparseProcessor : public juce::AudioProcessor
{
public:
    explicit SparseProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout, juce::String nameToUse = "Sparse")
        : apvts (*this, nullptr, "PARAMETERS", std::move (layout)), name (std::move (nameToUse))
    {
    }

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;

private:
    juce::String name;
};
