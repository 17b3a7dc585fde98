#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vantrel
{

// The leading number of typed text as the framework reads it (no number reads as 0), or nothing
// when it reads as NaN or infinity ("nan", "inf", "1e999"): such text must never become a value.
std::optional<double> readFiniteNumber (const juce::String& text);

// Wraps the slider's text parser so that text whose number is NaN or infinite parses as NaN;
// a Knob keeps its value for any text that parses to something non-finite.
void refuseNonFiniteText (juce::Slider& slider);

} // namespace vantrel
