#include "SpectrumLayer.h"

#include "EQGraphComponent.h"
#include "theme/Theme.h"

namespace vantrel
{
namespace
{
void fillVertically (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> plot, juce::Colour top, juce::Colour bottom)
{
    if (path.isEmpty())
        return;
    g.setGradientFill (juce::ColourGradient::vertical (top, plot.getY(), bottom, plot.getBottom()));
    g.fillPath (path);
}

void stroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness, juce::PathStrokeType::JointStyle joint)
{
    if (path.isEmpty())
        return;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, joint, juce::PathStrokeType::butt));
}
} // namespace

void SpectrumLayer::paint (juce::Graphics& g)
{
    auto& gr = graph;
    const auto& theme = currentTheme;
    const auto plot = gr.getPlotArea();
    const float op = static_cast<float> (gr.analyzerOpacity) * 0.01f;
    const std::function<float (float)> xToFreq = [&gr] (float x) { return gr.xToFreq (x); };

    if (gr.inputSpectrumDirty)
    {
        if (gr.analyzerPreOverlay)
            gr.inputAnalyzer.buildPath (gr.inputAnalyzer.getSmoothedDb(), gr.inputSpectrumPath, plot, xToFreq, false);
        else
            gr.inputSpectrumPath.clear();
        gr.inputSpectrumDirty = false;
    }

    if (gr.outputSpectrumDirty)
    {
        auto& analyzer = gr.outputAnalyzer;
        if (gr.analyzerTrail)
            analyzer.buildPath (analyzer.getTrailDb(), gr.trailPath, plot, xToFreq, true);
        analyzer.buildPath (analyzer.getSmoothedDb(), gr.outputSpectrumPath, plot, xToFreq, false);
        // Appended rather than copied: the fill keeps its storage from frame to frame.
        gr.outputFillPath.clear();
        gr.outputFillPath.addPath (gr.outputSpectrumPath);
        gr.outputFillPath.lineTo (plot.getRight(), plot.getBottom());
        gr.outputFillPath.lineTo (plot.getX(), plot.getBottom());
        gr.outputFillPath.closeSubPath();
        if (gr.analyzerPeakHold)
            analyzer.buildPath (analyzer.getPeakDb(), gr.peakPath, plot, xToFreq, false);
        gr.outputSpectrumDirty = false;
    }

    if (gr.analyzerTrail)
        fillVertically (g, gr.trailPath, plot, theme.accent2.withAlpha (0.22f * op), theme.accent2.withAlpha (0.03f * op));
    fillVertically (g, gr.outputFillPath, plot, theme.accent.withAlpha (0.38f * op), theme.accent.withAlpha (0.05f * op));
    if (gr.analyzerPreOverlay)
        stroke (g, gr.inputSpectrumPath, theme.accent2.withAlpha (0.9f * op), 1.35f, juce::PathStrokeType::curved);
    stroke (g, gr.outputSpectrumPath, theme.accent.withAlpha (0.85f * op), 1.4f, juce::PathStrokeType::curved);
    if (gr.analyzerPeakHold)
        stroke (g, gr.peakPath, theme.accent.withAlpha (0.55f * op), 1.0f, juce::PathStrokeType::mitered);
}

} // namespace vantrel
