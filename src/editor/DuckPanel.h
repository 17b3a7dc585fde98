#pragma once

#include "ChoiceBinding.h"
#include "Knob.h"
#include "KnobBinding.h"
#include "OwnedCallOut.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace vantrel
{

// The ducking depth as the gain change it makes: 50 % reads "-6.0 dB", 99.9 % and up "-inf dB".
juce::String duckingValueToText (double percent);

// Typed ducking: a plain number is a percentage, a number with "dB" a gain change, "-inf dB" full
// ducking; clamped to 0..100. Nothing for a number that reads as NaN or infinity.
std::optional<double> duckingTextToValue (const juce::String& text);

// The ducking depth knob, the duck mode and a "..." button that opens the threshold, attack,
// release and release-sync controls in a call-out box.
class DuckPanel : public juce::Component
{
public:
    explicit DuckPanel (juce::AudioProcessorValueTreeState& apvts);
    ~DuckPanel() override;

    void showAdvanced();
    // The open "..." box, if any.
    juce::CallOutBox* getAdvancedBox() const noexcept { return advanced.getBox(); }

    void lookAndFeelChanged() override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState* apvts;

public:
    Knob duckingKnob { "Ducking" };
    juce::ComboBox modeBox;
    juce::TextButton moreButton { "...", "Threshold, attack and release trims" };

private:
    std::unique_ptr<SliderAttachment> duckingAttachment;
    std::unique_ptr<ComboBoxAttachment> modeAttachment;
    OwnedCallOut advanced;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DuckPanel)
};

} // namespace vantrel
