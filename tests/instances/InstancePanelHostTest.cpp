// The instance list of the built .vst3, opened in our host's window while the host loads and
// unloads further instances of it: what the window shows, and what reaches the other instance.
#include "support/HostedEditorFixture.h"
#include "support/Pictures.h"

namespace
{
using Point = juce::Point<int>;

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

class InstancePanelHost : public HostedEditorTest
{
protected:
    // The panel's own palette: its background, and the fill of a track group's label.
    const juce::Colour panelBackground { 0xff090b10 };
    const juce::Colour groupSurface { 0xff14171e };

    // Pumps the host's message loop in short steps until the pixel shows `colour`; the
    // milliseconds that took, or -1 after a second.
    static double untilPixel (vantrel::host::EditorWindow& window, Point at, juce::Colour colour)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - start < 1000.0)
        {
            if (distance (window.pixelAt (at), colour) < 6)
                return juce::Time::getMillisecondCounterHiRes() - start;
            pump (5);
        }
        return -1.0;
    }
};

// At 1200 x 800 the list's viewport starts at (16, 96); each instance without a host track is a
// group of its own, 388 px high with a 132 px label, three 330 px cards to a row and three
// controls to a card row. The second group starts 396 px down the list.
TEST_F (InstancePanelHost, anotherInstanceAppearsWithinTheIntervalAndItsControlsOperateOnlyIt)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    ASSERT_EQ (window->resize (1200, 800), juce::Rectangle<int> (0, 0, 1200, 800));
    ASSERT_TRUE (window->click ({ 1100, 22 }));  // INSTANCES
    const auto alone = window->capture();
    ASSERT_TRUE (alone.isValid());
    const juce::Rectangle<int> headerCount (8 + 172, 47, 1184 - 344, 40);

    const Point secondLabel (16 + 2 + 100, 96 + 396 + 100);
    ASSERT_LT (distance (window->pixelAt (secondLabel), panelBackground), 6) << "nothing below the own group yet";

    auto second = loadAnother();
    ASSERT_NE (second, nullptr);
    const auto appeared = untilPixel (*window, secondLabel, groupSurface);
    ASSERT_GE (appeared, 0.0) << "the second instance's group never showed";
    EXPECT_LE (appeared, 100.0 + 100.0);
    std::cout << "second instance shown after " << appeared << " ms\n";
    const auto both = window->capture();
    EXPECT_TRUE (savePng (both, "instance-panel-host-two.png"));
    EXPECT_FALSE (sameImage (alone.getClippedImage (headerCount).createCopy(), both.getClippedImage (headerCount).createCopy()))
        << "the header count changed";

    // The second card's Space knob (row 0, column 1), dragged up by 50 px: a fifth of its range.
    auto& ownSpace = parameter ("space");
    auto* otherSpace = vantrel::host::findParameter (*second, "space");
    auto* otherFreeze = vantrel::host::findParameter (*second, "freeze");
    ASSERT_NE (otherSpace, nullptr);
    ASSERT_NE (otherFreeze, nullptr);
    const float ownBefore = ownSpace.getValue(), otherBefore = otherSpace->getValue();
    const Point knob (16 + 2 + 140 + 10 + 103 + 3 + 45, 96 + 404 + 41 + 1 + 18 + 44);
    ASSERT_TRUE (window->press (knob));
    ASSERT_TRUE (window->dragTo (knob.translated (0, -25)));
    ASSERT_TRUE (window->dragTo (knob.translated (0, -50)));
    ASSERT_TRUE (window->release (knob.translated (0, -50)));
    pump (150);
    EXPECT_NEAR (otherSpace->getValue(), otherBefore + 0.2f, 0.01f);
    EXPECT_EQ (ownSpace.getValue(), ownBefore);

    // Its Freeze button (row 1, column 2).
    const Point freeze (16 + 2 + 140 + 10 + 206 + 3 + 45, 96 + 404 + 41 + 108 + 1 + 18 + 43);
    ASSERT_TRUE (window->click (freeze));
    pump (150);
    EXPECT_EQ (otherFreeze->getValue(), 1.0f);
    EXPECT_EQ (parameter ("freeze").getValue(), 0.0f);
    EXPECT_TRUE (savePng (window->capture(), "instance-panel-host-operated.png"));

    // Unloaded, it leaves within the interval, and the header reads as it did alone.
    second.reset();
    const auto left = untilPixel (*window, secondLabel, panelBackground);
    ASSERT_GE (left, 0.0) << "the second instance's group stayed";
    EXPECT_LE (left, 100.0 + 100.0);
    EXPECT_TRUE (sameImage (alone.getClippedImage (headerCount).createCopy(),
                            window->capture().getClippedImage (headerCount).createCopy()))
        << "\"1 active instance\" again";
}
} // namespace
