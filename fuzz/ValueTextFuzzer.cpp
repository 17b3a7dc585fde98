// Text typed into a knob's value box or a host's parameter field: whatever it says, the value
// that comes back is finite and inside the parameter's range, and text reading as NaN or infinity
// leaves the value as it was. The text a float parameter shows for that value reads back to it.
#include "FuzzSupport.h"
#include "editor/DuckPanel.h"
#include "editor/KnobBinding.h"
#include "editor/ValueText.h"
#include "plugin/NumberText.h"
#include "plugin/VantrelReverbProcessor.h"

#include <algorithm>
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
    Knob fadeIn { "Fade In" };
    std::unique_ptr<SliderAttachment> fadeAttachment = attachKnob (fadeIn, processor.apvts, "freezeFadeIn", " s", owner);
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

void requireKeptOrReadBack (juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const float before = parameter.getValue();
    const float normalised = parameter.getValueForText (text);
    fuzz::require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f);
    if (! std::isfinite (readNumberText (text)))
        fuzz::require (normalised == before);

    const double value = parameter.convertFrom0to1 (normalised);
    const auto shown = parameter.getText (normalised, 0);
    const int decimals = shown.containsChar ('.') ? shown.length() - 1 - shown.indexOfChar ('.') : 0;
    fuzz::require (decimals <= 3);
    fuzz::require (std::abs (readNumberText (shown) - value) <= 0.002 * std::max (1.0, std::abs (value)));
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
    requireKeptOrInRange (controls->fadeIn.slider, text);
    requireKeptOrInRange (controls->duck.duckingKnob.slider, text);
    for (auto* parameter : controls->processor.getParameters())
        if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
            requireKeptOrReadBack (*dynamic_cast<juce::RangedAudioParameter*> (parameter), text);
    return 0;
}
