#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

namespace vantrel
{

// Identifiers of the 26 main parameters; the version hints are part of saved host projects.
namespace ParamIDs
{
inline const juce::ParameterID space { "space", 2 };
inline const juce::ParameterID algorithm { "algorithm", 4 };
inline const juce::ParameterID decayRate { "decayRate", 2 };
inline const juce::ParameterID ducking { "ducking", 2 };
inline const juce::ParameterID duckMode { "duckMode", 3 };
inline const juce::ParameterID duckThreshold { "duckThreshold", 3 };
inline const juce::ParameterID duckAttack { "duckAttack", 3 };
inline const juce::ParameterID duckRelease { "duckRelease", 3 };
inline const juce::ParameterID brightness { "brightness", 2 };
inline const juce::ParameterID diffusion { "diffusion", 3 };
inline const juce::ParameterID distance { "distance", 2 };
inline const juce::ParameterID preDelay { "preDelay", 2 };
inline const juce::ParameterID width { "width", 2 };
inline const juce::ParameterID lowCut { "lowCut", 2 };
inline const juce::ParameterID highCut { "highCut", 2 };
inline const juce::ParameterID dryLevel { "dryLevel", 3 };
inline const juce::ParameterID wetLevel { "wetLevel", 3 };
inline const juce::ParameterID outputGain { "outputGain", 2 };
inline const juce::ParameterID freeze { "freeze", 2 };
inline const juce::ParameterID preDelaySync { "preDelaySync", 3 };
inline const juce::ParameterID duckSync { "duckSync", 3 };
inline const juce::ParameterID freezeMode { "freezeMode", 3 };
inline const juce::ParameterID freezeFadeIn { "freezeFadeIn", 3 };
inline const juce::ParameterID freezeFadeOut { "freezeFadeOut", 3 };
inline const juce::ParameterID bypass { "bypass", 2 };
inline const juce::ParameterID tailLock { "tailLock", 2 };
} // namespace ParamIDs

inline constexpr int numEQBands = 12;
inline constexpr int numDecayBands = 8;

// "eq" + band number (1-based) + suffix, e.g. eqBandParameterId (9, "Freq") == "eq10Freq".
juce::String eqBandParameterId (int bandIndex, const char* suffix);
// "dq" + band number (1-based) + suffix.
juce::String decayBandParameterId (int bandIndex, const char* suffix);

struct SyncDivision
{
    const char* label;
    float quarterNotes;
};

// Index order is saved in projects and presets: never reorder.
inline constexpr std::array<SyncDivision, 17> kSyncDivisions { {
    { "Off", 0.0f },
    { "1/64", 0.0625f },
    { "1/32T", 1.0f / 12.0f },
    { "1/32", 0.125f },
    { "1/16T", 1.0f / 6.0f },
    { "1/32D", 0.1875f },
    { "1/16", 0.25f },
    { "1/8T", 1.0f / 3.0f },
    { "1/16D", 0.375f },
    { "1/8", 0.5f },
    { "1/4T", 2.0f / 3.0f },
    { "1/8D", 0.75f },
    { "1/4", 1.0f },
    { "1/2T", 4.0f / 3.0f },
    { "1/4D", 1.5f },
    { "1/2", 2.0f },
    { "1/1", 4.0f },
} };

juce::StringArray makeSyncDivisionChoices();

// Length of a tempo division in milliseconds; nothing for "Off", an unknown index or a tempo <= 0.
std::optional<float> syncDivisionMilliseconds (int divisionIndex, double bpm);

} // namespace vantrel
