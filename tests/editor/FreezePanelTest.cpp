/*
 * Drives a FreezePanel in a bare window with simulated pointer and key input, then checks the
 * freeze parameter's value, the button's toggle state and the begin, change and end gesture events
 * the fixture records. Each test sets freezeMode through the fixture as a host would, and the mode
 * decides the input rules: latch and infinite hold toggle once per click, while momentary freezes
 * only while pressed. Other tests cover the panel's layout at several sizes, the fade-time box
 * opened by the more button, a parameter layout without a mode, and the theme colours.
 */
#include "EditorFixture.h"

#include "editor/FreezePanel.h"

using namespace vantrel;
using namespace editortest;

namespace
{
// Plain values given to hostSets for freezeMode; the first test expects latch and infinite hold to
// behave the same.
constexpr float latch = 0.0f, momentary = 1.0f, infiniteHold = 2.0f;

class FreezePanelTest : public EditorTest
{
protected:
    ProcessorFixture fx;
    juce::Component window;
    // Held in a unique_ptr so a test can destroy the panel in the middle of a hold and build a
    // fresh one afterwards.
    std::unique_ptr<FreezePanel> panel = std::make_unique<FreezePanel> (fx.apvts);

    FreezePanelTest()
    {
        window.setSize (300, 200);
        window.addAndMakeVisible (*panel);
        panel->setBounds (20, 20, 200, 40);
    }

    FreezePanel::FreezeButton& freeze() { return panel->freezeButton; }
    // Given in the button's own coordinates: at the panel's 200×40 size the button is 66×40 at the
    // left edge (first layout case), so (30, 20) lands near its middle.
    static juce::Point<int> onButton() { return { 30, 20 }; }

    std::vector<GestureEvent> freezeEvents() const { return fx.eventsFor ("freeze"); }
    // Expected events are built with the freeze parameter's index, so they compare directly with
    // what the recorder holds for that parameter.
    GestureEvent begin() const { return { GestureEvent::begin, fx.index ("freeze") }; }
    GestureEvent set (float v) const { return { GestureEvent::change, fx.index ("freeze"), v }; }
    GestureEvent end() const { return { GestureEvent::end, fx.index ("freeze") }; }
};
} // namespace

TEST_F (FreezePanelTest, LatchAndInfiniteHoldToggleInOneGesturePerClick)
{
    for (const float mode : { latch, infiniteHold })
    {
        // Each mode starts unfrozen with an empty event list, so the counts below cover only this
        // mode's two clicks.
        fx.hostSets ("freezeMode", mode);
        fx.hostSets ("freeze", 0.0f);
        fx.recorder.events.clear();
        DesktopPointer pointer (window);

        pointer.click (freeze(), onButton());
        EXPECT_EQ (fx.value ("freeze"), 1.0f) << mode;
        EXPECT_TRUE (freeze().getToggleState());
        EXPECT_EQ (freezeEvents(), (std::vector<GestureEvent> { begin(), set (1.0f), end() })) << mode;

        pointer.click (freeze(), onButton());
        EXPECT_EQ (fx.value ("freeze"), 0.0f) << mode;
        EXPECT_FALSE (freeze().getToggleState());
        // Six events are two complete gestures of three: the second click closes its own gesture
        // instead of extending the first.
        EXPECT_EQ (freezeEvents().size(), 6u) << mode;
    }
}

TEST_F (FreezePanelTest, MomentaryFreezesExactlyWhileHeldWithAnyButton)
{
    fx.hostSets ("freezeMode", momentary);
    for (const auto buttons : { DesktopPointer::leftButton(), DesktopPointer::rightButton() })
    {
        fx.recorder.events.clear();
        DesktopPointer pointer (window);
        // A press without a release: the gesture is begun and set to 1 but deliberately left open
        // while the button is held.
        pointer.press (freeze(), onButton(), buttons);
        EXPECT_EQ (fx.value ("freeze"), 1.0f);
        EXPECT_EQ (freezeEvents(), (std::vector<GestureEvent> { begin(), set (1.0f) }));
        EXPECT_TRUE (freeze().getToggleState());

        // Released away from the button: still back to 0, and no click toggles anything.
        pointer.dragTo (window, { 280, 180 });
        pointer.release();
        EXPECT_EQ (fx.value ("freeze"), 0.0f);
        // The release adds the set to 0 and the end to the same gesture, which makes four events
        // in all.
        EXPECT_EQ (freezeEvents(), (std::vector<GestureEvent> { begin(), set (1.0f), set (0.0f), end() }));
        EXPECT_FALSE (freeze().getToggleState());
    }
}

TEST_F (FreezePanelTest, MomentaryOverAHostFreezeSendsOnlyTheRelease)
{
    // The value is already 1 when the button is pressed, so pressing records no change; only the
    // release's set to 0 appears, still wrapped in one begin and end.
    fx.hostSets ("freezeMode", momentary);
    fx.hostSets ("freeze", 1.0f);
    fx.recorder.events.clear();
    DesktopPointer pointer (window);
    pointer.click (freeze(), onButton());
    EXPECT_EQ (freezeEvents(), (std::vector<GestureEvent> { begin(), set (0.0f), end() }));
}

TEST_F (FreezePanelTest, SwitchingToLatchWhileHeldStillReleasesThenTheClickLatches)
{
    fx.hostSets ("freezeMode", momentary);
    fx.recorder.events.clear();
    DesktopPointer pointer (window);
    pointer.press (freeze(), onButton());
    // The mode changes while the button is held: the release must still end the momentary hold,
    // and the click then latches in a second, separate gesture.
    fx.hostSets ("freezeMode", latch);
    pointer.release();

    EXPECT_EQ (freezeEvents(),
               (std::vector<GestureEvent> { begin(), set (1.0f), set (0.0f), end(), begin(), set (1.0f), end() }));
    EXPECT_EQ (fx.value ("freeze"), 1.0f);
}

TEST_F (FreezePanelTest, AHoldCutShortByClosingOrHidingEndsItsGestureAndASecondPressOpensNoOther)
{
    fx.hostSets ("freezeMode", momentary);
    // Two ways a hold can be cut short without a release: the panel itself is destroyed, or only
    // its button is hidden.
    const std::pair<const char*, std::function<void()>> cuts[] = {
        { "panel destroyed", [this] { panel.reset(); } },
        { "button hidden", [this] { freeze().setVisible (false); } },
    };
    for (const auto& [name, cut] : cuts)
    {
        // The first case leaves no panel, so the second case rebuilds it with the same bounds as
        // the constructor.
        if (panel == nullptr)
        {
            panel = std::make_unique<FreezePanel> (fx.apvts);
            window.addAndMakeVisible (*panel);
            panel->setBounds (20, 20, 200, 40);
        }
        fx.recorder.events.clear();
        DesktopPointer pointer (window);
        pointer.press (freeze(), onButton());
        // A second touch pressed and lifted during the hold must add no events and must not end
        // the hold.
        pointer.touch (freeze(), onButton(), true); // a second finger while held
        pointer.touch (freeze(), onButton(), false);
        EXPECT_EQ (freezeEvents(), (std::vector<GestureEvent> { begin(), set (1.0f) })) << name;

        cut();
        EXPECT_EQ (fx.value ("freeze"), 0.0f) << name;
        // Cutting the hold ends its gesture at once and puts freeze back to 0.
        EXPECT_EQ (freezeEvents(), (std::vector<GestureEvent> { begin(), set (1.0f), set (0.0f), end() })) << name;
        pointer.release();
        // The late release of the first pointer finds no open hold, so the count stays at four.
        EXPECT_EQ (freezeEvents().size(), 4u) << name;
    }
}

TEST_F (FreezePanelTest, TheButtonFollowsTheHostAndIgnoresKeysInMomentary)
{
    fx.hostSets ("freeze", 1.0f);
    EXPECT_TRUE (freeze().getToggleState());
    fx.hostSets ("freeze", 0.0f);
    EXPECT_FALSE (freeze().getToggleState());

    fx.hostSets ("freezeMode", momentary);
    fx.recorder.events.clear();
    const auto pressReturn = [this]
    {
        static_cast<juce::Component&> (freeze()).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages();
    };
    // In momentary mode Return produces no events at all; after switching to latch the same key
    // toggles freeze to 1 in one gesture.
    pressReturn();
    EXPECT_TRUE (freezeEvents().empty());

    fx.hostSets ("freezeMode", latch);
    fx.recorder.events.clear();
    pressReturn();
    EXPECT_EQ (fx.value ("freeze"), 1.0f);
    EXPECT_TRUE (fx.isOneGesture ("freeze"));
}

TEST_F (FreezePanelTest, LaysOutOneRowBelow54PixelsAndTwoRowsFromThere)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> freezeBounds, mode, more;
    };
    // At 200×40 the row is freeze 66 wide, mode 106, a 4 pixel gap and more 24 wide ending at the
    // right edge (176 + 24 = 200). At 200×90 the bottom row is 20 high at y 70 and the freeze
    // button spans y 14 to 56 above it; 120×54 is the smallest size that uses two rows.
    const Case cases[] = {
        { 200, 40, { 0, 0, 66, 40 }, { 66, 0, 106, 40 }, { 176, 0, 24, 40 } },
        { 150, 40, { 0, 0, 60, 40 }, { 60, 0, 62, 40 }, { 126, 0, 24, 40 } },
        { 200, 90, { 0, 14, 200, 42 }, { 0, 70, 172, 20 }, { 176, 70, 24, 20 } },
        { 120, 54, { 0, 14, 120, 6 }, { 0, 34, 92, 20 }, { 96, 34, 24, 20 } },
    };
    for (const auto& c : cases)
    {
        panel->setSize (c.w, c.h);
        EXPECT_EQ (freeze().getBounds(), c.freezeBounds) << c.w << "x" << c.h;
        EXPECT_EQ (panel->modeBox.getBounds(), c.mode) << c.w << "x" << c.h;
        EXPECT_EQ (panel->moreButton.getBounds(), c.more) << c.w << "x" << c.h;
    }
    // The mode box has three items, and item 2 is the infinite hold mode.
    EXPECT_EQ (panel->modeBox.getNumItems(), 3);
    EXPECT_EQ (panel->modeBox.getItemText (2), "Infinite Hold");
    EXPECT_EQ (panel->moreButton.getTooltip(), "Freeze fade in / fade out times");
}

TEST_F (FreezePanelTest, MoreOpensTheFadeTimesInABoxThatGoesWithThePanel)
{
    DesktopPointer pointer (window);
    pointer.click (panel->moreButton, { 12, 20 });
    auto* box = panel->getFadeBox();
    ASSERT_NE (box, nullptr);
    // The box is added to the panel's parent window, not to the panel.
    EXPECT_EQ (box->getParentComponent(), &window);
    auto& content = *box->getChildComponent (0);
    EXPECT_EQ (content.getBounds().getWidth(), 230);
    EXPECT_EQ (content.getBounds().getHeight(), 120);

    std::vector<Knob*> knobs;
    for (auto* child : content.getChildren())
        if (auto* knob = dynamic_cast<Knob*> (child))
            knobs.push_back (knob);
    ASSERT_EQ (knobs.size(), 2u);
    EXPECT_EQ (knobs[0]->nameLabel.getText(), "Fade In");
    // Two knobs side by side with a 6 pixel margin: 6 + 109 = 115 and 115 + 109 = 224, leaving 6
    // of the 230 width on the right.
    EXPECT_EQ (knobs[0]->getBounds(), juce::Rectangle<int> (6, 6, 109, 108));
    EXPECT_EQ (knobs[1]->getBounds(), juce::Rectangle<int> (115, 6, 109, 108));
    EXPECT_EQ (knobs[1]->slider.getTextFromValue (knobs[1]->slider.getValue()), "0.15 s");

    typeIntoValueBox (knobs[1]->slider, "2");
    EXPECT_FLOAT_EQ (fx.value ("freezeFadeOut"), 2.0f);

    // A drag on Fade In is still open when the panel goes: the box must go with it, leaving the
    // window empty, and the knob's gesture must already be closed before the pointer is released.
    pointer.press (knobs[0]->slider, { 54, 35 });
    pointer.dragTo (knobs[0]->slider, { 54, 5 });
    panel.reset();
    EXPECT_EQ (window.getNumChildComponents(), 0);
    EXPECT_TRUE (fx.isOneGesture ("freezeFadeIn"));
    pointer.release();
}

TEST_F (FreezePanelTest, WithoutAModeParameterClicksToggleAndTheBoxStaysEmpty)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // A layout with only the freeze parameter: clicks still toggle, the mode box gets no items,
    // and more still opens the box.
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "freeze", 1 }, "Freeze", false));
    SparseProcessor sparse (std::move (layout));
    FreezePanel bare (sparse.apvts);
    window.addAndMakeVisible (bare);
    bare.setBounds (20, 100, 200, 40);

    DesktopPointer pointer (window);
    pointer.click (bare.freezeButton, onButton());
    EXPECT_EQ (sparse.apvts.getRawParameterValue ("freeze")->load(), 1.0f);
    EXPECT_EQ (bare.modeBox.getNumItems(), 0);
    pointer.click (bare.moreButton, { 12, 20 });
    ASSERT_NE (bare.getFadeBox(), nullptr);

    // toggleFreeze is called with no freeze parameter at all; the test only requires that the call
    // returns.
    SparseProcessor empty ({});
    FreezePanel nothing (empty.apvts);
    nothing.toggleFreeze();
}

TEST_F (FreezePanelTest, FrozenShowsAccentTwoWithBackgroundText)
{
    ThemedHost host (window);
    for (int theme = 0; theme < 4; ++theme)
    {
        host.switchTheme (theme);
        EXPECT_EQ (freeze().findColour (juce::TextButton::buttonOnColourId), currentTheme.accent2);
        EXPECT_EQ (freeze().findColour (juce::TextButton::textColourOnId), currentTheme.background);
        EXPECT_EQ (freeze().findColour (juce::TextButton::buttonColourId), currentTheme.outline);
        EXPECT_EQ (panel->modeBox.findColour (juce::ComboBox::textColourId), currentTheme.textDim);

        fx.hostSets ("freeze", 1.0f);
        // Frozen at the 200×40 size, pixel (8, 30) lies inside the 66×40 freeze button, so it
        // shows the button's fill colour.
        const auto image = paintToImage (*panel);
        EXPECT_EQ (image.getPixelAt (8, 30), currentTheme.accent2) << theme;
        fx.hostSets ("freeze", 0.0f);
    }
}
