#pragma once

#include "Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel
{

// A knob with a choice box under it. With dimWhenSynced, the knob is disabled and dimmed while
// the choice is anything past its first item (a tempo division instead of "Off").
class SyncKnob : public juce::Component
{
public:
    SyncKnob (juce::AudioProcessorValueTreeState& apvts, const juce::String& name,
              const juce::ParameterID& choiceParameter, bool dimWhenSynced);

    // Bound by the owner to its float parameter.
    Knob knob;
    juce::ComboBox choiceBox;

    void lookAndFeelChanged() override;
    void resized() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> choiceAttachment;
    bool dimWhenSynced;

    void updateDimming();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncKnob)
};

} // namespace vantrel
