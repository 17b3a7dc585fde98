/*
 * Declares every parameter: 26 main ones, then seven for each of the 12 EQ bands and six for each
 * of the 8 decay bands, added to the layout in the order written. Float parameters use the local
 * Float class, whose text comes from valueText and whose typed input goes through readNumberText.
 * Continuous ranges come from makeCentredRange, which skews them so a chosen value sits at
 * mid-travel, and stepped ones come from linearRange.
 */
#include "ParameterLayout.h"

#include "NumberText.h"
#include "ParamIDs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantrel
{
namespace
{
using Choice = juce::AudioParameterChoice;
using Bool = juce::AudioParameterBool;

// How a float parameter's value reads as text, the one rule for all of them. A stepped range
// shows its step's decimals. A continuous one shows its unit's: "%", "dB" and "ms" one, "s" two,
// "Hz" none from 100 Hz up and one below, a bare number (Q) none. Where that text would not read
// back within 0.002 x max(1, |v|), the fewest more decimals that do, never above three (which
// always do). A tenth of that tolerance is kept for the host's trip through the normalised value.
constexpr int maxTextDecimals = 3;
constexpr double readBackTolerance = 0.0018;

// Counts decimals until the step, scaled by ten each time, becomes whole within 1e-4: 0.1 gives 1,
// 1.0 gives 0 and 0.25 gives 2. The count never exceeds three.
int stepDecimals (float interval)
{
    int decimals = 0;
    for (double step = interval; decimals < maxTextDecimals && std::abs (step - std::round (step)) > 1.0e-4; step *= 10.0)
        ++decimals;
    return decimals;
}

int unitDecimals (const juce::String& unit, double value)
{
    if (unit == "Hz")
        return std::abs (value) >= 100.0 ? 0 : 1;
    if (unit == "s")
        return 2;
    if (unit == "%" || unit == "dB" || unit == "ms")
        return 1;
    return 0;
}

// std::to_chars writes the digits without regard to locale, and juce::String's formatting takes
// over if 64 chars are too few. For example, -0.04 at one decimal gives "-0.0", which the return
// below turns into "0.0".
juce::String fixedText (double value, int decimals)
{
    char digits[64];
    const auto [end, error] = std::to_chars (std::begin (digits), std::end (digits), value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return juce::String (value, decimals);
    juce::String text (digits, static_cast<size_t> (end - digits));
    // A value that rounds to zero reads "0.0", not "-0.0".
    return text.startsWithChar ('-') && text.containsOnly ("-0.") ? text.substring (1) : text;
}

// Tries decimal counts from the step's or unit's starting count up to two, returns the first whose
// text reads back close enough, and otherwise uses three. A Q of 0.707 (no unit, no step) tries
// "1" (off by 0.293), "0.7" (off by 0.007) and "0.71" (off by 0.003), all beyond 0.0018, so it
// shows "0.707". A value of 1234.56 Hz shows "1235", off by 0.44, within 2.22.
juce::String valueText (float value, const juce::String& unit, float interval)
{
    const double v = value;
    const int first = interval > 0.0f ? stepDecimals (interval) : unitDecimals (unit, v);
    for (int decimals = first; decimals < maxTextDecimals; ++decimals)
    {
        auto text = fixedText (v, decimals);
        if (std::abs (readNumberText (text) - v) <= readBackTolerance * std::max (1.0, std::abs (v)))
            return text;
    }
    return fixedText (v, maxTextDecimals);
}

// A float parameter with its unit as its label, shown by valueText. Typed text is read by the
// project's number reader; text whose number is not finite leaves the value as it is.
class Float final : public juce::AudioParameterFloat
{
public:
    // The text lambda keeps its own copies of unit and interval, and truncates only when the host
    // asks for a positive maximum length.
    Float (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range, float defaultValue,
           const juce::String& unit = {})
        : juce::AudioParameterFloat (id, name, range, defaultValue,
                                     juce::AudioParameterFloatAttributes().withLabel (unit).withStringFromValueFunction (
                                         [unit, interval = range.interval] (float value, int maximumLength)
                                         {
                                             const auto text = valueText (value, unit, interval);
                                             return maximumLength > 0 ? text.substring (0, maximumLength) : text;
                                         }))
    {
    }

    // Text with no number reads 0 and is clamped like any other, so typing "abc" into Low Cut sets
    // 20 Hz. Only an infinite or NaN reading keeps the current value.
    float getValueForText (const juce::String& text) const override
    {
        const double number = readNumberText (text);
        if (! std::isfinite (number))
            return convertTo0to1 (get());
        return convertTo0to1 (static_cast<float> (std::clamp (number, double (range.start), double (range.end))));
    }
};

// A skew of 1 keeps the mapping linear, and interval sets the step.
juce::NormalisableRange<float> linearRange (float start, float end, float interval)
{
    return { start, end, interval, 1.0f };
}

// Every band frequency runs 20 Hz..20 kHz with 640 Hz at mid-travel.
juce::NormalisableRange<float> bandFrequencyRange()
{
    return makeCentredRange (20.0f, 20000.0f, 640.0f);
}

juce::NormalisableRange<float> bandQRange()
{
    // 0.707 sits at mid-travel and is also every Q default.
    return makeCentredRange (0.1f, 20.0f, 0.707f);
}

const juce::StringArray eqTypeChoices { "Bell",  "Low Shelf", "High Shelf", "Low Cut",   "High Cut",
                                        "Notch", "Band Pass", "Tilt Shelf", "Flat Tilt", "All Pass" };
const juce::StringArray eqChannelChoices { "Stereo", "Mid", "Side", "Left", "Right" };
const juce::StringArray decayTypeChoices { "Bell", "Low Shelf", "High Shelf", "Notch" };

// type indexes decayTypeChoices: 0 is Bell, 1 is Low Shelf and 2 is High Shelf.
struct DecayBandDefaults
{
    float frequencyHz;
    int type;
};

// Shelves at the ends, bells an octave apart in between.
constexpr DecayBandDefaults decayBandDefaults[] = { { 250.0f, 1 },  { 4000.0f, 2 }, { 500.0f, 0 },  { 1000.0f, 0 },
                                                    { 2000.0f, 0 }, { 4000.0f, 0 }, { 8000.0f, 0 }, { 12000.0f, 0 } };
// Changing numDecayBands without changing this table stops the build here instead of reading past
// its end.
static_assert (std::size (decayBandDefaults) == numDecayBands);

// Twelve bands evenly spaced in log frequency, each in the middle of its quarter-decade.
float eqDefaultFrequency (int bandIndex)
{
    // Three decades over twelve bands gives quarter-decade steps: band 0 is 20 x 10^0.125, about
    // 26.7 Hz, and band 11 is 20 x 10^2.875, about 15 kHz.
    return 20.0f * std::pow (10.0f, (static_cast<float> (bandIndex) + 0.5f) * 3.0f / 12.0f);
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> makePercentParameter (const juce::ParameterID& id,
                                                                 const juce::String& name,
                                                                 float defaultValue)
{
    // The 0.1 step makes valueText start at one decimal.
    return std::make_unique<Float> (id, name, linearRange (0.0f, 100.0f, 0.1f), defaultValue, "%");
}

// The range maps a control position p to start + (end - start) x p^(1/skew), and solving for p =
// 0.5 landing on centre gives this skew. For Low Cut (20..500, centre 80), (80 - 20) / 480 =
// 0.125, so skew = log 0.5 / log 0.125 = 1/3, and 0.5^3 = 0.125 puts 80 at mid-travel. centre must
// lie strictly between start and end for the skew to be finite and positive.
juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre)
{
    const float skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    return { start, end, 0.0f, skew, false };
}

void addMainParameters (ParameterLayout& layout)
{
    namespace id = ParamIDs;
    // One 25..400 % range with 100 at mid-travel serves Decay Rate, Duck Attack and Duck Release.
    const auto scaleRange = makeCentredRange (25.0f, 400.0f, 100.0f);
    const auto fadeRange = makeCentredRange (0.05f, 4.0f, 0.3f);

    // Choice defaults are indices: Ducking Mode's 1 is "Medium", and both sync choices start at 0,
    // "Off".
    layout.add (makePercentParameter (id::space, "Space", 35.0f),
                std::make_unique<Choice> (id::algorithm, "Style", juce::StringArray { "Modern", "Vintage", "Plate" }, 0),
                std::make_unique<Float> (id::decayRate, "Decay Rate", scaleRange, 100.0f, "%"),
                makePercentParameter (id::ducking, "Ducking", 0.0f),
                std::make_unique<Choice> (id::duckMode, "Ducking Mode",
                                          juce::StringArray { "Soft", "Medium", "Hard", "Adaptive", "Pump", "Ext. Sidechain" }, 1),
                std::make_unique<Float> (id::duckThreshold, "Duck Threshold", linearRange (-60.0f, 0.0f, 0.1f), -20.0f, "dB"),
                std::make_unique<Float> (id::duckAttack, "Duck Attack", scaleRange, 100.0f, "%"),
                std::make_unique<Float> (id::duckRelease, "Duck Release", scaleRange, 100.0f, "%"),
                makePercentParameter (id::brightness, "Brightness", 48.0f),
                makePercentParameter (id::diffusion, "Diffusion", 90.0f),
                makePercentParameter (id::distance, "Distance", 25.0f),
                std::make_unique<Float> (id::preDelay, "Pre-Delay", linearRange (0.0f, 250.0f, 0.1f), 10.0f, "ms"),
                std::make_unique<Float> (id::width, "Width", linearRange (0.0f, 200.0f, 1.0f), 100.0f, "%"),
                std::make_unique<Float> (id::lowCut, "Low Cut", makeCentredRange (20.0f, 500.0f, 80.0f), 20.0f, "Hz"),
                std::make_unique<Float> (id::highCut, "High Cut", makeCentredRange (2000.0f, 20000.0f, 8000.0f), 12000.0f, "Hz"),
                makePercentParameter (id::dryLevel, "Dry", 100.0f),
                makePercentParameter (id::wetLevel, "Wet", 30.0f),
                std::make_unique<Float> (id::outputGain, "Output Gain", linearRange (-24.0f, 12.0f, 0.1f), 0.0f, "dB"),
                std::make_unique<Choice> (id::preDelaySync, "Pre-Delay Sync", makeSyncDivisionChoices(), 0),
                std::make_unique<Choice> (id::duckSync, "Duck Sync", makeSyncDivisionChoices(), 0),
                std::make_unique<Bool> (id::freeze, "Freeze", false),
                std::make_unique<Choice> (id::freezeMode, "Freeze Mode", juce::StringArray { "Latch", "Momentary", "Infinite Hold" }, 0),
                std::make_unique<Float> (id::freezeFadeIn, "Freeze Fade In", fadeRange, 0.15f, "s"),
                std::make_unique<Float> (id::freezeFadeOut, "Freeze Fade Out", fadeRange, 0.15f, "s"),
                std::make_unique<Bool> (id::bypass, "Bypass", false),
                std::make_unique<Bool> (id::tailLock, "Tail Lock", true));
}

void addEQBandParameters (ParameterLayout& layout)
{
    for (int band = 0; band < numEQBands; ++band)
    {
        const auto name = "EQ " + juce::String (band + 1);
        // Builds IDs such as "eq1Freq", each with a version hint per suffix; Chan and Bypass carry
        // higher hints than the rest.
        const auto pid = [band] (const char* suffix, int hint) { return juce::ParameterID { eqBandParameterId (band, suffix), hint }; };

        // Each band starts switched off at its own log-spaced frequency with 0 dB gain.
        layout.add (std::make_unique<Float> (pid ("Freq", 2), name + " Freq", bandFrequencyRange(), eqDefaultFrequency (band), "Hz"),
                    std::make_unique<Float> (pid ("Gain", 2), name + " Gain", linearRange (-24.0f, 24.0f, 0.1f), 0.0f, "dB"),
                    std::make_unique<Float> (pid ("Q", 2), name + " Q", bandQRange(), 0.707f),
                    std::make_unique<Choice> (pid ("Type", 2), name + " Type", eqTypeChoices, 0),
                    std::make_unique<Choice> (pid ("Chan", 3), name + " Channel", eqChannelChoices, 0),
                    std::make_unique<Bool> (pid ("On", 2), name + " On", false),
                    std::make_unique<Bool> (pid ("Bypass", 4), name + " Bypass", false));
    }
}

void addDecayBandParameters (ParameterLayout& layout)
{
    for (int band = 0; band < numDecayBands; ++band)
    {
        const auto name = "Decay " + juce::String (band + 1);
        const auto pid = [band] (const char* suffix, int hint) { return juce::ParameterID { decayBandParameterId (band, suffix), hint }; };
        const auto& defaults = decayBandDefaults[band];

        // Mult runs from 12.5 to 200 % with 50 at mid-travel, so the default of 100 % sits past
        // the middle. Each band starts inactive.
        layout.add (std::make_unique<Float> (pid ("Freq", 2), name + " Freq", bandFrequencyRange(), defaults.frequencyHz, "Hz"),
                    std::make_unique<Float> (pid ("Mult", 2), name + " Mult", makeCentredRange (12.5f, 200.0f, 50.0f), 100.0f, "%"),
                    std::make_unique<Float> (pid ("Q", 2), name + " Q", bandQRange(), 0.707f),
                    std::make_unique<Choice> (pid ("Type", 2), name + " Type", decayTypeChoices, defaults.type),
                    std::make_unique<Bool> (pid ("Active", 2), name + " Active", false),
                    std::make_unique<Bool> (pid ("Bypass", 4), name + " Bypass", false));
    }
}

} // namespace vantrel
