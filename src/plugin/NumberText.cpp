/*
 * Both readers use std::from_chars, which ignores the locale and does not accept a leading '+', so
 * each skips one '+' itself.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vantrel
{

double readNumberText (const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    if (first != last && *first == '+')
        ++first;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);
    // Out-of-range text such as 1e999 becomes NaN, so callers see a non-finite value.
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<double>::quiet_NaN();
    // Text with no number reads 0, and "12abc" reads 12.
    return error == std::errc() && end != first ? value : 0.0;
}

std::optional<double> readWholeNumberText (const juce::String& text)
{
    auto digits = text.trim().toStdString();
    if (! digits.empty() && digits.front() == '+')
        digits.erase (0, 1);

    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    const auto [last, error] = std::from_chars (digits.data(), end, value);
    // Rejects empty text, trailing characters as in "3 dB", and the inf or nan that from_chars
    // accepts.
    if (digits.empty() || error != std::errc {} || last != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

} // namespace vantrel
