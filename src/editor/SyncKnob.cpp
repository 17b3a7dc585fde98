/*
 * A knob with a choice box taking the bottom 22 px. A choice past the first item can disable and
 * fade the knob, and the box's own change handler keeps that up to date.
 */
#include "SyncKnob.h"

#include "ChoiceBinding.h"
#include "theme/Theme.h"

namespace vantrel
{

SyncKnob::SyncKnob (juce::AudioProcessorValueTreeState& apvts, const juce::String& name,
                    const juce::ParameterID& choiceParameter, bool dim)
    : knob (name), dimWhenSynced (dim)
{
    addAndMakeVisible (knob);
    addChoices (choiceBox, apvts, choiceParameter.getParamID());
    lookAndFeelChanged();
    // Set before the attachment is made, so the attachment's first selection already runs it.
    choiceBox.onChange = [this] { updateDimming(); };
    addAndMakeVisible (choiceBox);
    // Its first update selects the current item and so dims the knob from the start.
    choiceAttachment = attachChoices (choiceBox, apvts, choiceParameter.getParamID());
}

void SyncKnob::updateDimming()
{
    if (! dimWhenSynced)
        return;
    // Id 0, meaning nothing selected, also counts as free.
    const bool free = choiceBox.getSelectedId() <= 1;
    knob.setEnabled (free);
    knob.setAlpha (free ? 1.0f : 0.45f);
}

void SyncKnob::lookAndFeelChanged()
{
    colourChoiceBox (choiceBox, currentTheme.textDim);
}

void SyncKnob::resized()
{
    // A component shorter than 22 px gives all its height to the box and none to the knob.
    const int comboHeight = juce::jmin (22, getHeight());
    choiceBox.setBounds (0, getHeight() - comboHeight, getWidth(), comboHeight);
    knob.setBounds (0, 0, getWidth(), getHeight() - comboHeight);
}

} // namespace vantrel
