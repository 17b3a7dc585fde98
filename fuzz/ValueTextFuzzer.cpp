// Text typed into a knob's value box: whatever it says, the value that comes back is finite and
// inside the parameter's range, and text reading as NaN or infinity leaves the value as it was.
#include "FuzzSupport.h"
#include "editor/DuckPanel.h"
#include "editor/KnobBinding.h"
#include "editor/ValueText.h"
#include "plugin/VantrelReverbProcessor.h"

#include <cmath>

using namespace vantrel;

namespace
{
// Made once and never destroyed: the framework may be gone by the time statics are.
struct Controls
{
    VantrelReverbProcessor processor;
    juce::Component owner;
    Knob preDelay { "Pre-Delay" };
    std::unique_ptr<SliderAttachment> attachment = attachKnob (preDelay, processor.apvts, "preDelay", " ms", owner);
    DuckPanel duck { processor.apvts };
};

// Typed or pasted text reaches a value box as a string of characters: well-formed UTF-8 as it is,
// any other bytes one character each.
juce::String typedText (const std::uint8_t* data, std::size_t size)
{
    if (isWellFormedUtf8 (data, size))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
    juce::String text;
    for (std::size_t i = 0; i < size; ++i)
        text += static_cast<juce::juce_wchar> (data[i] == 0 ? ' ' : data[i]);
    return text;
}

void requireKeptOrInRange (juce::Slider& slider, const juce::String& text)
{
    const double before = slider.getValue();
    const double value = slider.getValueFromText (text);
    fuzz::require (std::isfinite (value));
    fuzz::require (value == before || (value >= slider.getMinimum() && value <= slider.getMaximum()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    static auto* controls = new Controls();
    const auto text = typedText (data, size);

    if (const auto percent = duckingTextToValue (text))
        fuzz::require (std::isfinite (*percent) && *percent >= 0.0 && *percent <= 100.0);
    if (const auto number = readFiniteNumber (text))
        fuzz::require (std::isfinite (*number));

    requireKeptOrInRange (controls->preDelay.slider, text);
    requireKeptOrInRange (controls->duck.duckingKnob.slider, text);
    return 0;
}
