// Everything else that can edit while a handle is held: wheel turns, keys, menu choices, the
// exact-value dialog, a second press. For every parameter the host sees begin and end strictly
// alternate and every change inside its gesture; an edit of a value the drag holds joins the
// drag's gesture and survives the next move.
#include "GraphFixture.h"
#include "editor/eqgraph/EQGraphMenus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vantrel;
using test::dq;
using test::eq;
using test::GraphFixture;
using test::Pointer;
using Open = GestureRecorder::OpenAtEnd;

namespace
{
namespace menus = eqgraphmenus;


constexpr int lowCut = EQGraphComponent::lowCutId;
// What getDraggedId reports once no handle is held; every case checks for it after the late
// release.
constexpr int noItem = EQGraphComponent::noItem;

// Where the pointer is, from the press, after the first and the last move of every drag here.
const juce::Point<float> firstMove { 20.0f, -10.0f };
// Both moves are measured from the press, so the second move adds lastMove - firstMove, 30 px
// right and 10 px up, to whatever the first move did; the dialog case relies on that difference.
const juce::Point<float> lastMove { 50.0f, -20.0f };

// One of the value bubble's fields.
using Field = juce::Rectangle<float> EQGraphComponent::BubbleLayout::*;

// Two output-EQ bells, a decay bell and the low cut, apart from each other and from every edge.
struct HeldDrag : GraphFixture
{
    // Built from the base fixture's graph, which already exists here because base classes are
    // initialised before members.
    Pointer pointer { *graph };
    // Set by pressAndMove and never updated afterwards, so the later move and the late release use
    // the same points even after a second press elsewhere took over.
    juce::Point<float> pressedAt;
    float noted = 0.0f;  // a value an interruption reads for its check

    HeldDrag()
    {
        setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
        setEqBand (1, { 3000.0f, 2.0f, 1.0f, 0 });
        setDecayBand (0, { 300.0f, 100.0f, 1.0f, 0 });
        set ("lowCut", 60.0f);
        graph->setWheelClock ([] { return 1.0e9; });  // one slow turn: no acceleration
        // Cleared after the setup's own writes, so the recorder holds only what a case does;
        // gesturesAlternate and the begin counts depend on this.
        recorder.events.clear();
    }

    // Presses the item's handle and moves it once.
    void pressAndMove (int id, bool wholeSelection)
    {
        // Selecting every shown band first means the press lands on a selected band and keeps the
        // whole selection, so the drag holds all of them rather than one.
        if (wholeSelection)
            graph->selectAllShown();
        pressedAt = graph->handleTarget (id);
        pointer.down (pressedAt);
        pointer.drag (pressedAt + firstMove);
        // An ASSERT here returns only from this helper, so the calling case carries on after a
        // failure, though gtest still records it.
        ASSERT_EQ (graph->getDraggedId(), id);
    }

    // Moves to the second point and releases there, which ends whatever drag is still held.
    void moveAgainAndRelease()
    {
        pointer.drag (pressedAt + lastMove);
        pointer.up (pressedAt + lastMove);
    }

    juce::Point<float> handle (int id) const { return graph->handleTarget (id); }
    juce::Point<float> bubbleField (int id, Field field) const
    {
        // The member pointer picks the rectangle, and the layout is read fresh on each call
        // because the bubble follows its handle as it moves.
        return (graph->bubbleLayout (id).*field).getCentre();
    }

    // Where a frequency ends after a whole drag that took it from `hz` at the press.
    float draggedFrequency (float hz) const { return graph->xToFreq (graph->freqToX (hz) + lastMove.x); }
};

// One row of the wheel-during-drag table: which item is held, whether the whole selection is held,
// where the notch turns, and what one notch should do to which parameter.
struct WheelCase
{
    const char* what;
    int dragged;
    bool wholeSelection;
    int keys;       // held at the turn
    Field overField; // the bubble's field under the turn, or the dragged handle when null
    juce::String parameter;
    std::function<float (float)> turn; // what one notch does to the value it finds
    bool dragScales = true;            // the drag multiplies the value (frequency, multiplier) or adds to it (gain)
};
} // namespace

// Each case runs the same drag twice: once untouched, to learn what the rest of the drag does, and
// once with a turn after the first move. The second result must equal the turn followed by that
// same rest.
TEST (EQGraphHeldDrag, aWheelTurnJoinsTheDragsGestureAndSurvivesTheNextMove)
{
    // add and times build the expected effect of one notch, either a fixed step in the parameter's
    // units or a fixed ratio.
    const auto add = [] (float step) { return [step] (float v) { return v + step; }; };
    const auto times = [] (float factor) { return [factor] (float v) { return v * factor; }; };
    using Layout = EQGraphComponent::BubbleLayout;
    // Gain rows pass false for dragScales because a vertical drag adds decibels. The selection row
    // checks the gain of the second band while the first band's handle is held, so the turn has to
    // reach a band the pointer is not over.
    const WheelCase cases[] = {
        { "Ctrl over the dragged band: its gain", 0, false, Pointer::ctrl, nullptr, eq (0, "Gain"), add (1.0f), false },
        { "Ctrl over a dragged selection: every gain", 0, true, Pointer::ctrl, nullptr, eq (1, "Gain"), add (1.0f), false },
        { "Alt over a dragged decay band: its multiplier", 100, false, Pointer::alt, nullptr, dq (0, "Mult"), times (1.3f) },
        { "Ctrl over a dragged decay band: its multiplier", 100, false, Pointer::ctrl, nullptr, dq (0, "Mult"), times (1.3f) },
        { "plain over the dragged band: its Q", 0, false, 0, nullptr, eq (0, "Q"), times (1.3f) },
        { "the bubble's frequency field", 0, false, 0, &Layout::frequencyField, eq (0, "Freq"), times (1.08f) },
        { "the bubble's gain field", 0, false, 0, &Layout::valueField, eq (0, "Gain"), add (0.5f), false },
        { "a decay bubble's multiplier field", 100, false, 0, &Layout::valueField, dq (0, "Mult"), add (5.0f) },
        { "the bubble's Q field", 0, false, 0, &Layout::qField, eq (0, "Q"), times (1.12f) },
        { "a cut's frequency field", lowCut, false, 0, &Layout::frequencyField, "lowCut", times (1.08f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // What the rest of the drag does to the value, from a run without the turn.
        HeldDrag untouched;
        untouched.pressAndMove (c.dragged, c.wholeSelection);
        const float firstPart = untouched.get (c.parameter);
        untouched.moveAgainAndRelease();
        const float whole = untouched.get (c.parameter);
        // For example, if the first move left a frequency at 1100 Hz and the whole drag at 1300
        // Hz, a turn to 1188 Hz should end at 1188 x 1300 / 1100, about 1404 Hz. For gain, a drag
        // that gives 0.8 dB and then 1.6 dB, with a +1 dB turn in between, should end at 1.8 + 0.8
        // = 2.6 dB.
        const auto restOfDrag = [&] (float v) { return c.dragScales ? v * whole / firstPart : v + whole - firstPart; };

        HeldDrag f;
        f.pressAndMove (c.dragged, c.wholeSelection);
        const auto at = c.overField != nullptr ? f.bubbleField (c.dragged, c.overField) : f.handle (c.dragged);
        const float before = f.get (c.parameter);
        f.pointer.wheel (at, 1.0f, juce::ModifierKeys (c.keys));
        // Open::allowed accepts gestures that are still open, since the drag's own begins have no
        // end until the release; what is checked here is that nothing nests.
        EXPECT_TRUE (f.recorder.gesturesAlternate (Open::allowed));
        // Compared with the value read just before the turn, so only the notch's own effect is
        // measured.
        EXPECT_NEAR (f.get (c.parameter), c.turn (before), 0.06f);

        f.moveAgainAndRelease();
        EXPECT_TRUE (f.recorder.gesturesAlternate());
        // Exactly one begin for the parameter over the whole run: the turn's change must fall
        // inside the gesture the press opened, not open a gesture of its own.
        EXPECT_EQ (f.recorder.count (GestureEvent::begin, f.index (c.parameter)), 1);
        // The rest of the drag moves on from where the turn left the value.
        const float expected = restOfDrag (c.turn (before));
        // The tolerance is 0.2 % of the expected value plus 0.06. Near 1 kHz that allows about
        // 2.06 Hz; for a gain near 2.6 dB it allows about 0.065 dB.
        EXPECT_NEAR (f.get (c.parameter), expected, 0.002f * std::abs (expected) + 0.06f);
    }
}

namespace
{
// during runs after the first move, with the handle still held; afterRelease checks the values
// once both releases have come.
struct Interruption
{
    const char* what;
    int dragged;
    bool wholeSelection;
    std::function<void (HeldDrag&)> during;
    std::function<void (HeldDrag&)> afterRelease;
};

// Calls keyPressed on the graph directly rather than through a window peer, and returns whether
// the graph used the key.
bool key (HeldDrag& f, int code, int modifiers = 0, juce::juce_wchar text = 0)
{
    return f.graph->keyPressed (juce::KeyPress (code, juce::ModifierKeys (modifiers), text));
}

// Clipboard text in the graph's band format, shared by both paste cases; those cases check the
// result as 440 Hz and -6 dB.
constexpr auto pastedBand = "VANTREL_REVERB_EQ|E|440.00000|-6.0000|2.00000|0|0";
} // namespace

TEST (EQGraphHeldDrag, otherEditsDuringADragNeverNestOrLeaveAGestureOpen)
{
    const Interruption cases[] = {
        { "Delete: the held band goes, and with it the drag", 0, false,
          [] (HeldDrag& f) {
              // Noted before the delete. After the release the frequency must still hold this
              // value, which shows the remaining move no longer reached the deleted band.
              f.noted = f.get (eq (0, "Freq"));
              EXPECT_TRUE (key (f, juce::KeyPress::deleteKey));
              EXPECT_EQ (f.graph->getDraggedId(), noItem);
          },
          [] (HeldDrag& f) {
              EXPECT_EQ (f.get (eq (0, "On")), 0.0f);
              EXPECT_EQ (f.get (eq (0, "Freq")), f.noted);
          } },
        { "Backspace: a held selection goes whole", 0, true,
          [] (HeldDrag& f) {
              f.noted = f.get (dq (0, "Freq"));
              EXPECT_TRUE (key (f, juce::KeyPress::backspaceKey));
          },
          [] (HeldDrag& f) {
              EXPECT_EQ (f.get (eq (1, "On")), 0.0f);
              EXPECT_EQ (f.get (dq (0, "Active")), 0.0f);
              EXPECT_EQ (f.get (dq (0, "Freq")), f.noted);
          } },
        { "an arrow key is left to the host and the drag goes on", 0, false,
          [] (HeldDrag& f) { EXPECT_FALSE (key (f, juce::KeyPress::leftKey)); },
          [] (HeldDrag& f) { EXPECT_NEAR (f.get (eq (0, "Freq")), f.draggedFrequency (1000.0f), 2.0f); } },
        { "Escape clears the selection and the drag goes on", 0, false,
          [] (HeldDrag& f) { EXPECT_TRUE (key (f, juce::KeyPress::escapeKey)); },
          [] (HeldDrag& f) {
              EXPECT_TRUE (f.graph->getSelection().empty());
              EXPECT_NEAR (f.get (eq (0, "Freq")), f.draggedFrequency (1000.0f), 2.0f);
          } },
        { "Ctrl+V into the held band after automation switched it off", 0, false,
          [] (HeldDrag& f) {
              f.parameter (eq (0, "On")).setValue (0.0f);  // played back by the host, not told back to it
              f.clipboard.setText (pastedBand);
              // The paste targets the held band while automation has it switched off; the checks
              // after the release expect it switched on again at the pasted values.
              EXPECT_TRUE (key (f, 'v', juce::ModifierKeys::commandModifier, 'v'));
          },
          [] (HeldDrag& f) {
              EXPECT_EQ (f.get (eq (0, "On")), 1.0f);
              EXPECT_NEAR (f.get (eq (0, "Freq")), 440.0f, 0.5f);
              EXPECT_NEAR (f.get (eq (0, "Gain")), -6.0f, 0.01f);
          } },
        { "the band menu deletes the held band", 0, false,
          [] (HeldDrag& f) {
              f.noted = f.get (eq (0, "Freq"));
              // The menu result is passed in directly, as if chosen from the band's menu, without
              // the menu ever opening.
              f.graph->handleBandMenuResult (0, menus::deleteBand);
          },
          [] (HeldDrag& f) {
              EXPECT_EQ (f.get (eq (0, "On")), 0.0f);
              EXPECT_EQ (f.get (eq (0, "Freq")), f.noted);
          } },
        { "the band menu deletes another held band; the rest moves on", 0, true,
          [] (HeldDrag& f) {
              f.noted = f.get (eq (1, "Freq"));
              f.graph->handleBandMenuResult (1, menus::deleteBand);
          },
          [] (HeldDrag& f) {
              // Only the second band is deleted; the first band and the decay band must still end
              // where the whole drag takes them.
              EXPECT_EQ (f.get (eq (1, "Freq")), f.noted);
              EXPECT_NEAR (f.get (eq (0, "Freq")), f.draggedFrequency (1000.0f), 2.0f);
              EXPECT_NEAR (f.get (dq (0, "Freq")), f.draggedFrequency (300.0f), 1.0f);
          } },
        { "the band menu bypasses the held band", 0, false,
          [] (HeldDrag& f) { f.graph->handleBandMenuResult (0, menus::toggleBypass); },
          [] (HeldDrag& f) {
              EXPECT_EQ (f.get (eq (0, "Bypass")), 1.0f);
              EXPECT_NEAR (f.get (eq (0, "Freq")), f.draggedFrequency (1000.0f), 2.0f);
          } },
        { "the cut menu deletes the held cut, which stays deleted", lowCut, false,
          [] (HeldDrag& f) { f.graph->handleCutMenuResult (lowCut, menus::deleteCut); },
          [] (HeldDrag& f) {
              // The low cut reads 20 Hz once deleted, and isCutActive is still false after the
              // release, so the drag's last move did not bring the cut back.
              EXPECT_FLOAT_EQ (f.get ("lowCut"), 20.0f);
              EXPECT_FALSE (f.graph->isCutActive (lowCut));
          } },
        { "Paste Band from the analyzer menu", 0, false,
          [] (HeldDrag& f) {
              f.clipboard.setText (pastedBand);
              f.graph->handleAnalyzerMenuResult (menus::pasteBand);
          },
          [] (HeldDrag& f) {
              // The paste lands in the third output band, while the held band still ends where the
              // whole drag takes it.
              EXPECT_NEAR (f.get (eq (2, "Freq")), 440.0f, 0.5f);
              EXPECT_NEAR (f.get (eq (0, "Freq")), f.draggedFrequency (1000.0f), 2.0f);
          } },
        { "a decay shape over the held decay band", 100, false,
          [] (HeldDrag& f) { f.graph->applyDecayShape (2); },  // Warm: Low Shelf, 320 Hz, 128 %
          [] (HeldDrag& f) {
              EXPECT_NEAR (f.get (dq (0, "Freq")), 320.0f, 0.1f);
              EXPECT_NEAR (f.get (dq (0, "Mult")), 128.0f, 0.1f);
          } },
        { "the exact-value dialog's OK on the held band", 0, false,
          [] (HeldDrag& f) {
              f.graph->showEditDialog (0);
              auto* dialog = f.graph->getEditDialog();
              ASSERT_NE (dialog, nullptr);
              dialog->getTextEditor ("frequency")->setText ("2k");
              dialog->getTextEditor ("value")->setText ("5");
              // Result 1 closes the dialog as OK, and pumping messages lets its result be handled
              // before the case goes on.
              dialog->exitModalState (1);
              test::pumpMessages (50);
              EXPECT_NEAR (f.get (eq (0, "Freq")), 2000.0f, 1.0f);
          },
          [] (HeldDrag& f) {
              // The rest of the drag moves on from the typed values.
              auto& g = *f.graph;
              // After the dialog only the second move remains, and it starts from the typed 2000
              // Hz and 5 dB rather than from the dragged values.
              const auto rest = lastMove - firstMove;
              EXPECT_NEAR (f.get (eq (0, "Freq")), g.xToFreq (g.freqToX (2000.0f) + rest.x), 3.0f);
              EXPECT_NEAR (f.get (eq (0, "Gain")), 5.0f + g.yToGain (g.gainToY (0.0f) + rest.y), 0.06f);
          } },
        { "a second press on another handle takes over", 0, false,
          [] (HeldDrag& f) {
              f.noted = f.get (eq (0, "Freq"));
              // A left press on the second band's handle while the first is held. The first band's
              // frequency must stay as noted, so the earlier drag ended there.
              f.pointer.down (f.handle (1));
              EXPECT_EQ (f.graph->getDraggedId(), 1);
          },
          [] (HeldDrag& f) { EXPECT_EQ (f.get (eq (0, "Freq")), f.noted); } },
        { "a second press on the bubble's gain field takes over", 0, false,
          [] (HeldDrag& f) {
              f.noted = f.get (eq (0, "Freq"));
              // A press on a bubble field holds no handle, so getDraggedId gives noItem even
              // though the press took over.
              f.pointer.down (f.bubbleField (0, &EQGraphComponent::BubbleLayout::valueField));
              EXPECT_EQ (f.graph->getDraggedId(), noItem);
          },
          [] (HeldDrag& f) { EXPECT_EQ (f.get (eq (0, "Freq")), f.noted); } },
        { "a right press ends the drag and opens the band menu", 0, false,
          [] (HeldDrag& f) {
              f.noted = f.get (eq (0, "Freq"));
              f.pointer.down (f.handle (0), Pointer::right());
              EXPECT_EQ (f.graph->getDraggedId(), noItem);
              // The right press opens a popup menu; dismissing it at once keeps an open menu from
              // carrying into the next case.
              juce::PopupMenu::dismissAllActiveMenus();
          },
          [] (HeldDrag& f) { EXPECT_EQ (f.get (eq (0, "Freq")), f.noted); } },
        { "the FLAT button pressed while a decay band is held", 100, false,
          [] (HeldDrag& f) { f.pointer.down ({ 180.0f, 14.0f }); },
          [] (HeldDrag& f) {
              // The decay band ends inactive at 100 % even though it was held, so the press
              // overrode the drag and its last move.
              EXPECT_EQ (f.get (dq (0, "Active")), 0.0f);
              EXPECT_FLOAT_EQ (f.get (dq (0, "Mult")), 100.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh fixture for each case, so no selection, clipboard text or recorded event reaches
        // the next case.
        HeldDrag f;
        f.pressAndMove (c.dragged, c.wholeSelection);
        c.during (f);
        // Checked between the interruption and the release: drags may still be open, but no
        // parameter may have two begins in a row.
        EXPECT_TRUE (f.recorder.gesturesAlternate (Open::allowed));
        f.moveAgainAndRelease();
        // A release late from whichever press came first ends nothing twice.
        f.pointer.up (f.pressedAt + lastMove);
        EXPECT_TRUE (f.recorder.gesturesAlternate());
        EXPECT_EQ (f.graph->getDraggedId(), noItem);
        c.afterRelease (f);
        // A dialog left open by a case is closed with result 0, and messages are pumped so no
        // modal state carries into the next case.
        if (auto* dialog = f.graph->getEditDialog())
            dialog->exitModalState (0);
        test::pumpMessages (20);
    }
}
