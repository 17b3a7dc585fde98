// What a user does in the preset browser, checked by what they then see and what the files hold:
// a saved preset read back everywhere, stars lit where a favourite is listed or shown, the Recent
// category after loads, the ways out of the save form, and search together with favourites-only.
// Clicks and keys go through the window's peer, as the framework delivers them.
#include "PresetBrowserFixture.h"
#include "support/Pictures.h"

namespace
{
using vantrel::PresetBrowser;
using vantrel::PresetInfo;

class PresetBrowserUser : public PresetBrowserFixture
{
protected:
    editortest::DesktopPointer pointer { editor };

    // A key as it arrives from the keyboard: to the focused component first, then up its parents.
    bool sendKey (juce::Component& focused, const juce::KeyPress& key)
    {
        focused.grabKeyboardFocus();
        if (! focused.hasKeyboardFocus (false))
            ADD_FAILURE() << "no keyboard focus for " << focused.getComponentID();
        const bool used = editor.getPeer()->handleKeyPress (key);
        pump();
        return used;
    }

    // Clears a text field and types into it key by key.
    void retype (const juce::String& id, const juce::String& text)
    {
        auto& field = child<juce::TextEditor> (id);
        field.setText ({}, false);
        type (field, text);
    }

    // Hovering a category row chooses it, as the user's pointer does on its way down the column.
    void hoverCategory (const juce::String& name)
    {
        const auto index = categoryIndex (name);
        ASSERT_GE (index, 0) << name;
        move (child ("categories"), 60, index * 24 + 12);
        ASSERT_EQ (browser.getSelectedCategory(), index) << name;
    }

    int rowOf (const juce::String& name) const { return visibleNames().indexOf (name); }

    void clickRow (const juce::String& name)
    {
        const auto row = rowOf (name);
        ASSERT_GE (row, 0) << name;
        pointer.click (child ("presets"), { 40, row * 24 + 12 });
    }

    void clickStar (const juce::String& name)
    {
        const auto row = rowOf (name);
        ASSERT_GE (row, 0) << name;
        auto& presets = child ("presets");
        pointer.click (presets, { presets.getWidth() - 12, row * 24 + 12 });
    }

    const PresetInfo* listed (const std::vector<PresetInfo>& presets, const juce::String& id) const
    {
        const auto found = std::find_if (presets.begin(), presets.end(), [&] (const auto& p) { return p.id == id; });
        return found == presets.end() ? nullptr : &*found;
    }

    // What the detail pane shows, painted alone.
    static juce::Image paneImage (PresetBrowser& b)
    {
        auto* pane = find (b, "details");
        return pane->createComponentSnapshot (pane->getLocalBounds(), true, 1.0f);
    }

    // Pixels of the area close to the colour: the solid strokes of a glyph drawn in it.

    // The star cell of a listed preset and the star of the detail pane's title row, in the
    // browser's coordinates.
    juce::Rectangle<int> listStar (int row)
    {
        auto& presets = child ("presets");
        return browser.getLocalArea (&presets, juce::Rectangle<int> (presets.getWidth() - 24, row * 24, 24, 24));
    }

    juce::Rectangle<int> paneStar()
    {
        auto& pane = child ("details");
        return browser.getLocalArea (&pane, juce::Rectangle<int> (pane.getWidth() - 30, 10, 20, 22));
    }

    enum class Star { lit, unlit };

    // A lit star shows its solid core in accent2; an unlit one has no pixel near it (drawn in the
    // outline colour, it may all but vanish on a highlighted row).
    ::testing::AssertionResult starIs (Star expected, juce::Rectangle<int> cell)
    {
        const auto lit = pixelsNear (snapshot (browser), cell, vantrel::currentTheme.accent2);
        if (expected == Star::lit ? lit >= 5 : lit == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << lit << " pixels in accent2";
    }
};

//==============================================================================
// Each field of the form comes back as typed (trimmed): in the entry reported to the editor, in
// the list and detail pane after the browser is opened again, and in a second editor's library
// that reads the file afresh.
TEST_F (PresetBrowserUser, everySaveFormFieldComesBackAfterReopeningAndInASecondLibrary)
{
    struct Case
    {
        const char* why;
        juce::String name, category, author, description;
        bool categoryFromList;
        juce::String expectedCategory;
    };
    const Case cases[] = {
        { "every field typed", "Wide Drums", "Drums", "Ann Lee", "Big room & <bright> \"top\"", false, "Drums" },
        { "a category picked from the list", "Late Hall", "Halls", "Bo", "Long, dark tail", true, "Halls" },
        { "optional fields left empty", "Bare", "", "", "", false, "User" },
        { "spaces around every field", "  Padded  ", "  Pads ", "  Cy  ", "  soft  ", false, "Pads" },
        { "letters beyond Latin", juce::String::fromUTF8 ("Sal\xc3\xb3n \xe2\x98\x85"),
          juce::String::fromUTF8 ("\xe7\xa9\xba\xe9\x96\x93"), juce::String::fromUTF8 ("J\xc3\xbcrgen"),
          juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xe2\x80\x94 ok"), false,
          juce::String::fromUTF8 ("\xe7\xa9\xba\xe9\x96\x93") },
    };

    PresetBrowser reference (library);  // paints what the pane should show for the expected entry
    editor.addChildComponent (reference);
    reference.setBounds (browser.getBounds());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        browser.showSaveForm();
        retype ("name", c.name);
        auto& box = child<juce::ComboBox> ("category");
        if (c.categoryFromList)
        {
            int id = 0;
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText (i) == c.category)
                    id = box.getItemId (i);
            ASSERT_NE (id, 0);
            box.setSelectedId (id, juce::sendNotificationSync);
        }
        else
        {
            box.setText (c.category, juce::sendNotificationSync);
        }
        retype ("author", c.author);
        retype ("description", c.description);
        const auto reportsBefore = loaded.size();
        pointer.click (child ("save"), { 30, 12 });
        ASSERT_EQ (loaded.size(), reportsBefore + 1);

        PresetInfo expected;
        expected.name = c.name.trim();
        expected.category = c.expectedCategory;
        expected.author = c.author.trim();
        expected.description = c.description.trim();
        expected.file = vantrel::PresetStore::getUserPresetFolder().getChildFile (expected.name + ".vnt");
        expected.id = expected.file.getFullPathName();

        const auto expectSame = [&expected] (const PresetInfo& seen, const char* where) {
            EXPECT_EQ (seen.name, expected.name) << where;
            EXPECT_EQ (seen.category, expected.category) << where;
            EXPECT_EQ (seen.author, expected.author) << where;
            EXPECT_EQ (seen.description, expected.description) << where;
            EXPECT_EQ (seen.id, expected.id) << where;
            EXPECT_FALSE (seen.isFactory) << where;
        };
        expectSame (loaded.back(), "reported to the editor");

        // Closed and opened again, the browser lists it under its category and shows it on hover.
        browser.close();
        browser.show();
        hoverCategory (expected.category);
        const auto row = rowOf (expected.name);
        ASSERT_GE (row, 0) << visibleNames().joinIntoString (", ").toStdString();
        move (child ("presets"), 40, row * 24 + 12);
        expectSame (browser.getShownPreset(), "shown after reopening");
        reference.showDetails (expected);
        EXPECT_TRUE (sameImage (paneImage (browser), paneImage (reference))) << "the detail pane's picture";

        // Another editor, opened now, reads the file itself.
        vantrel::PresetLibrary second (store);
        const auto* fromFile = listed (second.getPresets(), expected.id);
        ASSERT_NE (fromFile, nullptr);
        expectSame (*fromFile, "read by a second library");
        browser.close();
    }
    editortest::savePicture (snapshot (browser), "preset-browser-user-saved");
}

//==============================================================================
// A favourite's star is drawn in accent2 in its list row and in the detail pane, every other star
// in the outline colour; a click on either star changes both at once.
TEST_F (PresetBrowserUser, aFavouritesStarIsLitInTheListAndTheDetailPaneInEveryTheme)
{
    library.toggleFavorite ("factory:Dark Hall");
    browser.show();
    hoverCategory ("Halls");
    ASSERT_EQ (visibleNames(), juce::StringArray ({ "Dark Hall", "Smooth Hall" }));

    for (int theme = 0; theme < 4; ++theme)
    {
        SCOPED_TRACE (vantrel::themeNames[(size_t) theme]);
        editor.switchTheme (theme);
        move (child ("presets"), 40, 12);  // Dark Hall in the pane
        EXPECT_TRUE (starIs (Star::lit, listStar (0)));
        EXPECT_TRUE (starIs (Star::unlit, listStar (1)));
        EXPECT_TRUE (starIs (Star::lit, paneStar()));
        move (child ("presets"), 40, 24 + 12);
        EXPECT_TRUE (starIs (Star::unlit, paneStar()));
    }
    editor.switchTheme (0);

    // The list's star: both places light up.
    clickStar ("Smooth Hall");
    EXPECT_EQ (browser.getShownPreset().name, "Smooth Hall");
    EXPECT_TRUE (starIs (Star::lit, listStar (1)));
    EXPECT_TRUE (starIs (Star::lit, paneStar()));
    editortest::savePicture (snapshot (browser), "preset-browser-user-stars");

    // The pane's star: both go out again.
    auto& pane = child ("details");
    pointer.click (pane, { pane.getWidth() - 18, 20 });
    EXPECT_TRUE (starIs (Star::unlit, listStar (1)));
    EXPECT_TRUE (starIs (Star::unlit, paneStar()));
    EXPECT_TRUE (starIs (Star::lit, listStar (0)));

    // A second editor sees the stars this one set.
    vantrel::PresetLibrary second (store);
    EXPECT_TRUE (second.isFavorite ("factory:Dark Hall"));
    EXPECT_FALSE (second.isFavorite ("factory:Smooth Hall"));
}

// The favourites-only toggle shows its state in its own colour: accent2 on, outline off.
TEST_F (PresetBrowserUser, theFavouritesOnlyToggleLightsWhileItFilters)
{
    browser.show();
    auto& toggle = child<juce::TextButton> ("favoritesOnly");
    const auto cell = toggle.getBounds().reduced (4);
    EXPECT_TRUE (starIs (Star::unlit, cell));
    pointer.click (toggle, { 14, 13 });
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (starIs (Star::lit, cell));
    EXPECT_TRUE (browser.getVisiblePresets().empty());
    pointer.click (toggle, { 14, 13 });
    EXPECT_TRUE (starIs (Star::unlit, cell));
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Default", "Natural Room" }));
}

//==============================================================================
// Loads from the list, loads made elsewhere (the header's stepping, another editor) and a user
// preset all land in Recent, newest first, each once.
TEST_F (PresetBrowserUser, recentListsEveryLoadNewestFirstOnce)
{
    userPreset ("Garage", "Rooms");
    browser.show();

    hoverCategory ("Halls");
    clickRow ("Dark Hall");
    hoverCategory ("Plates");
    clickRow ("Tight Plate");
    hoverCategory ("Basics");
    clickRow ("Default");
    hoverCategory ("Halls");
    clickRow ("Dark Hall");
    ASSERT_EQ (loaded.size(), 4u);

    hoverCategory ("Recent");
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Dark Hall", "Default", "Tight Plate" }));

    // Saving a preset is not loading it; loading it is.
    browser.showSaveForm();
    retype ("name", "Saved Only");
    pointer.click (child ("save"), { 30, 12 });
    hoverCategory ("Rooms");
    clickRow ("Garage");
    hoverCategory ("Recent");
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Garage", "Dark Hall", "Default", "Tight Plate" }));

    // What the header's stepping or another editor loads shows the next time the browser opens.
    vantrel::PresetLibrary elsewhere (store);
    ASSERT_TRUE (elsewhere.loadPreset (*listed (elsewhere.getPresets(), "factory:Smooth Hall")));
    browser.close();
    browser.show();
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Smooth Hall", "Garage", "Dark Hall", "Default", "Tight Plate" }));

    // Favourites-only keeps the order; a search keeps catalogue order even here.
    clickStar ("Tight Plate");
    clickStar ("Garage");
    clickStar ("Default");
    pointer.click (child ("favoritesOnly"), { 14, 13 });
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Garage", "Default", "Tight Plate" }));
    type (child<juce::TextEditor> ("search"), "a");
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Default", "Tight Plate", "Garage" }));
    editortest::savePicture (snapshot (browser), "preset-browser-user-recent");
}

//==============================================================================
// The ways out of the save form: CANCEL and Escape (typed anywhere) close it and save nothing,
// Return saves only from the name field, SAVE saves. The typed texts wait for the next opening.
TEST_F (PresetBrowserUser, cancelAndEscapeSaveNothingReturnSavesOnlyFromTheName)
{
    struct Case
    {
        const char* how;
        std::function<void()> act;
        bool saved, formOpenAfter;
    };
    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    const Case cases[] = {
        { "CANCEL clicked", [this] { pointer.click (child ("cancel"), { 30, 12 }); }, false, false },
        { "Escape in the name field", [&] { sendKey (child ("name"), escape); }, false, false },
        { "Escape in the description field",
          [&] { sendKey (child ("description"), escape); }, false, false },
        { "Return in the author field", [&] { sendKey (child ("author"), enter); }, false, true },
        { "Return in the description field",
          [&] { sendKey (child ("description"), enter); }, false, true },
        { "Return in the name field", [&] { sendKey (child ("name"), enter); }, true, false },
        { "SAVE clicked", [this] { pointer.click (child ("save"), { 30, 12 }); }, true, false },
    };

    const auto folder = vantrel::PresetStore::getUserPresetFolder();
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        browser.show();
        const auto shownBefore = browser.getShownPreset().id;
        pointer.click (child ("categories"), { 60, child ("categories").getHeight() - 10 });  // "Save As..."
        ASSERT_TRUE (browser.isSaveMode());
        const auto name = "Take " + juce::String (++n);
        retype ("name", name);
        retype ("author", "Ann");
        retype ("description", "Kept " + juce::String (n));
        loaded.clear();

        c.act();

        const auto file = folder.getChildFile (name + ".vnt");
        EXPECT_EQ (file.existsAsFile(), c.saved);
        EXPECT_EQ (loaded.size(), c.saved ? 1u : 0u);
        EXPECT_EQ (browser.getShownPreset().id, c.saved ? file.getFullPathName() : shownBefore);
        EXPECT_EQ (browser.isSaveMode(), c.formOpenAfter);
        EXPECT_EQ (child ("details").isVisible(), ! c.formOpenAfter);
        EXPECT_EQ (child ("name").isVisible(), c.formOpenAfter);
        EXPECT_TRUE (browser.isVisible()) << "only the form closes";
        EXPECT_TRUE (browser.isCurrentlyModal (false));
        EXPECT_EQ (closes, 0);

        if (! c.saved)
        {
            browser.setSaveMode (true);
            EXPECT_EQ (child<juce::TextEditor> ("name").getText(), name) << "the name waits for the next opening";
            EXPECT_EQ (child<juce::TextEditor> ("description").getText(), "Kept " + juce::String (n));
        }
        browser.close();
        closes = 0;
    }
    EXPECT_EQ (store.getUserPresetFiles().size(), 2);
}

//==============================================================================
// A search looks through every category; favourites-only narrows it to the stars, and a star
// taken away while both are on drops its row at once.
TEST_F (PresetBrowserUser, searchWithFavouritesOnlyListsOnlyMatchingStarsFromEveryCategory)
{
    userPreset ("Hall of Mirrors", "Spaces", "Ann");
    browser.show();
    hoverCategory ("Plates");
    clickStar ("Tight Plate");
    hoverCategory ("Halls");
    clickStar ("Dark Hall");
    hoverCategory ("Spaces");
    clickStar ("Hall of Mirrors");
    hoverCategory ("Plates");

    auto& search = child<juce::TextEditor> ("search");
    type (search, "HALL");
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Vocal Hall", "Dark Hall", "Smooth Hall", "Hall of Mirrors" }));

    pointer.click (child ("favoritesOnly"), { 14, 13 });
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Dark Hall", "Hall of Mirrors" }));
    EXPECT_TRUE (starIs (Star::lit, listStar (0)));
    EXPECT_TRUE (starIs (Star::lit, listStar (1)));

    clickStar ("Dark Hall");
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Hall of Mirrors" }));

    // The author is searched too; descriptions are not.
    search.setText ({}, false);
    type (search, "ann");
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Hall of Mirrors" }));

    // Without a query the category comes back, still only its stars.
    search.setText ({}, true);
    pump();
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Tight Plate" }));
    pointer.click (child ("favoritesOnly"), { 14, 13 });
    EXPECT_GT (visibleNames().size(), 1);
    EXPECT_TRUE (visibleNames().contains ("Tight Plate"));
    editortest::savePicture (snapshot (browser), "preset-browser-user-search");
}

} // namespace
