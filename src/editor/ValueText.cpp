#include "ValueText.h"

#include <cmath>
#include <limits>

namespace vantrel
{

std::optional<double> readFiniteNumber (const juce::String& text)
{
    const double value = text.getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

void refuseNonFiniteText (juce::Slider& slider)
{
    slider.valueFromTextFunction = [parse = std::move (slider.valueFromTextFunction)] (const juce::String& text)
    {
        if (! readFiniteNumber (text).has_value())
            return std::numeric_limits<double>::quiet_NaN();
        return parse != nullptr ? parse (text) : text.getDoubleValue();
    };
}

} // namespace vantrel
