/*
 * Paints every active handle of the graph: cuts first, then output-EQ bands, then decay-tone
 * bands, so later families lie on top. Each paint also moves a handle's shown position part of the
 * way toward its target, so handles glide over successive repaints. Each handle's look comes from
 * the graph's state at paint time. Drag or hover enlarges it and adds a halo, focus style and
 * bypass set its alpha, and selection adds an outer ring.
 */
#include "HandleLayer.h"

#include "EQGraphComponent.h"
#include "theme/Theme.h"

#include <algorithm>

namespace vantrel
{
namespace
{
// Share of the remaining distance a handle covers on each paint.
constexpr float glide = 0.45f;
constexpr float bypassedAlpha = 0.35f;
// Index 0 has no letter, so the first channel in this order goes unmarked.
const char* const channelLetters[] = { "", "M", "S", "L", "R" };

void drawCircle (juce::Graphics& g, juce::Point<float> c, float r, float thickness)
{
    g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, thickness);
}

void fillCircle (juce::Graphics& g, juce::Point<float> c, float r)
{
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
}
} // namespace

void HandleLayer::paint (juce::Graphics& g)
{
    for (const int cut : { EQGraphComponent::lowCutId, EQGraphComponent::highCutId })
        if (graph.isCutActive (cut))
            drawHandle (g, cut);
    for (int i = 0; i < static_cast<int> (graph.eqBands.size()); ++i)
        if (graph.isEqBandOn (i))
            drawHandle (g, i);
    for (int j = 0; j < static_cast<int> (graph.decayBands.size()); ++j)
        if (graph.isDecayBandActive (j))
            drawHandle (g, EQGraphComponent::firstDecayId + j);
}

void HandleLayer::drawHandle (juce::Graphics& g, int id)
{
    const auto& theme = currentTheme;
    const auto style = graph.focusStyle();

    // displayPosOf must give a position for every id drawn here, since it is dereferenced
    // unchecked. The glide writes back into the graph: a 100-pixel gap shrinks to 55, then 30.25,
    // over two paints.
    auto& pos = *graph.displayPosOf (id);
    pos += (graph.handleTarget (id) - pos) * glide;

    const bool focused = id == graph.draggedId || id == graph.hoveredId;
    const float r = focused ? 8.5f : 6.0f;
    const bool isCut = id == EQGraphComponent::lowCutId || id == EQGraphComponent::highCutId;
    // Cuts are ruled out first, so a cut id is never read as a decay band even if it lies at or
    // above firstDecayId.
    const bool isDecay = ! isCut && id >= EQGraphComponent::firstDecayId;
    const int bandIndex = isDecay ? id - EQGraphComponent::firstDecayId : id;

    const auto colour = isCut ? theme.accent2 : EQGraphComponent::bandColour (bandIndex);
    // EQ bands and cuts fade by style.decayDim, and decay bands by style.eqDim. Bypass scales the
    // alpha further, so 0.8 becomes 0.28; cuts skip the bypass check.
    float alpha = isCut ? style.decayDim : (isDecay ? style.eqDim : style.decayDim);
    if (! isCut && graph.isBypassed (id))
        alpha *= bypassedAlpha;

    if (focused)
        drawHalo (g, pos, r, colour);

    // Fill and outline share the alpha byte.
    const auto withHandleAlpha = [alpha] (juce::Colour c) { return c.withAlpha (alpha); };
    // Decay handles are hollow, with a panel-coloured fill and a thicker coloured ring. The others
    // are filled with their colour and ringed in the background colour.
    g.setColour (withHandleAlpha (isDecay ? theme.panel : colour));
    fillCircle (g, pos, r);
    g.setColour (withHandleAlpha (isDecay ? colour : theme.background));
    drawCircle (g, pos, r, isDecay ? 2.5f : 1.5f);

    if (! isCut && ! isDecay)
    {
        // The clamp keeps the index within the five letters; index 0 has an empty letter and draws
        // nothing.
        const int channel = std::clamp (graph.eqBands[static_cast<size_t> (id)].channel.index(), 0, 4);
        if (channel != 0)
        {
            g.setColour (withHandleAlpha (theme.text));
            g.setFont (juce::Font (juce::FontOptions (9.0f, juce::Font::bold)));
            // The letter sits to the right of the handle, just above its top edge.
            g.drawText (channelLetters[channel], juce::roundToInt (pos.x + r), juce::roundToInt (pos.y - r - 10.0f), 12, 10,
                        juce::Justification::centredLeft, false);
        }
    }

    // Selected bands get a faint ring 4 pixels outside the handle; cuts never show it.
    if (! isCut && std::find (graph.selection.begin(), graph.selection.end(), id) != graph.selection.end())
    {
        g.setColour (theme.text.withAlpha (alpha * 0.25f));
        drawCircle (g, pos, r + 4.0f, 1.5f);
    }
}

void HandleLayer::drawHalo (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    // The halo is a soft disc reaching 6 pixels beyond the handle, plus a ring 3 pixels beyond it.
    g.setColour (colour.withAlpha (0.18f));
    fillCircle (g, centre, radius + 6.0f);
    g.setColour (colour.withAlpha (0.8f));
    drawCircle (g, centre, radius + 3.0f, 1.5f);
}

} // namespace vantrel
