#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantrel
{

class EQGraphComponent;

// A layer of the curve editor, covering the whole graph and taking no mouse input:
// the decay-tone and output-EQ curves, the family under the pointer emphasised. The curves are
// rendered into an image at physical resolution when they or their look change, and a frame that
// only moves the spectra blits that image.
class CurveLayer : public juce::Component
{
public:
    explicit CurveLayer (EQGraphComponent& owner) : graph (owner) {}

    void paint (juce::Graphics& g) override;

    // How many times the curve image has been rendered.
    int getRenderCount() const noexcept { return renderCount; }

private:
    // What the rendered curves depend on besides the curves themselves.
    struct ImageKey
    {
        int width = -1, height = -1;
        float scale = 0.0f, range = 0.0f;
        int focused = -1;
        juce::Colour accent, accent2, text;

        bool operator== (const ImageKey& other) const noexcept;
    };

    EQGraphComponent& graph;
    juce::Image image;
    juce::Point<int> imageOrigin;  // in physical pixels
    // The areas of the layer where the image has a pixel that is not transparent: blending the
    // rest, most of the plot, would change nothing.
    juce::RectangleList<int> drawnTiles;
    ImageKey imageKey;
    int renderCount = 0;
    juce::Path highlightScratch;  // reused, so a highlight allocates nothing once grown

    // Stroke outlines of the curves, made when the curves change rather than on every paint.
    std::array<juce::Path, 8> decayBandOutlines;
    std::array<juce::Path, 12> eqBandOutlines;
    juce::Path decayLimitedOutline, eqSumOutline;

    void renderImage();
    void findDrawnTiles();
    juce::Rectangle<float> drawnBounds() const;
    void drawCurves (juce::Graphics& g);
    void rebuildDecayOutlines();
    void rebuildEqOutlines();
    void drawCurveHighlight (juce::Graphics& g, const juce::Path& curve, juce::Colour colour, float baseline);

    JUCE_DECLARE_NON_COPYABLE (CurveLayer)
};

} // namespace vantrel
