/*
 * Tests the ducking panel: its text conversions between percent and decibels, its layout and mode
 * list, and the call-out box its more button opens with threshold, attack, release and sync
 * controls. The panel sits in a plain two-level window, so the box is placed on the top-level
 * component, outside the editor. Helpers find the box among the top component's children and
 * collect the knobs inside it. Values are set through the fixture as a host would set them and
 * checked as displayed text or as recorded gestures. The last tests cover the box's lifetime
 * against its panel, a tree that lacks the parameters, and theme colours.
 */
#include "EditorFixture.h"

#include "editor/DuckPanel.h"

using namespace vantrel;
using namespace editortest;

namespace
{
// The host window around the editor: the call-out box lands here, outside the editor's look.
struct Window
{
    // top stands for the host window, and the call-out box becomes its child.
    juce::Component top;
    juce::Component editor;

    explicit Window (juce::Component& panel)
    {
        top.setSize (520, 360);
        top.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 520, 360);
        editor.addAndMakeVisible (panel);
        // The panel lies at 300,160 in the editor and measures 100 by 140.
        panel.setBounds (300, 160, 100, 140);
    }
};

juce::CallOutBox* findCallOut (juce::Component& top)
{
    // Returns the first call-out box among top's direct children; nested components are not
    // searched.
    for (auto* child : top.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}

std::vector<Knob*> knobsIn (juce::Component& content)
{
    std::vector<Knob*> knobs;
    // Looks only at direct children, in child order, which is the order the knobs are then indexed
    // by.
    for (auto* child : content.getChildren())
        if (auto* knob = dynamic_cast<Knob*> (child))
            knobs.push_back (knob);
    return knobs;
}

class DuckPanelTest : public EditorTest
{
protected:
    ProcessorFixture fx;
    // Held in a unique_ptr so that a test can destroy the panel while the processor fixture still
    // exists.
    std::unique_ptr<DuckPanel> panel = std::make_unique<DuckPanel> (fx.apvts);
    // Declared after panel, so the window is built around a panel that already exists, and the
    // window is destroyed before the panel.
    Window window { *panel };

    juce::Component& openAdvanced()
    {
        DesktopPointer pointer (window.top);
        // A click at 12,10, inside the 24-by-20 more button.
        pointer.click (panel->moreButton, { 12, 10 });
        auto* box = findCallOut (window.top);
        EXPECT_NE (box, nullptr);
        EXPECT_EQ (box, panel->getAdvancedBox());
        // The box's first child is the content that holds the controls.
        return *box->getChildComponent (0);
    }
};
} // namespace

TEST (Ducking, ValueReadsAsTheGainChangeItMakes)
{
    // Percent and expected text: 50 reads as -6.0 dB and 75 as -12.0 dB. 99.8 still reads -54.0
    // dB, and from 99.9 on the text is -inf dB.
    const std::pair<double, const char*> cases[] = { { 0.0, "0.0 dB" },     { 25.0, "-2.5 dB" },  { 50.0, "-6.0 dB" },
                                                     { 75.0, "-12.0 dB" },  { 99.8, "-54.0 dB" }, { 99.9, "-inf dB" },
                                                     { 100.0, "-inf dB" } };
    for (const auto& [percent, text] : cases)
        EXPECT_EQ (duckingValueToText (percent), text) << percent;
}

TEST (Ducking, TypedTextReadsAsPercentOrDecibelsAndRefusesNaNOrInfinity)
{
    struct Case
    {
        const char* typed;
        std::optional<double> percent;
    };
    // Each row is typed text and the expected percent, or none when the text is refused. Decibels
    // are read with any case and spacing (-6 dB gives 49.881), plain numbers are percent, and
    // results clamp to 0..100, so +6 dB and -5 give 0 and 150 gives 100. Unreadable text gives 0.
    // A spelled-out inf or -inf with a dB unit gives 100, but nan, bare inf and overflowing
    // numbers such as 1e999 are refused.
    const Case cases[] = {
        { "-6 dB", 49.881 }, { "  -6db ", 49.881 }, { "-6 DB", 49.881 }, { "-inf dB", 100.0 }, { "inf db", 100.0 },
        { "+6 dB", 0.0 },    { "150", 100.0 },      { "-5", 0.0 },       { "abc", 0.0 },        { "abc dB", 0.0 },
        { "42.5", 42.5 },    { "-20 dB", 90.0 },    { "1e300 dB", 0.0 }, { "-inf", {} },        { "nan", {} },
        { "inf", {} },       { "nan dB", {} },      { "1e999", {} },     { "-1e999 dB", {} },
    };
    for (const auto& c : cases)
    {
        const auto value = duckingTextToValue (c.typed);
        ASSERT_EQ (value.has_value(), c.percent.has_value()) << c.typed;
        if (value.has_value())
        {
            EXPECT_NEAR (*value, *c.percent, 1e-3) << c.typed;
        }
    }
}

TEST_F (DuckPanelTest, TheValueBoxShowsAndTakesDecibels)
{
    // The host sets 50, and the knob's value box must show the matching decibel text.
    fx.hostSets ("ducking", 50.0f);
    EXPECT_EQ (panel->duckingKnob.slider.getTextFromValue (panel->duckingKnob.slider.getValue()), "-6.0 dB");

    // Each typed value must land as exactly one gesture; typing -6 dB leaves 49.9 stored on the
    // parameter.
    const std::pair<const char*, float> typed[] = { { "-6 dB", 49.9f }, { "-inf dB", 100.0f }, { "25", 25.0f } };
    for (const auto& [text, expected] : typed)
    {
        fx.recorder.events.clear();
        typeIntoValueBox (panel->duckingKnob.slider, text);
        EXPECT_FLOAT_EQ (fx.value ("ducking"), expected) << text;
        EXPECT_TRUE (fx.isOneGesture ("ducking")) << text;
    }

    // Refused texts keep the last accepted value, 25, and send the host no events at all.
    for (const char* refused : { "nan", "inf", "-inf", "1e999 dB" })
    {
        fx.recorder.events.clear();
        typeIntoValueBox (panel->duckingKnob.slider, refused);
        EXPECT_FLOAT_EQ (fx.value ("ducking"), 25.0f) << refused;
        EXPECT_TRUE (fx.recorder.events.empty()) << refused;
    }
}

TEST_F (DuckPanelTest, LaysOutKnobAboveModeAndMoreButton)
{
    // In the 100-by-140 panel, the knob fills the top 120 rows, and below it a 72-wide mode box
    // and a 24-wide more button sit 4 pixels apart.
    EXPECT_EQ (panel->moreButton.getBounds(), juce::Rectangle<int> (76, 120, 24, 20));
    EXPECT_EQ (panel->modeBox.getBounds(), juce::Rectangle<int> (0, 120, 72, 20));
    EXPECT_EQ (panel->duckingKnob.getBounds(), juce::Rectangle<int> (0, 0, 100, 120));
    EXPECT_EQ (panel->moreButton.getButtonText(), "...");
    EXPECT_EQ (panel->moreButton.getTooltip(), "Threshold, attack and release trims");

    ASSERT_EQ (panel->modeBox.getNumItems(), 6);
    EXPECT_EQ (panel->modeBox.getItemText (5), "Ext. Sidechain");
    // Host value 4 makes the mode box show "Pump", so the box follows changes from the host.
    fx.hostSets ("duckMode", 4.0f);
    EXPECT_EQ (panel->modeBox.getText(), "Pump");
}

TEST_F (DuckPanelTest, MoreOpensTheTrimsInACallOutBoxOfTheWindowBoundToTheTree)
{
    // Sync is set before the box opens, so the box must read the tree when it is built; the sync
    // box then shows "1/8".
    fx.hostSets ("duckSync", 9.0f);
    auto& content = openAdvanced();
    auto* box = findCallOut (window.top);

    // Three 106-wide knobs start at x 6, and the 110-wide sync box sits on the row below. Both end
    // at 324, leaving a 6-pixel margin in the 330-wide content.
    EXPECT_EQ (content.getWidth(), 330);
    EXPECT_EQ (content.getHeight(), 146);
    // Drawn in the framework's own look, not the editor's.
    EXPECT_EQ (&box->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    const auto knobs = knobsIn (content);
    ASSERT_EQ (knobs.size(), 3u);
    const char* names[] = { "Threshold", "Attack", "Release" };
    const int xs[] = { 6, 112, 218 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (knobs[i]->nameLabel.getText(), names[i]);
        EXPECT_EQ (knobs[i]->getBounds(), juce::Rectangle<int> (xs[i], 6, 106, 114));
    }
    EXPECT_EQ (knobs[0]->slider.getTextFromValue (knobs[0]->slider.getValue()), "-20.0 dB");
    EXPECT_NEAR (knobs[1]->slider.getValue(), 100.0, 1e-4);
    EXPECT_EQ (knobs[1]->slider.getTextFromValue (knobs[1]->slider.getValue()), "100.0 %");

    juce::ComboBox* sync = nullptr;
    for (auto* child : content.getChildren())
        if (auto* combo = dynamic_cast<juce::ComboBox*> (child))
            sync = combo;
    ASSERT_NE (sync, nullptr);
    EXPECT_EQ (sync->getBounds(), juce::Rectangle<int> (214, 120, 110, 20));
    EXPECT_EQ (sync->getNumItems(), 17);
    EXPECT_EQ (sync->getText(), "1/8");
    // The sync box takes the theme's outline colour even though the box around it uses the
    // framework's default look.
    EXPECT_EQ (sync->findColour (juce::ComboBox::backgroundColourId), currentTheme.outline);

    // Typed values reach the tree: -30 for threshold, and inf for release, which clamps to its top
    // value of 100.
    typeIntoValueBox (knobs[0]->slider, "-30");
    EXPECT_FLOAT_EQ (fx.value ("duckThreshold"), -30.0f);
    typeIntoValueBox (knobs[2]->slider, "inf");
    EXPECT_FLOAT_EQ (fx.value ("duckRelease"), 100.0f);
}

TEST_F (DuckPanelTest, EscapeClosesTheBoxAndTheNextClickShowsCurrentValues)
{
    auto& first = openAdvanced();
    auto* box = findCallOut (window.top);
    // Escape goes to the box directly, and pumping messages lets the queued dismissal run.
    box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages();
    pumpMessages();
    EXPECT_EQ (findCallOut (window.top), nullptr);
    // The panel forgets its box once the box is gone.
    EXPECT_EQ (panel->getAdvancedBox(), nullptr);
    (void) first;

    // Changed while the box is closed, the threshold then shows as -12.5 dB in the new box, so
    // each opening builds fresh controls from the tree.
    fx.hostSets ("duckThreshold", -12.5f);
    auto& second = openAdvanced();
    EXPECT_EQ (knobsIn (second)[0]->slider.getTextFromValue (knobsIn (second)[0]->slider.getValue()), "-12.5 dB");
}

TEST_F (DuckPanelTest, TheBoxGoesWithItsPanelEvenMidDragAndBeforeTheProcessor)
{
    auto& content = openAdvanced();
    auto* threshold = knobsIn (content)[0];
    {
        DesktopPointer pointer (window.top);
        // Presses at 53,40 and drags up 30 pixels, so a gesture is open when the panel is
        // destroyed.
        pointer.press (threshold->slider, { 53, 40 });
        pointer.dragTo (threshold->slider, { 53, 10 });
        // Destroying the panel mid-drag removes the box and ends the open gesture, leaving exactly
        // one recorded gesture.
        panel.reset();
        EXPECT_EQ (findCallOut (window.top), nullptr);
        EXPECT_TRUE (fx.isOneGesture ("duckThreshold"));
        pointer.release();
    }
    // Whatever the framework still had queued for the box finds nothing left to touch.
    pumpMessages();
    // Once the queued messages run, only the editor remains on top.
    EXPECT_EQ (window.top.getNumChildComponents(), 1);
}

TEST_F (DuckPanelTest, MissingParametersLeaveTheControlsUnboundAndHarmless)
{
    // A processor with no parameters: the panel must still build and respond without binding any
    // control.
    SparseProcessor sparse ({});
    DuckPanel bare (sparse.apvts);
    Window bareWindow (bare);
    // With no mode parameter there are no mode items.
    EXPECT_EQ (bare.modeBox.getNumItems(), 0);

    DesktopPointer pointer (bareWindow.top);
    pointer.click (bare.moreButton, { 12, 10 });
    auto* box = findCallOut (bareWindow.top);
    ASSERT_NE (box, nullptr);
    auto& content = *box->getChildComponent (0);
    // Typing nan, a right-click and typing decibels on unbound controls must leave the sliders
    // with finite values.
    typeIntoValueBox (knobsIn (content)[1]->slider, "nan");
    pointer.click (knobsIn (content)[1]->slider, { 53, 40 }, DesktopPointer::rightButton());
    typeIntoValueBox (bare.duckingKnob.slider, "-6 dB");
    EXPECT_TRUE (std::isfinite (bare.duckingKnob.slider.getValue()));
}

TEST_F (DuckPanelTest, ModeBoxAndMoreButtonTakeTheirColoursFromTheTheme)
{
    ThemedHost host (window.top);
    // Goes through each of the four themes in turn; after each switch, the panel's widgets must
    // report that theme's colours.
    for (int theme = 0; theme < 4; ++theme)
    {
        host.switchTheme (theme);
        EXPECT_EQ (panel->modeBox.findColour (juce::ComboBox::textColourId), currentTheme.text);
        EXPECT_EQ (panel->modeBox.findColour (juce::ComboBox::backgroundColourId), currentTheme.outline);
        EXPECT_EQ (panel->moreButton.findColour (juce::TextButton::buttonColourId), currentTheme.outline);
        EXPECT_EQ (panel->moreButton.findColour (juce::TextButton::textColourOffId), currentTheme.textDim);
    }
}
