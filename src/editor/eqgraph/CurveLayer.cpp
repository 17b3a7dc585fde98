/*
 * Draws the decay-tone and output-EQ curves into a cached image and blits only the parts of it
 * that hold pixels. paint consumes the owning graph's dirty flags by rebuilding that family's
 * paths and stroke outlines. It renders the image again when something was rebuilt or when the
 * size, pixel scale, dB range, focused item or theme colours changed; otherwise it reuses the
 * image. renderImage sizes the image to the physical pixels the curves can reach and draws through
 * drawCurves. findDrawnTiles then records which 16-pixel tiles hold a visible pixel, so the blit
 * can be clipped to them.
 */
#include "CurveLayer.h"

#include "EQGraphComponent.h"
#include "ResponseCurves.h"
#include "theme/Theme.h"

namespace vantrel
{
namespace
{
// Curves are turned into filled outlines once per change. Bands are thinnest, the limited decay
// curve a little thicker, and the EQ sum widest with rounded ends.
const juce::PathStrokeType bandStroke (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
const juce::PathStrokeType limitedStroke (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
const juce::PathStrokeType sumStroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
// Outlines are made once for every scale the graph may be painted at.
constexpr float outlineAccuracy = 4.0f;

void outline (juce::Path& dest, const juce::PathStrokeType& stroke, const juce::Path& curve)
{
    // Clearing first means an empty curve leaves no outline from an earlier build.
    dest.clear();
    if (! curve.isEmpty())
        stroke.createStrokedPath (dest, curve, {}, outlineAccuracy);
}

void fill (juce::Graphics& g, const juce::Path& outlinePath, juce::Colour colour)
{
    if (outlinePath.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (outlinePath);
}
} // namespace

void CurveLayer::paint (juce::Graphics& g)
{
    auto& gr = graph;
    const auto plot = gr.getPlotArea();
    bool rebuilt = false;

    if (gr.decayDirty)
    {
        // The dashed decay sum is stroked from decaySumPath right after buildDecayCurves refills
        // it, so the dashes follow the current curve.
        gr.buildDecayCurves (plot);
        gr.decayDashedPath.clear();
        const float dashes[] = { 5.0f, 4.0f };
        juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (gr.decayDashedPath, gr.decaySumPath, dashes, 2, {}, 1.0f);
        rebuildDecayOutlines();
        gr.decayDirty = false;
        rebuilt = true;
    }

    if (gr.eqDirty)
    {
        // The sum includes the low and high cuts as well as every band, and it samples the plot
        // through the graph's own axis mappings.
        buildEqSumCurve (gr.eqSumPath, plot, gr.readEqBands(), gr.lowCut.value.get(), gr.highCut.value.get(), curveSampleRate,
                         [&gr] (float x) { return gr.xToFreq (x); }, [&gr] (float db) { return gr.gainToY (db); });
        gr.buildEqBandCurves (plot);
        rebuildEqOutlines();
        gr.eqDirty = false;
        rebuilt = true;
    }

    const auto& theme = currentTheme;
    // The physical pixel scale is part of the key. Moving the window to a display with another
    // scale therefore renders the image again at that resolution.
    const ImageKey key { getWidth(), getHeight(), g.getInternalContext().getPhysicalPixelScaleFactor(), gr.rangeDb(),
                         gr.focusStyle().focused, theme.accent, theme.accent2, theme.text };
    if (rebuilt || ! (key == imageKey))
    {
        imageKey = key;
        renderImage();
    }

    // Nothing is blitted when no tile was drawn, or when the area being repainted misses every
    // drawn tile.
    if (image.isValid() && g.clipRegionIntersects (drawnTiles.getBounds()))
    {
        juce::Graphics::ScopedSaveState state (g);
        g.getInternalContext().clipToRectangleList (drawnTiles);
        // Image pixel (px, py) lands at ((px + origin.x) / scale, (py + origin.y) / scale) in
        // layer coordinates. This is the inverse of the transform renderImage draws with.
        g.drawImageTransformed (image, juce::AffineTransform::translation (imageOrigin.toFloat()).scaled (1.0f / key.scale));
    }
}

bool CurveLayer::ImageKey::operator== (const ImageKey& other) const noexcept
{
    // Scale and range compare approximately, so a float that differs only by rounding does not
    // force a new render.
    return width == other.width && height == other.height && juce::approximatelyEqual (scale, other.scale)
        && juce::approximatelyEqual (range, other.range) && focused == other.focused && accent == other.accent
        && accent2 == other.accent2 && text == other.text;
}

void CurveLayer::renderImage()
{
    ++renderCount;
    const float scale = imageKey.scale;
    // Only the part of the curves' bounds inside the layer is allocated. At scale 2, curves
    // spanning logical x 10..110 need an image 200 pixels wide, starting at physical x 20.
    const auto physical = (drawnBounds() * scale).getSmallestIntegerContainer().getIntersection (
        (getLocalBounds().toFloat() * scale).getSmallestIntegerContainer());
    if (physical.isEmpty())
    {
        image = {};
        drawnTiles.clear();
        return;
    }

    // When the image already has the needed size, it is cleared and reused rather than allocated
    // again.
    if (image.isValid() && image.getWidth() == physical.getWidth() && image.getHeight() == physical.getHeight())
        image.clear (image.getBounds());
    else
        image = juce::Image (juce::Image::ARGB, physical.getWidth(), physical.getHeight(), true);
    imageOrigin = physical.getPosition();

    // Drawn on the physical pixel grid the image is blitted back onto, so a frame shows what
    // stroking the curves directly would.
    {
        juce::Graphics ig (image);
        ig.addTransform (juce::AffineTransform::scale (scale).translated (-imageOrigin.toFloat()));
        drawCurves (ig);
    }
    findDrawnTiles();
}

void CurveLayer::findDrawnTiles()
{
    // Tiles in the layer's coordinates, so that they clip the same at every scale.
    constexpr int tile = 16;
    drawnTiles.clear();
    const float scale = imageKey.scale;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto imageArea = juce::Rectangle<int> (imageOrigin.x, imageOrigin.y, image.getWidth(), image.getHeight());
    // Tiles lie on a logical grid that starts at the image's top-left in layer coordinates. With
    // origin (20, 40) at scale 2, the grid starts at (10, 20).
    const auto logical = (imageArea.toFloat() / scale).getSmallestIntegerContainer();
    for (int ty = logical.getY(); ty < logical.getBottom(); ty += tile)
        for (int tx = logical.getX(); tx < logical.getRight(); tx += tile)
        {
            const juce::Rectangle<int> cell (tx, ty, tile, tile);
            // A pixel just beyond the tile counts too: a blit that resamples spreads it into the tile.
            const auto physical = (cell.expanded (1).toFloat() * scale).getSmallestIntegerContainer().getIntersection (imageArea)
                                - imageOrigin;
            bool drawn = false;
            for (int y = physical.getY(); ! drawn && y < physical.getBottom(); ++y)
            {
                // Rows are read as PixelARGB because the image was created in ARGB format. A
                // tile's scan stops at its first pixel with any alpha.
                const auto* row = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y)) + physical.getX();
                for (int x = 0; ! drawn && x < physical.getWidth(); ++x)
                    drawn = row[x].getAlpha() != 0;
            }
            if (drawn)
                drawnTiles.addWithoutMerging (cell);
        }
    // Consolidating merges neighbouring tiles, so the clip given to the blit holds fewer
    // rectangles.
    drawnTiles.consolidate();
}

juce::Rectangle<float> CurveLayer::drawnBounds() const
{
    auto bounds = graph.decayDashedPath.getBounds().getUnion (decayLimitedOutline.getBounds()).getUnion (eqSumOutline.getBounds());
    for (const auto& path : decayBandOutlines)
        bounds = bounds.getUnion (path.getBounds());
    for (const auto& path : eqBandOutlines)
        bounds = bounds.getUnion (path.getBounds());
    // A highlight fills down or up to its baseline across the plot.
    if (imageKey.focused != EQGraphComponent::noItem)
        bounds = bounds.getUnion (graph.getPlotArea());
    // The 3-pixel margin covers strokes that are not part of the outlines, such as the 2.2-pixel
    // highlight stroke, and antialiasing at the edges.
    return bounds.expanded (3.0f);
}

void CurveLayer::drawCurves (juce::Graphics& g)
{
    auto& gr = graph;
    const auto& theme = currentTheme;
    const auto style = gr.focusStyle();
    // Decay highlights fill to the unity-multiplier line, and EQ highlights fill to the 0 dB line.
    const float unityY = gr.multToY (1.0f);
    const float zeroDbY = gr.gainToY (0.0f);

    for (int j = 0; j < static_cast<int> (gr.decayBandPaths.size()); ++j)
    {
        const auto& path = gr.decayBandPaths[static_cast<size_t> (j)];
        const auto colour = EQGraphComponent::bandColour (j);
        // Decay band fills fade by eqDim, which focusStyle lowers to 0.18 while an EQ band or a
        // cut is focused, so the focused family stands out.
        fill (g, decayBandOutlines[static_cast<size_t> (j)], colour.withAlpha (style.eqDim * 0.55f));
        if (style.focused == EQGraphComponent::firstDecayId + j)
            drawCurveHighlight (g, path, colour, unityY);
    }

    for (int i = 0; i < static_cast<int> (gr.eqBandPaths.size()); ++i)
    {
        const auto& path = gr.eqBandPaths[static_cast<size_t> (i)];
        const auto colour = EQGraphComponent::bandColour (i);
        // In the same way, EQ band fills fade by decayDim while a decay band is focused.
        fill (g, eqBandOutlines[static_cast<size_t> (i)], colour.withAlpha (style.decayDim * 0.55f));
        if (style.focused == i)
            drawCurveHighlight (g, path, colour, zeroDbY);
    }

    if (! gr.decayDashedPath.isEmpty())
    {
        // The dashed path is already a stroked outline, so it is filled rather than stroked.
        g.setColour (theme.accent.withAlpha (style.decayCurveAlpha * 0.85f));
        g.fillPath (gr.decayDashedPath);
    }
    if (gr.decayLimited)
        fill (g, decayLimitedOutline, theme.accent2.withAlpha (style.decayCurveAlpha * 0.8f));

    const bool cutFocused = style.focused == EQGraphComponent::lowCutId || style.focused == EQGraphComponent::highCutId;
    if (cutFocused)
        drawCurveHighlight (g, gr.eqSumPath, theme.accent2, zeroDbY);
    // While a cut is focused, the EQ sum takes the second accent colour, since a cut has no curve
    // of its own.
    fill (g, eqSumOutline, (cutFocused ? theme.accent2 : theme.text).withAlpha (style.sumAlpha));
}

void CurveLayer::rebuildDecayOutlines()
{
    for (size_t j = 0; j < decayBandOutlines.size(); ++j)
        outline (decayBandOutlines[j], bandStroke, graph.decayBandPaths[j]);
    outline (decayLimitedOutline, limitedStroke, graph.decayLimitedPath);
}

void CurveLayer::rebuildEqOutlines()
{
    for (size_t i = 0; i < eqBandOutlines.size(); ++i)
        outline (eqBandOutlines[i], bandStroke, graph.eqBandPaths[i]);
    outline (eqSumOutline, sumStroke, graph.eqSumPath);
}

void CurveLayer::drawCurveHighlight (juce::Graphics& g, const juce::Path& curve, juce::Colour colour, float baseline)
{
    if (curve.isEmpty())
        return;
    const auto plot = graph.getPlotArea();
    highlightScratch.clear();
    // The copy of the curve is closed along the baseline, from the plot's right edge back to its
    // left. The translucent fill therefore spans the area between the curve and the baseline, and
    // the curve is then stroked on top.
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
