// The graph's model on a real processor: its axes, which items it shows, the display settings it
// keeps in the parameter tree, and its timer.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace vantrel;
using test::GraphFixture;

TEST (EQGraphModel, mapsTheLogFrequencyAndGainAxesOntoThePlot)
{
    GraphFixture f;
    auto& graph = *f.graph;
    // 912 x 209: 10 px margins, 48 px left for the decay labels, 20 px on top for the header.
    EXPECT_EQ (graph.getPlotArea(), juce::Rectangle<float> (58.0f, 28.0f, 826.0f, 155.0f));

    EXPECT_FLOAT_EQ (graph.freqToX (20.0f), 58.0f);
    EXPECT_FLOAT_EQ (graph.freqToX (20000.0f), 884.0f);
    EXPECT_NEAR (graph.freqToX (std::sqrt (20.0f * 20000.0f)), 471.0f, 1e-3f);  // geometric middle
    EXPECT_NEAR (graph.freqToX (200.0f), 58.0f + 826.0f / 3.0f, 1e-3f);         // one decade of three

    EXPECT_FLOAT_EQ (graph.rangeDb(), 18.0f);
    EXPECT_FLOAT_EQ (graph.gainToY (0.0f), 105.5f);
    EXPECT_FLOAT_EQ (graph.gainToY (18.0f), 28.0f);
    EXPECT_FLOAT_EQ (graph.gainToY (-18.0f), 183.0f);

    // The decay axis: x1/8 at the bottom, x2 at the top, x1 three quarters of the way up.
    EXPECT_FLOAT_EQ (graph.multToY (0.125f), 183.0f);
    EXPECT_FLOAT_EQ (graph.multToY (2.0f), 28.0f);
    EXPECT_FLOAT_EQ (graph.multToY (1.0f), 183.0f - 0.75f * 155.0f);
    EXPECT_FLOAT_EQ (graph.multToY (5.0f), 28.0f);

    for (float hz : { 20.0f, 55.0f, 1000.0f, 12345.0f, 20000.0f })
        EXPECT_NEAR (graph.xToFreq (graph.freqToX (hz)), hz, hz * 1e-4f);
    for (float db : { -18.0f, -3.5f, 0.0f, 7.0f })
        EXPECT_NEAR (graph.yToGain (graph.gainToY (db)), db, 1e-4f);
    for (float m : { 0.125f, 0.5f, 1.0f, 1.7f, 2.0f })
        EXPECT_NEAR (graph.yToMult (graph.multToY (m)), m, 1e-4f);

    // Outside the plot the inverses stop at its edges; the gain stops at the parameter's +-24 dB.
    EXPECT_FLOAT_EQ (graph.xToFreq (0.0f), 20.0f);
    EXPECT_FLOAT_EQ (graph.xToFreq (2000.0f), 20000.0f);
    EXPECT_FLOAT_EQ (graph.yToMult (-100.0f), 2.0f);
    EXPECT_FLOAT_EQ (graph.yToGain (-1000.0f), 24.0f);
}

TEST (EQGraphModel, aPlotOfZeroSizeKeepsEveryMappingFinite)
{
    GraphFixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& size : { juce::Point<int> (86, 54), juce::Point<int> (0, 0), juce::Point<int> (40, 300) })
    {
        f.graph->setSize (size.x, size.y);
        const auto& graph = *f.graph;
        EXPECT_FLOAT_EQ (graph.freqToX (1000.0f), 58.0f);
        for (float v : { 0.0f, 28.0f, 58.0f, 500.0f, nan })
        {
            for (float result : { graph.xToFreq (v), graph.yToGain (v), graph.yToMult (v), graph.gainToY (v), graph.multToY (v),
                                  graph.freqToX (v) })
                EXPECT_TRUE (std::isfinite (result)) << size.x << "x" << size.y << " at " << v;
        }
        for (int id : { 0, 100, 200, 201, -1, 999 })
        {
            const auto p = f.graph->handleTarget (id);
            EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
        }
        EXPECT_NO_THROW (f.paint());
    }
}

TEST (EQGraphModel, showsOnlyBandsThatAreOnAndCutsAwayFromNeutral)
{
    GraphFixture f;
    auto& graph = *f.graph;

    // Defaults: every band off, low cut at its neutral 20 Hz, high cut at its 12 kHz default.
    EXPECT_FALSE (graph.isShownItem (0));
    EXPECT_FALSE (graph.isShownItem (100));
    EXPECT_FALSE (graph.isCutActive (EQGraphComponent::lowCutId));
    EXPECT_TRUE (graph.isCutActive (EQGraphComponent::highCutId));

    struct Case
    {
        const char* id;
        float value;
        int item;
        bool shown;
    };
    for (const auto& c : { Case { "highCut", 16000.0f, 201, false }, Case { "highCut", 15999.0f, 201, true },
                           Case { "lowCut", 20.0f, 200, false }, Case { "lowCut", 21.0f, 200, true } })
    {
        f.set (c.id, c.value);
        EXPECT_EQ (graph.isCutActive (c.item), c.shown) << c.id << " " << c.value;
        EXPECT_EQ (graph.isShownItem (c.item), c.shown);
    }
    EXPECT_FALSE (graph.isCutActive (0));

    // On and bypassed: shown and selectable, but its record is disabled.
    f.setEqBand (2, { 500.0f, 6.0f, 1.0f, 0, 0, true });
    EXPECT_TRUE (graph.isShownItem (2));
    EXPECT_TRUE (graph.isBypassed (2));
    const auto record = graph.readEqBand (2);
    EXPECT_FALSE (record.enabled);
    EXPECT_FLOAT_EQ (record.frequencyHz, 500.0f);
    EXPECT_NEAR (record.gainDb, 6.0f, 1e-4f);

    f.setDecayBand (1, { 3000.0f, 150.0f, 0.7f, 2 });
    EXPECT_TRUE (graph.isShownItem (101));
    EXPECT_TRUE (graph.readDecayBand (1).enabled);
    EXPECT_EQ (graph.readDecayBand (1).type, 2);
}

TEST (EQGraphModel, placesHandlesOnTheirValuesAndKeepsThemInsideThePlot)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 6.0f, 1.0f, 0 });     // Bell: at its gain
    f.setEqBand (1, { 1000.0f, 6.0f, 1.0f, 5 });     // Notch: no gain, sits at -3 dB
    f.setEqBand (2, { 20.0f, 24.0f, 1.0f, 1 });      // pressed into the top left corner
    f.setDecayBand (0, { 1000.0f, 50.0f, 1.0f, 0 });
    f.setDecayBand (1, { 1000.0f, 150.0f, 1.0f, 3 });  // Notch: at the bottom

    EXPECT_EQ (graph.handleTarget (0), juce::Point<float> (graph.freqToX (1000.0f), graph.gainToY (6.0f)));
    EXPECT_EQ (graph.handleTarget (1), juce::Point<float> (graph.freqToX (1000.0f), graph.gainToY (-3.0f)));
    EXPECT_EQ (graph.handleTarget (2), juce::Point<float> (67.0f, 37.0f));
    EXPECT_NEAR (graph.handleTarget (100).x, graph.freqToX (1000.0f), 1e-3f);
    EXPECT_NEAR (graph.handleTarget (100).y, graph.multToY (0.5f), 1e-3f);
    EXPECT_EQ (graph.handleTarget (101).y, 183.0f - 9.0f);
    EXPECT_EQ (graph.handleTarget (EQGraphComponent::highCutId),
               juce::Point<float> (graph.freqToX (12000.0f), graph.gainToY (-3.0f)));
}

TEST (EQGraphModel, placesTheValueBubbleAboveItsHandleAndBelowNearTheTop)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, -12.0f, 1.0f, 0 });
    const auto target = graph.handleTarget (0);
    auto bubble = graph.bubbleLayout (0);
    EXPECT_EQ (bubble.panel, juce::Rectangle<float> (target.x - 75.0f, target.y - 70.0f, 150.0f, 58.0f));
    EXPECT_EQ (bubble.deleteButton, juce::Rectangle<float> (target.x - 75.0f + 126.0f, target.y - 70.0f + 3.0f, 20.0f, 17.0f));

    f.setEqBand (0, { 20.0f, 18.0f, 1.0f, 0 });  // top left: flipped below, pushed right of the edge
    bubble = graph.bubbleLayout (0);
    EXPECT_EQ (bubble.panel.getPosition(), juce::Point<float> (4.0f, 37.0f + 12.0f));

    f.setEqBand (0, { 20000.0f, -12.0f, 1.0f, 0 });  // right edge: kept inside the component
    EXPECT_EQ (graph.bubbleLayout (0).panel.getX(), 912.0f - 154.0f);
}

TEST (EQGraphModel, formatsFrequenciesForTheBubbleAndTheDialog)
{
    struct Case
    {
        float hz;
        const char* text;
    };
    for (const auto& c : { Case { 1500.0f, "1.50 kHz" }, Case { 440.0f, "440 Hz" }, Case { 62.5f, "62.5 Hz" },
                           Case { 1000.0f, "1.00 kHz" }, Case { 999.99f, "999.99 Hz" }, Case { 20000.0f, "20.00 kHz" },
                           Case { 123.4567f, "123.457 Hz" } })
        EXPECT_EQ (EQGraphComponent::formatFrequencyText (c.hz), juce::String (c.text)) << c.hz;
}

TEST (EQGraphModel, loadsTheSixDisplaySettingsWithDefaultsAndClamps)
{
    struct Case
    {
        const char* property;
        juce::var stored;
        int expected;
    };
    const auto readBack = [] (const EQGraphComponent& g, const juce::String& property) -> int {
        if (property == "uiAnalyzerSpeed") return g.getAnalyzerSpeed();
        if (property == "uiAnalyzerOpacity") return g.getAnalyzerOpacity();
        if (property == "uiAnalyzerPeakHold") return g.getAnalyzerPeakHold() ? 1 : 0;
        if (property == "uiAnalyzerTrail") return g.getAnalyzerTrail() ? 1 : 0;
        if (property == "uiAnalyzerPreOverlay") return g.getAnalyzerPreOverlay() ? 1 : 0;
        return g.getEqRange();
    };
    const Case cases[] = {
        { "uiAnalyzerSpeed", juce::var(), 1 },     { "uiAnalyzerSpeed", 2, 2 },      { "uiAnalyzerSpeed", -3, 0 },
        { "uiAnalyzerSpeed", 9.7, 2 },             { "uiAnalyzerSpeed", "junk", 0 }, { "uiAnalyzerOpacity", juce::var(), 100 },
        { "uiAnalyzerOpacity", 10, 25 },           { "uiAnalyzerOpacity", 60, 60 },  { "uiAnalyzerOpacity", 1.0e300, 100 },
        { "uiAnalyzerPeakHold", juce::var(), 1 },  { "uiAnalyzerPeakHold", false, 0 }, { "uiAnalyzerTrail", juce::var(), 1 },
        { "uiAnalyzerTrail", 0, 0 },               { "uiAnalyzerPreOverlay", juce::var(), 0 }, { "uiAnalyzerPreOverlay", true, 1 },
        { "uiEqRange", juce::var(), 1 },           { "uiEqRange", 7, 2 },            { "uiEqRange", 0, 0 },
        { "uiEqRange", std::numeric_limits<double>::quiet_NaN(), 1 },
    };
    for (const auto& c : cases)
    {
        GraphFixture f (false);
        if (! c.stored.isVoid())
            f.apvts.state.setProperty (c.property, c.stored, nullptr);
        f.makeGraph();
        EXPECT_EQ (readBack (*f.graph, c.property), c.expected) << c.property << " = " << c.stored.toString();
    }
}

TEST (EQGraphModel, readsItsDisplaySettingsOnceAndTheyTravelWithTheSavedState)
{
    GraphFixture f (false);
    f.apvts.state.setProperty ("uiAnalyzerSpeed", 0, nullptr);
    f.apvts.state.setProperty ("uiAnalyzerOpacity", 50, nullptr);
    f.apvts.state.setProperty ("uiAnalyzerPeakHold", false, nullptr);
    f.apvts.state.setProperty ("uiAnalyzerTrail", false, nullptr);
    f.apvts.state.setProperty ("uiAnalyzerPreOverlay", true, nullptr);
    f.apvts.state.setProperty ("uiEqRange", 2, nullptr);
    f.makeGraph();

    // The graph read them when it was built; later changes of the tree do not reach it.
    f.apvts.state.setProperty ("uiEqRange", 0, nullptr);
    EXPECT_EQ (f.graph->getEqRange(), 2);
    EXPECT_FLOAT_EQ (f.graph->rangeDb(), 30.0f);

    // Written back, they survive the host's save and restore into a new instance.
    f.graph->saveUiState();
    juce::MemoryBlock saved;
    f.processor.getStateInformation (saved);

    GraphFixture restored (false);
    restored.processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    restored.makeGraph();
    const auto& g = *restored.graph;
    EXPECT_EQ (g.getAnalyzerSpeed(), 0);
    EXPECT_EQ (g.getOutputAnalyzer().getSpeed(), 0);
    EXPECT_EQ (g.getInputAnalyzer().getSpeed(), 0);
    EXPECT_EQ (g.getAnalyzerOpacity(), 50);
    EXPECT_FALSE (g.getAnalyzerPeakHold());
    EXPECT_FALSE (g.getAnalyzerTrail());
    EXPECT_TRUE (g.getAnalyzerPreOverlay());
    EXPECT_EQ (g.getEqRange(), 2);
}

TEST (EQGraphModel, drainsTheInputFifoOnlyWhileThePreOverlayIsOn)
{
    for (const bool overlay : { false, true })
    {
        GraphFixture f (false);
        f.apvts.state.setProperty ("uiAnalyzerPreOverlay", overlay, nullptr);
        f.makeGraph();

        std::vector<float> block (2048, 0.25f);
        f.processor.getInputSpectrum().push (block.data(), block.data(), 2048);
        f.processor.getOutputSpectrum().push (block.data(), block.data(), 2048);
        f.graph->timerCallback();

        float scratch[4096];
        EXPECT_EQ (f.processor.getOutputSpectrum().pop (scratch, 4096), 0);
        EXPECT_EQ (f.processor.getInputSpectrum().pop (scratch, 4096), overlay ? 0 : 2048) << overlay;
    }
}

TEST (EQGraphModel, followsTheOutputFifosSampleRateButIgnoresAnUnusableOne)
{
    GraphFixture f;
    auto& fifo = f.processor.getOutputSpectrum();
    fifo.sampleRate.store (96000.0);
    f.graph->timerCallback();
    EXPECT_EQ (f.graph->getOutputAnalyzer().getHoldFrames(), 188);
    for (double bad : { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
    {
        fifo.sampleRate.store (bad);
        f.graph->timerCallback();
        EXPECT_EQ (f.graph->getOutputAnalyzer().getSampleRate(), 96000.0);
    }
}

TEST (EQGraphModel, settlesAndStopsAskingForPaintsWhenNothingChanges)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
    EXPECT_TRUE (graph.needsRedraw());  // every cache starts stale
    f.paint();
    graph.layoutHandles();
    EXPECT_FALSE (graph.needsRedraw());

    // Automation of a band's gain marks the curves stale, and the handle glides: each paint
    // closes 45 % of the gap until it is within half a pixel.
    const auto before = graph.getDisplayPos (0);
    f.set ("eq1Gain", 12.0f);
    EXPECT_TRUE (graph.needsRedraw());
    const auto target = graph.handleTarget (0);
    float gap = before.getDistanceFrom (target);
    int paints = 0;
    while (! graph.handlesSettled())
    {
        f.paint();
        ++paints;
        const float newGap = graph.getDisplayPos (0).getDistanceFrom (target);
        ASSERT_NEAR (newGap, gap * 0.55f, 1e-3f);
        gap = newGap;
        ASSERT_LT (paints, 50);
    }
    // 46.5 px to within 0.5 px at 0.55 per paint: ln (0.5 / 46.5) / ln (0.55) = 7.6.
    EXPECT_EQ (paints, 8);
    EXPECT_FALSE (graph.needsRedraw());
}

TEST (EQGraphModel, aBandSwitchedOffKeepsItsHandleWhereItWas)
{
    GraphFixture f;
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
    f.graph->layoutHandles();
    const auto pos = f.graph->getDisplayPos (0);
    f.set ("eq1On", 0.0f);
    f.set ("eq1Gain", 12.0f);
    f.paint();
    EXPECT_EQ (f.graph->getDisplayPos (0), pos);
    EXPECT_TRUE (f.graph->handlesSettled());  // a hidden item does not keep the timer painting
}

namespace
{
// A real window on the display: showing, hiding and closing it as a host would.
struct Window
{
    juce::Component content;
    explicit Window (juce::Component& child)
    {
        content.setSize (test::graphWidth, test::graphHeight);
        content.addAndMakeVisible (child);
    }
    void show()
    {
        content.addToDesktop (0);
        content.setVisible (true);
    }
};
} // namespace

TEST (EQGraphModel, runsItsTimerOnlyWhileShowing)
{
    GraphFixture f;
    auto& graph = *f.graph;
    EXPECT_FALSE (graph.isTimerRunning());

    Window window (graph);
    EXPECT_FALSE (graph.isTimerRunning());  // in a window that is not on screen yet
    window.show();
    EXPECT_TRUE (graph.isShowing());
    EXPECT_TRUE (graph.isTimerRunning());
    EXPECT_EQ (graph.getTimerInterval(), 16);

    graph.setVisible (false);
    EXPECT_FALSE (graph.isTimerRunning());
    graph.setVisible (true);
    EXPECT_TRUE (graph.isTimerRunning());

    window.content.removeChildComponent (&graph);  // taken out of the editor
    EXPECT_FALSE (graph.isTimerRunning());
    window.content.addAndMakeVisible (graph);
    EXPECT_TRUE (graph.isTimerRunning());
}

TEST (EQGraphModel, hostAutomationFromTheAudioThreadRepaintsTheGraph)
{
    GraphFixture f;
    f.setEqBand (2, { 1000.0f, 0.0f, 1.0f, 0 });
    Window window (*f.graph);
    window.show();
    test::pumpMessages (300);
    ASSERT_TRUE (f.graph->handlesSettled());
    const auto settled = f.graph->getDisplayPos (2);

    // Automation arrives on another thread; the attachment hands it to the message thread, the
    // timer asks for a paint and the handle glides to its new height.
    std::thread host ([&f] { f.set ("eq3Gain", -12.0f); });
    host.join();
    test::pumpMessages (600);
    EXPECT_NE (f.graph->getDisplayPos (2), settled);
    EXPECT_NEAR (f.graph->getDisplayPos (2).y, f.graph->handleTarget (2).y, 0.5f);
}
