// The preset catalogue, favourites and recents on a real processor, with real files in a
// temporary home folder (the preset folder and the per-user settings file both live there).
#include "UserPresetFixture.h"
#include "theme/SettingsFile.h"
#include "presets/PresetLibrary.h"

#include <optional>

namespace
{
using vantrel::PresetInfo;
using vantrel::PresetLibrary;
using vantrel::SettingsFile;

// The seven factory categories, in the order getCategories must give them before any user
// category.
const juce::StringArray factoryCategories { "Basics", "Vocals", "Rooms", "Plates", "Spaces", "Halls", "FX" };

class PresetLibraryTest : public UserPresetFixture
{
protected:
    // Returns the first entry whose name matches exactly, as a reference into the library's own
    // list. The reference is valid only while that library lives; callers that outlive it take a
    // copy. A missing name throws, so the test fails instead of reading a dummy entry.
    const PresetInfo& entry (const PresetLibrary& library, const juce::String& name)
    {
        for (const auto& info : library.getPresets())
            if (info.name == name)
                return info;
        throw std::runtime_error (("no entry " + name).toStdString());
    }

    static juce::StringArray names (const std::vector<PresetInfo>& list)
    {
        juce::StringArray result;
        for (const auto& info : list)
            result.add (info.name);
        return result;
    }

    // These read the settings file from disk, not the library's lists in memory, so a test sees
    // what was really written. settingsText gives the raw text for byte-for-byte comparisons.
    static juce::String stored (const juce::String& key) { return SettingsFile().read().getValue (key); }
    static juce::String settingsText() { return SettingsFile::defaultFile().loadFileAsString(); }
};

// There are 21 factory rows (indices 0 to 20), followed by the four user files, including one that
// cannot be parsed.
TEST_F (PresetLibraryTest, listsTheFactoryRowsThenTheUserFilesWithTheirDerivedFields)
{
    userPreset ("b", "Halls", "Ann", "Big and wide");
    userPreset ("Big.Room");
    userPreset ("a", "");
    const auto broken = vantrel::PresetStore::getUserPresetFolder().getChildFile ("broken.vnt");
    // The file is cut off in the middle of a tag, so it cannot be read as XML, yet it must still
    // be listed.
    ASSERT_TRUE (broken.replaceWithText ("<VantrelPreset category=\"Halls\""));

    PresetLibrary library (store);
    const auto& presets = library.getPresets();
    ASSERT_EQ (presets.size(), 25u);

    const auto& first = presets.front();
    EXPECT_EQ (first.name, "Default");
    EXPECT_EQ (first.category, "Basics");
    EXPECT_EQ (first.id, "factory:Default");
    EXPECT_EQ (first.author, "Vantrel");
    EXPECT_TRUE (first.description.startsWith ("Clean, balanced starting point"));
    EXPECT_TRUE (first.isFactory);
    EXPECT_EQ (first.factoryIndex, 0);
    // Factory rows carry no file; they are found by factoryIndex instead.
    EXPECT_EQ (first.file, juce::File());
    EXPECT_EQ (presets[20].id, "factory:Pumped Pad");
    EXPECT_EQ (presets[20].factoryIndex, 20);

    // By full path ignoring case; only the last extension leaves the name.
    EXPECT_EQ (names ({ presets.begin() + 21, presets.end() }), juce::StringArray ({ "a", "b", "Big.Room", "broken" }));

    const auto& b = entry (library, "b");
    EXPECT_EQ (b.category, "Halls");
    EXPECT_EQ (b.author, "Ann");
    EXPECT_EQ (b.description, "Big and wide");
    // A user preset's id is its full path, so two files with the same name in different places
    // would still differ.
    EXPECT_EQ (b.id, b.file.getFullPathName());
    EXPECT_FALSE (b.isFactory);
    EXPECT_EQ (b.factoryIndex, -1);

    // An empty category is saved as "User"; an unreadable file is still listed as a user preset.
    EXPECT_EQ (entry (library, "a").category, "User");
    EXPECT_EQ (entry (library, "broken").category, "User");
    EXPECT_EQ (entry (library, "broken").author, "");
}

// An attribute that is present but empty is read as empty; only a missing category becomes "User".
// The lower-case root element is still read. Attribute names, however, must match exactly, so
// "Category" and "AUTHOR" are ignored and give the defaults.
TEST_F (PresetLibraryTest, readsAnEmptyCategoryAttributeAsItIsAndAttributeNamesMatchingCase)
{
    const auto folder = vantrel::PresetStore::getUserPresetFolder();
    ASSERT_TRUE (folder.getChildFile ("empty.vnt").replaceWithText ("<vantrelpreset category=\"\" author=\"Zoe\"/>"));
    ASSERT_TRUE (folder.getChildFile ("upper.vnt").replaceWithText ("<VantrelPreset Category=\"Halls\" AUTHOR=\"Zoe\"/>"));

    PresetLibrary library (store);
    EXPECT_EQ (entry (library, "empty").category, "");
    EXPECT_EQ (entry (library, "empty").author, "Zoe");
    EXPECT_EQ (entry (library, "upper").category, "User");
    EXPECT_EQ (entry (library, "upper").author, "");
}

#if ! JUCE_WINDOWS
// Limited to platforms whose file names may hold line breaks. Files with "\n" or "\r" in their
// names are left out of the catalogue, and only "plain" follows the 21 factory rows.
TEST_F (PresetLibraryTest, skipsAUserFileWhoseNameHoldsALineBreak)
{
    userPreset ("two\nlines");
    userPreset ("carriage\rreturn");
    userPreset ("plain");

    PresetLibrary library (store);
    EXPECT_EQ (names ({ library.getPresets().begin() + 21, library.getPresets().end() }), juce::StringArray ({ "plain" }));
}
#endif

TEST_F (PresetLibraryTest, putsFactoryCategoriesFirstThenUserCategoriesComparedByCase)
{
    {
        PresetLibrary library (store);
        EXPECT_EQ (library.getCategories(), factoryCategories);
    }

    // "rooms" differs from the factory "Rooms" only by case and so is a category of its own.
    // "Rooms" itself is not repeated, and "Drums" is new.
    userPreset ("c", "rooms");
    userPreset ("b", "Rooms");
    userPreset ("a", "Drums");
    PresetLibrary library (store);

    auto expected = factoryCategories;
    expected.addArray (juce::StringArray ({ "Drums", "rooms" }));
    EXPECT_EQ (library.getCategories(), expected);
}

// Recents hold at most ten ids, newest first. Loading an id that is already in the list moves it
// to the front instead of adding a second copy.
TEST_F (PresetLibraryTest, keepsTheTenNewestLoadsNewestFirstWithoutRepeats)
{
    PresetLibrary library (store);
    const auto& presets = library.getPresets();

    // Row 3 is Vocal Ride. Loading it twice leaves a single entry.
    ASSERT_TRUE (library.loadPreset (presets[3]));
    ASSERT_TRUE (library.loadPreset (presets[3]));
    EXPECT_EQ (library.getRecents(), juce::StringArray ({ "factory:Vocal Ride" }));

    // Loads rows 0 to 10. Row 3 comes up again and moves instead of repeating. Row 0, the oldest
    // of the eleven, falls off, which leaves rows 10 down to 1.
    for (size_t i = 0; i < 11; ++i)
        ASSERT_TRUE (library.loadPreset (presets[i]));

    juce::StringArray expected;
    for (int i = 10; i >= 1; --i)
        expected.add (presets[static_cast<size_t> (i)].id);
    EXPECT_EQ (library.getRecents(), expected);
    // Written to the settings file one id per line, in the same newest-first order.
    EXPECT_EQ (stored ("recents"), expected.joinIntoString ("\n"));
}

// Each failing load must return false and leave the recents, the settings file and the parameter
// state exactly as they were, so nothing is half-applied.
TEST_F (PresetLibraryTest, aLoadThatFailsChangesNeitherParametersNorRecentsNorTheSettingsFile)
{
    const auto vanished = userPreset ("vanished");
    const auto malformed = userPreset ("malformed");
    PresetLibrary library (store);
    // Row 1 is Natural Room; it becomes the only recent.
    ASSERT_TRUE (library.loadPreset (library.getPresets()[1]));
    // Moves a parameter away from the loaded row's value. Any load that applied even part of a
    // preset would then change the state text.
    setValue ("space", 77.0f);

    // A factory row copied with index 21, one past the last factory row. The next copy keeps the
    // factory flag but has index -1.
    auto outOfRange = library.getPresets()[0];
    outOfRange.factoryIndex = 21;
    auto negative = outOfRange;
    negative.factoryIndex = -1;
    // Both entries are copied while their files are still whole. They still point at the files
    // after one is deleted and the other is cut short.
    const auto vanishedEntry = entry (library, "vanished");
    const auto malformedEntry = entry (library, "malformed");
    ASSERT_TRUE (vanished.deleteFile());
    ASSERT_TRUE (malformed.replaceWithText ("<VantrelPreset><PARAMETERS>"));

    const auto settingsBefore = settingsText();
    const auto stateBefore = stateText();
    for (const auto& info : { outOfRange, negative, vanishedEntry, malformedEntry })
    {
        EXPECT_FALSE (library.loadPreset (info)) << info.name << " #" << info.factoryIndex;
        EXPECT_EQ (library.getRecents(), juce::StringArray ({ "factory:Natural Room" })) << info.name;
        EXPECT_EQ (settingsText(), settingsBefore) << info.name;
        EXPECT_EQ (stateText(), stateBefore) << info.name;
    }
}

// The user file captures space = 63 at save time. Moving space to 10 afterwards shows the load
// really restores it. Default sets 42, and the recents then read Default before mine.
TEST_F (PresetLibraryTest, loadsUserFilesAndFactoryRowsIntoTheParameters)
{
    setValue ("space", 63.0f);
    userPreset ("mine");
    setValue ("space", 10.0f);

    PresetLibrary library (store);
    ASSERT_TRUE (library.loadPreset (entry (library, "mine")));
    EXPECT_FLOAT_EQ (valueOf ("space"), 63.0f);

    ASSERT_TRUE (library.loadPreset (entry (library, "Default")));
    EXPECT_FLOAT_EQ (valueOf ("space"), 42.0f);
    EXPECT_EQ (library.getRecents(), juce::StringArray (juce::String ("factory:Default"), entry (library, "mine").id));
}

// Favourite ids are compared by case. Every toggle rewrites the settings file at once, one id per
// line in the order they were starred. Unstarring the last one leaves an empty value rather than a
// blank line.
TEST_F (PresetLibraryTest, favouritesToggleAndEveryToggleIsWrittenAtOnce)
{
    PresetLibrary library (store);
    library.toggleFavorite ("factory:Dark Hall");
    library.toggleFavorite ("factory:Default");
    EXPECT_TRUE (library.isFavorite ("factory:Dark Hall"));
    EXPECT_FALSE (library.isFavorite ("factory:dark hall"));
    EXPECT_EQ (stored ("favorites"), "factory:Dark Hall\nfactory:Default");

    library.toggleFavorite ("factory:Dark Hall");
    EXPECT_EQ (library.getFavorites(), juce::StringArray ({ "factory:Default" }));
    EXPECT_EQ (stored ("favorites"), "factory:Default");
    library.toggleFavorite ("factory:Default");
    EXPECT_TRUE (library.getFavorites().isEmpty());
    EXPECT_EQ (stored ("favorites"), "");
}

// Favourites and recents made by one library are read back by a fresh one, with the recents newest
// first.
TEST_F (PresetLibraryTest, aFreshLibraryReadsTheListsBackWithoutBlankOrRepeatedEntries)
{
    {
        PresetLibrary library (store);
        library.toggleFavorite ("factory:Vocal Hall");
        ASSERT_TRUE (library.loadPreset (library.getPresets()[2]));
        ASSERT_TRUE (library.loadPreset (library.getPresets()[0]));
    }
    EXPECT_EQ (PresetLibrary (store).getFavorites(), juce::StringArray ({ "factory:Vocal Hall" }));
    EXPECT_EQ (PresetLibrary (store).getRecents(), juce::StringArray ({ "factory:Default", "factory:Vocal Hall" }));

    // Hand-edited or foreign values: every kind of line break, blank lines, lines of spaces, repeats.
    ASSERT_TRUE (SettingsFile().update ([] (juce::PropertySet& values) {
        // Blank lines and lines holding only spaces or tabs are dropped, whichever line break
        // separates them. The repeated Default keeps its first position.
        values.setValue ("favorites", "\n  \nfactory:Default\r\n\t\r\nfactory:Dark Hall\rfactory:Default\n");
        // Twelve stored recents come back as the first ten, so the limit of ten applies when
        // reading too.
        values.setValue ("recents", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl");
    }));
    PresetLibrary library (store);
    EXPECT_EQ (library.getFavorites(), juce::StringArray ({ "factory:Default", "factory:Dark Hall" }));
    EXPECT_EQ (library.getRecents(), juce::StringArray ({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" }));
}

// Deleting a file does not remove its id from favourites or recents. The id still takes one of the
// ten recent slots.
TEST_F (PresetLibraryTest, idsOfVanishedFilesStayAndCountTowardsTheTenRecents)
{
    const auto gone = userPreset ("gone");
    PresetLibrary library (store);
    const auto goneEntry = entry (library, "gone");
    ASSERT_TRUE (library.loadPreset (goneEntry));
    library.toggleFavorite (goneEntry.id);
    ASSERT_TRUE (gone.deleteFile());

    PresetLibrary fresh (store);
    // Nine more loads push the vanished id back to the oldest slot, index 9, without dropping it.
    for (size_t i = 0; i < 9; ++i)
        ASSERT_TRUE (fresh.loadPreset (fresh.getPresets()[i]));
    EXPECT_EQ (fresh.getRecents().size(), 10);
    EXPECT_EQ (fresh.getRecents()[9], goneEntry.id);
    EXPECT_TRUE (fresh.isFavorite (goneEntry.id));
}

// Empty ids, ids of spaces, and ids holding "\n" or "\r" are ignored. Nothing is written, so the
// settings file is never even created.
TEST_F (PresetLibraryTest, idsThatCannotBeStoredOneALineAreNeverWritten)
{
    PresetLibrary library (store);
    for (const juce::String id : { "", "   ", "factory:A\nfactory:B", "x\ry" })
        library.toggleFavorite (id);
    EXPECT_TRUE (library.getFavorites().isEmpty());
    EXPECT_FALSE (SettingsFile::defaultFile().exists());
}

// A theme pick in one editor and the lists of two open editors all write the same file.
TEST_F (PresetLibraryTest, noWriterOfTheSettingsFileDropsAnotherWritersChange)
{
    // Writes the theme through a separate SettingsFile, as a theme picker in another editor would.
    const auto pickTheme = [] (int index) {
        ASSERT_TRUE (SettingsFile().update ([index] (juce::PropertySet& values) { values.setValue ("theme", index); }));
    };

    pickTheme (1);
    PresetLibrary first (store);
    PresetLibrary second (store);
    // Both libraries write in turn. Each write must merge its change into the file's current
    // contents instead of replacing the file with its own lists.
    first.toggleFavorite ("factory:Dark Hall");
    second.toggleFavorite ("factory:Smooth Hall");
    ASSERT_TRUE (first.loadPreset (entry (first, "Drum Room")));
    ASSERT_TRUE (second.loadPreset (entry (second, "Tight Plate")));
    pickTheme (3);
    ASSERT_TRUE (first.rememberAuthor ("Ann"));
    // The star the first editor showed as set is unset there, and only there.
    first.toggleFavorite ("factory:Dark Hall");

    const auto values = SettingsFile().read();
    EXPECT_EQ (values.getIntValue ("theme"), 3);
    // The second library's Smooth Hall survives the first library unstarring Dark Hall.
    EXPECT_EQ (values.getValue ("favorites"), "factory:Smooth Hall");
    // The second library's load lands on top of the first's, so Tight Plate comes before Drum
    // Room.
    EXPECT_EQ (values.getValue ("recents"), "factory:Tight Plate\nfactory:Drum Room");
    EXPECT_EQ (values.getValue ("author"), "Ann");

    PresetLibrary fresh (store);
    EXPECT_EQ (fresh.getFavorites(), juce::StringArray ({ "factory:Smooth Hall" }));
    EXPECT_EQ (fresh.getLastAuthor(), "Ann");
}

// The first library has already stored Dark Hall. The second, whose in-memory list still lacks it,
// sets it too. The file must end with the star set once, not removed and not doubled.
TEST_F (PresetLibraryTest, aStarAnotherEditorSetIsKeptWhenThisOneSetsItToo)
{
    PresetLibrary first (store);
    PresetLibrary second (store);
    first.toggleFavorite ("factory:Dark Hall");
    // The second editor still shows no star and the user sets it.
    second.toggleFavorite ("factory:Dark Hall");

    EXPECT_TRUE (second.isFavorite ("factory:Dark Hall"));
    EXPECT_EQ (stored ("favorites"), "factory:Dark Hall");
}

TEST_F (PresetLibraryTest, listsFollowTheUserWhenTheSettingsFileCannotBeWritten)
{
    // The settings folder's place is taken by a file, so nothing can be written below it.
    const auto blocker = home.path().getChildFile ("blocked");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    // The settings path lies below a plain file, so every write to it fails.
    PresetLibrary library (store, SettingsFile (blocker.getChildFile ("Vantrel Reverb.settings")));

    // Favourites and recents still change in memory even though nothing can be stored. Only
    // rememberAuthor reports the failure by returning false.
    library.toggleFavorite ("factory:Dark Hall");
    ASSERT_TRUE (library.loadPreset (entry (library, "Default")));
    EXPECT_TRUE (library.isFavorite ("factory:Dark Hall"));
    EXPECT_EQ (library.getRecents(), juce::StringArray ({ "factory:Default" }));
    EXPECT_FALSE (library.rememberAuthor ("Ann"));
}

TEST_F (PresetLibraryTest, remembersTheLastNonEmptyAuthor)
{
    PresetLibrary library (store);
    EXPECT_EQ (library.getLastAuthor(), "");
    ASSERT_TRUE (library.rememberAuthor ("Ann"));
    // An empty author is accepted, with a true result, but does not replace the remembered one.
    ASSERT_TRUE (library.rememberAuthor (""));
    EXPECT_EQ (library.getLastAuthor(), "Ann");
}

} // namespace
