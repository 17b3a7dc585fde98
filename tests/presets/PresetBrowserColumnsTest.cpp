// The category, preset and detail columns of the browser, driven with mouse events and painted.
#include "PresetBrowserFixture.h"

namespace
{
using PresetBrowserColumns = PresetBrowserFixture;

// A row's highlight: the accent at alpha 0x38 over the browser's panel.
juce::Colour highlightOver (juce::Colour background)
{
    // Blends the translucent accent over the opaque background, giving the colour a highlighted
    // row should show.
    return background.overlaidWith (vantrel::currentTheme.accent.withAlpha (static_cast<juce::uint8> (0x38)));
}

// Allows one step of difference in each colour channel, to absorb rounding in blending. Alpha is
// not compared.
bool nearlyEqual (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1
           && std::abs (a.getBlue() - b.getBlue()) <= 1;
}

// Pixels of the area that differ from the colour: there is something drawn there.
int pixelsOtherThan (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += nearlyEqual (image.getPixelAt (x, y), colour) ? 0 : 1;
    return count;
}

// Counts pixels whose exact colours, alpha included, differ between two snapshots. It is used to
// tell whether hovering repainted an area.
int pixelsDiffering (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 0 : 1;
    return count;
}

TEST_F (PresetBrowserColumns, movingDownTheCategoriesChoosesEachOneWithoutAClick)
{
    browser.show();
    auto& categories = child ("categories");
    const juce::StringArray firstNames[] = { { "Default", "Natural Room" },
                                             { "Vocal Hall", "Vocal Ride", "Vocal Clean Space", "Vocal Intimate Plate",
                                               "Vocal Wide Dark" },
                                             { "Drum Room", "Drum Glue Room", "Punchy Drum Chamber", "Dark Drum Bloom",
                                               "Bright Chamber" } };
    // Rows are 24 pixels tall, so y = row * 24 + 12 is a row's middle: 12, 36 and 60 for Basics,
    // Vocals and Rooms. Hovering alone selects.
    for (int row = 0; row < 3; ++row)
    {
        move (categories, 60, row * 24 + 12);
        EXPECT_EQ (browser.getSelectedCategory(), row);
        EXPECT_EQ (visibleNames(), firstNames[row]) << row;
    }

    // The "Save As..." strip at the bottom lights up and keeps the category.
    const auto before = snapshot (categories);
    // 5 pixels above the bottom lies in the 24-pixel strip. Hovering there must repaint more than
    // 20 pixels yet keep category 2.
    move (categories, 60, categories.getHeight() - 5);
    EXPECT_EQ (browser.getSelectedCategory(), 2);
    const juce::Rectangle<int> strip (0, categories.getHeight() - 24, categories.getWidth(), 24);
    EXPECT_GT (pixelsDiffering (snapshot (categories), before, strip), 20);

    // Leaving the column must restore the strip exactly as it was.
    categories.mouseExit (mouseEvent (categories, 200, 200));
    EXPECT_EQ (pixelsDiffering (snapshot (categories), before, strip), 0);

    // A click in the strip opens the save form; a click on a category does nothing more.
    click (categories, 60, 30);
    EXPECT_FALSE (browser.isSaveMode());
    click (categories, 60, categories.getHeight() - 5);
    EXPECT_TRUE (browser.isSaveMode());
}

TEST_F (PresetBrowserColumns, categoriesUnderTheSaveAsStripCannotBeChosen)
{
    browser.setSize (600, 150);  // a column of 96 pixels: three rows above the strip
    browser.show();
    auto& categories = child ("categories");
    // 96 pixels hold four 24-pixel rows, and the strip covers the fourth.
    ASSERT_EQ (categories.getHeight(), 96);

    // y 74 lies in the fourth row, under the strip, so the selection stays at 0.
    move (categories, 60, 3 * 24 + 2);
    EXPECT_EQ (browser.getSelectedCategory(), 0);
    // y 50 is row 2, which is chosen. The moves below and above the column then leave it at 2.
    move (categories, 60, 2 * 24 + 2);
    EXPECT_EQ (browser.getSelectedCategory(), 2);
    move (categories, 60, 5 * 24 + 2);  // below the column
    EXPECT_EQ (browser.getSelectedCategory(), 2);
    move (categories, 60, -3);
    EXPECT_EQ (browser.getSelectedCategory(), 2);
}

TEST_F (PresetBrowserColumns, theStarCellTogglesAFavouriteAndTheRestOfTheRowLoads)
{
    browser.show();
    browser.selectCategory (categoryIndex ("Halls"));
    auto& presets = child ("presets");
    const auto w = presets.getWidth();
    setValue ("space", 3.0f);
    const auto untouched = stateText();

    // Row 1 of Halls is "Smooth Hall". The star toggles the favourite and writes it to the
    // settings file at once, without loading, adding a recent or changing the state.
    click (presets, w - 20, 24 + 12);  // "Smooth Hall"'s star
    EXPECT_TRUE (library.isFavorite ("factory:Smooth Hall"));
    EXPECT_EQ (stateText(), untouched);
    EXPECT_TRUE (library.getRecents().isEmpty());
    EXPECT_TRUE (loaded.empty());
    EXPECT_EQ (vantrel::SettingsFile().read().getValue ("favorites"), "factory:Smooth Hall");
    // x w - 1 is still inside the star cell, so the favourite toggles off.
    click (presets, w - 1, 24 + 12);
    EXPECT_FALSE (library.isFavorite ("factory:Smooth Hall"));

    // Since w - 20 hits the star and w - 24 misses it, the cell's left edge lies between 20 and 24
    // pixels from the right.
    click (presets, w - 24, 12);  // just left of the star cell: "Dark Hall" loads
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded.front().id, "factory:Dark Hall");
    EXPECT_EQ (browser.getShownPreset().id, "factory:Dark Hall");
    EXPECT_EQ (library.getRecents(), juce::StringArray ({ "factory:Dark Hall" }));
    // The load changes the state, and the browser stays open afterwards.
    EXPECT_NE (stateText(), untouched);
    EXPECT_TRUE (browser.isVisible());
}

TEST_F (PresetBrowserColumns, unmarkingWhileFavouritesOnlyDropsTheRowAtOnce)
{
    library.toggleFavorite ("factory:Dark Hall");
    library.toggleFavorite ("factory:Smooth Hall");
    browser.show();
    browser.selectCategory (categoryIndex ("Halls"));
    child<juce::TextButton> ("favoritesOnly").triggerClick();
    pump();
    ASSERT_EQ (visibleNames(), juce::StringArray ({ "Dark Hall", "Smooth Hall" }));

    auto& presets = child ("presets");
    // The star of row 0, "Dark Hall". Unmarking it in the favourites-only view removes the row at
    // once, and the column shrinks to one 24-pixel row.
    click (presets, presets.getWidth() - 10, 10);
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Smooth Hall" }));
    EXPECT_EQ (presets.getHeight(), 24);
}

TEST_F (PresetBrowserColumns, anEmptyListSaysNoPresetsAndIgnoresClicks)
{
    browser.show();
    // Favourites-only with no favourites leaves the list empty.
    child<juce::TextButton> ("favoritesOnly").triggerClick();
    pump();
    ASSERT_TRUE (browser.getVisiblePresets().empty());

    auto& presets = child ("presets");
    // The column keeps one row's height for the message.
    EXPECT_EQ (presets.getHeight(), 24);
    const auto row = browser.getLocalArea (&presets, presets.getLocalBounds());
    // The row area in browser coordinates. More than 20 pixels off the panel colour means a
    // message is drawn there.
    EXPECT_GT (pixelsOtherThan (snapshot (browser), row, vantrel::currentTheme.panel), 20);

    // Clicks on the row's body and on its star cell must neither load nor mark anything.
    click (presets, 30, 10);
    click (presets, presets.getWidth() - 5, 10);
    EXPECT_TRUE (loaded.empty());
    EXPECT_TRUE (library.getFavorites().isEmpty());
}

TEST_F (PresetBrowserColumns, theHoverHighlightStaysUntilTheListIsRebuilt)
{
    browser.show();
    browser.selectCategory (categoryIndex ("Plates"));
    auto& presets = child ("presets");
    // Samples 4 pixels right of x 156, in the middle of the given row below y 44, in the browser's
    // snapshot.
    const auto rowPixel = [&] (int row) { return snapshot (browser).getPixelAt (156 + 4, 44 + row * 24 + 12); };

    // y 29 lies in row 1 of Plates, "Pure Studio Plate". Hovering alone shows it in the detail
    // pane.
    move (presets, 40, 24 + 5);
    EXPECT_EQ (browser.getShownPreset().name, "Pure Studio Plate");
    EXPECT_TRUE (nearlyEqual (rowPixel (1), highlightOver (vantrel::currentTheme.panel)));
    EXPECT_TRUE (nearlyEqual (rowPixel (0), vantrel::currentTheme.panel));

    // Leaving the column changes nothing; only a rebuilt list clears the highlight.
    presets.mouseExit (mouseEvent (presets, 40, 400));
    EXPECT_TRUE (nearlyEqual (rowPixel (1), highlightOver (vantrel::currentTheme.panel)));
    // Rebuilding the list clears the highlight but keeps the shown preset.
    browser.refreshList();
    EXPECT_TRUE (nearlyEqual (rowPixel (1), vantrel::currentTheme.panel));
    EXPECT_EQ (browser.getShownPreset().name, "Pure Studio Plate");
}

TEST_F (PresetBrowserColumns, theDetailPaneWaitsForAPresetThenItsStarToggles)
{
    browser.show();
    auto& details = child ("details");
    const auto w = details.getWidth();
    // With no preset shown yet, the title-row star does nothing.
    click (details, w - 10, 10);
    EXPECT_TRUE (library.getFavorites().isEmpty());

    // Hovering row 0 shows "Default".
    move (child ("presets"), 40, 5);
    click (details, w - 10, 40);  // below the title row
    EXPECT_TRUE (library.getFavorites().isEmpty());
    click (details, w - 10, 10);
    EXPECT_EQ (library.getFavorites(), juce::StringArray ({ "factory:Default" }));
    // (w - 33, 31) still toggles the favourite off.
    click (details, w - 33, 31);
    EXPECT_TRUE (library.getFavorites().isEmpty());
}

// The category chip: the label's width plus 20, at most the pane's inner width; a user preset's
// label carries "  ·  user" and so is wider.
TEST_F (PresetBrowserColumns, theCategoryChipFitsItsLabelAndNeverLeavesThePane)
{
    userPreset ("Mine", "Halls");
    // "Wide category " repeated ten times gives a 140-character category, far wider than the pane.
    userPreset ("Long", juce::String::repeatedString ("Wide category ", 10));
    browser.show();
    auto& details = child ("details");
    // 10 + 22 + 16 + 8 + 10 gives y 66.
    const auto chipRow = 10 + 22 + 16 + 8 + 10;  // the chip's middle
    // The rightmost pixel in that row drawn in the outline colour, taken as the chip's right edge,
    // or -1 if there is none.
    const auto chipEnd = [&] {
        const auto image = snapshot (details);
        int last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            if (nearlyEqual (image.getPixelAt (x, chipRow), vantrel::currentTheme.outline))
                last = x;
        return last;
    };

    const auto& presets = library.getPresets();
    const auto find = [&] (const juce::String& name) {
        return *std::find_if (presets.begin(), presets.end(), [&] (const auto& p) { return p.name == name; });
    };

    browser.showDetails (find ("Dark Hall"));
    const auto factoryChip = chipEnd();
    browser.showDetails (find ("Mine"));
    const auto userChip = chipEnd();
    browser.showDetails (find ("Long"));
    const auto longChip = chipEnd();

    // The factory chip reaches past x 50.
    EXPECT_GT (factoryChip, 10 + 20 + 20);
    // The "  ·  user" suffix makes the chip more than 30 pixels wider.
    EXPECT_GT (userChip, factoryChip + 30);
    EXPECT_EQ (longChip, details.getWidth() - 11);  // x 10 to the inner area's right edge
}

} // namespace
