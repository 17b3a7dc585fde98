// Pointer gestures on the graph with real mouse events, and what the host sees of each: the
// gestures a drag opens at the press and closes at the release, fine and locked drags, Q drags,
// the rubber band, the bubble's fields, the wheel and double-clicks.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using test::dq;
using test::eq;
using test::GraphFixture;
using test::Pointer;

namespace
{
struct GestureFixture : GraphFixture
{
    Pointer pointer { *graph };

    // Begins and ends the host saw, in order, as "begin X" / "end X".
    std::vector<std::string> beginsAndEnds() const
    {
        std::vector<std::string> out;
        for (const auto& e : recorder.events)
            if (e.kind != GestureEvent::change)
                out.push_back ((e.kind == GestureEvent::begin ? "begin " : "end ")
                               + processor.getParameters()[e.parameterIndex]->getName (64).toStdString());
        return out;
    }

    juce::Point<float> handle (int id) const { return graph->handleTarget (id); }
};
} // namespace

TEST (EQGraphGestures, aHandleDragHoldsOneGesturePerParameterFromPressToRelease)
{
    GestureFixture f;
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
    const auto start = f.handle (0);
    f.recorder.events.clear();

    f.pointer.down (start);
    EXPECT_EQ (f.beginsAndEnds(), (std::vector<std::string> { "begin EQ 1 Freq", "begin EQ 1 Gain" }));
    EXPECT_EQ (f.graph->getDraggedId(), 0);
    // Along the frequency axis only: the gain never moves, yet its gesture opens and closes.
    for (float dx : { 20.0f, 60.0f, 137.7f })
        f.pointer.drag (start + juce::Point<float> (dx, 0.0f));
    f.pointer.up (start + juce::Point<float> (137.7f, 0.0f));
    EXPECT_EQ (f.beginsAndEnds(), (std::vector<std::string> { "begin EQ 1 Freq", "begin EQ 1 Gain", "end EQ 1 Freq", "end EQ 1 Gain" }));
    EXPECT_TRUE (f.recorder.gesturesAlternate());
    EXPECT_EQ (f.graph->getDraggedId(), EQGraphComponent::noItem);

    // 137.7 px of an 826 px three-decade axis is half a decade: 1000 Hz becomes 3162 Hz.
    EXPECT_NEAR (f.get (eq (0, "Freq")), 1000.0f * std::sqrt (10.0f), 5.0f);
    EXPECT_NEAR (f.get (eq (0, "Gain")), 0.0f, 1e-4f);
    EXPECT_EQ (f.recorder.count (GestureEvent::change, f.index (eq (0, "Gain"))), 0);
}

TEST (EQGraphGestures, shiftMovesAtAFifthOfTheMouseSpeedInBothAxes)
{
    GestureFixture f;
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
    const auto start = f.handle (0);
    f.pointer.down (start, Pointer::left (Pointer::shift));
    f.pointer.drag (start + juce::Point<float> (68.85f, -38.75f), Pointer::left (Pointer::shift));
    f.pointer.up (start + juce::Point<float> (68.85f, -38.75f), Pointer::left (Pointer::shift));
    // A fifth of 68.85 px is a sixtieth of three decades (1.122x); a fifth of 38.75 px up is
    // +1.8 dB at the 18 dB range.
    EXPECT_NEAR (f.get (eq (0, "Freq")), 1000.0f * std::pow (10.0f, 0.05f), 1.0f);
    EXPECT_NEAR (f.get (eq (0, "Gain")), 1.8f, 0.06f);
}

TEST (EQGraphGestures, altDragLocksToTheFirstAxisItMovesAlongAndAltClickBypasses)
{
    GestureFixture f;
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
    const auto start = f.handle (0);
    const auto alt = Pointer::left (Pointer::alt);

    f.pointer.down (start, alt);
    f.pointer.drag (start + juce::Point<float> (6.0f, 2.0f), alt);   // frequency wins
    f.pointer.drag (start + juce::Point<float> (6.0f, -60.0f), alt); // later vertical motion changes nothing
    f.pointer.up (start + juce::Point<float> (6.0f, -60.0f), alt);
    EXPECT_GT (f.get (eq (0, "Freq")), 1010.0f);
    EXPECT_NEAR (f.get (eq (0, "Gain")), 0.0f, 1e-4f);
    EXPECT_EQ (f.get (eq (0, "Bypass")), 0.0f);  // a moved Alt-press is a drag

    const auto moved = f.handle (0);
    f.recorder.events.clear();
    f.pointer.click (moved, alt);
    EXPECT_EQ (f.get (eq (0, "Bypass")), 1.0f);
    EXPECT_TRUE (f.recorder.gesturesAlternate());
    f.pointer.click (moved, alt);
    EXPECT_EQ (f.get (eq (0, "Bypass")), 0.0f);
}

TEST (EQGraphGestures, ctrlDragWritesQInItsOwnGesturesWhileTheDragsStayOpen)
{
    GestureFixture f;
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
    f.setEqBand (1, { 200.0f, 3.0f, 0.707f, 1 });  // low shelf: Q stops at 1
    f.graph->selectOnly (0);
    f.graph->toggleSelected (1);
    const auto start = f.handle (0);
    f.recorder.events.clear();

    f.pointer.down (start);  // no Ctrl at the press: a Ctrl press toggles the selection instead
    f.pointer.drag (start + juce::Point<float> (0.0f, -69.3f), Pointer::left (Pointer::ctrl));
    EXPECT_NEAR (f.get (eq (0, "Q")), 2.0f, 0.01f);  // exp (0.693)
    EXPECT_FLOAT_EQ (f.get (eq (1, "Q")), 1.0f);
    EXPECT_NEAR (f.get (eq (0, "Freq")), 1000.0f, 0.5f);

    const auto events = f.beginsAndEnds();
    const std::vector<std::string> expected { "begin EQ 1 Freq", "begin EQ 1 Gain", "begin EQ 2 Freq", "begin EQ 2 Gain",
                                              "begin EQ 1 Q",    "end EQ 1 Q",      "begin EQ 2 Q",    "end EQ 2 Q" };
    EXPECT_EQ (events, expected);
    f.pointer.up (start + juce::Point<float> (0.0f, -69.3f), Pointer::left (Pointer::ctrl));
    EXPECT_TRUE (f.recorder.gesturesAlternate());
}

TEST (EQGraphGestures, aSelectionMovesTogetherByOneRatioAndOneGainStep)
{
    GestureFixture f;
    f.setEqBand (0, { 200.0f, 0.0f, 1.0f, 0 });
    f.setEqBand (1, { 2000.0f, -3.0f, 1.0f, 0 });
    f.setEqBand (2, { 500.0f, 6.0f, 2.0f, 5 });  // Notch: frequency only, its handle stays at -3 dB
    f.setDecayBand (0, { 1000.0f, 100.0f, 1.0f, 0 });
    f.graph->selectAllShown();
    const auto start = f.handle (0);
    f.recorder.events.clear();

    f.pointer.down (start);  // a press on a selected band keeps the selection
    EXPECT_EQ (f.graph->getSelection().size(), 4u);
    const juce::Point<float> by (82.6f, -12.9167f);  // a tenth of three decades; 3 dB up
    f.pointer.drag (start + by);
    f.pointer.up (start + by);

    const float ratio = std::pow (1000.0f, 0.1f);
    EXPECT_NEAR (f.get (eq (0, "Freq")), 200.0f * ratio, 0.5f);
    EXPECT_NEAR (f.get (eq (1, "Freq")), 2000.0f * ratio, 5.0f);
    EXPECT_NEAR (f.get (eq (2, "Freq")), 500.0f * ratio, 1.5f);
    EXPECT_NEAR (f.get (dq (0, "Freq")), 1000.0f * ratio, 2.5f);
    EXPECT_NEAR (f.get (eq (0, "Gain")), 3.0f, 0.02f);
    EXPECT_NEAR (f.get (eq (1, "Gain")), 0.0f, 0.02f);
    EXPECT_NEAR (f.get (eq (2, "Gain")), 6.0f, 1e-4f);
    EXPECT_EQ (f.graph->handleTarget (2).y, f.graph->gainToY (-3.0f));
    // The decay multiplier scales by the same vertical step on its own axis.
    EXPECT_NEAR (f.get (dq (0, "Mult")), 100.0f * f.graph->yToMult (f.graph->multToY (1.0f) + by.y), 0.2f);
    EXPECT_TRUE (f.recorder.gesturesAlternate());
}

TEST (EQGraphGestures, theRubberBandSelectsShownBandsInsideIt)
{
    GestureFixture f;
    f.setEqBand (0, { 100.0f, 6.0f, 1.0f, 0 });
    f.setEqBand (1, { 300.0f, 6.0f, 1.0f, 0 });
    f.setEqBand (2, { 5000.0f, 6.0f, 1.0f, 0 });
    f.set ("lowCut", 200.0f);  // a cut inside the band is never selected
    auto& graph = *f.graph;

    const juce::Point<float> from (graph.freqToX (60.0f), graph.gainToY (12.0f));
    const juce::Point<float> to (graph.freqToX (600.0f), graph.gainToY (-6.0f));
    f.pointer.down (from);
    ASSERT_TRUE (graph.isLassoActive());
    f.pointer.drag (to);
    EXPECT_EQ (graph.getLassoRect(), juce::Rectangle<float> (from, to));
    f.pointer.up (to);
    EXPECT_FALSE (graph.isLassoActive());
    EXPECT_EQ (graph.getSelection(), (std::vector<int> { 0, 1 }));

    // With Ctrl it adds; a plain click on empty space clears.
    const juce::Point<float> far (graph.freqToX (4000.0f), graph.gainToY (12.0f));
    f.pointer.down (far, Pointer::left (Pointer::ctrl));
    f.pointer.drag (far + juce::Point<float> (120.0f, 60.0f), Pointer::left (Pointer::ctrl));
    f.pointer.up (far + juce::Point<float> (120.0f, 60.0f), Pointer::left (Pointer::ctrl));
    EXPECT_EQ (graph.getSelection(), (std::vector<int> { 0, 1, 2 }));
    f.pointer.click (far);
    EXPECT_TRUE (graph.getSelection().empty());
    EXPECT_TRUE (f.recorder.count (GestureEvent::begin, f.index (eq (0, "Freq"))) == 0);
}

TEST (EQGraphGestures, aPressOnTheDecayCurveAddsADecayBandOfThePositionsType)
{
    struct Case
    {
        float u;   // across the plot
        int type;  // Low Shelf near the left, High Shelf near the right, Bell between
    };
    for (const auto& c : { Case { 0.05f, 1 }, Case { 0.5f, 0 }, Case { 0.95f, 2 } })
    {
        GestureFixture f;
        auto& graph = *f.graph;
        const auto plot = graph.getPlotArea();
        const float x = plot.getX() + c.u * plot.getWidth();
        const juce::Point<float> onCurve (x, graph.multToY (1.0f) + 4.0f);
        f.pointer.down (onCurve);
        EXPECT_FALSE (graph.isLassoActive());
        EXPECT_EQ (graph.getDraggedId(), 100) << c.u;
        EXPECT_EQ (f.get (dq (0, "Type")), static_cast<float> (c.type)) << c.u;
        EXPECT_EQ (graph.getSelection(), std::vector<int> { 100 });
        // The new band follows the mouse at once.
        f.pointer.drag (onCurve + juce::Point<float> (0.0f, -30.0f));
        f.pointer.up (onCurve + juce::Point<float> (0.0f, -30.0f));
        EXPECT_GT (f.get (dq (0, "Mult")), 100.0f);
        EXPECT_TRUE (f.recorder.gesturesAlternate());
    }

    // Ctrl in the lowest quarter: a Notch at 100 % with its handle at the bottom.
    GestureFixture f;
    const auto plot = f.graph->getPlotArea();
    f.pointer.down ({ plot.getCentreX(), plot.getBottom() - 5.0f }, Pointer::left (Pointer::ctrl));
    f.pointer.up ({ plot.getCentreX(), plot.getBottom() - 5.0f }, Pointer::left (Pointer::ctrl));
    EXPECT_EQ (f.get (dq (0, "Type")), 3.0f);
    EXPECT_FLOAT_EQ (f.get (dq (0, "Mult")), 100.0f);
    EXPECT_EQ (f.graph->handleTarget (100).y, plot.getBottom() - 9.0f);
}

TEST (EQGraphGestures, hitTestingPrefersTheNearestAndThenTheLowerId)
{
    GestureFixture f;
    f.setEqBand (3, { 1000.0f, 0.0f, 1.0f, 0 });
    f.setDecayBand (0, { 1000.0f, 100.0f, 1.0f, 0 });
    f.set (dq (0, "Mult"), f.graph->yToMult (f.graph->gainToY (0.0f)) * 100.0f);  // the same point
    const auto at = f.handle (3);
    EXPECT_LT (at.getDistanceFrom (f.handle (100)), 0.5f);
    EXPECT_EQ (f.graph->hitTestHandle (at), 3);
    EXPECT_EQ (f.graph->hitTestHandle (at + juce::Point<float> (13.9f, 0.0f)), 3);
    EXPECT_EQ (f.graph->hitTestHandle (at + juce::Point<float> (0.0f, 14.5f)), EQGraphComponent::noItem);
}

TEST (EQGraphGestures, theBubbleFieldsDragClickAndDelete)
{
    GestureFixture f;
    auto& graph = *f.graph;
    f.setDecayBand (0, { 1000.0f, 100.0f, 1.0f, 0 });
    const auto handle = f.handle (100);
    f.pointer.move (handle);
    ASSERT_EQ (graph.getHoveredId(), 100);

    // The hover holds on the way into the bubble.
    const auto layout = graph.bubbleLayout (100);
    const auto value = layout.valueField.getCentre();
    f.pointer.move ({ handle.x, handle.y - 9.0f });
    f.pointer.move (value);
    ASSERT_EQ (graph.getHoveredId(), 100);

    // Dragging the multiplier field right by 100 px adds 55 percentage points, each step a
    // complete gesture.
    f.recorder.events.clear();
    f.pointer.down (value);
    f.pointer.drag (value + juce::Point<float> (50.0f, 0.0f));
    f.pointer.exit (value + juce::Point<float> (100.0f, 0.0f));  // leaving the graph mid-drag keeps the field
    f.pointer.drag (value + juce::Point<float> (100.0f, 0.0f));
    f.pointer.up (value + juce::Point<float> (100.0f, 0.0f));
    EXPECT_NEAR (f.get (dq (0, "Mult")), 155.0f, 0.01f);
    EXPECT_EQ (f.recorder.count (GestureEvent::begin, f.index (dq (0, "Mult"))), 2);
    EXPECT_TRUE (f.recorder.gesturesAlternate());
    EXPECT_EQ (graph.getHoveredId(), 100);

    // Shift: a fifth. The Q field: exp (d * 0.012). The bubble follows its handle.
    const auto q = graph.bubbleLayout (100).qField.getCentre();
    f.pointer.down (q);
    f.pointer.drag (q + juce::Point<float> (0.0f, -50.0f), Pointer::left (Pointer::shift));
    f.pointer.up (q + juce::Point<float> (0.0f, -50.0f), Pointer::left (Pointer::shift));
    EXPECT_NEAR (f.get (dq (0, "Q")), std::exp (10.0f * 0.012f), 0.002f);

    f.pointer.click (graph.bubbleLayout (100).typeField.getCentre());
    EXPECT_EQ (f.get (dq (0, "Type")), 1.0f);
    f.pointer.click (graph.bubbleLayout (100).bypassToggle.getCentre());
    EXPECT_EQ (f.get (dq (0, "Bypass")), 1.0f);
    f.pointer.click (graph.bubbleLayout (100).deleteButton.getCentre());
    EXPECT_EQ (f.get (dq (0, "Active")), 0.0f);
    EXPECT_EQ (graph.getHoveredId(), EQGraphComponent::noItem);

    // A cut's delete button writes its neutral value.
    f.pointer.move (f.handle (EQGraphComponent::highCutId));
    ASSERT_EQ (graph.getHoveredId(), EQGraphComponent::highCutId);
    f.pointer.click (graph.bubbleLayout (EQGraphComponent::highCutId).deleteButton.getCentre());
    EXPECT_FLOAT_EQ (f.get ("highCut"), 16000.0f);
}

TEST (EQGraphGestures, theWheelScalesQWithAccelerationFromItsClock)
{
    GestureFixture f;
    auto& graph = *f.graph;
    double now = 10000.0;
    graph.setWheelClock ([&now] { return now; });
    f.setEqBand (0, { 500.0f, 0.0f, 1.0f, 0 });
    f.setEqBand (1, { 3000.0f, 0.0f, 2.0f, 0 });
    f.setEqBand (2, { 100.0f, 0.0f, 1.0f, 3 });  // Low Cut: no gain
    graph.selectOnly (0);
    graph.toggleSelected (1);

    f.pointer.wheel (f.handle (0), 1.0f, juce::ModifierKeys (Pointer::shift));
    EXPECT_NEAR (f.get (eq (0, "Q")), 1.06f, 1e-3f);
    EXPECT_NEAR (f.get (eq (1, "Q")), 2.12f, 2e-3f);

    now += 1000.0;  // slow steps: base 1.3
    f.pointer.wheel (f.handle (0), 0.5f);
    EXPECT_NEAR (f.get (eq (0, "Q")), 1.06f * std::pow (1.3f, 0.5f), 2e-3f);
    now += 10.0;  // a step 10 ms later counts six times
    f.pointer.wheel (f.handle (0), 0.5f);
    EXPECT_NEAR (f.get (eq (0, "Q")), 1.06f * std::pow (1.3f, 0.5f) * std::pow (1.3f, 3.0f), 0.01f);

    // Over an unselected band: that band alone. Ctrl over a Low Cut changes nothing.
    f.recorder.events.clear();
    now += 1000.0;
    f.pointer.wheel (f.handle (2), 1.0f, juce::ModifierKeys (Pointer::ctrl));
    EXPECT_TRUE (f.recorder.events.empty());
    f.pointer.wheel (f.handle (1), 1.0f, juce::ModifierKeys (Pointer::ctrl));
    EXPECT_NEAR (f.get (eq (0, "Gain")), 1.0f, 1e-3f);  // the selection, 1 dB each
    EXPECT_NEAR (f.get (eq (1, "Gain")), 1.0f, 1e-3f);
    EXPECT_TRUE (f.recorder.gesturesAlternate());
}

TEST (EQGraphGestures, doubleClicksAddABandOrOpenTheDialog)
{
    GestureFixture f;
    auto& graph = *f.graph;
    const juce::Point<float> at (graph.freqToX (1000.0f), graph.gainToY (4.0f));
    f.pointer.doubleClick (at);
    EXPECT_EQ (f.get (eq (0, "On")), 1.0f);
    EXPECT_NEAR (f.get (eq (0, "Freq")), 1000.0f, 2.0f);
    EXPECT_NEAR (f.get (eq (0, "Gain")), 4.0f, 0.06f);
    EXPECT_EQ (graph.getSelection(), std::vector<int> { 0 });
    EXPECT_EQ (graph.getEditDialog(), nullptr);
    EXPECT_TRUE (f.recorder.gesturesAlternate());

    f.pointer.doubleClick (f.handle (0));
    ASSERT_NE (graph.getEditDialog(), nullptr);
    EXPECT_EQ (f.get (eq (1, "On")), 0.0f);
    graph.getEditDialog()->exitModalState (0);
    test::pumpMessages (50);

    f.pointer.move (f.handle (0));
    f.pointer.doubleClick (graph.bubbleLayout (0).frequencyField.getCentre());
    EXPECT_NE (graph.getEditDialog(), nullptr);
    EXPECT_EQ (f.get (eq (1, "On")), 0.0f);
    EXPECT_TRUE (f.recorder.gesturesAlternate());
}

TEST (EQGraphGestures, anInterruptedDragEndsEveryGestureItOpened)
{
    // Hidden, taken out of the window, destroyed: no mouse-up comes, yet the host sees every end.
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE (way);
        GestureFixture f;
        f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
        f.setEqBand (1, { 3000.0f, 2.0f, 1.0f, 0 });
        f.graph->selectAllShown();
        juce::Component window;
        window.setSize (test::graphWidth, test::graphHeight);
        window.addAndMakeVisible (*f.graph);
        window.addToDesktop (0);
        window.setVisible (true);

        f.recorder.events.clear();
        const auto start = f.handle (0);
        f.pointer.down (start);
        f.pointer.drag (start + juce::Point<float> (30.0f, -10.0f));
        ASSERT_EQ (f.recorder.count (GestureEvent::begin, f.index (eq (1, "Gain"))), 1);

        if (way == 0)
            f.graph->setVisible (false);
        else if (way == 1)
            window.removeChildComponent (f.graph.get());
        else
            f.graph.reset();
        EXPECT_TRUE (f.recorder.gesturesAlternate());
        EXPECT_EQ (f.recorder.count (GestureEvent::end, f.index (eq (0, "Freq"))), 1);
        EXPECT_EQ (f.recorder.count (GestureEvent::end, f.index (eq (1, "Gain"))), 1);
        if (f.graph != nullptr)
        {
            EXPECT_EQ (f.graph->getDraggedId(), EQGraphComponent::noItem);
            f.pointer.up (start + juce::Point<float> (30.0f, -10.0f));  // a late release ends nothing twice
            EXPECT_TRUE (f.recorder.gesturesAlternate());
        }
        window.removeFromDesktop();
    }
}
