// What a user's keys, wheel turns and value-bubble fields do to the curve editor's bands, checked
// by which parameters move and by how much: every key the graph answers, with each modifier; the
// wheel over handles, empty plot, cuts and each bubble field, with each modifier; the bubble's
// fields clicked, dragged and typed into.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace vantrel;
using test::dq;
using test::eq;
using test::GraphFixture;
using test::Pointer;

namespace
{
using Values = std::map<juce::String, float>;

constexpr int none = 0, shift = Pointer::shift, ctrl = Pointer::ctrl, alt = Pointer::alt;

juce::String modifierName (int mods)
{
    juce::String s;
    if (mods & ctrl) s << "Ctrl+";
    if (mods & alt) s << "Alt+";
    if (mods & shift) s << "Shift+";
    return s;
}

// Three output-EQ bands, two decay bands and a low cut, spread so that no handle or bubble covers
// another's; eq1, eq2 and dq1 selected, in that order.
struct InputFixture : GraphFixture
{
    Pointer pointer { *graph };
    double now = 100000.0;

    InputFixture()
    {
        setEqBand (0, { 500.0f, 0.0f, 1.0f, 0 });
        setEqBand (1, { 3000.0f, 2.0f, 2.0f, 0 });
        setEqBand (2, { 120.0f, -4.0f, 0.9f, 1 });  // Low Shelf: Q up to 1
        setDecayBand (0, { 1000.0f, 80.0f, 1.0f, 0 });
        setDecayBand (1, { 6000.0f, 120.0f, 0.5f, 0 });
        set ("lowCut", 60.0f);
        graph->selectOnly (0);
        graph->toggleSelected (1);
        graph->toggleSelected (100);
        // Slow steps: no wheel acceleration unless a case asks for it.
        graph->setWheelClock ([this] { return now += 1000.0; });
        before = values();
    }

    Values before;

    // Every parameter of the processor in its own units.
    Values values() const
    {
        Values v;
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                v[ranged->paramID] = ranged->convertFrom0to1 (ranged->getValue());
        return v;
    }

    // The parameters that moved since the fixture was made, with their new values.
    Values changed() const
    {
        Values moved;
        for (const auto& [id, value] : values())
            if (std::abs (value - before.at (id)) > 1e-6f * std::max (1.0f, std::abs (value)))
                moved[id] = value;
        return moved;
    }

    juce::Point<float> handle (int id) const { return graph->handleTarget (id); }
};

// The moved parameters match the expected ones, each to within a thousandth of its value.
::testing::AssertionResult movedExactly (const Values& moved, const Values& expected)
{
    bool same = moved.size() == expected.size();
    for (const auto& [id, value] : expected)
        same = same && moved.count (id) == 1 && std::abs (moved.at (id) - value) <= 1e-3f * std::max (1.0f, std::abs (value));
    if (same)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "moved:";
    for (const auto& [id, value] : moved)
        failure << " " << id << "=" << value;
    failure << "; expected:";
    for (const auto& [id, value] : expected)
        failure << " " << id << "=" << value;
    return failure;
}

// A key as the window system delivers it: to the graph's window, through its peer.
bool press (EQGraphComponent& graph, const juce::KeyPress& key)
{
    auto* peer = graph.getPeer();
    return peer != nullptr && peer->handleKeyPress (key);
}

juce::KeyPress letter (char c, int mods)
{
    const auto upper = static_cast<juce::juce_wchar> (juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (c)));
    return juce::KeyPress (upper, juce::ModifierKeys (mods), (mods & shift) != 0 ? upper : static_cast<juce::juce_wchar> (c));
}
} // namespace

// Escape, Delete and Backspace mean the same with any modifier; A, C and V act only with Ctrl
// (Shift added or not); any other key, the arrows included, is left to the host.
TEST (EQGraphKeys, everyKeyActsWithTheModifiersThatKeepItsMeaningAndOnlyThose)
{
    enum Effect
    {
        clearsSelection,
        deletesSelection,
        selectsAll,
        copiesFirstSelected,
        pastes,
        nothing
    };
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        Effect effect;
    };
    std::vector<Case> cases;
    for (const int mods : { none, shift, ctrl, alt, ctrl | shift })
    {
        cases.push_back ({ "Escape", juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys (mods), 0), clearsSelection });
        cases.push_back ({ "Delete", juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (mods), 0), deletesSelection });
        cases.push_back ({ "Backspace", juce::KeyPress (juce::KeyPress::backspaceKey, juce::ModifierKeys (mods), 0), deletesSelection });
        const bool withCtrl = (mods & ctrl) != 0;
        cases.push_back ({ "A", letter ('a', mods), withCtrl ? selectsAll : nothing });
        cases.push_back ({ "C", letter ('c', mods), withCtrl ? copiesFirstSelected : nothing });
        cases.push_back ({ "V", letter ('v', mods), withCtrl ? pastes : nothing });
        cases.push_back ({ "X", letter ('x', mods), nothing });
        cases.push_back ({ "Left", juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys (mods), 0), nothing });
        cases.push_back ({ "Up", juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys (mods), 0), nothing });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (modifierName (c.key.getModifiers().getRawFlags()) + c.name);
        InputFixture f;
        auto& graph = *f.graph;
        // Selected in the order dq1, eq2: the copy takes the decay band.
        graph.selectOnly (100);
        graph.toggleSelected (1);
        f.clipboard.setText ("VANTREL_REVERB_EQ|E|700.00000|-6.0000|4.00000|5|2");
        juce::Component window;
        window.setSize (test::graphWidth, test::graphHeight);
        window.addAndMakeVisible (graph);
        window.addToDesktop (0);
        window.setVisible (true);
        graph.grabKeyboardFocus();

        const bool used = press (graph, c.key);
        EXPECT_EQ (used, c.effect != nothing);
        switch (c.effect)
        {
            case clearsSelection:
                EXPECT_TRUE (graph.getSelection().empty());
                EXPECT_TRUE (f.changed().empty());
                break;
            case deletesSelection:
                EXPECT_TRUE (movedExactly (f.changed(), { { eq (1, "On"), 0.0f }, { dq (0, "Active"), 0.0f } }));
                EXPECT_TRUE (graph.getSelection().empty());
                break;
            case selectsAll:
                EXPECT_EQ (graph.getSelection(), (std::vector<int> { 0, 1, 2, 100, 101 }));
                EXPECT_TRUE (f.changed().empty());
                break;
            case copiesFirstSelected:
                EXPECT_TRUE (f.clipboard.getText().startsWith ("VANTREL_REVERB_EQ|D|1000.0")) << f.clipboard.getText();
                EXPECT_TRUE (f.changed().empty());
                break;
            case pastes:
                EXPECT_TRUE (movedExactly (f.changed(), { { eq (3, "On"), 1.0f }, { eq (3, "Freq"), 700.0f }, { eq (3, "Gain"), -6.0f },
                                                          { eq (3, "Q"), 4.0f }, { eq (3, "Type"), 5.0f }, { eq (3, "Chan"), 2.0f } }));
                EXPECT_EQ (graph.getSelection(), std::vector<int> { 3 });
                break;
            case nothing:
                EXPECT_EQ (graph.getSelection(), (std::vector<int> { 100, 1 }));
                EXPECT_TRUE (f.changed().empty());
                EXPECT_TRUE (f.clipboard.getText().startsWith ("VANTREL_REVERB_EQ|E|700")) << f.clipboard.getText();
                break;
        }
        window.removeFromDesktop();
    }
}

// Over a band the wheel edits that band, or the selection when the band is in it; over empty
// plot or a cut, the selection. Plain: Q. Ctrl: gain of output-EQ bands, multiplier of decay
// bands. Alt: multiplier of decay bands, Q of output-EQ bands. Shift makes every step fine.
TEST (EQGraphWheel, eachModifierMovesItsParameterOfTheBandsUnderThePointer)
{
    enum Place
    {
        selectedEq,      // eq1, in the selection {eq1, eq2, dq1}
        unselectedShelf, // eq3, a Low Shelf
        unselectedDecay, // dq2
        emptyPlot,
        lowCutHandle
    };
    struct Case
    {
        Place place;
        int mods;
        float delta;
        Values expected;
    };
    const float plain = 1.3f, fine = 1.06f;
    const Values qOfSelection { { eq (0, "Q"), 1.0f * plain }, { eq (1, "Q"), 2.0f * plain }, { dq (0, "Q"), 1.0f * plain } };
    const Case cases[] = {
        { selectedEq, none, 1.0f, qOfSelection },
        { selectedEq, shift, 1.0f, { { eq (0, "Q"), fine }, { eq (1, "Q"), 2.0f * fine }, { dq (0, "Q"), fine } } },
        { selectedEq, none, -1.0f, { { eq (0, "Q"), 1.0f / plain }, { eq (1, "Q"), 2.0f / plain }, { dq (0, "Q"), 1.0f / plain } } },
        { selectedEq, ctrl, 1.0f, { { eq (0, "Gain"), 1.0f }, { eq (1, "Gain"), 3.0f }, { dq (0, "Mult"), 80.0f * plain } } },
        { selectedEq, ctrl | shift, -1.0f, { { eq (0, "Gain"), -0.2f }, { eq (1, "Gain"), 1.8f }, { dq (0, "Mult"), 80.0f / fine } } },
        { selectedEq, alt, 1.0f, { { eq (0, "Q"), plain }, { eq (1, "Q"), 2.0f * plain }, { dq (0, "Mult"), 80.0f * plain } } },
        { selectedEq, alt | shift, 1.0f, { { eq (0, "Q"), fine }, { eq (1, "Q"), 2.0f * fine }, { dq (0, "Mult"), 80.0f * fine } } },
        { unselectedShelf, none, 1.0f, { { eq (2, "Q"), 1.0f } } },  // 0.9 x 1.3, held at a shelf's limit
        { unselectedShelf, none, -2.0f, { { eq (2, "Q"), 0.9f / (plain * plain) } } },
        { unselectedShelf, ctrl, 1.0f, { { eq (2, "Gain"), -3.0f } } },
        { unselectedShelf, alt, 1.0f, { { eq (2, "Q"), 1.0f } } },
        { unselectedDecay, none, 1.0f, { { dq (1, "Q"), 0.5f * plain } } },
        { unselectedDecay, alt, -1.0f, { { dq (1, "Mult"), 120.0f / plain } } },
        { unselectedDecay, ctrl, 1.0f, { { dq (1, "Mult"), 120.0f * plain } } },
        { unselectedDecay, alt | shift, 1.0f, { { dq (1, "Mult"), 120.0f * fine } } },
        { emptyPlot, none, 1.0f, qOfSelection },
        { emptyPlot, ctrl, 1.0f, { { eq (0, "Gain"), 1.0f }, { eq (1, "Gain"), 3.0f }, { dq (0, "Mult"), 80.0f * plain } } },
        { lowCutHandle, none, 1.0f, qOfSelection },  // the cut itself has nothing a wheel turns
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (modifierName (c.mods) + "wheel " + juce::String (c.delta) + " at place " + juce::String (static_cast<int> (c.place)));
        InputFixture f;
        const juce::Point<float> at = c.place == selectedEq        ? f.handle (0)
                                    : c.place == unselectedShelf   ? f.handle (2)
                                    : c.place == unselectedDecay   ? f.handle (101)
                                    : c.place == lowCutHandle      ? f.handle (EQGraphComponent::lowCutId)
                                                                   : juce::Point<float> (f.graph->freqToX (8000.0f), f.graph->getPlotArea().getY() + 10.0f);
        ASSERT_EQ (f.graph->hitTestHandle (at), c.place == selectedEq ? 0 : c.place == unselectedShelf ? 2 : c.place == unselectedDecay ? 101
                                                : c.place == lowCutHandle ? EQGraphComponent::lowCutId : EQGraphComponent::noItem);
        f.pointer.wheel (at, c.delta, juce::ModifierKeys (c.mods));
        EXPECT_TRUE (movedExactly (f.changed(), c.expected));
    }

    // With nothing selected, a turn over empty plot edits nothing.
    InputFixture f;
    f.graph->clearSelection();
    f.pointer.wheel ({ f.graph->freqToX (8000.0f), f.graph->getPlotArea().getY() + 10.0f }, 1.0f);
    EXPECT_TRUE (f.changed().empty());
}

// Over a field of the bubble the wheel edits that field of the bubble's band alone, whatever is
// selected: frequency in steps of x1.08, gain 0.5 dB, multiplier 5 points, Q x1.12; Shift a
// fifth of a step; Ctrl and Alt change nothing there.
TEST (EQGraphWheel, overABubbleFieldItStepsThatFieldOfThatBandOnly)
{
    enum Field
    {
        frequency,
        value,
        q
    };
    struct Case
    {
        int id;
        Field field;
        int mods;
        float delta;
        Values expected;
    };
    const Case cases[] = {
        { 1, frequency, none, 1.0f, { { eq (1, "Freq"), 3000.0f * 1.08f } } },
        { 1, frequency, shift, 1.0f, { { eq (1, "Freq"), 3000.0f * std::pow (1.08f, 0.2f) } } },
        { 1, frequency, ctrl, -1.0f, { { eq (1, "Freq"), 3000.0f / 1.08f } } },
        { 1, frequency, alt, 1.0f, { { eq (1, "Freq"), 3000.0f * 1.08f } } },
        { 1, value, none, 1.0f, { { eq (1, "Gain"), 2.5f } } },
        { 1, value, shift, -1.0f, { { eq (1, "Gain"), 1.9f } } },
        { 1, value, ctrl, 1.0f, { { eq (1, "Gain"), 2.5f } } },
        { 1, q, none, 1.0f, { { eq (1, "Q"), 2.0f * 1.12f } } },
        { 1, q, shift, 1.0f, { { eq (1, "Q"), 2.0f * std::pow (1.12f, 0.2f) } } },
        { 2, q, none, 1.0f, { { eq (2, "Q"), 0.9f * 1.12f > 1.0f ? 1.0f : 0.9f * 1.12f } } },
        { 101, frequency, none, -1.0f, { { dq (1, "Freq"), 6000.0f / 1.08f } } },
        { 101, value, none, -1.0f, { { dq (1, "Mult"), 115.0f } } },
        { 101, value, shift, 1.0f, { { dq (1, "Mult"), 121.0f } } },
        { 101, value, alt, 1.0f, { { dq (1, "Mult"), 125.0f } } },
        { 101, q, none, 1.0f, { { dq (1, "Q"), 0.5f * 1.12f } } },
        { EQGraphComponent::lowCutId, frequency, none, 1.0f, { { "lowCut", 60.0f * 1.08f } } },
        { EQGraphComponent::lowCutId, frequency, shift, -1.0f, { { "lowCut", 60.0f / std::pow (1.08f, 0.2f) } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (modifierName (c.mods) + "wheel " + juce::String (c.delta) + " on field " + juce::String (static_cast<int> (c.field))
                      + " of " + juce::String (c.id));
        InputFixture f;
        f.pointer.move (f.handle (c.id));
        ASSERT_EQ (f.graph->getHoveredId(), c.id);
        const auto layout = f.graph->bubbleLayout (c.id);
        const auto at = (c.field == frequency ? layout.frequencyField : c.field == value ? layout.valueField : layout.qField).getCentre();
        f.pointer.wheel (at, c.delta, juce::ModifierKeys (c.mods));
        EXPECT_TRUE (movedExactly (f.changed(), c.expected));
    }
}

// The bubble's fields, each by its effect on the bubble's own band: a click on bypass, type,
// channel and delete; a drag on frequency, value and Q; a double-click on a value field opens
// the dialog for that band, and what is typed there is what the band gets.
TEST (EQGraphBubble, everyFieldActsOnTheBandItBelongsTo)
{
    enum Action
    {
        click,
        dragRight60,
        dragUp30
    };
    enum Part
    {
        bypass,
        frequency,
        value,
        q,
        type,
        channel,
        remove
    };
    struct Case
    {
        int id;
        Part part;
        Action action;
        Values expected;
    };
    const Case cases[] = {
        { 1, bypass, click, { { eq (1, "Bypass"), 1.0f } } },
        { 1, type, click, { { eq (1, "Type"), 1.0f } } },
        { 1, channel, click, { { eq (1, "Chan"), 1.0f } } },
        { 1, remove, click, { { eq (1, "On"), 0.0f } } },
        { 1, frequency, dragRight60, { { eq (1, "Freq"), 3000.0f * std::sqrt (2.0f) } } },  // 120 px an octave
        { 1, value, dragUp30, { { eq (1, "Gain"), 5.0f } } },                                // 0.1 dB a pixel
        { 1, q, dragRight60, { { eq (1, "Q"), 2.0f * std::exp (60.0f * 0.012f) } } },
        { 101, bypass, click, { { dq (1, "Bypass"), 1.0f } } },
        { 101, type, click, { { dq (1, "Type"), 1.0f } } },
        { 101, channel, click, {} },  // a decay band has no channel
        { 101, remove, click, { { dq (1, "Active"), 0.0f } } },
        { 101, value, dragUp30, { { dq (1, "Mult"), 120.0f + 30.0f * 0.55f } } },
        { 101, frequency, dragRight60, { { dq (1, "Freq"), 6000.0f * std::sqrt (2.0f) } } },
        { EQGraphComponent::lowCutId, frequency, dragRight60, { { "lowCut", 60.0f * std::sqrt (2.0f) } } },
        { EQGraphComponent::lowCutId, bypass, click, {} },  // a cut has no bypass
        { EQGraphComponent::lowCutId, remove, click, { { "lowCut", 20.0f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("part " + juce::String (static_cast<int> (c.part)) + " of " + juce::String (c.id));
        InputFixture f;
        f.pointer.move (f.handle (c.id));
        ASSERT_EQ (f.graph->getHoveredId(), c.id);
        const auto layout = f.graph->bubbleLayout (c.id);
        const juce::Rectangle<float> rects[] = { layout.bypassToggle, layout.frequencyField, layout.valueField, layout.qField,
                                                 layout.typeField,    layout.channelField,   layout.deleteButton };
        const auto at = rects[c.part].getCentre();
        if (c.action == click)
        {
            f.pointer.click (at);
        }
        else
        {
            const auto to = at + (c.action == dragRight60 ? juce::Point<float> (60.0f, 0.0f) : juce::Point<float> (0.0f, -30.0f));
            f.pointer.down (at);
            f.pointer.drag (to);
            f.pointer.up (to);
        }
        EXPECT_TRUE (movedExactly (f.changed(), c.expected));
        // The selection {eq1, eq2, dq1} is not what a bubble edits.
        EXPECT_EQ (f.graph->getSelection().size(), c.part == remove && c.id == 1 ? 2u : 3u);
    }

    // A band without the field: a Low Cut's or a decay notch's value row does nothing.
    for (const int id : { 0, 100 })
    {
        InputFixture f;
        f.set (id == 0 ? eq (0, "Type") : dq (0, "Type"), 3.0f);  // Low Cut, Notch
        f.before = f.values();
        f.pointer.move (f.handle (id));
        ASSERT_EQ (f.graph->getHoveredId(), id);
        const auto at = f.graph->bubbleLayout (id).valueField.getCentre();
        f.pointer.down (at);
        f.pointer.drag (at + juce::Point<float> (0.0f, -30.0f));
        f.pointer.up (at + juce::Point<float> (0.0f, -30.0f));
        // The row is the bubble's own: nothing under it is dragged or lassoed.
        EXPECT_TRUE (f.changed().empty()) << id;
    }
}

TEST (EQGraphBubble, aDoubleClickOnAFieldOpensTheDialogForThatBandAndWritesWhatIsTyped)
{
    struct Case
    {
        int id;
        const char* typedFrequency;
        const char* typedValue;
        const char* typedQ;
        Values expected;
    };
    const Case cases[] = {
        { 1, "1.2 kHz", "-3.5", "0.5", { { eq (1, "Freq"), 1200.0f }, { eq (1, "Gain"), -3.5f }, { eq (1, "Q"), 0.5f } } },
        { 101, "450", "175", "2", { { dq (1, "Freq"), 450.0f }, { dq (1, "Mult"), 175.0f }, { dq (1, "Q"), 2.0f } } },
        { 2, "90hz", "30", "4", { { eq (2, "Freq"), 90.0f }, { eq (2, "Gain"), 24.0f }, { eq (2, "Q"), 1.0f } } },  // limits of a shelf
        { EQGraphComponent::lowCutId, "35", nullptr, nullptr, { { "lowCut", 35.0f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        InputFixture f;
        f.pointer.move (f.handle (c.id));
        f.pointer.doubleClick (f.graph->bubbleLayout (c.id).frequencyField.getCentre());
        auto* dialog = f.graph->getEditDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("frequency")->setText (c.typedFrequency);
        if (c.typedValue != nullptr)
            dialog->getTextEditor ("value")->setText (c.typedValue);
        if (c.typedQ != nullptr)
            dialog->getTextEditor ("q")->setText (c.typedQ);
        dialog->exitModalState (1);
        test::pumpMessages (50);
        EXPECT_TRUE (movedExactly (f.changed(), c.expected));
    }
}

// A real wheel notch is a fraction of a step (50/256 from the X server, 60/256 from Windows). A
// fine gain step of it (a fifth) is under half the gain parameter's 0.1 dB grid, so unless each
// notch moves at least one grid step it rounds back to where it was and Shift does nothing.
TEST (EQGraphWheel, aFineGainNotchMovesTheGainOnARealWheel)
{
    const float notch = 50.0f / 256.0f;
    for (const bool inBubble : { false, true })
    {
        SCOPED_TRACE (inBubble ? "bubble gain field" : "Ctrl over the handle");
        InputFixture f;
        f.pointer.move (f.handle (1));
        const auto at = inBubble ? f.graph->bubbleLayout (1).valueField.getCentre() : f.handle (1);
        const int mods = inBubble ? shift : ctrl | shift;
        for (int i = 0; i < 3; ++i)
            f.pointer.wheel (at, notch, juce::ModifierKeys (mods));
        EXPECT_GT (f.get (eq (1, "Gain")), 2.0f);
        for (int i = 0; i < 6; ++i)
            f.pointer.wheel (at, -notch, juce::ModifierKeys (mods));
        EXPECT_LT (f.get (eq (1, "Gain")), 2.0f);
    }
}
