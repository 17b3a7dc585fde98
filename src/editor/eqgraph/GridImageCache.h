#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace vantrel
{

// The graph's static background (panel, frequency and gain grid, labels, the 100 % decay line),
// rendered at physical resolution and re-rendered only when size, scale, range or theme change.
class GridImageCache
{
public:
    using Mapping = std::function<float (float)>;

    // decorate, when given, draws more of what stays put over the grid, into the same image.
    void draw (juce::Graphics& g, juce::Rectangle<int> bounds, const Mapping& freqToX, const Mapping& gainToY,
               int unityY, float range, const std::function<void (juce::Graphics&)>& decorate = {});

    // The same, but only `area` of the bounds, which must lie inside the panel where every pixel is
    // opaque: copied, which costs less than blending the whole image.
    void drawOpaqueArea (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> area, const Mapping& freqToX,
                         const Mapping& gainToY, int unityY, float range,
                         const std::function<void (juce::Graphics&)>& decorate = {});

    // The copy drawOpaqueArea made (invalid before its first call), and what takes its pixels to
    // the coordinates of the given bounds: another picture of that area drawn with the same
    // transform lands on the same pixels.
    const juce::Image& getOpaqueCopy() const noexcept { return opaqueCopy; }
    juce::AffineTransform getOpaqueCopyTransform (juce::Rectangle<int> bounds) const noexcept;

    // How many times the image has been rendered.
    int getRenderCount() const noexcept { return renderCount; }
    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Image image;
    juce::Image opaqueCopy;  // a part of the image without alpha, at physical resolution
    juce::Rectangle<int> opaqueCopyArea;  // in physical pixels of the image
    int width = 0, height = 0;
    float scale = 1.0f;
    float range = 0.0f;
    juce::Colour panelColour;
    int renderCount = 0;

    void update (float newScale, juce::Rectangle<int> bounds, const Mapping& freqToX, const Mapping& gainToY, int unityY,
                 float newRange, const std::function<void (juce::Graphics&)>& decorate);
    void render (const Mapping& freqToX, const Mapping& gainToY, int unityY,
                 const std::function<void (juce::Graphics&)>& decorate);
};

} // namespace vantrel
