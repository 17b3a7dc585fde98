/*
 * Paints the graph's overlay in three parts, each skipped when the clip region misses it: the
 * decay axis along the left edge, the lasso rectangle while a lasso is active, and the header
 * strip along the top. It keeps no state of its own and reads the owning graph's focus style,
 * lasso, gain range, analyzer overlay flag and current decay time at paint time. Its text
 * therefore shows whatever the graph holds when the repaint happens.
 */
#include "GraphOverlay.h"

#include "EQGraphComponent.h"
#include "theme/Theme.h"

namespace vantrel
{

void GraphOverlay::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme;
    const bool decayInvolved = graph.focusStyle().decayInvolved;

    // The decay axis: multipliers with the decay time each gives now. A frame that repaints only
    // the plot builds none of these texts.
    const int axisTop = juce::roundToInt (graph.multToY (2.0f)) - 6;
    const int axisBottom = juce::roundToInt (graph.multToY (0.125f)) + 6;
    // The test box spans x 1 to 54 and runs from 6 pixels above the 200 % line to 6 below the 12.5
    // % line, which is half of a 12-pixel label each way.
    if (g.clipRegionIntersects ({ 1, axisTop, 53, axisBottom - axisTop }))
        drawDecayAxis (g, decayInvolved);

    // A lasso with zero width or height draws nothing.
    if (graph.lassoActive && graph.lassoRect.getWidth() > 0.0f && graph.lassoRect.getHeight() > 0.0f)
    {
        g.setColour (theme.accent.withAlpha (0.1f));
        g.fillRect (graph.lassoRect);
        g.setColour (theme.accent.withAlpha (0.5f));
        g.drawRect (graph.lassoRect, 1.0f);
    }

    // The header lies in the top 24 pixels; the lasso is already drawn, so returning here skips
    // only the header.
    if (! g.clipRegionIntersects ({ 0, 0, getWidth(), 24 }))
        return;
    g.setFont (juce::Font (juce::FontOptions (11.0f)));
    g.setColour (decayInvolved ? theme.accent : theme.textDim);
    g.drawText ("DECAY TONE", 12, 5, 78, 18, juce::Justification::centredLeft, false);
    drawChip (g, { 92, 5, 68, 18 }, "SHAPES");
    drawChip (g, { 164, 5, 42, 18 }, "FLAT");

    g.setColour (theme.textDim);
    // The range is rounded for display, so a range of 12.4 reads "POST EQ  12 dB".
    const auto label = juce::String (graph.analyzerPreOverlay ? "PRE + POST EQ  " : "POST EQ  ")
                     + juce::String (juce::roundToInt (graph.rangeDb())) + " dB";
    g.drawText (label, getWidth() - 165, 6, 135, 16, juce::Justification::centredRight, false);
}

void GraphOverlay::drawDecayAxis (juce::Graphics& g, bool decayInvolved)
{
    const auto& theme = currentTheme;
    g.setFont (juce::Font (juce::FontOptions (9.0f)));
    g.setColour (decayInvolved ? theme.accent : theme.textDim.withAlpha (0.4f));
    const auto seconds = graph.currentDecaySeconds();
    for (const float m : { 2.0f, 1.0f, 0.5f, 0.25f, 0.125f })
    {
        // A multiplier of 0.5 gives "50%". With a decay time of 3.0 seconds it also gets "  1.5s";
        // with no decay time only the percent shows.
        auto text = juce::String (juce::roundToInt (m * 100.0f)) + "%";
        if (seconds.has_value())
            text << "  " << juce::String (*seconds * m, 1) << "s";
        g.drawText (text, 1, juce::roundToInt (graph.multToY (m)) - 6, 53, 12, juce::Justification::centredRight, false);
    }
}

void GraphOverlay::drawChip (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text)
{
    const auto& theme = currentTheme;
    const auto r = area.toFloat();
    g.setColour (theme.outline);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (theme.textDim);
    // The outline is inset half a pixel so its 1-pixel stroke lies on pixel centres; the max keeps
    // both sizes at zero or more for areas under a pixel.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, std::max (r.getWidth() - 1.0f, 0.0f),
                            std::max (r.getHeight() - 1.0f, 0.0f), 4.0f, 1.0f);
    g.drawText (text, area, juce::Justification::centred, false);
}

} // namespace vantrel
