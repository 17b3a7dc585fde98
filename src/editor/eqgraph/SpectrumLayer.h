#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

class EQGraphComponent;

// A layer of the curve editor over the plot, taking no mouse input: the grid under the spectra,
// then the output spectrum (trail, fill, line, peaks) and the optional input spectrum. Opaque, so
// that a frame of new spectra repaints nothing behind it.
class SpectrumLayer : public juce::Component
{
public:
    explicit SpectrumLayer (EQGraphComponent& owner) : graph (owner) { setOpaque (true); }

    void paint (juce::Graphics& g) override;
    int getPaintCount() const noexcept { return paintCount; }

private:
    EQGraphComponent& graph;
    int paintCount = 0;
    // The trail's area outside the output fill (even-odd), rebuilt with the spectra.
    juce::Path trailBand;
    int trailBandGeneration = -1;

    // The grid's opaque copy with one fill's gradient over all of it: where a spectrum's area
    // covers a pixel, copying it from here gives what blending the gradient there would, at the
    // cost of a copy.
    struct Backdrop
    {
        juce::Image image;
        juce::ColourGradient gradient;
        juce::Image source;  // held, so that a new copy of the grid never takes its place unnoticed
    };
    Backdrop trailBackdrop, fillBackdrop;

    const juce::Image& backdrop (Backdrop& b, const juce::ColourGradient& gradient);

    // A line's stroked outline, made once per rebuild of its path and pixel scale: a paint for
    // anything else over the plot fills it again without stroking again.
    struct Outline
    {
        juce::Path path;
        int generation = -1;
        float scale = 0.0f;
    };
    Outline inputOutline, outputOutline, peakOutline;

    static void stroke (juce::Graphics& g, Outline& outline, const juce::Path& path, int generation, juce::Colour colour,
                        float thickness, juce::PathStrokeType::JointStyle joint);

    JUCE_DECLARE_NON_COPYABLE (SpectrumLayer)
};

} // namespace vantrel
