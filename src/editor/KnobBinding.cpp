/*
 * Wires one Knob to one parameter in the tree; the caller owns the returned attachment.
 */
#include "KnobBinding.h"

#include "HostParameterMenu.h"
#include "ValueText.h"

namespace vantrel
{

std::unique_ptr<SliderAttachment> attachKnob (Knob& knob, juce::AudioProcessorValueTreeState& apvts,
                                              const juce::String& parameterID, const juce::String& suffix,
                                              juce::Component& menuOwner)
{
    auto* parameter = apvts.getParameter (parameterID);
    // Set even when the parameter is missing. menuOwner is captured by reference and must outlive
    // the knob's use of onRightClick.
    knob.onRightClick = [&menuOwner, parameter] (juce::Point<int> screenPosition)
    { ui::showHostParameterMenu (menuOwner, parameter, screenPosition); };
    knob.slider.setTextValueSuffix (suffix);
    if (parameter == nullptr)
        return nullptr;

    // Made before the suffix-free text refusal, since the attachment sets the slider's text
    // conversions from the parameter.
    auto attachment = std::make_unique<SliderAttachment> (apvts, parameterID, knob.slider);
    refuseNonFiniteText (knob.slider);
    return attachment;
}

} // namespace vantrel
