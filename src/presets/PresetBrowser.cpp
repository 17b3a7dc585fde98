/*
 * Builds and drives the modal preset panel. The constructor wires the search field, the favourites
 * toggle and the hidden save-form widgets to browser methods, and show() reloads the library's
 * settings and catalogue before entering the modal state. Every change of search text, toggle,
 * category or favourite ends in refreshList(), which asks filterPresets for the visible list and
 * sizes the preset column to match. Saving runs the typed name through cleanPresetName, writes the
 * file through the library's store, then rescans and rebuilds the lists before reporting the new
 * entry through onPresetLoaded. resized() lays out the columns and, while save mode is on, the
 * form that covers the detail pane.
 */
#include "PresetBrowser.h"

#include "PresetFilter.h"
#include "theme/Theme.h"

namespace vantrel
{

const juce::String favoriteStar = juce::String::charToString (0x2605);

namespace
{
// Control characters (line breaks among them) and the Unicode line separators.
bool isControl (juce::juce_wchar c)
{
    // Covers the C0 controls below 0x20, the range 0x7f to 0x9f and the two code points tested
    // last. Anything true here is dropped by cleanPresetName before any other rule runs.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

// Device names that Windows opens instead of a file, whatever extension follows.
bool isReservedDeviceName (const juce::String& name)
{
    // Only the part before the first dot counts, with trailing spaces trimmed and case folded, so
    // "con.vnt", "Con .txt" and "aux" all match.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;
    // COM and LPT names need exactly one more character: "COM1" goes on to the digit test, while
    // "COM" or "COM12" return false here.
    if (stem.length() != 4 || ! (stem.startsWith ("COM") || stem.startsWith ("LPT")))
        return false;
    const auto digit = stem[3];
    // Any ASCII digit counts, "COM0" included, as does one of the three further code points
    // listed.
    return (digit >= '0' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
}

// The longest start of `name` that takes at most `maxBytes` in UTF-8, whole characters only.
juce::String firstBytesOf (const juce::String& name, int maxBytes)
{
    // Each character's encoded size is added before the pointer moves past it, so the pointer
    // stops on the first character that would exceed the limit. For example, with maxBytes 4 and
    // "ab€", a and b take 2 bytes and the euro sign would make 5, so the result is "ab".
    int bytes = 0;
    auto end = name.getCharPointer();
    while (! end.isEmpty())
    {
        bytes += static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (*end));
        if (bytes > maxBytes)
            break;
        ++end;
    }
    // The string is built from the range between the start and the stop pointer, so a character
    // that did not fit is never half included.
    return juce::String (name.getCharPointer(), end);
}

// Shared setup for the four text fields: a single line each.
void setUpTextField (juce::TextEditor& field)
{
    field.setMultiLine (false);
    // Escape and Return travel on to the browser.
    field.setEscapeAndReturnKeysConsumed (false);
}
} // namespace

// Bounds come only from resized(). The save-form widgets are added hidden with addChildComponent,
// so setSaveMode alone decides when they appear.
PresetBrowser::PresetBrowser (PresetLibrary& presetLibrary) : library (presetLibrary)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);

    setUpTextField (searchField);
    searchField.setComponentID ("search");
    // Each keystroke re-filters the list at once; there is no separate search action.
    searchField.onTextChange = [this] { refreshList(); };
    addAndMakeVisible (searchField);

    favoritesToggle.setButtonText (favoriteStar);
    favoritesToggle.setComponentID ("favoritesOnly");
    // The button keeps its own toggle state, and favoritesOnly mirrors it after each click so
    // refreshList can read the flag.
    favoritesToggle.setClickingTogglesState (true);
    favoritesToggle.setTooltip ("Show favorites only");
    favoritesToggle.onClick = [this] {
        favoritesOnly = favoritesToggle.getToggleState();
        refreshList();
    };
    addAndMakeVisible (favoritesToggle);

    categoryColumn.setComponentID ("categories");
    addAndMakeVisible (categoryColumn);

    presetColumn.setComponentID ("presets");
    // false: the viewport does not own the column, which is a member of this browser and is
    // destroyed with it.
    viewport.setViewedComponent (&presetColumn, false);
    // Vertical scroll bar only. The column's width is tied to the viewport in resized(), so it
    // never needs to scroll sideways.
    viewport.setScrollBarsShown (true, false, false, false);
    addAndMakeVisible (viewport);

    detailPane.setComponentID ("details");
    addAndMakeVisible (detailPane);

    setUpTextField (nameField);
    nameField.setComponentID ("name");
    // Return in the name field and the SAVE button both reach the same savePreset().
    nameField.onReturnKey = [this] { savePreset(); };
    addChildComponent (nameField);

    categoryBox.setComponentID ("category");
    categoryBox.setEditableText (true);
    addChildComponent (categoryBox);

    setUpTextField (authorField);
    authorField.setComponentID ("author");
    addChildComponent (authorField);
    setUpTextField (descriptionField);
    descriptionField.setComponentID ("description");
    addChildComponent (descriptionField);

    saveButton.setComponentID ("save");
    saveButton.onClick = [this] { savePreset(); };
    addChildComponent (saveButton);
    cancelButton.setComponentID ("cancel");
    cancelButton.onClick = [this] { setSaveMode (false); };
    addChildComponent (cancelButton);

    saveFailedLabel.setComponentID ("saveFailed");
    saveFailedLabel.setText (saveFailedText, juce::dontSendNotification);
    saveFailedLabel.setFont (juce::FontOptions (12.0f));
    saveFailedLabel.setBorderSize ({});
    addChildComponent (saveFailedLabel);

    // Categories must be built before the list, because refreshList reads the selected category's
    // name.
    applyColours();
    rebuildCategories();
    refreshList();
}

PresetBrowser::~PresetBrowser()
{
    // Covers destruction while still shown, where close() was never called; onClose is not fired
    // on this path.
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void PresetBrowser::show()
{
    // Another open editor may have changed the lists since.
    library.loadSettings();
    // The settings are read first so favourites and recents match the stored ones. The rescan then
    // picks up files saved meanwhile, and categories are rebuilt before the list is filtered.
    library.rescan();
    rebuildCategories();
    refreshList();
    // Every opening starts in browse mode; showSaveForm switches to the form afterwards.
    setSaveMode (false);

    setVisible (true);
    toFront (true);
    // Calling show() while already open only refreshes and refocuses. The modal state has no
    // callback and no auto-delete, so show() returns at once, and focus is grabbed explicitly
    // because enterModalState is told not to take it.
    if (! isCurrentlyModal (false))
        enterModalState (false, nullptr, false);
    grabKeyboardFocus();
}

void PresetBrowser::showSaveForm()
{
    // show() resets to browse mode, so save mode has to be set after it.
    show();
    setSaveMode (true);
}

void PresetBrowser::close()
{
    // Also reached from a plain Escape and from any click outside while modal. onClose runs after
    // the panel is hidden.
    if (isCurrentlyModal (false))
        exitModalState (0);
    setVisible (false);
    if (onClose)
        onClose();
}

void PresetBrowser::setSaveMode (bool on)
{
    saveMode = on;
    // The six form widgets and the detail pane take turns being visible. The failure label is
    // hidden on every switch, so an earlier error does not carry over.
    for (auto* widget : std::initializer_list<juce::Component*> { &nameField, &categoryBox, &authorField,
                                                                  &descriptionField, &saveButton, &cancelButton })
        widget->setVisible (on);
    detailPane.setVisible (! on);
    saveFailedLabel.setVisible (false);

    if (on)
    {
        // Items are rebuilt from the library's categories each time the form opens. IDs are index
        // + 1 because a ComboBox treats 0 as no item, and empty names are skipped.
        categoryBox.clear (juce::dontSendNotification);
        const auto names = library.getCategories();
        for (int i = 0; i < names.size(); ++i)
            if (names[i].isNotEmpty())
                categoryBox.addItem (names[i], i + 1);
        // The box is editable, so "User" is only the starting text; any typed category is saved.
        categoryBox.setText ("User", juce::dontSendNotification);
        authorField.setText (library.getLastAuthor(), false);
        nameField.grabKeyboardFocus();
    }

    // resized() places the form only while saveMode is set, so it must run after the flag changes.
    resized();
    repaint();
}

juce::String PresetBrowser::cleanPresetName (const juce::String& typed)
{
    // Control characters go first. Then createLegalFileName, the leading dot, tilde and space
    // strip, the device-name guard and the two length limits follow in that order. For example, "
    // ..~Con\n" becomes "..~Con", then "Con", then "_Con".
    juce::String kept;
    kept.preallocateBytes (typed.getNumBytesAsUTF8());
    for (auto p = typed.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); ! isControl (c))
            kept += c;

    // A leading dot would hide the file, or name the folder itself or its parent; a leading tilde
    // would make the name a path from a home folder.
    auto name = juce::File::createLegalFileName (kept.trim());
    // The loop removes any mix of these in any order, e.g. " .~x" becomes "x".
    while (name.isNotEmpty() && (name[0] == '.' || name[0] == '~' || juce::CharacterFunctions::isWhitespace (name[0])))
        name = name.substring (1);
    name = name.trimEnd();
    // The guard runs after stripping, so a name that only becomes a device name once its prefix is
    // gone is still caught.
    if (isReservedDeviceName (name))
        name = "_" + name;
    // The character limit comes first, then the byte limit. 128 characters of 3 bytes each would
    // be 384 bytes, above maxNameBytes (255 - 5 - 8 - 4 = 238), so the byte cut can shorten the
    // name further.
    if (name.length() > maxNameLength)
        name = name.substring (0, maxNameLength).trimEnd();
    if (static_cast<int> (name.getNumBytesAsUTF8()) > maxNameBytes)
        name = firstBytesOf (name, maxNameBytes).trimEnd();
    return name;
}

void PresetBrowser::savePreset()
{
    const auto name = cleanPresetName (nameField.getText());
    // An empty cleaned name leaves the form open with no message.
    if (name.isEmpty())
        return;

    auto category = categoryBox.getText().trim();
    if (category.isEmpty())
        category = "User";
    const auto author = authorField.getText().trim();
    const auto description = descriptionField.getText().trim();

    const auto folder = PresetStore::getUserPresetFolder();
    const auto file = folder.getChildFile (name + ".vnt");
    // The file is saved only if a user folder exists, the file sits directly in it, the folder
    // exists or can be made, and the store writes the file. Short-circuiting means nothing is
    // written once a test fails, and any failure keeps the form open with the label shown.
    const bool saved = folder != juce::File() && file.getParentDirectory() == folder && folder.createDirectory().wasOk()
                       && library.getStore().savePresetFile (file, category, author, description);
    if (! saved)
    {
        saveFailedLabel.setVisible (true);
        return;
    }

    // These steps run only after a successful write: the author is kept for the next form, and the
    // catalogue is rescanned so the new file appears before the lists are rebuilt.
    library.rememberAuthor (author);
    library.rescan();
    rebuildCategories();
    refreshList();
    setSaveMode (false);

    // The entry is built here rather than looked up in the rescanned catalogue. Its id is the full
    // path, the same as rescan gives user files, so stars and favourites match; isFactory stays
    // false.
    PresetInfo entry;
    entry.name = name;
    entry.category = category;
    entry.id = file.getFullPathName();
    entry.author = author;
    entry.description = description;
    entry.file = file;
    shownPreset = entry;
    hasShownPreset = true;
    detailPane.repaint();
    if (onPresetLoaded)
        onPresetLoaded (entry);
}

void PresetBrowser::refreshList()
{
    PresetFilter filter;
    // The four inputs are read from the widgets and the selection on every call, not cached.
    filter.searchText = searchField.getText();
    filter.recent = isRecentCategory (selectedCategory);
    filter.category = currentCategoryName();
    filter.favoritesOnly = favoritesOnly;
    visiblePresets = filterPresets (library.getPresets(), filter, library.getFavorites(), library.getRecents());

    // The column is at least one row tall so the "No presets" line has room; e.g. 5 presets give 5
    // × 24 = 120 pixels.
    presetColumn.setSize (presetColumn.getWidth(), rowHeight * juce::jmax (1, static_cast<int> (visiblePresets.size())));
    // The hover is reset because row indices now point at different presets; the detail pane keeps
    // what it showed.
    presetColumn.clearHover();
}

void PresetBrowser::rebuildCategories()
{
    categories = library.getCategories();
    categories.add ("Recent");
    // "Recent" is always last, so isRecentCategory only compares with the last index. The clamp
    // keeps the selection valid when categories shrink: a selection of 4 with three library
    // categories plus Recent becomes 3, which is Recent.
    selectedCategory = selectedCategory < 0 ? 0 : juce::jmin (selectedCategory, categories.size() - 1);
}

void PresetBrowser::selectCategory (int index)
{
    // Re-choosing the current category or an out-of-range index does nothing. The column calls
    // this on every mouse move, so the early return keeps hovering from re-filtering the list.
    if (index == selectedCategory || ! juce::isPositiveAndBelow (index, categories.size()))
        return;
    selectedCategory = index;
    refreshList();
    categoryColumn.repaint();
}

bool PresetBrowser::isRecentCategory (int index) const
{
    return index == categories.size() - 1;
}

void PresetBrowser::toggleFavorite (const juce::String& id)
{
    library.toggleFavorite (id);
    // Only a favourites-only list can gain or lose rows from this; otherwise repainting the stars
    // is enough.
    if (favoritesOnly)
        refreshList();
    presetColumn.repaint();
    detailPane.repaint();
}

void PresetBrowser::loadPreset (const PresetInfo& info)
{
    // A failed load changes nothing: the details and the callback are skipped.
    if (! library.loadPreset (info))
        return;
    showDetails (info);
    if (onPresetLoaded)
        onPresetLoaded (info);
}

void PresetBrowser::showDetails (const PresetInfo& info)
{
    shownPreset = info;
    hasShownPreset = true;
    detailPane.repaint();
}

juce::String PresetBrowser::currentCategoryName() const
{
    // StringArray's operator[] gives an empty string for an index out of range, so no category
    // name is read past the end.
    return categories[selectedCategory];
}

void PresetBrowser::lookAndFeelChanged()
{
    applyColours();
    repaint();
}

void PresetBrowser::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme;
    g.fillAll (theme.panel);
    g.setColour (theme.outline);
    g.drawRect (getLocalBounds(), 1);

    // The divider lines are drawn only when there is height below y = 44, which is 10 + 26 + 8,
    // the top of the columns. The x positions follow resized(): 10 + 140 + 3 = 153, and 156 + 190
    // + 3 = 349.
    const auto bottom = getHeight() - 8;
    if (bottom > 44)
    {
        // The middles of the two gaps between the columns.
        g.drawVerticalLine (153, 44.0f, static_cast<float> (bottom));
        g.drawVerticalLine (349, 44.0f, static_cast<float> (bottom));
    }
}

bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // Only Escape without Shift, Ctrl or Alt is taken, and any other key returns false so it goes
    // on up. In save mode Escape leaves the form first, and a second one closes the panel; the
    // text fields pass Escape on to reach here.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || modifiers.isShiftDown() || modifiers.isCtrlDown()
        || modifiers.isAltDown())
        return false;

    if (saveMode)
        setSaveMode (false);
    else
        close();
    return true;
}

void PresetBrowser::resized()
{
    // A 10 px margin, then a 26 px top row and an 8 px gap. Below that come 140 px of categories,
    // a 6 px gap, 190 px of presets, a 6 px gap, and the rest for details.
    auto area = getLocalBounds().reduced (10);

    auto topRow = area.removeFromTop (26);
    favoritesToggle.setBounds (topRow.removeFromRight (28));
    topRow.removeFromRight (6);
    searchField.setBounds (topRow);
    area.removeFromTop (8);

    categoryColumn.setBounds (area.removeFromLeft (140));
    area.removeFromLeft (6);
    viewport.setBounds (area.removeFromLeft (190));
    area.removeFromLeft (6);
    detailPane.setBounds (area);
    // The column's width is the viewport's minus the scroll bar, so the star cell is never under
    // the bar. Its height stays as refreshList set it.
    presetColumn.setSize (juce::jmax (0, viewport.getWidth() - viewport.getScrollBarThickness()), presetColumn.getHeight());

    if (saveMode)
        layOutSaveForm (area.withTrimmedTop (2).withTrimmedBottom (2));
}

void PresetBrowser::layOutSaveForm (juce::Rectangle<int> area)
{
    // Takes height from the top of area and then discards the gap. The whole form needs 6 × 24 +
    // 34 = 178 px.
    const auto row = [&area] (int height, int gapAfter) {
        const auto taken = area.removeFromTop (height);
        area.removeFromTop (gapAfter);
        return taken;
    };

    nameField.setBounds (row (24, 6));
    categoryBox.setBounds (row (24, 6));
    authorField.setBounds (row (24, 6));
    descriptionField.setBounds (row (24, 10));
    auto buttons = row (24, 6);
    saveButton.setBounds (buttons.removeFromLeft (70));
    buttons.removeFromLeft (6);
    cancelButton.setBounds (buttons.removeFromLeft (76));
    saveFailedLabel.setBounds (row (24, 0));
}

void PresetBrowser::inputAttemptWhenModal()
{
    // Any click outside the panel while it is modal closes it, the same as Escape.
    close();
}

void PresetBrowser::applyColours()
{
    const auto& theme = currentTheme;
    const auto transparent = juce::Colour (0x00000000);

    searchField.setTextToShowWhenEmpty ("Search", theme.textDim);
    nameField.setTextToShowWhenEmpty ("Preset name", theme.textDim);
    authorField.setTextToShowWhenEmpty ("Author", theme.textDim);
    descriptionField.setTextToShowWhenEmpty ("Description", theme.textDim);
    for (auto* field : { &searchField, &nameField, &authorField, &descriptionField })
    {
        field->setColour (juce::TextEditor::backgroundColourId, theme.outline);
        field->setColour (juce::TextEditor::textColourId, theme.text);
        field->setColour (juce::TextEditor::outlineColourId, transparent);
        // The colour id affects only text typed later; this re-colours text already in the field.
        field->applyColourToAllText (theme.text, true);
    }

    // Both states share the panel background; only the star's colour shows whether the toggle is
    // on.
    favoritesToggle.setColour (juce::TextButton::buttonColourId, theme.panel);
    favoritesToggle.setColour (juce::TextButton::buttonOnColourId, theme.panel);
    favoritesToggle.setColour (juce::TextButton::textColourOffId, theme.outline);
    favoritesToggle.setColour (juce::TextButton::textColourOnId, theme.accent2);

    categoryBox.setColour (juce::ComboBox::backgroundColourId, theme.outline);
    categoryBox.setColour (juce::ComboBox::textColourId, theme.text);
    categoryBox.setColour (juce::ComboBox::arrowColourId, theme.textDim);
    categoryBox.setColour (juce::ComboBox::outlineColourId, transparent);

    saveButton.setColour (juce::TextButton::buttonColourId, theme.accent);
    saveButton.setColour (juce::TextButton::textColourOffId, theme.background);
    cancelButton.setColour (juce::TextButton::buttonColourId, theme.outline);
    cancelButton.setColour (juce::TextButton::textColourOffId, theme.textDim);

    saveFailedLabel.setColour (juce::Label::textColourId, theme.accent2);
}

} // namespace vantrel
