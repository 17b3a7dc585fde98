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

    JUCE_DECLARE_NON_COPYABLE (SpectrumLayer)
};

} // namespace vantrel
