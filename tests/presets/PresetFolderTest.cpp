// Where user presets live and how the folder is listed.
#include "PresetFixture.h"

namespace
{
using vantrel::PresetStore;

// Kept in one place because the tests only vary the base, which is either the Documents folder or
// the home folder itself.
juce::File expectedFolder (const juce::File& base)
{
    return base.getChildFile ("Vantrel Reverb").getChildFile ("Presets");
}

#if ! JUCE_WINDOWS
// With a fresh temporary HOME and no user-dirs file, the preset folder sits under HOME/Documents.
TEST (PresetFolder, liesInTheDocumentsFolderOfTheHomeFolder)
{
    TempHome home;
    EXPECT_EQ (PresetStore::getUserPresetFolder(), expectedFolder (home.path().getChildFile ("Documents")));
}

// Writes an XDG user-dirs file that points Documents at "/". The store must then nest its folder
// in HOME itself and never create it at the file system root.
TEST (PresetFolder, fallsBackToTheHomeFolderWhenTheDocumentsFolderIsADriveRoot)
{
    TempHome home;
    ASSERT_TRUE (home.path().getChildFile (".config/user-dirs.dirs").create());
    ASSERT_TRUE (home.path().getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"/\"\n"));

    EXPECT_EQ (PresetStore::getUserPresetFolder(), expectedFolder (home.path()));
}

// Both an empty HOME and HOME set to "/" must give an empty path instead of a root-level folder.
TEST (PresetFolder, isNoneRatherThanAFolderAtTheRootWhenThereIsNoHome)
{
    TempHome home;
    for (const char* unusableHome : { "", "/" })
    {
        TempHome::set (unusableHome);
        const auto folder = PresetStore::getUserPresetFolder();
        EXPECT_TRUE (folder.getFullPathName().isEmpty()) << "HOME=\"" << unusableHome << "\" gave " << folder.getFullPathName();

        // A store built while HOME is unusable must still construct, and it lists no files.
        vantrel::VantrelReverbProcessor processor;
        PresetStore store (processor.apvts);
        EXPECT_TRUE (store.getUserPresetFiles().isEmpty());
    }
}
#endif

using PresetListing = PresetStoreFixture;

// Constructing the fixture's store is enough to create the folder inside the temporary home.
TEST_F (PresetListing, theStoreCreatesThePresetFolder)
{
    EXPECT_TRUE (PresetStore::getUserPresetFolder().isDirectory());
    EXPECT_TRUE (PresetStore::getUserPresetFolder().isAChildOf (home.path()));
}

// Only ".vnt" files lying directly in the folder count. A subfolder's file, a directory named like
// a preset, ".bak" copies and other extensions are all left out. Names sort ignoring case, and a
// tie is broken by case.
TEST_F (PresetListing, listsOnlyPresetFilesOfTheFolderItselfIgnoringCaseWithACaseTieBreak)
{
    const auto folder = PresetStore::getUserPresetFolder();
    for (const char* name : { "b.vnt", "Big.Room.vnt", "a.vnt", "notes.txt", "old.vnt.bak", "sub/inner.vnt" })
        ASSERT_TRUE (folder.getChildFile (name).create()) << name;
    ASSERT_TRUE (folder.getChildFile ("folder.vnt").createDirectory());

    // Only a file system that tells letter case apart can hold both B.vnt and b.vnt.
    const bool caseSensitive = juce::File::areFileNamesCaseSensitive();
    if (caseSensitive)
    {
        ASSERT_TRUE (folder.getChildFile ("B.vnt").create());
    }

    juce::StringArray names;
    for (const auto& file : store.getUserPresetFiles())
        names.add (file.getFileNameWithoutExtension());

    // When two names differ only by case, upper-case B comes before lower-case b.
    const auto expected = caseSensitive ? juce::StringArray ({ "a", "B", "b", "Big.Room" })
                                        : juce::StringArray ({ "a", "b", "Big.Room" });
    EXPECT_EQ (names, expected);
}

// Removing the folder after the store exists yields an empty list and no error.
TEST_F (PresetListing, findsNothingWhileTheFolderIsMissing)
{
    ASSERT_TRUE (PresetStore::getUserPresetFolder().deleteRecursively());
    EXPECT_TRUE (store.getUserPresetFiles().isEmpty());
}
} // namespace
