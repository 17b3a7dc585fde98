#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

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

    // Stroke outlines of the curves, made when the curves change rather than on every paint.
    std::array<juce::Path, 8> decayBandOutlines;
    std::array<juce::Path, 12> eqBandOutlines;
    juce::Path decayLimitedOutline, eqSumOutline;

    void rebuildDecayOutlines();
    void rebuildEqOutlines();
    void drawCurveHighlight (juce::Graphics& g, const juce::Path& curve, juce::Colour colour, float baseline);

    JUCE_DECLARE_NON_COPYABLE (CurveLayer)
};

} // namespace vantrel
