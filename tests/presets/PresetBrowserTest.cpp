// The preset browser window and its save form, driven through its real children.
#include "PresetBrowserFixture.h"

namespace
{
using vantrel::PresetBrowser;

using PresetBrowserWindow = PresetBrowserFixture;
using PresetSaveForm = PresetBrowserFixture;
using PresetBrowserModal = PresetBrowserFixture;

const juce::KeyPress escape (juce::KeyPress::escapeKey);

// The fixture gives the browser 600 x 380, so the numbers add up across the width: 10 margin,
// categories 140, a 6 px gap, the list viewport 190, another 6 px gap, details 238, ending at 590
// with 10 px to spare. The favourites toggle (562 + 28) ends at that same 590. Every column runs
// from y 44 down to 370.
TEST_F (PresetBrowserWindow, laysOutColumnsOf140And190AndTheRestWithDividersBetween)
{
    browser.show();
    EXPECT_EQ (child ("search").getBounds(), juce::Rectangle<int> (10, 10, 546, 26));
    EXPECT_EQ (child ("favoritesOnly").getBounds(), juce::Rectangle<int> (562, 10, 28, 26));
    EXPECT_EQ (child ("categories").getBounds(), juce::Rectangle<int> (10, 44, 140, 326));
    EXPECT_EQ (child ("details").getBounds(), juce::Rectangle<int> (352, 44, 238, 326));

    auto& presets = child ("presets");
    const auto* viewport = presets.findParentComponentOfClass<juce::Viewport>();
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (156, 44, 190, 326));
    // The list component is narrower than its viewport by the scroll bar, so rows never run under
    // the bar.
    EXPECT_EQ (presets.getWidth(), 190 - viewport->getScrollBarThickness());
    // The list's height follows its rows (24 px each), not the viewport's 326.
    EXPECT_EQ (presets.getHeight(), 24 * 2);  // "Basics" lists two presets

    // The dividers sit in the middles of the two gaps, from y 44 to 8 above the bottom.
    const auto image = snapshot (browser);
    // Colours are compared exactly against the theme the fixture selected (index 0).
    const auto outline = vantrel::currentTheme.outline;
    // 153 is the middle of the gap 150..156, and 349 the middle of 346..352. Rows 44 and 371 are
    // the first and last lit pixels; 43 above and 373 below show panel.
    for (const int x : { 153, 349 })
    {
        EXPECT_EQ (image.getPixelAt (x, 44), outline) << x;
        EXPECT_EQ (image.getPixelAt (x, 371), outline) << x;
        EXPECT_EQ (image.getPixelAt (x, 43), vantrel::currentTheme.panel) << x;
        EXPECT_EQ (image.getPixelAt (x, 373), vantrel::currentTheme.panel) << x;
    }
    // The left edge and the bottom-right corner carry the outline, so a border runs round the
    // whole browser.
    EXPECT_EQ (image.getPixelAt (0, 200), outline);
    EXPECT_EQ (image.getPixelAt (599, 379), outline);
}

// The form takes the details pane's x and width. Rows are 24 high at a 30 px pitch from y 46.
// Cancel starts at 428 = 352 + 70 + 6, right after the save button.
TEST_F (PresetBrowserWindow, laysOutTheSaveFormInTheDetailPanesPlace)
{
    browser.showSaveForm();
    EXPECT_FALSE (child ("details").isVisible());
    const std::pair<const char*, juce::Rectangle<int>> expected[] = {
        { "name", { 352, 46, 238, 24 } },     { "category", { 352, 76, 238, 24 } }, { "author", { 352, 106, 238, 24 } },
        { "description", { 352, 136, 238, 24 } }, { "save", { 352, 170, 70, 24 } }, { "cancel", { 428, 170, 76, 24 } },
    };
    for (const auto& [id, bounds] : expected)
    {
        EXPECT_EQ (child (id).getBounds(), bounds) << id;
        EXPECT_TRUE (child (id).isVisible()) << id;
    }
}

// Each size is smaller than the layout asks for, down to nothing, so every width and height
// subtraction in the layout has to stop at zero.
TEST_F (PresetBrowserWindow, cutsColumnsAndFormRowsToTheSpaceLeft)
{
    browser.showSaveForm();
    for (const auto size : { juce::Point<int> (300, 120), juce::Point<int> (12, 30), juce::Point<int> (0, 0) })
    {
        browser.setSize (size.x, size.y);
        for (auto* c : browser.getChildren())
        {
            EXPECT_GE (c->getWidth(), 0) << c->getComponentID();
            EXPECT_GE (c->getHeight(), 0) << c->getComponentID();
            // An empty rectangle is left out of the containment check, since its position tells
            // nothing.
            if (! c->getBounds().isEmpty())
            {
                EXPECT_TRUE (browser.getLocalBounds().contains (c->getBounds())) << c->getComponentID() << " at " << size.x;
            }
        }
        // The image is discarded; painting at each cramped size must simply not fail.
        snapshot (browser);
    }
}

TEST_F (PresetBrowserWindow, filtersOnEveryKeystrokeAndABlankSearchShowsTheCategoryAgain)
{
    browser.show();
    browser.selectCategory (categoryIndex ("FX"));
    auto& search = child<juce::TextEditor> ("search");

    // type() pumps after the keys, so each keystroke's filtering has already run. Nine matches
    // while FX is selected shows that a search spans every category.
    type (search, "H");
    EXPECT_EQ (visibleNames().size(), 9);  // every name, category or author ("Vantrel") holding an h
    // The text is appended, so the field now holds "HALL".
    type (search, "ALL");
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Vocal Hall", "Dark Hall", "Smooth Hall" }));

    // Spaces alone count as blank: the list falls back to the selected category's contents.
    search.setText ("   ");
    pump();
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Pumped Pad" }));
}

TEST_F (PresetBrowserWindow, reopeningKeepsSearchCategoryAndFavouritesOnly)
{
    library.toggleFavorite ("factory:Tight Plate");
    browser.show();
    browser.selectCategory (categoryIndex ("Plates"));
    auto& toggle = child<juce::TextButton> ("favoritesOnly");
    // The click reaches the browser through a posted message, hence the pump before checking.
    toggle.triggerClick();
    pump();
    ASSERT_EQ (visibleNames(), juce::StringArray ({ "Tight Plate" }));
    type (child<juce::TextEditor> ("search"), "tight");

    // Search text, category and favourites toggle all outlive a close and a reopen.
    browser.close();
    browser.show();
    EXPECT_EQ (browser.getSelectedCategory(), categoryIndex ("Plates"));
    EXPECT_EQ (child<juce::TextEditor> ("search").getText(), "tight");
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (visibleNames(), juce::StringArray ({ "Tight Plate" }));
}

TEST_F (PresetBrowserWindow, showsWhatAnotherEditorChangedWhenOpened)
{
    // A second library on the same store stands for another editor. The first library sees its
    // favourite and the new User category only after show().
    vantrel::PresetLibrary otherEditor (store);
    otherEditor.toggleFavorite ("factory:Dark Hall");
    userPreset ("Saved elsewhere");

    browser.show();
    EXPECT_TRUE (library.isFavorite ("factory:Dark Hall"));
    EXPECT_NE (categoryIndex ("User"), -1);
}

TEST_F (PresetBrowserWindow, aLoadThatFailsReportsNothing)
{
    const auto file = userPreset ("Fragile");
    browser.show();
    browser.selectCategory (categoryIndex ("User"));
    ASSERT_EQ (visibleNames(), juce::StringArray ({ "Fragile" }));
    // The listed preset's file is removed after listing, so clicking it must fail. The factory
    // index 99 below makes a second kind of failing load.
    ASSERT_TRUE (file.deleteFile());

    auto outOfRange = library.getPresets()[0];
    outOfRange.factoryIndex = 99;
    browser.loadPreset (outOfRange);
    // Rows are 24 px high, so y 10 hits the first and only row, "Fragile".
    click (child ("presets"), 20, 10);

    // Neither failure reaches onPresetLoaded, marks a preset as shown, or enters the recents.
    EXPECT_TRUE (loaded.empty());
    EXPECT_FALSE (browser.hasShownPresetYet());
    EXPECT_TRUE (library.getRecents().isEmpty());
}

//==============================================================================
TEST_F (PresetSaveForm, savesUnderTheCleanedNameAndReportsTheSavedPresetWithoutTouchingRecents)
{
    browser.showSaveForm();
    // The parameter is set before saving and changed afterwards, so reloading the file can prove
    // the file kept 61.
    setValue ("space", 61.0f);
    // Trimming and dropping '/' and '?' give "MyBigRoom", which becomes both the file name and the
    // reported name.
    child<juce::TextEditor> ("name").setText (" My/Big?Room ");
    child<juce::TextEditor> ("description").setText ("  Wide  ");
    // A blank category falls back to "User".
    child<juce::ComboBox> ("category").setText ("  ");
    child<juce::TextEditor> ("author").setText (" Ann ");
    child<juce::TextButton> ("save").triggerClick();
    pump();

    const auto file = vantrel::PresetStore::getUserPresetFolder().getChildFile ("MyBigRoom.vnt");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (browser.isSaveMode());
    // Saving is not loading: the recents stay empty even though the saved preset becomes the shown
    // one.
    EXPECT_TRUE (library.getRecents().isEmpty());

    ASSERT_EQ (loaded.size(), 1u);
    const auto& saved = loaded.front();
    EXPECT_EQ (saved.name, "MyBigRoom");
    EXPECT_EQ (saved.category, "User");
    EXPECT_EQ (saved.author, "Ann");
    EXPECT_EQ (saved.description, "Wide");
    EXPECT_EQ (saved.id, file.getFullPathName());
    EXPECT_EQ (saved.file, file);
    EXPECT_FALSE (saved.isFactory);
    EXPECT_EQ (saved.factoryIndex, -1);
    EXPECT_EQ (browser.getShownPreset().id, saved.id);

    // What the file holds is what the parameters held.
    setValue ("space", 5.0f);
    vantrel::PresetLibrary fresh (store);
    // A fresh library reads the store again, and the new user preset is listed last.
    const auto& listed = fresh.getPresets().back();
    EXPECT_EQ (listed.category, "User");
    EXPECT_EQ (listed.author, "Ann");
    ASSERT_TRUE (fresh.loadPreset (listed));
    EXPECT_FLOAT_EQ (valueOf ("space"), 61.0f);
}

TEST_F (PresetSaveForm, aNameWithNothingUsableSavesNothingAndKeepsTheFormOpen)
{
    browser.showSaveForm();
    // Each of these cleans to an empty name. savePreset then does nothing at all: the form stays
    // open and the failure label stays hidden.
    for (const char* name : { "", "   ", "///", "\\?*", "..", "\n\t" })
    {
        child<juce::TextEditor> ("name").setText (name);
        browser.savePreset();
        EXPECT_TRUE (browser.isSaveMode()) << name;
        EXPECT_FALSE (child ("saveFailed").isVisible()) << name;
    }
    EXPECT_TRUE (loaded.empty());
    EXPECT_TRUE (store.getUserPresetFiles().isEmpty());
}

TEST_F (PresetSaveForm, aWriteThatFailsIsNotReportedAsSaved)
{
    const auto folder = vantrel::PresetStore::getUserPresetFolder();
    // Two ways for the write to fail even as root: the folder's place, or the file's, is taken.
    struct Obstacle
    {
        const char* name;
        std::function<bool (bool blocked)> place;
    };
    const Obstacle obstacles[] = {
        { "Folder", [&] (bool blocked) {
             // Blocking replaces the folder with a plain file. Unblocking deletes that file and
             // creates the folder again.
             return folder.deleteRecursively() && (blocked ? folder.replaceWithText ("in the way") : folder.createDirectory().wasOk());
         } },
        { "File", [&] (bool blocked) {
             // The obstacle's name "File" is typed as the preset name, so this directory sits
             // exactly where File.vnt would be written.
             const auto target = folder.getChildFile ("File.vnt");
             // A folder with something in it: an empty one would simply be replaced.
             return blocked ? target.getChildFile ("kept").create().wasOk() : target.deleteRecursively();
         } },
    };

    for (const auto& obstacle : obstacles)
    {
        SCOPED_TRACE (obstacle.name);
        loaded.clear();
        browser.showSaveForm();
        ASSERT_TRUE (obstacle.place (true));
        child<juce::TextEditor> ("name").setText (obstacle.name);
        child<juce::TextEditor> ("author").setText ("Ann");
        const auto shownBefore = browser.getShownPreset().id;
        browser.savePreset();

        EXPECT_TRUE (browser.isSaveMode());
        EXPECT_TRUE (child ("saveFailed").isVisible());
        EXPECT_TRUE (loaded.empty());
        EXPECT_EQ (browser.getShownPreset().id, shownBefore);
        // A failed save must not remember its author either; the settings are cleared at the end
        // of each pass to keep this check meaningful.
        EXPECT_EQ (library.getLastAuthor(), "");
        // The list keeps the count it had before the attempt; no entry is added for the failed
        // file.
        EXPECT_TRUE (library.getPresets().size() == 21u);

        // Once the place is free again, the same form saves.
        ASSERT_TRUE (obstacle.place (false));
        browser.savePreset();
        EXPECT_FALSE (browser.isSaveMode());
        EXPECT_EQ (loaded.size(), 1u);
        // Reopening the form hides the failure label left from the earlier attempt.
        browser.setSaveMode (true);
        EXPECT_FALSE (child ("saveFailed").isVisible());

        // Removing the preset and the remembered author lets the next obstacle start from the same
        // state.
        ASSERT_TRUE (folder.getChildFile (juce::String (obstacle.name) + ".vnt").deleteFile());
        ASSERT_TRUE (vantrel::SettingsFile().update ([] (juce::PropertySet& p) { p.removeValue ("author"); }));
        browser.close();
    }
}

TEST_F (PresetSaveForm, aNewCategoryIsListedAfterTheFactoryCategories)
{
    browser.showSaveForm();
    child<juce::TextEditor> ("name").setText ("Kit");
    child<juce::ComboBox> ("category").setText ("Drums");
    browser.savePreset();

    // A user category goes after the factory ones and before "Recent", which stays last. "User" is
    // absent because no preset is in it.
    juce::StringArray expected { "Basics", "Vocals", "Rooms", "Plates", "Spaces", "Halls", "FX", "Drums", "Recent" };
    EXPECT_EQ (browser.getCategories(), expected);

    browser.setSaveMode (true);
    auto& box = child<juce::ComboBox> ("category");
    // The box's item ids are one above their indices, so Drums at index 7 has id 8. Reopening the
    // form resets the text to "User".
    EXPECT_EQ (box.getNumItems(), 8);
    EXPECT_EQ (box.getItemText (7), "Drums");
    EXPECT_EQ (box.getItemId (7), 8);
    EXPECT_EQ (box.getText(), "User");
}

TEST_F (PresetSaveForm, theAuthorFieldStartsWithTheLastSavedAuthor)
{
    browser.showSaveForm();
    auto& author = child<juce::TextEditor> ("author");
    // With nothing saved yet, the field starts empty.
    EXPECT_EQ (author.getText(), "");
    child<juce::TextEditor> ("name").setText ("One");
    author.setText ("Ann");
    browser.savePreset();

    browser.setSaveMode (true);
    author.setText ("Bob");
    // Cancel discards the typed "Bob"; only a save updates the remembered author.
    child<juce::TextButton> ("cancel").triggerClick();
    pump();
    browser.setSaveMode (true);
    EXPECT_EQ (author.getText(), "Ann");

    // Saving without an author keeps the one remembered.
    author.setText ("");
    child<juce::TextEditor> ("name").setText ("Two");
    browser.savePreset();
    browser.setSaveMode (true);
    EXPECT_EQ (author.getText(), "Ann");
    EXPECT_EQ (vantrel::SettingsFile().read().getValue ("author"), "Ann");
}

TEST_F (PresetSaveForm, returnInTheNameFieldSaves)
{
    browser.showSaveForm();
    auto& name = child<juce::TextEditor> ("name");
    type (name, "Quick");
    // The field leaves Return unconsumed. The save arrives through a posted message, which the
    // pump delivers.
    EXPECT_FALSE (name.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    pump();
    EXPECT_EQ (loaded.size(), 1u);
    EXPECT_TRUE (vantrel::PresetStore::getUserPresetFolder().getChildFile ("Quick.vnt").existsAsFile());
}

// A file name holds 255 bytes. Before it replaces the preset, the writer puts the text in a file
// named after it with "_temp", 8 hex digits and ".vnt" added: 238 bytes of UTF-8 are left for
// the name. A typed name longer than that is cut before the character that would cross it.
TEST_F (PresetSaveForm, longNonLatinNamesSaveWholeCharactersThatFitEveryFileNameTheSaveWrites)
{
    const auto times = [] (juce::juce_wchar c, int n) { return juce::String::repeatedString (juce::String::charToString (c), n); };
    constexpr juce::juce_wchar water = 0x6c34;  // 3 bytes in UTF-8
    constexpr juce::juce_wchar note = 0x1f3b5;  // 4 bytes
    // Example: 5 bytes for "Hall " plus 77 × 3 = 231 gives 236 bytes. Adding "ab" reaches exactly
    // 238 and fits; adding "a" plus a 4-byte note would reach 241, so the cut keeps 237.
    const auto hall = "Hall " + times (water, 77);  // 5 + 231 = 236 bytes
    struct Case
    {
        const char* what;
        juce::String typed, saved;
    };
    const Case cases[] = {
        { "128 CJK characters", times (water, 128), times (water, 79) },  // 237 bytes
        { "300 emoji", times (note, 300), times (note, 59) },               // 236 bytes
        { "a mix of exactly 238 bytes", hall + "ab", hall + "ab" },
        { "a mix whose last character crosses 238 bytes", hall + "a" + juce::String::charToString (note), hall + "a" },
        { "a cut before a space", hall + " " + times (water, 3), hall },
    };

    const auto folder = vantrel::PresetStore::getUserPresetFolder();
    float space = 10.0f;
    int saves = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case saves different values, so a reload can only match if it read that case's own
        // file.
        space += 7.0f;
        ++saves;
        setValue ("space", space);
        setValue ("decayRate", 2 * space);
        browser.showSaveForm();
        child<juce::TextEditor> ("name").setText (c.typed);
        child<juce::TextButton> ("save").triggerClick();
        pump();

        EXPECT_FALSE (child ("saveFailed").isVisible());
        EXPECT_FALSE (browser.isSaveMode());
        ASSERT_FALSE (loaded.empty());
        EXPECT_EQ (loaded.back().name, c.saved);
        const auto file = folder.getChildFile (c.saved + ".vnt");
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (loaded.back().file, file);
        // The count must equal the number of saves made so far; a leftover temporary file would
        // add one.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), saves)
            << "nothing but the presets, no temporary file left behind";

        // The parameters are moved away before reloading, so the values checked afterwards come
        // only from the file.
        setValue ("space", 0.0f);
        setValue ("decayRate", 25.0f);
        vantrel::PresetLibrary fresh (store);
        const auto& presets = fresh.getPresets();
        const auto listed = std::find_if (presets.begin(), presets.end(), [&] (const auto& p) { return p.name == c.saved; });
        ASSERT_NE (listed, presets.end());
        ASSERT_TRUE (fresh.loadPreset (*listed));
        EXPECT_FLOAT_EQ (valueOf ("space"), space);
        EXPECT_NEAR (valueOf ("decayRate"), 2 * space, 1e-3f);
    }
}

// The name as it reaches the file system.
TEST (PresetNameCleaner, keepsNamesInsideThePresetFolderAndSafeOnEverySystem)
{
    // The rules: path separators and punctuation are dropped, as are control and line-separator
    // characters and leading dots and tildes. An inner tilde stays. Reserved device names such as
    // CON, or LPT1 with an extension, get a leading underscore, while longer names that merely
    // begin like them are kept. Non-ASCII text passes unchanged.
    const std::pair<juce::String, juce::String> cases[] = {
        { "  Big Hall  ", "Big Hall" },
        { "a/b?c", "abc" },
        { "../../etc/passwd", "etcpasswd" },
        { "..\\..\\Windows\\win", "Windowswin" },
        { "Line\nBreak\r", "LineBreak" },
        { juce::String ("Tab\tand") + juce::String::charToString (0x2028) + "sep", "Tabandsep" },
        { ".hidden", "hidden" },
        { ". . .x", "x" },
        { "~root", "root" },
        { "~/.ssh/keys", "sshkeys" },
        { "Mix~2", "Mix~2" },
        { "CON", "_CON" },
        { "lpt1.old", "_lpt1.old" },
        { "Console", "Console" },
        { "Com10", "Com10" },
        { juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x98\x85"), juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x98\x85") },
        { "\"#@,;:<>*^|", "" },
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ (PresetBrowser::cleanPresetName (typed), expected) << typed;

    // Names are cut to 128 characters. "CON." plus 124 b's is 128 characters; the underscore
    // prefix makes it 129, and the cut brings it back to 128.
    for (const auto& longName : { juce::String::repeatedString ("a", 300), "CON." + juce::String::repeatedString ("b", 124) })
        EXPECT_EQ (PresetBrowser::cleanPresetName (longName).length(), 128) << longName;
}

//==============================================================================
TEST_F (PresetBrowserModal, escapeLeavesSaveModeThenCloses)
{
    browser.showSaveForm();
    // Opening the form makes the browser modal, which is why Escape and outside clicks reach it.
    ASSERT_TRUE (browser.isCurrentlyModal (false));

    // Escape with Shift is not taken, so the form stays open.
    EXPECT_FALSE (pressKey (browser, juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (browser.isSaveMode());

    // The first Escape leaves save mode only; the browser stays open and onClose is not called.
    EXPECT_TRUE (pressKey (browser, escape));
    EXPECT_FALSE (browser.isSaveMode());
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (closes, 0);

    // The second Escape closes the browser, ends its modal state and calls onClose once.
    EXPECT_TRUE (pressKey (browser, escape));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (browser.isCurrentlyModal (false));
    EXPECT_EQ (closes, 1);

    // Other keys travel on, so the editor still steps presets behind the browser.
    browser.show();
    EXPECT_FALSE (pressKey (browser, juce::KeyPress (juce::KeyPress::leftKey)));
}

// The text fields leave Escape unconsumed, so from any of them it reaches the browser.
TEST_F (PresetBrowserModal, escapeTypedInAFieldClosesTheFormThenTheBrowser)
{
    browser.showSaveForm();
    // Each field must leave Escape unconsumed; otherwise a field with focus would swallow it.
    for (const char* id : { "search", "name", "author", "description" })
        EXPECT_FALSE (child<juce::TextEditor> (id).keyPressed (escape)) << id;

    EXPECT_TRUE (pressKey (browser, escape));
    EXPECT_FALSE (browser.isSaveMode());
    EXPECT_FALSE (child<juce::TextEditor> ("search").keyPressed (escape));
    EXPECT_TRUE (pressKey (browser, escape));
    EXPECT_FALSE (browser.isVisible());
}

// On screen, through the window's own mouse handling: a click anywhere else in the plug-in
// window closes the browser; clicks inside it do not.
TEST_F (PresetBrowserModal, aClickElsewhereInTheWindowClosesTheBrowser)
{
    // The pointer goes through the desktop's real mouse dispatch, so the modal check for clicks
    // outside runs as in use.
    editortest::DesktopPointer pointer (editor);
    browser.showSaveForm();
    ASSERT_TRUE (browser.isCurrentlyModal (false));

    // Clicks on the browser's own children, in a column or a form field, leave it open.
    pointer.click (child ("categories"), { 20, 14 });
    pointer.click (child ("name"), { 20, 10 });
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.isSaveMode());
    EXPECT_EQ (closes, 0);

    // (20, 500) lies in the editor but outside the browser's bounds (269..869 by 46..426).
    pointer.click (editor, { 20, 500 });
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (browser.isCurrentlyModal (false));
    EXPECT_EQ (closes, 1);
}

TEST_F (PresetBrowserModal, destroyingAnOpenBrowserLeavesNoModalStateBehind)
{
    // A second browser is shown modally, then destroyed without being closed first.
    auto second = std::make_unique<PresetBrowser> (library);
    editor.addChildComponent (*second);
    second->show();
    ASSERT_TRUE (second->isCurrentlyModal (false));
    second.reset();
    // Any messages posted during destruction are delivered before checking that no modal component
    // remains.
    pump();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

} // namespace
