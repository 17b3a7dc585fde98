#pragma once

#include "engine/ReverbParameters.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace vantrel
{

// Text forms of band values: the frequency as the bubble and the dialog show and read it, and
// the one-line clipboard form of a band. Everything read here may come from outside the
// process (the clipboard, typed text) and is bounded before it is used.

// "1.50 kHz" from 1000 Hz up, else the shortest form of up to six digits and " Hz".
juce::String formatFrequencyText (float hz);

// Reads "2.5k", "2.5 kHz", "800hz" or "440"; clamps to 20..20000 Hz. Text without a usable
// positive, finite number gives the fallback.
float parseFrequencyText (const juce::String& text, float fallback);

// A number at the start of typed text (leading spaces allowed, anything after it ignored);
// nothing for text that does not start with one or for one that is not finite.
std::optional<double> readLeadingNumber (const juce::String& text);

inline const juce::String bandClipboardPrefix { "VANTREL_REVERB_EQ|" };
// Longer clipboard text is refused before it is split; a band's line is about 55 characters.
inline constexpr int maxBandClipboardChars = 1024;

juce::String formatBandClipboardText (const EQBandSettings& band);
juce::String formatBandClipboardText (const DecayBandSettings& band);

// Whether the clipboard holds something "Paste Band" should be offered for.
bool hasBandClipboardPrefix (const juce::String& text);

// A band read back from clipboard text, every value already within its parameter's range.
struct PastedBand
{
    bool isDecayBand = false;
    float frequencyHz = 1000.0f;
    float value = 0.0f;  // gain in dB, or decay multiplier in percent
    float q = 0.707f;
    int type = 0;
    int channel = 0;     // output-EQ bands only
};

// Nothing for text without the prefix, of another kind, with fewer than six fields, longer than
// the cap, or with a number that is not finite.
std::optional<PastedBand> parseBandClipboardText (const juce::String& text);

} // namespace vantrel
