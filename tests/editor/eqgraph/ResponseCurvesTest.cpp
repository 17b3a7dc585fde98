// The output-EQ and decay-tone curves the graph draws from the real band parameters, checked
// against the filters' physics and the decay-multiplier arithmetic.
#include "GraphFixture.h"
#include "editor/eqgraph/ResponseCurves.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using test::GraphFixture;
using test::pathPoints;

namespace
{
// The multiplier a point of a decay curve stands for, from the graph's own axis.
float multAt (const EQGraphComponent& graph, float y)
{
    return graph.yToMult (y);
}

// The point of a curve nearest to a frequency.
juce::Point<float> pointAt (const EQGraphComponent& graph, const juce::Path& path, float hz)
{
    const float x = graph.freqToX (hz);
    juce::Point<float> best;
    float bestDistance = 1.0e9f;
    for (const auto& p : pathPoints (path))
        if (std::abs (p.x - x) < bestDistance)
        {
            bestDistance = std::abs (p.x - x);
            best = p;
        }
    return best;
}
} // namespace

TEST (ResponseCurves, allBandsOffWithNeutralCutsGiveAFlatSumAndNoBandCurves)
{
    GraphFixture f;
    f.set ("highCut", 16000.0f);
    f.setEqBand (3, { 1000.0f, 12.0f, 1.0f, 0 });
    f.set ("eq4On", 0.0f);  // switched off again, its gain still set
    f.paint();

    const auto sum = pathPoints (f.graph->getEqSumPath());
    ASSERT_FALSE (sum.empty());
    for (const auto& p : sum)
        ASSERT_NEAR (p.y, f.graph->gainToY (0.0f), 1e-3f);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE (f.graph->getEqBandPath (i).isEmpty()) << i;
}

TEST (ResponseCurves, theHighCutAtItsDefaultBendsTheSumAtTheTopEnd)
{
    // One pole at 12 kHz against the neutral one at 16 kHz, at 20 kHz:
    // 20 log10 (sqrt (1 + (20/16)^2) / sqrt (1 + (20/12)^2)) = -1.6857 dB.
    GraphFixture f;
    f.paint();
    const auto sum = pathPoints (f.graph->getEqSumPath());
    EXPECT_NEAR (test::gainAt (*f.graph, sum.back().y), -1.6857f, 0.005f);
    EXPECT_NEAR (test::gainAt (*f.graph, sum.front().y), 0.0f, 0.01f);

    // A low cut at 200 Hz: a single pole, -3 dB at its corner (relative to the 20 Hz pole there).
    f.set ("lowCut", 200.0f);
    f.set ("highCut", 16000.0f);
    f.paint();
    const float atCorner = test::gainAt (*f.graph, pointAt (*f.graph, f.graph->getEqSumPath(), 200.0f).y);
    EXPECT_NEAR (atCorner, -3.0f, 0.15f);
}

TEST (ResponseCurves, aBellShowsItsGainAtItsCentreAndDisabledBandsContributeNothing)
{
    GraphFixture f;
    f.set ("highCut", 16000.0f);
    f.setEqBand (0, { 1000.0f, 6.0f, 1.0f, 0 });
    f.setEqBand (1, { 4000.0f, -9.0f, 2.0f, 0, 0, true });  // bypassed
    f.setEqBand (2, { 250.0f, 12.0f, 1.0f, 0 });
    f.set ("eq3On", 0.0f);                                  // off
    f.paint();

    auto& graph = *f.graph;
    EXPECT_NEAR (test::gainAt (graph, pointAt (graph, graph.getEqBandPath (0), 1000.0f).y), 6.0f, 0.05f);
    EXPECT_NEAR (test::gainAt (graph, pointAt (graph, graph.getEqSumPath(), 1000.0f).y), 6.0f, 0.05f);
    EXPECT_NEAR (test::gainAt (graph, pointAt (graph, graph.getEqSumPath(), 4000.0f).y),
                 test::gainAt (graph, pointAt (graph, graph.getEqBandPath (0), 4000.0f).y), 0.05f);
    EXPECT_TRUE (graph.getEqBandPath (1).isEmpty());
    EXPECT_TRUE (graph.getEqBandPath (2).isEmpty());

    // The band's channel does not change its curve.
    const auto stereo = pathPoints (graph.getEqBandPath (0));
    f.set ("eq1Chan", 2.0f);
    f.paint();
    EXPECT_EQ (pathPoints (graph.getEqBandPath (0)), stereo);
}

TEST (ResponseCurves, curvesAreDesignedAtFortyEightKilohertzWhateverTheHostRuns)
{
    GraphFixture f;
    f.processor.prepareToPlay (96000.0, 512);
    f.processor.getOutputSpectrum().sampleRate.store (96000.0);
    f.graph->timerCallback();
    f.setEqBand (0, { 16000.0f, 12.0f, 2.0f, 0 });
    f.paint();

    // Near the 24 kHz Nyquist of a 48 kHz design the bell is squeezed; at 96 kHz it would not be.
    EQBandSettings band;
    band.frequencyHz = 16000.0f;
    band.gainDb = 12.0f;
    band.q = 2.0f;
    const auto hz = f.graph->xToFreq (pathPoints (f.graph->getEqBandPath (0)).back().x);
    const float at48k = 20.0f * std::log10 (biquadMagnitude (designBiquad (band, 48000.0f), hz, 48000.0));
    const float at96k = 20.0f * std::log10 (biquadMagnitude (designBiquad (band, 96000.0f), hz, 96000.0));
    ASSERT_GT (std::abs (at48k - at96k), 1.0f);
    EXPECT_NEAR (test::gainAt (*f.graph, pathPoints (f.graph->getEqBandPath (0)).back().y), at48k, 0.02f);
}

TEST (ResponseCurves, pointCountsFollowThePlotWidth)
{
    struct Case
    {
        int componentWidth;
        size_t bandPoints, sumPoints;
    };
    // Plot width = component width - 86.
    for (const auto& c : { Case { 136, 65, 129 }, Case { 586, 501, 1001 } })
    {
        GraphFixture f;
        f.graph->setSize (c.componentWidth, 209);
        f.setEqBand (0, { 1000.0f, 3.0f, 1.0f, 0 });
        f.setDecayBand (0, { 1000.0f, 50.0f, 1.0f, 0 });
        f.paint();
        EXPECT_EQ (pathPoints (f.graph->getEqBandPath (0)).size(), c.bandPoints);
        EXPECT_EQ (pathPoints (f.graph->getEqSumPath()).size(), c.sumPoints);
        EXPECT_EQ (pathPoints (f.graph->getDecayBandPath (0)).size(), c.bandPoints);
        EXPECT_EQ (pathPoints (f.graph->getDecaySumPath()).size(), c.bandPoints);
    }
}

TEST (ResponseCurves, decayBandsShowTheirMultiplierWhereTheyActFully)
{
    struct Case
    {
        const char* what;
        test::DecayBand band;
        float atCentre;
    };
    // A bell's +6 dB design gain is its full effect: multiplier exactly the band's value there.
    // A notch at full depth shortens the decay to 1/8.
    for (const auto& c : { Case { "50 % bell", { 1000.0f, 50.0f, 1.0f, 0 }, 0.5f },
                           Case { "150 % bell", { 2000.0f, 150.0f, 2.0f, 0 }, 1.5f },
                           Case { "notch", { 1000.0f, 100.0f, 1.0f, 3 }, 0.125f } })
    {
        SCOPED_TRACE (c.what);
        GraphFixture f;
        f.setDecayBand (0, c.band);
        f.paint();
        auto& graph = *f.graph;
        EXPECT_NEAR (multAt (graph, pointAt (graph, graph.getDecayBandPath (0), c.band.hz).y), c.atCentre, 0.01f);
        EXPECT_NEAR (multAt (graph, pointAt (graph, graph.getDecaySumPath(), c.band.hz).y), c.atCentre, 0.01f);
        EXPECT_NEAR (graph.decayMultiplierAt (c.band.hz), c.atCentre, 1e-3f);
        EXPECT_NEAR (graph.decayMultiplierAt (20.0f), 1.0f, 0.02f);  // far from the band: unchanged
        EXPECT_FALSE (graph.isDecayLimited());
        EXPECT_TRUE (graph.getDecayLimitedPath().isEmpty());
    }
}

TEST (ResponseCurves, twoLengtheningBandsAreCappedTogether)
{
    // Two 200 % bands: weight -0.5 each, lengthening 1.0 beyond the 0.9 cap, so scale 0.9. Where
    // one acts alone the sum shows 200 % and the capped curve 1 / (1 - 0.45) = 182 %.
    GraphFixture f;
    f.setDecayBand (0, { 100.0f, 200.0f, 0.707f, 1 });     // low shelf
    f.setDecayBand (1, { 10000.0f, 200.0f, 0.707f, 2 });   // high shelf
    f.paint();
    auto& graph = *f.graph;
    ASSERT_TRUE (graph.isDecayLimited());
    EXPECT_NEAR (multAt (graph, pathPoints (graph.getDecaySumPath()).front().y), 2.0f, 0.02f);
    EXPECT_NEAR (multAt (graph, pathPoints (graph.getDecayLimitedPath()).front().y), 1.0f / (1.0f - 0.45f), 0.02f);
    EXPECT_NEAR (graph.decayMultiplierAt (20.0f), 2.0f, 0.02f);  // the pointer's multiplier ignores the cap

    // A shortening band passes the cap unchanged.
    f.setDecayBand (2, { 1000.0f, 50.0f, 2.0f, 0 });
    f.paint();
    EXPECT_NEAR (multAt (graph, pointAt (graph, graph.getDecayLimitedPath(), 1000.0f).y), 0.5f, 0.02f);

    f.set ("dq2Bypass", 1.0f);
    f.paint();
    EXPECT_FALSE (graph.isDecayLimited());
    EXPECT_TRUE (graph.getDecayBandPath (1).isEmpty());
}

TEST (ResponseCurves, withNoDecayBandTheSumLiesOnTheHundredPercentLine)
{
    GraphFixture f;
    f.paint();
    for (const auto& p : pathPoints (f.graph->getDecaySumPath()))
        ASSERT_NEAR (p.y, f.graph->multToY (1.0f), 1e-3f);
    for (int j = 0; j < 8; ++j)
        EXPECT_TRUE (f.graph->getDecayBandPath (j).isEmpty());
    EXPECT_FLOAT_EQ (f.graph->decayMultiplierAt (1000.0f), 1.0f);
}
