#pragma once

#include "Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel
{

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// Binds a knob to a float parameter the way every owner does: the attachment (range, value text,
// double-click to default), the value suffix, refusal of typed NaN or infinity, and the host
// parameter menu on a right click with menuOwner as the component. A missing parameter leaves the
// knob unbound and returns nothing. Attachments go before the knobs they serve, so an owner ends a
// drag still open in its destructor (knob.slider.endMouseDrag()), which closes the gesture.
std::unique_ptr<SliderAttachment> attachKnob (Knob& knob, juce::AudioProcessorValueTreeState& apvts,
                                              const juce::String& parameterID, const juce::String& suffix,
                                              juce::Component& menuOwner);

} // namespace vantrel
