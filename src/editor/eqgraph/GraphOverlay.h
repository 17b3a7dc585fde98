#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

class EQGraphComponent;

// A layer of the curve editor, covering the whole graph and taking no mouse input:
// the decay axis labels, the rubber band and the header texts and chips.
class GraphOverlay : public juce::Component
{
public:
    explicit GraphOverlay (EQGraphComponent& owner) : graph (owner) {}

    void paint (juce::Graphics& g) override;

private:
    EQGraphComponent& graph;

    void drawDecayAxis (juce::Graphics& g, bool decayInvolved);
    static void drawChip (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE (GraphOverlay)
};

} // namespace vantrel
