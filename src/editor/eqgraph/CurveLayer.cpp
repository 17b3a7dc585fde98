#include "CurveLayer.h"

#include "EQGraphComponent.h"
#include "ResponseCurves.h"
#include "editor/Theme.h"

namespace vantrel
{
namespace
{
void strokeMitered (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    if (path.isEmpty())
        return;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

void CurveLayer::paint (juce::Graphics& g)
{
    auto& gr = graph;
    const auto& theme = currentTheme;
    const auto plot = gr.getPlotArea();
    const auto style = gr.focusStyle();
    const float unityY = gr.multToY (1.0f);
    const float zeroDbY = gr.gainToY (0.0f);

    if (gr.decayDirty)
    {
        gr.buildDecayCurves (plot);
        gr.decayDashedPath.clear();
        const float dashes[] = { 5.0f, 4.0f };
        juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (gr.decayDashedPath, gr.decaySumPath, dashes, 2, {}, 1.0f);
        gr.decayDirty = false;
    }

    if (gr.eqDirty)
    {
        buildEqSumCurve (gr.eqSumPath, plot, gr.readEqBands(), gr.lowCut.value.get(), gr.highCut.value.get(), curveSampleRate,
                         [&gr] (float x) { return gr.xToFreq (x); }, [&gr] (float db) { return gr.gainToY (db); });
        gr.buildEqBandCurves (plot);
        gr.eqDirty = false;
    }

    for (int j = 0; j < static_cast<int> (gr.decayBandPaths.size()); ++j)
    {
        const auto& path = gr.decayBandPaths[static_cast<size_t> (j)];
        const auto colour = EQGraphComponent::bandColour (j);
        strokeMitered (g, path, colour.withAlpha (style.eqDim * 0.55f), 1.2f);
        if (style.focused == EQGraphComponent::firstDecayId + j)
            drawCurveHighlight (g, path, colour, unityY);
    }

    for (int i = 0; i < static_cast<int> (gr.eqBandPaths.size()); ++i)
    {
        const auto& path = gr.eqBandPaths[static_cast<size_t> (i)];
        const auto colour = EQGraphComponent::bandColour (i);
        strokeMitered (g, path, colour.withAlpha (style.decayDim * 0.55f), 1.2f);
        if (style.focused == i)
            drawCurveHighlight (g, path, colour, zeroDbY);
    }

    if (! gr.decayDashedPath.isEmpty())
    {
        g.setColour (theme.accent.withAlpha (style.decayCurveAlpha * 0.85f));
        g.fillPath (gr.decayDashedPath);
    }
    if (gr.decayLimited)
        strokeMitered (g, gr.decayLimitedPath, theme.accent2.withAlpha (style.decayCurveAlpha * 0.8f), 1.4f);

    const bool cutFocused = style.focused == EQGraphComponent::lowCutId || style.focused == EQGraphComponent::highCutId;
    if (cutFocused)
        drawCurveHighlight (g, gr.eqSumPath, theme.accent2, zeroDbY);
    if (! gr.eqSumPath.isEmpty())
    {
        g.setColour ((cutFocused ? theme.accent2 : theme.text).withAlpha (style.sumAlpha));
        g.strokePath (gr.eqSumPath, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void CurveLayer::drawCurveHighlight (juce::Graphics& g, const juce::Path& curve, juce::Colour colour, float baseline)
{
    if (curve.isEmpty())
        return;
    const auto plot = graph.getPlotArea();
    highlightScratch.clear();
    highlightScratch.addPath (curve);
    highlightScratch.lineTo (plot.getRight(), baseline);
    highlightScratch.lineTo (plot.getX(), baseline);
    highlightScratch.closeSubPath();
    g.setColour (colour.withAlpha (0.14f));
    g.fillPath (highlightScratch);
    g.setColour (colour.withAlpha (0.95f));
    g.strokePath (curve, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace vantrel
