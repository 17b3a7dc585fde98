#pragma once

#include "FuzzSupport.h"
#include "plugin/VantrelReverbProcessor.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A processor that every input meets in the same state, so a finding replays on its own, and
// the promises every restore of parameter state keeps.
namespace vantrel::fuzz
{

class FreshProcessor
{
public:
    VantrelReverbProcessor& get()
    {
        // Only an input that was taken changed the tree.
        if (processor.apvts.state != installed)
        {
            processor.apvts.replaceState (initial.createCopy());
            installed = processor.apvts.state;
        }
        return processor;
    }

private:
    VantrelReverbProcessor processor;
    const juce::ValueTree initial = processor.apvts.copyState();
    juce::ValueTree installed;
};

// Normalised values in host order; every one within 0..1.
inline std::vector<float> parameterValues (VantrelReverbProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        require (value >= 0.0f && value <= 1.0f);
        values.push_back (value);
    }
    return values;
}

// A save and restore may move a parameter by its float rounding and an editor setting by the 15
// significant digits the framework writes, never further.
inline void requireSameState (VantrelReverbProcessor& processor, const std::vector<float>& values, const juce::ValueTree& root)
{
    const auto now = parameterValues (processor);
    require (now.size() == values.size());
    for (size_t i = 0; i < now.size(); ++i)
        require (std::abs (now[i] - values[i]) <= 1.0e-5f);

    const auto& state = processor.apvts.state;
    require (state.getNumProperties() == root.getNumProperties());
    for (int i = 0; i < root.getNumProperties(); ++i)
    {
        const auto& was = root[root.getPropertyName (i)];
        const auto& is = state[root.getPropertyName (i)];
        if (was.isDouble() || is.isDouble())
            require (std::abs (static_cast<double> (is) - static_cast<double> (was)) <= 1.0e-12 * std::max (1.0, std::abs (static_cast<double> (was))));
        else
            require (is == was);
    }
}

} // namespace vantrel::fuzz
