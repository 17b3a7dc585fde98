// The editor's keys and the knobs' wheel in the built .vst3 inside our host, sent through the
// window system with the modifiers a hand holds, and checked by what they do: the parameters the
// host reads back and what the window shows.
#include "support/HostedEditorFixture.h"
#include "support/Pictures.h"

namespace
{
using vantrel::host::Modifiers;

class EditorKeysTest : public OpenEditorTest
{
protected:
    void SetUp() override
    {
        OpenEditorTest::SetUp();
        focusEditor();
    }

    // A click on the empty header between the title and "A" gives the editor the keyboard.
    void focusEditor() { ASSERT_TRUE (window->click ({ 300, 22 })); }

    // A strip of the window: the preset browser and the instance list each cover it when open.
    juce::Image strip() { return window->capture().getClippedImage ({ 300, 273, 500, 22 }).createCopy(); }

    static juce::String describe (const juce::String& key, Modifiers m)
    {
        return juce::String (m.ctrl ? "ctrl+" : "") + (m.alt ? "alt+" : "") + (m.shift ? "shift+" : "") + key;
    }
};

constexpr Modifiers none {}, shift { false, false, true }, ctrl { true, false, false }, alt { false, true, false };

// Left and Right step through the presets, which moves the parameters; with any modifier they
// are not the editor's and nothing moves.
TEST_F (EditorKeysTest, arrowsStepThePresetsOnlyWithoutAModifier)
{
    struct Case
    {
        const char* key;
        Modifiers modifiers;
        bool steps;
    };
    const Case cases[] = {
        // From no preset, Left loads the last factory entry; Right then wraps to the first.
        { "Left", none, true },   { "Right", none, true },  { "Left", shift, false }, { "Left", ctrl, false },
        { "Left", alt, false },   { "Right", shift, false }, { "Right", ctrl, false }, { "Right", alt, false },
        { "Left", none, true },
    };
    for (const auto& c : cases)
    {
        const auto before = allValues();
        ASSERT_TRUE (window->key (c.key, c.modifiers));
        pump (100);
        EXPECT_EQ (allValues() != before, c.steps) << describe (c.key, c.modifiers);
    }
}

// The browser, opened from the preset name, leaves the arrows to the editor behind it.
TEST_F (EditorKeysTest, arrowsStillStepWhileTheBrowserIsOpen)
{
    const auto closed = strip();
    ASSERT_TRUE (window->click ({ 569, 22 }));
    ASSERT_FALSE (sameImage (strip(), closed));
    const auto before = allValues();
    ASSERT_TRUE (window->key ("Left"));
    pump (100);
    EXPECT_NE (allValues(), before);
    EXPECT_FALSE (sameImage (strip(), closed));
}

// A and B switch slots and F freezes, in either case: Shift changes nothing about them.
TEST_F (EditorKeysTest, lettersSwitchTheSlotsAndFreezeWithOrWithoutShift)
{
    auto& space = parameter ("space");
    auto& freeze = parameter ("freeze");
    for (const auto modifiers : { none, shift })
    {
        const auto what = describe ("a/b/f", modifiers);
        set ("space", "20");
        ASSERT_TRUE (window->key ("b", modifiers));  // A keeps 20
        set ("space", "80");
        ASSERT_TRUE (window->key ("a", modifiers));
        pump (50);
        EXPECT_NEAR (space.getValue(), 0.2f, 1.0e-4f) << what;
        ASSERT_TRUE (window->key ("b", modifiers));
        pump (50);
        EXPECT_NEAR (space.getValue(), 0.8f, 1.0e-4f) << what;
        ASSERT_TRUE (window->key ("a", modifiers));

        const float frozen = freeze.getValue();
        ASSERT_TRUE (window->key ("f", modifiers));
        pump (50);
        EXPECT_NE (freeze.getValue(), frozen) << what;
        ASSERT_TRUE (window->key ("f", modifiers));
        pump (50);
        EXPECT_EQ (freeze.getValue(), frozen) << what;
    }
}

// Only Ctrl with S, and no other modifier, opens the save form over the window.
TEST_F (EditorKeysTest, ctrlSAloneOpensTheSaveForm)
{
    const auto closed = strip();
    const Modifiers ctrlShift { true, false, true }, ctrlAlt { true, true, false };
    for (const auto modifiers : { none, shift, alt, ctrlShift, ctrlAlt })
    {
        ASSERT_TRUE (window->key ("s", modifiers));
        EXPECT_TRUE (sameImage (strip(), closed)) << describe ("s", modifiers);
    }
    const auto before = allValues();
    ASSERT_TRUE (window->key ("s", ctrl));
    const auto open = window->capture();
    EXPECT_FALSE (sameImage (strip(), closed)) << "ctrl+s";
    EXPECT_EQ (allValues(), before);
    EXPECT_TRUE (savePng (open, "editor-host-ctrl-s.png"));
}

// Escape closes the instance list; with a modifier held it leaves it open.
TEST_F (EditorKeysTest, escapeClosesTheInstanceListOnlyWithoutAModifier)
{
    const auto closed = strip();
    ASSERT_TRUE (window->click ({ 850, 22 }));  // INSTANCES
    const auto open = strip();
    ASSERT_FALSE (sameImage (open, closed));
    for (const auto modifiers : { shift, ctrl, alt })
    {
        ASSERT_TRUE (window->key ("Escape", modifiers));
        EXPECT_TRUE (sameImage (strip(), open)) << describe ("Escape", modifiers);
    }
    ASSERT_TRUE (window->key ("Escape"));
    EXPECT_TRUE (sameImage (strip(), closed));
}

// One notch of the wheel turns a knob by the framework's step, 0.15 x 50/256 of its travel, up or
// down, the same with every modifier held, and moves nothing else.
TEST_F (EditorKeysTest, aWheelNotchTurnsTheKnobUnderItTheSameWithEveryModifier)
{
    struct Knob
    {
        const char* parameter;
        const char* middle;       // its value at mid-travel
        juce::Point<int> dial;    // at 940 x 600
    };
    const Knob knobs[] = { { "brightness", "50", { 100, 365 } }, { "ducking", "50", { 223, 517 } }, { "outputGain", "-6", { 676, 517 } } };
    const double notch = 0.15 * 50.0 / 256.0;
    for (const auto& k : knobs)
    {
        auto& p = parameter (k.parameter);
        for (const auto modifiers : { none, shift, ctrl, alt })
        {
            for (const int notches : { 1, -1 })
            {
                set (k.parameter, k.middle);
                pump (50);
                ASSERT_NEAR (p.getValue(), 0.5f, 1.0e-4f);
                auto before = allValues();
                ASSERT_TRUE (window->wheel (k.dial, notches, modifiers));
                pump (50);
                const auto what = describe (juce::String (k.parameter) + " wheel " + juce::String (notches), modifiers);
                EXPECT_NEAR (p.getValue(), 0.5 + notches * notch, 0.004) << what;
                before[static_cast<size_t> (p.getParameterIndex())] = p.getValue();
                EXPECT_EQ (allValues(), before) << what;
            }
        }
    }
}
} // namespace
