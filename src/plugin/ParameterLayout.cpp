#include "ParameterLayout.h"

#include "ParamIDs.h"

#include <cmath>

namespace vantrel
{
namespace
{
using Float = juce::AudioParameterFloat;
using Choice = juce::AudioParameterChoice;
using Bool = juce::AudioParameterBool;

juce::AudioParameterFloatAttributes unit (const char* label)
{
    return juce::AudioParameterFloatAttributes().withLabel (label);
}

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
    return makeCentredRange (0.1f, 20.0f, 0.707f);
}

const juce::StringArray eqTypeChoices { "Bell",  "Low Shelf", "High Shelf", "Low Cut",   "High Cut",
                                        "Notch", "Band Pass", "Tilt Shelf", "Flat Tilt", "All Pass" };
const juce::StringArray eqChannelChoices { "Stereo", "Mid", "Side", "Left", "Right" };
const juce::StringArray decayTypeChoices { "Bell", "Low Shelf", "High Shelf", "Notch" };

struct DecayBandDefaults
{
    float frequencyHz;
    int type;
};

// Shelves at the ends, bells an octave apart in between.
constexpr DecayBandDefaults decayBandDefaults[] = { { 250.0f, 1 },  { 4000.0f, 2 }, { 500.0f, 0 },  { 1000.0f, 0 },
                                                    { 2000.0f, 0 }, { 4000.0f, 0 }, { 8000.0f, 0 }, { 12000.0f, 0 } };
static_assert (std::size (decayBandDefaults) == numDecayBands);

// Twelve bands evenly spaced in log frequency, each in the middle of its quarter-decade.
float eqDefaultFrequency (int bandIndex)
{
    return 20.0f * std::pow (10.0f, (static_cast<float> (bandIndex) + 0.5f) * 3.0f / 12.0f);
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> makePercentParameter (const juce::ParameterID& id,
                                                                 const juce::String& name,
                                                                 float defaultValue)
{
    return std::make_unique<Float> (id, name, linearRange (0.0f, 100.0f, 0.1f), defaultValue, unit ("%"));
}

juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre)
{
    const float skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    return { start, end, 0.0f, skew, false };
}

void addMainParameters (ParameterLayout& layout)
{
    namespace id = ParamIDs;
    const auto scaleRange = makeCentredRange (25.0f, 400.0f, 100.0f);
    const auto fadeRange = makeCentredRange (0.05f, 4.0f, 0.3f);

    layout.add (makePercentParameter (id::space, "Space", 35.0f),
                std::make_unique<Choice> (id::algorithm, "Style", juce::StringArray { "Modern", "Vintage", "Plate" }, 0),
                std::make_unique<Float> (id::decayRate, "Decay Rate", scaleRange, 100.0f, unit ("%")),
                makePercentParameter (id::ducking, "Ducking", 0.0f),
                std::make_unique<Choice> (id::duckMode, "Ducking Mode",
                                          juce::StringArray { "Soft", "Medium", "Hard", "Adaptive", "Pump", "Ext. Sidechain" }, 1),
                std::make_unique<Float> (id::duckThreshold, "Duck Threshold", linearRange (-60.0f, 0.0f, 0.1f), -20.0f, unit ("dB")),
                std::make_unique<Float> (id::duckAttack, "Duck Attack", scaleRange, 100.0f, unit ("%")),
                std::make_unique<Float> (id::duckRelease, "Duck Release", scaleRange, 100.0f, unit ("%")),
                makePercentParameter (id::brightness, "Brightness", 48.0f),
                makePercentParameter (id::diffusion, "Diffusion", 90.0f),
                makePercentParameter (id::distance, "Distance", 25.0f),
                std::make_unique<Float> (id::preDelay, "Pre-Delay", linearRange (0.0f, 250.0f, 0.1f), 10.0f, unit ("ms")),
                std::make_unique<Float> (id::width, "Width", linearRange (0.0f, 200.0f, 1.0f), 100.0f, unit ("%")),
                std::make_unique<Float> (id::lowCut, "Low Cut", makeCentredRange (20.0f, 500.0f, 80.0f), 20.0f, unit ("Hz")),
                std::make_unique<Float> (id::highCut, "High Cut", makeCentredRange (2000.0f, 20000.0f, 8000.0f), 12000.0f, unit ("Hz")),
                makePercentParameter (id::dryLevel, "Dry", 100.0f),
                makePercentParameter (id::wetLevel, "Wet", 30.0f),
                std::make_unique<Float> (id::outputGain, "Output Gain", linearRange (-24.0f, 12.0f, 0.1f), 0.0f, unit ("dB")),
                std::make_unique<Choice> (id::preDelaySync, "Pre-Delay Sync", makeSyncDivisionChoices(), 0),
                std::make_unique<Choice> (id::duckSync, "Duck Sync", makeSyncDivisionChoices(), 0),
                std::make_unique<Bool> (id::freeze, "Freeze", false),
                std::make_unique<Choice> (id::freezeMode, "Freeze Mode", juce::StringArray { "Latch", "Momentary", "Infinite Hold" }, 0),
                std::make_unique<Float> (id::freezeFadeIn, "Freeze Fade In", fadeRange, 0.15f, unit ("s")),
                std::make_unique<Float> (id::freezeFadeOut, "Freeze Fade Out", fadeRange, 0.15f, unit ("s")),
                std::make_unique<Bool> (id::bypass, "Bypass", false),
                std::make_unique<Bool> (id::tailLock, "Tail Lock", true));
}

void addEQBandParameters (ParameterLayout& layout)
{
    for (int band = 0; band < numEQBands; ++band)
    {
        const auto name = "EQ " + juce::String (band + 1);
        const auto pid = [band] (const char* suffix, int hint) { return juce::ParameterID { eqBandParameterId (band, suffix), hint }; };

        layout.add (std::make_unique<Float> (pid ("Freq", 2), name + " Freq", bandFrequencyRange(), eqDefaultFrequency (band), unit ("Hz")),
                    std::make_unique<Float> (pid ("Gain", 2), name + " Gain", linearRange (-24.0f, 24.0f, 0.1f), 0.0f, unit ("dB")),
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

        layout.add (std::make_unique<Float> (pid ("Freq", 2), name + " Freq", bandFrequencyRange(), defaults.frequencyHz, unit ("Hz")),
                    std::make_unique<Float> (pid ("Mult", 2), name + " Mult", makeCentredRange (12.5f, 200.0f, 50.0f), 100.0f, unit ("%")),
                    std::make_unique<Float> (pid ("Q", 2), name + " Q", bandQRange(), 0.707f),
                    std::make_unique<Choice> (pid ("Type", 2), name + " Type", decayTypeChoices, defaults.type),
                    std::make_unique<Bool> (pid ("Active", 2), name + " Active", false),
                    std::make_unique<Bool> (pid ("Bypass", 4), name + " Bypass", false));
    }
}

} // namespace vantrel
