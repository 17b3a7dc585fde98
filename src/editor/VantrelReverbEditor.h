#pragma once

#include "MainEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantrel
{

class VantrelReverbProcessor;

// The window the host opens for one instance; MainEditor fills it and holds everything.
class VantrelReverbEditor final : public juce::AudioProcessorEditor
{
public:
    static constexpr int defaultWidth = 940, defaultHeight = 600;
    static constexpr int minWidth = 760, minHeight = 520, maxWidth = 1800, maxHeight = 1150;

    explicit VantrelReverbEditor (VantrelReverbProcessor& processor);
    ~VantrelReverbEditor() override;

    void resized() override;

    MainEditor& getMainEditor() noexcept { return mainEditor; }

private:
    MainEditor mainEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelReverbEditor)
};

} // namespace vantrel
