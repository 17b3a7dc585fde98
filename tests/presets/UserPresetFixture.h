#pragma once

#include "PresetFixture.h"

// The store fixture, plus user preset files written by the store into the preset folder.
class UserPresetFixture : public PresetStoreFixture
{
protected:
    juce::File userPreset (const juce::String& name, const juce::String& category = {}, const juce::String& author = {},
                           const juce::String& description = {})
    {
        const auto file = vantrel::PresetStore::getUserPresetFolder().getChildFile (name + ".vnt");
        if (! store.savePresetFile (file, category, author, description))
            throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
        return file;
    }
};
