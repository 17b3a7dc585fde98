// The plug-in's editor as a DAW shows it: the built .vst3 in our host, its view in a real window.
#include "support/HostedEditorFixture.h"

namespace
{
class EditorWindowTest : public HostedEditorTest
{
protected:
    static double shareOfColour (const juce::Image& image, juce::Colour colour)
    {
        int same = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                same += image.getPixelAt (x, y) == colour ? 1 : 0;
        return same / static_cast<double> (image.getWidth() * image.getHeight());
    }
};

TEST_F (EditorWindowTest, opensInAWindowAndDrawsIntoIt)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);

    const auto image = window->capture();
    ASSERT_TRUE (image.isValid()) << "no display to read the window from";
    EXPECT_EQ (image.getBounds(), window->getBounds());
    // Something was drawn: not the window's own black, nor any one flat colour.
    EXPECT_LT (shareOfColour (image, juce::Colours::black), 0.5);
    EXPECT_LT (shareOfColour (image, image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2)), 0.9);
    EXPECT_TRUE (savePng (image, "editor-host-window.png"));
}

TEST_F (EditorWindowTest, opensAndClosesTwentyTimesWhileAudioRuns)
{
    for (int i = 0; i < 20; ++i)
    {
        auto window = openEditor (*plugin);
        ASSERT_NE (window, nullptr) << "opening " << i;
        processOneBlock();
        pump (10);
    }
    processOneBlock();
}
} // namespace
