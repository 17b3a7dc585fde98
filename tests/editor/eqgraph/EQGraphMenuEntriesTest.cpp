// Every entry of the curve editor's menus, opened as a user opens them (a right click on a band, a
// cut or the empty plot, a click on SHAPES) and chosen by its text, checked by what it does to the
// parameters, the stored display settings or the picture.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace vantrel;
using test::dq;
using test::eq;
using test::GraphFixture;
using test::Pointer;

namespace
{
struct MenuFixture : GraphFixture
{
    Pointer pointer { *graph };

    ~MenuFixture() { test::closeMenus(); }

    // Press and release happen at the same point with the right button and no move between them,
    // so the graph sees a right click rather than a drag.
    void rightClick (juce::Point<float> at)
    {
        pointer.down (at, Pointer::right());
        pointer.up (at, Pointer::right());
    }

    // A spot of the plot far from every handle and from the decay curve: the analyzer menu's place.
    juce::Point<float> emptyPlot() const { return { graph->freqToX (60.0f), graph->getPlotArea().getY() + 12.0f }; }

    // What the plot shows, without the header.
    juce::Image plotPicture() { return paint().getClippedImage (graph->getPlotArea().toNearestInt()).createCopy(); }
};

// Sum of absolute channel differences between two pictures of one size.
double difference (const juce::Image& a, const juce::Image& b)
{
    // Reads only the size of a, so b must be at least as large. Alpha is ignored. For example, one
    // pixel differing by 10 in red and 4 in blue adds 14.
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }
    return sum;
}

// Noise into a FIFO, as the processor's audio thread would push it.
void feedNoise (SpectrumFifo& fifo, int samples, float level)
{
    // The seed is fixed, so the noise, and every picture drawn from it, is the same on every run.
    juce::Random random (7);
    std::vector<float> left (static_cast<size_t> (samples)), right (left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        // nextFloat lies in [0, 1), so each sample lies in [-level, level): with level 0.5, that
        // is [-0.5, 0.5).
        left[i] = level * (random.nextFloat() * 2.0f - 1.0f);
        // Both channels carry the same signal.
        right[i] = left[i];
    }
    fifo.push (left.data(), right.data(), samples);
}

// The clipboard holds a band of this kind and these values (numbers to within a float's keeping).
bool copiedBandIs (const juce::String& text, const juce::StringArray& expected)
{
    // Tokens are split on "|" with no quote characters. Field 0 is the header, so a band with n
    // expected entries has n + 1 fields. For example, "VANTREL_REVERB_EQ|E|3000|-5|0.9|0|2"
    // matches the six entries {"E","3000","-5","0.9","0","2"}.
    const auto fields = juce::StringArray::fromTokens (text, "|", "");
    if (fields.size() != expected.size() + 1 || fields[0] != "VANTREL_REVERB_EQ" || fields[1] != expected[0])
        return false;
    // Expected entry i is compared with field i + 1. The tolerance is relative above a magnitude
    // of 1 and absolute below it: 3000 allows 3, while 0.9 allows 0.001.
    for (int i = 1; i < expected.size(); ++i)
        if (std::abs (fields[i + 1].getDoubleValue() - expected[i].getDoubleValue()) > 1e-3 * std::max (1.0, std::abs (expected[i].getDoubleValue())))
            return false;
    return true;
}

float loudest (const SpectrumAnalyzer& analyzer)
{
    // The highest smoothed level serves as a sign of whether the analyzer has read any signal at
    // all.
    const auto& levels = analyzer.getSmoothedDb();
    return *std::max_element (levels.begin(), levels.end());
}
} // namespace

// Each type and channel entry writes its own value to the band under the pointer, and to no
// other band; the actions bypass, enable, copy, open the dialog for that band and delete it.
TEST (EQGraphMenuEntries, everyEntryOfAnOutputEqBandsMenuActsOnThatBand)
{
    MenuFixture f;
    auto& graph = *f.graph;
    // Slot 0 holds distinct values as a witness, so a menu entry that wrote to the wrong band
    // would show up in its parameters.
    const test::EqBand other { 200.0f, 4.0f, 2.0f, 0, 0 };
    f.setEqBand (0, other);

    struct TypeCase
    {
        const char* text;
        int type;
    };
    for (const auto& c : { TypeCase { "Bell", 0 }, TypeCase { "Low Shelf", 1 }, TypeCase { "Low Cut", 3 }, TypeCase { "High Shelf", 2 },
                           TypeCase { "High Cut", 4 }, TypeCase { "Notch", 5 }, TypeCase { "Band Pass", 6 }, TypeCase { "Tilt Shelf", 7 },
                           TypeCase { "Flat Tilt", 8 }, TypeCase { "All Pass", 9 } })
    {
        SCOPED_TRACE (c.text);
        // The band starts at the next type, so choosing the entry is a real change. Bell (0)
        // starts as type 1, and All Pass (9) wraps round to start as 0. Channel 1 lets the test
        // check that a type entry leaves the channel alone.
        f.setEqBand (4, { 3000.0f, -5.0f, 0.9f, (c.type + 1) % 10, 1 });
        f.rightClick (graph.handleTarget (4));
        ASSERT_TRUE (test::chooseMenuItem ({ c.text }));
        EXPECT_EQ (f.get (eq (4, "Type")), static_cast<float> (c.type));
        EXPECT_EQ (f.get (eq (4, "Chan")), 1.0f);
        EXPECT_EQ (f.get (eq (0, "Type")), 0.0f);
        // Choosing an entry closes the whole menu.
        EXPECT_TRUE (test::openMenus().empty());
    }

    for (const auto& c : { TypeCase { "Stereo", 0 }, TypeCase { "Mid", 1 }, TypeCase { "Side", 2 }, TypeCase { "Left", 3 }, TypeCase { "Right", 4 } })
    {
        SCOPED_TRACE (c.text);
        // The channel starts one step ahead, wrapping at 5. Type 0 lets the test check that a
        // channel entry leaves the type alone.
        f.setEqBand (4, { 3000.0f, -5.0f, 0.9f, 0, (c.type + 1) % 5 });
        f.rightClick (graph.handleTarget (4));
        ASSERT_TRUE (test::chooseMenuItem ({ "Channel", c.text }));
        EXPECT_EQ (f.get (eq (4, "Chan")), static_cast<float> (c.type));
        EXPECT_EQ (f.get (eq (4, "Type")), 0.0f);
        EXPECT_EQ (f.get (eq (0, "Chan")), 0.0f);
    }

    f.setEqBand (4, { 3000.0f, -5.0f, 0.9f, 0, 2 });
    f.rightClick (graph.handleTarget (4));
    // The same entry reads "Bypass Band" while the band is active and "Enable Band" once it is
    // bypassed, so the second right click finds the opposite text.
    ASSERT_TRUE (test::chooseMenuItem ({ "Bypass Band" }));
    EXPECT_EQ (f.get (eq (4, "Bypass")), 1.0f);
    EXPECT_FALSE (graph.readEqBand (4).enabled);
    f.rightClick (graph.handleTarget (4));
    ASSERT_TRUE (test::chooseMenuItem ({ "Enable Band" }));
    EXPECT_EQ (f.get (eq (4, "Bypass")), 0.0f);
    EXPECT_EQ (f.get (eq (0, "Bypass")), 0.0f);

    f.rightClick (graph.handleTarget (4));
    ASSERT_TRUE (test::chooseMenuItem ({ "Copy Band" }));
    // The copy carries kind E followed by frequency, gain, Q, type 0 and channel 2, in that order.
    EXPECT_TRUE (copiedBandIs (f.clipboard.getText(), { "E", "3000", "-5", "0.9", "0", "2" })) << f.clipboard.getText();

    // The dialog opens on this band's values, and OK writes what was typed to it.
    f.rightClick (graph.handleTarget (4));
    ASSERT_TRUE (test::chooseMenuItem ({ "Edit Exact Values..." }));
    auto* dialog = graph.getEditDialog();
    ASSERT_NE (dialog, nullptr);
    // The dialog shows frequency with a unit and two decimals. It accepts "2.5k" as 2500.
    EXPECT_EQ (dialog->getTextEditorContents ("frequency"), "3.00 kHz");
    EXPECT_EQ (dialog->getTextEditorContents ("value"), "-5.00");
    dialog->getTextEditor ("frequency")->setText ("2.5k");
    dialog->getTextEditor ("value")->setText ("-7.5");
    dialog->getTextEditor ("q")->setText ("3");
    // Exiting with 1 stands for OK. The result arrives through the message loop, so messages are
    // pumped before the parameters are read.
    dialog->exitModalState (1);
    test::pumpMessages (50);
    EXPECT_NEAR (f.get (eq (4, "Freq")), 2500.0f, 0.5f);
    EXPECT_NEAR (f.get (eq (4, "Gain")), -7.5f, 1e-3f);
    EXPECT_NEAR (f.get (eq (4, "Q")), 3.0f, 1e-3f);
    EXPECT_NEAR (f.get (eq (0, "Freq")), other.hz, 0.01f);
    EXPECT_NEAR (f.get (eq (0, "Gain")), other.gainDb, 1e-3f);

    // The selection is {0, 4}. Deleting band 4 must leave only 0 selected and no handle at band
    // 4's old spot.
    graph.selectOnly (0);
    graph.toggleSelected (4);
    f.rightClick (graph.handleTarget (4));
    ASSERT_TRUE (test::chooseMenuItem ({ "Delete Band" }));
    EXPECT_EQ (f.get (eq (4, "On")), 0.0f);
    EXPECT_EQ (f.get (eq (0, "On")), 1.0f);
    EXPECT_EQ (graph.getSelection(), std::vector<int> { 0 });
    EXPECT_EQ (graph.hitTestHandle (graph.handleTarget (4)), EQGraphComponent::noItem);
}

TEST (EQGraphMenuEntries, everyEntryOfADecayBandsMenuActsOnThatBand)
{
    MenuFixture f;
    auto& graph = *f.graph;
    // Slot 0 of the decay family is the witness here, with type 1.
    f.setDecayBand (0, { 150.0f, 60.0f, 1.0f, 1 });

    struct TypeCase
    {
        const char* text;
        int type;
    };
    for (const auto& c : { TypeCase { "Bell", 0 }, TypeCase { "Low Shelf", 1 }, TypeCase { "High Shelf", 2 }, TypeCase { "Notch", 3 } })
    {
        SCOPED_TRACE (c.text);
        // The type starts one step ahead, wrapping at 4.
        f.setDecayBand (2, { 2000.0f, 150.0f, 0.8f, (c.type + 1) % 4 });
        // Decay bands are addressed as 100 plus their slot, so 102 is slot 2.
        f.rightClick (graph.handleTarget (102));
        // No channel for a decay band.
        ASSERT_EQ (test::openMenus().size(), 1u);
        EXPECT_FALSE (test::menuTexts (*test::openMenus().back()).contains ("Channel"));
        ASSERT_TRUE (test::chooseMenuItem ({ c.text }));
        EXPECT_EQ (f.get (dq (2, "Type")), static_cast<float> (c.type));
        EXPECT_EQ (f.get (dq (0, "Type")), 1.0f);
    }

    f.setDecayBand (2, { 2000.0f, 150.0f, 0.8f, 0 });
    f.rightClick (graph.handleTarget (102));
    ASSERT_TRUE (test::chooseMenuItem ({ "Bypass Band" }));
    EXPECT_EQ (f.get (dq (2, "Bypass")), 1.0f);
    f.rightClick (graph.handleTarget (102));
    ASSERT_TRUE (test::chooseMenuItem ({ "Enable Band" }));
    EXPECT_EQ (f.get (dq (2, "Bypass")), 0.0f);
    EXPECT_EQ (f.get (dq (0, "Bypass")), 0.0f);

    f.rightClick (graph.handleTarget (102));
    ASSERT_TRUE (test::chooseMenuItem ({ "Copy Band" }));
    // A decay copy has kind D followed by four values (frequency, multiplier, Q, type), with no
    // channel field.
    EXPECT_TRUE (copiedBandIs (f.clipboard.getText(), { "D", "2000", "150", "0.8", "0" })) << f.clipboard.getText();

    f.rightClick (graph.handleTarget (102));
    ASSERT_TRUE (test::chooseMenuItem ({ "Edit Exact Values..." }));
    auto* dialog = graph.getEditDialog();
    ASSERT_NE (dialog, nullptr);
    // The value is shown with one decimal. Frequency is left as typed, so only Mult and Q change.
    EXPECT_EQ (dialog->getTextEditorContents ("value"), "150.0");
    dialog->getTextEditor ("value")->setText ("40");
    dialog->getTextEditor ("q")->setText ("5");
    dialog->exitModalState (1);
    test::pumpMessages (50);
    EXPECT_NEAR (f.get (dq (2, "Mult")), 40.0f, 1e-3f);
    EXPECT_NEAR (f.get (dq (2, "Q")), 5.0f, 1e-3f);
    EXPECT_NEAR (f.get (dq (0, "Mult")), 60.0f, 1e-3f);

    f.rightClick (graph.handleTarget (102));
    ASSERT_TRUE (test::chooseMenuItem ({ "Delete Band" }));
    EXPECT_EQ (f.get (dq (2, "Active")), 0.0f);
    EXPECT_EQ (f.get (dq (0, "Active")), 1.0f);
}

// A cut's menu edits or removes that cut, never the other one.
TEST (EQGraphMenuEntries, theCutMenuEditsOrDeletesTheCutUnderThePointer)
{
    // typed is what the frequency text should parse to. neutral is the value a deleted cut is set
    // back to.
    struct Case
    {
        int id;
        const char* parameter;
        const char* other;
        float typed, neutral;
        const char* text;
    };
    // "8k" must parse to 8000 and "250 Hz" to 250.
    for (const auto& c : { Case { EQGraphComponent::lowCutId, "lowCut", "highCut", 250.0f, 20.0f, "250 Hz" },
                           Case { EQGraphComponent::highCutId, "highCut", "lowCut", 8000.0f, 16000.0f, "8k" } })
    {
        SCOPED_TRACE (c.parameter);
        // Each case gets a fresh fixture, so the first case's deleted cut does not affect the
        // second.
        MenuFixture f;
        auto& graph = *f.graph;
        // Both cuts are moved off their neutral values (20 and 16000), so both are active and each
        // has a handle.
        f.set ("lowCut", 120.0f);
        f.set ("highCut", 11000.0f);
        const float otherBefore = f.get (c.other);

        f.rightClick (graph.handleTarget (c.id));
        ASSERT_TRUE (test::chooseMenuItem ({ "Edit Exact Frequency..." }));
        auto* dialog = graph.getEditDialog();
        ASSERT_NE (dialog, nullptr);
        // A cut's dialog has only a frequency field.
        EXPECT_NE (dialog->getTextEditor ("frequency"), nullptr);
        EXPECT_EQ (dialog->getTextEditor ("value"), nullptr);
        EXPECT_EQ (dialog->getTextEditor ("q"), nullptr);
        dialog->getTextEditor ("frequency")->setText (c.text);
        dialog->exitModalState (1);
        test::pumpMessages (50);
        // The relative tolerance of 1e-4 allows 0.025 at 250 Hz and 0.8 at 8 kHz.
        EXPECT_NEAR (f.get (c.parameter), c.typed, c.typed * 1e-4f);
        EXPECT_FLOAT_EQ (f.get (c.other), otherBefore);

        f.rightClick (graph.handleTarget (c.id));
        ASSERT_TRUE (test::chooseMenuItem ({ "Delete Cut" }));
        EXPECT_FLOAT_EQ (f.get (c.parameter), c.neutral);
        // After deletion the cut sits at its neutral value and counts as inactive.
        EXPECT_FALSE (graph.isCutActive (c.id));
        EXPECT_FLOAT_EQ (f.get (c.other), otherBefore);
    }
}

// Speed reaches both analyzers and is stored with the saved state.
TEST (EQGraphMenuEntries, theAnalyzerSpeedEntriesSetBothAnalyzersAndAreStored)
{
    MenuFixture f;
    auto& graph = *f.graph;
    struct Case
    {
        const char* text;
        int speed;
    };
    // Fast is chosen twice to cover picking the current value. Ending on Fast leaves 2 stored for
    // the check below.
    for (const auto& c : { Case { "Slow", 0 }, Case { "Fast", 2 }, Case { "Medium", 1 }, Case { "Fast", 2 } })
    {
        SCOPED_TRACE (c.text);
        f.rightClick (f.emptyPlot());
        ASSERT_TRUE (test::chooseMenuItem ({ "Speed", c.text }));
        EXPECT_EQ (graph.getOutputAnalyzer().getSpeed(), c.speed);
        EXPECT_EQ (graph.getInputAnalyzer().getSpeed(), c.speed);
        // The speed is kept as a property of the state tree, beside the parameters.
        EXPECT_EQ (static_cast<int> (f.apvts.state.getProperty ("uiAnalyzerSpeed")), c.speed);
    }
    // A graph opened later on the same state starts at the stored speed.
    f.makeGraph();
    // The new graph reads the stored value of the last case, Fast (2).
    EXPECT_EQ (f.graph->getOutputAnalyzer().getSpeed(), 2);
}

// Each opacity step shows the same spectrum more strongly than the one below it.
TEST (EQGraphMenuEntries, theOpacityEntriesFadeTheSpectrumInTheirOrder)
{
    // A fixture with no signal supplies the plot's picture with no spectrum in it.
    MenuFixture silent;
    const auto background = silent.plotPicture();

    MenuFixture f;
    feedNoise (f.processor.getOutputSpectrum(), 8192, 0.5f);
    // Eight timer ticks let the graph read the noise from the FIFO and let its smoothing settle.
    for (int i = 0; i < 8; ++i)
        f.graph->timerCallback();

    // Starting from 0, the first step needs only to show something.
    double previous = 0.0;
    for (const auto& [text, percent] : { std::pair { "25 %", 25 }, std::pair { "50 %", 50 }, std::pair { "75 %", 75 }, std::pair { "100 %", 100 } })
    {
        SCOPED_TRACE (text);
        f.rightClick (f.emptyPlot());
        ASSERT_TRUE (test::chooseMenuItem ({ "Opacity", text }));
        EXPECT_EQ (static_cast<int> (f.apvts.state.getProperty ("uiAnalyzerOpacity")), percent);
        const double shown = difference (f.plotPicture(), background);
        // Each step must show more than 1.2 times the previous one. If 25 % gives 1000, then 50 %
        // must give above 1200.
        EXPECT_GT (shown, previous * 1.2);
        previous = shown;
    }
}

// Peak hold and the trail draw lines of their own above the falling spectrum; the pre overlay
// starts reading and drawing the input.
TEST (EQGraphMenuEntries, theAnalyzerTogglesShowAndHideWhatTheyName)
{
    MenuFixture f;
    auto& graph = *f.graph;
    feedNoise (f.processor.getOutputSpectrum(), 8192, 0.5f);
    for (int i = 0; i < 8; ++i)
        graph.timerCallback();
    // Silence after the noise: the spectrum falls below its peak and its trail.
    std::vector<float> quiet (8192, 0.0f);
    f.processor.getOutputSpectrum().push (quiet.data(), quiet.data(), 8192);
    for (int i = 0; i < 8; ++i)
        graph.timerCallback();

    struct Case
    {
        const char* text;
        const char* property;
        // A pointer to the graph's getter for the toggle under test.
        bool (EQGraphComponent::*state)() const noexcept;
    };
    for (const auto& c : { Case { "Peak Hold", "uiAnalyzerPeakHold", &EQGraphComponent::getAnalyzerPeakHold },
                           Case { "Decay Trail", "uiAnalyzerTrail", &EQGraphComponent::getAnalyzerTrail } })
    {
        SCOPED_TRACE (c.text);
        // Both toggles are expected to be on in a new graph.
        ASSERT_TRUE ((graph.*c.state)());
        const auto on = f.plotPicture();
        f.rightClick (f.emptyPlot());
        ASSERT_TRUE (test::chooseMenuItem ({ c.text }));
        EXPECT_FALSE ((graph.*c.state)());
        EXPECT_FALSE (static_cast<bool> (f.apvts.state.getProperty (c.property)));
        const auto off = f.plotPicture();
        // 500 is the least summed channel difference counted as a visible change.
        EXPECT_GT (difference (on, off), 500.0);

        // Toggling again restores the state, so the next case starts with both lines drawn.
        f.rightClick (f.emptyPlot());
        ASSERT_TRUE (test::chooseMenuItem ({ c.text }));
        EXPECT_TRUE ((graph.*c.state)());
        EXPECT_TRUE (static_cast<bool> (f.apvts.state.getProperty (c.property)));
    }

    // The input is read and drawn only after the overlay is chosen.
    feedNoise (f.processor.getInputSpectrum(), 8192, 0.5f);
    graph.timerCallback();
    const auto without = f.plotPicture();
    EXPECT_LT (loudest (graph.getInputAnalyzer()), -89.0f);
    f.rightClick (f.emptyPlot());
    ASSERT_TRUE (test::chooseMenuItem ({ "Pre Input Overlay" }));
    EXPECT_TRUE (static_cast<bool> (f.apvts.state.getProperty ("uiAnalyzerPreOverlay")));
    // No more input is pushed after this point. The test expects the noise already in the input
    // FIFO to be read once the overlay is on.
    for (int i = 0; i < 8; ++i)
        graph.timerCallback();
    EXPECT_GT (loudest (graph.getInputAnalyzer()), -60.0f);
    EXPECT_GT (difference (f.plotPicture(), without), 500.0);

    f.rightClick (f.emptyPlot());
    ASSERT_TRUE (test::chooseMenuItem ({ "Pre Input Overlay" }));
    EXPECT_FALSE (static_cast<bool> (f.apvts.state.getProperty ("uiAnalyzerPreOverlay")));
    // Turning the overlay off must return the exact picture, so the input trace is not drawn at
    // all rather than merely faded.
    EXPECT_EQ (difference (f.plotPicture(), without), 0.0);
}

// Paste from the analyzer menu adds the copied band in the first free slot, in either family.
TEST (EQGraphMenuEntries, pasteBandAddsTheCopiedBand)
{
    MenuFixture f;
    auto& graph = *f.graph;
    // Slot 0 is taken, so the paste has to land in slot 1.
    f.setEqBand (0, { 100.0f, 0.0f, 1.0f, 0 });
    // Fields after the kind: frequency 640, gain -3.5, Q 2, type 5 and channel 4.
    f.clipboard.setText ("VANTREL_REVERB_EQ|E|640.00000|-3.5000|2.00000|5|4");
    f.rightClick (f.emptyPlot());
    ASSERT_TRUE (test::chooseMenuItem ({ "Paste Band" }));
    EXPECT_EQ (f.get (eq (1, "On")), 1.0f);
    EXPECT_NEAR (f.get (eq (1, "Freq")), 640.0f, 0.05f);
    EXPECT_NEAR (f.get (eq (1, "Gain")), -3.5f, 1e-3f);
    EXPECT_EQ (f.get (eq (1, "Type")), 5.0f);
    EXPECT_EQ (f.get (eq (1, "Chan")), 4.0f);
    // The pasted band becomes the only selection.
    EXPECT_EQ (graph.getSelection(), std::vector<int> { 1 });

    // A D band goes to the decay family. Its slots are all free, so it lands in slot 0, selected
    // as 100.
    f.clipboard.setText ("VANTREL_REVERB_EQ|D|900.00000|70.0000|1.50000|2");
    f.rightClick (f.emptyPlot());
    ASSERT_TRUE (test::chooseMenuItem ({ "Paste Band" }));
    EXPECT_EQ (f.get (dq (0, "Active")), 1.0f);
    EXPECT_NEAR (f.get (dq (0, "Mult")), 70.0f, 1e-3f);
    EXPECT_EQ (f.get (dq (0, "Type")), 2.0f);
    EXPECT_EQ (graph.getSelection(), std::vector<int> { 100 });
}

// SHAPES opens the decay-tone shapes; each writes its bands and leaves the rest flat.
TEST (EQGraphMenuEntries, everyDecayShapeWritesItsBandsFromTheShapesButton)
{
    struct Band
    {
        int type;
        float hz, percent;
    };
    struct Case
    {
        const char* text;
        Band first;
        std::optional<Band> second;
    };
    // Each band gives type, frequency and percent. Tight Low End and Long Air write a single band.
    const Case cases[] = {
        { "Natural", { 1, 280.0f, 110.0f }, Band { 2, 5200.0f, 88.0f } },
        { "Warm", { 1, 320.0f, 128.0f }, Band { 2, 4200.0f, 72.0f } },
        { "Bright", { 1, 250.0f, 88.0f }, Band { 2, 4800.0f, 122.0f } },
        { "Tight Low End", { 1, 220.0f, 62.0f }, std::nullopt },
        { "Long Air", { 2, 7000.0f, 138.0f }, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        MenuFixture f;
        auto& graph = *f.graph;
        // All eight decay slots are filled first, at 500 to 2600 Hz with multiplier 60 and Q 3. A
        // shape must therefore overwrite or clear every one of them.
        for (int j = 0; j < 8; ++j)
            f.setDecayBand (j, { 500.0f + 300.0f * static_cast<float> (j), 60.0f, 3.0f, 0 });
        f.setEqBand (0, { 1000.0f, 3.0f, 1.0f, 0 });

        // A left click at this point in the header is expected to open the SHAPES menu.
        f.pointer.click ({ 126.0f, 14.0f });
        ASSERT_TRUE (test::chooseMenuItem ({ c.text }));

        const auto expectBand = [&] (int j, const Band& b) {
            EXPECT_EQ (f.get (dq (j, "Type")), static_cast<float> (b.type)) << j;
            EXPECT_NEAR (f.get (dq (j, "Freq")), b.hz, b.hz * 1e-4f) << j;
            EXPECT_NEAR (f.get (dq (j, "Mult")), b.percent, 1e-3f) << j;
            // Every band a shape writes has Q 0.707.
            EXPECT_NEAR (f.get (dq (j, "Q")), 0.707f, 1e-4f) << j;
            EXPECT_EQ (f.get (dq (j, "Active")), 1.0f) << j;
        };
        expectBand (0, c.first);
        if (c.second)
            expectBand (1, *c.second);
        // Slots after the shape's bands must be inactive and flat at 100 %. Counting starts at 2
        // when there is a second band and at 1 otherwise.
        for (int j = c.second ? 2 : 1; j < 8; ++j)
        {
            EXPECT_EQ (f.get (dq (j, "Active")), 0.0f) << j;
            EXPECT_FLOAT_EQ (f.get (dq (j, "Mult")), 100.0f) << j;
        }
        // The output EQ is not the decay tone's to change.
        EXPECT_EQ (f.get (eq (0, "On")), 1.0f);
        // The output EQ witness band must still be on with its 3 dB gain.
        EXPECT_NEAR (f.get (eq (0, "Gain")), 3.0f, 1e-3f);
        EXPECT_TRUE (graph.handlesSettled());
    }
}
