// The editor's pop-up menus as a user meets them in a DAW: the built .vst3 in our host, menus
// opened and chosen with real clicks, read back from their own windows.
#include "support/GestureRecorder.h"
#include "support/HostedEditorFixture.h"
#include "support/TempHome.h"

namespace
{
using Point = juce::Point<int>;

// Cool Blue, Light, High Contrast, Toxic Glow.
struct Palette
{
    juce::uint32 background, panel, outline, accent, accent2, text, textDim;
};
constexpr Palette palettes[] = {
    { 0xFF070C16, 0xFF0B1422, 0xFF17314A, 0xFF22B8FF, 0xFF63D9FF, 0xFFE7F5FF, 0xFF7898B5 },
    { 0xFFF3F4F6, 0xFFE7E9EE, 0xFFCDD1D9, 0xFF0F7FB0, 0xFFB85F1A, 0xFF181A1F, 0xFF585F6D },
    { 0xFF000000, 0xFF0C0C0C, 0xFF474747, 0xFF00D5FF, 0xFFFFB300, 0xFFFFFFFF, 0xFFD0D0D0 },
    { 0xFF071008, 0xFF0B170D, 0xFF18331D, 0xFF76FF3B, 0xFFD4FF32, 0xFFEAFFDF, 0xFF79A879 },
};

// Places in a 940 x 600 editor. The curve editor sits at (14, 54, 912, 209); its plot spans
// x 72..898 (20 Hz..20 kHz, logarithmic) and y 82..237 (+18..-18 dB).
constexpr Point menuButton { 914, 21 };
constexpr Point emptyPlot { 314, 200 };
constexpr Point shapesButton { 140, 68 };
constexpr Point bandAt1kHz0dB { 540, 160 };   // eq1 at 1 kHz, 0 dB
constexpr Point lowCutAt100Hz { 264, 172 };   // its handle sits at -3 dB

int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

// Share of an image's pixels within `tolerance` of a colour on every channel.
double shareNear (const juce::Image& image, juce::Colour colour, int tolerance)
{
    int near = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            near += channelDistance (image.getPixelAt (x, y), colour) <= tolerance ? 1 : 0;
    return near / static_cast<double> (std::max (1, image.getWidth() * image.getHeight()));
}

class EditorMenuTest : public HostedEditorTest
{
protected:
    TempHome home;

    // Writes the theme an editor opened from now on starts in.
    void storeTheme (int theme)
    {
        const auto file = settingsFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"theme\" val=\""
                                           + juce::String (theme) + "\"/>\n</PROPERTIES>\n"));
    }

    // Where JUCE puts the plug-in's settings file for its options.
    juce::File settingsFile() const
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Vantrel Reverb";
        options.filenameSuffix = ".settings";
        options.folderName = "Vantrel Reverb";
        const auto file = options.getDefaultFile();
        EXPECT_TRUE (file.isAChildOf (home.path()));
        return file;
    }

    int storedTheme() const
    {
        auto xml = juce::parseXML (settingsFile());
        if (xml == nullptr)
            return -1;
        for (auto* value : xml->getChildIterator())
            if (value->getStringAttribute ("name") == "theme")
                return value->getIntAttribute ("val", -1);
        return -1;
    }

    // Opens a menu with a click of `button` at a point of the editor and returns its window
    // (the topmost); empty when none opened. The pause lets the menu accept clicks.
    static std::optional<vantrel::host::EditorWindow::Popup> openMenu (vantrel::host::EditorWindow& window, Point at, int button)
    {
        if (! window.click (at, button, {}))
            return std::nullopt;
        auto found = window.popups (400);
        if (found.empty())
            return std::nullopt;
        return found.back();
    }

    // The centre of row `index` of a menu of `rows` equally high rows (no separators or headers).
    static Point rowCentre (const vantrel::host::EditorWindow::Popup& menu, int rows, int index)
    {
        const int border = 2;
        const double rowHeight = (menu.screenBounds.getHeight() - 2 * border) / static_cast<double> (rows);
        return { menu.screenBounds.getX() + 30, menu.screenBounds.getY() + border + juce::roundToInt (rowHeight * (index + 0.5)) };
    }

    // Chooses a theme through the main menu with the mouse, as a user does.
    static void chooseThemeByMouse (vantrel::host::EditorWindow& window, int theme)
    {
        auto menu = openMenu (window, menuButton, 1);
        ASSERT_TRUE (menu.has_value());
        ASSERT_TRUE (window.clickOnScreen (rowCentre (*menu, 3, 2)));  // "Theme" opens its submenu
        auto open = window.popups (400);
        ASSERT_EQ (open.size(), 2u);
        ASSERT_TRUE (window.clickOnScreen (rowCentre (open.back(), 4, theme)));
        pump (100);
        ASSERT_TRUE (window.popups (50).empty());
    }

    void enableBandAndLowCut()
    {
        parameter ("eq1Freq").setValueNotifyingHost (parameter ("eq1Freq").getValueForText ("1000"));
        set ("eq1Gain", "0");
        set ("eq1Type", "Bell");
        parameter ("eq1On").setValueNotifyingHost (1.0f);
        set ("lowCut", "100");
        pump (100);
    }
};

// ---------------------------------------------------------------------------------------------
// Every menu the editor opens is drawn in the theme: the panel colour fills it, its items are
// written in the text colour, and it is neither the framework's grey nor another theme's panel.
struct MenuCase
{
    const char* name;
    Point at;
    int button;
};

class MenusInTheTheme : public EditorMenuTest, public testing::WithParamInterface<int>
{
};

TEST_P (MenusInTheTheme, everyMenuOfTheEditorIsDrawnInTheStoredTheme)
{
    const int theme = GetParam();
    const auto& p = palettes[theme];
    storeTheme (theme);
    enableBandAndLowCut();
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);

    const MenuCase cases[] = {
        { "main", menuButton, 1 },
        { "analyzer", emptyPlot, 3 },
        { "band", bandAt1kHz0dB, 3 },
        { "cut", lowCutAt100Hz, 3 },
        { "shapes", shapesButton, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto menu = openMenu (*window, c.at, c.button);
        ASSERT_TRUE (menu.has_value());
        EXPECT_TRUE (savePng (menu->image, "menu-" + juce::String (c.name) + "-theme-" + juce::String (theme) + ".png"));

        const auto fill = dominantColour (menu->image, menu->image.getBounds());
        EXPECT_LE (channelDistance (fill, juce::Colour (p.panel)), 2) << fill.toDisplayString (false);
        // Item text: anti-aliased glyphs, but their cores reach the text colour.
        EXPECT_GT (shareNear (menu->image, juce::Colour (p.text), 24), 0.002);
        for (int other = 0; other < 4; ++other)
        {
            if (channelDistance (juce::Colour (palettes[other].panel), juce::Colour (p.panel)) > 8)
            {
                EXPECT_GT (channelDistance (fill, juce::Colour (palettes[other].panel)), 2) << "panel of theme " << other;
            }
        }

        ASSERT_TRUE (window->key ("Escape"));
        ASSERT_TRUE (window->popups (50).empty());
    }
}

INSTANTIATE_TEST_SUITE_P (AllThemes, MenusInTheTheme, testing::Values (0, 1, 2, 3));

// ---------------------------------------------------------------------------------------------
// A theme chosen with the mouse recolours the open editor's next menu, is written to the
// settings file, and is what the editor shows when it opens again: background, the lit and the
// unlit header buttons, the focused button's border and the menu.
class ThemeChosenInTheMenu : public EditorMenuTest, public testing::WithParamInterface<int>
{
};

TEST_P (ThemeChosenInTheMenu, comesBackOnReopeningInTheButtonsTheFocusAndTheMenu)
{
    const int theme = GetParam();
    const auto& p = palettes[theme];
    storeTheme (theme == 1 ? 2 : 1);
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    ASSERT_NO_FATAL_FAILURE (chooseThemeByMouse (*window, theme));
    EXPECT_EQ (storedTheme(), theme);
    auto menu = openMenu (*window, menuButton, 1);
    ASSERT_TRUE (menu.has_value());
    EXPECT_LE (channelDistance (dominantColour (menu->image, menu->image.getBounds()), juce::Colour (p.panel)), 2)
        << "the open editor's next menu";
    ASSERT_TRUE (window->key ("Escape"));

    window.reset();
    window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (window->click ({ 450, 22 }));  // B: lit, with the keyboard focus
    pump (100);
    const auto image = window->capture();
    ASSERT_TRUE (image.isValid());
    EXPECT_TRUE (savePng (image, "editor-theme-chosen-" + juce::String (theme) + ".png"));

    const auto expectNear = [&image] (Point at, juce::Colour expected, int tolerance, const char* what)
    {
        const auto seen = image.getPixelAt (at.x, at.y);
        EXPECT_LE (channelDistance (seen, expected), tolerance)
            << what << " at " << at.x << "," << at.y << ": " << seen.toDisplayString (false) << ", expected " << expected.toDisplayString (false);
    };
    expectNear ({ 7, 300 }, juce::Colour (p.background), 2, "background");
    // The pointer still rests on B: its fill is lit and mixed 0.07 toward text for the hover.
    expectNear ({ 441, 22 }, juce::Colour (p.accent).interpolatedWith (juce::Colour (p.text), 0.07f), 2, "B, lit");
    expectNear ({ 413, 22 }, juce::Colour (p.outline), 2, "A, unlit");
    // The focus border is accent at 0.75 over the edge of the lit fill: within an eighth of the
    // way to whatever lies under it. Unfocused, the edge is a faint dim line.
    expectNear ({ 438, 22 }, juce::Colour (p.accent), 36, "B's focus border");
    EXPECT_GT (channelDistance (image.getPixelAt (410, 22), juce::Colour (p.accent)), 36) << "A's border shows no focus";

    menu = openMenu (*window, menuButton, 1);
    ASSERT_TRUE (menu.has_value());
    EXPECT_LE (channelDistance (dominantColour (menu->image, menu->image.getBounds()), juce::Colour (p.panel)), 2)
        << "the menu after reopening";
    ASSERT_TRUE (window->key ("Escape"));
}

INSTANTIATE_TEST_SUITE_P (AllThemes, ThemeChosenInTheMenu, testing::Values (0, 1, 2, 3));

// ---------------------------------------------------------------------------------------------
// A click on a menu takes the window system's keyboard focus to the menu's window; when the menu
// closes, by that click or by a key after it, the editor has it again, so the next key works
// without a click into the editor.
struct MainMenuChoice
{
    const char* name;
    int row;  // of "Copy A to B", "Tail Lock", "Theme"
    int theme = -1;  // chosen in the Theme submenu; -2: the submenu opened, then Escape
};

class KeysAfterAMainMenuChoice : public EditorMenuTest, public testing::WithParamInterface<MainMenuChoice>
{
};

TEST_P (KeysAfterAMainMenuChoice, freezeTogglesAtOnceAfterTheMenuClosesFromAMouseClickOnIt)
{
    const int freeze = parameter ("freeze").getParameterIndex();
    const float tailLockBefore = parameter ("tailLock").getValue();
    GestureRecorder recorder (*plugin);
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);

    if (GetParam().theme >= 0)
    {
        ASSERT_NO_FATAL_FAILURE (chooseThemeByMouse (*window, GetParam().theme));
        EXPECT_EQ (storedTheme(), GetParam().theme);
    }
    else if (GetParam().theme == -2)
    {
        auto menu = openMenu (*window, menuButton, 1);
        ASSERT_TRUE (menu.has_value());
        ASSERT_TRUE (window->clickOnScreen (rowCentre (*menu, 3, 2)));
        ASSERT_EQ (window->popups (400).size(), 2u);
        ASSERT_TRUE (window->key ("Escape"));
        ASSERT_TRUE (window->popups (50).empty());
    }
    else
    {
        auto menu = openMenu (*window, menuButton, 1);
        ASSERT_TRUE (menu.has_value());
        ASSERT_TRUE (window->clickOnScreen (rowCentre (*menu, 3, GetParam().row)));
        pump (100);
        ASSERT_TRUE (window->popups (50).empty());
    }
    if (GetParam().row == 1)
    {
        EXPECT_NE (parameter ("tailLock").getValue(), tailLockBefore);
    }

    ASSERT_TRUE (window->key ("f"));
    EXPECT_GT (parameter ("freeze").getValue(), 0.5f);
    EXPECT_EQ (recorder.count (GestureEvent::begin, freeze), 1);
    EXPECT_EQ (recorder.count (GestureEvent::end, freeze), 1);
    ASSERT_TRUE (window->key ("f"));
    EXPECT_LT (parameter ("freeze").getValue(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P (Items, KeysAfterAMainMenuChoice,
                          testing::Values (MainMenuChoice { "copy", 0 }, MainMenuChoice { "tailLock", 1 },
                                           MainMenuChoice { "themeLight", 2, 1 }, MainMenuChoice { "submenuThenEscape", 2, -2 }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditorMenuTest, theCurveEditorsKeysWorkAtOnceAfterACutMenuChoiceWithTheMouse)
{
    enableBandAndLowCut();
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (window->click (bandAt1kHz0dB));  // selects eq1

    auto menu = openMenu (*window, lowCutAt100Hz, 3);
    ASSERT_TRUE (menu.has_value());
    ASSERT_TRUE (window->clickOnScreen (rowCentre (*menu, 2, 1)));  // "Delete Cut"
    pump (100);
    EXPECT_NEAR (parameter ("lowCut").getValue(), parameter ("lowCut").getValueForText ("20"), 1.0e-4f);

    ASSERT_TRUE (window->key ("Delete"));
    EXPECT_LT (parameter ("eq1On").getValue(), 0.5f);
}

TEST_F (EditorMenuTest, theCurveEditorsKeysWorkAtOnceAfterAShapeIsChosenWithTheMouse)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    auto menu = openMenu (*window, shapesButton, 1);
    ASSERT_TRUE (menu.has_value());
    ASSERT_TRUE (window->clickOnScreen (rowCentre (*menu, 5, 1)));  // "Warm"
    pump (100);
    ASSERT_GT (parameter ("dq1Active").getValue(), 0.5f);

    ASSERT_TRUE (window->key ("a", { true, false, false }));  // selects both shown decay bands
    ASSERT_TRUE (window->key ("Delete"));
    EXPECT_LT (parameter ("dq1Active").getValue(), 0.5f);
    EXPECT_LT (parameter ("dq2Active").getValue(), 0.5f);
}

} // namespace
