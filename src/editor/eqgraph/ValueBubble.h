#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

class EQGraphComponent;

// A layer of the curve editor, covering the whole graph and taking no mouse input:
// the panel of values that follows the focused handle.
class ValueBubble : public juce::Component
{
public:
    explicit ValueBubble (EQGraphComponent& owner) : graph (owner) {}

    void paint (juce::Graphics& g) override;

private:
    EQGraphComponent& graph;

    void drawInfoBubble (juce::Graphics& g, int id);

    JUCE_DECLARE_NON_COPYABLE (ValueBubble)
};

} // namespace vantrel
