#include "ValueText.h"

#include "plugin/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vantrel
{
namespace
{
juce::String plainNumberText (double value)
{
    char digits[32];
    const auto [end, error] = std::to_chars (std::begin (digits), std::end (digits), value);
    return error == std::errc() ? juce::String (digits, static_cast<size_t> (end - digits)) : juce::String ("0");
}
} // namespace

std::optional<double> readFiniteNumber (const juce::String& text)
{
    const double value = readNumberText (text);
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

void refuseNonFiniteText (juce::Slider& slider)
{
    slider.valueFromTextFunction = [parse = std::move (slider.valueFromTextFunction)] (const juce::String& text)
    {
        const auto number = readFiniteNumber (text);
        if (! number.has_value())
            return std::numeric_limits<double>::quiet_NaN();
        // The parameter's own parser gets the number alone, written plainly: it reads nothing but
        // the leading number anyway, and a parser of the framework's must not see a long exponent.
        return parse != nullptr ? parse (plainNumberText (*number)) : *number;
    };
}

} // namespace vantrel
