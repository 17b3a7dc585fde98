// What the graph does with a parameter tree it cannot fully bind and with values that are not
// numbers: it paints, hit-tests and edits without touching what is missing, and never writes a
// value that is not finite.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel;
using test::Pointer;

namespace
{
// Only one output-EQ band's frequency and the high cut exist; everything else is missing.
juce::AudioProcessorValueTreeState::ParameterLayout sparseLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "eq1Freq", 1 }, "EQ 1 Freq",
                                                             juce::NormalisableRange<float> (20.0f, 20000.0f), 1000.0f),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "highCut", 1 }, "High Cut",
                                                             juce::NormalisableRange<float> (2000.0f, 20000.0f), 12000.0f));
    return layout;
}

bool allChangesFinite (const GestureRecorder& recorder)
{
    return std::all_of (recorder.events.begin(), recorder.events.end(), [] (const GestureEvent& e) { return std::isfinite (e.value); });
}
} // namespace

TEST (EQGraphTrust, aTreeWithoutTheBandParametersIsDrawnAndEditedWithoutThem)
{
    editortest::SparseProcessor sparse (sparseLayout());
    SpectrumFifo input, output;
    EQGraphComponent graph (sparse.apvts, input, output, [] { return 120.0; });
    MemoryBandClipboard clipboard;
    graph.setClipboard (clipboard);
    graph.setBounds (0, 0, test::graphWidth, test::graphHeight);
    GestureRecorder recorder (sparse);

    juce::Image image (juce::Image::ARGB, test::graphWidth, test::graphHeight, true);
    {
        juce::Graphics g (image);
        graph.paintEntireComponent (g, false);
    }
    EXPECT_FALSE (graph.isCutActive (EQGraphComponent::lowCutId));  // no parameter: never shown
    EXPECT_TRUE (graph.isCutActive (EQGraphComponent::highCutId));
    EXPECT_FALSE (graph.currentDecaySeconds().has_value());

    // Edits of missing parameters write nothing; the ones that exist still work.
    Pointer pointer (graph);
    const auto plot = graph.getPlotArea();
    pointer.doubleClick (plot.getCentre());
    pointer.down ({ plot.getCentreX(), graph.multToY (1.0f) });  // on the decay curve
    pointer.drag ({ plot.getCentreX() + 40.0f, graph.multToY (1.0f) - 20.0f });
    pointer.up ({ plot.getCentreX() + 40.0f, graph.multToY (1.0f) - 20.0f });
    clipboard.setText ("VANTREL_REVERB_EQ|E|1000|3|1|0|0");
    graph.pasteBand();
    graph.selectAllShown();
    graph.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    graph.applyDecayShape (1);
    graph.cycleRange();
    graph.showEditDialog (0);
    graph.showEditDialog (EQGraphComponent::lowCutId);
    graph.showEditDialog (EQGraphComponent::highCutId);
    ASSERT_NE (graph.getEditDialog(), nullptr);
    graph.getEditDialog()->getTextEditor ("frequency")->setText ("5k");
    graph.getEditDialog()->exitModalState (1);
    test::pumpMessages (50);
    {
        juce::Graphics g (image);
        graph.paintEntireComponent (g, false);
    }
    EXPECT_NEAR (sparse.apvts.getParameter ("highCut")->convertFrom0to1 (sparse.apvts.getParameter ("highCut")->getValue()), 5000.0f, 1.0f);

    // The high cut still drags in a gesture of its own.
    recorder.events.clear();
    const auto cut = graph.handleTarget (EQGraphComponent::highCutId);
    pointer.down (cut);
    pointer.drag (cut + juce::Point<float> (30.0f, 0.0f));
    pointer.up (cut + juce::Point<float> (30.0f, 0.0f));
    const int index = sparse.apvts.getParameter ("highCut")->getParameterIndex();
    EXPECT_EQ (recorder.count (GestureEvent::begin, index), 1);
    EXPECT_EQ (recorder.count (GestureEvent::end, index), 1);
    EXPECT_TRUE (allChangesFinite (recorder));
}

TEST (EQGraphTrust, valuesThatAreNotNumbersNeverReachAParameter)
{
    test::GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 3.0f, 1.0f, 0 });
    // A host hands the parameters values that are not numbers.
    for (const char* suffix : { "Freq", "Gain", "Q" })
        f.parameter (eqBandParameterId (0, suffix)).setValue (std::numeric_limits<float>::quiet_NaN());
    f.recorder.events.clear();

    const auto handle = graph.handleTarget (0);
    EXPECT_TRUE (std::isfinite (handle.x) && std::isfinite (handle.y));
    Pointer pointer (graph);
    pointer.down (handle);
    pointer.drag (handle + juce::Point<float> (25.0f, -10.0f));
    pointer.drag (handle + juce::Point<float> (25.0f, -40.0f), Pointer::left (Pointer::ctrl));
    pointer.up (handle + juce::Point<float> (25.0f, -40.0f));
    graph.selectOnly (0);
    pointer.wheel (handle, 1.0f);
    graph.copyBand (0);
    EXPECT_FALSE (f.clipboard.getText().containsIgnoreCase ("nan"));

    EXPECT_FALSE (f.recorder.events.empty());
    EXPECT_TRUE (allChangesFinite (f.recorder));
    for (const char* suffix : { "Freq", "Gain", "Q" })
        EXPECT_TRUE (std::isfinite (f.get (eqBandParameterId (0, suffix)))) << suffix;

    // The paint copes as well.
    const auto image = f.paint();
    EXPECT_TRUE (image.isValid());
}
