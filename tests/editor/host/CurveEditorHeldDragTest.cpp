// A handle of the curve editor held in the built .vst3's window while the wheel turns over it, as
// a user's hand does it: what our host records must be one gesture per parameter, never two at
// once, with every change inside it.
#include "support/GestureRecorder.h"
#include "support/HostedEditorFixture.h"

namespace
{
// At the window's 940 x 600 the curve editor covers (14, 54, 912, 209) and its plot (58, 28, 826,
// 155) inside that: 20 Hz to 20 kHz across, +-18 dB up and down.
juce::Point<int> handleOf (float hz, float db)
{
    const float x = 14.0f + 58.0f + std::log (hz / 20.0f) / std::log (1000.0f) * 826.0f;
    const float y = 54.0f + 28.0f + 77.5f - db / 18.0f * 77.5f;
    return juce::Point<float> (x, y).roundToInt();
}

float gainDb (juce::AudioProcessorParameter& gain) { return gain.getValue() * 48.0f - 24.0f; }

class CurveEditorHeldDragTest : public HostedEditorTest
{
};
} // namespace

TEST_F (CurveEditorHeldDragTest, ctrlWheelWhileAHandleIsHeldJoinsTheDragsGainGesture)
{
    set ("eq1Freq", "1000");
    set ("eq1Gain", "0");
    set ("eq1On", "1");
    processOneBlock();
    auto& gain = parameter ("eq1Gain");
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    pump (100);

    GestureRecorder recorder (*plugin);
    const auto handle = handleOf (1000.0f, 0.0f);
    const auto held = handle.translated (20, -10);
    ASSERT_TRUE (window->press (handle));
    ASSERT_TRUE (window->dragTo (held));
    pump (50);
    ASSERT_EQ (recorder.count (GestureEvent::begin, gain.getParameterIndex()), 1) << "the press missed the handle";
    const float draggedDb = gainDb (gain);

    // Five notches with Ctrl: a fifth of a decibel each.
    ASSERT_TRUE (window->wheel (held, 5, { .ctrl = true }));
    pump (50);
    EXPECT_TRUE (recorder.gesturesAlternate (GestureRecorder::OpenAtEnd::allowed));
    EXPECT_NEAR (gainDb (gain), draggedDb + 1.0f, 0.15f);
    EXPECT_TRUE (savePng (window->capture(), "curve-editor-wheel-during-drag.png"));

    ASSERT_TRUE (window->dragTo (handle.translated (50, -20)));
    ASSERT_TRUE (window->release (handle.translated (50, -20)));
    pump (100);
    EXPECT_TRUE (recorder.gesturesAlternate());
    EXPECT_EQ (recorder.count (GestureEvent::begin, gain.getParameterIndex()), 1);
    // 20 px up is 4.65 dB at +-18 dB; the turn's decibel stays on top of it.
    EXPECT_NEAR (gainDb (gain), 20.0f / 77.5f * 18.0f + 1.0f, 0.15f);
}
