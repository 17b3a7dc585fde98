/*
 * Fills, binds and colours the panels' combo boxes from the value tree's choice parameters;
 * callers add the items before attaching, so the attachment's first update can select the current
 * choice.
 */
#include "ChoiceBinding.h"

#include "theme/Theme.h"

namespace vantrel
{

void addChoices (juce::ComboBox& box, juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (parameterID)))
        box.addItemList (choice->choices, 1);
}

std::unique_ptr<ComboBoxAttachment> attachChoices (juce::ComboBox& box, juce::AudioProcessorValueTreeState& apvts,
                                                   const juce::String& parameterID)
{
    // The attachment needs an existing parameter, so a missing ID leaves the box unbound instead.
    if (apvts.getParameter (parameterID) == nullptr)
        return nullptr;
    return std::make_unique<ComboBoxAttachment> (apvts, parameterID, box);
}

void colourChoiceBox (juce::ComboBox& box, juce::Colour text)
{
    box.setColour (juce::ComboBox::backgroundColourId, currentTheme.outline);
    box.setColour (juce::ComboBox::textColourId, text);
    box.setColour (juce::ComboBox::arrowColourId, currentTheme.textDim);
    // A transparent outline leaves only the themed background to frame the box.
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
}

} // namespace vantrel
