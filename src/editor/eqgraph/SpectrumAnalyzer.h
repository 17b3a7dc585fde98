#pragma once

#include "engine/SpectrumFifo.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <complex>
#include <functional>
#include <vector>

namespace vantrel
{

// Turns the mono stream of a SpectrumFifo into per-bin levels (smoothed, trail, peak hold) and
// into display paths. Message thread only; nothing is allocated per frame.
class SpectrumAnalyzer
{
public:
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;  // 4096 points
    static constexpr int numBins = fftSize / 2;
    static constexpr int hopSize = 1024;           // one frame per this many new samples
    static constexpr float floorDb = -90.0f;

    using Levels = std::array<float, numBins>;

    SpectrumAnalyzer();

    // Drains up to one FIFO's worth of samples; true when at least one frame was analysed.
    bool pull (SpectrumFifo& fifo) noexcept;
    // Whether the frames of the last pull moved any level: in steady silence they move none, and
    // the display would not change.
    bool lastPullMovedLevels() const noexcept { return levelsMoved; }

    // Ignores a rate that is unchanged, not positive or not finite.
    void setSampleRate (double newRate) noexcept;
    void setSpeed (int newSpeed) noexcept;
    void resetPeakHold() noexcept;
    // Forgets every sample and level, as if just made; the rate and speed stay.
    void reset() noexcept;

    // Resamples one of the level arrays onto area (component coordinates): -90 dB on its bottom
    // edge, 0 dB on its top, tilted +3 dB per octave about 1 kHz.
    void buildPath (const Levels& levels, juce::Path& path, juce::Rectangle<float> area,
                    const std::function<float (float)>& xToFreq, bool closed);

    // The same in two steps, for several paths over one plot: the axis is sampled once per area,
    // then each path reads the tables it left.
    void setDisplayArea (juce::Rectangle<float> area, const std::function<float (float)>& xToFreq);
    juce::Rectangle<float> getDisplayArea() const noexcept { return displayArea; }
    void buildPath (const Levels& levels, juce::Path& path, bool closed);

    const Levels& getSmoothedDb() const noexcept { return smoothedDb; }
    const Levels& getTrailDb() const noexcept { return trailDb; }
    const Levels& getPeakDb() const noexcept { return peakDb; }

    double getSampleRate() const noexcept { return sampleRate; }
    int getSpeed() const noexcept { return speed; }
    float getAttackCoeff() const noexcept { return attackCoeff; }
    float getReleaseCoeff() const noexcept { return releaseCoeff; }
    float getTrailFallDb() const noexcept { return trailFallDb; }
    float getPeakFallDb() const noexcept { return peakFallDb; }
    int getHoldFrames() const noexcept { return holdFrames; }

private:
    // The real 4096-point transform as a complex 2048-point one of the sample pairs, untangled
    // with one twiddle per bin: half the work of transforming 4096 complex points.
    juce::dsp::FFT halfFft { fftOrder - 1 };
    std::array<std::complex<float>, numBins> twiddles {};
    juce::dsp::WindowingFunction<float> window { static_cast<size_t> (fftSize),
                                                 juce::dsp::WindowingFunction<float>::hann, true };
    std::array<float, fftSize> ring {};
    std::array<float, 2 * fftSize> fftData {};
    Levels smoothedDb {}, trailDb {}, peakDb {};
    std::array<int, numBins> peakAge {};
    std::vector<float> display;

    // One display point's span of the axis, and the bins it reads at the rate binsForHz was made for.
    struct Column
    {
        float f0 = 0.0f, f1 = 0.0f;
        float tiltDb = 0.0f;
        int lo = 1, hi = 1;
        float t = 0.0f;
    };
    std::vector<Column> columns;
    juce::Rectangle<float> displayArea;
    float binsForHz = 0.0f;
    int firstAveragedBin = numBins;
    std::array<float, numBins> power {};
    int writeIndex = 0;
    int samplesSinceFrame = 0;
    double sampleRate = 48000.0;
    int speed = 1;
    float attackCoeff = 0.0f, releaseCoeff = 0.0f, trailFallDb = 0.0f, peakFallDb = 0.0f;
    int holdFrames = 1;
    bool levelsMoved = false;

    bool analyseFrame() noexcept;  // true when a level moved
    void updateCoefficients() noexcept;
    void updateColumnBins() noexcept;
};

} // namespace vantrel
