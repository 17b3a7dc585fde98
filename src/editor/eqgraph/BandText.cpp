/*
 * Converts band values to and from text: frequency labels for showing and typing, and a one-line,
 * bar-separated clipboard record of an EQ or decay band. Formatting writes numbers in the classic
 * locale, so the decimal point is always a dot. Parsing goes through readNumberText, refuses
 * non-finite numbers and clamps every field to its parameter's range, so a record from
 * formatBandClipboardText reads back through parseBandClipboardText.
 */
#include "BandText.h"

#include "plugin/NumberText.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <vector>

namespace vantrel
{
namespace
{
std::string fixed (double value, int decimals)
{
    std::ostringstream text;
    // With the classic locale the decimal point stays a dot in any process locale, so clipboard
    // text reads back the same everywhere.
    text.imbue (std::locale::classic());
    text << std::fixed << std::setprecision (decimals) << value;
    return text.str();
}

// Like C's atoi (leading spaces, a sign, digits; anything else reads 0), but saturating
// instead of overflowing: the result is clamped to a small range by every caller.
int readInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');
    long long value = 0;
    for (; p.isDigit(); ++p)
        value = std::min (value * 10 + (*p - '0'), 1000000000LL);
    return static_cast<int> (negative ? -value : value);
}

std::vector<juce::String> splitFields (const juce::String& text)
{
    std::vector<juce::String> fields;
    int start = 0;
    // Each bar ends a field, and the text after the last bar is the final field: "a||b" gives "a",
    // "" and "b", and text without a bar gives a single field.
    for (int bar = text.indexOfChar ('|'); bar >= 0; bar = text.indexOfChar (start, '|'))
    {
        fields.push_back (text.substring (start, bar));
        start = bar + 1;
    }
    fields.push_back (text.substring (start));
    return fields;
}
} // namespace

juce::String formatFrequencyText (float hz)
{
    if (hz >= 1000.0f)
        return juce::String (hz / 1000.0f, 2) + " kHz";
    std::ostringstream text;
    text.imbue (std::locale::classic());
    // The stream's default precision gives at most six significant digits: 440 becomes "440" and
    // 123.456789 becomes "123.457".
    text << hz;
    return juce::String (text.str()) + " Hz";
}

float parseFrequencyText (const juce::String& text, float fallback)
{
    auto t = text.trim().toLowerCase().removeCharacters (" ");
    // The kHz test runs before the units are stripped, so "2.5k" and "2.5khz" are multiplied by
    // 1000 and "800hz" is not.
    const bool kilohertz = t.endsWith ("khz") || t.endsWith ("k");
    t = t.replace ("khz", "").replace ("hz", "");
    while (t.endsWithChar ('k'))
        t = t.dropLastCharacters (1);

    const double hz = readNumberText (t) * (kilohertz ? 1000.0 : 1.0);
    // A zero, negative or non-finite result gives the fallback rather than a clamped 20 Hz. This
    // includes text with no number, which reads 0.
    if (! std::isfinite (hz) || hz <= 0.0)
        return fallback;
    return static_cast<float> (juce::jlimit (20.0, 20000.0, hz));
}

std::optional<double> readLeadingNumber (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    auto p = trimmed.getCharPointer();
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '.')
        ++p;
    // A digit must follow an optional sign and an optional dot, so "-.5" and ".5" are read, while
    // "abc", "-" and "e5" give nothing.
    if (! p.isDigit())
        return std::nullopt;
    const double value = readNumberText (text);
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

juce::String formatBandClipboardText (const EQBandSettings& band)
{
    return bandClipboardPrefix + "E|" + fixed (band.frequencyHz, 5) + "|" + fixed (band.gainDb, 4) + "|" + fixed (band.q, 5)
         + "|" + juce::String (band.type) + "|" + juce::String (band.channel);
}

juce::String formatBandClipboardText (const DecayBandSettings& band)
{
    return bandClipboardPrefix + "D|" + fixed (band.frequencyHz, 5) + "|" + fixed (band.decayPercent, 4) + "|"
         + fixed (band.q, 5) + "|" + juce::String (band.type);
}

bool hasBandClipboardPrefix (const juce::String& text)
{
    return text.startsWith (bandClipboardPrefix);
}

std::optional<PastedBand> parseBandClipboardText (const juce::String& text)
{
    if (text.length() > maxBandClipboardChars)
        return std::nullopt;
    const auto fields = splitFields (text);
    // Splitting uses up the prefix's own trailing bar, so field 0 must equal the prefix without
    // it: "VANTREL_REVERB_EQ|E|..." yields "VANTREL_REVERB_EQ" first.
    if (fields.size() < 6 || fields[0] != bandClipboardPrefix.dropLastCharacters (1))
        return std::nullopt;

    PastedBand band;
    if (fields[1] == "D")
        band.isDecayBand = true;
    else if (fields[1] != "E")
        return std::nullopt;

    const double frequency = readNumberText (fields[2]);
    const double value = readNumberText (fields[3]);
    const double q = readNumberText (fields[4]);
    if (! std::isfinite (frequency) || ! std::isfinite (value) || ! std::isfinite (q))
        return std::nullopt;

    band.frequencyHz = static_cast<float> (juce::jlimit (20.0, 20000.0, frequency));
    band.q = static_cast<float> (juce::jlimit (0.1, 20.0, q));
    if (band.isDecayBand)
    {
        band.value = static_cast<float> (juce::jlimit (12.5, 200.0, value));
        band.type = juce::jlimit (0, 3, readInteger (fields[5]));
    }
    else
    {
        band.value = static_cast<float> (juce::jlimit (-24.0, 24.0, value));
        band.type = juce::jlimit (0, 9, readInteger (fields[5]));
        // EQ bands may carry a seventh field. Without it the band goes to channel 0.
        band.channel = fields.size() > 6 ? juce::jlimit (0, 4, readInteger (fields[6])) : 0;
    }
    return band;
}

} // namespace vantrel
