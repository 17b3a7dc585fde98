// The browser painted in each of the four themes, browsing and saving, into PNG files under the
// build folder for a person to look at; the pixels checked here show that a theme switch reaches
// the browser's own painting and the colours it gives its widgets.
#include "PresetBrowserFixture.h"

namespace
{
class PresetBrowserRender : public PresetBrowserFixture
{
protected:
    void switchTheme (int index) { editor.switchTheme (index); }

    void save (const juce::Image& image, const juce::String& name)
    {
        const auto file = imageFolder().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out)) << file.getFullPathName();
    }
};

TEST_F (PresetBrowserRender, paintsBrowsingAndSavingInEveryTheme)
{
    userPreset ("Garage Kit", "Rooms", "", "");
    library.toggleFavorite ("factory:Smooth Hall");
    ASSERT_TRUE (library.loadPreset (library.getPresets()[19]));
    browser.show();
    browser.selectCategory (categoryIndex ("Halls"));
    move (child ("presets"), 40, 24 + 12);

    for (int theme = 0; theme < 4; ++theme)
    {
        const juce::String name (vantrel::themeNames[static_cast<size_t> (theme)]);
        const auto slug = name.toLowerCase().replaceCharacter (' ', '-');
        switchTheme (theme);
        const auto& palette = vantrel::currentTheme;

        browser.setSaveMode (false);
        const auto browsing = snapshot (browser);
        save (browsing, "preset-browser-" + slug + "-browse.png");
        EXPECT_EQ (browsing.getPixelAt (300, 4), palette.panel) << name;
        EXPECT_EQ (browsing.getPixelAt (153, 200), palette.outline) << name;
        // Inside the search field, away from its text and rounded corners.
        EXPECT_EQ (browsing.getPixelAt (400, 23), palette.outline) << name;

        browser.setSaveMode (true);
        child<juce::TextEditor> ("name").setText ("Big Room");
        child<juce::TextEditor> ("author").setText ("Ann");
        child<juce::TextEditor> ("description").setText ("A wide room for drums");
        const auto saving = snapshot (browser);
        save (saving, "preset-browser-" + slug + "-save.png");
        EXPECT_EQ (saving.getPixelAt (352 + 170, 170 + 12), palette.panel) << name << ": right of the buttons";
    }

    // A user preset without author or description, its star set, in the first theme.
    switchTheme (0);
    browser.setSaveMode (false);
    browser.selectCategory (categoryIndex ("Rooms"));
    auto& presets = child ("presets");
    const auto last = static_cast<int> (browser.getVisiblePresets().size()) - 1;
    ASSERT_EQ (browser.getVisiblePresets().back().name, "Garage Kit");
    click (presets, presets.getWidth() - 10, last * 24 + 12);
    move (presets, 40, last * 24 + 12);
    save (snapshot (browser), "preset-browser-user-preset.png");

    // A save that could not be written: the preset folder's place is taken by a file.
    const auto folder = vantrel::PresetStore::getUserPresetFolder();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    browser.setSaveMode (true);
    browser.savePreset();
    save (snapshot (browser), "preset-browser-save-failed.png");
    browser.setSaveMode (false);

    // An empty list.
    child<juce::TextEditor> ("search").setText ("no such preset");
    pump();
    save (snapshot (browser), "preset-browser-empty.png");
}

} // namespace
