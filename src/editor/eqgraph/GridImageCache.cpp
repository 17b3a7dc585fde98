/*
 * Keeps the graph's background grid as one image rendered at the display's physical pixel scale,
 * and draws it either whole with blending or as an opaque cut-out of a region. Both draw paths
 * first call update. It re-renders only when the size, scale, gain range or theme panel colour
 * differ from the last render, and it drops the cut-out copy so that copy is rebuilt. The
 * frequency and gain mappings, the unity line position and decorate are used only while rendering,
 * so changing any of them alone does not refresh the image. drawOpaqueArea keeps a second,
 * alpha-free copy of its region and reuses it while the region and the main image stay the same.
 */
#include "GridImageCache.h"

#include "theme/Theme.h"

namespace vantrel
{
namespace
{
constexpr float gridFrequencies[] = { 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f };

juce::String frequencyLabel (float hz)
{
    // Thousands become a whole number of k, so 2000 gives "2k" and 500 gives "500".
    return hz >= 1000.0f ? juce::String (juce::roundToInt (hz / 1000.0f)) + "k" : juce::String (juce::roundToInt (hz));
}

float gainStep (float range) noexcept
{
    // A range of 12 gives steps of 6 and lines at -6, 0 and +6; a range of 9 or less gives steps
    // of 3, and one above 18 gives steps of 10.
    return range <= 9.0f ? 3.0f : (range <= 18.0f ? 6.0f : 10.0f);
}
} // namespace

void GridImageCache::draw (juce::Graphics& g, juce::Rectangle<int> bounds, const Mapping& freqToX, const Mapping& gainToY,
                           int unityY, float newRange, const std::function<void (juce::Graphics&)>& decorate)
{
    // Updating comes before the clip test, so the cache follows the latest size and scale even on
    // a frame that paints nothing here.
    update (g.getInternalContext().getPhysicalPixelScaleFactor(), bounds, freqToX, gainToY, unityY, newRange, decorate);
    if (g.getClipBounds().isEmpty())
        return;
    // The image is in physical pixels, so scaling by 1/scale brings it back to logical size before
    // it is moved to the bounds; at scale 2 an 800-pixel-wide image fills 400 logical pixels.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (bounds.getPosition().toFloat()));
}

void GridImageCache::drawOpaqueArea (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> area,
                                     const Mapping& freqToX, const Mapping& gainToY, int unityY, float newRange,
                                     const std::function<void (juce::Graphics&)>& decorate)
{
    update (g.getInternalContext().getPhysicalPixelScaleFactor(), bounds, freqToX, gainToY, unityY, newRange, decorate);
    // The area is made relative to the bounds, scaled to physical pixels, rounded outward and
    // clipped to the image. For example, area (10, 10, 20, 20) in bounds at the origin with scale
    // 1.5 gives (15, 15, 30, 30).
    const auto physical = ((area - bounds.getPosition()).toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    // The copy is rebuilt when the area changes or when update has cleared it after a re-render.
    if (physical != opaqueCopyArea || ! opaqueCopy.isValid())
    {
        opaqueCopyArea = physical;
        // An RGB image has no alpha channel. Each size is kept at 1 or more because an area
        // outside the image intersects to nothing.
        opaqueCopy = juce::Image (juce::Image::RGB, std::max (1, physical.getWidth()), std::max (1, physical.getHeight()), false);
        juce::Graphics cg (opaqueCopy);
        // Shifting by the area's origin puts that part of the image at the copy's top left.
        cg.drawImageAt (image, -physical.getX(), -physical.getY());
    }
    if (g.getClipBounds().isEmpty())
        return;
    g.drawImageTransformed (opaqueCopy, getOpaqueCopyTransform (bounds));
}

juce::AffineTransform GridImageCache::getOpaqueCopyTransform (juce::Rectangle<int> bounds) const noexcept
{
    // The steps undo the cut-out: back to the area's physical position, down to logical size, then
    // onto the bounds. With the copy at physical (15, 15) and scale 1.5, it lands at (10, 10) from
    // the bounds origin.
    return juce::AffineTransform::translation (opaqueCopyArea.getPosition().toFloat())
        .scaled (1.0f / scale)
        .translated (bounds.getPosition().toFloat());
}

void GridImageCache::update (float newScale, juce::Rectangle<int> bounds, const Mapping& freqToX, const Mapping& gainToY,
                             int unityY, float newRange, const std::function<void (juce::Graphics&)>& decorate)
{
    if (! image.isValid() || bounds.getWidth() != width || bounds.getHeight() != height
        || ! juce::approximatelyEqual (newScale, scale) || ! juce::approximatelyEqual (newRange, range)
        || currentTheme.panel != panelColour)
    {
        width = bounds.getWidth();
        height = bounds.getHeight();
        scale = newScale;
        range = newRange;
        panelColour = currentTheme.panel;
        render (freqToX, gainToY, unityY, decorate);
        // Clearing the copy makes the next drawOpaqueArea rebuild it from the new image.
        opaqueCopy = {};
    }
}

void GridImageCache::render (const Mapping& freqToX, const Mapping& gainToY, int unityY,
                             const std::function<void (juce::Graphics&)>& decorate)
{
    ++renderCount;
    // Rounding can give 0 for tiny bounds, hence the minimum of 1 pixel.
    const int pixelWidth = std::max (1, juce::roundToInt (static_cast<float> (width) * scale));
    const int pixelHeight = std::max (1, juce::roundToInt (static_cast<float> (height) * scale));
    image = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true);

    juce::Graphics g (image);
    // From here on, drawing uses logical coordinates and lands at physical resolution.
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto& theme = currentTheme;
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);

    g.setColour (theme.panel);
    // The panel is inset 1 pixel with 6-pixel corners. The image was cleared transparent, so its
    // edge and corners stay see-through, which is why the opaque path needs its area inside the
    // panel.
    g.fillRoundedRectangle (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f), 6.0f);

    g.setFont (juce::Font (juce::FontOptions (10.0f)));
    for (const float hz : gridFrequencies)
    {
        const int xi = juce::roundToInt (freqToX (hz));
        // Vertical lines run from y 6 to 14 pixels above the bottom, leaving the bottom 13 pixels
        // for labels; the test skips them when the height is 20 or less.
        if (height - 14 > 6)
        {
            g.setColour (theme.outline.withAlpha (0.5f));
            g.fillRect (xi, 6, 1, height - 20);
        }
        g.setColour (theme.textDim.withAlpha (0.7f));
        g.drawText (frequencyLabel (hz), xi - 14, height - 13, 28, 12, juce::Justification::centred, false);
    }

    const float x0 = freqToX (20.0f);
    const float x1 = freqToX (20000.0f);
    // The 0.01 in the loop bound absorbs float error so the last line is kept; with range 9 and
    // step 3 the lines fall at -6, -3, 0, 3 and 6.
    const float step = gainStep (range);
    // The edges themselves (+-range) get no line.
    for (float v = step - range; v <= range - step + 0.01f; v += step)
    {
        const int yi = juce::roundToInt (gainToY (v));
        // When the mapping does not rise from 20 Hz to 20 kHz, only the labels are drawn.
        if (x0 < x1)
        {
            // The 0 dB line gets its own colour and stronger alpha.
            const bool unity = juce::approximatelyEqual (v, 0.0f);
            g.setColour (unity ? theme.accent2.withAlpha (0.55f) : theme.outline.withAlpha (0.4f));
            g.fillRect (juce::Rectangle<float> (x0, static_cast<float> (yi), x1 - x0, 1.0f));
        }
        // Labels are whole decibels with a sign on positives, such as "+6", "0" and "-6".
        const int whole = juce::roundToInt (v);
        g.setColour (theme.textDim.withAlpha (0.7f));
        g.drawText ((whole > 0 ? "+" : "") + juce::String (whole), width - 22, yi - 6, 20, 12,
                    juce::Justification::centredLeft, false);
    }

    if (x0 < x1)
    {
        g.setColour (theme.accent.withAlpha (0.5f));
        // unityY comes from the caller and is used as given, not through gainToY.
        g.fillRect (juce::Rectangle<float> (x0, static_cast<float> (unityY), x1 - x0, 1.0f));
    }

    // decorate draws last, over the grid and into the cached image, so its output is kept until
    // the next re-render.
    if (decorate)
        decorate (g);
}

} // namespace vantrel
