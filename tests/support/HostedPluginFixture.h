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

    // Sets a value in the parameter's own units and lets one block carry it to the processor.
    void set (const juce::String& id, const juce::String& text)
    {
        ASSERT_TRUE (vantrel::host::setParameterFromText (parameter (id), text)) << id << " = " << text;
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
