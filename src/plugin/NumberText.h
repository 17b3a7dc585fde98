#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vantrel
{

// The number at the start of text, read as the framework's getDoubleValue reads it (leading
// spaces, a sign, digits, a point, an exponent; text without a number reads 0), but without the
// framework's reader, whose exponent overflows on a long run of digits. A number too large for a
// double, "inf" and "nan" come back not finite: callers decide what that means.
double readNumberText (const juce::String& text);

// Strict and locale-independent: the whole text, trimmed, must be one finite number.
std::optional<double> readWholeNumberText (const juce::String& text);

} // namespace vantrel
