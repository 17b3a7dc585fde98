/*
 * Checks the settings file that holds the theme and the preset lists. The tests cover where it
 * lives and that it reads and writes the same format as JUCE's PropertiesFile. They check that
 * separate SettingsFile objects on one file keep each other's keys, that damaged or hostile
 * contents read as empty and are replaced by the next write, and that an unwritable path reports
 * failure. Each test points HOME at its own temporary folder through TempHome, so every
 * default-constructed SettingsFile lands there. The last test covers selectTheme, which keeps any
 * index but clamps the palette row.
 */
#include "theme/SettingsFile.h"
#include "theme/Theme.h"
#include "plugin/UntrustedXml.h"
#include "support/TempHome.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

using namespace vantrel;

TEST (SettingsFile, LivesWhereTheFrameworkPutsItForOurOptionsUnderTheHomeFolder)
{
    TempHome home;
    // Taken after TempHome has changed HOME, so the checks below can require the path to sit
    // inside the temporary folder.
    const auto expected = makeSettingsFileOptions().getDefaultFile();

    EXPECT_EQ (SettingsFile::defaultFile(), expected);
    EXPECT_TRUE (expected.isAChildOf (home.path()));
    EXPECT_EQ (expected.getFileName(), "Vantrel Reverb.settings");

    SettingsFile settings;
    // The update writes the file, so the file exists afterwards.
    ASSERT_TRUE (settings.update ([] (juce::PropertySet& p) { p.setValue ("theme", 1); }));
    EXPECT_TRUE (expected.existsAsFile());
}

TEST (SettingsFile, ReadsWhatTheFrameworkWritesAndTheFrameworkReadsWhatItWrites)
{
    TempHome home;
    const auto file = SettingsFile::defaultFile();
    {
        // The inner scope ends this PropertiesFile after it saves, so SettingsFile can only see
        // what reached the disk.
        juce::PropertiesFile framework (makeSettingsFileOptions());
        framework.setValue ("theme", 2);
        framework.setValue ("recents", "factory:Vocal Plate\nfactory:Large Hall");
        ASSERT_TRUE (framework.saveIfNeeded());
    }

    SettingsFile settings (file);
    EXPECT_EQ (settings.read().getIntValue ("theme"), 2);
    EXPECT_EQ (settings.read().getValue ("recents"), "factory:Vocal Plate\nfactory:Large Hall");

    // The ampersand, quotes and angle bracket must survive XML escaping both ways, read back by
    // the framework unchanged.
    ASSERT_TRUE (settings.update ([] (juce::PropertySet& p) { p.setValue ("author", "Ada & \"Co\" <x>"); }));
    juce::PropertiesFile framework (makeSettingsFileOptions());
    EXPECT_EQ (framework.getIntValue ("theme"), 2);
    EXPECT_EQ (framework.getValue ("author"), "Ada & \"Co\" <x>");
    EXPECT_EQ (framework.getValue ("recents"), "factory:Vocal Plate\nfactory:Large Hall");
}

TEST (SettingsFile, TwoWritersNeverDropEachOthersKeys)
{
    TempHome home;
    // Each writer holds its own object on the file, as the theme menu and an open preset library do.
    SettingsFile themeWriter, libraryWriter, secondLibrary;

    // The writes interleave, and libraryWriter writes twice. Its second write must still keep
    // theme and recents, so an update may not write back only the object's own earlier view of the
    // file.
    ASSERT_TRUE (libraryWriter.update ([] (juce::PropertySet& p) { p.setValue ("favorites", "factory:Plate"); }));
    ASSERT_TRUE (themeWriter.update ([] (juce::PropertySet& p) { p.setValue ("theme", 1); }));
    ASSERT_TRUE (secondLibrary.update ([] (juce::PropertySet& p) { p.setValue ("recents", "factory:Room"); }));
    ASSERT_TRUE (libraryWriter.update ([] (juce::PropertySet& p) { p.setValue ("author", "Ada"); }));

    const auto stored = SettingsFile().read();
    EXPECT_EQ (stored.getIntValue ("theme"), 1);
    EXPECT_EQ (stored.getValue ("favorites"), "factory:Plate");
    EXPECT_EQ (stored.getValue ("recents"), "factory:Room");
    EXPECT_EQ (stored.getValue ("author"), "Ada");
}

TEST (SettingsFile, HostileOrCorruptFilesReadAsEmptyAndAreReplacedByTheNextWrite)
{
    // Each case is a file that must read as holding no properties. In the size-cap case,
    // kMaxUntrustedXmlBytes spaces on their own already push the document past the cap.
    const std::pair<const char*, juce::String> cases[] = {
        { "self-referential entity", "<!DOCTYPE x [<!ENTITY a \"&a;\">]><PROPERTIES><VALUE name=\"theme\" val=\"&a;\"/></PROPERTIES>" },
        { "deep nesting", juce::String::repeatedString ("<PROPERTIES>", 100000) },
        { "over the size cap", "<PROPERTIES><VALUE name=\"theme\" val=\"1\"/>"
                                   + juce::String::repeatedString (" ", static_cast<int> (kMaxUntrustedXmlBytes)) + "</PROPERTIES>" },
        { "truncated", "<PROPERTIES><VALUE name=\"theme\" val=\"1\"/" },
        { "another kind of document", "<VantrelPreset><VALUE name=\"theme\" val=\"1\"/></VantrelPreset>" },
        { "binary noise", juce::String::fromUTF8 ("\x01\xff\xfe\x80garbage") },
    };

    for (const auto& [name, text] : cases)
    {
        // A fresh home for each case, so one case's rewritten file never feeds the next.
        TempHome home;
        SettingsFile settings;
        ASSERT_TRUE (settings.getFile().create().wasOk());
        ASSERT_TRUE (settings.getFile().replaceWithText (text)) << name;

        EXPECT_EQ (settings.read().getAllProperties().size(), 0) << name;
        EXPECT_EQ (settings.read().getIntValue ("theme", 0), 0) << name;

        // Writing over an unreadable file must succeed, and the new file must read back normally.
        ASSERT_TRUE (settings.update ([] (juce::PropertySet& p) { p.setValue ("theme", 3); })) << name;
        EXPECT_EQ (settings.read().getIntValue ("theme"), 3) << name;
    }
}

TEST (SettingsFile, AWrongRootOrNonNumericThemeReadsAsTheDefaultTheme)
{
    TempHome home;
    SettingsFile settings;
    // The text "dark" has no number, so it reads as 0, the same value a missing key gives.
    ASSERT_TRUE (settings.update ([] (juce::PropertySet& p) { p.setValue ("theme", "dark"); }));
    EXPECT_EQ (settings.read().getIntValue ("theme", 0), 0);
}

TEST (SettingsFile, AnUnwritableLocationReportsFailureAndLeavesNothingBehind)
{
    TempHome home;
    // A plain file where the folder should be: the folder cannot be created.
    const auto blocker = home.path().getChildFile ("blocked");
    // A plain file named blocked stands where the settings folder would have to be created.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    SettingsFile settings (blocker.getChildFile ("Vantrel Reverb.settings"));

    EXPECT_FALSE (settings.update ([] (juce::PropertySet& p) { p.setValue ("theme", 1); }));
    // The failed update must leave the blocking file in place with its contents untouched.
    EXPECT_EQ (blocker.loadFileAsString(), "x");
}

TEST (Theme, SelectThemeKeepsTheIndexAndClampsThePalette)
{
    // Pairs of selected index and expected palette row. 7 clamps to row 3 and -2 to row 0, while
    // currentThemeIndex keeps the raw value.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 1 }, { 3, 3 }, { 7, 3 }, { -2, 0 } };
    for (const auto& [index, row] : cases)
    {
        selectTheme (index);
        EXPECT_EQ (currentThemeIndex, index);
        EXPECT_EQ (currentTheme.background, themePalettes[static_cast<size_t> (row)].background) << index;
        EXPECT_EQ (currentTheme.textDim, themePalettes[static_cast<size_t> (row)].textDim) << index;
        // Glow follows the raw index, not the palette row, so 7 uses row 3's colours without
        // glowing.
        EXPECT_EQ (isGlowTheme(), index == 0 || index == 3) << index;
    }
    // The theme is global state, so it is set back to 0 for tests that run later.
    selectTheme (0);
}
