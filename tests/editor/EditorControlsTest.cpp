// Every control of the main editor, the duck and freeze panels and their "..." boxes, used as a
// user uses it on a real processor: it writes exactly its own parameter, and its value box shows
// what the parameter now holds.
#include "EditorControlsFixture.h"

#include <cmath>

using namespace vantrel;
using editortest::DesktopPointer;

namespace
{
struct KnobCase
{
    const char* knob;
    const char* where;      // "" (always shown), "duck" or "freeze" (in the "..." box), "mix" or "dry/wet" (that view)
    const char* parameter;  // the one parameter it writes
};

// Every knob the editor shows.
const KnobCase knobs[] = {
    { "Brightness", "", "brightness" },     { "Diffusion", "", "diffusion" },      { "Space", "", "space" },
    { "Distance", "", "distance" },         { "Decay Rate", "", "decayRate" },     { "Pre-Delay", "", "preDelay" },
    { "Width", "", "width" },               { "Output", "", "outputGain" },        { "Ducking", "", "ducking" },
    { "Mix", "mix", "wetLevel" },              { "Dry", "dry/wet", "dryLevel" },      { "Wet", "dry/wet", "wetLevel" },
    { "Threshold", "duck", "duckThreshold" }, { "Attack", "duck", "duckAttack" }, { "Release", "duck", "duckRelease" },
    { "Fade In", "freeze", "freezeFadeIn" }, { "Fade Out", "freeze", "freezeFadeOut" },
};

// The number a box shows and its unit, whatever the number of decimals.
::testing::AssertionResult reads (const juce::String& shown, double number, const juce::String& unit)
{
    const auto digits = shown.upToLastOccurrenceOf (" " + unit, false, false);
    if (! shown.endsWith (" " + unit) || digits.isEmpty() || ! digits.containsOnly ("-0123456789.")
        || std::abs (digits.getDoubleValue() - number) > 1.0e-4 * std::max (1.0, std::abs (number)))
        return ::testing::AssertionFailure() << "shows \"" << shown << "\", not " << number << " " << unit;
    return ::testing::AssertionSuccess();
}

class KnobsOfTheEditor : public EditorControlsTest
{
};
} // namespace

// Typed as a user types them; the texts are what the boxes show after Return.
TEST_F (KnobsOfTheEditor, aTypedValueSetsOnlyItsOwnParameterAndTheBoxShowsIt)
{
    struct Case
    {
        const char* knob;
        const char* typed;
        float stored;          // in the parameter's units
        const char* shown;     // the box exactly, where the text is the editor's own
        double shownNumber;    // else the number and unit it reads
        const char* unit;
    };
    const Case cases[] = {
        { "Brightness", "42", 42.0f, "42.0 %", 42.0, "%" },
        { "Diffusion", "60", 60.0f, "60.0 %", 60.0, "%" },
        // 2 s at the default Decay Rate is Space 41.1.
        { "Space", "2 s", 41.1f, "2.0 s", 2.0, "s" },
        { "Distance", "70", 70.0f, "70.0 %", 70.0, "%" },
        { "Decay Rate", "150", 150.0f, "150 %", 150.0, "%" },
        { "Pre-Delay", "25", 25.0f, nullptr, 25.0, "ms" },
        { "Width", "150", 150.0f, nullptr, 150.0, "%" },
        { "Output", "-6", -6.0f, "-6.0 dB", -6.0, "dB" },
        // -6 dB of ducking is 49.9 %.
        { "Ducking", "-6 dB", 49.9f, "-6.0 dB", -6.0, "dB" },
        { "Mix", "50", 50.0f, "50.0 %", 50.0, "%" },
        { "Dry", "80", 80.0f, "80.0 %", 80.0, "%" },
        { "Wet", "55", 55.0f, "55.0 %", 55.0, "%" },
        { "Threshold", "-30", -30.0f, "-30.0 dB", -30.0, "dB" },
        { "Attack", "200", 200.0f, nullptr, 200.0, "%" },
        { "Release", "50", 50.0f, nullptr, 50.0, "%" },
        { "Fade In", "1", 1.0f, nullptr, 1.0, "s" },
        { "Fade Out", "2", 2.0f, nullptr, 2.0, "s" },
    };
    open();
    for (const auto& c : cases)
    {
        const auto& where = *std::find_if (std::begin (knobs), std::end (knobs), [&] (const KnobCase& k) { return juce::String (k.knob) == c.knob; });
        reveal (where.where);
        auto& k = knobNamed (c.knob);
        const auto before = snapshot();
        GestureRecorder recorder (processor);

        editortest::typeIntoValueBox (k.slider, c.typed);

        EXPECT_EQ (changedSince (before), std::vector<juce::String> { where.parameter }) << c.knob;
        EXPECT_NEAR (value (where.parameter), c.stored, 1.0e-4f) << c.knob;
        if (c.shown != nullptr)
        {
            EXPECT_EQ (shownText (k), c.shown) << c.knob;
        }
        EXPECT_TRUE (reads (shownText (k), c.shownNumber, c.unit)) << c.knob;
        const int index = indexOf (where.parameter);
        EXPECT_EQ (recorder.count (GestureEvent::begin, index), 1) << c.knob;
        EXPECT_EQ (recorder.count (GestureEvent::end, index), 1) << c.knob;
    }
}

// A drag upwards raises the knob's own parameter in one gesture; only Mix also moves Dry.
TEST_F (KnobsOfTheEditor, aDragMovesOnlyItsOwnParameterAndTheBoxFollows)
{
    open();
    for (const auto& c : knobs)
    {
        reveal (c.where);
        auto& k = knobNamed (c.knob);
        // From the middle of its travel, so that 30 px up always has room.
        parameter (c.parameter).setValueNotifyingHost (0.5f);
        const auto before = snapshot();
        GestureRecorder recorder (processor);

        mouse().press (k.slider, dialOf (k));
        mouse().dragTo (k.slider, dialOf (k) + juce::Point<int> (0, -15));
        mouse().dragTo (k.slider, dialOf (k) + juce::Point<int> (0, -30));
        mouse().release();

        const bool mix = juce::String (c.knob) == "Mix";
        auto expected = std::vector<juce::String> { c.parameter };
        if (mix)
            expected = { "dryLevel", "wetLevel" };
        auto changed = changedSince (before);
        std::sort (changed.begin(), changed.end());
        EXPECT_EQ (changed, expected) << c.knob;
        EXPECT_GT (parameter (c.parameter).getValue(), 0.5f) << c.knob;
        if (mix)
        {
            EXPECT_NEAR (value ("dryLevel"), 100.0f - value ("wetLevel"), 1.0e-3f);
        }
        // The box shows the value the parameter holds now, in the box's own words.
        EXPECT_EQ (shownText (k), k.slider.getTextFromValue (value (c.parameter))) << c.knob;
        const int index = indexOf (c.parameter);
        EXPECT_EQ (recorder.count (GestureEvent::begin, index), 1) << c.knob;
        EXPECT_EQ (recorder.count (GestureEvent::end, index), 1) << c.knob;
    }
}

// One wheel step turns a knob by 0.15 x the step of its travel, whatever modifier is held: none of
// them has a meaning of its own on these knobs, and none may be ignored into doing nothing.
TEST_F (KnobsOfTheEditor, aWheelStepTurnsOnlyItsOwnKnobTheSameWithEveryModifier)
{
    open();
    const std::pair<const char*, juce::ModifierKeys> modifiers[] = {
        { "none", {} },
        { "shift", juce::ModifierKeys::shiftModifier },
        { "ctrl", juce::ModifierKeys::ctrlModifier },
        { "alt", juce::ModifierKeys::altModifier },
    };
    for (const auto& c : knobs)
    {
        reveal (c.where);
        auto& k = knobNamed (c.knob);
        auto& p = parameter (c.parameter);
        const float step = p.getNormalisableRange().interval / p.getNormalisableRange().getRange().getLength();
        for (const auto& [name, mods] : modifiers)
        {
            p.setValueNotifyingHost (0.5f);
            const auto before = snapshot();
            GestureRecorder recorder (processor);
            juce::ModifierKeys::currentModifiers = mods;
            mouse().wheel (k.slider, dialOf (k), 0.2f);
            juce::ModifierKeys::currentModifiers = {};

            EXPECT_EQ (changedSince (before), std::vector<juce::String> { c.parameter }) << c.knob << " " << name;
            EXPECT_NEAR (p.getValue(), 0.53f, step + 1.0e-4f) << c.knob << " " << name;
            EXPECT_EQ (shownText (k), k.slider.getTextFromValue (value (c.parameter))) << c.knob << " " << name;
            EXPECT_EQ (recorder.count (GestureEvent::begin, p.getParameterIndex()), 1) << c.knob << " " << name;
            EXPECT_EQ (recorder.count (GestureEvent::end, p.getParameterIndex()), 1) << c.knob << " " << name;
        }
    }
}

// Alt with a click is the framework's quick reset, like a double-click: the default, one gesture,
// nothing else moved, and no gesture left open anywhere.
TEST_F (KnobsOfTheEditor, anAltClickOrADoubleClickResetsOnlyItsOwnParameter)
{
    open();
    for (const bool alt : { true, false })
    {
        for (const auto& c : knobs)
        {
            reveal (c.where);
            auto& k = knobNamed (c.knob);
            auto& p = parameter (c.parameter);
            moveAwayFromDefault (p);
            const auto before = snapshot();
            GestureRecorder recorder (processor);

            juce::ModifierKeys::currentModifiers = juce::ModifierKeys (alt ? juce::ModifierKeys::altModifier : 0);
            if (alt)
                mouse().click (k.slider, dialOf (k), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
            else
                mouse().doubleClick (k.slider, dialOf (k));
            juce::ModifierKeys::currentModifiers = {};

            const auto what = juce::String (c.knob) + (alt ? " alt-click" : " double-click");
            EXPECT_EQ (changedSince (before), std::vector<juce::String> { c.parameter }) << what;
            EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue()) << what;
            EXPECT_EQ (shownText (k), k.slider.getTextFromValue (value (c.parameter))) << what;
            // Begins and ends pair up on every parameter.
            for (const auto& [id, v] : before)
            {
                const int index = processor.apvts.getParameter (id)->getParameterIndex();
                EXPECT_EQ (recorder.count (GestureEvent::begin, index), recorder.count (GestureEvent::end, index)) << what << ": " << id;
            }
            // The two clicks of a double-click each open and close a gesture of their own.
            EXPECT_EQ (recorder.count (GestureEvent::end, p.getParameterIndex()), alt ? 1 : 3) << what;
        }
    }
}

// The choice boxes, the FREEZE button, BYPASS and the view switch, used with the mouse or the
// arrow keys of a focused box: each writes its own parameter and shows it, or none at all.
TEST_F (KnobsOfTheEditor, everyBoxAndButtonWritesOnlyItsOwnParameterAndShowsIt)
{
    open();
    struct Box
    {
        const char* name;
        std::function<juce::ComboBox&()> box;
        const char* parameter;
        const char* shownAfterOneDown;
    };
    const Box boxes[] = {
        { "Style", [this] () -> juce::ComboBox& { return find<SyncKnob> (window, [] (SyncKnob& s) { return s.knob.nameLabel.getText() == "Space"; })->choiceBox; }, "algorithm", "Vintage" },
        { "Pre-Delay Sync", [this] () -> juce::ComboBox& { return find<SyncKnob> (window, [] (SyncKnob& s) { return s.knob.nameLabel.getText() == "Pre-Delay"; })->choiceBox; }, "preDelaySync", "1/64" },
        { "Duck Mode", [this] () -> juce::ComboBox& { return duckPanel().modeBox; }, "duckMode", "Hard" },
        { "Freeze Mode", [this] () -> juce::ComboBox& { return freezePanel().modeBox; }, "freezeMode", "Momentary" },
        { "Duck Sync", [this] () -> juce::ComboBox& { reveal ("duck"); return *find<juce::ComboBox> (*duckPanel().getAdvancedBox()); }, "duckSync", "1/64" },
    };
    for (const auto& b : boxes)
    {
        auto& box = b.box();
        const auto before = snapshot();
        const float start = value (b.parameter);
        GestureRecorder recorder (processor);
        box.grabKeyboardFocus();
        ASSERT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey))) << b.name;
        editortest::pumpMessages();

        EXPECT_EQ (changedSince (before), std::vector<juce::String> { b.parameter }) << b.name;
        EXPECT_EQ (value (b.parameter), start + 1.0f) << b.name;
        EXPECT_EQ (box.getText(), b.shownAfterOneDown) << b.name;
        EXPECT_EQ (recorder.count (GestureEvent::end, indexOf (b.parameter)), 1) << b.name;
    }

    struct Button
    {
        const char* name;
        std::function<juce::Button&()> button;
        const char* parameter;  // nullptr: writes none
        float after;
    };
    const Button buttons[] = {
        { "FREEZE", [this] () -> juce::Button& { return freezePanel().freezeButton; }, "freeze", 1.0f },
        { "BYPASS", [this] () -> juce::Button& { return button ("BYPASS"); }, "bypass", 1.0f },
        { "MIX", [this] () -> juce::Button& { return mixControl().viewButton; }, nullptr, 0.0f },
    };
    setValue ("freezeMode", 0.0f);  // Latch
    reveal ("mix");
    for (const auto& b : buttons)
    {
        auto& button = b.button();
        const auto before = snapshot();
        mouse().click (button, button.getLocalBounds().getCentre());
        if (b.parameter == nullptr)
        {
            EXPECT_TRUE (changedSince (before).empty()) << b.name;
            continue;
        }
        EXPECT_EQ (changedSince (before), std::vector<juce::String> { b.parameter }) << b.name;
        EXPECT_EQ (value (b.parameter), b.after) << b.name;
        EXPECT_TRUE (button.getToggleState()) << b.name;
    }
}

// Space reads as the decay time it makes at the current Decay Rate (1.7 s at 35 % and 100 %, twice
// that at 200 %, about half at 50 %): its box changes the moment Decay Rate does, typed or from the
// host, while Space itself stays where it was.
TEST_F (KnobsOfTheEditor, theSpaceBoxFollowsDecayRateAtOnce)
{
    open();
    auto& space = knobNamed ("Space");
    ASSERT_EQ (shownText (space), "1.7 s");
    editortest::typeIntoValueBox (knobNamed ("Decay Rate").slider, "200");
    EXPECT_EQ (shownText (space), "3.4 s");
    setValue ("decayRate", 50.0f);
    EXPECT_EQ (shownText (space), "0.8 s");
    EXPECT_NEAR (value ("space"), 35.0f, 1.0e-4f);
}
