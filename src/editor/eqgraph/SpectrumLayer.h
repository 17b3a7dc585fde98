#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

class EQGraphComponent;

// A layer of the curve editor, covering the whole graph and taking no mouse input:
// the output spectrum (trail, fill, line, peaks) and the optional input spectrum.
class SpectrumLayer : public juce::Component
{
public:
    explicit SpectrumLayer (EQGraphComponent& owner) : graph (owner) {}

    void paint (juce::Graphics& g) override;

private:
    EQGraphComponent& graph;

    JUCE_DECLARE_NON_COPYABLE (SpectrumLayer)
};

} // namespace vantrel
