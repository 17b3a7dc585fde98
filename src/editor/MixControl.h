#pragma once

#include "Knob.h"
#include "KnobBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel
{

// One Mix knob, or a Dry and a Wet knob, switched by a button; the view is remembered on the tree
// as "dryWetView". Dragging Mix moves "wetLevel" and sets "dryLevel" to 100 - mix in a gesture
// of its own; any other change of Mix (an Alt-click too) leaves Dry alone.
class MixControl : public juce::Component
{
public:
    explicit MixControl (juce::AudioProcessorValueTreeState& apvts);
    ~MixControl() override;

    void setView (bool mixOnly, bool store);
    bool isMixOnly() const noexcept { return mixOnly; }

    void lookAndFeelChanged() override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState* apvts;

public:
    Knob mixKnob { "Mix" };
    Knob dryKnob { "Dry" };
    Knob wetKnob { "Wet" };
    juce::TextButton viewButton;

private:
    juce::RangedAudioParameter* dryParameter = nullptr;
    bool mixDragging = false;
    bool mixOnly = true;
    std::unique_ptr<SliderAttachment> dryAttachment, wetAttachment, mixAttachment;

    void followMix();
    void endMixDrag();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixControl)
};

} // namespace vantrel
