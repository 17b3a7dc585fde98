/*
 * Paints the value panel for the handle being dragged or, failing that, the hovered one. Panel
 * geometry comes from the graph's bubbleLayout and the pointer's target from handleTarget. Values
 * are read live from the graph on every paint. Ids fall into three kinds that share the same
 * fields: the two wet cut handles, decay bands at or after firstDecayId, and EQ bands below it.
 */
#include "ValueBubble.h"

#include "EQGraphComponent.h"
#include "GraphItems.h"
#include "theme/Theme.h"

#include <algorithm>

namespace vantrel
{
namespace
{
// Indexed by band type in the order of the Shape enum in BiquadDesign.cpp; every lookup clamps the
// index, so an out-of-range type shows the first or last name.
const char* const eqTypeNames[] = { "Bell", "Low Shelf", "High Shelf", "Low Cut", "High Cut",
                                    "Notch", "Band Pass", "Tilt", "Flat Tilt", "All Pass" };
// Type 3 here is the notch, which drawInfoBubble checks for by number.
const char* const decayTypeNames[] = { "Bell", "Low Shelf", "High Shelf", "Notch" };
const char* const channelNames[] = { "ST", "M", "S", "L", "R" };


// Each of red, green and blue moved towards white, as the framework's brighter() does.
juce::Colour brightened (juce::Colour c, float amount)
{
    // Each channel's distance from 255 is divided by 1 + amount and truncated, and alpha is kept.
    // For example, with amount 0.08 and red 100, 155 / 1.08 ≈ 143.5 truncates to 143, giving 255 -
    // 143 = 112.
    const float scale = 1.0f / (1.0f + amount);
    const auto channel = [scale] (juce::uint8 v) { return static_cast<juce::uint8> (255 - static_cast<int> (static_cast<float> (255 - v) * scale)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

void drawCellText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> cell, float height,
                   juce::Justification justification)
{
    g.setFont (juce::Font (juce::FontOptions (height)));
    // The cell is rounded to whole pixels, and no ellipsis is added when the text is too long.
    g.drawText (text, cell.toNearestInt(), justification, false);
}
} // namespace

void ValueBubble::paint (juce::Graphics& g)
{
    // A drag takes priority over a hover; a negative id means neither, and nothing is painted.
    const int id = graph.draggedId >= 0 ? graph.draggedId : graph.hoveredId;
    if (id >= 0)
        drawInfoBubble (g, id);
}

void ValueBubble::drawInfoBubble (juce::Graphics& g, int id)
{
    const auto& theme = currentTheme;
    const auto layout = graph.bubbleLayout (id);
    const auto target = graph.handleTarget (id);
    const auto& panel = layout.panel;
    // Cut ids are ruled out before the firstDecayId test, so a cut handle is never read as a decay
    // band whatever its value.
    const bool isCut = id == EQGraphComponent::lowCutId || id == EQGraphComponent::highCutId;
    const bool isDecay = ! isCut && id >= EQGraphComponent::firstDecayId;
    const int bandIndex = isDecay ? id - EQGraphComponent::firstDecayId : id;

    // The pointer hangs below the panel when the handle is lower than the panel's bottom and rises
    // from the top otherwise. Its base sits 1 px inside the panel so the two fills join, and its
    // tip stops 6 px short of the target.
    juce::Path pointer;
    if (target.y > panel.getBottom())
        pointer.addTriangle (target.x - 6.0f, panel.getBottom() - 1.0f, target.x + 6.0f, panel.getBottom() - 1.0f, target.x, target.y - 6.0f);
    else
        pointer.addTriangle (target.x - 6.0f, panel.getY() + 1.0f, target.x + 6.0f, panel.getY() + 1.0f, target.x, target.y + 6.0f);
    g.setColour (theme.background.withAlpha (0.97f));
    g.fillPath (pointer);
    g.fillRoundedRectangle (panel, 5.0f);

    // The outline traces only the rounded panel, so the pointer stays borderless.
    g.setColour (brightened (theme.outline, 0.08f));
    g.drawRoundedRectangle (panel, 5.0f, 1.0f);

    g.setColour (theme.outline.withAlpha (0.45f));
    // Each separator's row is rounded to a whole pixel so the 1 px line stays sharp.
    g.fillRect (juce::Rectangle<float> (panel.getX() + 3.0f, static_cast<float> (juce::roundToInt (panel.getY() + 20.5f)), panel.getWidth() - 6.0f, 1.0f));
    g.fillRect (juce::Rectangle<float> (panel.getX() + 3.0f, static_cast<float> (juce::roundToInt (panel.getY() + 38.5f)), panel.getWidth() - 6.0f, 1.0f));

    // Cut handles get no bypass glyph. Other bands get a ring with a stroke through its top, in
    // accent2 when bypassed and in the band's colour otherwise.
    if (! isCut)
    {
        const auto c = layout.bypassToggle.getCentre();
        g.setColour (graph.isBypassed (id) ? theme.accent2 : EQGraphComponent::bandColour (bandIndex));
        g.drawEllipse (c.x - 4.2f, c.y - 3.0f, 8.4f, 8.4f, 1.4f);
        g.drawLine (c.x, c.y - 5.0f, c.x, c.y + 0.5f, 1.5f);
    }

    juce::String frequency, value, type, q, channel;
    if (isCut)
    {
        const bool low = id == EQGraphComponent::lowCutId;
        frequency = EQGraphComponent::formatFrequencyText ((low ? graph.lowCut : graph.highCut).value.get());
        value = low ? "Wet Low Cut" : "Wet High Cut";
        type = low ? "Low Cut" : "High Cut";
    }
    else if (isDecay)
    {
        const auto band = graph.readDecayBand (bandIndex);
        frequency = EQGraphComponent::formatFrequencyText (band.frequencyHz);
        // A decay notch has no percentage, so only its label is shown.
        if (band.type == 3)
        {
            value = "Decay notch";
        }
        else
        {
            // With a decay time available, the share is also shown in seconds: 50.0% of 2 s reads
            // "50.0%  (1.00 s)".
            value = juce::String (band.decayPercent, 1) + "%";
            if (const auto seconds = graph.currentDecaySeconds())
                value << "  (" << juce::String (*seconds * band.decayPercent * 0.01f, 2) << " s)";
        }
        type = decayTypeNames[std::clamp (band.type, 0, 3)];
        q = "Q " + juce::String (band.q, 2);
    }
    else
    {
        const auto band = graph.readEqBand (bandIndex);
        frequency = EQGraphComponent::formatFrequencyText (band.frequencyHz);
        // Non-negative gains get an explicit plus, so 0 reads "+0.00 dB" and 3.5 reads "+3.50 dB".
        value = graphitems::isGainBearingEqType (band.type) ? (band.gainDb >= 0.0f ? "+" : "") + juce::String (band.gainDb, 2) + " dB"
                                         : juce::String ("No gain for this shape");
        type = eqTypeNames[std::clamp (band.type, 0, 9)];
        q = "Q " + juce::String (band.q, 2);
        // Only EQ bands set a channel; for cut and decay handles the empty string draws nothing.
        channel = channelNames[std::clamp (band.channel, 0, 4)];
    }

    const auto left = juce::Justification::centredLeft;
    g.setColour (theme.text);
    drawCellText (g, frequency, layout.frequencyField, 10.5f, left);
    g.setColour (theme.textDim);
    drawCellText (g, value, layout.valueField, 10.5f, left);
    drawCellText (g, type, layout.typeField, 9.0f, left);
    drawCellText (g, q, layout.qField, 9.0f, left);
    drawCellText (g, channel, layout.channelField, 9.0f, juce::Justification::centred);

    // The delete cross is drawn in the dim text colour still set from the fields above.
    const auto d = layout.deleteButton.getCentre();
    g.drawLine (d.x - 3.0f, d.y - 3.0f, d.x + 3.0f, d.y + 3.0f, 1.2f);
    g.drawLine (d.x + 3.0f, d.y - 3.0f, d.x - 3.0f, d.y + 3.0f, 1.2f);
}

} // namespace vantrel
