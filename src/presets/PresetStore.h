#pragma once

#include "FactoryPreset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace vantrel
{

// The factory presets, the user preset folder and the preset file format. Lives in the editor,
// on the message thread; presets reach the host only as parameter changes.
class PresetStore
{
public:
    explicit PresetStore (juce::AudioProcessorValueTreeState& apvts);

    // <documents>/Vantrel Reverb/Presets, or the same under the home folder when the documents
    // folder is unknown; empty when neither is a usable per-user folder.
    static juce::File getUserPresetFolder();

    // The "*.vnt" files of the preset folder itself, by full path ignoring case.
    juce::Array<juce::File> getUserPresetFiles() const;

    // Writes the current parameter state with its header; true when the file was written.
    bool savePresetFile (const juce::File& file,
                         const juce::String& category,
                         const juce::String& author,
                         const juce::String& description);

    // Replaces the parameter state from a preset file or a bare parameter-tree document; false,
    // with nothing changed, when the file is missing, too large, malformed or of another kind.
    bool loadPresetFile (const juce::File& file);

    // Every parameter to its default, then the row's values in row order, each in its own gesture.
    // An index outside the table does nothing.
    void applyFactoryPreset (int index);
    void resetToDefaults();

    const std::vector<FactoryPreset>& getFactoryPresets() const noexcept { return factoryPresets; }

private:
    juce::AudioProcessorValueTreeState& apvts;
    const std::vector<FactoryPreset> factoryPresets;

    JUCE_DECLARE_NON_COPYABLE (PresetStore)
};

} // namespace vantrel
