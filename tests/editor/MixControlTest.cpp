/*
 * Tests the Mix control against a processor fixture whose recorder logs parameter gestures,
 * driving it in a window with a simulated pointer. The control shows either one Mix knob, which
 * moves Wet and keeps Dry at 100 minus Wet, or separate Dry and Wet knobs. A button switches
 * between the two views. The view is stored as a "dryWetView" property on the parameter tree
 * state, so any MixControl built on that state opens in the stored view. Each test but the
 * sparse-layout one calls open() before touching the control.
 */
#include "EditorFixture.h"

#include "editor/MixControl.h"

using namespace vantrel;
using namespace editortest;

namespace
{
class MixControlTest : public EditorTest
{
protected:
    // Declared before mix, so mix is destroyed first, while the tree state it reads still exists.
    ProcessorFixture fx;
    juce::Component window;
    std::unique_ptr<MixControl> mix;

    // Places the control at 10,10 in a 140 x 150 window; its children get 120 x 130: 110 pixels of
    // knob and a 20-pixel button strip under it.
    void open()
    {
        mix = std::make_unique<MixControl> (fx.apvts);
        window.setSize (140, 150);
        window.addAndMakeVisible (*mix);
        mix->setBounds (10, 10, 120, 130);
    }

    // In the Mix knob's slider: its dial area is 120 x 76 above the value box.
    static juce::Point<int> dial() { return { 60, 38 }; }

    // Presses at the dial centre and moves dy pixels vertically, with negative values moving up;
    // the button stays held so the caller can keep dragging or release.
    void dragMix (DesktopPointer& pointer, int dy)
    {
        pointer.press (mix->mixKnob.slider, dial());
        pointer.dragTo (mix->mixKnob.slider, dial() + juce::Point<int> (0, dy));
    }
};
} // namespace

// Knob bounds are set in both views, visible or not; at an odd width of 121 Dry keeps 60 pixels
// and Wet takes the extra one.
TEST_F (MixControlTest, LaysOutTheButtonUnderTheKnobsWhateverTheView)
{
    open();
    EXPECT_EQ (mix->viewButton.getBounds(), juce::Rectangle<int> (0, 110, 120, 20));
    EXPECT_EQ (mix->mixKnob.getBounds(), juce::Rectangle<int> (0, 0, 120, 110));
    EXPECT_EQ (mix->dryKnob.getBounds(), juce::Rectangle<int> (0, 0, 60, 110));
    EXPECT_EQ (mix->wetKnob.getBounds(), juce::Rectangle<int> (60, 0, 60, 110));
    mix->setSize (121, 130);
    EXPECT_EQ (mix->dryKnob.getWidth(), 60);
    EXPECT_EQ (mix->wetKnob.getBounds(), juce::Rectangle<int> (60, 0, 61, 110));
}

// Starts from the 30 % default and drags up twice in one press. Both parameters must end as single
// begin/change/end gestures, with Dry equal to 100 minus Wet.
TEST_F (MixControlTest, DraggingMixSetsWetAndDryToTheRestEachInOneGesture)
{
    open();
    EXPECT_EQ (mix->mixKnob.slider.getTextFromValue (mix->mixKnob.slider.getValue()), "30.0 %");
    DesktopPointer pointer (window);
    dragMix (pointer, -20);
    pointer.dragTo (mix->mixKnob.slider, dial() + juce::Point<int> (0, -35));
    pointer.release();

    const float wet = fx.value ("wetLevel");
    EXPECT_GT (wet, 30.0f);
    EXPECT_FLOAT_EQ (fx.value ("dryLevel"), 100.0f - wet);
    EXPECT_TRUE (fx.isOneGesture ("wetLevel"));
    EXPECT_TRUE (fx.isOneGesture ("dryLevel"));

    // Every value Dry took was 100 minus the Wet value sent just before it.
    float lastWet = -1.0f;
    const auto& wetParameter = fx.parameter ("wetLevel");
    const auto& dryParameter = fx.parameter ("dryLevel");
    for (const auto& e : fx.recorder.events)
    {
        if (e.kind != GestureEvent::change)
            continue;
        if (e.parameterIndex == fx.index ("wetLevel"))
        {
            lastWet = wetParameter.convertFrom0to1 (e.value);
        }
        else if (e.parameterIndex == fx.index ("dryLevel"))
        {
            EXPECT_NEAR (dryParameter.convertFrom0to1 (e.value), 100.0f - lastWet, 1e-3f);
        }
    }
}

// Each change starts from a host value of 42 with an empty recorder; it must move Wet while Dry
// stays at 100 and gets no change events.
TEST_F (MixControlTest, TypingDoubleClickWheelAndHostChangesLeaveDryAlone)
{
    open();
    const std::pair<const char*, std::function<void (DesktopPointer&)>> changes[] = {
        { "typed 50", [this] (DesktopPointer&) { typeIntoValueBox (mix->mixKnob.slider, "50"); } },
        { "double-click", [this] (DesktopPointer& p) { p.doubleClick (mix->mixKnob.slider, dial()); } },
        { "wheel", [this] (DesktopPointer& p) { p.wheel (mix->mixKnob.slider, dial(), 0.5f); } },
        { "host", [this] (DesktopPointer&) { fx.hostSets ("wetLevel", 70.0f); } },
    };
    for (const auto& [name, change] : changes)
    {
        fx.hostSets ("wetLevel", 42.0f);
        fx.recorder.events.clear();
        DesktopPointer pointer (window);
        change (pointer);
        EXPECT_NE (fx.value ("wetLevel"), 42.0f) << name;
        EXPECT_EQ (fx.value ("dryLevel"), 100.0f) << name;
        EXPECT_EQ (fx.recorder.count (GestureEvent::change, fx.index ("dryLevel")), 0) << name;
    }
    // The host change runs last, so it leaves Wet at 70.
    EXPECT_FLOAT_EQ (fx.value ("wetLevel"), 70.0f);
}

// Clicking the button sets the property to true and shows both knobs. A second control built
// meanwhile reads the view but writes no property, which the listener confirms by counting zero
// changes.
TEST_F (MixControlTest, TheViewButtonSwitchesAndRemembersTheViewOnTheTree)
{
    open();
    EXPECT_FALSE (fx.apvts.state.hasProperty ("dryWetView"));
    EXPECT_TRUE (mix->isMixOnly());
    EXPECT_EQ (mix->viewButton.getButtonText(), "MIX");
    EXPECT_TRUE (mix->mixKnob.isVisible());
    EXPECT_FALSE (mix->dryKnob.isVisible());

    DesktopPointer pointer (window);
    pointer.click (mix->viewButton, { 60, 10 });
    EXPECT_EQ (mix->viewButton.getButtonText(), "DRY/WET");
    EXPECT_TRUE (static_cast<bool> (fx.apvts.state.getProperty ("dryWetView")));
    EXPECT_FALSE (mix->mixKnob.isVisible());
    EXPECT_TRUE (mix->dryKnob.isVisible() && mix->wetKnob.isVisible());

    // The next editor opens in the stored view and stores nothing itself.
    int changes = 0;
    // Counts every property change on the tree into the caller's int.
    struct Counter : juce::ValueTree::Listener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++n; }
    } counter { changes };
    fx.apvts.state.addListener (&counter);
    MixControl reopened (fx.apvts);
    EXPECT_FALSE (reopened.isMixOnly());
    EXPECT_EQ (reopened.viewButton.getButtonText(), "DRY/WET");
    EXPECT_EQ (changes, 0);
    fx.apvts.state.removeListener (&counter);

    pointer.click (mix->viewButton, { 60, 10 });
    EXPECT_FALSE (static_cast<bool> (fx.apvts.state.getProperty ("dryWetView")));
    EXPECT_EQ (mix->viewButton.getButtonText(), "MIX");
}

TEST_F (MixControlTest, DryAndWetKnobsSetTheirOwnParameters)
{
    open();
    // Shows the separate Dry and Wet knobs.
    mix->setView (false, false);
    typeIntoValueBox (mix->dryKnob.slider, "80");
    typeIntoValueBox (mix->wetKnob.slider, "55");
    EXPECT_FLOAT_EQ (fx.value ("dryLevel"), 80.0f);
    EXPECT_FLOAT_EQ (fx.value ("wetLevel"), 55.0f);
    EXPECT_TRUE (fx.isOneGesture ("dryLevel"));
    EXPECT_TRUE (fx.isOneGesture ("wetLevel"));
}

// Destroying the control mid-drag must close the gestures it opened on both parameters, and later
// pointer moves must add no events.
TEST_F (MixControlTest, ClosingTheEditorMidDragEndsBothGestures)
{
    open();
    {
        DesktopPointer pointer (window);
        dragMix (pointer, -30);
        ASSERT_EQ (fx.eventsFor ("dryLevel").front().kind, GestureEvent::begin);
        mix.reset();
        EXPECT_TRUE (fx.isOneGesture ("wetLevel"));
        EXPECT_TRUE (fx.isOneGesture ("dryLevel"));
        const auto settled = fx.recorder.events.size();
        pointer.dragTo (window, { 70, 0 });
        pointer.release();
        EXPECT_EQ (fx.recorder.events.size(), settled);
    }
}

// With only Wet in the layout, the Dry knob has no parameter. Typing "inf" into it must still
// leave a finite value, and every recorded event must belong to index 0, the only parameter.
TEST_F (MixControlTest, WithoutDryLevelMixStillDragsWetAndDryStaysUnbound)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "wetLevel", 1 }, "Wet",
                                                             juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f), 30.0f));
    SparseProcessor sparse (std::move (layout));
    GestureRecorder recorder (sparse);
    MixControl sparseMix (sparse.apvts);
    window.setSize (140, 150);
    window.addAndMakeVisible (sparseMix);
    sparseMix.setBounds (10, 10, 120, 130);

    DesktopPointer pointer (window);
    pointer.press (sparseMix.mixKnob.slider, dial());
    pointer.dragTo (sparseMix.mixKnob.slider, dial() + juce::Point<int> (0, -30));
    pointer.release();
    EXPECT_GT (sparse.apvts.getRawParameterValue ("wetLevel")->load(), 30.0f);
    typeIntoValueBox (sparseMix.dryKnob.slider, "inf");
    EXPECT_TRUE (std::isfinite (sparseMix.dryKnob.slider.getValue()));
    for (const auto& e : recorder.events)
        EXPECT_EQ (e.parameterIndex, 0);
}

// Checks the button colours under each of the four themes.
TEST_F (MixControlTest, TheViewButtonTakesItsColoursFromTheTheme)
{
    open();
    ThemedHost host (window);
    for (int theme = 0; theme < 4; ++theme)
    {
        host.switchTheme (theme);
        EXPECT_EQ (mix->viewButton.findColour (juce::TextButton::buttonColourId), currentTheme.outline);
        EXPECT_EQ (mix->viewButton.findColour (juce::TextButton::textColourOffId), currentTheme.textDim);
    }
}
