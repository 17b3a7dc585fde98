/*
 * Builds band parameter IDs and derives choice labels and millisecond lengths from the
 * kSyncDivisions table.
 */
#include "ParamIDs.h"

namespace vantrel
{

juce::String eqBandParameterId (int bandIndex, const char* suffix)
{
    return "eq" + juce::String (bandIndex + 1) + suffix;
}

juce::String decayBandParameterId (int bandIndex, const char* suffix)
{
    return "dq" + juce::String (bandIndex + 1) + suffix;
}

juce::StringArray makeSyncDivisionChoices()
{
    juce::StringArray labels;
    for (const auto& division : kSyncDivisions)
        labels.add (division.label);
    return labels;
}

std::optional<float> syncDivisionMilliseconds (int divisionIndex, double bpm)
{
    // Index 0 is "Off". The !(bpm > 0.0) form also turns NaN away.
    if (divisionIndex < 1 || divisionIndex >= static_cast<int> (kSyncDivisions.size()) || ! (bpm > 0.0)
        || ! std::isfinite (bpm))
        return std::nullopt;

    // At 120 bpm a quarter note is 500 ms, so "1/8D" (0.75) gives 375 ms.
    const auto msPerQuarter = static_cast<float> (60000.0 / bpm);
    return msPerQuarter * kSyncDivisions[static_cast<size_t> (divisionIndex)].quarterNotes;
}

} // namespace vantrel
