/*
 * Builds a fresh parameter tree of the live state's type from a saved XML element, and copies only
 * what it can use. Display settings come from the fixed name list, and only when
 * readWholeNumberText yields a number. Each PARAM child needs three things to be copied: a
 * parameter of that id must exist, its value must read as a number, and the id must not have
 * appeared earlier. Each copied value is clamped to the parameter's range.
 */
#include "ParameterState.h"

#include "NumberText.h"

#include <cmath>
#include <optional>
#include <set>

namespace vantrel
{
namespace
{
// The editor's display settings that travel on the root of the parameter tree.
const char* const displayPropertyNames[] = { "uiAnalyzerSpeed", "uiAnalyzerOpacity",    "uiAnalyzerPeakHold",
                                             "uiAnalyzerTrail", "uiAnalyzerPreOverlay", "uiEqRange",
                                             "dryWetView" };

// The 1e9 bound keeps the int cast in range: 3.0 becomes int 3, while 2.5 or 5e9 stays a double.
juce::var displayValue (double number)
{
    // Whole numbers stay whole, as the editor wrote them.
    if (number == std::floor (number) && std::abs (number) < 1.0e9)
        return static_cast<int> (number);
    return number;
}
} // namespace

juce::ValueTree makeCleanParameterState (const juce::XmlElement& saved, juce::AudioProcessorValueTreeState& apvts)
{
    juce::ValueTree tree (apvts.state.getType());

    for (const auto* name : displayPropertyNames)
        if (saved.hasAttribute (name))
            if (const auto number = readWholeNumberText (saved.getStringAttribute (name)))
                tree.setProperty (name, displayValue (*number), nullptr);

    std::set<juce::String> seen;
    for (const auto* child : saved.getChildIterator())
    {
        // The tag is compared without case, so "param" counts as well.
        if (! child->getTagName().equalsIgnoreCase ("PARAM"))
            continue;

        const auto parameterId = child->getStringAttribute ("id");
        auto* parameter = apvts.getParameter (parameterId);
        const auto value = readWholeNumberText (child->getStringAttribute ("value"));
        // The insert into seen runs only after both earlier tests pass, so a rejected entry never
        // blocks a later one with the same id.
        if (parameter == nullptr || ! value.has_value() || ! seen.insert (parameterId).second)
            continue;

        const auto& range = parameter->getNormalisableRange();
        // Clamped while still a double: a huge number does not fit a float.
        const auto clamped = juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), *value);
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", parameterId, nullptr);
        // Rounding through float stores the value at the precision the parameter itself holds.
        param.setProperty ("value", static_cast<double> (static_cast<float> (clamped)), nullptr);
        tree.appendChild (param, nullptr);
    }
    return tree;
}

} // namespace vantrel
