#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

class EQGraphComponent;

// A layer of the curve editor, covering the whole graph and taking no mouse input:
// the decay-tone and output-EQ curves, the family under the pointer emphasised.
class CurveLayer : public juce::Component
{
public:
    explicit CurveLayer (EQGraphComponent& owner) : graph (owner) {}

    void paint (juce::Graphics& g) override;

private:
    EQGraphComponent& graph;
    juce::Path highlightScratch;  // reused, so a highlight allocates nothing once grown

    void drawCurveHighlight (juce::Graphics& g, const juce::Path& curve, juce::Colour colour, float baseline);

    JUCE_DECLARE_NON_COPYABLE (CurveLayer)
};

} // namespace vantrel
