/*
 * Tests the four theme palettes and ThemeLookAndFeel. It covers the palette table and names, how a
 * stored "theme" value becomes the selected theme, and that a theme pick and a library write keep
 * each other's keys. It also checks how applyPalette maps palette roles onto JUCE colour ids, the
 * font heights, the combo box's text layout, and pixels of a pressed button and a combo box
 * painted at four times scale. Palette roles are named through pointers to ThemePalette members,
 * so a table row can pick a role. selectTheme sets global state that the look-and-feel reads.
 */
#include "editor/EditorFixture.h"

#include "theme/SettingsFile.h"
#include "support/TempHome.h"

using namespace vantrel;
using namespace editortest;

namespace
{
using Role = juce::Colour ThemePalette::*;

// Reads the pixel under logical point (x, y) of an image painted at the given scale. For example,
// (5, 12) at scale 4 reads pixel (20, 48). Truncation, not rounding, picks the pixel.
juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale)
{
    return image.getPixelAt (static_cast<int> (x * scale), static_cast<int> (y * scale));
}
} // namespace

TEST (Themes, HoldTheirTwentyEightColoursInRoleOrder)
{
    // One row for each palette: its name and its seven colours, in the same order as the roles
    // array below.
    struct Row
    {
        const char* name;
        juce::uint32 colours[7];
    };
    const Row table[] = {
        { "Cool Blue", { 0xFF070C16, 0xFF0B1422, 0xFF17314A, 0xFF22B8FF, 0xFF63D9FF, 0xFFE7F5FF, 0xFF7898B5 } },
        { "Light", { 0xFFF3F4F6, 0xFFE7E9EE, 0xFFCDD1D9, 0xFF0F7FB0, 0xFFB85F1A, 0xFF181A1F, 0xFF585F6D } },
        { "High Contrast", { 0xFF000000, 0xFF0C0C0C, 0xFF474747, 0xFF00D5FF, 0xFFFFB300, 0xFFFFFFFF, 0xFFD0D0D0 } },
        { "Toxic Glow", { 0xFF071008, 0xFF0B170D, 0xFF18331D, 0xFF76FF3B, 0xFFD4FF32, 0xFFEAFFDF, 0xFF79A879 } },
    };
    const Role roles[] = { &ThemePalette::background, &ThemePalette::panel, &ThemePalette::outline, &ThemePalette::accent,
                           &ThemePalette::accent2,    &ThemePalette::text,  &ThemePalette::textDim };

    // Four palettes of seven roles each give the twenty-eight colours.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ (themeNames[i], table[i].name);
        for (size_t role = 0; role < 7; ++role)
            EXPECT_EQ (themePalettes[i].*roles[role], juce::Colour (table[i].colours[role])) << table[i].name << " role " << role;
    }
}

TEST (Themes, AStoredThemeSurvivesInTheSettingsFileAndOddValuesFallBackToTheNearestPalette)
{
    // What an editor does on opening: read "theme" (no number reads 0) and select it.
    const auto openEditorTheme = []
    {
        // A default of 0 covers a missing file and a missing key alike.
        selectTheme (SettingsFile().read().getIntValue ("theme", 0));
        return currentThemeIndex;
    };
    struct Case
    {
        const char* stored;
        int index;
        int paletteRow;
    };
    // Each case holds the stored text (nullptr writes nothing), the expected currentThemeIndex and
    // the expected palette row. "7" keeps index 7 but uses row 3, while "dark" and "" both read as
    // 0.
    const Case cases[] = { { nullptr, 0, 0 }, { "1", 1, 1 }, { "7", 7, 3 }, { "-2", -2, 0 }, { "dark", 0, 0 }, { "", 0, 0 } };

    for (const auto& c : cases)
    {
        // A fresh home for each case, so the nullptr case really starts with no settings file.
        TempHome home;
        if (c.stored != nullptr)
        {
            ASSERT_TRUE (SettingsFile().update ([&] (juce::PropertySet& p) { p.setValue ("theme", c.stored); }));
        }

        EXPECT_EQ (openEditorTheme(), c.index) << (c.stored ? c.stored : "(no file)");
        EXPECT_EQ (currentTheme.accent, themePalettes[static_cast<size_t> (c.paletteRow)].accent);
        EXPECT_EQ (isGlowTheme(), c.index == 0 || c.index == 3);
    }
    selectTheme (0);
}

TEST (Themes, AThemePickAndALibraryWriteInEitherOrderKeepBothKeys)
{
    for (const bool themeFirst : { true, false })
    {
        TempHome home;
        SettingsFile themeMenu, library;
        // The library read the file before the pick, and writes after it (and the reverse).
        const auto libraryView = library.read();
        const auto pickLight = [&] { return themeMenu.update ([] (juce::PropertySet& p) { p.setValue ("theme", 1); }); };
        const auto saveRecents = [&]
        { return library.update ([] (juce::PropertySet& p) { p.setValue ("recents", "factory:Vocal Plate"); }); };

        // The same two writes run in both orders. Whichever object writes second must keep the
        // first object's key.
        ASSERT_TRUE (themeFirst ? pickLight() : saveRecents());
        ASSERT_TRUE (themeFirst ? saveRecents() : pickLight());

        EXPECT_FALSE (libraryView.containsKey ("theme"));
        const auto stored = SettingsFile().read();
        EXPECT_EQ (stored.getIntValue ("theme"), 1) << themeFirst;
        EXPECT_EQ (stored.getValue ("recents"), "factory:Vocal Plate") << themeFirst;
    }
}

class ThemeLookAndFeelTest : public EditorTest
{
};

TEST_F (ThemeLookAndFeelTest, ApplyPaletteCopiesTheCurrentThemeOntoTheFrameworkColourIds)
{
    struct Entry
    {
        int id;
        Role role;
        int alpha; // -1: the palette colour's own
    };
    // Expected mapping from framework colour id to palette role. The text editor highlight and the
    // popup menu highlighted background use the accent at fixed alphas of 0x4C and 0x40.
    const Entry table[] = {
        { juce::PopupMenu::backgroundColourId, &ThemePalette::panel, -1 },
        { juce::PopupMenu::textColourId, &ThemePalette::text, -1 },
        { juce::PopupMenu::headerTextColourId, &ThemePalette::textDim, -1 },
        { juce::PopupMenu::highlightedBackgroundColourId, &ThemePalette::accent, 0x40 },
        { juce::PopupMenu::highlightedTextColourId, &ThemePalette::text, -1 },
        { juce::ScrollBar::thumbColourId, &ThemePalette::outline, -1 },
        { juce::TooltipWindow::backgroundColourId, &ThemePalette::panel, -1 },
        { juce::TooltipWindow::textColourId, &ThemePalette::text, -1 },
        { juce::TooltipWindow::outlineColourId, &ThemePalette::outline, -1 },
        { juce::CaretComponent::caretColourId, &ThemePalette::accent, -1 },
        { juce::TextEditor::highlightColourId, &ThemePalette::accent, 0x4C },
        { juce::TextButton::textColourOffId, &ThemePalette::textDim, -1 },
        { juce::TextButton::buttonColourId, &ThemePalette::outline, -1 },
        { juce::ComboBox::backgroundColourId, &ThemePalette::outline, -1 },
        { juce::ComboBox::textColourId, &ThemePalette::text, -1 },
        { juce::ComboBox::arrowColourId, &ThemePalette::textDim, -1 },
        { juce::ComboBox::focusedOutlineColourId, &ThemePalette::accent, -1 },
    };

    ThemeLookAndFeel lookAndFeel;
    for (int theme = 0; theme < 4; ++theme)
    {
        selectTheme (theme);
        // applyPalette runs after each selectTheme, so the colours are checked against the theme
        // just selected.
        lookAndFeel.applyPalette();
        for (const auto& e : table)
        {
            auto expected = currentTheme.*e.role;
            if (e.alpha >= 0)
                expected = expected.withAlpha (static_cast<juce::uint8> (e.alpha));
            EXPECT_EQ (lookAndFeel.findColour (e.id), expected) << "theme " << theme << " id " << std::hex << e.id;
        }
        // The combo box outline id is expected to be fully transparent in every theme.
        EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::outlineColourId).getARGB(), 0x00000000u);
    }
}

TEST_F (ThemeLookAndFeelTest, FontsFollowTheControlHeightWithinElevenToThirteen)
{
    ThemeLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::ComboBox box;
    // The expected heights fit 0.46 of the height, clamped to 11..13. 26 gives 11.96, while 20
    // gives 9.2 and is raised to 11, and 40 gives 18.4 and is lowered to 13.
    const std::pair<int, float> buttonCases[] = { { 20, 11.0f }, { 26, 11.96f }, { 40, 13.0f } };
    for (const auto& [height, expected] : buttonCases)
        EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, height).getHeight(), expected) << height;

    // These fit 0.55 of the box height, clamped the same way. 22 gives 12.1, 16 gives 8.8 and
    // rises to 11, and 24 gives 13.2 and falls to 13.
    const std::pair<int, float> boxCases[] = { { 16, 11.0f }, { 22, 12.1f }, { 24, 13.0f } };
    for (const auto& [height, expected] : boxCases)
    {
        box.setSize (120, height);
        EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), expected) << height;
    }
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 13.0f);
    EXPECT_FALSE (lookAndFeel.getPopupMenuFont().isBold());
}

TEST_F (ThemeLookAndFeelTest, ComboBoxTextSitsLeftOfTheArrow)
{
    juce::ComboBox box;
    juce::Label label;
    ThemeLookAndFeel lookAndFeel;
    box.setSize (150, 24);
    lookAndFeel.positionComboBoxText (box, label);
    // For a 150 by 24 box, the label starts 7 in and is 125 wide, which leaves 18 on the right for
    // the arrow. It is inset 1 at top and bottom.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (7, 1, 125, 22));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
}

TEST_F (ThemeLookAndFeelTest, APressedButtonMixesTowardTextAndGlowsOnlyInTheGlowThemes)
{
    constexpr float scale = 4.0f;
    juce::TextButton button ("OK");
    button.setSize (60, 24);
    ThemedHost host (button, 0);

    // Switches the host to a theme, holds the button down and paints it at four times scale.
    const auto render = [&] (int theme)
    {
        host.switchTheme (theme);
        button.setState (juce::Button::buttonDown);
        return paintToImage (host, scale);
    };

    // 3 and 7 share the Toxic Glow palette; only exactly 3 glows. Likewise 0 and -2.
    for (const auto& [glowing, plain] : { std::pair { 3, 7 }, std::pair { 0, -2 } })
    {
        const auto withGlow = render (glowing);
        const auto without = render (plain);
        // This is read after the render has changed currentTheme. Both themes in a pair share one
        // palette, so one expected fill serves both images.
        const auto expectedFill = currentTheme.outline.interpolatedWith (currentTheme.text, 0.14f);

        // Logical (5, 12) lies inside the button, away from its edge, so glow or not, both images
        // should show the pressed fill there.
        EXPECT_EQ (pixelAt (withGlow, 5.0f, 12.0f, scale), expectedFill);
        EXPECT_EQ (pixelAt (without, 5.0f, 12.0f, scale), expectedFill);
        // The glow's inner half reaches the button's outermost half pixel.
        EXPECT_NE (pixelAt (withGlow, 0.1f, 12.0f, scale), pixelAt (without, 0.1f, 12.0f, scale)) << glowing;
    }
}

TEST_F (ThemeLookAndFeelTest, ComboBoxDrawsItsFillAndChevronInTheBoxColours)
{
    constexpr float scale = 4.0f;
    juce::ComboBox box;
    box.setSize (120, 24);
    ThemedHost host (box, 0);
    host.switchTheme (1);
    // The arrow colour is set on the box itself, so the chevron check below expects red rather
    // than a palette colour.
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);

    const auto image = paintToImage (host, scale);
    // The middle of the box, clear of the text and chevron, shows the outline colour as the box
    // fill.
    EXPECT_EQ (pixelAt (image, 60.0f, 12.0f, scale), currentTheme.outline);
    // Midway down the chevron's left stroke, centred at (108, 12).
    EXPECT_EQ (pixelAt (image, 108.0f - 1.75f, 12.25f, scale), juce::Colours::red);
}
