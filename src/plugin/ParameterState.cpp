#include "ParameterState.h"

namespace vantrel
{

const juce::Array<juce::Identifier>& displayPropertyIds()
{
    static const juce::Array<juce::Identifier> ids { "uiAnalyzerSpeed", "uiAnalyzerOpacity", "uiAnalyzerPeakHold",
                                                     "uiAnalyzerTrail", "uiAnalyzerPreOverlay", "uiEqRange",
                                                     "dryWetView" };
    return ids;
}

juce::ValueTree makeCleanParameterState (const juce::ValueTree& source, juce::AudioProcessorValueTreeState& apvts)
{
    static const juce::Identifier paramType ("PARAM"), idProperty ("id"), valueProperty ("value");
    juce::ValueTree clean (apvts.state.getType());

    for (const auto& id : displayPropertyIds())
        if (source.hasProperty (id))
            clean.setProperty (id, source[id], nullptr);

    for (const auto& child : source)
    {
        if (! child.hasType (paramType))
            continue;
        const auto id = child[idProperty].toString();
        auto* parameter = apvts.getParameter (id);
        if (parameter == nullptr || clean.getChildWithProperty (idProperty, id).isValid())
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto text = child[valueProperty].toString().trim();
        const double parsed = text.getDoubleValue();
        // getDoubleValue reads "nan" and "inf"; anything unreadable reads as 0 and must be a number.
        const bool readable = text.isNotEmpty() && std::isfinite (parsed)
                              && text.containsOnly ("0123456789+-.eE");
        const float value = readable ? juce::jlimit (range.start, range.end, static_cast<float> (parsed))
                                     : range.convertFrom0to1 (parameter->getDefaultValue());
        clean.appendChild (juce::ValueTree (paramType, { { idProperty, id }, { valueProperty, value } }), nullptr);
    }
    return clean;
}

} // namespace vantrel
