#pragma once

#include <juce_core/juce_core.h>

namespace vantrel
{

// One catalogue entry: a factory preset or a user preset file. `id` is the only key by which
// favourites, recents and the current preset refer to it, compared case-sensitively.
struct PresetInfo
{
    juce::String name;
    juce::String category;
    juce::String id;  // "factory:" + name, or the file's full path
    juce::String author;
    juce::String description;
    bool isFactory = false;
    int factoryIndex = -1;
    juce::File file;
};

} // namespace vantrel
