// The analyzer against the physics of a windowed 4096-point transform: sines on a bin, the
// smoothing, trail and peak-hold time constants, and the display path's resampling and tilt.
#include "GraphFixture.h"
#include "editor/eqgraph/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vantrel;
using test::pathPoints;

namespace
{
constexpr double rate = 48000.0;
constexpr int size = SpectrumAnalyzer::fftSize;

// A sine centred on a bin, continuing its phase from the samples already produced.
struct BinSine
{
    int bin;
    float amplitude;
    long produced = 0;

    std::vector<float> next (int count)
    {
        std::vector<float> samples (static_cast<size_t> (count));
        for (auto& s : samples)
            s = amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * bin * static_cast<double> (produced++) / size));
        return samples;
    }
};

void push (SpectrumFifo& fifo, const std::vector<float>& samples)
{
    ASSERT_EQ (fifo.push (samples.data(), samples.data(), static_cast<int> (samples.size())), static_cast<int> (samples.size()));
}

// Feeds whole frames (1024 samples each) and pulls after every one.
int feedFrames (SpectrumAnalyzer& analyzer, SpectrumFifo& fifo, BinSine* sine, int frames)
{
    int analysed = 0;
    for (int f = 0; f < frames; ++f)
    {
        push (fifo, sine != nullptr ? sine->next (SpectrumAnalyzer::hopSize) : std::vector<float> (SpectrumAnalyzer::hopSize, 0.0f));
        analysed += analyzer.pull (fifo) ? 1 : 0;
    }
    return analysed;
}

// The graph's own axis: 20 Hz at the area's left edge to 20 kHz at its right, log-scaled.
std::function<float (float)> logAxis (juce::Rectangle<float> area)
{
    return [area] (float x) { return 20.0f * std::pow (1000.0f, juce::jlimit (0.0f, 1.0f, (x - area.getX()) / area.getWidth())); };
}
} // namespace

TEST (SpectrumAnalyzer, derivesItsTimeConstantsFromTheFramePeriod)
{
    SpectrumAnalyzer analyzer;
    EXPECT_NEAR (analyzer.getAttackCoeff(), 0.29922f, 1e-5f);
    EXPECT_NEAR (analyzer.getReleaseCoeff(), 0.034931f, 1e-6f);
    EXPECT_NEAR (analyzer.getTrailFallDb(), 0.17067f, 1e-5f);
    EXPECT_NEAR (analyzer.getPeakFallDb(), 0.384f, 1e-5f);
    EXPECT_EQ (analyzer.getHoldFrames(), 94);  // 93.75 frames in two seconds

    // Slow and fast release: 1.5 s and 0.25 s time constants over a 21.33 ms frame.
    const float frame = 1024.0f / 48000.0f;
    analyzer.setSpeed (0);
    EXPECT_NEAR (analyzer.getReleaseCoeff(), 1.0f - std::exp (-frame / 1.5f), 1e-6f);
    analyzer.setSpeed (2);
    EXPECT_NEAR (analyzer.getReleaseCoeff(), 1.0f - std::exp (-frame / 0.25f), 1e-6f);

    analyzer.setSpeed (1);
    analyzer.setSampleRate (96000.0);
    EXPECT_EQ (analyzer.getHoldFrames(), 188);  // 187.5 rounds to the even neighbour
    analyzer.setSampleRate (100.0);
    EXPECT_EQ (analyzer.getHoldFrames(), 1);
}

TEST (SpectrumAnalyzer, ignoresSampleRatesThatAreNotUsable)
{
    SpectrumAnalyzer analyzer;
    for (double bad : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 48000.0 })
    {
        analyzer.setSampleRate (bad);
        EXPECT_EQ (analyzer.getSampleRate(), 48000.0) << bad;
        EXPECT_EQ (analyzer.getHoldFrames(), 94) << bad;
        EXPECT_NEAR (analyzer.getReleaseCoeff(), 0.034931f, 1e-6f) << bad;
    }

    // A rate no device runs at still leaves finite coefficients and a hold that cannot overflow.
    analyzer.setSampleRate (1.0e300);
    EXPECT_GE (analyzer.getHoldFrames(), 1);
    EXPECT_TRUE (std::isfinite (analyzer.getAttackCoeff()) && std::isfinite (analyzer.getPeakFallDb()));
}

TEST (SpectrumAnalyzer, analysesOneFramePerHopOfSamplesAcrossPulls)
{
    SpectrumAnalyzer analyzer;
    SpectrumFifo fifo;
    BinSine sine { 100, 1.0f };

    push (fifo, sine.next (1023));
    EXPECT_FALSE (analyzer.pull (fifo));
    EXPECT_EQ (analyzer.getSmoothedDb()[100], -90.0f);
    push (fifo, sine.next (1));
    EXPECT_TRUE (analyzer.pull (fifo));
    EXPECT_FALSE (analyzer.pull (fifo));  // an empty FIFO changes nothing

    // Once the ring holds nothing but the sine, every frame sees the same level L, and each
    // frame moves the smoothed level by the attack coefficient towards it.
    feedFrames (analyzer, fifo, &sine, 3);
    const float level = analyzer.getPeakDb()[100];
    const float before = analyzer.getSmoothedDb()[100];
    ASSERT_LT (before, level - 10.0f);

    // 8192 samples in two pulls (the FIFO holds 8191 at most) are exactly eight frames.
    push (fifo, sine.next (1));
    EXPECT_FALSE (analyzer.pull (fifo));
    push (fifo, sine.next (8191));
    EXPECT_TRUE (analyzer.pull (fifo));
    const float expected = level + (before - level) * std::pow (1.0f - analyzer.getAttackCoeff(), 8.0f);
    EXPECT_NEAR (analyzer.getSmoothedDb()[100], expected, 0.02f);
}

TEST (SpectrumAnalyzer, readsASineOnABinAtItsLevel)
{
    struct Case
    {
        float amplitude;
        float expectedDb;
    };
    for (const auto& c : { Case { 1.0f, 0.0f }, Case { 0.1f, -20.0f }, Case { 4.0f, 0.0f } })
    {
        SCOPED_TRACE (c.amplitude);
        SpectrumAnalyzer analyzer;
        SpectrumFifo fifo;
        BinSine sine { 100, c.amplitude };
        feedFrames (analyzer, fifo, &sine, 4);  // the ring is now all sine

        // The peak hold of a fresh hold is the level of the one frame that follows.
        analyzer.resetPeakHold();
        feedFrames (analyzer, fifo, &sine, 1);
        const float trueDb = 20.0f * std::log10 (c.amplitude);
        EXPECT_NEAR (analyzer.getPeakDb()[100], c.expectedDb, 0.05f);
        EXPECT_LT (analyzer.getPeakDb()[300], std::max (trueDb - 80.0f, -89.0f));
        EXPECT_LT (analyzer.getPeakDb()[20], std::max (trueDb - 80.0f, -89.0f));
    }
}

TEST (SpectrumAnalyzer, silenceKeepsEveryCurveAtTheFloor)
{
    SpectrumAnalyzer analyzer;
    SpectrumFifo fifo;
    EXPECT_EQ (feedFrames (analyzer, fifo, nullptr, 10), 10);
    for (const auto* levels : { &analyzer.getSmoothedDb(), &analyzer.getTrailDb(), &analyzer.getPeakDb() })
        for (float v : *levels)
            ASSERT_EQ (v, -90.0f);
}

TEST (SpectrumAnalyzer, trailAndPeakFallAtTheirRatesAfterTheInputStops)
{
    SpectrumAnalyzer analyzer;
    SpectrumFifo fifo;
    BinSine sine { 100, 1.0f };
    feedFrames (analyzer, fifo, &sine, 40);  // smoothed level has settled at 0 dB
    const float heldPeak = analyzer.getPeakDb()[100];
    ASSERT_NEAR (heldPeak, 0.0f, 0.05f);
    ASSERT_NEAR (analyzer.getSmoothedDb()[100], 0.0f, 0.05f);

    // Four frames flush the ring; from then on the bin's level is the floor.
    feedFrames (analyzer, fifo, nullptr, 4);
    const float release = analyzer.getReleaseCoeff();
    const float trailFall = analyzer.getTrailFallDb();

    float smoothed = analyzer.getSmoothedDb()[100];
    float trail = analyzer.getTrailDb()[100];
    for (int frame = 5; frame <= 94; ++frame)
    {
        feedFrames (analyzer, fifo, nullptr, 1);
        smoothed += (-90.0f - smoothed) * release;
        trail = std::max (trail - trailFall, smoothed);
        ASSERT_NEAR (analyzer.getSmoothedDb()[100], smoothed, 0.01f) << frame;
        ASSERT_NEAR (analyzer.getTrailDb()[100], trail, 0.01f) << frame;
        ASSERT_GE (analyzer.getTrailDb()[100], analyzer.getSmoothedDb()[100]);
        ASSERT_EQ (analyzer.getPeakDb()[100], heldPeak) << "the peak holds for 94 frames after its last rise: " << frame;
    }
    // The trail fell 8 dB per second, slower than the smoothed level's release.
    EXPECT_GT (analyzer.getTrailDb()[100], analyzer.getSmoothedDb()[100] + 1.0f);

    feedFrames (analyzer, fifo, nullptr, 1);
    EXPECT_NEAR (analyzer.getPeakDb()[100], heldPeak - 0.384f, 1e-4f);
    feedFrames (analyzer, fifo, nullptr, 1);
    EXPECT_NEAR (analyzer.getPeakDb()[100], heldPeak - 2.0f * 0.384f, 1e-4f);

    feedFrames (analyzer, fifo, nullptr, 300);  // 18 dB per second reaches the floor and stops there
    EXPECT_EQ (analyzer.getPeakDb()[100], -90.0f);

    analyzer.resetPeakHold();
    feedFrames (analyzer, fifo, &sine, 4);
    analyzer.resetPeakHold();
    EXPECT_EQ (analyzer.getPeakDb()[100], -90.0f);
}

TEST (SpectrumAnalyzer, nonFiniteInputSamplesNeverReachTheLevels)
{
    SpectrumAnalyzer analyzer;
    SpectrumFifo fifo;
    BinSine sine { 100, 1.0f };
    feedFrames (analyzer, fifo, &sine, 4);
    std::vector<float> bad (1024, std::numeric_limits<float>::quiet_NaN());
    bad[3] = std::numeric_limits<float>::infinity();
    push (fifo, bad);
    analyzer.pull (fifo);
    feedFrames (analyzer, fifo, &sine, 2);
    for (const auto* levels : { &analyzer.getSmoothedDb(), &analyzer.getTrailDb(), &analyzer.getPeakDb() })
        for (float v : *levels)
            ASSERT_TRUE (v >= -90.0f && v <= 0.0f) << v;
}

TEST (SpectrumAnalyzer, buildPathGivesOnePointPerTwoPixelsAndAtLeast32)
{
    SpectrumAnalyzer analyzer;
    struct Case
    {
        float width;
        size_t points;
    };
    for (const auto& c : { Case { 50.0f, 32 }, Case { 300.0f, 150 }, Case { 851.9f, 425 }, Case { 0.0f, 32 } })
    {
        const juce::Rectangle<float> area (58.0f, 28.0f, c.width, 155.0f);
        juce::Path open, closed;
        analyzer.buildPath (analyzer.getSmoothedDb(), open, area, logAxis (area), false);
        int closes = 0;
        EXPECT_EQ (pathPoints (open, &closes).size(), c.points) << c.width;
        EXPECT_EQ (closes, 0);

        analyzer.buildPath (analyzer.getSmoothedDb(), closed, area, logAxis (area), true);
        const auto points = pathPoints (closed, &closes);
        ASSERT_EQ (points.size(), c.points + 2) << c.width;
        EXPECT_EQ (closes, 1);
        EXPECT_EQ (points.front(), juce::Point<float> (area.getX(), area.getBottom()));
        EXPECT_EQ (points.back(), juce::Point<float> (area.getRight(), area.getBottom()));
    }
}

TEST (SpectrumAnalyzer, buildPathTiltsThreeDecibelsPerOctaveAboutOneKilohertz)
{
    SpectrumAnalyzer analyzer;
    const juce::Rectangle<float> area (58.0f, 28.0f, 826.0f, 180.0f);
    const auto xToFreq = logAxis (area);
    const auto dbAt = [&] (float y) { return -90.0f + (area.getBottom() - y) * 90.0f / area.getHeight(); };

    SpectrumAnalyzer::Levels flat;
    flat.fill (-40.0f);
    juce::Path path;
    analyzer.buildPath (flat, path, area, xToFreq, false);
    const auto points = pathPoints (path);
    ASSERT_EQ (points.size(), 413u);

    // A flat spectrum reads -40 dB at 1 kHz, +3 dB an octave up and -3 dB an octave down.
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const float centreHz = xToFreq (points[i].x);
        const float expected = juce::jlimit (-90.0f, 0.0f, -40.0f + 3.0f * std::log2 (centreHz / 1000.0f));
        ASSERT_NEAR (dbAt (points[i].y), expected, 0.05f) << centreHz;
    }

    // A level at the floor's edge is drawn on the floor without the tilt; just above it the tilt
    // applies (the power average adds 1e-12, so -89.75 itself resamples a hair above the edge).
    SpectrumAnalyzer::Levels nearFloor;
    nearFloor.fill (-89.8f);
    analyzer.buildPath (nearFloor, path, area, xToFreq, false);
    for (const auto& p : pathPoints (path))
        ASSERT_EQ (p.y, area.getBottom());
    nearFloor.fill (-89.7f);
    analyzer.buildPath (nearFloor, path, area, xToFreq, false);
    EXPECT_LT (pathPoints (path).back().y, area.getBottom() - 10.0f);  // about +14 dB of tilt near 20 kHz
}

TEST (SpectrumAnalyzer, buildPathDilutesOneStrongBinOverAWideSpan)
{
    // Above a few kHz a two-pixel span covers many bins: their mean power, not the strongest.
    SpectrumAnalyzer analyzer;
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 90.0f);
    SpectrumAnalyzer::Levels levels;
    levels.fill (-90.0f);
    levels[1500] = 0.0f;  // 17.6 kHz
    juce::Path path;
    analyzer.buildPath (levels, path, area, logAxis (area), false);
    float highest = -90.0f;
    for (const auto& p : pathPoints (path))
        highest = std::max (highest, -90.0f + (area.getBottom() - p.y));
    EXPECT_LT (highest, -10.0f);
    EXPECT_GT (highest, -60.0f);
}

TEST (SpectrumAnalyzer, aFrameOfSteadySilenceMovesNoLevel)
{
    SpectrumAnalyzer analyzer;
    SpectrumFifo fifo;
    BinSine sine { 200, 0.5f };
    feedFrames (analyzer, fifo, &sine, 8);
    EXPECT_TRUE (analyzer.lastPullMovedLevels());

    // The curves fall for a while after the input stops, then rest at the floor.
    int falling = 0;
    while (feedFrames (analyzer, fifo, nullptr, 1) == 1 && analyzer.lastPullMovedLevels())
        ASSERT_LT (++falling, 20000);
    EXPECT_GT (falling, 10);
    for (const auto* levels : { &analyzer.getSmoothedDb(), &analyzer.getTrailDb(), &analyzer.getPeakDb() })
        EXPECT_LT ((*levels)[200], -80.0f);
    EXPECT_EQ (feedFrames (analyzer, fifo, nullptr, 5), 5);  // still analysed, still nothing moved
    EXPECT_FALSE (analyzer.lastPullMovedLevels());

    feedFrames (analyzer, fifo, &sine, 1);
    EXPECT_TRUE (analyzer.lastPullMovedLevels());
}

namespace
{
// The resampling done the plain way: every bin's power from pow in double precision, the axis
// asked at both ends of every span.
std::vector<float> referenceDisplay (const SpectrumAnalyzer::Levels& levels, juce::Rectangle<float> area,
                                     const std::function<float (float)>& xToFreq, double sampleRate)
{
    const int n = std::max (32, static_cast<int> (area.getWidth()) / 2);
    const float step = area.getWidth() / static_cast<float> (n);
    const float binHz = static_cast<float> (sampleRate) / 4096.0f;
    const auto clampBin = [] (float b) { return juce::jlimit (1.0f, 2047.0f, b); };
    std::vector<float> display (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
    {
        const float x0 = area.getX() + static_cast<float> (i) * step;
        const float f0 = xToFreq (x0), f1 = xToFreq (x0 + step);
        const int lo = static_cast<int> (clampBin (f0 / binHz)), hi = static_cast<int> (clampBin (f1 / binHz));
        float level;
        if (hi > lo)
        {
            double p = 0.0;
            for (int k = lo; k <= hi; ++k)
                p += std::pow (10.0, levels[static_cast<size_t> (k)] / 10.0);
            level = static_cast<float> (10.0 * std::log10 (p / (hi - lo + 1) + 1e-12));
        }
        else
        {
            const float t = juce::jlimit (0.0f, 1.0f, f0 / binHz - static_cast<float> (lo));
            level = levels[static_cast<size_t> (lo)] + (levels[static_cast<size_t> (std::min (lo + 1, 2047))] - levels[static_cast<size_t> (lo)]) * t;
        }
        display[static_cast<size_t> (i)] =
            level <= -89.75f ? -90.0f : juce::jlimit (-90.0f, 0.0f, level + 3.0f * std::log2 (std::sqrt (std::max (f0 * f1, 1.0f)) / 1000.0f));
    }
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 1; i + 1 < display.size(); ++i)
            display[i] = 0.25f * display[i - 1] + 0.5f * display[i] + 0.25f * display[i + 1];
    return display;
}
} // namespace

TEST (SpectrumAnalyzer, tabledResamplingMatchesThePlainComputation)
{
    // Levels between -80 and -5 dB with bin-to-bin jumps, as noise and tones give them.
    juce::Random random (7);
    SpectrumAnalyzer::Levels rough, tones;
    for (auto& l : rough)
        l = -80.0f + 75.0f * random.nextFloat();
    tones.fill (-70.0f);
    for (size_t k : { 3u, 40u, 41u, 300u, 1200u, 2000u })
        tones[k] = -6.0f;

    struct Case
    {
        double rate;
        float width;
    };
    // One analyzer keeps its tables across areas and rates, as the graph's do.
    SpectrumAnalyzer analyzer;
    for (const auto& c : { Case { 48000.0, 826.0f }, Case { 44100.0, 826.0f }, Case { 96000.0, 826.0f }, Case { 96000.0, 300.0f },
                           Case { 192000.0, 1651.0f }, Case { 22050.0, 50.0f } })
    {
        // 90 px high: one pixel per decibel.
        const juce::Rectangle<float> area (58.0f, 20.0f, c.width, 90.0f);
        const auto xToFreq = logAxis (area);
        analyzer.setSampleRate (c.rate);
        if (analyzer.getDisplayArea() != area)
            analyzer.setDisplayArea (area, xToFreq);
        for (const auto* levels : { &rough, &tones })
        {
            juce::Path path;
            analyzer.buildPath (*levels, path, false);
            const auto points = pathPoints (path);
            const auto expected = referenceDisplay (*levels, area, xToFreq, c.rate);
            ASSERT_EQ (points.size(), expected.size()) << c.rate << " Hz, " << c.width << " px";
            for (size_t i = 0; i < points.size(); ++i)
                ASSERT_NEAR (area.getBottom() - points[i].y, expected[i] + 90.0f, 1e-3f)
                    << "point " << i << " at " << c.rate << " Hz, " << c.width << " px";
        }
    }
}

// The frame's levels against the plain full-size transform of the same windowed 4096 samples.
TEST (SpectrumAnalyzer, frameLevelsMatchThePlainFullSizeTransform)
{
    struct Case
    {
        const char* what;
        std::function<float (int)> sample;
    };
    juce::Random random (11);
    std::vector<float> noise (SpectrumAnalyzer::hopSize);
    for (auto& s : noise)
        s = random.nextFloat() - 0.5f;
    const Case cases[] = {
        { "noise", [&] (int i) { return noise[static_cast<size_t> (i)]; } },
        { "sine between bins", [] (int i) { return 0.7f * std::sin (0.0917f * static_cast<float> (i)); } },
        { "two sines near the top", [] (int i) { return 0.3f * std::sin (3.0f * i) + 0.2f * std::sin (3.1f * i); } },
        { "loud low sine", [] (int i) { return 4.0f * std::sin (0.004f * static_cast<float> (i)); } },
        { "quiet impulse", [] (int i) { return i == 500 ? 1.0e-3f : 0.0f; } },
    };
    for (const auto& c : cases)
    {
        std::vector<float> block (SpectrumAnalyzer::hopSize);
        for (int i = 0; i < SpectrumAnalyzer::hopSize; ++i)
            block[static_cast<size_t> (i)] = c.sample (i);

        // One frame from fresh: 3072 zeros, then the block; the held peak is that frame's level.
        SpectrumAnalyzer analyzer;
        SpectrumFifo fifo;
        push (fifo, block);
        ASSERT_TRUE (analyzer.pull (fifo));

        std::vector<float> data (2 * size, 0.0f);
        std::copy (block.begin(), block.end(), data.begin() + (size - SpectrumAnalyzer::hopSize));
        juce::dsp::WindowingFunction<float> (static_cast<size_t> (size), juce::dsp::WindowingFunction<float>::hann, true)
            .multiplyWithWindowingTable (data.data(), static_cast<size_t> (size));
        juce::dsp::FFT (12).performFrequencyOnlyForwardTransform (data.data(), false);
        for (size_t k = 0; k < static_cast<size_t> (SpectrumAnalyzer::numBins); ++k)
        {
            const float m = data[k] / 2048.0f;
            const float expected = m > 0.0f ? juce::jlimit (-90.0f, 0.0f, 20.0f * std::log10 (m)) : -90.0f;
            // Both transforms round in single precision: far below the loudest bin that rounding shows.
            ASSERT_NEAR (analyzer.getPeakDb()[k], expected, expected > -70.0f ? 1e-3f : 0.5f) << c.what << ", bin " << k;
        }
    }
}
