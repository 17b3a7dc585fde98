#pragma once

#include "support/TempHome.h"
#include "plugin/VantrelReverbProcessor.h"
#include "presets/PresetStore.h"

#include <gtest/gtest.h>

// A real processor and its preset store, with HOME pointing at a temporary folder.
class PresetStoreFixture : public testing::Test
{
protected:
    TempHome home;  // first: the store resolves its folder from HOME
    vantrel::VantrelReverbProcessor processor;
    vantrel::PresetStore store { processor.apvts };

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.apvts.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }

    float valueOf (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    void setValue (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // The whole parameter state as text, for byte-for-byte comparisons.
    juce::String stateText() { return processor.apvts.copyState().toXmlString(); }

    juce::File presetFile (const juce::String& name) { return home.path().getChildFile (name); }
};
