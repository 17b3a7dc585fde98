// The plug-in's editor as a DAW shows it: the built .vst3 in our host, its view in a real window.
#include "support/HostedEditorFixture.h"
#include "support/Pictures.h"
#include "support/TempHome.h"

namespace
{
using Rect = juce::Rectangle<int>;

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

    // What the INSTANCES button shows right after the editor opens.
    static juce::Image instancesButtonOf (juce::AudioPluginInstance& instance)
    {
        auto window = openEditor (instance);
        if (window == nullptr)
            return {};
        return window->capture().getClippedImage ({ 806, 8, 88, 28 }).createCopy();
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

TEST_F (EditorWindowTest, opensAt940x600AndTheHostResizesItOnlyWithinItsLimits)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getBounds(), Rect (0, 0, 940, 600));

    struct Case
    {
        int width, height;
        Rect agreed;
    };
    const Case cases[] = {
        { 760, 520, { 0, 0, 760, 520 } },
        { 1800, 1150, { 0, 0, 1800, 1150 } },
        { 1200, 800, { 0, 0, 1200, 800 } },
        { 500, 300, { 0, 0, 760, 520 } },
        { 2400, 1600, { 0, 0, 1800, 1150 } },
        { 700, 1000, { 0, 0, 760, 1000 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (window->resize (c.width, c.height), c.agreed) << c.width << "x" << c.height;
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

// Two loads of the module in one process, as a DAW makes them, share its instance directory; the
// count the INSTANCES button shows is read from there when the editor opens.
TEST_F (EditorWindowTest, instancesLoadedByTheSameHostFindEachOther)
{
    auto second = loadAnother();
    ASSERT_NE (second, nullptr);
    const auto withTwo = instancesButtonOf (*plugin);
    ASSERT_TRUE (withTwo.isValid());

    auto third = loadAnother();
    ASSERT_NE (third, nullptr);
    const auto withThree = instancesButtonOf (*plugin);
    EXPECT_FALSE (sameImage (withTwo, withThree));
    EXPECT_TRUE (sameImage (instancesButtonOf (*second), withThree));  // every instance counts the same

    third.reset();
    EXPECT_TRUE (sameImage (instancesButtonOf (*plugin), withTwo));
    second.reset();
    EXPECT_FALSE (sameImage (instancesButtonOf (*plugin), withTwo));
    EXPECT_TRUE (savePng (withThree, "editor-host-instances-3.png"));
}

// Clicked as a user clicks, the INSTANCES button opens the list of every instance in the process.
TEST_F (EditorWindowTest, theInstanceListOpensFromTheHeaderAndShowsTheOtherInstance)
{
    auto second = loadAnother();
    ASSERT_NE (second, nullptr);
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    const auto closed = window->capture();
    ASSERT_TRUE (window->click ({ 850, 22 }));
    const auto open = window->capture();
    EXPECT_TRUE (savePng (open, "editor-host-instance-list.png"));
    // The list covers everything below the header from (8, 46), the sections' title strips
    // included; closed again, they show as before (the knobs may keep a focus ring).
    const auto titles = [] (const juce::Image& image)
    {
        juce::Image strips (juce::Image::RGB, 912, 44, false);
        juce::Graphics g (strips);
        g.drawImageAt (image.getClippedImage ({ 14, 273, 912, 22 }), 0, 0);
        g.drawImageAt (image.getClippedImage ({ 14, 452, 912, 22 }), 0, 22);
        return strips;
    };
    EXPECT_FALSE (sameImage (titles (closed), titles (open)));
    ASSERT_TRUE (window->click ({ 850, 22 }));
    EXPECT_TRUE (sameImage (titles (window->capture()), titles (closed)));

    // With the other instance gone, the place of its group below the own one is empty.
    const juce::Rectangle<int> secondGroup { 20, 400, 880, 180 };
    EXPECT_LT (shareOfColour (open.getClippedImage (secondGroup).createCopy(), open.getPixelAt (secondGroup.getX(), secondGroup.getBottom() - 1)), 0.9);
    window.reset();
    second.reset();
    window = openEditor (*plugin);
    ASSERT_TRUE (window->click ({ 850, 22 }));
    const auto alone = window->capture().getClippedImage (secondGroup).createCopy();
    EXPECT_GT (shareOfColour (alone, alone.getPixelAt (0, alone.getHeight() - 1)), 0.99);
}

// The editor reads its theme from the settings file of the user running the host; flat areas
// show the palette exactly (the section panel is the panel colour at 0xB8 over the background,
// over a faint accent glow in themes 0 and 3).
class EditorThemeTest : public EditorWindowTest, public testing::WithParamInterface<int>
{
protected:
    TempHome home;

    static void expectColour (const juce::Image& image, juce::Point<int> at, juce::Colour expected, const char* what)
    {
        const auto seen = image.getPixelAt (at.x, at.y);
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs (static_cast<int> (a) - static_cast<int> (b)) <= 2; };
        EXPECT_TRUE (near (seen.getRed(), expected.getRed()) && near (seen.getGreen(), expected.getGreen()) && near (seen.getBlue(), expected.getBlue()))
            << what << " at " << at.x << "," << at.y << ": " << seen.toDisplayString (false) << ", expected " << expected.toDisplayString (false);
    }
};

TEST_P (EditorThemeTest, drawsTheFlatAreasInThePaletteOfTheStoredTheme)
{
    struct Palette
    {
        juce::uint32 background, panel, outline, accent, accent2;
    };
    // Cool Blue, Light, High Contrast, Toxic Glow.
    const Palette palettes[] = {
        { 0xFF070C16, 0xFF0B1422, 0xFF17314A, 0xFF22B8FF, 0xFF63D9FF },
        { 0xFFF3F4F6, 0xFFE7E9EE, 0xFFCDD1D9, 0xFF0F7FB0, 0xFFB85F1A },
        { 0xFF000000, 0xFF0C0C0C, 0xFF474747, 0xFF00D5FF, 0xFFFFB300 },
        { 0xFF071008, 0xFF0B170D, 0xFF18331D, 0xFF76FF3B, 0xFFD4FF32 },
    };
    const int theme = GetParam();
    const auto& p = palettes[theme];
    const bool glow = theme == 0 || theme == 3;

    // Where JUCE puts the plug-in's settings file for its options.
    juce::PropertiesFile::Options options;
    options.applicationName = "Vantrel Reverb";
    options.filenameSuffix = ".settings";
    options.folderName = "Vantrel Reverb";
    const auto settings = options.getDefaultFile();
    ASSERT_TRUE (settings.isAChildOf (home.path()));
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"theme\" val=\""
                                           + juce::String (theme) + "\"/>\n</PROPERTIES>\n"));
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    const auto image = window->capture();
    ASSERT_TRUE (image.isValid());
    EXPECT_TRUE (savePng (image, "editor-theme-" + juce::String (theme) + ".png"));

    const juce::Colour background (p.background), panel (p.panel), accent (p.accent);
    expectColour (image, { 7, 300 }, background, "background");
    expectColour (image, { 700, 40 }, panel, "header beyond the glow");
    expectColour (image, { 700, 43 }, glow ? panel.overlaidWith (accent.withAlpha (static_cast<juce::uint8> (0x8C))) : panel, "header line");
    // A is lit and B is not; the points sit inside the buttons' fill, clear of text and border.
    expectColour (image, { 413, 22 }, accent, "A button, on");
    expectColour (image, { 441, 22 }, juce::Colour (p.outline), "B button, off");
    expectColour (image, { 733, 22 }, juce::Colour (p.outline), "BYPASS button, off");
    const auto underSection = glow ? background.overlaidWith (accent.withAlpha (static_cast<juce::uint8> (0x0B))) : background;
    expectColour (image, { 900, 280 }, underSection.overlaidWith (panel.withAlpha (static_cast<juce::uint8> (0xB8))), "section panel");
}

INSTANTIATE_TEST_SUITE_P (AllThemes, EditorThemeTest, testing::Values (0, 1, 2, 3));
} // namespace
