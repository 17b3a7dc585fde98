/*
 * Tests one Knob bound to the fixture processor's "space" parameter through attachKnob, inside a
 * 120 x 120 window. Most tests act on the knob as a user would, with DesktopPointer presses, drags
 * and double-clicks or with typeIntoValueBox. They then check the parameter through fx.value and
 * the host gestures that fx.recorder collected. Drawing is checked apart from the component:
 * KnobLookAndFeel::drawRotarySlider paints into an enlarged image, and pixels are sampled against
 * the global currentTheme, which selectTheme and ThemedHost change.
 */
#include "EditorFixture.h"

#include "editor/Knob.h"
#include "editor/KnobBinding.h"

using namespace vantrel;
using namespace editortest;

namespace
{
// Fields are built in declaration order, so fx, window and knob already exist when attachKnob
// reads them to initialise attachment. Moving attachment above any of them would hand it an
// unbuilt object.
class KnobTest : public EditorTest
{
protected:
    ProcessorFixture fx;
    juce::Component window;
    Knob knob { "Space" };
    std::unique_ptr<SliderAttachment> attachment = attachKnob (knob, fx.apvts, "space", " %", window);

    // The knob sits at (20, 10) in the window, but most pointer positions below are given in
    // knob.slider's own coordinates, so this offset does not enter them.
    KnobTest()
    {
        window.setSize (120, 120);
        window.addAndMakeVisible (knob);
        knob.setBounds (20, 10, 80, 96);
    }

    // In the slider: an 80 x 62 dial area above the 18 px value box.
    static juce::Point<int> dialCentre() { return { 40, 31 }; }
};

// Rendered four times larger, so that a sample in the middle of a stroke is fully covered.
constexpr float scale = 4.0f;

// Fills the background first, so any pixel the dial leaves untouched compares equal to
// currentTheme.background. It then draws into (4, 2, 66, 62), the area the dial test's geometry
// assumes, using the slider's own start and end angles so that a given sliderPos points where the
// real knob would. The image is 320 x 280, the 80 x 70 area times scale.
juce::Image drawDial (Knob& knob, float sliderPos)
{
    juce::Image image (juce::Image::ARGB, static_cast<int> (80 * scale), static_cast<int> (70 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (currentTheme.background);
    const auto params = knob.slider.getRotaryParameters();
    KnobLookAndFeel().drawRotarySlider (g, 4, 2, 66, 62, sliderPos, params.startAngleRadians, params.endAngleRadians,
                                        knob.slider);
    return image;
}

// Scales a point in dial units and truncates it, so (37, 17) reads image pixel (148, 68).
juce::Colour sample (const juce::Image& image, float x, float y)
{
    return image.getPixelAt (static_cast<int> (x * scale), static_cast<int> (y * scale));
}
} // namespace

// At 80 x 96 the name takes the top 16 px and the slider the remaining 80, and the starting value
// 35 reads "35.0 %". At 40 x 10 the label fills all 10 px and the slider is left 0 tall rather
// than getting a negative height.
TEST_F (KnobTest, PutsTheNameAboveTheDialAndAnEditableValueBoxBelowIt)
{
    knob.setBounds (0, 0, 80, 96);
    EXPECT_EQ (knob.nameLabel.getBounds(), juce::Rectangle<int> (0, 0, 80, 16));
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 16, 80, 80));
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (knob.slider.getTextBoxWidth(), 68);
    EXPECT_EQ (knob.slider.getTextBoxHeight(), 18);
    EXPECT_TRUE (knob.slider.isTextBoxEditable());
    EXPECT_EQ (knob.nameLabel.getText(), "Space");
    EXPECT_FLOAT_EQ (knob.nameLabel.getFont().getHeight(), 12.5f);
    EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), "35.0 %");

    knob.setBounds (0, 0, 40, 10);
    EXPECT_EQ (knob.nameLabel.getBounds(), juce::Rectangle<int> (0, 0, 40, 10));
    EXPECT_EQ (knob.slider.getHeight(), 0);
}

// With sliderPos 0.5 the pointer points straight up, the filled arc reaches 9 o'clock and the
// unfilled track 3 o'clock. The test samples 16 px above the centre, then 24 px either side. At
// 27.4 px the sample is 3.4 px past the 24 px radius and beyond the arc's 1.14 px half-line, so
// only a glow stroke can colour it. Themes 0 and 3 glow; the other two must leave that pixel as
// background.
TEST_F (KnobTest, DialShowsValueArcPointerAndGlowAsEachThemeAsks)
{
    // A 66 x 62 area at (4, 2): R = 24, line 2.28, body radius 20.352, centre (37, 33).
    for (int theme = 0; theme < 4; ++theme)
    {
        selectTheme (theme);
        const bool glow = theme == 0 || theme == 3;
        const auto image = drawDial (knob, 0.5f); // pointer straight up

        EXPECT_EQ (sample (image, 37.0f, 33.0f - 16.0f), glow ? currentTheme.accent2 : currentTheme.text) << theme;
        EXPECT_EQ (sample (image, 37.0f - 24.0f, 33.0f), currentTheme.accent) << theme;  // arc at 9 o'clock
        EXPECT_EQ (sample (image, 37.0f + 24.0f, 33.0f), currentTheme.outline) << theme; // track at 3 o'clock
        // Just outside the arc, only the widest glow stroke reaches.
        EXPECT_EQ (sample (image, 37.0f - 27.4f, 33.0f) != currentTheme.background, glow) << theme;
        EXPECT_EQ (sample (image, 37.0f + 27.4f, 33.0f), currentTheme.background) << theme;
    }
}

// There are no expectations here: the test passes as long as drawing a 10 x 12 dial and painting
// the window with a 12 x 20 knob both return.
TEST_F (KnobTest, ATinyDialDrawsWithoutFailing)
{
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (image);
    KnobLookAndFeel().drawRotarySlider (g, 0, 0, 10, 12, 0.3f, 1.0f, 5.0f, knob.slider);
    knob.setBounds (0, 0, 12, 20);
    paintToImage (window);
}

// Right-button presses reach onRightClick at the press point in screen coordinates, but they
// change no value and open no gesture. The press, drag, release and double-click together must
// produce exactly three callbacks.
TEST_F (KnobTest, RightButtonPressesDragsAndDoubleClicksNeverMoveTheKnob)
{
    std::vector<juce::Point<int>> rightClicks;
    knob.onRightClick = [&] (juce::Point<int> p) { rightClicks.push_back (p); };
    DesktopPointer pointer (window);

    fx.hostSets ("space", 60.0f);
    // A left click first leaves the slider ready to follow drags.
    pointer.click (knob.slider, dialCentre());
    // Read after the left click so that whatever the click did becomes the baseline; the recorder
    // is then cleared so that only the right-button steps can add events.
    const float before = fx.value ("space");
    fx.recorder.events.clear();

    pointer.press (knob.slider, dialCentre(), DesktopPointer::rightButton());
    pointer.dragTo (knob.slider, dialCentre() + juce::Point<int> (30, -60));
    pointer.release();
    pointer.doubleClick (knob.slider, dialCentre(), DesktopPointer::rightButton());

    EXPECT_EQ (fx.value ("space"), before);
    EXPECT_TRUE (fx.recorder.events.empty()) << ::testing::PrintToString (fx.recorder.events);
    ASSERT_EQ (rightClicks.size(), 3u);
    EXPECT_EQ (rightClicks.front(), knob.slider.localPointToGlobal (dialCentre()));
}

TEST_F (KnobTest, RightClickWithoutACallbackDoesNothing)
{
    knob.onRightClick = nullptr;
    DesktopPointer pointer (window);
    pointer.click (knob.slider, dialCentre(), DesktopPointer::rightButton());
    EXPECT_EQ (fx.value ("space"), 35.0f);
    EXPECT_TRUE (fx.recorder.events.empty());
}

// A 40 px upward drag must raise the value above 35 within one gesture, and a left double-click
// must then put it back to exactly 35.
TEST_F (KnobTest, ALeftDragMovesTheParameterInOneGestureAndADoubleClickResetsIt)
{
    DesktopPointer pointer (window);
    pointer.press (knob.slider, dialCentre());
    pointer.dragTo (knob.slider, dialCentre() + juce::Point<int> (0, -40));
    pointer.release();
    EXPECT_GT (fx.value ("space"), 35.0f);
    EXPECT_TRUE (fx.isOneGesture ("space"));

    pointer.doubleClick (knob.slider, dialCentre());
    EXPECT_EQ (fx.value ("space"), 35.0f);
}

TEST_F (KnobTest, TypedTextThatReadsAsNaNOrInfinityKeepsTheValue)
{
    struct Case
    {
        const char* typed;
        float expected; // < 0: unchanged
    };
    // expected is a real target only when it is 0 or more. Beyond the overflow cases, "57.04 %"
    // lands on 57.0, "250" is clamped to 100 and "abc" reads as 0. "4.2e0000000000000000001 %" is
    // 4.2 times ten, so 42.
    const Case cases[] = { { "nan", -1 }, { "NaN %", -1 }, { "inf", -1 },     { "-inf", -1 }, { "+Infinity", -1 },
                           { "1e999", -1 }, { "-1e400 %", -1 }, { "42", 42.0f }, { "57.04 %", 57.0f },
                           { "250", 100.0f }, { "abc", 0.0f },
                           // Exponents long enough to overflow the framework's own reader.
                           { "1e91444444444444444444498", -1 }, { "4.2e0000000000000000001 %", 42.0f } };

    for (const auto& c : cases)
    {
        // Reset to 35 and an empty recorder on each pass, so every case starts from the same
        // state.
        fx.hostSets ("space", 35.0f);
        fx.recorder.events.clear();
        typeIntoValueBox (knob.slider, c.typed);

        if (c.expected < 0)
        {
            EXPECT_EQ (fx.value ("space"), 35.0f) << c.typed;
            EXPECT_TRUE (fx.recorder.events.empty()) << c.typed;
            // The value box must also show "35.0 %" again, not the rejected text.
            EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), "35.0 %") << c.typed;
        }
        else
        {
            EXPECT_FLOAT_EQ (fx.value ("space"), c.expected) << c.typed;
            EXPECT_TRUE (fx.isOneGesture ("space")) << c.typed;
        }
        EXPECT_TRUE (std::isfinite (fx.value ("space")));
    }
}

// Runs once hiding the knob and once disabling it; each pass first shows and enables it again,
// because the previous pass left it hidden or disabled. The gesture must already be closed when
// the knob goes, and the later drag to (60, 0) in the window and the release must change nothing.
TEST_F (KnobTest, HidingOrDisablingAKnobMidDragEndsItsGesture)
{
    for (const bool hide : { true, false })
    {
        DesktopPointer pointer (window);
        knob.setVisible (true);
        knob.setEnabled (true);
        fx.recorder.events.clear();

        pointer.press (knob.slider, dialCentre());
        pointer.dragTo (knob.slider, dialCentre() + juce::Point<int> (0, -20));
        if (hide)
            knob.setVisible (false);
        else
            knob.setEnabled (false);

        EXPECT_TRUE (fx.isOneGesture ("space")) << hide;
        const float after = fx.value ("space");
        pointer.dragTo (window, { 60, 0 });
        pointer.release();
        EXPECT_EQ (fx.value ("space"), after) << hide;
        EXPECT_TRUE (fx.isOneGesture ("space")) << hide;
    }
}

// Checks the colours straight after each switchTheme: the name uses text, the value box uses
// textDim on the panel colour at alpha 0xB8, and its outline has alpha 0.
TEST_F (KnobTest, ThemeChangesRecolourLabelAndValueBoxAtOnce)
{
    ThemedHost host (window);
    for (int theme = 0; theme < 4; ++theme)
    {
        host.switchTheme (theme);
        EXPECT_EQ (knob.nameLabel.findColour (juce::Label::textColourId), currentTheme.text);
        EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxTextColourId), currentTheme.textDim);
        EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxBackgroundColourId), currentTheme.panel.withAlpha (juce::uint8 { 0xB8 }));
        EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxOutlineColourId).getAlpha(), 0);
    }
}

// attachKnob returns nullptr for an ID the processor lacks. The unbound slider still takes a right
// click and typed "inf" without going non-finite or producing host events.
TEST_F (KnobTest, AKnobWithoutItsParameterStaysUnboundAndHarmless)
{
    Knob orphan ("Missing");
    window.addAndMakeVisible (orphan);
    orphan.setBounds (0, 0, 80, 96);
    const auto none = attachKnob (orphan, fx.apvts, "noSuchParameter", " %", window);
    EXPECT_EQ (none, nullptr);

    DesktopPointer pointer (window);
    pointer.click (orphan.slider, { 40, 31 }, DesktopPointer::rightButton());
    typeIntoValueBox (orphan.slider, "inf");
    EXPECT_TRUE (std::isfinite (orphan.slider.getValue()));
    EXPECT_TRUE (fx.recorder.events.empty());
}
