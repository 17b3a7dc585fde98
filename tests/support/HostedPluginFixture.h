#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

// Loads a fresh instance of the built .vst3 for each test.
class HostedPluginTest : public testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        juce::String error;
        plugin = vantrel::host::loadPlugin (vantrel::host::builtPluginBundle(), sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    juce::AudioProcessorParameter& parameter (const juce::String& id)
    {
        auto* p = vantrel::host::findParameter (*plugin, id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }

    // Every parameter's normalised value, in the host's order.
    std::vector<float> allValues() const
    {
        std::vector<float> values;
        for (auto* p : plugin->getParameters())
            values.push_back (p->getValue());
        return values;
    }

    // Sets a value in the parameter's own units (the next block carries it to the processor).
    void set (const juce::String& id, const juce::String& text) { setOn (*plugin, id, text); }

    static void setOn (juce::AudioPluginInstance& instance, const juce::String& id, const juce::String& text)
    {
        auto* p = vantrel::host::findParameter (instance, id);
        ASSERT_NE (p, nullptr) << id;
        ASSERT_TRUE (vantrel::host::setParameterFromText (*p, text)) << id << " = " << text;
    }

    // Runs `input` (main channels first, then any sidechain channels) through the plug-in in
    // blocks of `block` samples and returns the main output.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int block)
    {
        return run (*plugin, input, block);
    }

    static juce::AudioBuffer<float> run (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input, int block)
    {
        const int channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        const int outputs = instance.getTotalNumOutputChannels();
        juce::AudioBuffer<float> output (outputs, input.getNumSamples());
        juce::AudioBuffer<float> scratch (channels, block);
        juce::MidiBuffer midi;
        for (int start = 0; start < input.getNumSamples(); start += block)
        {
            const int n = juce::jmin (block, input.getNumSamples() - start);
            scratch.setSize (channels, n, false, false, true);
            scratch.clear();
            for (int c = 0; c < juce::jmin (channels, input.getNumChannels()); ++c)
                scratch.copyFrom (c, 0, input, c, start, n);
            instance.processBlock (scratch, midi);
            for (int c = 0; c < outputs; ++c)
                output.copyFrom (c, start, scratch, c, 0, n);
        }
        return output;
    }

    // A second instance of the same bundle, prepared like the first.
    std::unique_ptr<juce::AudioPluginInstance> loadAnother()
    {
        juce::String error;
        auto other = vantrel::host::loadPlugin (vantrel::host::builtPluginBundle(), sampleRate, blockSize, error);
        if (other != nullptr)
            other->prepareToPlay (sampleRate, blockSize);
        return other;
    }

    // Applies a layout to an inactive instance and prepares it again.
    static bool useLayout (juce::AudioPluginInstance& instance, const juce::AudioChannelSet& main, const juce::AudioChannelSet& sidechain)
    {
        instance.releaseResources();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { main, sidechain };
        layout.outputBuses = { main };
        const bool applied = instance.setBusesLayout (layout);
        instance.prepareToPlay (sampleRate, blockSize);
        return applied;
    }

    void processOneBlock()
    {
        juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
