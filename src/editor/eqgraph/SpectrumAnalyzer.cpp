/*
 * Analyses a mono stream frame by frame. pull writes samples into a circular ring, and after every
 * hopSize new samples analyseFrame windows the newest fftSize of them, transforms them and updates
 * the smoothed, trail and peak levels of each bin. updateCoefficients turns the sample rate and
 * speed into per-frame smoothing and fall constants, so it runs whenever either changes. For
 * drawing, setDisplayArea divides an area into columns. updateColumnBins maps those columns to
 * bins lazily, whenever binsForHz is stale, and buildPath resamples, tilts and smooths a level
 * array into a path.
 */
#include "SpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel
{
namespace
{
// A Hann window normalised to mean 1 turns a bin-centred sine of amplitude A into 2048 * A.
constexpr float magnitudeScale = 1.0f / static_cast<float> (SpectrumAnalyzer::numBins);
constexpr float attackSeconds = 0.06f;
constexpr float trailDbPerSecond = 8.0f;
constexpr float peakDbPerSecond = 18.0f;
constexpr float holdSeconds = 2.0f;

// Speed 0 releases slowest and 2 fastest; any other value takes the middle 0.6 s.
float releaseSeconds (int speed) noexcept
{
    switch (speed)
    {
        case 0: return 1.5f;
        case 2: return 0.25f;
        default: return 0.6f;
    }
}
} // namespace

SpectrumAnalyzer::SpectrumAnalyzer()
{
    smoothedDb.fill (floorDb);
    trailDb.fill (floorDb);
    peakDb.fill (floorDb);
    for (size_t k = 0; k < twiddles.size(); ++k)
        twiddles[k] = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * static_cast<double> (k) / fftSize);
    // The coefficients start at 0, which would leave the smoothed levels frozen at the floor.
    updateCoefficients();
}

bool SpectrumAnalyzer::pull (SpectrumFifo& fifo) noexcept
{
    std::array<float, SpectrumFifo::capacity> popped;
    const int count = fifo.pop (popped.data(), static_cast<int> (popped.size()));

    bool analysed = false;
    // Cleared on each call, so it reports only this pull's frames.
    levelsMoved = false;
    for (int i = 0; i < count; ++i)
    {
        // One bad sample from the host would otherwise blank four frames of every bin.
        const float sample = popped[static_cast<size_t> (i)];
        ring[static_cast<size_t> (writeIndex)] = std::isfinite (sample) ? sample : 0.0f;
        writeIndex = (writeIndex + 1) % fftSize;

        // samplesSinceFrame carries over between pulls, so a frame falls every 1024 samples
        // whatever the pull sizes; a short pull may analyse none.
        if (++samplesSinceFrame >= hopSize)
        {
            samplesSinceFrame = 0;
            if (analyseFrame())
                levelsMoved = true;
            // Set even when no level moved, as in steady silence.
            analysed = true;
        }
    }
    return analysed;
}

void SpectrumAnalyzer::setSampleRate (double newRate) noexcept
{
    if (! std::isfinite (newRate) || newRate <= 0.0 || juce::approximatelyEqual (newRate, sampleRate))
        return;
    sampleRate = newRate;
    updateCoefficients();
}

void SpectrumAnalyzer::setSpeed (int newSpeed) noexcept
{
    if (newSpeed == speed)
        return;
    speed = newSpeed;
    updateCoefficients();
}

void SpectrumAnalyzer::resetPeakHold() noexcept
{
    peakDb.fill (floorDb);
    peakAge.fill (0);
}

void SpectrumAnalyzer::reset() noexcept
{
    ring.fill (0.0f);
    smoothedDb.fill (floorDb);
    trailDb.fill (floorDb);
    resetPeakHold();
    writeIndex = 0;
    samplesSinceFrame = 0;
    levelsMoved = false;
}

void SpectrumAnalyzer::updateCoefficients() noexcept
{
    // At 48 kHz a frame lasts 1024 / 48000, about 21.3 ms. The one-pole form 1 - exp(-T / tau)
    // then gives an attack near 0.30 and, at speed 1, a release near 0.035.
    const float framePeriod = static_cast<float> (hopSize) / static_cast<float> (sampleRate);
    attackCoeff = 1.0f - std::exp (-framePeriod / attackSeconds);
    releaseCoeff = 1.0f - std::exp (-framePeriod / releaseSeconds (speed));
    // Per-second rates become per-frame steps: about 0.17 dB per frame for the trail and 0.38 dB
    // for the peak at 48 kHz.
    trailFallDb = trailDbPerSecond * framePeriod;
    peakFallDb = peakDbPerSecond * framePeriod;

    // A rate beyond any real device must not overflow the frame count.
    const float frames = holdSeconds / framePeriod;
    constexpr float maxFrames = 1.0e9f;
    // 2 s over 21.3 ms gives about 94 frames of hold, and never fewer than 1.
    holdFrames = std::max (1, std::isfinite (frames) && frames < maxFrames ? juce::roundToInt (frames)
                                                                           : static_cast<int> (maxFrames));
}

bool SpectrumAnalyzer::analyseFrame() noexcept
{
    // writeIndex points at the oldest sample, so these two copies lay the ring out oldest first in
    // fftData's first half.
    const auto oldest = ring.begin() + writeIndex;
    auto next = std::copy (oldest, ring.end(), fftData.begin());
    std::copy (ring.begin(), oldest, next);

    window.multiplyWithWindowingTable (fftData.data(), static_cast<size_t> (fftSize));
    // Even samples become the real values, odd ones the imaginary values; the result goes after them.
    auto* pairs = reinterpret_cast<std::complex<float>*> (fftData.data());
    auto* half = pairs + numBins;
    // A 2048-point complex transform of the sample pairs, writing its spectrum into fftData's
    // second half.
    halfFft.perform (pairs, half, false);

    bool moved = false;
    for (size_t k = 0; k < static_cast<size_t> (numBins); ++k)
    {
        const float oldSmoothed = smoothedDb[k], oldTrail = trailDb[k], oldPeak = peakDb[k];
        // Written out: the library's complex product checks every result for not-a-number.
        const auto z = half[k], m = half[(numBins - k) % numBins], w = twiddles[k];
        // E = (Z[k] + conj Z[N-k]) / 2 is the even samples' spectrum and O = (Z[k] - conj Z[N-k])
        // / 2i the odd samples'; the bin is E + W^k O.
        const float evenRe = 0.5f * (z.real() + m.real()), evenIm = 0.5f * (z.imag() - m.imag());
        const float oddRe = 0.5f * (z.imag() + m.imag()), oddIm = -0.5f * (z.real() - m.real());
        const float re = evenRe + w.real() * oddRe - w.imag() * oddIm;
        const float im = evenIm + w.real() * oddIm + w.imag() * oddRe;
        // With this scale a bin-centred sine of amplitude 1 reads 0 dB, and one of amplitude 0.1
        // reads -20 dB.
        const float power = (re * re + im * im) * (magnitudeScale * magnitudeScale);
        // Zero power and anything below -90 dB sit on the floor; nothing rises above 0 dB.
        const float level = power > 0.0f ? juce::jlimit (floorDb, 0.0f, 10.0f * std::log10 (power)) : floorDb;

        float s = smoothedDb[k];
        // A rising level uses the faster attack coefficient, a falling one the release.
        s += (level - s) * (level > s ? attackCoeff : releaseCoeff);
        smoothedDb[k] = s;
        // The trail falls at a fixed rate but never below the smoothed level.
        trailDb[k] = std::max (trailDb[k] - trailFallDb, s);

        // Peak hold follows the raw level, not the smoothed one, and an equal or higher level
        // restarts the hold.
        if (level >= peakDb[k])
        {
            peakDb[k] = level;
            peakAge[k] = 0;
        }
        else
        {
            // Capping the age keeps a long hold from overflowing. Once the age exceeds holdFrames,
            // the peak steps down each frame until it reaches the floor.
            peakAge[k] = std::min (peakAge[k] + 1, std::numeric_limits<int>::max() - 1);
            if (peakAge[k] > holdFrames)
                peakDb[k] = std::max (peakDb[k] - peakFallDb, floorDb);
        }
        // Compared exactly, so any change at all counts as movement.
        moved = moved || oldSmoothed != smoothedDb[k] || oldTrail != trailDb[k] || oldPeak != peakDb[k];
    }
    return moved;
}

void SpectrumAnalyzer::buildPath (const Levels& levels, juce::Path& path, juce::Rectangle<float> area,
                                  const std::function<float (float)>& xToFreq, bool closed)
{
    // This form resets binsForHz on every call, so the column bins are recomputed each time.
    setDisplayArea (area, xToFreq);
    buildPath (levels, path, closed);
}

void SpectrumAnalyzer::setDisplayArea (juce::Rectangle<float> area, const std::function<float (float)>& xToFreq)
{
    // One column per two pixels, and at least 32.
    const int n = std::max (32, static_cast<int> (area.getWidth()) / 2);
    columns.resize (static_cast<size_t> (n));
    display.resize (static_cast<size_t> (n));

    const float step = area.getWidth() / static_cast<float> (n);
    for (int i = 0; i < n; ++i)
    {
        auto& c = columns[static_cast<size_t> (i)];
        const float x0 = area.getX() + static_cast<float> (i) * step;
        c.f0 = xToFreq (x0);
        c.f1 = xToFreq (x0 + step);
        // Tilt is 3 dB per octave of the column's geometric centre from 1 kHz: 0 at 1 kHz, +3 at 2
        // kHz, -6 at 250 Hz. Flooring the product at 1 makes a 0 Hz edge give about -30 dB instead
        // of the log of zero.
        c.tiltDb = 3.0f * std::log2 (std::sqrt (std::max (c.f0 * c.f1, 1.0f)) / 1000.0f);
    }
    displayArea = area;
    // Zero marks the bins stale, so the next buildPath recomputes them.
    binsForHz = 0.0f;
}

void SpectrumAnalyzer::updateColumnBins() noexcept
{
    const float binHz = static_cast<float> (sampleRate) / static_cast<float> (fftSize);
    // Bin 0 (DC) is never drawn; a position that is not a number falls on bin 1.
    const auto clampBin = [] (float bin) { return bin > 1.0f ? std::min (bin, static_cast<float> (numBins - 1)) : 1.0f; };

    firstAveragedBin = numBins;
    for (auto& c : columns)
    {
        // At 48 kHz a bin spans about 11.7 Hz. A column over 100-105 Hz has b0 near 8.53 and lo =
        // hi = 8, so it is interpolated with t near 0.53. One over 100-115 Hz has hi = 9 and
        // averages bins 8 and 9.
        const float b0 = c.f0 / binHz;
        c.lo = static_cast<int> (clampBin (b0));
        c.hi = static_cast<int> (clampBin (c.f1 / binHz));
        c.t = juce::jlimit (0.0f, 1.0f, b0 - static_cast<float> (c.lo));
        if (c.hi > c.lo)
            firstAveragedBin = std::min (firstAveragedBin, c.lo);
    }
    binsForHz = binHz;
}

void SpectrumAnalyzer::buildPath (const Levels& levels, juce::Path& path, bool closed)
{
    path.clear();
    const int n = static_cast<int> (columns.size());
    if (n == 0)
        return;
    // Recomputes when the rate has changed since, or after a new display area.
    if (! juce::exactlyEqual (binsForHz, static_cast<float> (sampleRate) / static_cast<float> (fftSize)))
        updateColumnBins();

    // Each bin's power once, for every span that averages it: exp in single precision stays
    // within a few millionths of a decibel of the double-precision power.
    constexpr float decibelsToNepers = 0.23025850929940457f;  // ln (10) / 10
    for (size_t k = static_cast<size_t> (firstAveragedBin); k < static_cast<size_t> (numBins); ++k)
        power[k] = std::exp (levels[k] * decibelsToNepers);

    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto& c = columns[i];
        float level;
        if (c.hi > c.lo)
        {
            double sum = 0.0;
            for (int k = c.lo; k <= c.hi; ++k)
                sum += static_cast<double> (power[static_cast<size_t> (k)]);
            sum /= static_cast<double> (c.hi - c.lo + 1);
            // Averaged in power, then turned back into dB; the 1e-12 keeps log10 finite.
            level = static_cast<float> (10.0 * std::log10 (sum + 1e-12));
        }
        else
        {
            const float a = levels[static_cast<size_t> (c.lo)];
            const float b = levels[static_cast<size_t> (std::min (c.lo + 1, numBins - 1))];
            // A narrow column interpolates in dB between its bin and the next.
            level = a + (b - a) * c.t;
        }
        // Levels at the floor skip the tilt, so silence lies flat on the bottom edge.
        display[i] = level <= -89.75f ? floorDb : juce::jlimit (floorDb, 0.0f, level + c.tiltDb);
    }

    // Two passes of a 1/4, 1/2, 1/4 kernel that leave the end points as they are; working in
    // place, each point reads its left neighbour's already-smoothed value.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 1; i + 1 < display.size(); ++i)
            display[i] = 0.25f * display[i - 1] + 0.5f * display[i] + 0.25f * display[i + 1];

    const auto area = displayArea;
    const float step = area.getWidth() / static_cast<float> (n);
    path.preallocateSpace (3 * (n + 4));
    const float top = area.getY();
    const float bottom = area.getBottom();
    // floorDb maps to the bottom edge and 0 dB to the top.
    const auto yOf = [&] (float db) { return bottom + (db - floorDb) * (top - bottom) / -floorDb; };
    // Each point sits in the middle of its column.
    const auto xOf = [&] (int i) { return area.getX() + (static_cast<float> (i) + 0.5f) * step; };

    // A closed path starts at the bottom-left corner and drops to the bottom-right after the last
    // point, enclosing the area under the curve for filling.
    if (closed)
        path.startNewSubPath (area.getX(), bottom);
    else
        path.startNewSubPath (xOf (0), yOf (display[0]));

    for (int i = closed ? 0 : 1; i < n; ++i)
        path.lineTo (xOf (i), yOf (display[static_cast<size_t> (i)]));

    if (closed)
    {
        path.lineTo (area.getRight(), bottom);
        path.closeSubPath();
    }
}

} // namespace vantrel
