/*
 * Tests SyncKnob, a knob with a choice box under it bound to a choice parameter. When built with
 * true, as for Pre-Delay, any choice but the first disables the knob and sets its alpha to 0.45.
 * When built with false, as for Space, the choice never dims it. The fixture attaches the
 * Pre-Delay knob to the "preDelay" parameter and places both controls in one window.
 */
#include "EditorFixture.h"

#include "editor/KnobBinding.h"
#include "editor/SyncKnob.h"
#include "plugin/ParamIDs.h"

using namespace vantrel;
using namespace editortest;

namespace
{
class SyncKnobTest : public EditorTest
{
protected:
    ProcessorFixture fx;
    juce::Component window;
    SyncKnob preDelay { fx.apvts, "Pre-Delay", ParamIDs::preDelaySync, true };
    SyncKnob space { fx.apvts, "Space", ParamIDs::algorithm, false };
    std::unique_ptr<SliderAttachment> preDelayAttachment = attachKnob (preDelay.knob, fx.apvts, "preDelay", " ms", window);

    SyncKnobTest()
    {
        window.setSize (240, 160);
        window.addAndMakeVisible (preDelay);
        window.addAndMakeVisible (space);
        preDelay.setBounds (0, 0, 100, 140);
        space.setBounds (120, 0, 100, 140);
    }

    // The framework keeps a component's alpha in eight bits.
    static bool isDimmed (SyncKnob& k) { return ! k.knob.isEnabled() && std::abs (k.knob.getAlpha() - 0.45f) < 0.5f / 255.0f; }
    // Requires the alpha to be exactly 1, not just close to it.
    static bool isFree (SyncKnob& k) { return k.knob.isEnabled() && juce::exactlyEqual (k.knob.getAlpha(), 1.0f); }
};
} // namespace

// Pre-Delay lists "Off" plus 16 divisions, and item ids are the choice index plus one, so index 9
// has id 10. The box is 22 pixels high under a 118-pixel knob; when the control is only 15 high,
// the box takes all of it.
TEST_F (SyncKnobTest, ListsTheChoicesAndPlacesTheBoxUnderTheKnob)
{
    ASSERT_EQ (preDelay.choiceBox.getNumItems(), 17);
    EXPECT_EQ (preDelay.choiceBox.getItemText (0), "Off");
    EXPECT_EQ (preDelay.choiceBox.getItemId (9), 10);
    EXPECT_EQ (preDelay.choiceBox.getItemText (9), "1/8");
    EXPECT_EQ (preDelay.choiceBox.getSelectedId(), 1);
    EXPECT_EQ (space.choiceBox.getNumItems(), 3);

    EXPECT_EQ (preDelay.choiceBox.getBounds(), juce::Rectangle<int> (0, 118, 100, 22));
    EXPECT_EQ (preDelay.knob.getBounds(), juce::Rectangle<int> (0, 0, 100, 118));
    preDelay.setSize (100, 15);
    EXPECT_EQ (preDelay.choiceBox.getBounds(), juce::Rectangle<int> (0, 0, 100, 15));
}

// The host can dim and undim the knob; a choice picked in the box reaches the parameter as index
// 16 once messages have been pumped.
TEST_F (SyncKnobTest, ADivisionDimsPreDelayAndOffFromTheHostBringsItBack)
{
    EXPECT_TRUE (isFree (preDelay));

    fx.hostSets ("preDelaySync", 9.0f); // "1/8", item id 10
    EXPECT_EQ (preDelay.choiceBox.getSelectedId(), 10);
    EXPECT_TRUE (isDimmed (preDelay));

    fx.hostSets ("preDelaySync", 0.0f);
    EXPECT_TRUE (isFree (preDelay));

    preDelay.choiceBox.setSelectedId (17); // the user picks "1/1"
    pumpMessages();
    EXPECT_TRUE (isDimmed (preDelay));
    EXPECT_EQ (static_cast<int> (fx.value ("preDelaySync")), 16);
}

// The dimmed state comes from the parameter value at construction, with no change needed.
TEST_F (SyncKnobTest, AnEditorOpenedWhileSyncedStartsDimmed)
{
    fx.hostSets ("preDelaySync", 3.0f);
    SyncKnob reopened (fx.apvts, "Pre-Delay", ParamIDs::preDelaySync, true);
    EXPECT_TRUE (isDimmed (reopened));
}

// Plate is choice 2, so it shows as id 3, and the knob stays enabled.
TEST_F (SyncKnobTest, TheStyleChoiceNeverDimsSpace)
{
    fx.hostSets ("algorithm", 2.0f); // "Plate"
    EXPECT_EQ (space.choiceBox.getSelectedId(), 3);
    EXPECT_TRUE (isFree (space));
}

// A sync change mid-drag must close the knob's gesture and freeze its value; the later drag must
// not move it.
TEST_F (SyncKnobTest, SyncingWhileThePreDelayKnobIsDraggedEndsItsGesture)
{
    DesktopPointer pointer (window);
    pointer.press (preDelay.knob.slider, { 50, 40 });
    pointer.dragTo (preDelay.knob.slider, { 50, 10 });
    fx.hostSets ("preDelaySync", 9.0f);
    const float held = fx.value ("preDelay");
    pointer.dragTo (preDelay.knob.slider, { 50, 0 });
    pointer.release();

    EXPECT_TRUE (fx.isOneGesture ("preDelay"));
    EXPECT_EQ (fx.value ("preDelay"), held);
}

// One control names a parameter missing from the layout, the other names a float parameter; both
// boxes stay empty and both knobs stay enabled at full alpha.
TEST_F (SyncKnobTest, AMissingOrNonChoiceParameterLeavesAnEmptyUnboundBoxAndAFreeKnob)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "preDelaySync", 1 }, "Not a choice", 0.0f, 16.0f, 9.0f));
    SparseProcessor sparse (std::move (layout));

    SyncKnob missing (sparse.apvts, "Space", ParamIDs::algorithm, true);
    SyncKnob notAChoice (sparse.apvts, "Pre-Delay", ParamIDs::preDelaySync, true);
    for (auto* k : { &missing, &notAChoice })
    {
        EXPECT_EQ (k->choiceBox.getNumItems(), 0);
        EXPECT_TRUE (isFree (*k));
    }
}

// The box follows each theme's outline and dim text colours and draws no visible outline.
TEST_F (SyncKnobTest, TheChoiceBoxTakesItsColoursFromTheTheme)
{
    ThemedHost host (window);
    for (int theme = 0; theme < 4; ++theme)
    {
        host.switchTheme (theme);
        EXPECT_EQ (preDelay.choiceBox.findColour (juce::ComboBox::backgroundColourId), currentTheme.outline);
        EXPECT_EQ (preDelay.choiceBox.findColour (juce::ComboBox::textColourId), currentTheme.textDim);
        EXPECT_EQ (preDelay.choiceBox.findColour (juce::ComboBox::arrowColourId), currentTheme.textDim);
        EXPECT_EQ (preDelay.choiceBox.findColour (juce::ComboBox::outlineColourId).getAlpha(), 0);
    }
}
