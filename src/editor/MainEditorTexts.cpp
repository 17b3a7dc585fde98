/*
 * Converts between the Space and Decay Rate parameters and the text shown or typed for them. Space
 * is shown and entered as seconds at the current Decay Rate.
 */
#include "MainEditorTexts.h"

#include "engine/BiquadDesign.h"

#include <cmath>

namespace vantrel
{
namespace
{
// Decay Rate in percent becomes a factor: 50 gives 0.5. A null pointer or a NaN or infinite value
// gives 1.
float decayScale (const std::atomic<float>* decayRate)
{
    if (decayRate == nullptr)
        return 1.0f;
    const float r = decayRate->load (std::memory_order_relaxed) * 0.01f;
    return std::isfinite (r) ? r : 1.0f;
}
} // namespace

juce::String spaceValueToText (double space, const std::atomic<float>* decayRate)
{
    const float seconds = decayTimeSeconds (static_cast<float> (space) * 0.01f, decayScale (decayRate));
    return juce::String (seconds, 1) + " s";
}

double spaceTextToValue (const juce::String& text, const std::atomic<float>* decayRate)
{
    // The inverse of decayTimeSeconds inside its range: 0.65 s at Space 0, 10 s at Space 100.
    constexpr float shortest = 0.65f, span = 15.384616f;  // 10 / 0.65
    // Units and other letters are stripped before parsing, so "2.5 s" reads as 2.5.
    const float seconds = juce::jlimit (0.2f, 40.0f, text.retainCharacters ("0123456789.-").getFloatValue());
    // The floor of 0.25 keeps a very low Decay Rate from blowing up the division.
    const float scale = std::max (decayScale (decayRate), 0.25f);
    const float base = juce::jlimit (0.65f, 10.0f, seconds / scale);
    // At scale 1, typing "10" gives a base of 10 and log(10/0.65)/log(15.38) × 100 = 100. Typing
    // "0.65" gives 0.
    const float value = std::log (base / shortest) / std::log (span) * 100.0f;
    return juce::jlimit (0.0f, 100.0f, std::isfinite (value) ? value : 0.0f);
}

juce::String decayRateValueToText (double decayRate)
{
    return juce::String (juce::roundToInt (decayRate)) + " %";
}

juce::String versionLabel()
{
    return "v1.9b";
}

} // namespace vantrel
