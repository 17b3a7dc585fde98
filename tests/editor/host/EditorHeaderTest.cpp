// The header's buttons of the built .vst3's editor clicked in our host, checked by what the host
// reads back from the parameters and by what the window shows.
#include "support/HostedEditorFixture.h"

namespace
{
class EditorHeaderTest : public OpenEditorTest
{
protected:
    // Centres of the header's buttons at 940 x 600.
    static constexpr juce::Point<int> a { 422, 22 }, b { 450, 22 }, previous { 483, 22 }, next { 655, 22 }, save { 698, 22 },
                                      bypass { 765, 22 };
};

TEST_F (EditorHeaderTest, theSlotButtonsCompareTwoSounds)
{
    auto& space = parameter ("space");
    set ("space", "20");
    ASSERT_TRUE (window->click (b));  // the first switch keeps the sound
    EXPECT_NEAR (space.getValue(), 0.2f, 1.0e-4f);
    set ("space", "80");
    ASSERT_TRUE (window->click (a));
    EXPECT_NEAR (space.getValue(), 0.2f, 1.0e-4f);
    ASSERT_TRUE (window->click (b));
    EXPECT_NEAR (space.getValue(), 0.8f, 1.0e-4f);
    ASSERT_TRUE (window->click (b));  // again: nothing moves
    EXPECT_NEAR (space.getValue(), 0.8f, 1.0e-4f);
}

TEST_F (EditorHeaderTest, theArrowButtonsLoadTheNeighbouringPresets)
{
    const auto opened = allValues();
    ASSERT_TRUE (window->click (previous));  // the last factory entry
    const auto last = allValues();
    EXPECT_NE (last, opened);
    ASSERT_TRUE (window->click (next));  // wraps to the first
    const auto first = allValues();
    EXPECT_NE (first, last);
    ASSERT_TRUE (window->click (previous));
    EXPECT_EQ (allValues(), last);
}

TEST_F (EditorHeaderTest, bypassFlipsOnlyTheBypassParameter)
{
    auto& bypassed = parameter ("bypass");
    for (const float expected : { 1.0f, 0.0f })
    {
        auto before = allValues();
        ASSERT_TRUE (window->click (bypass));
        EXPECT_EQ (bypassed.getValue(), expected);
        before[static_cast<size_t> (bypassed.getParameterIndex())] = expected;
        EXPECT_EQ (allValues(), before);
    }
}

// SAVE opens the form over the window and moves no parameter.
TEST_F (EditorHeaderTest, saveOpensTheFormOverTheWindow)
{
    const juce::Rectangle<int> strip { 300, 273, 500, 22 };
    const auto closed = window->capture().getClippedImage (strip).createCopy();
    const auto before = allValues();
    ASSERT_TRUE (window->click (save));
    const auto open = window->capture().getClippedImage (strip).createCopy();
    EXPECT_EQ (allValues(), before);
    bool differs = false;
    for (int y = 0; y < strip.getHeight() && ! differs; ++y)
        for (int x = 0; x < strip.getWidth() && ! differs; ++x)
            differs = open.getPixelAt (x, y) != closed.getPixelAt (x, y);
    EXPECT_TRUE (differs);
}
} // namespace
