#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

class EQGraphComponent;

// A layer of the curve editor, covering the whole graph and taking no mouse input:
// the handles of the cuts and both band families, gliding towards their targets.
class HandleLayer : public juce::Component
{
public:
    explicit HandleLayer (EQGraphComponent& owner) : graph (owner) {}

    void paint (juce::Graphics& g) override;

private:
    EQGraphComponent& graph;

    void drawHandle (juce::Graphics& g, int id);
    static void drawHalo (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE (HandleLayer)
};

} // namespace vantrel
