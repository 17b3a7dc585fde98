// The preset browser of the built .vst3 in our host's window, driven by clicks and keys as a user
// drives it, with the user's folders in a temporary home: what the window shows and what the
// files hold afterwards.
#include "support/HostedEditorFixture.h"
#include "support/Pictures.h"
#include "support/TempHome.h"

namespace
{
using Point = juce::Point<int>;
using Rect = juce::Rectangle<int>;

class PresetBrowserHost : public HostedEditorTest
{
protected:
    TempHome home;

    // The first theme's star colour (a favourite) as the window shows it.
    const juce::Colour accent2 { 0xff63d9ff };

    // At 940 x 600 the browser stands at (269, 46): categories from (279, 90), the list from
    // (425, 90), the detail pane from (621, 90); rows are 24 px.
    static constexpr Point presetNameButton { 569, 22 }, saveButton { 698, 22 };
    static Point categoryRow (int row) { return { 279 + 60, 90 + row * 24 + 12 }; }
    static Point listStar (int row) { return { 425 + 160, 90 + row * 24 + 12 }; }
    static Rect listStarCells (int row) { return { 425 + 140, 90 + row * 24, 50, 24 }; }
    static Rect paneStar() { return { 621 + 200, 96, 36, 30 }; }

    static bool typeText (vantrel::host::EditorWindow& window, const juce::String& text)
    {
        for (auto c : text)
            if (! window.key (c == ' ' ? juce::String ("space") : juce::String::charToString (c)))
                return false;
        return true;
    }

    juce::File savedPreset (const juce::String& name) const
    {
        for (const auto& file : home.path().findChildFiles (juce::File::findFiles, true, name + ".vnt"))
            return file;
        return {};
    }
};

// A star set or cleared in the list changes at once in the list and the detail pane on screen,
// and a second instance's browser, opened afterwards, shows it lit too.
TEST_F (PresetBrowserHost, aStarLightsOnScreenInTheListAndThePaneAndInAnotherInstance)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (window->click (presetNameButton));
    ASSERT_TRUE (window->click (categoryRow (5)));  // Halls: Dark Hall, Smooth Hall
    const auto before = window->capture();
    ASSERT_TRUE (before.isValid());
    EXPECT_EQ (pixelsNear (before, listStarCells (0), accent2), 0);

    ASSERT_TRUE (window->click (listStar (0)));
    const auto after = window->capture();
    EXPECT_TRUE (savePng (after, "preset-browser-host-star.png"));
    EXPECT_GE (pixelsNear (after, listStarCells (0), accent2), 5) << "the list's star";
    EXPECT_GE (pixelsNear (after, paneStar(), accent2), 5) << "the pane's star";
    EXPECT_EQ (pixelsNear (after, listStarCells (1), accent2), 0) << "Smooth Hall is no favourite";

    // Clicked again without moving: nothing but the click itself can redraw the pane's star.
    ASSERT_TRUE (window->click (listStar (0)));
    const auto unmarked = window->capture();
    EXPECT_EQ (pixelsNear (unmarked, listStarCells (0), accent2), 0) << "the list's star";
    EXPECT_EQ (pixelsNear (unmarked, paneStar(), accent2), 0) << "the pane's star";
    ASSERT_TRUE (window->click (listStar (0)));
    EXPECT_GE (pixelsNear (window->capture(), paneStar(), accent2), 5) << "the pane's star";

    window.reset();  // the windows would overlap; the first instance stays loaded
    auto second = loadAnother();
    ASSERT_NE (second, nullptr);
    auto secondWindow = openEditor (*second);
    ASSERT_NE (secondWindow, nullptr);
    ASSERT_TRUE (secondWindow->click (presetNameButton));
    ASSERT_TRUE (secondWindow->click (categoryRow (5)));
    const auto elsewhere = secondWindow->capture();
    EXPECT_TRUE (savePng (elsewhere, "preset-browser-host-star-elsewhere.png"));
    EXPECT_GE (pixelsNear (elsewhere, listStarCells (0), accent2), 5) << "the other instance's list";
    EXPECT_EQ (pixelsNear (elsewhere, listStarCells (1), accent2), 0);
}

// The form typed into with keys: Return in the description saves nothing, CANCEL saves nothing,
// Return in the name field saves every field, and Escape then closes the browser.
TEST_F (PresetBrowserHost, theSaveFormSavesEveryTypedFieldOnlyFromTheNameField)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    const auto closed = window->capture();
    ASSERT_TRUE (closed.isValid());
    const Point nameField { 621 + 100, 92 + 12 }, authorField { 621 + 100, 152 + 12 },
        descriptionField { 621 + 100, 182 + 12 }, cancel { 697 + 38, 216 + 12 };

    // Typed, then cancelled.
    ASSERT_TRUE (window->click (saveButton));
    ASSERT_TRUE (typeText (*window, "gone"));
    ASSERT_TRUE (window->click (cancel));
    EXPECT_EQ (savedPreset ("gone"), juce::File());

    // Typed into every field; Return away from the name saves nothing.
    ASSERT_TRUE (window->click (saveButton));
    ASSERT_TRUE (window->click (nameField));
    ASSERT_TRUE (window->key ("a", { .ctrl = true }));
    ASSERT_TRUE (typeText (*window, "kit"));
    ASSERT_TRUE (window->click (authorField));
    ASSERT_TRUE (typeText (*window, "ann lee"));
    ASSERT_TRUE (window->click (descriptionField));
    ASSERT_TRUE (typeText (*window, "dry room"));
    ASSERT_TRUE (window->key ("Return"));
    EXPECT_EQ (savedPreset ("kit"), juce::File());
    EXPECT_TRUE (savePng (window->capture(), "preset-browser-host-form.png"));

    ASSERT_TRUE (window->click (nameField));
    ASSERT_TRUE (window->key ("Return"));
    const auto file = savedPreset ("kit");
    ASSERT_TRUE (file.existsAsFile());
    const auto root = juce::XmlDocument::parse (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("category"), "User");
    EXPECT_EQ (root->getStringAttribute ("author"), "ann lee");
    EXPECT_EQ (root->getStringAttribute ("description"), "dry room");

    // The browser stays open on the saved preset; Escape closes it.
    ASSERT_TRUE (window->key ("Escape"));
    const auto after = window->capture();
    EXPECT_TRUE (savePng (after, "preset-browser-host-after-save.png"));
    const Rect underBrowser { 400, 300, 300, 100 };
    int differing = 0;
    for (int y = underBrowser.getY(); y < underBrowser.getBottom(); ++y)
        for (int x = underBrowser.getX(); x < underBrowser.getRight(); ++x)
            differing += closed.getPixelAt (x, y) == after.getPixelAt (x, y) ? 0 : 1;
    EXPECT_LT (differing, underBrowser.getWidth() * underBrowser.getHeight() / 10) << "the browser is gone";
}
} // namespace
