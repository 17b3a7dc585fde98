// Closing the editor, and destroying the instance right after, whatever the user left open: a
// knob held mid-drag, the main menu, a call-out. Run under AddressSanitizer by scripts/test.sh.
#include "support/GestureRecorder.h"
#include "support/HostedEditorFixture.h"

namespace
{
class EditorClosingTest : public HostedEditorTest
{
protected:
    // Closes the window and destroys the instance at once, as a DAW removing a track does, then
    // lets whatever is still queued run.
    void closeAndDestroy (std::unique_ptr<vantrel::host::EditorWindow>& window)
    {
        window.reset();
        plugin->releaseResources();
        plugin.reset();
        pump (200);
    }
};

struct HeldKnob
{
    const char* parameter;
    juce::Point<int> dial;  // inside the control's cell at 940 x 600
    // Clicked before the press: the view switch under the Mix knob, a panel's "..."
    std::vector<juce::Point<int>> firstClicks = {};
    // Normalised values the host sets first: a curve band switched on, a knob away from its end.
    std::vector<std::pair<const char*, float>> hostSets = {};

    friend void PrintTo (const HeldKnob& k, std::ostream* os) { *os << k.parameter << " at " << k.dial.x << "," << k.dial.y; }
};

class KnobHeldWhenClosing : public EditorClosingTest, public testing::WithParamInterface<HeldKnob>
{
};

TEST_P (KnobHeldWhenClosing, endsItsGestureWhenTheWindowCloses)
{
    auto* parameter = vantrel::host::findParameter (*plugin, GetParam().parameter);
    ASSERT_NE (parameter, nullptr);
    const int index = parameter->getParameterIndex();
    for (const auto& [id, value] : GetParam().hostSets)
        vantrel::host::findParameter (*plugin, id)->setValue (value);
    const float before = parameter->getValue();
    GestureRecorder recorder (*plugin);
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    for (const auto point : GetParam().firstClicks)
        ASSERT_TRUE (window->click (point));
    pump (100);

    const auto dial = GetParam().dial;
    ASSERT_TRUE (window->press (dial));
    ASSERT_TRUE (window->dragTo (dial.translated (0, -30)));
    ASSERT_TRUE (window->dragTo (dial.translated (0, -60)));
    pump (100);
    ASSERT_EQ (recorder.count (GestureEvent::begin, index), 1);
    EXPECT_NE (parameter->getValue(), before);
    EXPECT_EQ (recorder.count (GestureEvent::end, index), 0);

    window.reset();
    pump (100);
    EXPECT_EQ (recorder.count (GestureEvent::end, index), 1);
    // Nothing else the press opened stays open either.
    for (auto* p : plugin->getParameters())
        EXPECT_EQ (recorder.count (GestureEvent::begin, p->getParameterIndex()), recorder.count (GestureEvent::end, p->getParameterIndex()))
            << p->getName (40);

    // The hand lets go later, over whatever is there by then.
    vantrel::host::pointNativeWindow (nullptr, dial, vantrel::host::LeftButton::release);
    processOneBlock();
}

INSTANTIATE_TEST_SUITE_P (Controls, KnobHeldWhenClosing,
                          testing::Values (HeldKnob { "brightness", { 100, 365 } }, HeldKnob { "space", { 469, 350 } },
                                           HeldKnob { "outputGain", { 676, 517 } }, HeldKnob { "ducking", { 223, 517 } },
                                           HeldKnob { "wetLevel", { 414, 517 } },
                                           // The Dry/Wet view, switched on by the button under Mix.
                                           HeldKnob { "dryLevel", { 369, 517 }, { { 414, 572 } }, { { "dryLevel", 0.5f } } },
                                           HeldKnob { "wetLevel", { 459, 517 }, { { 414, 572 } } },
                                           // The duck "..." box opens above its button, the freeze one beside it.
                                           HeldKnob { "duckThreshold", { 196, 462 }, { { 302, 572 } } },
                                           HeldKnob { "duckAttack", { 301, 462 }, { { 302, 572 } } },
                                           HeldKnob { "duckRelease", { 408, 462 }, { { 302, 572 } } },
                                           HeldKnob { "freezeFadeIn", { 750, 520 }, { { 906, 572 } } },
                                           HeldKnob { "freezeFadeOut", { 859, 520 }, { { 906, 572 } } },
                                           // A band of the curve editor: band 5 sits at 266.7 Hz, 0 dB.
                                           HeldKnob { "eq5Gain", { 382, 160 }, {}, { { "eq5On", 1.0f } } }));

TEST_F (EditorClosingTest, closingWithTheMainMenuOpenThenDestroyingTheInstanceIsQuiet)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    const auto before = window->capture();
    ASSERT_TRUE (window->click ({ 915, 22 }));  // "..."
    pump (200);
    closeAndDestroy (window);
    SUCCEED();
}

TEST_F (EditorClosingTest, closingWithTheDuckCallOutOpenThenDestroyingTheInstanceIsQuiet)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    // The duck panel's "..." sits at the bottom right of its cell (133, 474, 181, 108).
    ASSERT_TRUE (window->click ({ 302, 572 }));
    pump (200);
    closeAndDestroy (window);
    SUCCEED();
}

TEST_F (EditorClosingTest, destroyingOneInstanceWhileAnotherListsItLeavesTheOtherWorking)
{
    auto other = loadAnother();
    ASSERT_NE (other, nullptr);
    auto window = openEditor (*other);
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (window->click ({ 850, 22 }));  // the list, showing both
    pump (150);
    auto ownWindow = openEditor (*plugin);
    closeAndDestroy (ownWindow);
    pump (250);  // the list's next ticks see it gone
    const auto after = window->capture();
    EXPECT_TRUE (after.isValid());
    EXPECT_TRUE (savePng (after, "editor-host-list-after-destroy.png"));
    window.reset();
    HostedPluginTest::run (*other, juce::AudioBuffer<float> (2, blockSize), blockSize);
}
} // namespace
