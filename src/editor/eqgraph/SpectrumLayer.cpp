/*
 * Paints the graph's grid and the analyzer: the trail and output fills, then the input, output and
 * peak outlines. Each fill is drawn as a cached opaque image of the grid with its gradient already
 * laid over it, clipped to the fill's path. Each covered pixel is thus written once, not as grid
 * plus a translucent fill. Outlines are stroked into cached paths, rebuilt only when their
 * spectrum generation or the pixel scale changes. paint calls buildSpectrumPaths each time before
 * using any path.
 */
#include "SpectrumLayer.h"

#include "EQGraphComponent.h"
#include "theme/Theme.h"

#include <array>

namespace vantrel
{
namespace
{
// A colour at one alpha and the same colour at another, each premultiplied, t of the way between.
struct PremultipliedRamp
{
    juce::Colour from, to;

    // getPixelARGB gives premultiplied components; each is interpolated and scaled to 0..1, with
    // alpha first.
    std::array<float, 4> at (float t) const noexcept
    {
        const auto lerp = [t] (float a, float b) { return a + (b - a) * t; };
        const auto p = from.getPixelARGB(), q = to.getPixelARGB();
        return { lerp (p.getAlpha(), q.getAlpha()) / 255.0f, lerp (p.getRed(), q.getRed()) / 255.0f,
                 lerp (p.getGreen(), q.getGreen()) / 255.0f, lerp (p.getBlue(), q.getBlue()) / 255.0f };
    }
};

// What the trail's gradient and the output fill's gradient over it give together where both
// cover a pixel: one fill there instead of two. Their product bends the ramp, hence the stops.
juce::ColourGradient layeredGradient (const PremultipliedRamp& under, const PremultipliedRamp& over, juce::Rectangle<float> plot)
{
    constexpr int stops = 8;
    juce::ColourGradient gradient;
    gradient.point1 = { plot.getX(), plot.getY() };
    gradient.point2 = { plot.getX(), plot.getBottom() };
    gradient.isRadial = false;
    for (int i = 0; i <= stops; ++i)
    {
        // Nine stops at t = 0, 1/8, ..., 1, from the plot's top to its bottom.
        const float t = static_cast<float> (i) / stops;
        const auto u = under.at (t), o = over.at (t);
        std::array<float, 4> c;
        for (size_t k = 0; k < 4; ++k)
            c[k] = o[k] + (1.0f - o[0]) * u[k];
        // Back to straight colour for fromFloatRGBA; a fully transparent stop divides by 1 rather
        // than by zero.
        const float a = c[0] > 0.0f ? c[0] : 1.0f;
        gradient.addColour (t, juce::Colour::fromFloatRGBA (c[1] / a, c[2] / a, c[3] / a, c[0]));
    }
    return gradient;
}

} // namespace

const juce::Image& SpectrumLayer::backdrop (Backdrop& b, const juce::ColourGradient& gradient)
{
    const auto& cache = graph.gridCache;
    // Rebuilt when the grid's opaque copy is a different image, when the gradient changed, or when
    // nothing is cached yet.
    if (b.source != cache.getOpaqueCopy() || b.gradient != gradient || ! b.image.isValid())
    {
        b.source = cache.getOpaqueCopy();
        b.gradient = gradient;
        // Filled on a copy, so the grid cache itself is left untouched.
        b.image = b.source.createCopy();
        juce::Graphics g (b.image);
        // The inverse of the transform the image is later drawn with, so the gradient, given in
        // graph coordinates, lands where it will be seen.
        g.addTransform (cache.getOpaqueCopyTransform (graph.getLocalBounds()).inverted());
        g.setGradientFill (gradient);
        g.fillAll();
    }
    return b.image;
}

void SpectrumLayer::paint (juce::Graphics& g)
{
    ++paintCount;
    auto& gr = graph;
    const auto& theme = currentTheme;
    // Drawn in the graph's coordinates.
    g.setOrigin (-getPosition());
    gr.drawGrid (g, getBoundsInParent());
    const auto plot = gr.getPlotArea();
    // analyzerOpacity is a percent, and it scales every alpha below.
    const float op = static_cast<float> (gr.analyzerOpacity) * 0.01f;
    gr.buildSpectrumPaths();

    const PremultipliedRamp trail { theme.accent2.withAlpha (0.22f * op), theme.accent2.withAlpha (0.03f * op) };
    const PremultipliedRamp fill { theme.accent.withAlpha (0.38f * op), theme.accent.withAlpha (0.05f * op) };
    const auto vertical = [plot] (const PremultipliedRamp& ramp) {
        return juce::ColourGradient::vertical (ramp.from, plot.getY(), ramp.to, plot.getBottom());
    };
    const auto copyTransform = gr.gridCache.getOpaqueCopyTransform (gr.getLocalBounds());
    const auto fillFrom = [&] (const juce::Path& path, Backdrop& b, const juce::ColourGradient& gradient) {
        if (path.isEmpty())
            return;
        const auto& image = backdrop (b, gradient);
        juce::Graphics::ScopedSaveState state (g);
        // Clips to the fill's path, then draws the whole pre-blended backdrop within that clip.
        g.reduceClipRegion (path);
        g.drawImageTransformed (image, copyTransform);
    };

    if (gr.analyzerTrail && ! gr.trailPath.isEmpty() && ! gr.outputFillPath.isEmpty())
    {
        // The trail never lies below the output level, so the output fill lies inside the trail's area.
        if (trailBandGeneration != gr.outputSpectrumGeneration)
        {
            // Under even-odd winding, the trail's area minus the output fill inside it leaves only
            // the band between the two curves. It is rebuilt only when the output generation
            // changes.
            trailBand = gr.trailPath;
            trailBand.addPath (gr.outputFillPath);
            trailBand.setUsingNonZeroWinding (false);
            trailBandGeneration = gr.outputSpectrumGeneration;
        }
        fillFrom (trailBand, trailBackdrop, vertical (trail));
        // The output fill's area gets the blend of both gradients, so the two fills never paint
        // the same pixel.
        fillFrom (gr.outputFillPath, fillBackdrop, layeredGradient (trail, fill, plot));
    }
    else
    {
        if (gr.analyzerTrail)
            fillFrom (gr.trailPath, trailBackdrop, vertical (trail));
        fillFrom (gr.outputFillPath, fillBackdrop, vertical (fill));
    }
    if (gr.analyzerPreOverlay)
        stroke (g, inputOutline, gr.inputSpectrumPath, gr.inputSpectrumGeneration, theme.accent2.withAlpha (0.9f * op), 1.35f,
                juce::PathStrokeType::curved);
    stroke (g, outputOutline, gr.outputSpectrumPath, gr.outputSpectrumGeneration, theme.accent.withAlpha (0.85f * op), 1.4f,
            juce::PathStrokeType::curved);
    if (gr.analyzerPeakHold)
        stroke (g, peakOutline, gr.peakPath, gr.outputSpectrumGeneration, theme.accent.withAlpha (0.55f * op), 1.0f,
                juce::PathStrokeType::mitered);
}

void SpectrumLayer::stroke (juce::Graphics& g, Outline& outline, const juce::Path& path, int generation, juce::Colour colour,
                            float thickness, juce::PathStrokeType::JointStyle joint)
{
    if (path.isEmpty())
        return;
    // What the software renderer's own stroke does: the outline at the pixel scale's accuracy, then filled.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Reused until the path's generation or the pixel scale changes.
    if (outline.generation != generation || ! juce::approximatelyEqual (outline.scale, scale))
    {
        outline.path.clear();
        // Butt ends, with the scale passed as extra accuracy, so the outline is fine enough for
        // physical pixels.
        juce::PathStrokeType (thickness, joint, juce::PathStrokeType::butt).createStrokedPath (outline.path, path, {}, scale);
        outline.generation = generation;
        outline.scale = scale;
    }
    g.setColour (colour);
    g.fillPath (outline.path);
}

} // namespace vantrel
